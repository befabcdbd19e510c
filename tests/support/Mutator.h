// Deterministic mutations of byte strings for the bounded fuzz loops: bit flips, byte changes,
// insertions of tokens our readers care about, deletions, truncation and splices of two inputs.
#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace kesta::test
{
class Mutator
{
public:
    explicit Mutator (juce::int64 seed) : random (seed) {}

    std::string mutate (const std::string& input, const std::vector<std::string>& corpus)
    {
        auto data = input;
        const int steps = 1 + random.nextInt (4);
        for (int i = 0; i < steps; ++i)
            applyOne (data, corpus);
        return data;
    }

    int nextInt (int limit) { return random.nextInt (limit); }

private:
    void applyOne (std::string& data, const std::vector<std::string>& corpus)
    {
        static const char* const tokens[] = {
            "<", ">", "/>", "</", "\"", "'", "&", "&amp;", "&#x41;", "<!DOCTYPE r SYSTEM \"/dev/zero\">", "<!--", "-->",
            "<![CDATA[", "]]>", "<?x ?>", "base64:", "base64:v=\"-1.AAAA\" ", "PARAM", "param", "KESTAParams",
            "KESTAState", "STATE_A", "STATE_B", "id=\"slam\" ", "value=\"1e4294967297\" ", "value=\"-0\" ",
            "value=\"1e-400\" ", "-1.", "2000000000.", "0.", "\xc3", "\xe2\x82", "\xff", "<a><a><a><a><a><a><a><a><a><a>",
            "e999", ",", ".", "\0", "99999999999999999999",
        };

        const auto size = data.size();
        switch (random.nextInt (8))
        {
            case 0: // flip a bit
                if (size > 0)
                    data[(size_t) random.nextInt ((int) size)] ^= (char) (1 << random.nextInt (8));
                break;
            case 1: // set a byte
                if (size > 0)
                    data[(size_t) random.nextInt ((int) size)] = (char) random.nextInt (256);
                break;
            case 2: // insert a token
            case 3:
            {
                const auto& token = tokens[random.nextInt ((int) std::size (tokens))];
                const std::string text (token, std::max<size_t> (1, std::char_traits<char>::length (token)));
                data.insert ((size_t) random.nextInt ((int) size + 1), text);
                break;
            }
            case 4: // delete a range
                if (size > 0)
                {
                    const auto at = (size_t) random.nextInt ((int) size);
                    data.erase (at, (size_t) random.nextInt (std::min<int> (64, (int) (size - at)) + 1));
                }
                break;
            case 5: // truncate
                data.resize ((size_t) random.nextInt ((int) size + 1));
                break;
            case 6: // splice: a piece of another input
            {
                const auto& other = corpus[(size_t) random.nextInt ((int) corpus.size())];
                if (other.empty())
                    break;
                const auto from = (size_t) random.nextInt ((int) other.size());
                const auto length = (size_t) random.nextInt ((int) (other.size() - from) + 1);
                data.insert ((size_t) random.nextInt ((int) size + 1), other.substr (from, length));
                break;
            }
            default: // duplicate a range
                if (size > 0)
                {
                    const auto at = (size_t) random.nextInt ((int) size);
                    const auto piece = data.substr (at, (size_t) random.nextInt (std::min<int> (128, (int) (size - at)) + 1));
                    data.insert ((size_t) random.nextInt ((int) size + 1), piece);
                }
                break;
        }
    }

    juce::Random random;
};

// Bounds a fuzz loop by iterations and wall time, whichever ends first (sanitizer builds run slower).
// One input that keeps the code busy for half a minute is a hang: the process is stopped with a
// message rather than left to the test runner's timeout.
class FuzzBudget
{
public:
    FuzzBudget (int maxIterations, double maxSeconds)
        : iterationsLeft (maxIterations),
          deadline (std::chrono::steady_clock::now()
                    + std::chrono::duration_cast<std::chrono::steady_clock::duration> (std::chrono::duration<double> (maxSeconds))),
          watchdog ([this] { watch(); })
    {
    }

    ~FuzzBudget()
    {
        finished = true;
        watchdog.join();
    }

    bool next()
    {
        ++heartbeat;
        return iterationsLeft-- > 0 && std::chrono::steady_clock::now() < deadline;
    }

private:
    void watch()
    {
        auto lastSeen = heartbeat.load();
        auto lastChange = std::chrono::steady_clock::now();
        while (! finished)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            const auto now = std::chrono::steady_clock::now();
            if (heartbeat.load() != lastSeen)
            {
                lastSeen = heartbeat.load();
                lastChange = now;
            }
            else if (now - lastChange > std::chrono::seconds (30))
            {
                std::fprintf (stderr, "fuzz loop: one input has run for 30 s, a hang\n");
                std::abort();
            }
        }
    }

    int iterationsLeft;
    std::chrono::steady_clock::time_point deadline;
    std::atomic<int> heartbeat { 0 };
    std::atomic<bool> finished { false };
    std::thread watchdog;
};
} // namespace kesta::test

// In address-sanitizer builds any single allocation above 64 MiB is a failure: nothing here needs
// one, and an allocation sized by outside data is what these loops look for.
#define KESTA_FUZZ_ALLOCATION_LIMIT                                                                             \
    extern "C" const char* __asan_default_options();                                                          \
    extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=64:allocator_may_return_null=0"; }
