// Temporary-file-and-replace writing.
#include "presets/FileReplacement.h"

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

#if JUCE_WINDOWS
    // Virus scanners and indexers hold new files open for a moment.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        if (temporary.file.replaceFileIn (target))
            return Status::ok;
        juce::Thread::sleep (100);
    }
    return Status::replaceFailed;
#else
    return temporary.file.replaceFileIn (target) ? Status::ok : Status::replaceFailed;
#endif
}

bool isUsableFolder (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty())
        return false;
    if (folder.isDirectory())
        return folder.hasWriteAccess();
    return folder.createDirectory().wasOk() && folder.hasWriteAccess();
}
} // namespace FileReplacement
