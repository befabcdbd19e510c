// Hover tracking and wheel handling of the preset browser's list.
#include "ui/dialog/HoverListBox.h"

namespace SarnDialog
{
HoverListBox::HoverListBox (const juce::String& listName, juce::ListBoxModel* listModel)
    : juce::ListBox (listName, listModel)
{
    // The viewport may not have its row holder yet; resized tries again.
    listenToRows();
}

HoverListBox::~HoverListBox()
{
    // Removes the listener only if one was actually added.
    if (auto* holder = getRowHolder(); holder != nullptr && hoverListenerAdded)
        holder->removeMouseListener (this);
}

juce::Component* HoverListBox::getRowHolder() const
{
    auto* rowViewport = getViewport();
    return rowViewport != nullptr ? rowViewport->getViewedComponent() : nullptr;
}

void HoverListBox::listenToRows()
{
    if (hoverListenerAdded)
        return;

    if (auto* holder = getRowHolder())
    {
        // Listens to the row holder and all its children, so mouse movement over any row reaches
        // this list.
        holder->addMouseListener (this, true);
        hoverListenerAdded = true;
    }
}

void HoverListBox::resized()
{
    juce::ListBox::resized();
    listenToRows();
}

void HoverListBox::updateHoverRow (const juce::MouseEvent& e)
{
    const auto local = e.getEventRelativeTo (this);
    const auto x = local.x;
    int row = -1;

    // A pointer outside the list's horizontal span gives no hover row.
    if (x >= 0 && x <= getWidth() - 1)
    {
        auto* rowViewport = getViewport();
        const auto top = rowViewport != nullptr ? rowViewport->getY() : 0;
        const auto offset = rowViewport != nullptr ? rowViewport->getViewPositionY() : 0;
        // Converts to content space by subtracting the viewport's top and adding the scroll
        // offset. With a 20 px row height, a viewport at y 0 scrolled by 50 and the pointer at 35,
        // y is 85 and the row is 4.
        const auto y = local.y - top + offset;
        // The jmax keeps a zero row height from causing a division by zero.
        row = y >= 0 ? y / juce::jmax (1, getRowHeight()) : -1;

        const auto rows = getModel() != nullptr ? getModel()->getNumRows() : 0;

        // A point below the last row gives no hover.
        if (row >= rows)
            row = -1;
    }

    // Repaints only when the hover row changes, and then both the old row and the new one.
    if (row != hoverRow)
    {
        const auto previous = hoverRow;
        hoverRow = row;

        if (previous >= 0)
            repaintRow (previous);

        if (row >= 0)
            repaintRow (row);
    }
}

void HoverListBox::mouseMove (const juce::MouseEvent& e)
{
    updateHoverRow (e);
}

void HoverListBox::mouseDrag (const juce::MouseEvent& e)
{
    updateHoverRow (e);
}

void HoverListBox::mouseExit (const juce::MouseEvent&)
{
    if (hoverRow != -1)
    {
        const auto previous = hoverRow;
        hoverRow = -1;
        repaintRow (previous);
    }
}

void HoverListBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Wheel events over the rows reach this list twice: through the viewport, which has already
    // scrolled on them, and through the rows' mouse listener. Acting on the relayed copy would scroll
    // every notch twice.
    if (auto* holder = getRowHolder())
        if (e.eventComponent == holder || holder->isParentOf (e.eventComponent))
            return;

    bool used = false;

    // A near-zero delta counts as no movement; each axis goes to its own scrollbar, and only if
    // that scrollbar is visible.
    if (std::abs (wheel.deltaX) > 1.0e-6f && getHorizontalScrollBar().isVisible())
    {
        used = true;
        getHorizontalScrollBar().mouseWheelMove (e, wheel);
    }

    if (std::abs (wheel.deltaY) > 1.0e-6f && getVerticalScrollBar().isVisible())
    {
        used = true;
        getVerticalScrollBar().mouseWheelMove (e, wheel);
    }

    // A wheel event that no visible scrollbar used falls back to the plain Component handling.
    if (! used)
        juce::Component::mouseWheelMove (e, wheel);
}
} // namespace SarnDialog
