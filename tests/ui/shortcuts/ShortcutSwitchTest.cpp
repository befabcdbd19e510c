// The keyboard-shortcut switch: the settings file (only "1\n" and "0\n" count), safe writing, and
// the notification of the other open instances of the same product and plug-in format.
#include "ui/shortcuts/ShortcutSwitch.h"

#include "processor/KestaAudioProcessor.h"

#include <gtest/gtest.h>

using namespace sarnUiShortcuts;

namespace
{
// Wrapper-type values passed as plain ints, the form the switch functions and Subscription take;
// the tests below expect a notification to reach only instances whose product key and this value
// both match the sender's.
constexpr int vst3 = juce::AudioProcessor::wrapperType_VST3;
constexpr int aax = juce::AudioProcessor::wrapperType_AAX;
constexpr int standalone = juce::AudioProcessor::wrapperType_Standalone;

struct ShortcutFile : ::testing::Test
{
    juce::File file = getSettingsFile ("KESTA");

    // Each test starts and ends with the whole settings folder removed, so nothing left by another
    // test or an earlier run decides what readEnabledFlag finds.
    ShortcutFile() { file.getParentDirectory().deleteRecursively(); }
    ~ShortcutFile() override { file.getParentDirectory().deleteRecursively(); }

    // Writes the raw bytes as the file's whole content, making the folder first because the
    // fixture removed it; a failed write stops the test at once.
    void writeBytes (const juce::MemoryBlock& bytes)
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }
};

// Takes an explicit size so that the empty case and a NUL inside the text, as in the "nul" case,
// both come out byte for byte.
juce::MemoryBlock bytesOf (const char* text, size_t size) { return juce::MemoryBlock (text, size); }

TEST_F (ShortcutFile, LivesInTheMakersFolderUnderTheKey)
{
    EXPECT_EQ (file.getFileName(), "Rescale-KESTA-Shortcuts.pref");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "sarnworks");
    EXPECT_TRUE (file.isAChildOf (juce::File::getSpecialLocation (juce::File::userHomeDirectory)));
}

TEST_F (ShortcutFile, OnlyExactlyOneOrZeroAndALineFeedIsAccepted)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        bool accepted;
        int word;
    };
    // A word starting at 1 becomes 3 after reading "1\n" and 2 after "0\n"; every other content
    // returns false and leaves the word at 1, so a rejected file never changes the state.
    const Case cases[] = {
        { "enabled", bytesOf ("1\n", 2), true, 3 },
        { "disabled", bytesOf ("0\n", 2), true, 2 },
        { "digit alone", bytesOf ("1", 1), false, 1 },
        { "two line feeds", bytesOf ("1\n\n", 3), false, 1 },
        { "carriage return", bytesOf ("1\r\n", 3), false, 1 },
        { "empty", bytesOf ("", 0), false, 1 },
        { "other digit", bytesOf ("2\n", 2), false, 1 },
        { "word", bytesOf ("on\n", 3), false, 1 },
        { "nul", bytesOf ("1\0", 2), false, 1 },
        { "space", bytesOf (" \n", 2), false, 1 },
        { "long", bytesOf ("1\n1\n1\n", 6), false, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeBytes (c.bytes);
        std::atomic<int> word { 1 };
        EXPECT_EQ (readEnabledFlag (word, "KESTA"), c.accepted);
        EXPECT_EQ (word.load(), c.word);
    }
}

TEST_F (ShortcutFile, MissingFileOrFolderLeavesTheWord)
{
    std::atomic<int> word { 1 };
    EXPECT_FALSE (readEnabledFlag (word, "KESTA"));
    EXPECT_EQ (word.load(), 1);

    // A directory standing at the file's own path must be refused like a missing file instead of
    // being read.
    file.createDirectory(); // a folder where the file should be
    EXPECT_FALSE (readEnabledFlag (word, "KESTA"));
    EXPECT_EQ (word.load(), 1);
}

