#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/WorkerPool.h"

using namespace engine;

// Every job of every run is done exactly once, and only by the threads the
// pool started (plus the caller): workers are kept, never made per run.
TEST(WorkerPoolTest, RunsEachJobOnceOnTheSameThreads) {
    struct Case {
        int workers, jobs;
    };
    for (auto c : {Case{0, 5}, Case{1, 1}, Case{3, 2}, Case{3, 50}, Case{14, 200}}) {
        WorkerPool pool(c.workers);
        EXPECT_EQ(pool.Workers(), c.workers);
        std::mutex m;
        std::set<std::thread::id> seen;
        for (int run = 0; run < 20; ++run) {
            std::vector<std::atomic<int>> done(static_cast<size_t>(c.jobs));
            pool.Run(c.jobs, [&](int i) {
                done[static_cast<size_t>(i)].fetch_add(1);
                std::lock_guard lock(m);
                seen.insert(std::this_thread::get_id());
            });
            for (int i = 0; i < c.jobs; ++i)
                ASSERT_EQ(done[static_cast<size_t>(i)].load(), 1) << c.workers << " workers, job " << i << " of run " << run;
        }
        EXPECT_LE(seen.size(), static_cast<size_t>(c.workers + 1)) << c.workers << " workers";
    }
}

// A started run goes on while the caller does other work; Wait finishes it,
// and a second Start first finishes the run before it.
TEST(WorkerPoolTest, StartedRunsFinishByWaitWhileTheCallerWorks) {
    struct Case {
        int workers, jobs;
    };
    for (auto c : {Case{0, 4}, Case{3, 1}, Case{3, 40}, Case{14, 120}}) {
        WorkerPool pool(c.workers);
        std::vector<std::atomic<int>> first(static_cast<size_t>(c.jobs)), second(static_cast<size_t>(c.jobs));
        const std::function<void(int)> a = [&](int i) { first[static_cast<size_t>(i)].fetch_add(1); };
        const std::function<void(int)> b = [&](int i) { second[static_cast<size_t>(i)].fetch_add(1); };
        pool.Start(c.jobs, a);
        int callerWork = 0;
        for (int i = 0; i < 1000; ++i) callerWork += i;  // the caller's own work meanwhile
        pool.Start(c.jobs, b);
        for (int i = 0; i < c.jobs; ++i) ASSERT_EQ(first[static_cast<size_t>(i)].load(), 1) << c.workers << " workers, first run";
        pool.Wait();
        pool.Wait();  // nothing left: a no-op
        for (int i = 0; i < c.jobs; ++i) ASSERT_EQ(second[static_cast<size_t>(i)].load(), 1) << c.workers << " workers, second run";
        EXPECT_EQ(callerWork, 499500);
    }
}
