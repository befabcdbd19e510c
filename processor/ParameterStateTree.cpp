// Checks and conversions of the "KESTAParams" parameter-state tree.
#include "processor/ParameterStateTree.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>

using namespace ParameterStateTree;

namespace
{
bool isAsciiDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

struct ValidationContext
{
    juce::AudioProcessorValueTreeState& state;
    const juce::StringArray& extraIds;
    const juce::StringArray& ignoredTags;
    bool rootAcceptedThroughList = false;
    std::unordered_map<std::string, double> seen; // id -> first value, for repeated entries
};

bool isValidParamElement (const juce::XmlElement& element, ValidationContext& context)
{
    // A param entry must be a leaf carrying both an id and a value; any child refuses it.
    if (element.getFirstChildElement() != nullptr)
        return false;
    if (! element.hasAttribute (idProperty) || ! element.hasAttribute (valueProperty))
        return false;

    const auto id = element.getStringAttribute (idProperty);
    // The id must name a layout parameter or appear in extraIds; an empty id refuses the tree.
    if (id.isEmpty() || (context.state.getParameter (id) == nullptr && ! context.extraIds.contains (id)))
        return false;

    double value = 0.0;
    if (! parseStrictNumber (element.getStringAttribute (valueProperty), value))
        return false;

    // A repeated id passes only with the same number as its first entry: "50" then "50.0" passes,
    // while "50" then "60" refuses the tree.
    const auto [entry, inserted] = context.seen.emplace (id.toStdString(), value);
    return inserted || entry->second == value;
}

bool validatePresetChildren (const juce::XmlElement& element, int depth, ValidationContext& context)
{
    // Text nodes are children too (with an empty tag): they match nothing below and refuse the tree.
    for (auto* child : element.getChildIterator())
    {
        const auto tag = child->getTagName();
        // An ignored tag skips the whole element and everything under it without any check.
        if (context.ignoredTags.contains (tag))
            continue;

        // The param tag is matched without regard to letter case.
        if (tag.equalsIgnoreCase (paramType))
        {
            if (! isValidParamElement (*child, context))
                return false;
            continue;
        }

        // Nested STATE elements are allowed only under a root accepted through the list. The
        // root's STATE child is checked at depth 1 and that element's STATE child at depth 2; any
        // STATE deeper than that refuses the tree.
        const bool nestedStateAllowed = context.rootAcceptedThroughList && depth <= 1 && tag.equalsIgnoreCase ("STATE");
        if (! nestedStateAllowed || ! validatePresetChildren (*child, depth + 1, context))
            return false;
    }
    return true;
}

// Overflow or underflow, decided from where the first significant digit sits; only asked for a text
// that the grammar accepted and the conversion reported out of range.
bool magnitudeIsLarge (const std::string& mantissa, long long exponent)
{
    const auto point = mantissa.find ('.');
    const auto integerDigits = (long long) (point == std::string::npos ? mantissa.size() : point);
    for (size_t i = 0; i < mantissa.size(); ++i)
    {
        if (mantissa[i] == '.' || mantissa[i] == '0')
            continue;
        // The value lies between 10^(order - 1) and 10^order.
        const auto index = (long long) i;
        // Example: "123.4" has its first non-zero digit at index 0 of three integer digits, so its
        // order is 3. "0.005" has it at index 4 after one integer digit, so its order is 1 - 4 + 1
        // = -2, which places it between 0.001 and 0.01.
        const auto order = index < integerDigits ? integerDigits - index : integerDigits - index + 1;
        // The value overflows when order plus exponent is positive. "1e400" gives 1 + 400 and
        // overflows; "1e-400" gives 1 - 400 and counts as underflow.
        return order + exponent > 0;
    }
    return false;
}
} // namespace

