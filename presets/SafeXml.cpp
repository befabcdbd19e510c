// Safe reading of outside XML. The structure check below walks the text the way the framework's
// parser does (same white-space, comment and identifier rules) so that the depth it measures is the
// depth the parser would recurse to; anything the two could read differently is refused.
#include "presets/SafeXml.h"

#include <filesystem>

namespace SafeXml
{
namespace
{
using CharPointer = juce::String::CharPointerType;

bool isIdentifierChar (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

bool startsWith (CharPointer p, const char* ascii)
{
    for (; *ascii != 0; ++ascii, ++p)
        if (*p != (juce::juce_wchar) (unsigned char) *ascii)
            return false;
    return true;
}

// Advances past "terminator"; false when the text ends first.
bool skipPast (CharPointer& p, const char* terminator)
{
    for (; ! p.isEmpty(); ++p)
    {
        if (startsWith (p, terminator))
        {
            p += (int) std::strlen (terminator);
            return true;
        }
    }
    return false;
}

// The parser's idea of white space: blanks, comments and processing instructions. Instructions are
// accepted before the root element only: inside an element, one followed by text sends the
// framework's parser into an endless loop.
bool skipWhiteSpace (CharPointer& p, bool instructionsAllowed = false)
{
    for (;;)
    {
        p.incrementToEndOfWhitespace();
        if (p.isEmpty())
            return false;

        if (startsWith (p, "<!--"))
        {
            p += 4;
            if (! skipPast (p, "-->"))
                return false;
            continue;
        }
        if (startsWith (p, "<?"))
        {
            if (! instructionsAllowed)
                return false;
            p += 2;
            if (! skipPast (p, "?>"))
                return false;
            continue;
        }
        return true;
    }
}

// Only the five named references and plain character references: the parser skips ahead in odd
// ways on anything else, which would make the two readings differ.
bool skipEntity (CharPointer& p)
{
    ++p; // '&'
    for (auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
    {
        if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), (int) std::strlen (name)) == 0)
        {
            p += (int) std::strlen (name);
            return true;
        }
    }

    if (*p != '#')
        return false;
    ++p;

    const bool hex = (*p == 'x' || *p == 'X');
    if (hex)
        ++p;

    int64_t code = 0;
    int digits = 0;
    for (; *p != ';'; ++p)
    {
        const auto c = *p;
        const int digit = hex ? juce::CharacterFunctions::getHexDigitValue (c) : (c >= '0' && c <= '9' ? (int) (c - '0') : -1);
        if (digit < 0 || ++digits > (hex ? 8 : 12))
            return false;
        code = code * (hex ? 16 : 10) + digit;
    }
    ++p; // ';'
    return digits > 0 && code > 0 && code <= 0x10ffff;
}

bool skipQuotedValue (CharPointer& p)
{
    const auto quote = *p;
    ++p;
    for (;;)
    {
        const auto c = *p;
        if (c == 0)
            return false;
        if (c == quote)
        {
            ++p;
            return true;
        }
        if (c == '&')
        {
            if (! skipEntity (p))
                return false;
            continue;
        }
        ++p;
    }
}

bool attributeNameIsEncodedBlock (CharPointer start, CharPointer end)
{
    return juce::String (start, end).startsWith ("base64:");
}

// Walks the root element and everything inside it without recursion.
bool hasAcceptableStructure (const juce::String& text)
{
    auto p = text.getCharPointer();
    if (! skipWhiteSpace (p, true) || *p != '<')
        return false;

    int depth = 0;
    int elements = 0;

    for (;;)
    {
        // p is at the '<' of an element's start tag.
        ++p;
        if (! skipWhiteSpace (p))
            return false;

        auto nameEnd = p;
        while (isIdentifierChar (*nameEnd))
            ++nameEnd;
        if (nameEnd == p || ++elements > maxElements)
            return false;
        p = nameEnd;

        bool opened = false;
        for (int attributes = 0;;)
        {
            if (! skipWhiteSpace (p))
                return false;

            if (*p == '/' && p[1] == '>')
            {
                p += 2;
                break;
            }
            if (*p == '>')
            {
                ++p;
                opened = true;
                break;
            }
            if (! isIdentifierChar (*p) || ++attributes > maxAttributesPerElement)
                return false;

            const auto attributeStart = p;
            while (isIdentifierChar (*p))
                ++p;
            if (attributeNameIsEncodedBlock (attributeStart, p))
                return false;

            if (! skipWhiteSpace (p) || *p != '=')
                return false;
            ++p;
            if (! skipWhiteSpace (p) || (*p != '"' && *p != '\''))
                return false;
            if (! skipQuotedValue (p))
                return false;
        }

        if (opened && ++depth > maxDepth)
            return false;

        // Content of the innermost open element, until the next start tag or the root's end.
        for (;;)
        {
            if (depth == 0)
                return true; // the parser ignores whatever follows the root element

            if (! skipWhiteSpace (p))
                return false;

            if (*p == '<')
            {
                if (p[1] == '/')
                {
                    if (! skipPast (p, ">"))
                        return false;
                    --depth;
                    continue;
                }
                if (startsWith (p, "<![CDATA["))
                {
                    p += 9;
                    if (! skipPast (p, "]]>"))
                        return false;
                    continue;
                }
                if (p[1] == '!')
                    return false; // declarations (a DTD and its entities) are never part of our formats
                break;            // a child element
            }

            // Character data, up to the next markup.
            while (*p != '<')
            {
                if (*p == 0)
                    return false;
                if (*p == '&')
                {
                    if (! skipEntity (p))
                        return false;
                    continue;
                }
                ++p;
            }
        }
    }
}

// Strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF): the framework's string
// conversion reads past the end of a buffer that stops inside a multi-byte sequence.
bool isValidUtf8 (const unsigned char* s, size_t size)
{
    size_t i = 0;
    while (i < size)
    {
        const auto c = s[i];
        if (c < 0x80)
        {
            ++i;
            continue;
        }

        int extra = 0;
        uint32_t code = 0, minimum = 0;
        if ((c & 0xe0) == 0xc0)      { extra = 1; code = c & 0x1fu; minimum = 0x80; }
        else if ((c & 0xf0) == 0xe0) { extra = 2; code = c & 0x0fu; minimum = 0x800; }
        else if ((c & 0xf8) == 0xf0) { extra = 3; code = c & 0x07u; minimum = 0x10000; }
        else return false;

        if (size - i <= (size_t) extra)
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            if ((s[i + (size_t) k] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (s[i + (size_t) k] & 0x3fu);
        }
        if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += (size_t) extra + 1;
    }
    return true;
}

bool textFromUtf8 (const char* data, size_t size, juce::String& text)
{
    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data))
    {
        data += 3;
        size -= 3;
    }
    if (size > maxTextBytes || ! isValidUtf8 (reinterpret_cast<const unsigned char*> (data), size))
        return false;
    text = juce::String::fromUTF8 (data, (int) size);
    return true;
}

