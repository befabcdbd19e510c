// Temporary-file-and-replace writing.
#include "presets/FileReplacement.h"

#include "platform/Platform.h"

#include <atomic>

namespace FileReplacement
{
namespace
{
juce::File makeTemporarySibling (const juce::File& target)
{
    // Unique across threads and processes writing the same folder at once.
    static std::atomic<juce::int64> counter { 0 };
    juce::Random random (juce::Time::getHighResolutionTicks() ^ (juce::int64) (juce::pointer_sized_int) &target
                         ^ (counter.fetch_add (1) << 32) ^ (juce::int64) juce::Time::currentTimeMillis());
    const auto folder = target.getParentDirectory();
    for (;;)
    {
        const auto name = ".kesta-" + juce::String::toHexString (random.nextInt64()) + ".tmp";
        auto candidate = folder.getChildFile (name);
        if (! candidate.exists())
            return candidate;
    }
}

struct TemporaryRemover
{
    juce::File file;
    ~TemporaryRemover() { file.deleteFile(); }
};
} // namespace

Status replaceWithData (const juce::File& target, const void* data, size_t size)
{
    if (target.getFullPathName().isEmpty())
        return Status::cannotOpenTemporary;

    const TemporaryRemover temporary { makeTemporarySibling (target) };
    {
        juce::FileOutputStream out (temporary.file, 32768);
        if (! out.openedOk())
            return Status::cannotOpenTemporary;

        const bool written = size == 0 || out.write (data, size);
        out.flush();
        if (! written || out.getStatus().failed())
            return Status::writeFailed;
    }

    // The stream never reports a short write (a quota, a network mount or "ulimit -f" may take fewer
    // bytes without an error), and renaming a cut-off file would destroy the target.
    if (! holdsExactly (temporary.file, data, size))
        return Status::writeFailed;

    // One rename: the framework's replaceFileIn deletes a target that appeared a moment ago before
    // moving, so one of two instances writing the same file would fail.
    return kesta::platform::replaceFile (temporary.file, target) ? Status::ok : Status::replaceFailed;
}

bool holdsExactly (const juce::File& file, const void* data, size_t size)
{
    if (! file.existsAsFile() || file.getSize() != (juce::int64) size)
        return false;

    juce::MemoryBlock existing;
    juce::FileInputStream in (file);
    if (! in.openedOk() || in.readIntoMemoryBlock (existing, size) != size)
        return false;
    return size == 0 || existing.matches (data, size);
}

bool makeFolder (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty())
        return false;
    if (folder.isDirectory())
        return true;

    const auto parent = folder.getParentDirectory();
    if (parent == folder || ! makeFolder (parent))
        return false;

    // Fails when another thread or process has just created the folder: what counts is that it is
    // there now.
    folder.createDirectory();
    return folder.isDirectory();
}

bool isUsableFolder (const juce::File& folder) { return makeFolder (folder) && folder.hasWriteAccess(); }
} // namespace FileReplacement
