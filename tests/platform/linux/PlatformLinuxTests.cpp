// The platform layer's Linux side: files replaced in one rename.
#include "platform/Platform.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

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
