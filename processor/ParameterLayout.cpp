// The parameter layout and its text rules. Numbers are formatted and read without the process
// locale: a host running with a comma decimal separator still sees "1.50 dB".
#include "processor/ParameterLayout.h"

#include "processor/FiniteValueParameter.h"

#include <charconv>
#include <cmath>

namespace
{
// Pivots where each cut-off knob's travel turns from linear to logarithmic; the pivot sits at the
// middle of the active zone.
constexpr double lowCutPivotHz = 200.0;
constexpr double highCutPivotHz = 2000.0;
// Compared in single precision, the precision the host's normalised values arrive in.
constexpr float offThreshold = 0.02f;
constexpr double topHz = 20000.0;
constexpr double bottomHz = 10.0;

// std::round sends halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
double roundHalfAwayFromZero (double x) { return std::round (x); }

// Position along the knob's travel (0..1 inside the filter's active zone) to hertz: a straight line
// from 10 Hz to the pivot over the first half, a logarithmic sweep from the pivot to 20 kHz over the
// second.
float travelToHz (double t, double pivot)
{
    // Linear half: with pivot 200, t = 0.25 gives 10 + 0.5 * 190 = 105 Hz, and t = 0.5 gives the
    // pivot itself.
    if (t <= 0.5)
        return (float) (bottomHz + 2.0 * t * (pivot - bottomHz));

    // Logarithmic half: with pivot 200, t = 0.75 gives 200 * 100^0.5 = 2000 Hz, and t = 1 gives 20
    // kHz.
    return (float) (pivot * std::pow (topHz / pivot, 2.0 * t - 1.0));
}

// The inverse of travelToHz, for h already limited to 10..20000.
double hzToTravel (double h, double pivot)
{
    // Inverts the linear half: 105 Hz with pivot 200 gives 95 / 190 / 2 = 0.25. The 0.0001 floor
    // keeps a pivot at 10 Hz from dividing by zero.
    if (h <= pivot)
        return (h - bottomHz) / std::max (pivot - bottomHz, 0.0001) / 2.0;

    // The log ratio is rounded to single precision before use. 2000 Hz with pivot 200 gives log 10
    // / log 100 = 0.5, so the travel is 0.75.
    const auto n = (float) (std::log (h / pivot) / std::log (topHz / pivot));
    return 0.5 + (double) n / 2.0;
}

juce::String formatDecimals (double value, int decimals)
{
    char buffer[64];
    // std::to_chars writes fixed notation into a 64-byte buffer; a value whose digits do not fit,
    // such as 1e300, reports an error and prints as 0.
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return "0";
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

// Example: 2.5 prints as 2 and 3.5 as 4, unlike roundHalfAwayFromZero, which the cut-off
// thresholds use.
juce::String formatWhole (double value)
{
    // Halves go to the even neighbour (the default rounding mode).
    return formatDecimals (std::nearbyint (value), 0);
}

juce::String withoutNegativeZero (juce::String text)
{
    // A small negative value such as -0.004 rounds to "-0.00" at two decimals; it is shown as
    // "0.00" instead.
    return text == "-0.00" ? juce::String ("0.00") : text;
}

juce::String formatCutoff (float value, bool isOff, const char* unit)
{
    return isOff ? juce::String ("Off") : formatWhole (value) + unit;
}

bool endsWithIgnoringCase (const juce::String& text, const char* suffix)
{
    return text.endsWithIgnoreCase (suffix);
}

// Steps 3 to 5 of the reading: empty text is 0; only digits, a leading sign and one point pass;
// the value must contain a digit and be finite.
double readPlainNumber (const juce::String& text)
{
    if (text.isEmpty())
        return 0.0;

    bool seenDigit = false, seenPoint = false;
    int index = 0;
    // Each character is checked before conversion: a sign only at index 0, at most one point, and
    // no exponent or letters. "1e5", "1.2.3" and "1-2" all read as 0.
    for (auto c : text)
    {
        if (c >= '0' && c <= '9')
            seenDigit = true;
        else if ((c == '+' || c == '-') && index == 0)
            ;
        else if (c == '.' && ! seenPoint)
            seenPoint = true;
        else
            return 0.0;
        ++index;
    }

    // A lone sign or point, such as "-" or ".", has no digit and reads as 0.
    if (! seenDigit)
        return 0.0;

    auto utf8 = text.toStdString();
    const char* first = utf8.data();
    const char* last = first + utf8.size();
    // std::from_chars accepts a leading '-' but not '+', so a plus sign is stepped over.
    if (*first == '+')
        ++first;

    double value = 0.0;
    const auto result = std::from_chars (first, last, value);
    // Digits that overflow a double report out of range and read as 0, as does any text the
    // conversion did not consume fully.
    if (result.ec != std::errc() || result.ptr != last || ! std::isfinite (value))
        return 0.0;
    return value;
}

// Surrounding spaces and letter case are ignored, so " OFF " counts.
bool isOffText (const juce::String& text) { return text.trim().equalsIgnoreCase ("off"); }

juce::AudioParameterFloatAttributes floatAttributes (const char* label,
                                                    std::function<juce::String (float, int)> toText,
                                                    std::function<float (const juce::String&)> fromText)
{
    return juce::AudioParameterFloatAttributes()
        .withLabel (label)
        .withStringFromValueFunction (std::move (toText))
        .withValueFromStringFunction (std::move (fromText));
}

// Percent texts are clamped after reading: "150%" gives 100 and "-5" gives 0.
float parsePercent (const juce::String& text) { return juce::jlimit (0.0f, 100.0f, parseNumber (text)); }

juce::String percentWithTwoDecimals (float value, int)
{
    return withoutNegativeZero (formatWithTwoDecimals (value)) + "%";
}

std::unique_ptr<juce::AudioParameterBool> makeOnOffParameter (const char* id, int versionHint, const char* name)
{
    auto attributes = juce::AudioParameterBoolAttributes()
                          .withStringFromValueFunction ([] (bool on, int) { return juce::String (on ? "On" : "Off"); })
                          .withValueFromStringFunction ([] (const juce::String& text) {
                              const auto trimmed = text.trim();
                              // Only "on", "true" (in any case) and "1" read as on; every other
                              // text, "yes" included, reads as off.
                              return trimmed.equalsIgnoreCase ("on") || trimmed.equalsIgnoreCase ("true") || trimmed == "1";
                          });
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, versionHint }, name, false, attributes);
}

