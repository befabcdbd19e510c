// The editor's floating panel component: a shadowed panel in the default style with 12-pixel corners.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class InfoPanel : public juce::Component
{
public:
    void paint (juce::Graphics& g) override;
};