bool parseStrictNumber (const juce::String& text, double& value)
{
    const auto trimmed = text.trim();
    auto p = trimmed.getCharPointer();

    std::string digits; // ASCII copy without the sign, for the conversion
    bool negative = false;
    // The sign is kept out of the converted text and applied at the end, since std::from_chars
    // rejects a leading '+'.
    if (*p == '+' || *p == '-')
    {
        negative = (*p == '-');
        ++p;
    }

    int mantissaDigits = 0;
    bool allZero = true;
    for (; isAsciiDigit (*p); ++p, ++mantissaDigits)
    {
        allZero = allZero && *p == '0';
        digits += (char) *p;
    }
    if (*p == '.')
    {
        digits += '.';
        for (++p; isAsciiDigit (*p); ++p, ++mantissaDigits)
        {
            allZero = allZero && *p == '0';
            digits += (char) *p;
        }
    }
    // At least one mantissa digit is needed, before or after the point: ".5" and "5." pass, while
    // "." and "e5" do not.
    if (mantissaDigits == 0)
        return false;
    const auto mantissa = digits;

    // The exponent is kept saturated for the overflow decision: "1e4294967297" must not wrap.
    long long exponent = 0;
    if (*p == 'e' || *p == 'E')
    {
        digits += 'e';
        ++p;
        bool exponentNegative = false;
        if (*p == '+' || *p == '-')
        {
            exponentNegative = (*p == '-');
            digits += (char) *p;
            ++p;
        }
        int exponentDigits = 0;
        for (; isAsciiDigit (*p); ++p, ++exponentDigits)
        {
            digits += (char) *p;
            exponent = std::min (exponent * 10 + (long long) (*p - '0'), 1000000000LL);
        }
        // An exponent marker without digits, as in "1e" or "1e+", refuses the text.
        if (exponentDigits == 0)
            return false;
        if (exponentNegative)
            exponent = -exponent;
    }
    // Anything left after the number, such as a unit or a second point, refuses the text.
    if (! p.isEmpty())
        return false;

    // A zero mantissa is settled without conversion, so "0e999999" reads as 0 and "-0" keeps its
    // sign as -0.0.
    if (allZero)
    {
        value = negative ? -0.0 : 0.0;
        return true;
    }

    // Locale-independent and exact, unlike the framework's conversion.
    double converted = 0.0;
    const auto result = std::from_chars (digits.data(), digits.data() + digits.size(), converted);
    // An out-of-range result is split by magnitude: overflow refuses the text, while underflow
    // becomes 0 with the text's sign, so "-1e-400" reads as -0.0.
    if (result.ec == std::errc::result_out_of_range)
    {
        if (magnitudeIsLarge (mantissa, exponent))
            return false;
        converted = 0.0;
    }
    else if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
    {
        return false;
    }

    if (! std::isfinite (converted))
        return false;

    value = negative ? -converted : converted;
    return true;
}

bool validatePresetXml (const juce::XmlElement& root, juce::AudioProcessorValueTreeState& state,
                        const juce::StringArray& extraIds, const juce::StringArray& acceptedRootTags,
                        const juce::StringArray& ignoredTags)
{
    const auto tag = root.getTagName();
    // The root may match the state type in any letter case, or appear exactly in acceptedRootTags;
    // only the second lets nested STATE elements through.
    const bool matchesType = tag.equalsIgnoreCase (state.state.getType().toString());
    const bool inAcceptedList = acceptedRootTags.contains (tag);
    if (! matchesType && ! inAcceptedList)
        return false;

    ValidationContext context { state, extraIds, ignoredTags, inAcceptedList, {} };
    return validatePresetChildren (root, 0, context);
}

float currentPlainValue (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    // The normalised value is clamped to 0..1 before conversion and the result is snapped, so a
    // cut-off reads as whole hertz or as its off sentinel.
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue())));
}

