// The bar button: looks, hover animation, right press and painting.
#include "ui/widgets/BarButton.h"

#include "ui/rescale/PixelGrid.h"
#include "ui/style/ToolkitClock.h"

#include <cmath>

namespace
{
// Component property names that owners set on the button. Paint and mouse code read them through
// getBoolProperty or colourFromProperty, and an absent bool property counts as false.
const juce::Identifier pedalStyleProperty ("pedalStyle");
const juce::Identifier presetDisplayProperty ("isPresetDisplay");
const juce::Identifier hoverColourProperty ("hoverARGB");
const juce::Identifier hoverTextColourProperty ("hoverTextARGB");
const juce::Identifier menuHoverLockProperty ("menuHoverLock");

// The property holds the colour as a number; going through int64 keeps its low 32 bits, which are
// read as ARGB.
juce::Colour colourFromProperty (const juce::var& value)
{
    return juce::Colour (static_cast<juce::uint32> (static_cast<juce::int64> (value)));
}
} // namespace

BarButton::BarButton (const juce::String& buttonText, const juce::Font& initialFont)
    : juce::Button (buttonText), font (initialFont)
{
}

// Stops the hover timer so that no tick reaches a button being destroyed.
BarButton::~BarButton() { stopTimer(); }

void BarButton::setHighlighted (bool shouldBeHighlighted)
{
    if (highlighted == shouldBeHighlighted)
        return;
    highlighted = shouldBeHighlighted;
    repaint();
}

void BarButton::animateHoverTo (float target)
{
    // The fade starts from the current hover amount, so reversing mid-fade carries on from where
    // it stands instead of jumping.
    hoverStart = hoverValue;
    hoverTarget = juce::jlimit (0.0f, 1.0f, target);
    hoverStartMs = sarnworks::ui::ToolkitClock::getMillisecondCounter();
    startTimer (16);
}

void BarButton::setColours (juce::Colour fill, juce::Colour textColour)
{
    customFill = fill;
    customText = textColour;
    hasCustomColours = true;
    repaint();
}

void BarButton::setColourStyle() { colourStyle = true; }

void BarButton::setBarStyle()
{
    barStyle = true;
    repaint();
}

void BarButton::setForceHoverAccent() { forceHoverAccent = true; }

void BarButton::setCornerRadius (float radius)
{
    cornerRadius = radius;
    repaint();
}

void BarButton::setRoundedCorners (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    roundTopLeft = topLeft;
    roundTopRight = topRight;
    roundBottomLeft = bottomLeft;
    roundBottomRight = bottomRight;
    repaint();
}

bool BarButton::hasRoundedCorners() const noexcept
{
    return cornerRadius > 0.0f && (roundTopLeft || roundTopRight || roundBottomLeft || roundBottomRight);
}

void BarButton::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

bool BarButton::getBoolProperty (const juce::Identifier& name) const
{
    return static_cast<bool> (getProperties().getWithDefault (name, false));
}

void BarButton::timerCallback()
{
    // Unsigned subtraction keeps elapsed correct across the counter's wrap.
    const auto elapsed = sarnworks::ui::ToolkitClock::getMillisecondCounter() - hoverStartMs;
    const float t = juce::jlimit (0.0f, 1.0f, static_cast<float> (elapsed) / static_cast<float> (hoverAnimationMs));
    // Pedal buttons fade linearly. The others use smoothstep, so t = 0.25 gives about 0.156 and t
    // = 0.5 gives 0.5.
    const float eased = getBoolProperty (pedalStyleProperty) ? t : t * t * (3.0f - 2.0f * t);

    hoverValue = hoverStart + (hoverTarget - hoverStart) * eased;

    // Stops once the full hoverAnimationMs has passed; this last tick has already set hoverValue
    // exactly to the target.
    if (t >= 1.0f)
        stopTimer();

    repaint();
}

void BarButton::mouseEnter (const juce::MouseEvent& event)
{
    juce::Button::mouseEnter (event);
    animateHoverTo (1.0f);
}

void BarButton::mouseExit (const juce::MouseEvent& event)
{
    juce::Button::mouseExit (event);
    // While the lock property is set, the hover stays lit after the pointer leaves.
    if (! getBoolProperty (menuHoverLockProperty))
        animateHoverTo (0.0f);
}

