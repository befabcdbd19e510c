// The seam painter: a 2-pixel strip over the shared edge of each exactly adjacent pair.
#include "ui/rescale/JoinedUnderlay.h"

#include "ui/rescale/PixelGrid.h"

namespace sarnRescale
{
void JoinedUnderlay::paint (juce::Graphics& g)
{
    const PixelGrid grid (*this, g);
    g.setColour (colour);
    for (const auto& pair : pairs)
    {
        if (pair.left == nullptr || pair.right == nullptr)
            continue;

        const auto l = pair.left->getBounds(), r = pair.right->getBounds();
        if (l.getRight() != r.getX() || l.getY() != r.getY() || l.getHeight() != r.getHeight())
            continue;

        // Only whole pixels that the pair covers completely: between pixels (75 or 150 %) a strip
        // widened to whole pixels would stick out above and below the pair's softened edges.
        const auto strip = juce::Rectangle<int> (l.getRight() - 1, l.getY(), 2, l.getHeight());
        g.fillRect (grid.pixelsInside (strip.translated (-getX(), -getY()).toFloat()));
    }
}
} // namespace sarnRescale