bool reconcileStateWithLayout (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state,
                               const juce::StringArray& excludedIds)
{
    // Only a tree whose type equals the state's exactly is reconciled. A refusal leaves the tree
    // unchanged, as does a bad value found later, because the tree is replaced only at the end.
    if (! tree.isValid() || tree.getType() != state.state.getType())
        return false;

    // Built child by child rather than by removing from a copy, so a tree full of repeated entries
    // costs linear time.
    juce::ValueTree reconciled (tree.getType());
    reconciled.copyPropertiesFrom (tree, nullptr);

    std::set<juce::String> kept;
    for (const auto& child : tree)
    {
        if (! child.hasType (paramType))
        {
            reconciled.appendChild (child.createCopy(), nullptr);
            continue;
        }

        const auto id = child.getProperty (idProperty).toString();
        auto* parameter = state.getParameter (id);
        // Entries for unknown or excluded ids are dropped, and only the first entry of a repeated
        // id is kept.
        if (parameter == nullptr || excludedIds.contains (id) || kept.count (id) > 0)
            continue;

        double number = 0.0;
        // One unreadable value refuses the whole tree.
        if (! parseStrictNumber (child.getProperty (valueProperty).toString(), number))
            return false;

        const auto& range = parameter->getNormalisableRange();
        const auto clamped = (float) juce::jlimit ((double) range.start, (double) range.end, number);
        auto copy = child.createCopy();
        // Values are clamped to the range and snapped: an output gain of 30 becomes 24 and a mix
        // of 150 becomes 100.
        copy.setProperty (valueProperty, (double) range.snapToLegalValue (clamped), nullptr);
        reconciled.appendChild (copy, nullptr);
        kept.insert (id);
    }

    // Every ranged parameter that still has no entry and is not excluded gets one holding its
    // current value.
    for (auto* processorParameter : state.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processorParameter);
        if (parameter == nullptr || kept.count (parameter->paramID) > 0 || excludedIds.contains (parameter->paramID))
            continue;
        setParamValueInTree (reconciled, parameter->paramID, (double) currentPlainValue (*parameter));
    }

    tree = reconciled;
    return true;
}

void setParamValueInTree (juce::ValueTree& tree, const juce::String& id, double value)
{
    // Only real entries count: a foreign child carrying the id (a "param" in other letter case) must
    // not take the value, or the tree would end up without an entry for the parameter.
    juce::ValueTree child;
    for (const auto& candidate : tree)
    {
        if (candidate.hasType (paramType) && candidate.getProperty (idProperty).toString() == id)
        {
            child = candidate;
            break;
        }
    }
    if (! child.isValid())
    {
        child = juce::ValueTree (paramType);
        child.setProperty (idProperty, id, nullptr);
        tree.appendChild (child, nullptr);
    }
    // Only the first matching entry is updated; a new entry is appended when none exists.
    child.setProperty (valueProperty, value, nullptr);
}

namespace
{
void migrateNode (juce::ValueTree node)
{
    if (node.hasType (paramType))
    {
        const auto& stored = node.getProperty (valueProperty);
        // Text is read with the strict grammar: the framework's own reading wraps large exponents.
        double number = 0.0;
        bool readable = true;
        // Values stored as non-text are converted directly; unreadable text leaves the entry as it
        // is.
        if (stored.isString())
            readable = parseStrictNumber (stored.toString(), number);
        else
            number = (double) stored;

        if (readable)
        {
            const auto v = (float) number;
            const auto id = node.getProperty (idProperty).toString();
            // A value within 1e-4 of 10 Hz gives the high-pass the 0 Hz off sentinel, and a value
            // within 1e-4 of 20 kHz gives the low-pass the 20001 Hz sentinel. The ids are compared
            // case-sensitively.
            if (id == "outLowCutFreq" && std::abs (v - 10.0f) <= 1.0e-4f)
                node.setProperty (valueProperty, 0.0, nullptr);
            else if (id == "outHighCutFreq" && std::abs (v - 20000.0f) <= 1.0e-4f)
                node.setProperty (valueProperty, 20001.0, nullptr);
        }
    }

    // Every descendant is visited, so entries inside nested trees are rewritten too.
    for (auto child : node)
        migrateNode (child);
}
} // namespace

void migrateFilterOffSentinels (juce::ValueTree& tree)
{
    // The marker property makes this run once per tree; without it, a later load would turn a
    // deliberate 10 Hz high-pass or 20 kHz low-pass into off.
    if (! tree.isValid() || tree.hasProperty (sentinelsVersionProperty))
        return;

    migrateNode (tree);
    tree.setProperty (sentinelsVersionProperty, 1, nullptr);
}
