// The shortcut switch: subscriptions, the settings file and the cross-instance notification.
#include "ui/shortcuts/ShortcutSwitch.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

namespace sarnUiShortcuts
{
namespace
{
std::atomic<bool> registryCreated { false };

int wordFor (bool enabled) noexcept { return enabled ? 3 : 2; }
} // namespace

// The registry is a function-local static; setting the flag here lets unsubscribe and
// notifyOtherInstances skip the registry when nothing has ever asked for it, so they never create
// it themselves.
Registry& getRegistry()
{
    static Registry registry;
    registryCreated.store (true);
    return registry;
}

Subscription::~Subscription() { unsubscribe(); }

void Subscription::subscribe (std::atomic<int>* word, const juce::String& key, int type,
                              std::function<void()> callback)
{
    // A standalone subscription keeps a null flag word, so isSubscribed is false, unsubscribe does
    // nothing and the callback is never stored.
    if (type == juce::AudioProcessor::wrapperType_Standalone)
        return;

    productKey = key;
    wrapperType = type;
    onChanged = std::move (callback);
    flagWord = word;
    getRegistry().add (this);
}

void Subscription::unsubscribe()
{
    if (flagWord == nullptr)
        return;

    // The subscription leaves the list before its fields are cleared.
    if (registryCreated.load())
        getRegistry().remove (this);
    flagWord = nullptr;
    onChanged = nullptr;
}

void Subscription::notifyChanged() const
{
    // A copy: the callback may unsubscribe this subscription while it runs.
    if (auto callback = onChanged)
        callback();
}

juce::File getSettingsFile (const juce::String& productKey)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Rescale-" + productKey + "-Shortcuts";
    options.filenameSuffix = "pref";
    options.folderName = "sarnworks";
    options.osxLibrarySubFolder = "Application Support";
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // The options only name the file; it is read and written directly.
    return options.getDefaultFile();
}

bool readEnabledFlag (std::atomic<int>& flagWord, const juce::String& productKey)
{
    // With the key "KESTA" this opens the file named "Rescale-KESTA-Shortcuts" with the "pref"
    // suffix in the "sarnworks" settings folder.
    juce::FileInputStream input (getSettingsFile (productKey));
    if (! input.openedOk())
        return false;

    char bytes[3] {};
    // Asking for three bytes tells a two-byte file from a longer one: "1\n" gives a count of 2 and
    // the word 3, while "1\r\n" gives 3 and is rejected, as is an empty file.
    const auto count = input.read (bytes, 3);
    if (count != 2 || bytes[1] != '\n' || (bytes[0] != '0' && bytes[0] != '1'))
        return false;

    flagWord.store (wordFor (bytes[0] == '1'));
    return true;
}

bool writeEnabledFlag (std::atomic<int>& flagWord, const juce::File& file, bool enabled)
{
    // The word is stored before any file work, so the in-memory switch holds even when the
    // directory or the write fails.
    flagWord.store (wordFor (enabled));

    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;

    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream output (temporary.getFile(), 16384);
        if (! output.openedOk())
            return false;
        // Rewinding and truncating leave exactly the two bytes, whatever the file already held.
        output.setPosition (0);
        output.truncate();
        if (! output.write (enabled ? "1\n" : "0\n", 2))
            return false;
        output.flush();
        if (output.getStatus().failed())
            return false;
    }
    // The inner scope has closed the stream, so the complete temporary file replaces the settings
    // file in one step and a reader never sees a half-written one.
    return temporary.overwriteTargetFileWithTemporary();
}

void notifyOtherInstances (std::atomic<int>* senderFlagWord, const juce::String& productKey, int wrapperType,
                           bool enabled)
{
    if (! registryCreated.load())
        return;

    getRegistry().call ([&] (Subscription& subscription) {
        auto* word = subscription.getFlagWord();
        if (word == nullptr || word == senderFlagWord || subscription.getProductKey() != productKey
            || subscription.getWrapperType() != wrapperType)
            return;

        // The word is stored before the callback, so the callback reads the new state.
        word->store (wordFor (enabled));
        subscription.notifyChanged();
    });
}

bool switchEnabledFlag (std::atomic<int>& flagWord, const juce::String& productKey, int wrapperType)
{
    // Bit 0 clear means off, so the switch turns on: a word of 2 (or 0) gives true and becomes 3,
    // and a word of 3 gives false and becomes 2.
    const bool enabled = (flagWord.load() & 1) == 0;
    // The write result is not checked; the returned state is the word's new state either way.
    writeEnabledFlag (flagWord, getSettingsFile (productKey), enabled);
    if (wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        notifyOtherInstances (&flagWord, productKey, wrapperType, enabled);
    return enabled;
}
} // namespace sarnUiShortcuts
