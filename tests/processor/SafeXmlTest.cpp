#include "SafeXml.h"

#include <gtest/gtest.h>

namespace nvx::test
{

namespace
{

juce::String nested (int depth, const juce::String& inner = {})
{
    return juce::String::repeatedString ("<a x=\"1\">", depth) + inner + juce::String::repeatedString ("</a>", depth);
}

} // namespace

// JUCE's reader skips a processing instruction in front of text inside an element, rolls back to
// read the text and stops at the instruction again, for ever. Every document with one after its
// declaration is refused, and so is one that is not UTF-8 (where the reader would decode an
// instruction that the check cannot see); comments and character data between texts, which the
// reader handles, still read, and so does all that JUCE writes.
TEST (SafeXml, ProcessingInstructionsAreRefusedAndEveryDocumentEnds)
{
    // The texts are bytes as a file holds them (String::fromUTF8 keeps them as they are).
    struct Case { const char* what; const char* text; bool read; const char* subText; };
    const Case cases[] = {
        { "instruction before text", "<A><?p?>x</A>", false, "" },
        { "after a declaration", "<?xml version=\"1.0\"?><CONTROLLER><?p?>x</CONTROLLER>", false, "" },
        { "after white space and a comment", "<A> <!--c--><?p?>x</A>", false, "" },
        { "between texts", "<A>x<?p?>y</A>", false, "" },
        { "empty instruction", "<A><?\?>></A>", false, "" },   // "?\?": no trigraph
        { "where an unquoted value ends the tag early", "<A><B b=c<?p?>x</B></A>", false, "" },
        { "inside a value", "<A b=\"<?p?>\">x</A>", false, "" },
        { "inside a comment", "<A><!-- <?p?> -->x</A>", false, "" },
        { "before the root", "<?xml version=\"1.0\"?><?xml-stylesheet href=\"s\"?><A/>", false, "" },
        { "declaration never closed", "<?xml version=\"1.0\" <A/>", false, "" },
        { "instruction in overlong UTF-8", "<A>\xc0\xbc\xc0\xbfp?>x</A>", false, "" },
        { "not UTF-8 (Latin-1)", "<A>Orq\xe3o</A>", false, "" },
        { "cut inside a character", "<A b=\"\xc3\">x</A>", false, "" },
        { "surrogate", "<A>\xed\xa0\x80</A>", false, "" },
        { "comment between texts", "<A>x<!--c-->y</A>", true, "xy" },
        { "UTF-8 of every length", "<A>\xc3\xa3 \xe2\x82\xac \xf0\x9f\x8e\xb9</A>", true, "\xc3\xa3 \xe2\x82\xac \xf0\x9f\x8e\xb9" },
        { "character data between texts", "<A>x<![CDATA[c]]>y</A>", true, "xcy" },
        { "declaration, white space, entities", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<A>x &lt;?p?&gt; y</A>",
          true, "x <?p?> y" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A document that hangs the reader stops here, and ctest's time limit fails the test.
        const auto xml = parseUntrustedXml (juce::String::fromUTF8 (c.text));
        EXPECT_EQ (xml != nullptr, c.read);
        if (xml != nullptr)
        {
            EXPECT_EQ (xml->getAllSubText(), juce::String::fromUTF8 (c.subText));
        }
    }

    // JUCE escapes '<' wherever it writes one, so what it writes never holds an instruction.
    juce::XmlElement written ("SOUND");
    written.setAttribute ("name", "<?p?> x");
    written.addTextElement ("<?p?>y");
    for (const auto& format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine() })
    {
        const auto xml = parseUntrustedXml (written.toString (format));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("name"), "<?p?> x");
        EXPECT_EQ (xml->getAllSubText(), "<?p?>y");
    }
}

TEST (SafeXml, DepthCountsOnlyElementsStillOpen)
{
    struct Case { const char* what; juce::String text; int depth; };
    const Case cases[] = {
        { "one element", "<a/>", 1 },
        { "siblings", "<a><b/><b></b><b>text</b></a>", 2 },
        { "nested", nested (5), 5 },
        { "declaration and comment", "<?xml version=\"1.0\"?><!-- <a><a><a> --><a/>", 1 },
        { "character data", nested (2, "<![CDATA[<a><a><a>]]>"), 2 },
        { "'>' and '/>' inside a value", "<a x=\"a>b/>\" y='<c>'><b/></a>", 2 },
        { "processing instruction inside", nested (3, "<?pi <a><a> ?>"), 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_FALSE (nestsDeeperThan (c.text, c.depth));
        EXPECT_TRUE (nestsDeeperThan (c.text, c.depth - 1));
    }
}

TEST (SafeXml, DocumentsNestedBeyondTheLimitAreRefusedBeforeParsing)
{
    EXPECT_NE (parseUntrustedXml (nested (maxElementDepth)), nullptr);
    EXPECT_EQ (parseUntrustedXml (nested (maxElementDepth + 1)), nullptr);
    // Deep enough to overflow the stack if JUCE's parser ever saw it, and far below the size limit.
    EXPECT_EQ (parseUntrustedXml (nested (200000)), nullptr);
    EXPECT_EQ (parseUntrustedXml (juce::String::repeatedString ("<a>", 200000)), nullptr);
}

} // namespace nvx::test
