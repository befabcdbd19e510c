// Preset-name cleaning. White space and digits are classified by fixed tables: the C library's
// wide-character tests follow the process locale, which a host may set to anything.
#include "presets/PresetNames.h"

#include <algorithm>
#include <array>
#include <utility>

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

// The name without white space at either end, then without ".sarn" and the white space before it.
// Walked once over the text: a pasted name may be megabytes long.
std::pair<juce::String::CharPointerType, juce::String::CharPointerType> trimmedNameRange (const juce::String& name)
{
    auto start = name.getCharPointer();
    while (isWhiteSpace (*start))
        ++start;

    auto end = start;
    for (auto p = start; ! p.isEmpty();)
        if (! isWhiteSpace (p.getAndAdvance()))
            end = p;

    auto extension = end;
    int characters = 0;
    for (; characters < 5 && start < extension; ++characters)
        --extension;
    // The framework's own comparison, so that case folding matches every other ".sarn" test.
    if (characters == 5 && juce::String (extension, end).endsWithIgnoreCase (".sarn"))
    {
        end = extension;
        for (auto before = end; start < end && isWhiteSpace (*--before);)
            end = before;
    }
    return { start, end };
}

// The cleaned characters as they come: a long name is cut to its first characters anyway, and the
// rest only tells where it ends (its last character that is not a dot or a blank). Keeping just
// those makes the cleaning one walk over the name, whatever its length.
struct CleanedName
{
    std::array<juce::juce_wchar, (size_t) maxNameLength> leading {};
    size_t length = 0;     // characters so far, blanks at the start left out
    size_t usedLength = 0; // up to its last character that is not a dot or a blank

    void add (juce::juce_wchar c)
    {
        if (length == 0 && c == ' ')
            return;
        if (length < leading.size())
            leading[length] = c;
        ++length;
        if (c != '.' && c != ' ')
            usedLength = length;
    }

    // Without its trailing dots and blanks, cut to both limits between characters, then without the
    // dots and blanks the cut left at its end.
    juce::String result() const
    {
        const auto available = std::min (usedLength, leading.size());
        size_t count = 0, bytes = 0;
        for (; count < available; ++count)
        {
            bytes += juce::CharPointer_UTF8::getBytesRequiredFor (leading[count]);
            if (bytes > maxNameBytes)
                break;
        }
        while (count > 0 && (leading[count - 1] == '.' || leading[count - 1] == ' '))
            --count;

        std::array<juce::juce_wchar, (size_t) maxNameLength + 1> text {};
        std::copy_n (leading.begin(), count, text.begin());
        return juce::String (juce::CharPointer_UTF32 (text.data()));
    }
};

bool isDeviceName (const juce::String& text)
{
    const auto stem = text.toUpperCase().upToFirstOccurrenceOf (".", false, false);
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")) && isDeviceDigit (stem[3]);
}

// Forbidden characters become blanks and runs of white space one blank; blanks at the start and
// dots and blanks at the end are dropped. A cleaned name never ends with a dot, so "." and ".."
// come out empty.
juce::String cleanedOnce (const juce::String& name)
{
    const auto [start, end] = trimmedNameRange (name);

    CleanedName cleaned;
    bool inWhiteSpace = false;
    for (auto p = start; p < end;)
    {
        auto c = p.getAndAdvance();
        if (isForbiddenCharacter (c))
            c = ' ';
        if (isWhiteSpace (c))
        {
            if (! inWhiteSpace)
                cleaned.add (' ');
            inWhiteSpace = true;
            continue;
        }
        inWhiteSpace = false;
        cleaned.add (c);
    }

    const auto text = cleaned.result();
    return isDeviceName (text) ? juce::String() : text;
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
