// Reading XML from outside input: bounded in size and never following a document type.
#include "SafeXml.h"

#include <string_view>

namespace nvx
{

namespace
{

constexpr juce::uint32 xmlBlockMagic = 0x21324356;     // "VC2!", as copyXmlToBinary writes it

} // namespace

bool nestsDeeperThan (const juce::String& text, int limit)
{
    const std::string_view xml (text.toRawUTF8(), text.getNumBytesAsUTF8());
    const auto skipPast = [&xml] (size_t from, std::string_view end)
    {
        const auto at = xml.find (end, from);
        return at == std::string_view::npos ? xml.size() : at + end.size();
    };

    int depth = 0;
    size_t i = 0;
    while ((i = xml.find ('<', i)) != std::string_view::npos)
    {
        const auto rest = xml.substr (i);
        if (rest.rfind ("<!--", 0) == 0)
            i = skipPast (i + 4, "-->");
        else if (rest.rfind ("<![CDATA[", 0) == 0)
            i = skipPast (i + 9, "]]>");
        else if (rest.rfind ("<?", 0) == 0)
            i = skipPast (i + 2, "?>");
        else if (rest.rfind ("<!", 0) == 0)
            i = skipPast (i + 2, ">");
        else if (rest.rfind ("</", 0) == 0)
        {
            --depth;
            i = skipPast (i + 2, ">");
        }
        else
        {
            // A start tag: its attribute values may hold '>'.
            char quote = 0;
            size_t end = i + 1;
            for (; end < xml.size(); ++end)
            {
                const char c = xml[end];
                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            if (end >= xml.size())
                return false;
            // An empty element takes a level too, for as long as it is read.
            if (depth + 1 > limit)
                return true;
            if (xml[end - 1] != '/')
                ++depth;
            i = end + 1;
        }
    }
    return false;
}

bool holdsProcessingInstruction (const juce::String& text)
{
    // JUCE's own test for a declaration: "<?xml" first, after white space, up to the first "?>".
    auto rest = text.trimStart();
    if (rest.startsWith ("<?xml"))
    {
        const int end = rest.indexOf ("?>");
        if (end < 0)
            return true;
        rest = rest.substring (end + 2);
    }
    return rest.contains ("<?");
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    if (text.isEmpty() || text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return {};
    if (holdsProcessingInstruction (text))
        return {};
    if (nestsDeeperThan (text, maxElementDepth))
        return {};
    // JUCE's parser takes a text cut inside a closing tag or a start tag ("...</", "<A x=\"1\"")
    // as a whole document without the rest. A complete document ends with a tag's '>'.
    if (! text.trimEnd().endsWithChar ('>'))
        return {};
    juce::XmlDocument document (text);
    return document.getDocumentElement();
}

std::unique_ptr<juce::XmlElement> readUntrustedXmlFile (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxDocumentBytes)
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    // Reads one byte past the limit, so a file that grew since the size check is still refused.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (juce::pointer_sized_int) maxDocumentBytes + 1);
    if ((int64_t) data.getSize() > maxDocumentBytes)
        return {};
    return parseUntrustedXml (juce::String::createStringFromData (data.getData(), (int) data.getSize()));
}

std::unique_ptr<juce::XmlElement> readUntrustedXmlBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};
    if (juce::ByteOrder::littleEndianInt (data) != xmlBlockMagic)
        return {};

    // Read as signed, as getXmlFromBinary does: a length of 2^31 or more is no length.
    const auto length = (int32_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    const auto available = std::min ((int64_t) length, (int64_t) sizeInBytes - 8);
    if (length <= 0 || available > maxDocumentBytes)
        return {};
    return parseUntrustedXml (juce::String::fromUTF8 (static_cast<const char*> (data) + 8, (int) available));
}

} // namespace nvx