// Every parameter of the layout is held by a guard that ignores non-finite values from a host.
template <typename... Parameters>
std::unique_ptr<juce::AudioProcessorParameterGroup> makeGroup (const char* id, const char* name,
                                                              std::unique_ptr<Parameters>... parameters)
{
    return std::make_unique<juce::AudioProcessorParameterGroup> (
        id, name, "/", std::make_unique<FiniteValueParameter> (std::move (parameters))...);
}

std::unique_ptr<juce::AudioParameterFloat> makeCharacterParameter (const char* id, const char* name)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 }, name,
                                                        juce::NormalisableRange<float> (0.0f, 100.0f), 0.0f,
                                                        floatAttributes ("%", percentWithTwoDecimals, parsePercent));
}
} // namespace

// The binary value is rounded, not its decimal spelling: 1.005 is stored just below 1.005 and
// prints as "1.00".
juce::String formatWithTwoDecimals (double value) { return formatDecimals (value, 2); }

float parseNumber (const juce::String& input)
{
    auto text = input.trim();

    if (text.endsWithChar ('%'))
    {
        text = text.dropLastCharacters (1).trim();
    }
    else
    {
        // Only the first matching suffix is removed, so order matters. "khz" is tried before "hz",
        // so "1.5kHz" loses the whole unit rather than leaving "1.5k"; "ms" and "sec" likewise
        // come before "s".
        for (auto* suffix : { "db", "ms", "khz", "hz", "sec", "s", "x" })
        {
            if (! endsWithIgnoringCase (text, suffix))
                continue;

            text = text.dropLastCharacters ((int) std::strlen (suffix)).trim();

            if (std::strcmp (suffix, "khz") == 0)
            {
                // Rewritten as text in six significant digits, as the steps below expect; a rest that
                // is no number reads as 0.
                const auto hz = readPlainNumber (text) * 1000.0;
                char buffer[64];
                // Example: "12.34567 kHz" becomes 12345.67 Hz and then the text "12345.7".
                const auto result = std::to_chars (buffer, buffer + sizeof (buffer), hz, std::chars_format::general, 6);
                text = result.ec == std::errc() ? juce::String (buffer, (size_t) (result.ptr - buffer)) : juce::String();
            }
            break;
        }
    }

    return (float) readPlainNumber (text);
}