void BarButton::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
    {
        // The base button never sees this press, so it never clicks.
        rightClickPending = true;
        // The pending flag makes the matching mouseUp return early as well, so the base button
        // receives neither half of a right press.
        animateHoverTo (1.0f);
        if (onRightClick)
            onRightClick (event);
        return;
    }

    // Cleared on left presses, so a right press whose mouseUp never came cannot swallow the next
    // left release.
    rightClickPending = false;
    juce::Button::mouseDown (event);
    animateHoverTo (1.0f);
}

void BarButton::mouseUp (const juce::MouseEvent& event)
{
    if (rightClickPending)
    {
        rightClickPending = false;
        return;
    }
    juce::Button::mouseUp (event);
}

bool BarButton::keyPressed (const juce::KeyPress&) { return false; }

juce::Path BarButton::makeShape (juce::Rectangle<float> area, float radius) const
{
    juce::Path path;
    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), radius, radius,
                              roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
    return path;
}

juce::Rectangle<float> BarButton::getShapeArea (juce::Graphics& g) const
{
    auto area = getLocalBounds().toFloat();
    const auto* parent = getParentComponent();
    if (parent == nullptr)
        return area;

    // A straight side against a neighbour is the seam of a joined bar. Between pixels (75 or 150 %)
    // both neighbours would soften their shared edge and the background would show through the
    // pixels they share: the side goes to the nearest pixel boundary instead, the same one for both.
    const bool squareLeft = ! hasRoundedCorners() || ! (roundTopLeft || roundBottomLeft);
    // A side counts as square when none of its corners is rounded or nothing is rounded at all;
    // only square sides can join a neighbour.
    const bool squareRight = ! hasRoundedCorners() || ! (roundTopRight || roundBottomRight);
    const bool squareTop = ! hasRoundedCorners() || ! (roundTopLeft || roundTopRight);
    const bool squareBottom = ! hasRoundedCorners() || ! (roundBottomLeft || roundBottomRight);
    bool joinedLeft = false, joinedRight = false, joinedTop = false, joinedBottom = false;
    const auto bounds = getBounds();
    // A visible sibling joins a side when its edge sits on the same integer coordinate and the two
    // overlap along the other axis. For example, a sibling at x 0..80 beside this button at x
    // 80..160 on shared rows joins at x = 80.
    for (const auto* sibling : parent->getChildren())
    {
        if (sibling == this || ! sibling->isVisible())
            continue;
        const auto other = sibling->getBounds();
        const bool besides = other.getY() < bounds.getBottom() && other.getBottom() > bounds.getY();
        const bool aboveOrBelow = other.getX() < bounds.getRight() && other.getRight() > bounds.getX();
        joinedLeft |= squareLeft && besides && other.getRight() == bounds.getX();
        joinedRight |= squareRight && besides && other.getX() == bounds.getRight();
        joinedTop |= squareTop && aboveOrBelow && other.getBottom() == bounds.getY();
        joinedBottom |= squareBottom && aboveOrBelow && other.getY() == bounds.getBottom();
    }
    // With no joined side, the plain local bounds are used and no pixel grid is built.
    if (! (joinedLeft || joinedRight || joinedTop || joinedBottom))
        return area;

    // Snapped in the parent's coordinates, so that both neighbours compute the very same boundary.
    const sarnRescale::PixelGrid grid (*this, g);
    // Each snapped parent coordinate is turned back into a local one by subtracting this button's
    // position.
    const auto x = (float) getX(), y = (float) getY();
    if (joinedLeft)
        area.setLeft (grid.snapX (*parent, x) - x);
    if (joinedRight)
        area.setRight (grid.snapX (*parent, (float) getRight()) - x);
    if (joinedTop)
        area.setTop (grid.snapY (*parent, y) - y);
    if (joinedBottom)
        area.setBottom (grid.snapY (*parent, (float) getBottom()) - y);
    return area;
}

void BarButton::fillShape (juce::Graphics& g, juce::Colour colour) const
{
    const auto bounds = getShapeArea (g);
    g.setColour (colour);
    // Rounded corners need a path; otherwise the area is filled as a rectangle.
    if (hasRoundedCorners())
        g.fillPath (makeShape (bounds, cornerRadius));
    else
        g.fillRect (bounds);
}