// The framework keeps every attribute of a repeated name; a lookup reads the first, a value tree made
// from the element the last. A value checked under one reading would be stored under the other.
bool hasRepeatedAttributeName (const juce::XmlElement& element)
{
    const auto count = element.getNumAttributes();
    for (int i = 1; i < count; ++i)
        for (int j = 0; j < i; ++j)
            if (element.getAttributeName (i) == element.getAttributeName (j))
                return true;
    return false;
}

bool hasRefusedAttributes (const juce::XmlElement& element)
{
    const auto count = element.getNumAttributes();
    if (count > maxAttributesPerElement || hasRepeatedAttributeName (element))
        return true;
    for (int i = 0; i < count; ++i)
        if (element.getAttributeName (i).startsWith ("base64:"))
            return true;
    for (auto* child : element.getChildIterator())
        if (hasRefusedAttributes (*child))
            return true;
    return false;
}
} // namespace

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > maxTextBytes || ! hasAcceptableStructure (text))
        return {};

    // Parsed from text, never from a file, so no external DTD or entity can be fetched.
    auto element = juce::XmlDocument (text).getDocumentElement();
    if (element == nullptr || hasRefusedAttributes (*element))
        return {};
    return element;
}

std::unique_ptr<juce::XmlElement> parseUtf8 (const void* data, size_t sizeInBytes)
{
    juce::String text;
    if (data == nullptr || ! textFromUtf8 (static_cast<const char*> (data), sizeInBytes, text))
        return {};
    return parse (text);
}

std::unique_ptr<juce::XmlElement> readFile (const juce::File& file)
{
    // Only regular files: a device or a pipe named like a preset would never end or never open.
    std::error_code error;
    const auto path = std::filesystem::u8path (file.getFullPathName().toStdString());
    if (file.getFullPathName().isEmpty() || ! std::filesystem::is_regular_file (path, error))
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    juce::MemoryBlock bytes;
    // One byte more than the cap tells an oversized file from one exactly at the limit.
    const auto read = in.readIntoMemoryBlock (bytes, maxTextBytes + 1);
    if (read > maxTextBytes)
        return {};
    return parseUtf8 (bytes.getData(), read);
}

std::unique_ptr<juce::XmlElement> readFromBinary (const void* data, size_t sizeInBytes)
{
    // The wrapping: a magic number, the text's byte count, the UTF-8 text and a terminating zero.
    constexpr uint32_t magicXmlNumber = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    const auto declaredLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (declaredLength == 0 || declaredLength > 0x7fffffffu)
        return {};

    auto* text = static_cast<const char*> (data) + 8;
    auto length = std::min ((size_t) declaredLength, sizeInBytes - 8);
    // The framework's reader stops at the first zero byte.
    length = (size_t) (std::find (text, text + length, '\0') - text);
    return parseUtf8 (text, length);
}

bool decodeBase64Block (const juce::String& input, juce::MemoryBlock& out, size_t maxBytes)
{
    out.reset();
    const auto text = input.trim();
    const auto dot = text.indexOfChar ('.');
    if (dot <= 0)
        return false;

    size_t count = 0;
    auto p = text.getCharPointer();
    for (int i = 0; i < dot; ++i, ++p)
    {
        const auto c = *p;
        if (c < '0' || c > '9')
            return false;
        count = count * 10 + (size_t) (c - '0');
        if (count > maxBytes)
            return false;
    }

    // The decoder takes six bits from every character in '+'..'z' and skips the rest.
    size_t codedCharacters = 0;
    for (++p; ! p.isEmpty(); ++p)
        if (*p >= 43 && *p < 123)
            ++codedCharacters;
    if (codedCharacters * 6 < count * 8)
        return false;

    juce::MemoryBlock decoded;
    if (! decoded.fromBase64Encoding (text) || decoded.getSize() != count)
        return false;
    out = std::move (decoded);
    return true;
}
} // namespace SafeXml
