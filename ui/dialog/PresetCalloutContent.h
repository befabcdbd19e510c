// The body of the preset menu: a rounded panel with a scrolling list of category headers that expand
// and collapse, presets (the current one ticked), "Save Preset" and "Delete Current Preset".
#pragma once

#include "ui/dialog/HoverListBox.h"
#include "ui/dialog/ModalMessageLabel.h"
#include "ui/dialog/PresetBrowserRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

namespace SarnDialog
{
class PresetCalloutContent : public juce::Component,
                             public juce::ListBoxModel
{
public:
    static constexpr int rowHeight = 28;
    static constexpr int maxVisibleRows = 10;

    /** expandedCategories may be null; when given it is borrowed and keeps the user's choices. */
    PresetCalloutContent (std::vector<PresetBrowserRow> rows, std::function<void (const juce::String&)> presetChosen,
                          std::function<void()> savePreset, std::function<void()> deletePreset, bool deleteEnabled,
                          std::map<juce::String, bool>* expandedCategories, std::function<void()> closeRequest);
    ~PresetCalloutContent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;

    const std::vector<PresetBrowserRow>& getVisibleRows() const noexcept { return visibleRows; }
    HoverListBox& getList() noexcept { return list; }
    bool isWarningShown() const noexcept { return warningLabel.getParentComponent() == this; }
    juce::Rectangle<int> getWarningBounds() const noexcept { return warningLabel.getBounds(); }
    bool isCategoryExpanded (const juce::String& key) const;

    // Where the owner wants the call-out; written after construction.
    int anchorX = -1;
    int anchorY = -1;
    int anchorWidth = 0;

    static constexpr const char* warningText =
        "Some factory presets couldn't be updated. If this continues, contact support.";

private:
    void rebuildVisibleRows();
    void resizeMenu();
    int firstVisibleCurrentRow() const;

    sarnworks::ui::ModalMessageLabel warningLabel;
    std::vector<PresetBrowserRow> visibleRows;
    std::vector<PresetBrowserRow> allRows;
    std::map<juce::String, bool>* expandedState = nullptr;
    std::map<juce::String, bool> ownExpanded;
    std::function<void()> onCloseRequest;
    std::function<void (const juce::String&)> onPresetChosen;
    std::function<void()> onSavePreset;
    std::function<void()> onDeletePreset;
    bool canDelete = false;
    bool scrollToCurrentPending = false;
    juce::String pendingScrollCategory;
    HoverListBox list { "PresetList", this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCalloutContent)
};
} // namespace SarnDialog