juce::NormalisableRange<float> makeOutLowCutRange()
{
    // Normalised values from 0 to 0.02 form the off zone and return the 0 Hz sentinel. The rest is
    // stretched to 0..1 of travel, so 0.51 gives travel 0.5, the 200 Hz pivot.
    auto fromNormalised = [] (float, float, float normalised) {
        const auto v = juce::jlimit (0.0f, 1.0f, normalised);
        if (v < offThreshold)
            return lowCutOffHz;
        return travelToHz ((double) ((v - offThreshold) / (1.0f - offThreshold)), lowCutPivotHz);
    };

    auto toNormalised = [] (float, float, float hz) {
        // Hertz are rounded to whole values first. Anything below 10 Hz, including the off
        // sentinel and NaN (through the negated test), maps to 0.
        auto h = roundHalfAwayFromZero (hz);
        if (! (h >= bottomHz))
            return 0.0f;
        h = std::min (h, topHz);
        const auto normalised = (float) (offThreshold + hzToTravel (h, lowCutPivotHz) * (1.0 - offThreshold));
        // Clamped up to 0.02 so a real cut-off never lands in the off zone; 200 Hz gives 0.02 +
        // 0.5 * 0.98 = 0.51.
        return juce::jlimit (offThreshold, 1.0f, normalised);
    };

    // Snapping rounds to whole hertz, turns anything under 10 Hz into the off sentinel and caps
    // values at 20 kHz.
    auto snap = [] (float, float, float hz) {
        const auto h = roundHalfAwayFromZero (hz);
        if (! (h >= bottomHz))
            return lowCutOffHz;
        return (float) std::min (h, topHz);
    };

    return { 0.0f, (float) topHz, fromNormalised, toNormalised, snap };
}

juce::NormalisableRange<float> makeOutHighCutRange()
{
    // Mirror image of the high-pass: the top 0.02 of the normalised range is the off zone and
    // returns 20001 Hz. Below it, 0.49 gives travel 0.5, the 2000 Hz pivot.
    auto fromNormalised = [] (float, float, float normalised) {
        const auto v = juce::jlimit (0.0f, 1.0f, normalised);
        if (v > 1.0f - offThreshold)
            return highCutOffHz;
        return travelToHz ((double) (v / (1.0f - offThreshold)), highCutPivotHz);
    };

    auto toNormalised = [] (float, float, float hz) {
        auto h = roundHalfAwayFromZero (hz);
        // Anything above 20 kHz, the off sentinel included, maps to 1. Real values are capped at
        // 0.98 so they stay out of the off zone.
        if (h > topHz)
            return 1.0f;
        h = juce::jlimit (bottomHz, topHz, h);
        const auto normalised = (float) (hzToTravel (h, highCutPivotHz) * (1.0 - offThreshold));
        return juce::jlimit (0.0f, 1.0f - offThreshold, normalised);
    };

    // Rounds to whole hertz, turns anything above 20 kHz into the off sentinel and raises values
    // under 10 Hz to 10 Hz.
    auto snap = [] (float, float, float hz) {
        const auto h = roundHalfAwayFromZero (hz);
        if (h > topHz)
            return highCutOffHz;
        return (float) std::max (h, bottomHz);
    };

    return { (float) bottomHz, highCutOffHz, fromNormalised, toNormalised, snap };
}

