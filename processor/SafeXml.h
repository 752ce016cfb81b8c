#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>

// Sound files, banks and host states come from outside. They are read whole into memory with a
// size limit and parsed from there; a document with a type declaration or entity definitions is
// refused, so no entity is expanded and no other file is ever opened, and so is one cut short,
// one that is not UTF-8 and one with a processing instruction after its declaration.
// So is one nested deeper than maxElementDepth: JUCE's parser and ValueTree::fromXml recurse once
// per level, and a few hundred kilobytes of nested tags would overflow the stack.
namespace nvx
{

// Far above any sound, bank or state of ours (a full state is a few hundred kilobytes).
constexpr int64_t maxDocumentBytes = 4 * 1024 * 1024;

// Our deepest document, a host state, nests five elements (state, memories, sound, pattern, step).
constexpr int maxElementDepth = 32;

// True when some element lies more than `limit` levels deep; counted over the text alone.
bool nestsDeeperThan (const juce::String& text, int limit);

// Well-formed UTF-8: no overlong form, surrogate, code point above U+10FFFF, stray or missing
// continuation byte. JUCE's strings decode whatever they hold, so "\xC0\xBC" reads as '<' to the
// parser while a search for the byte misses it, and copying a string that is not UTF-8 writes
// past its buffer; a document that is not UTF-8 is refused before anything else.
bool isStrictUtf8 (std::string_view bytes);

// True when "<?" appears anywhere but in a leading XML declaration. JUCE's parser skips a
// processing instruction before text inside an element, then rolls back to read the text from
// before it and stops at the instruction again, forever ("<A><?p?>x</A>"). Where the parser
// sees element content depends on how it recovers from errors (an unquoted attribute value ends
// its tag early), so no place in the text is trusted; our own files never hold one, as JUCE
// escapes '<' in names and values.
bool holdsProcessingInstruction (const juce::String& text);

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

// Nothing when the file is missing, unreadable, larger than maxDocumentBytes or not plain XML.
std::unique_ptr<juce::XmlElement> readUntrustedXmlFile (const juce::File& file);

// A block written by AudioProcessor::copyXmlToBinary: the magic, the text length, the text.
// Accepts what getXmlFromBinary accepts, within maxDocumentBytes, and parses it as above.
std::unique_ptr<juce::XmlElement> readUntrustedXmlBlock (const void* data, int sizeInBytes);

} // namespace nvx
