// The platform layer's Linux side: web pages handed to a stand-in opener (first on PATH) as one
// argument, without a shell, the opener reaped once it has finished and a missing opener reported;
// files replaced in one rename.
#include "platform/Platform.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Processes whose parent is this process, zombies included.
std::vector<int> childrenOfThisProcess()
{
    std::vector<int> children;
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        const auto stat = entry.getChildFile ("stat").loadFileAsString();
        // "pid (name) state ppid ...": the name may hold anything, so read after its last ')'.
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");
        if (fields.size() > 1 && fields[1].getIntValue() == (int) getpid())
            children.push_back (entry.getFileName().getIntValue());
    }
    return children;
}

bool waitUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 1000; ++i)
    {
        if (condition())
            return true;
        juce::Thread::sleep (10);
    }
    return false;
}

// Puts a folder first on PATH for the life of the object; it holds a stand-in "xdg-open" when given
// one. The stand-in writes its argument count and arguments to a file named after its process.
class OpenerOnPath
{
public:
    explicit OpenerOnPath (bool withOpener)
    {
        if (withOpener)
        {
            // Written whole, then renamed, so a record that shows is complete.
            const auto out = records().getFullPathName();
            const auto script = folder / "xdg-open";
            script.replaceWithText ("#!/bin/sh\n"
                                    "printf '%s\\n' \"$#\" \"$@\" > \"" + out + "/$$.tmp\"\n"
                                    "mv \"" + out + "/$$.tmp\" \"" + out + "/$$.txt\"\n",
                                    false, false, "\n");
            script.setExecutePermission (true);
            records().createDirectory();
        }
        const auto* path = std::getenv ("PATH");
        previousPath = path != nullptr ? path : "";
        // With no opener the folder stands alone, so no system opener is found either.
        const auto newPath = folder.get().getFullPathName().toStdString() + (withOpener ? ":" + previousPath : "");
        setenv ("PATH", newPath.c_str(), 1);
    }

    ~OpenerOnPath() { setenv ("PATH", previousPath.c_str(), 1); }

    juce::File records() const { return folder / "records"; }
    juce::Array<juce::File> finishedCalls() const { return records().findChildFiles (juce::File::findFiles, false, "*.txt"); }

private:
    kesta::test::TemporaryFolder folder;
    std::string previousPath;
};
} // namespace

TEST (PlatformLinux, APageGoesToTheOpenerAsOneArgumentAndTheOpenerIsReaped)
{
    ASSERT_TRUE (childrenOfThisProcess().empty());
    const OpenerOnPath opener (true);

    const juce::URL page ("https://example.com/manuals/?product=KESTA#page-2");
    for (int call = 0; call < 3; ++call)
        ASSERT_TRUE (kesta::platform::openWebPage (page));

    ASSERT_TRUE (waitUntil ([&] { return opener.finishedCalls().size() == 3; }));
    for (const auto& record : opener.finishedCalls())
        EXPECT_EQ (record.loadFileAsString(), "1\n" + page.toString (true) + "\n");

    // Once the openers have finished, none of them stays behind as a zombie.
    EXPECT_TRUE (waitUntil ([] { return childrenOfThisProcess().empty(); }));
}

TEST (PlatformLinux, AMissingOpenerIsReportedAndRefusedAddressesStartNothing)
{
    {
        const OpenerOnPath noOpener (false);
        EXPECT_FALSE (kesta::platform::openWebPage (juce::URL ("https://example.com/")));
    }

    const OpenerOnPath opener (true);
    for (const auto* address : { "file:///etc/passwd", "javascript:alert(1)", "https://example.com/a b",
                                 "https://example.com/$(reboot)", "https://example.com/`id`", "https://" })
    {
        SCOPED_TRACE (address);
        EXPECT_FALSE (kesta::platform::openWebPage (juce::URL (address)));
    }
    EXPECT_TRUE (childrenOfThisProcess().empty());
    EXPECT_TRUE (opener.finishedCalls().isEmpty());
}

TEST (PlatformLinux, ReplacingAFileIsOneRename)
{
    const kesta::test::TemporaryFolder folder;
    const auto target = folder / "target.txt";
    const auto source = folder / "source.tmp";

    // Onto nothing, onto a file, and never onto a folder.
    for (const auto* text : { "first", "second" })
    {
        ASSERT_TRUE (source.replaceWithText (text));
        EXPECT_TRUE (kesta::platform::replaceFile (source, target));
        EXPECT_EQ (target.loadFileAsString(), text);
        EXPECT_FALSE (source.exists());
    }

    const auto obstacle = folder / "obstacle";
    ASSERT_TRUE (obstacle.getChildFile ("keep.txt").create().wasOk());
    ASSERT_TRUE (source.replaceWithText ("third"));
    EXPECT_FALSE (kesta::platform::replaceFile (source, obstacle));
    EXPECT_TRUE (obstacle.getChildFile ("keep.txt").existsAsFile());
    EXPECT_EQ (source.loadFileAsString(), "third");
}
