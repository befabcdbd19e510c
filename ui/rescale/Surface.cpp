// The resizable surface: size selection, host confirmation, the screen check, scaling, the size
// menu's life cycle and the settings file.
#include "ui/rescale/Surface.h"

#include "ui/style/ToolkitClock.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace sarnRescale
{
using sarnworks::ui::ToolkitClock;

namespace
{
// The single settings key; its value is one of percentOptions.
const juce::Identifier percentKey ("percent");
} // namespace

Surface::Surface (std::unique_ptr<juce::Component> contentToShow, const juce::String& productId, juce::Font font,
                  SizeRequest sizeRequest, SurfaceEnvironment* environmentToUse)
    : environment (environmentToUse != nullptr ? *environmentToUse : SurfaceEnvironment::getDesktop()),
      content (std::move (contentToShow)),
      settingsName ("Rescale-" + productId),
      menuFont (std::move (font)),
      onSizeRequest (std::move (sizeRequest)),
      resizeButton (content.get())
{
    // The content sits at the origin unscaled; its current size is its design size, remembered so
    // that componentMovedOrResized can tell a real change of design size from a repeat notice.
    if (content != nullptr)
    {
        addAndMakeVisible (*content);
        content->setTopLeftPosition (0, 0);
        lastContentWidth = content->getWidth();
        lastContentHeight = content->getHeight();
        content->addComponentListener (this);
    }

    addAndMakeVisible (resizeButton);
    // One button both opens and closes the menu: while it is opening or open, a click fades it
    // out.
    resizeButton.onClick = [this] {
        if (menuState == menuOpening || menuState == menuOpen)
            beginMenuClose();
        else
            showMenu();
    };
    resizeButton.setTooltip ("Interface size");

    // Read once here; from then on storedPercent changes only when the timer confirms a size.
    storedPercent = readStoredPercent();
    startTimer (idleTimerMs);
}

Surface::~Surface()
{
    // The timer stops before the menu is closed, so no fade tick can touch a menu being torn down.
    stopTimer();
    closeMenu();
    if (content != nullptr)
        content->removeComponentListener (this);
    menuBoxRef = nullptr;
    menuBox.reset();
    menu.reset();
}

std::vector<int> Surface::fittingOptions() const
{
    std::vector<int> options;
    for (const auto option : percentOptions)
        if (fitsOnScreen (option))
            options.push_back (option);
    // Always at least one entry: 75 is offered even when it does not fit either.
    if (options.empty())
        options.push_back (fallbackPercent);
    return options;
}

void Surface::requestPercent (int percent, bool persist)
{
    // An unknown percent becomes 100. The result is the largest option not above it that fits,
    // else 75: asking for 200 where only 75 and 100 fit gives 100.
    if (! isPercentOption (percent))
        percent = defaultPercent;

    int result = fallbackPercent;
    for (const auto option : percentOptions)
        if (option <= percent && fitsOnScreen (option))
            result = option;

    // A new request restarts confirmation and the give-up clock in timerCallback.
    pendingPercent = result;
    persistPending = persist;
    confirmSeen = false;
    requestTimeMs = ToolkitClock::getMillisecondCounter();

    if (onSizeRequest != nullptr)
        onSizeRequest (result * designWidth() / 100, result * designHeight() / 100);
}

bool Surface::fitsOnScreen (int percent) const
{
    // Whenever the screen cannot be judged, every size fits.
    if (! environment.isShowing (*this))
        return true;

    const auto* parent = getParentComponent();
    if (! environment.hasWindow (*this) && (parent == nullptr || ! environment.hasWindow (*parent)))
        return true;

    const auto screenBounds = environment.getScreenBounds (*this);
    if (screenBounds.isEmpty())
        return true;

    const auto userArea = environment.getUserAreaFor (screenBounds);
    if (! userArea.has_value())
        return true;

    // k turns the surface's own units into screen units, so a host's scaling of the surface
    // counts.
    const double k = getWidth() < 1 ? 1.0 : static_cast<double> (screenBounds.getWidth()) / getWidth();
    const double userWidth = juce::jmax (0, userArea->getWidth() - 32);
    const double userHeight = juce::jmax (0, userArea->getHeight() - 72);
    // A margin of 32 wide and 72 high is kept. User area 1920 x 1080, design 1000 x 600, k 1: 150
    // fits (188800 >= 150000, 100800 >= 90000), 200 does not (188800 < 200000).
    return userWidth * 100.0 >= percent * static_cast<double> (designWidth()) * k
           && userHeight * 100.0 >= percent * static_cast<double> (designHeight()) * k;
}

int Surface::getCurrentPercent() const
{
    const auto* editor = getParentComponent();
    if (editor == nullptr)
        return 0;
    auto* hostContent = editor->getParentComponent();
    if (hostContent == nullptr || ! environment.hasWindow (*editor))
        return 0;

    // The host's area in the editor's own coordinates, so a scale on the editor is taken into account.
    const auto area = editor->getLocalArea (hostContent, hostContent->getLocalBounds());
    for (const auto p : percentOptions)
    {
        const int w = designWidth() * p / 100, h = p * designHeight() / 100;
        // A size is recognised only when the host's area is within one unit of it and the editor
        // has exactly that size; otherwise 0.
        if (std::abs (w - area.getWidth()) <= 1 && std::abs (h - area.getHeight()) <= 1 && editor->getWidth() == w
            && editor->getHeight() == h)
            return p;
    }
    return 0;
}

int Surface::controlsBottom() const
{
    if (auto* provider = dynamic_cast<AppearanceProvider*> (content.get()))
    {
        const int bottom = provider->getAppearance().controlsBottom;
        if (bottom > 0)
            return juce::jmin (designHeight(), bottom);
    }
    return designHeight();
}

void Surface::applyScale()
{
    const int w = designWidth(), h = designHeight();
    // A host may size the editor to nothing; a zero scale cannot be inverted, so the last one stays.
    if (w <= 0 || h <= 0 || getWidth() < 1 || getHeight() < 1)
        return;

    // The smaller ratio keeps the whole design visible: a surface of 1200 x 760 for a design of
    // 800 x 500 gives 1.5, not 1.52.
    const float s = juce::jmin (static_cast<float> (getHeight()) / static_cast<float> (h),
                                static_cast<float> (getWidth()) / static_cast<float> (w));
    // The framework asserts unless an audio processor editor's transform is the one its scale factor set.
    if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (content.get()))
        editor->setScaleFactor (s);
    else
        content->setTransform (juce::AffineTransform::scale (s));
    resizeButton.setTransform (juce::AffineTransform::scale (s));
    // Placed in design coordinates and scaled with s, so the button keeps its place on the design
    // at every size.
    resizeButton.setBounds (w - 36, controlsBottom() - 34, 28, 28);
}

