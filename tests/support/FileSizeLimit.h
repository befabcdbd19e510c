// Cuts this process's file writes short at a size, as a quota, a network mount or a host started
// under "ulimit -f" can do without reporting an error; the limit and SIGXFSZ's disposition come back
// when it goes, also when the test fails.
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace kesta::test
{
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        // Ignored, the signal that a write past the limit raises turns into a short write or EFBIG.
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        savedSignal = sigaction (SIGXFSZ, &ignore, &previousSignal) == 0;
        savedLimit = getrlimit (RLIMIT_FSIZE, &previousLimit) == 0;

        auto limited = previousLimit;
        limited.rlim_cur = bytes;
        active = savedSignal && savedLimit && setrlimit (RLIMIT_FSIZE, &limited) == 0;
    }

    ~FileSizeLimit()
    {
        if (savedLimit)
            setrlimit (RLIMIT_FSIZE, &previousLimit);
        if (savedSignal)
            sigaction (SIGXFSZ, &previousSignal, nullptr);
    }

    bool isActive() const noexcept { return active; }

private:
    struct sigaction previousSignal = {};
    rlimit previousLimit = {};
    bool savedSignal = false, savedLimit = false, active = false;

    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;
};
} // namespace kesta::test
