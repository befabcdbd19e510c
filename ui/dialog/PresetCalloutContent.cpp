// The preset browser's rows, sizing, scrolling, drawing and clicks.
#include "ui/dialog/PresetCalloutContent.h"

#include "presets/FactoryPresetInstaller.h"
#include "ui/style/Fonts.h"
#include "ui/style/ShadowedPanel.h"

#include <optional>

namespace SarnDialog
{
namespace
{
    const juce::Colour rowWhite { 0xffffffff };
    const juce::Colour rowDark { 0xff1c1c1c };
    const juce::Colour rowHover { 0xd98e8e8e };

    // The tick is a three-point stroke placed in proportion to the box, so it scales with the row
    // height.
    void drawTick (juce::Graphics& g, juce::Rectangle<float> box)
    {
        juce::Path tick;
        tick.startNewSubPath (box.getX() + 0.15f * box.getWidth(), box.getY() + 0.55f * box.getHeight());
        tick.lineTo (box.getX() + 0.4f * box.getWidth(), box.getY() + 0.8f * box.getHeight());
        tick.lineTo (box.getX() + 0.85f * box.getWidth(), box.getY() + 0.2f * box.getHeight());

        g.setColour (rowWhite);
        g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    void drawFolder (juce::Graphics& g, juce::Rectangle<float> box, float alpha)
    {
        // The folder fills a square whose side is the box's shorter side, centred in the box; a 20
        // × 16 box gives a side of 16 and a corner radius of min(2.88, 3) = 2.88, with the body's
        // top edge a third of the way down.
        const auto m = std::min (box.getWidth(), box.getHeight());
        const auto d = box.getCentreX() - m * 0.5f;
        const auto t = box.getCentreY() - m * 0.5f;
        const auto c = std::min (0.18f * m, 3.0f);
        const auto b = t + 0.33f * m;

        juce::Path folder;
        folder.startNewSubPath (d + c, b);
        folder.lineTo (d + 0.1f * m, b);
        folder.lineTo (d + 0.2f * m, t + 0.18f * m);
        folder.lineTo (d + 0.65f * m, t + 0.18f * m);
        folder.lineTo (d + 0.75f * m, b);
        folder.lineTo (d + m - c, b);
        folder.quadraticTo (d + m, b, d + m, b + c);
        folder.lineTo (d + m, t + m - c);
        folder.quadraticTo (d + m, t + m, d + m - c, t + m);
        folder.lineTo (d + c, t + m);
        folder.quadraticTo (d, t + m, d, t + m - c);
        folder.lineTo (d, b + c);
        folder.quadraticTo (d, b, d + c, b);

        // The alpha lets the caller show an expanded category brighter than a collapsed one.
        g.setColour (rowWhite.withAlpha (alpha));
        g.strokePath (folder, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
} // namespace

PresetCalloutContent::PresetCalloutContent (std::vector<PresetBrowserRow> rows,
                                            std::function<void (const juce::String&)> presetChosen,
                                            std::function<void()> savePreset, std::function<void()> deletePreset,
                                            bool deleteEnabled, std::map<juce::String, bool>* expandedCategories,
                                            std::function<void()> closeRequest)
    : expandedState (expandedCategories),
      onCloseRequest (std::move (closeRequest)),
      onPresetChosen (std::move (presetChosen)),
      onSavePreset (std::move (savePreset)),
      onDeletePreset (std::move (deletePreset)),
      canDelete (deleteEnabled)
{
    setWantsKeyboardFocus (true);
    setOpaque (false);

    addAndMakeVisible (list);
    list.setRowHeight (rowHeight);
    list.setMultipleSelectionEnabled (false);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));
    list.setColour (juce::ListBox::outlineColourId, juce::Colour (0x00000000));
    list.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha ((juce::uint8) 128));
    list.getVerticalScrollBar().setColour (juce::ScrollBar::trackColourId, juce::Colour (0xff383838));

    // allRows must be filled before the loop below reads its header keys.
    allRows = std::move (rows);

    // Every category opens expanded the first time it is seen; a borrowed map keeps later choices.
    auto& expanded = expandedState != nullptr ? *expandedState : ownExpanded;

    // emplace adds only missing keys, so a category collapsed earlier in a borrowed map stays
    // collapsed.
    for (const auto& row : allRows)
        if (row.kind == PresetBrowserRow::header)
            expanded.emplace (row.getCategoryKey(), true);

