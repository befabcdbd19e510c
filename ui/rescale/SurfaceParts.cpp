// The surface's size button, the size menu with its rows, and the call-out that shows the menu.
#include "ui/rescale/Surface.h"

#include "ui/style/ToolkitClock.h"

namespace sarnRescale
{
using sarnworks::ui::ToolkitClock;

namespace
{
// Both the button and the rows ease their hover over this time. At 16 ms per timer step that is
// about 16 steps.
constexpr double hoverMs = 250.0;

juce::Path makeSizeIcon()
{
    // Two corner brackets, top left and bottom right, each with a diagonal pointing outwards
    // (24 x 24 design box).
    juce::Path icon;
    icon.startNewSubPath (4.0f, 10.0f);
    icon.lineTo (4.0f, 4.0f);
    icon.lineTo (10.0f, 4.0f);
    icon.startNewSubPath (4.0f, 4.0f);
    icon.lineTo (10.0f, 10.0f);
    icon.startNewSubPath (20.0f, 14.0f);
    icon.lineTo (20.0f, 20.0f);
    icon.lineTo (14.0f, 20.0f);
    icon.startNewSubPath (20.0f, 20.0f);
    icon.lineTo (14.0f, 14.0f);
    return icon;
}
} // namespace

//==============================================================================
Surface::ResizeButton::ResizeButton (juce::Component* content)
    : juce::Button ("Interface size"),
      occlusionProvider (dynamic_cast<ResizeOcclusionProvider*> (content)),
      appearanceProvider (dynamic_cast<AppearanceProvider*> (content)),
      icon (makeSizeIcon())
{
    setTooltip ("Interface size");
    // Clicking the button does not take keyboard focus from whatever holds it.
    setWantsKeyboardFocus (false);
}

void Surface::ResizeButton::setMenuOpen (bool shouldShowOpen)
{
    menuOpen = shouldShowOpen;
    updateHoverTarget();
    repaint();
}

void Surface::ResizeButton::updateHoverTarget()
{
    const float target = (menuOpen || isMouseOver (true) || isDown()) ? 1.0f : 0.0f;
    // The animation restarts only when the target changes, so the repeated calls from paintButton
    // do not reset an easing already under way.
    if (juce::approximatelyEqual (target, hoverTo))
        return;

    // Starting from the current hoverAmount lets a reversal midway continue from where the easing
    // stands instead of jumping.
    hoverFrom = hoverAmount;
    hoverTo = target;
    hoverStartMs = ToolkitClock::getMillisecondCounterHiRes();
    startTimer (16);
}

void Surface::ResizeButton::timerCallback()
{
    const double elapsed = ToolkitClock::getMillisecondCounterHiRes() - hoverStartMs;
    // For a rise from 0 to 1, 100 ms gives 100 / 250 = 0.4 and so hoverAmount 0.4. jlimit holds
    // the ratio at 1 once 250 ms have passed.
    hoverAmount = hoverFrom + (hoverTo - hoverFrom) * static_cast<float> (juce::jlimit (0.0, 1.0, elapsed / hoverMs));
    repaint();
    if (elapsed >= hoverMs)
        stopTimer();
}

juce::Rectangle<int> Surface::ResizeButton::getLocalOcclusion()
{
    if (occlusionProvider == nullptr)
        return {};
    // The bounds are taken in the parent's coordinates, moved into the button's own coordinates
    // and clipped to it. For example, bounds at (100, 100) with the button at (90, 90) start at
    // (10, 10) locally.
    return occlusionProvider->getOcclusionBounds().translated (-getX(), -getY()).getIntersection (getLocalBounds());
}

bool Surface::ResizeButton::hitTest (int x, int y)
{
    if (getLocalOcclusion().contains (x, y))
        return false;
    return juce::Button::hitTest (x, y);
}

void Surface::ResizeButton::mouseEnter (const juce::MouseEvent& event)
{
    juce::Button::mouseEnter (event);
    updateHoverTarget();
}

void Surface::ResizeButton::mouseExit (const juce::MouseEvent& event)
{
    juce::Button::mouseExit (event);
    updateHoverTarget();
}

void Surface::ResizeButton::mouseDown (const juce::MouseEvent& event)
{
    pressSeen = true;
    juce::Button::mouseDown (event);
}

void Surface::ResizeButton::mouseDrag (const juce::MouseEvent& event)
{
    if (pressSeen)
        juce::Button::mouseDrag (event);
}

void Surface::ResizeButton::mouseUp (const juce::MouseEvent& event)
{
    if (pressSeen)
    {
        pressSeen = false;
        juce::Button::mouseUp (event);
    }
    else
    {
        // A release without its own press never clicks.
        setState (isMouseOver (true) ? buttonOver : buttonNormal);
    }
    updateHoverTarget();
}

void Surface::ResizeButton::paintButton (juce::Graphics& g, bool, bool)
{
    // Painting rechecks the target, so a change of down state that comes without an enter or exit
    // event still starts the fade.
    updateHoverTarget();

    const juce::Graphics::ScopedSaveState saved (g);
    // The occluded part is cut from the clip, so the icon is never drawn under it.
    if (const auto occluded = getLocalOcclusion(); ! occluded.isEmpty())
        g.excludeClipRegion (occluded);

    // The icon is placed in an area inset 6 pixels on each side, so a 36 x 36 button gives 24 x
    // 24. jmax keeps the size from going negative below 12 pixels.
    const auto iconArea = juce::Rectangle<float> (6.0f, 6.0f, juce::jmax (0.0f, static_cast<float> (getWidth()) - 12.0f),
                                                  juce::jmax (0.0f, static_cast<float> (getHeight()) - 12.0f));
    // The path bounds are padded by 0.875, half the 1.75 stroke width, so the outer edge of the
    // stroke stays inside the area after scaling.
    g.addTransform (juce::RectanglePlacement (juce::RectanglePlacement::centred)
                        .getTransformToFit (icon.getBounds().expanded (0.875f), iconArea));

    // Contrast from the content's appearance is clamped to 0..1 and moves both the normal and the
    // hover colour towards their high-contrast pair. Without a provider it is 0.
    const float contrast =
        appearanceProvider != nullptr ? juce::jlimit (0.0f, 1.0f, appearanceProvider->getAppearance().contrast) : 0.0f;
    const auto normal = juce::Colour (0xB8FFFFFF).interpolatedWith (juce::Colour (0xFF161616), contrast);
    const auto hover = juce::Colour (0xFFFFFFFF).interpolatedWith (juce::Colour (0xFFD366AC), contrast);
    g.setColour (normal.interpolatedWith (hover, hoverAmount));
    g.strokePath (icon, juce::PathStrokeType (1.75f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

//==============================================================================
Surface::Row::Row (int rowPercent, bool current, bool first, bool last, juce::Font rowFont)
    : juce::Button (juce::String (rowPercent) + "%"),
      percent (rowPercent),
      isCurrent (current),
      isFirst (first),
      isLast (last),
      font (std::move (rowFont))
{
    // The text is the name, such as "125%" for 125, and paintButton draws that name.
    setButtonText (getName());
}

void Surface::Row::startHover (float target)
{
    hoverTo = target;
    // Starting from the current alpha makes a quick exit during an entering fade turn back
    // smoothly.
    hoverFrom = hoverAlpha;
    hoverStartMs = ToolkitClock::getMillisecondCounter();
    startTimer (16);
}

void Surface::Row::mouseEnter (const juce::MouseEvent& event)
{
    juce::Button::mouseEnter (event);
    startHover (1.0f);
}

void Surface::Row::mouseExit (const juce::MouseEvent& event)
{
    juce::Button::mouseExit (event);
    startHover (0.0f);
}

void Surface::Row::timerCallback()
{
    const auto elapsed = static_cast<double> (ToolkitClock::getMillisecondCounter() - hoverStartMs);
    const float progress = static_cast<float> (juce::jmin (1.0, elapsed / hoverMs));
    hoverAlpha = hoverFrom + (hoverTo - hoverFrom) * progress;
    repaint();
    if (progress >= 1.0f)
        stopTimer();
}

void Surface::Row::paintButton (juce::Graphics& g, bool, bool)
{
    const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());

    if (hoverAlpha > 0.0f)
    {
        // Full hover gives exactly 255; any other amount is rounded, so 0.5 gives 128.
        const int alpha = hoverAlpha >= 1.0f ? 255 : juce::roundToInt (hoverAlpha * 255.0f);
        juce::Path shape;
        // Only the first row rounds its top corners and only the last its bottom ones. The
        // 12-pixel radius matches the Menu background.
        shape.addRoundedRectangle (0.0f, 0.0f, w, h, 12.0f, 12.0f, isFirst, isFirst, isLast, isLast);
        // The colour literal carries no alpha byte, so withAlpha supplies the alpha from the hover
        // amount.
        g.setColour (juce::Colour (0x4C4C4Cu).withAlpha (static_cast<juce::uint8> (alpha)));
        g.fillPath (shape);
    }

    if (isCurrent)
    {
        g.setColour (juce::Colour (0xFFD366AC));
        // Draws a 2 x 16 marker 10 pixels from the left, centred with integer division. A 40-pixel
        // row puts it at y = 12.
        g.fillRoundedRectangle (10.0f, static_cast<float> ((getHeight() - 16) / 2), 2.0f, 16.0f, 1.0f);
    }

    g.setColour (juce::Colour (isCurrent ? 0xFFF2F0E9 : 0xFFA0A0A0));
    g.setFont (font);
    g.drawText (getName(), getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
void Surface::Menu::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF383838));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);
}

//==============================================================================
Surface::MenuBox::MenuBox (Menu& menuToShow, juce::Rectangle<int> areaToPointTo, juce::Component* parent, Surface& owner)
    : juce::CallOutBox (menuToShow, areaToPointTo, parent), surface (owner)
{
}

bool Surface::MenuBox::keyPressed (const juce::KeyPress& key)
{
    // Only Escape is consumed. Every other key returns false and passes on.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    surface.beginMenuClose();
    return true;
}

// A click outside the modal call-out starts the fade-out through the surface instead of the
// call-out's own dismissal.
void Surface::MenuBox::inputAttemptWhenModal() { surface.beginMenuClose(); }
} // namespace sarnRescale
