// Keeps the "keyboard shortcuts on" preference in step across the user's settings file and every
// open editor of the product under the same plug-in format. Each processor holds the value in its
// shortcut flag word: bit 0 on, bit 1 set once the value came from the user's side (the settings file
// or a switch). The word is atomic because a host-state restore may update it from another thread.
#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

class KestaAudioProcessor;

namespace sarnUiShortcuts
{
class Subscription
{
public:
    Subscription() = default;
    ~Subscription();

    // A standalone wrapper type registers nothing (and the callback is dropped).
    void subscribe (std::atomic<int>* flagWord, const juce::String& productKey, int wrapperType,
                    std::function<void()> onChanged);
    void unsubscribe();

    bool isSubscribed() const noexcept { return flagWord != nullptr; }
    std::atomic<int>* getFlagWord() const noexcept { return flagWord; }
    const juce::String& getProductKey() const noexcept { return productKey; }
    int getWrapperType() const noexcept { return wrapperType; }

    // Called by the notification walk after another instance changed this flag word.
    void notifyChanged() const;

private:
    std::atomic<int>* flagWord = nullptr;
    juce::String productKey;
    int wrapperType = 0;
    std::function<void()> onChanged;

    JUCE_DECLARE_NON_COPYABLE (Subscription)
};

using Registry = juce::ListenerList<Subscription>;

// One per module; message thread only. The walk tolerates subscriptions leaving or joining.
Registry& getRegistry();

// "Rescale-" + key + "-Shortcuts.pref" in the maker's settings folder.
juce::File getSettingsFile (const juce::String& productKey);

// Accepts only a file of exactly "1\n" or "0\n": the word becomes 3 or 2. Anything else leaves it.
bool readEnabledFlag (std::atomic<int>& flagWord, const juce::String& productKey);

// Sets the word to 2 or 3 at once, then writes the file through a temporary file beside it; returns
// whether the file was written (the word changes either way).
bool writeEnabledFlag (std::atomic<int>& flagWord, const juce::File& file, bool enabled);

// Sets the words of the other live subscriptions of the same key and wrapper type and calls them back.
void notifyOtherInstances (std::atomic<int>* senderFlagWord, const juce::String& productKey, int wrapperType,
                           bool enabled);

// The switch: flips bit 0, writes the file and tells the other open instances; returns the new state.
bool switchEnabledFlag (std::atomic<int>& flagWord, const juce::String& productKey, int wrapperType);

// The product glue, run when an editor opens: take the user's setting from the file (a missing or
// bad file leaves the word as it is) and subscribe the processor's word under the key "KESTA".
void attachProcessorFlag (KestaAudioProcessor& processor, Subscription& subscription,
                          std::function<void()> onChanged);
} // namespace sarnUiShortcuts