void Surface::resized()
{
    if (content == nullptr || content->getWidth() <= 0 || content->getHeight() <= 0)
        return;
    applyScale();
}

void Surface::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // The menu box is listened to as well, so it is put back in place whenever it is moved.
    if (menuBoxRef != nullptr && &component == menuBoxRef.getComponent())
    {
        positionMenu();
        return;
    }

    if (&component != content.get() || ! wasResized)
        return;
    if (content->getWidth() == lastContentWidth && content->getHeight() == lastContentHeight)
        return;

    lastContentWidth = content->getWidth();
    lastContentHeight = content->getHeight();
    closeMenu();
    startTimer (idleTimerMs);
    // A new design size asks again for the same percent, pending first, then current, then stored,
    // so the editor's size follows the design.
    requestPercent (pendingPercent != 0 ? pendingPercent : (currentPercent != 0 ? currentPercent : storedPercent),
                    persistPending);
    resized();
}

void Surface::timerCallback()
{
    if (menuBoxRef != nullptr && ! environment.isShowing (*this))
    {
        closeMenu();
        startTimer (idleTimerMs);
    }

    if (menuBoxRef != nullptr && (menuState == menuOpening || menuState == menuClosing))
    {
        // Linear fade: t runs from 0 to 1 over fadeMs from the fade's start.
        const double t = juce::jlimit (0.0, 1.0, (ToolkitClock::getMillisecondCounterHiRes() - fadeStartMs) / fadeMs);
        menuBoxRef->setAlpha (fadeFromAlpha + (fadeToAlpha - fadeFromAlpha) * static_cast<float> (t));
        if (t >= 1.0)
        {
            if (menuState == menuClosing)
                closeMenu();
            else
                menuState = menuOpen;
            startTimer (idleTimerMs);
        }
    }

    // An open menu that is no longer modal has been dismissed some other way, for example by a
    // click outside it; it then fades out like any other close.
    if (menuBoxRef != nullptr && menuState == menuOpen && ! menuBoxRef->isCurrentlyModal (false))
        beginMenuClose();

    if (! environment.isShowing (*this) || ! environment.hasWindow (*this))
        return;

    const int recognised = getCurrentPercent();

    if (pendingPercent != 0 && recognised == pendingPercent)
    {
        // Confirmed only on the second tick in a row that recognises the size.
        if (! confirmSeen)
        {
            confirmSeen = true;
            return;
        }
        // A confirmed size becomes current and stored; it is written to the settings file only
        // when the request asked for that.
        currentPercent = storedPercent = recognised;
        pendingPercent = 0;
        if (persistPending)
            writeStoredPercent (currentPercent);
        persistPending = false;
    }
    else if (pendingPercent != 0)
    {
        confirmSeen = false;
        // A size not (yet) recognised is waited for until giveUpMs after the request.
        if (ToolkitClock::getMillisecondCounter() - requestTimeMs < giveUpMs)
            return;

        // The host did not apply the size: ask again for the last size it did apply.
        pendingPercent = 0;
        persistPending = false;
        if (recognised != 0)
            currentPercent = recognised;
        if (currentPercent != 0 && onSizeRequest != nullptr)
            onSizeRequest (currentPercent * designWidth() / 100, currentPercent * designHeight() / 100);
    }
    else if (recognised != 0)
    {
        currentPercent = recognised;
    }

    // The current size no longer fits, for example after the window moved to a smaller screen: a
    // lower fitting size is asked for without storing it. shrunkToFit allows this once, until a
    // size fits again.
    if (currentPercent > fallbackPercent && ! fitsOnScreen (currentPercent) && ! shrunkToFit)
    {
        shrunkToFit = true;
        beginMenuClose();
        requestPercent (currentPercent, false);
        return;
    }
    if (currentPercent != 0 && fitsOnScreen (currentPercent))
        shrunkToFit = false;
}

