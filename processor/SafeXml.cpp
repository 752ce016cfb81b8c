// Reading XML from outside input: bounded in size and never following a document type.
#include "SafeXml.h"

#include <cstring>
#include <string_view>

namespace nvx
{

namespace
{

constexpr juce::uint32 xmlBlockMagic = 0x21324356;     // "VC2!", as copyXmlToBinary writes it

// The bytes up to the terminating zero, as the parser meets them (getNumBytesAsUTF8 would count
// what the bytes decode to, which differs where they are not UTF-8).
std::string_view bytesOf (const juce::String& text)
{
    const char* raw = text.toRawUTF8();
    return { raw, std::strlen (raw) };
}

} // namespace

bool isStrictUtf8 (std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();)
    {
        const auto lead = (unsigned char) bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        // The length a lead byte announces, and the lowest code point that needs it.
        const int extra = lead >= 0xc2 && lead <= 0xdf ? 1 : lead >= 0xe0 && lead <= 0xef ? 2 : lead >= 0xf0 && lead <= 0xf4 ? 3 : -1;
        if (extra < 0 || i + (size_t) extra >= bytes.size())
            return false;
        juce::uint32 code = lead & (0x3fu >> extra);
        for (int k = 1; k <= extra; ++k)
        {
            const auto next = (unsigned char) bytes[i + (size_t) k];
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3fu);
        }
        const juce::uint32 lowest[] = { 0, 0x80, 0x800, 0x10000 };
        if (code < lowest[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += (size_t) extra + 1;
    }
    return true;
}

bool nestsDeeperThan (const juce::String& text, int limit)
{
    const auto xml = bytesOf (text);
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
    auto xml = bytesOf (text);
    const auto start = xml.find_first_not_of (" \t\r\n");
    if (start != std::string_view::npos && xml.compare (start, 5, "<?xml") == 0)
    {
        const auto end = xml.find ("?>", start);
        if (end == std::string_view::npos)
            return true;
        xml.remove_prefix (end + 2);
    }
    return xml.find ("<?") != std::string_view::npos;
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    // Checked first: the checks below read bytes, the parser reads characters.
    if (! isStrictUtf8 (bytesOf (text)))
        return {};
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
