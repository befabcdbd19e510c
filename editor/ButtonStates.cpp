// The multi-state buttons' texts and colours.
#include "editor/ButtonStates.h"

namespace
{
// The off fill, text and hover shared by all four colour sets below; the pedal set takes only the
// fill and text, with no hover.
constexpr juce::uint32 offFill = 0xFF2D2D2D, offText = 0xFFFFFFFF, offHover = 0xFF4C4C4C;
} // namespace

ButtonColours pinkToggleColours (bool on)
{
    return on ? ButtonColours { 0xFFD368AC, 0xFFFFFFFF, 0xFFDC91C2 } : ButtonColours { offFill, offText, offHover };
}

ButtonColours modeColours (bool on)
{
    return on ? ButtonColours { 0xFFFFB9BF, 0xFFFFFFFF, 0xFFFFC7CC } : ButtonColours { offFill, offText, offHover };
}

// Index 1 (SAFE) and 2 (AGGRO) have their own colours; 0 and any index outside 1..2, such as -1 or
// 3, fall to the off colours.
ButtonColours clipModeColours (int index)
{
    switch (index)
    {
        case 1: return { 0xFF00A3EF, 0xFF161616, 0xFF39B9F5 };
        case 2: return { 0xFFFFFFFF, 0xFF00669B, 0xFFD9F1FF };
        default: return { offFill, offText, offHover };
    }
}

// Neither state carries a hover colour, so applyColours sets no "hoverARGB" property for pedal
// buttons.
ButtonColours pedalColours (bool on)
{
    return on ? ButtonColours { 0xFFE6E7E8, 0xFF000000, std::nullopt } : ButtonColours { offFill, offText, std::nullopt };
}

void applyColours (BarButton& button, const ButtonColours& colours)
{
    button.setColours (juce::Colour (colours.fill), juce::Colour (colours.text));
    // A set without a hover leaves any earlier "hoverARGB" property in place rather than clearing
    // it.
    if (colours.hover.has_value())
        button.getProperties().set ("hoverARGB", (int) *colours.hover);
}

juce::String clipModeText (int index)
{
    static const char* const texts[] { "OFF", "SAFE", "AGGRO" };
    // jlimit keeps the index inside the three texts, so -1 reads "OFF" and 5 reads "AGGRO".
    return texts[juce::jlimit (0, 2, index)];
}

int getChoiceIndex (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    auto* parameter = state.getParameter (parameterID);
    // A missing parameter gives 0, which clipModeText and clipModeColours show as OFF.
    if (parameter == nullptr)
        return 0;

    // The layout's parameters are held by the finite-value guard, never the framework's choice type: a
    // choice's index is its value through its range.
    return juce::jlimit (0, 2, juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue())));
}
