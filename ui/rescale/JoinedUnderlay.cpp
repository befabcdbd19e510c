// The seam painter: a 2-pixel strip over the shared edge of each exactly adjacent pair.
#include "ui/rescale/JoinedUnderlay.h"

namespace sarnRescale
{
void JoinedUnderlay::paint (juce::Graphics& g)
{
    g.setColour (colour);
    for (const auto& pair : pairs)
    {
        if (pair.left == nullptr || pair.right == nullptr)
            continue;

        const auto l = pair.left->getBounds(), r = pair.right->getBounds();
        if (l.getRight() != r.getX() || l.getY() != r.getY() || l.getHeight() != r.getHeight())
            continue;

        g.fillRect (juce::Rectangle<int> (l.getRight() - 1, l.getY(), 2, l.getHeight()).translated (-getX(), -getY()));
    }
}
} // namespace sarnRescale
