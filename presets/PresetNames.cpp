// Preset-name cleaning. White space and digits are classified by fixed tables: the C library's
// wide-character tests follow the process locale, which a host may set to anything.
#include "presets/PresetNames.h"

namespace
{
constexpr int maxNameLength = 64;
// File systems allow 255 bytes per name (Linux counts UTF-8 bytes), ".sarn" included.
constexpr size_t maxNameBytes = 255 - 5;

bool isWhiteSpace (juce::juce_wchar c)
{
    switch (c)
    {
        case 0x09: case 0x0a: case 0x0b: case 0x0c: case 0x0d: case 0x20:
        case 0x85: case 0xa0: case 0x1680: case 0x2028: case 0x2029: case 0x202f: case 0x205f: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200a;
    }
}

// Digits that make "COMx" and "LPTx" device names on Windows, which also reserves the superscripts.
bool isDeviceDigit (juce::juce_wchar c)
{
    return (c >= '1' && c <= '9') || c == 0xb9 || c == 0xb2 || c == 0xb3;
}

bool isForbiddenCharacter (juce::juce_wchar c)
{
    return c < 32 || juce::CharPointer_ASCII ("\"*/:<>?\\|").indexOf (c) >= 0;
}

juce::String trimmed (const juce::String& text)
{
    auto start = text.getCharPointer();
    while (isWhiteSpace (*start))
        ++start;

    auto end = start;
    for (auto p = start; ! p.isEmpty();)
        if (! isWhiteSpace (p.getAndAdvance()))
            end = p;

    return juce::String (start, end);
}

juce::String withoutTrailingDotsAndBlanks (juce::String text)
{
    text = trimmed (text);
    while (text.endsWithChar ('.') || text.endsWithChar (' '))
        text = text.dropLastCharacters (1);
    return trimmed (text);
}

// The longest leading part within both limits, cut between characters.
juce::String leadingPartThatFits (const juce::String& text)
{
    auto end = text.getCharPointer();
    size_t bytes = 0;
    for (int count = 0; count < maxNameLength && ! end.isEmpty(); ++count)
    {
        bytes += juce::CharPointer_UTF8::getBytesRequiredFor (*end);
        if (bytes > maxNameBytes)
            break;
        ++end;
    }
    return juce::String (text.getCharPointer(), end);
}

bool isUnusable (const juce::String& text) { return text.isEmpty() || text == "." || text == ".."; }

bool isDeviceName (const juce::String& text)
{
    const auto stem = text.toUpperCase().upToFirstOccurrenceOf (".", false, false);
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")) && isDeviceDigit (stem[3]);
}

juce::String cleanedOnce (const juce::String& name)
{
    auto text = trimmed (name);
    if (text.endsWithIgnoreCase (".sarn"))
        text = trimmed (text.dropLastCharacters (5));
    if (text.isEmpty())
        return {};

    juce::String cleaned;
    bool inWhiteSpace = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        auto c = *p;
        if (isForbiddenCharacter (c))
            c = ' ';
        if (isWhiteSpace (c))
        {
            if (! inWhiteSpace)
                cleaned += ' ';
            inWhiteSpace = true;
            continue;
        }
        inWhiteSpace = false;
        cleaned += juce::String::charToString (c);
    }

    text = withoutTrailingDotsAndBlanks (cleaned);
    if (isUnusable (text))
        return {};

    if (text.length() > maxNameLength || text.getNumBytesAsUTF8() > maxNameBytes)
        text = withoutTrailingDotsAndBlanks (leadingPartThatFits (text));
    if (isUnusable (text) || isDeviceName (text))
        return {};

    return text;
}
} // namespace

juce::String sanitisePresetName (const juce::String& name)
{
    // One pass can leave work for the next ("x .sarn.sarn." loses its dot, then one extension, then
    // the other with the blank before it), and the name is cleaned again on its way to the file:
    // clean until nothing changes. After the first pass a pass only removes characters, so this ends.
    auto text = cleanedOnce (name);
    for (auto again = cleanedOnce (text); again != text; again = cleanedOnce (text))
        text = again;
    return text;
}
