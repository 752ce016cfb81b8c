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