    rebuildVisibleRows();

    // The list has not been laid out yet, so the scroll to the current preset is put off until
    // resized().
    if (const auto current = firstVisibleCurrentRow(); current >= 0)
    {
        list.selectRow (current, true, true);
        scrollToCurrentPending = true;
    }
}

PresetCalloutContent::~PresetCalloutContent()
{
    // The list is destroyed after this body runs; clearing its model first stops it calling back
    // into this object.
    list.setModel (nullptr);
}

bool PresetCalloutContent::isCategoryExpanded (const juce::String& key) const
{
    const auto& expanded = expandedState != nullptr ? *expandedState : ownExpanded;
    const auto found = expanded.find (key);
    // A key that has never been stored counts as expanded.
    return found == expanded.end() || found->second;
}

// Returns the index of the first ticked preset among the shown rows, or -1 when there is none, as
// when its category is collapsed.
int PresetCalloutContent::firstVisibleCurrentRow() const
{
    for (size_t i = 0; i < visibleRows.size(); ++i)
        if (visibleRows[i].kind == PresetBrowserRow::preset && visibleRows[i].isCurrent)
            return (int) i;

    return -1;
}

void PresetCalloutContent::rebuildVisibleRows()
{
    auto* viewport = list.getViewport();
    // The scroll position is saved before the rows change and put back afterwards, so toggling a
    // category does not jump the list.
    auto position = viewport->getViewPosition();

    visibleRows.clear();
    // Headers and non-preset rows are always shown; presets only under an expanded header, and
    // presets before any header show because this starts true.
    bool categoryExpanded = true;

    for (const auto& row : allRows)
    {
        if (row.kind == PresetBrowserRow::header)
        {
            categoryExpanded = isCategoryExpanded (row.getCategoryKey());
            visibleRows.push_back (row);
        }
        else if (row.kind != PresetBrowserRow::preset || categoryExpanded)
        {
            visibleRows.push_back (row);
        }
    }

    // The list learns the new row count before the menu is resized and the view is moved.
    list.updateContent();
    resizeMenu();

    if (pendingScrollCategory.isNotEmpty())
    {
        for (size_t i = 0; i < visibleRows.size(); ++i)
        {
            if (visibleRows[i].kind == PresetBrowserRow::header && visibleRows[i].getCategoryKey() == pendingScrollCategory)
            {
                // After a header click that header becomes the top row: a header at index 5 gives
                // y 140.
                position.y = (int) i * rowHeight;
                break;
            }
        }

        pendingScrollCategory.clear();
    }

    viewport->setViewPosition (position.x, position.y);

    // The selection follows the current preset, which can disappear when its category collapses.
    if (const auto current = firstVisibleCurrentRow(); current >= 0)
        list.selectRow (current, true, true);
    else
        list.deselectAllRows();

    repaint();
}

void PresetCalloutContent::resizeMenu()
{
    // At most ten rows are shown plus an 8-pixel panel margin: 25 rows give 288 pixels, and 3 rows
    // give 92.
    const auto height = rowHeight * std::min ((int) visibleRows.size(), maxVisibleRows) + 8;
    // Without an anchor width the current width is kept.
    const auto width = anchorWidth > 0 ? anchorWidth : getWidth();

    auto* callout = findParentComponentOfClass<juce::CallOutBox>();

    if (callout == nullptr)
    {
        if (getWidth() != width || getHeight() != height)
            setSize (width, height);

        return;
    }

    if (getWidth() != width || getHeight() != height)
        setSize (width, height);

    // An opening fade still running would put back the size it started with when it ends.
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // Passing true makes the fade jump to its end state before the new size goes on.
    if (animator.isAnimating (callout))
        animator.cancelAnimation (callout, true);

    if (callout->getWidth() != width || callout->getHeight() != height)
        callout->setSize (width, height);

    // The call-out is moved only when both anchor coordinates have been set.
    if (anchorX >= 0 && anchorY >= 0)
    {
        callout->setTopLeftPosition (anchorX, anchorY);

        // The call-out re-positions itself once after a resize; put it back where the owner wants it.
        // The anchor is copied: this content may be gone by then.
        juce::Timer::callAfterDelay (1, [safeCallout = juce::Component::SafePointer<juce::CallOutBox> (callout),
                                         x = anchorX, y = anchorY] {
            if (safeCallout != nullptr && x >= 0 && y >= 0)
                safeCallout->setTopLeftPosition (x, y);
        });
    }
}

void PresetCalloutContent::resized()
{
    // The 4-pixel inset on each side matches the 8 pixels resizeMenu() adds.
    const auto innerWidth = std::max (getWidth() - 8, 0);
    const auto innerHeight = std::max (getHeight() - 8, 0);

    // The warning label is added only while the factory install reports problems and removed
    // otherwise, which is what isWarningShown() checks.
    if (::factoryPresetInstallHadProblems())
    {
        if (warningLabel.getParentComponent() != this)
            addAndMakeVisible (warningLabel);

        warningLabel.setFont (makeMontserratMediumFont (14.0f));
        warningLabel.setColour (juce::Label::textColourId, juce::Colours::white);
        warningLabel.setText (warningText, juce::dontSendNotification);

        // The warning may take at most half the inner height, so the list always keeps the other
        // half.
        const auto warningHeight = std::min (warningLabel.getTextHeightForWidth (innerWidth), innerHeight / 2);
        warningLabel.setBounds (4, 4, innerWidth, warningHeight);
        list.setBounds (4, warningHeight + 4, innerWidth, innerHeight - warningHeight);
    }
    else
    {
        if (warningLabel.getParentComponent() == this)
            removeChildComponent (&warningLabel);

        warningLabel.setVisible (false);
        list.setBounds (4, 4, innerWidth, innerHeight);
    }

    if (scrollToCurrentPending)
    {
        // The flag is cleared first, so this scroll happens only on the first layout after
        // construction.
        scrollToCurrentPending = false;

        if (const auto current = firstVisibleCurrentRow(); current >= 0)
        {
            // With the current preset at row 7 the view starts at row 6, y 168; at row 0 it stays
            // at 0.
            list.selectRow (current, true, true);
            // The row above the current one becomes the top row, so it shows with some context.
            list.getViewport()->setViewPosition (list.getViewport()->getViewPositionX(),
                                                 std::max (current - 1, 0) * rowHeight);
        }
    }
}

void PresetCalloutContent::paint (juce::Graphics& g)
{
    auto style = makeAccentPanelStyle (juce::Colour (0xff4c4c4c));
    style.cornerRadius = 12.0f;
    drawShadowedPanel (g, getLocalBounds().toFloat(), style);
}

int PresetCalloutContent::getNumRows()
{
    return (int) visibleRows.size();
}

void PresetCalloutContent::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (rowNumber < 0 || rowNumber >= (int) visibleRows.size())
        return;

