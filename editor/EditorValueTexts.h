// How the editor's knobs show their values.
#pragma once

#include <juce_core/juce_core.h>

juce::String percentKnobText (double value); // "50%"
juce::String gainText (double value);        // two decimals, never "-0.00"
juce::String lowCutText (double value);      // "OFF" below 10 Hz
juce::String highCutText (double value);     // "OFF" above 20 kHz
