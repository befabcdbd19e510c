// Runs one job on several threads released at the same moment, for tests of writers racing each
// other over the same files.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace kesta::test
{
// Calls job (i) for i = 0 .. count - 1, each on its own thread; returns when all have finished.
template <typename Job>
void runTogether (int count, Job job)
{
    std::atomic<int> waiting { count };
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back ([&waiting, &job, i] {
            waiting.fetch_sub (1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            job (i);
        });
    for (auto& thread : threads)
        thread.join();
}
} // namespace kesta::test