std::unique_ptr<juce::AudioParameterChoice> makeClipModeParameter (const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIds::clipMode, 0 }, "Limiter Mode",
                                                         choices, defaultIndex);
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    // Output gain spans -24..24 dB with a default of 0; mix spans 0..100 percent with a default of
    // 100 and shows whole percents.
    auto general = makeGroup (
        "general", "General",
        makeOnOffParameter (ParameterIds::bypassOn, 0, "Bypass"),
        std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { ParameterIds::outputGain, 0 }, "Output", juce::NormalisableRange<float> (-24.0f, 24.0f), 0.0f,
            floatAttributes (
                "dB", [] (float v, int) { return withoutNegativeZero (formatWithTwoDecimals (v)) + " dB"; },
                [] (const juce::String& text) { return parseNumber (text); })),
        std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { ParameterIds::mix, 0 }, "Mix", juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
            floatAttributes (
                "%", [] (float v, int) { return formatWhole (v) + "%"; }, parsePercent)));

    // The version hints differ: 1 for filter position, 2 for phase flip and delay, and 0 for the
    // others. The delay moves in 0.01 ms steps over 0..6 ms.
    auto advanced = makeGroup (
        "advanced", "Advanced",
        std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { ParameterIds::outLowCutFreq, 0 }, "HPF", makeOutLowCutRange(), lowCutOffHz,
            floatAttributes (
                "Hz", [] (float v, int) { return formatCutoff (v, roundHalfAwayFromZero (v) < bottomHz, " Hz"); },
                [] (const juce::String& text) {
                    // After rounding, typed text below 10 Hz switches the high-pass off and text
                    // above 20 kHz is capped: "5" gives off and "25000" gives 20000.
                    if (isOffText (text))
                        return lowCutOffHz;
                    const auto x = roundHalfAwayFromZero (parseNumber (text));
                    return x < bottomHz ? lowCutOffHz : (float) std::min (x, topHz);
                })),
        std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { ParameterIds::outHighCutFreq, 0 }, "LPF", makeOutHighCutRange(), highCutOffHz,
            floatAttributes (
                "Hz", [] (float v, int) { return formatCutoff (v, roundHalfAwayFromZero (v) > topHz, " Hz"); },
                [] (const juce::String& text) {
                    // The low-pass works the other way round: text above 20 kHz switches it off
                    // and text under 10 Hz is raised to 10, so "25000" gives off and "5" gives 10.
                    if (isOffText (text))
                        return highCutOffHz;
                    const auto x = roundHalfAwayFromZero (parseNumber (text));
                    return x > topHz ? highCutOffHz : (float) juce::jlimit (bottomHz, topHz, x);
                })),
        makeClipModeParameter ({ "OFF", "SAFE", "AGGRO" }, 1),
        std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIds::filterPosition, 1 }, "Filter Position",
                                                      juce::StringArray { "PRE", "POST" }, 1),
        makeOnOffParameter (ParameterIds::wetPolarity, 2, "Phase Flip"),
        std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { ParameterIds::msDelayForPhase, 2 }, "Delay (ms)", juce::NormalisableRange<float> (0.0f, 6.0f, 0.01f), 0.0f,
            floatAttributes (
                "ms", [] (float v, int) { return formatWithTwoDecimals (v) + " ms"; },
                [] (const juce::String& text) { return parseNumber (text); })));

    auto character = makeGroup ("character", "Character", makeCharacterParameter (ParameterIds::slam, "SLAM"),
                                makeCharacterParameter (ParameterIds::attitude, "ATTITUDE"),
                                makeCharacterParameter (ParameterIds::sculpt, "SCULPT"));

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The groups are added in the order of ParameterIds::all: three general, six advanced and
    // three character parameters.
    layout.add (std::move (general), std::move (advanced), std::move (character));
    return layout;
}