    const auto& row = visibleRows[(size_t) rowNumber];
    const auto w = (float) width;
    const auto h = (float) height;
    const auto actionable = row.kind == PresetBrowserRow::preset || row.kind == PresetBrowserRow::savePreset
                            || row.kind == PresetBrowserRow::deletePreset;

    std::optional<juce::Colour> background;

    // Background precedence: the current preset is dark, then Save when selected, then Delete when
    // selected and allowed, then the hover fill on rows that can be clicked; headers and
    // separators never get the hover fill.
    if (row.kind == PresetBrowserRow::preset && row.isCurrent)
        background = rowDark;
    else if ((row.kind == PresetBrowserRow::savePreset && rowIsSelected)
             || (row.kind == PresetBrowserRow::deletePreset && rowIsSelected && canDelete))
        background = rowDark;
    else if (actionable && rowNumber == list.hoverRow)
        background = rowHover;

    if (background.has_value())
    {
        g.setColour (*background);
        // The fill is inset 4 pixels at the sides and 2 at the top and bottom, with sizes clamped
        // at 0 for tiny rows.
        g.fillRoundedRectangle (4.0f, 2.0f, std::max (w - 8.0f, 0.0f), std::max (h - 4.0f, 0.0f), 12.0f);
    }

    // Text keeps a 10-pixel margin on each side of the row.
    const auto textWidth = std::max (width - 20, 0);