// Writing sets the word to 2 for false and 3 for true and stores exactly the two bytes a reader
// accepts, whichever value was there before.
TEST_F (ShortcutFile, WritingMakesTheFolderAndHoldsExactlyTwoBytes)
{
    std::atomic<int> word { 1 };
    EXPECT_TRUE (writeEnabledFlag (word, file, false));
    EXPECT_EQ (word.load(), 2);
    juce::MemoryBlock stored;
    ASSERT_TRUE (file.loadFileAsData (stored));
    EXPECT_EQ (stored, bytesOf ("0\n", 2));

    EXPECT_TRUE (writeEnabledFlag (word, file, true));
    EXPECT_EQ (word.load(), 3);
    juce::MemoryBlock rewritten;
    ASSERT_TRUE (file.loadFileAsData (rewritten));
    EXPECT_EQ (rewritten, bytesOf ("1\n", 2));
    // One entry only: the write leaves nothing beside the settings file in the folder.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (ShortcutFile, FailedWriteStillSetsTheWordAndLeavesNoFile)
{
    // The maker's folder is blocked by a plain file: the folder cannot be made.
    file.getParentDirectory().deleteRecursively();
    // A plain file at the folder's path makes creating the folder fail; the word still becomes 2
    // although the call returns false, so the in-memory state follows the request even when it
    // cannot be stored.
    file.getParentDirectory().replaceWithText ("in the way");
    std::atomic<int> word { 1 };
    EXPECT_FALSE (writeEnabledFlag (word, file, false));
    EXPECT_EQ (word.load(), 2);
    EXPECT_TRUE (file.getParentDirectory().existsAsFile());
    // Removes the blocking file so that later tests can create the folder again.
    file.getParentDirectory().deleteFile();
}

// Each Instance subscribes its own word at construction with a callback that only counts calls, so
// a test can see both the value a notification wrote and how often it fired.
struct Instance
{
    std::atomic<int> word { 1 };
    Subscription subscription;
    int callbacks = 0;

    Instance (const juce::String& key, int wrapperType)
    {
        subscription.subscribe (&word, key, wrapperType, [this] { ++callbacks; });
    }
};

TEST_F (ShortcutFile, SwitchTellsOnlyOtherInstancesOfTheSameKeyAndFormat)
{
    Instance sender ("KESTA", vst3), sibling ("KESTA", vst3), otherFormat ("KESTA", aax), otherProduct ("OTHER", vst3),
        alone ("KESTA", standalone);
    // A standalone instance is not registered at all, so no switch can reach it.
    EXPECT_FALSE (alone.subscription.isSubscribed());

    // The sender's word of 1 switches to 2, as an enabled word would, and the call returns false,
    // the new state; the sibling's word is set to the same 2 and its callback fires once, while
    // the sender's own callback does not.
    EXPECT_FALSE (switchEnabledFlag (sender.word, "KESTA", vst3));
    EXPECT_EQ (sender.word.load(), 2);
    EXPECT_EQ (sender.callbacks, 0);
    EXPECT_EQ (sibling.word.load(), 2);
    EXPECT_EQ (sibling.callbacks, 1);
    for (auto* untouched : { &otherFormat, &otherProduct, &alone })
    {
        EXPECT_EQ (untouched->word.load(), 1);
        EXPECT_EQ (untouched->callbacks, 0);
    }
    juce::MemoryBlock stored;
    ASSERT_TRUE (file.loadFileAsData (stored));
    EXPECT_EQ (stored, bytesOf ("0\n", 2));

    // Switching from the sibling flips 2 back to 3 and returns true; now the sender is the one
    // notified.
    EXPECT_TRUE (switchEnabledFlag (sibling.word, "KESTA", vst3));
    EXPECT_EQ (sender.word.load(), 3);
    EXPECT_EQ (sender.callbacks, 1);
    EXPECT_EQ (sibling.callbacks, 1);
}

TEST_F (ShortcutFile, StandaloneSwitchNotifiesNobody)
{
    Instance sibling ("KESTA", standalone), other ("KESTA", vst3);
    std::atomic<int> word { 3 };
    // A standalone switch still flips its own word from 3 to 2, but it tells nobody, not even a
    // subscribed instance with the same key in another format.
    switchEnabledFlag (word, "KESTA", standalone);
    EXPECT_EQ (word.load(), 2);
    EXPECT_EQ (other.callbacks, 0);
    EXPECT_EQ (other.word.load(), 1);
}

TEST_F (ShortcutFile, InstancesLeavingDuringTheWalkDoNotDisturbIt)
{
    Instance sender ("KESTA", vst3);
    auto first = std::make_unique<Instance> ("KESTA", vst3);
    auto second = std::make_unique<Instance> ("KESTA", vst3);
    auto third = std::make_unique<Instance> ("KESTA", vst3);

    // Whichever is called first closes the other two editors.
    int calls = 0;
    // The first callback to run unsubscribes every instance not yet called; it skips itself
    // because its own count was raised before closeOthers ran.
    auto closeOthers = [&] {
        ++calls;
        if (calls == 1)
        {
            for (auto* instance : { first.get(), second.get(), third.get() })
                if (instance != nullptr && instance->callbacks == 0)
                    instance->subscription.unsubscribe();
        }
    };
    // Subscribing again replaces the callback set in the Instance constructor: calls reaching 1
    // shows that the new one ran.
    for (auto* instance : { first.get(), second.get(), third.get() })
        instance->subscription.subscribe (&instance->word, "KESTA", vst3, [instance, &closeOthers] {
            ++instance->callbacks;
            closeOthers();
        });

    switchEnabledFlag (sender.word, "KESTA", vst3);
    EXPECT_EQ (calls, 1);
    // Exactly one of the three is called, so the walk over subscribers must treat the two removed
    // during it as gone, neither calling them nor failing.
    EXPECT_EQ (first->callbacks + second->callbacks + third->callbacks, 1);
}

TEST_F (ShortcutFile, SubscribingTwiceRegistersOnceAndUnsubscribingStopsNotifications)
{
    Instance sender ("KESTA", vst3), listener ("KESTA", vst3);
    // A second subscribe of the same word keeps one registration, so one switch gives one
    // callback, not two.
    listener.subscription.subscribe (&listener.word, "KESTA", vst3, [&listener] { ++listener.callbacks; });
    switchEnabledFlag (sender.word, "KESTA", vst3);
    EXPECT_EQ (listener.callbacks, 1);

    listener.subscription.unsubscribe();
    EXPECT_FALSE (listener.subscription.isSubscribed());
    switchEnabledFlag (sender.word, "KESTA", vst3);
    EXPECT_EQ (listener.callbacks, 1);
}

TEST_F (ShortcutFile, AttachingAProcessorTakesTheFileAndSubscribesItsWord)
{
    writeBytes (bytesOf ("0\n", 2));
    KestaAudioProcessor processor;
    ASSERT_EQ (processor.uiShortcutsEnabled.load(), 1);

    Subscription subscription;
    int refreshed = 0;
    // The file says disabled, so attaching turns the processor's fresh word of 1 into 2, then
    // subscribes that word under the product key and the processor's own wrapper type.
    attachProcessorFlag (processor, subscription, [&] { ++refreshed; });
    EXPECT_EQ (processor.uiShortcutsEnabled.load(), 2);
    EXPECT_EQ (subscription.getFlagWord(), &processor.uiShortcutsEnabled);
    EXPECT_EQ (subscription.getProductKey(), "KESTA");
    EXPECT_EQ (subscription.getWrapperType(), static_cast<int> (processor.wrapperType));

    std::atomic<int> otherEditor { 2 };
    // A switch from another editor flips its word from 2 to 3 and reaches both the processor's
    // word and the refresh callback once.
    switchEnabledFlag (otherEditor, "KESTA", static_cast<int> (processor.wrapperType));
    EXPECT_EQ (processor.uiShortcutsEnabled.load(), 3);
    EXPECT_EQ (refreshed, 1);
}
} // namespace