void Surface::showMenu()
{
    // No menu while a size is still waiting for the host, while another component is modal, or
    // while it is already opening.
    if (pendingPercent != 0)
        return;
    if (auto* modal = juce::Component::getCurrentlyModalComponent();
        modal != nullptr && modal != menuBoxRef.getComponent())
        return;
    if (menuState == menuOpening || menuState == menuOpen)
        return;

    const auto entries = fittingOptions();

    bool reuse = false;
    // The existing menu is kept when its rows carry the same labels, in the same order, as the
    // sizes that fit now.
    if (menuBoxRef != nullptr && menu != nullptr && menu->rows.size() == entries.size())
    {
        reuse = true;
        for (size_t i = 0; i < entries.size(); ++i)
            reuse = reuse && menu->rows[i]->getName() == juce::String (entries[i]) + "%";
    }

    if (! reuse)
    {
        closeMenu();
        menu = std::make_unique<Menu>();
        const int count = static_cast<int> (entries.size());
        // Rows of 32 with 4 above and below: three entries make 104 high.
        menu->setSize (80, count * 32 + 8);
        for (int i = 0; i < count; ++i)
        {
            const int percent = entries[static_cast<size_t> (i)];
            auto row = std::make_unique<Row> (percent, percent == currentPercent, i == 0, i == count - 1, menuFont);
            row->setBounds (0, i * 32 + 4, 80, 32);
            row->setEnabled (fitsOnScreen (percent));
            juce::Component::SafePointer<Surface> weakSurface (this);
            // The row may outlive the surface, so the click checks it through a weak pointer; a
            // choice made here is stored.
            row->onClick = [weakSurface, percent] {
                if (weakSurface != nullptr
                    && (weakSurface->menuState == menuOpening || weakSurface->menuState == menuOpen))
                    weakSurface->beginMenuClose();
                if (weakSurface != nullptr && weakSurface->fitsOnScreen (percent))
                    weakSurface->requestPercent (percent, true);
            };
            menu->addAndMakeVisible (*row);
            menu->rows.push_back (std::move (row));
        }

        menuBox = std::make_unique<MenuBox> (*menu, resizeButton.getBounds(), content.get(), *this);
        menuBoxRef = menuBox.get();
        menuBox->setLookAndFeel (&menuLook);
        menuBox->setArrowSize (0.0f);
        menuBox->addComponentListener (this);
        positionMenu();
        menuBox->setAlpha (0.0f);
    }

    // The current mark and enabled state are renewed on every show, also for a reused menu.
    for (auto& row : menu->rows)
    {
        row->setCurrent (row->getPercent() == currentPercent);
        row->repaint();
        row->setEnabled (fitsOnScreen (row->getPercent()));
    }

    menuBoxRef->setInterceptsMouseClicks (true, true);
    menuBoxRef->setVisible (true);
    if (! menuBoxRef->isCurrentlyModal (false))
        menuBoxRef->enterModalState (true, nullptr, false);

    menuState = menuOpening;
    resizeButton.setMenuOpen (true);
    // A new box starts at alpha 0; a reopened one fades up from whatever alpha it has.
    startMenuFade (1.0f);
}

