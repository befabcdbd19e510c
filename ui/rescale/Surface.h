// The scaled surface of the resizable editor: shows the content at its design size through a
// uniform scale, draws the size button, opens the size menu in a call-out, asks the host for the
// chosen size, watches until the host has really applied it, and remembers the user's choice.
#pragma once

#include "ui/rescale/RescaleTypes.h"
#include "ui/rescale/SurfaceEnvironment.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace sarnRescale
{
class Surface : public juce::Component, public juce::Timer, private juce::ComponentListener
{
public:
    // menuState holds these values as a plain int, and getMenuState returns that int, so callers
    // compare it against these constants.
    enum MenuState
    {
        menuClosed = 0,
        menuOpening = 1,
        menuOpen = 2,
        menuClosing = 3
    };

    // It has no pointer back to the Surface. It sees the content only through the two provider
    // pointers that its constructor fills by dynamic_cast, and each pointer stays null when the
    // content does not implement that interface.
    class ResizeButton : public juce::Button, public juce::Timer
    {
    public:
        explicit ResizeButton (juce::Component* content);

        // While this flag is true the hover animation aims at full light, whatever the mouse does,
        // so the button stays lit for as long as the menu is shown.
        void setMenuOpen (bool shouldShowOpen);
        bool isMenuOpen() const noexcept { return menuOpen; }
        float getHoverAmount() const noexcept { return hoverAmount; }
        // Re-evaluates the hover target: lit while the menu is open, the mouse is over it or it is held.
        void updateHoverTarget();

        // Points inside the content's occlusion bounds are rejected, so clicks there reach the
        // component beneath instead of this button.
        bool hitTest (int x, int y) override;
        void mouseEnter (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
        void timerCallback() override;

    private:
        juce::Rectangle<int> getLocalOcclusion();

        ResizeOcclusionProvider* occlusionProvider = nullptr;
        AppearanceProvider* appearanceProvider = nullptr;
        juce::Path icon;
        // Only mouseDown sets this flag. Drags and releases that began elsewhere are therefore
        // never handed to Button and never click.
        bool pressSeen = false;
        bool menuOpen = false;
        // hoverAmount eases from hoverFrom to hoverTo, timed from hoverStartMs on the
        // high-resolution clock. It mixes the icon's normal colour with its hover colour.
        float hoverAmount = 0.0f, hoverFrom = 0.0f, hoverTo = 0.0f;
        double hoverStartMs = 0.0;
    };

    class Row : public juce::Button, public juce::Timer
    {
    public:
        Row (int percent, bool isCurrent, bool isFirst, bool isLast, juce::Font font);

        int getPercent() const noexcept { return percent; }
        void setCurrent (bool shouldBeCurrent) { isCurrent = shouldBeCurrent; }
        bool isCurrentRow() const noexcept { return isCurrent; }
        float getHoverAlpha() const noexcept { return hoverAlpha; }

        void mouseEnter (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
        void timerCallback() override;

    private:
        void startHover (float target);

        int percent;
        // isFirst and isLast round only the top or the bottom corners of the hover fill, so the
        // fill matches the rounded panel drawn by Menu.
        bool isCurrent, isFirst, isLast;
        juce::Font font;
        float hoverAlpha = 0.0f, hoverFrom = 0.0f, hoverTo = 0.0f;
        // The rows time their fade on the 32-bit millisecond counter. The unsigned difference
        // taken in timerCallback still gives the right elapsed time across a counter wrap.
        juce::uint32 hoverStartMs = 0;
    };

    class Menu : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
        // Menu owns its rows but only paints its background; it neither adds the rows as children
        // nor lays them out.
        std::vector<std::unique_ptr<Row>> rows;
    };

    class MenuBox : public juce::CallOutBox
    {
    public:
        // It keeps the owning Surface so that Escape and clicks outside both go to beginMenuClose.
        // The Surface must outlive the box.
        MenuBox (Menu& menuToShow, juce::Rectangle<int> areaToPointTo, juce::Component* parent, Surface& owner);
        bool keyPressed (const juce::KeyPress& key) override;
        void inputAttemptWhenModal() override;

    private:
        Surface& surface;
    };

    // Adds nothing to LookAndFeel_V4; the surface holds one by value as menuLook.
    class MenuLook : public juce::LookAndFeel_V4
    {
    };

    using SizeRequest = std::function<void (int width, int height)>;

    // The environment defaults to the real desktop; tests pass their own.
    Surface (std::unique_ptr<juce::Component> content, const juce::String& productId, juce::Font menuFont,
             SizeRequest onSizeRequest, SurfaceEnvironment* environment = nullptr);
    ~Surface() override;

    void requestPercent (int percent, bool persist);
    bool fitsOnScreen (int percent) const;
    int getCurrentPercent() const;
    void showMenu();
    void beginMenuClose();
    void closeMenu();
    void startMenuFade (float targetAlpha);
    void positionMenu();
    juce::PropertiesFile::Options getSettingsOptions() const;

    void resized() override;
    // One supervising step (200 ms idle, 16 ms while the menu fades).
    void timerCallback() override;

    juce::Component* getContent() const noexcept { return content.get(); }
    ResizeButton& getResizeButton() noexcept { return resizeButton; }
    // Returns null when there is no box or the box has been deleted, because menuBoxRef is a
    // SafePointer.
    MenuBox* getMenuBox() const noexcept { return menuBoxRef.getComponent(); }
    Menu* getMenu() const noexcept { return menu.get(); }
    int getMenuState() const noexcept { return menuState; }
    int getStoredPercent() const noexcept { return storedPercent; }
    int getConfirmedPercent() const noexcept { return currentPercent; }
    int getPendingPercent() const noexcept { return pendingPercent; }

    // The supervising timer runs every 200 ms and steps every 16 ms while the menu fades. A 250 ms
    // fade therefore takes about 16 steps.
    static constexpr int idleTimerMs = 200;
    static constexpr int fadeTimerMs = 16;
    static constexpr int fadeMs = 250;
    // Its juce::uint32 type matches requestTimeMs and the 32-bit millisecond counter, so
    // arithmetic against them stays unsigned.
    static constexpr juce::uint32 giveUpMs = 1500;

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    // The design size is the content size last recorded in lastContentWidth and lastContentHeight,
    // and it reads 0 x 0 until one is recorded.
    int designWidth() const noexcept { return lastContentWidth; }
    int designHeight() const noexcept { return lastContentHeight; }
    int controlsBottom() const;
    void applyScale();
    std::vector<int> fittingOptions() const;
    int readStoredPercent() const;
    void writeStoredPercent (int percent) const;

    // Held by reference, so an environment passed in must outlive the surface. The default from
    // getDesktop is a function-local static and does.
    SurfaceEnvironment& environment;
    // It is declared before menu and menuBox, so it is destroyed after both of them.
    MenuLook menuLook;
    std::unique_ptr<juce::Component> content;
    juce::String settingsName;
    juce::Font menuFont;
    SizeRequest onSizeRequest;
    // It is declared after content, so in the member initializer list content is already set when
    // the button is built.
    ResizeButton resizeButton;
    int menuState = menuClosed;
    float fadeFromAlpha = 0.0f, fadeToAlpha = 0.0f;
    double fadeStartMs = 0.0;
    std::unique_ptr<Menu> menu;
    // It is declared after menu, so menuBox is destroyed first and the call-out never outlives the
    // Menu it shows.
    std::unique_ptr<MenuBox> menuBox;
    juce::Component::SafePointer<MenuBox> menuBoxRef;
    int storedPercent = defaultPercent;
    // These start at 0, while storedPercent starts at defaultPercent.
    int currentPercent = 0;
    int pendingPercent = 0;
    int lastContentWidth = 0, lastContentHeight = 0;
    bool persistPending = false;
    bool confirmSeen = false;
    bool shrunkToFit = false;
    juce::uint32 requestTimeMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Surface)
};
} // namespace sarnRescale