void BarButton::paintButton (juce::Graphics& g, bool, bool)
{
    const int w = getWidth(), h = getHeight();
    const bool pedal = getBoolProperty (pedalStyleProperty);
    // lit chooses the light text in the bar and plain looks; the toggle state, setHighlighted or
    // lightText each switch it on.
    const bool lit = getToggleState() || highlighted || lightText;
    const float hover = juce::jlimit (0.0f, 1.0f, hoverValue);
    juce::Colour textColour;

    if (colourStyle && pedal)
    {
        const auto base = hasCustomColours ? customFill : juce::Colour (colourLookFillARGB);
        const float r = base.getFloatRed(), gr = base.getFloatGreen(), b = base.getFloatBlue();
        // Brightness comes from weighted squared channels. White gives 1.0 and counts as bright,
        // while the default fill 0x2D2D2D gives about 0.18 and does not. Bright fills hover
        // towards white with black text; dark ones hover towards grey with white text.
        const bool bright = std::sqrt (0.241f * r * r + 0.691f * gr * gr + 0.068f * b * b) > 0.65f;
        fillShape (g, base.interpolatedWith (bright ? juce::Colours::white : juce::Colour (hoverGreyARGB), hoverValue));
        textColour = bright ? juce::Colours::black : juce::Colours::white;
    }
    else if (colourStyle)
    {
        auto fill = hasCustomColours ? customFill : juce::Colour (colourLookFillARGB);
        textColour = hasCustomColours ? customText : juce::Colours::white;

        const auto& props = getProperties();
        // The accent hover applies only when a hover colour property is set or setForceHoverAccent
        // was called, and only once the hover amount passes 0.001. The property's colour takes
        // precedence over the default accent.
        if ((props.contains (hoverColourProperty) || forceHoverAccent) && hoverValue > 0.001f)
        {
            const auto target = props.contains (hoverColourProperty)
                                    ? colourFromProperty (props[hoverColourProperty])
                                    : juce::Colour (defaultHoverARGB);
            fill = fill.interpolatedWith (target, hover);
        }
        fillShape (g, fill);

        // lightText overrides both the custom text colour and the hover text colour.
        if (lightText)
            textColour = juce::Colours::white;
        else if (props.contains (hoverTextColourProperty) && hoverValue > 0.001f)
            textColour = textColour.interpolatedWith (colourFromProperty (props[hoverTextColourProperty]), hover);
    }
    else if (barStyle)
    {
        // Disabled bar buttons show no hover and always take dark text.
        if (isEnabled())
        {
            fillShape (g, juce::Colour (barFillARGB).interpolatedWith (juce::Colour (hoverGreyARGB), hover));
            textColour = juce::Colour (lit ? lightTextARGB : darkTextARGB);
        }
        else
        {
            fillShape (g, juce::Colour (barFillARGB));
            textColour = juce::Colour (darkTextARGB);
        }
    }
    else
    {
        // The plain look fills with the hover grey at every hover amount; hover shows instead
        // through the white outline drawn after the text.
        fillShape (g, juce::Colour (hoverGreyARGB));
        textColour = juce::Colour (lit ? lightTextARGB : darkTextARGB);
    }

    g.setColour (textColour);
    g.setFont (font);
    // One pixel stays free at each side, and textInset narrows the area further, never below zero
    // width.
    auto textArea = juce::Rectangle<int> (1, 0, juce::jmax (w - 2, 0), juce::jmax (h, 0));
    const bool presetDisplay = getBoolProperty (presetDisplayProperty);
    // The preset display ignores textInset and justification and is always centred.
    if (textInset > 0 && ! presetDisplay)
        textArea = { textArea.getX() + textInset, 0, juce::jmax (textArea.getWidth() - 2 * textInset, 0),
                     textArea.getHeight() };
    g.drawText (getButtonText(), textArea,
                presetDisplay ? juce::Justification (juce::Justification::centred) : juce::Justification (justification),
                true);

    if (! colourStyle && ! barStyle && hoverValue > 0.001f)
    {
        // The outline's alpha follows the hover amount; half hover gives 128.
        g.setColour (juce::Colours::white.withAlpha (static_cast<juce::uint8> (juce::roundToInt (hover * 255.0f))));
        // Inset by half a pixel so the 1-px stroke lies on pixel centres inside the bounds. The
        // radius shrinks by the same half pixel so the stroke follows the fill's curve.
        const auto outlineArea = juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (static_cast<float> (w) - 1.0f, 0.0f),
                                                         juce::jmax (static_cast<float> (h) - 1.0f, 0.0f));
        if (hasRoundedCorners())
            g.strokePath (makeShape (outlineArea, juce::jmax (cornerRadius - 0.5f, 0.0f)),
                          juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        else
            g.drawRect (outlineArea, 1.0f);
    }
}