void Surface::positionMenu()
{
    if (menuBoxRef == nullptr || menu == nullptr)
        return;

    // The menu itself, 80 wide, sits 8 pixels above the controls line left of the size button. The
    // call-out draws its frame around its content, inset by its border: it is grown by that border so
    // that the whole menu shows (at 80 wide the call-out would cut a quarter of every row off).
    const int border = menuBoxRef->getBorderSize();
    const int h = menu->getHeight();
    // 84 leaves a gap of 4 between the menu's 80 and the size button.
    const auto target = juce::Rectangle<int> (resizeButton.getX() - 84, controlsBottom() - h - 8, 80, h).expanded (border);
    if (menuBoxRef->getBounds() != target)
        menuBoxRef->setBounds (target);
}

void Surface::startMenuFade (float targetAlpha)
{
    if (menuBoxRef == nullptr)
        return;
    // Starting from the present alpha lets a fade that is reversed halfway carry on without a
    // jump.
    fadeFromAlpha = menuBoxRef->getAlpha();
    fadeToAlpha = targetAlpha;
    fadeStartMs = ToolkitClock::getMillisecondCounterHiRes();
    startTimer (fadeTimerMs);
}

void Surface::beginMenuClose()
{
    if (menuBoxRef == nullptr || menuState == menuClosed || menuState == menuClosing)
        return;

    menuState = menuClosing;
    // Clicks stop at once, while the box stays modal until the posted exit runs; that exit checks
    // it is still closing, so a menu reopened in between stays modal.
    menuBoxRef->setInterceptsMouseClicks (false, false);
    resizeButton.setMenuOpen (false);
    startMenuFade (0.0f);

    juce::Component::SafePointer<Surface> weakSurface (this);
    juce::MessageManager::callAsync ([weakSurface] {
        if (weakSurface != nullptr && weakSurface->menuState == menuClosing && weakSurface->menuBoxRef != nullptr)
            weakSurface->menuBoxRef->exitModalState (0);
    });
}

void Surface::closeMenu()
{
    if (menuBoxRef != nullptr)
    {
        // Listener, look-and-feel and modal state are dropped before the box and its menu are
        // destroyed.
        menuBoxRef->removeComponentListener (this);
        menuBoxRef->setLookAndFeel (nullptr);
        menuBoxRef->exitModalState (0);
        menuBoxRef->setVisible (false);
    }
    menuBoxRef = nullptr;
    menuBox.reset();
    menu.reset();
    menuState = menuClosed;
    resizeButton.setMenuOpen (false);
}

juce::PropertiesFile::Options Surface::getSettingsOptions() const
{
    juce::PropertiesFile::Options options;
    // One file per product, named "Rescale-" followed by its id, in the shared folder.
    options.applicationName = settingsName;
    options.filenameSuffix = "settings";
    options.folderName = "sarnworks";
    options.osxLibrarySubFolder = "Application Support";
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

int Surface::readStoredPercent() const
{
    juce::PropertiesFile settings (getSettingsOptions());
    // A missing or unknown value reads as 100.
    const int percent = settings.getIntValue (percentKey, defaultPercent);
    return isPercentOption (percent) ? percent : defaultPercent;
}

void Surface::writeStoredPercent (int percent) const
{
    const auto options = getSettingsOptions();
    // The framework's properties file does not make its folder; the first save would be lost.
    options.getDefaultFile().getParentDirectory().createDirectory();
    // A fresh properties file is opened for each write, and saveIfNeeded writes it at once instead
    // of waiting for the save delay.
    juce::PropertiesFile settings (options);
    settings.setValue (percentKey, percent);
    settings.saveIfNeeded();
}
} // namespace sarnRescale
