// The editor's floating panel component.
#include "ui/style/InfoPanel.h"

#include "ui/style/ShadowedPanel.h"

void InfoPanel::paint (juce::Graphics& g)
{
    // A fresh style on every paint; only the corner radius differs from the default.
    auto style = makeDefaultPanelStyle();
    style.cornerRadius = 12.0f;
    drawShadowedPanel (g, getLocalBounds().toFloat(), style);
}