    switch (row.kind)
    {
        case PresetBrowserRow::header:
        {
            g.setColour (rowWhite);
            g.setFont (makeMontserratBoldFontNoFallback (18.0f));
            // The header name stops 26 pixels short of the text width, leaving room for the
            // 20-pixel folder icon drawn from textWidth - 10.
            g.drawText (row.label, 10, 0, textWidth - std::min (textWidth, 26), height, juce::Justification::centredLeft, true);
            drawFolder (g, { (float) textWidth - 10.0f, 6.0f, 20.0f, std::max (h - 12.0f, 0.0f) },
                        isCategoryExpanded (row.getCategoryKey()) ? 0.9f : 0.45f);
            break;
        }
        case PresetBrowserRow::preset:
        {
            g.setColour (rowWhite);
            g.setFont (makeMontserratMediumFont (17.0f));

            if (row.isCurrent)
            {
                // The tick takes up to 16 pixels, and the name starts after it so ticked and
                // unticked names line up.
                const auto tickSize = std::min (textWidth, 16);
                drawTick (g, { 12.0f, 6.0f, (float) std::max (tickSize - 4, 0), std::max (h - 12.0f, 0.0f) });
                g.setColour (rowWhite);
                g.drawText ("  " + row.label, tickSize + 10, 0, textWidth - tickSize, height,
                            juce::Justification::centredLeft, true);
            }
            else
            {
                // Seven spaces line the names up with those behind a tick.
                g.drawText ("       " + row.label, 10, 0, textWidth, height, juce::Justification::centredLeft, true);
            }
            break;
        }
        case PresetBrowserRow::separator:
        {
            // The line sits on the integer middle of the row, so odd heights round down.
            const auto middle = (float) (height / 2);
            g.setColour (juce::Colours::black);
            g.drawLine (8.0f, middle, w - 8.0f, middle, 1.0f);
            break;
        }
        case PresetBrowserRow::savePreset:
        case PresetBrowserRow::deletePreset:
        {
            const auto isSave = row.kind == PresetBrowserRow::savePreset;
            // A Delete row that is not allowed is drawn in the dark row colour.
            g.setColour (isSave || canDelete ? rowWhite : rowDark);
            g.setFont (makeMontserratMediumFont (17.0f));
            g.drawText (isSave ? "Save Preset" : "Delete Current Preset", 10, 0, textWidth, height,
                        juce::Justification::centredLeft, true);
            break;
        }
        default:
            break;
    }
}

void PresetCalloutContent::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (row < 0 || row >= (int) visibleRows.size())
        return;

    // The row is copied because a rebuild or a callback can change or delete visibleRows.
    const auto clicked = visibleRows[(size_t) row];

    // A callback may close the call-out and so delete this content: each one runs on a local copy,
    // and afterwards this content is reached only through the safe pointer.
    const auto requestClose = [] (juce::Component::SafePointer<PresetCalloutContent> content) {
        if (content == nullptr)
            return;

        if (auto close = content->onCloseRequest)
            close();
    };

    switch (clicked.kind)
    {
        case PresetBrowserRow::header:
        {
            const auto key = clicked.getCategoryKey();
            auto& expanded = expandedState != nullptr ? *expandedState : ownExpanded;
            // Unknown keys count as expanded, so the first click on a new category collapses it.
            expanded[key] = ! isCategoryExpanded (key);
            pendingScrollCategory = key;
            rebuildVisibleRows();
            // The rebuild reselects the current preset; this clears it again so a header click
            // leaves nothing selected.
            list.deselectAllRows();
            break;
        }
        case PresetBrowserRow::separator:
            list.deselectAllRows();
            break;
        case PresetBrowserRow::preset:
        {
            // The row is selected before the callback, which may close the call-out.
            list.selectRow (row, true, true);
            juce::Component::SafePointer<PresetCalloutContent> self (this);

            if (auto chosen = onPresetChosen)
                chosen (clicked.id);

            requestClose (self);
            break;
        }
        case PresetBrowserRow::savePreset:
        {
            juce::Component::SafePointer<PresetCalloutContent> self (this);

            if (auto save = onSavePreset)
                save();

            requestClose (self);
            break;
        }
        case PresetBrowserRow::deletePreset:
        {
            juce::Component::SafePointer<PresetCalloutContent> self (this);

            // The delete callback runs only when deleting is allowed, but the close request
            // happens either way.
            if (canDelete)
                if (auto remove = onDeletePreset)
                    remove();

            requestClose (self);
            break;
        }
        default:
            break;
    }
}
} // namespace SarnDialog
