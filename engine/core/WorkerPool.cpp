/*
 * Splits a run of indexed jobs between sleeping workers and the calling thread without a queue:
 * Start publishes the run under the mutex, and each thread then takes indices from one atomic
 * counter in Drain. Wait drains alongside the workers, then sleeps until the last job has
 * finished. A run of at most one job, or a pool without workers, bypasses the threads and executes
 * inside Wait.
 */
#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <utility>

namespace engine {

WorkerPool::WorkerPool(int workers) {
    threads.reserve(static_cast<size_t>(std::max(0, workers)));
    for (int i = 0; i < workers; ++i) threads.emplace_back([this](std::stop_token stop) { Work(stop); });
}

WorkerPool::~WorkerPool() {
    for (auto& t : threads) t.request_stop();
    wake.notify_all();
    threads.clear();  // joins
}

int WorkerPool::HardwareThreads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

void WorkerPool::Drain(uint32_t run, const std::function<void(int)>* fn, int count) {
    for (;;) {
        uint64_t cur = claim.load(std::memory_order_acquire);
        do {
            // For run 3 with job 5 next, cur is 0x0000000300000005. A failed exchange reloads cur,
            // so both checks repeat before the next try.
            if (static_cast<uint32_t>(cur >> 32) != run || static_cast<int>(cur & 0xffffffffu) >= count) return;
        } while (!claim.compare_exchange_weak(cur, cur + 1, std::memory_order_acq_rel));
        (*fn)(static_cast<int>(cur & 0xffffffffu));
        if (remaining.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // Taking the mutex keeps this notify from falling between Wait's test of remaining and
            // its going to sleep, which would lose the wakeup.
            std::lock_guard lock(mutex);
            done.notify_one();
        }
    }
}

void WorkerPool::Work(std::stop_token stop) {
    uint32_t seen = 0;
    for (;;) {
        const std::function<void(int)>* fn = nullptr;
        int count = 0;
        {
            std::unique_lock lock(mutex);
            if (!wake.wait(lock, stop, [&] { return generation != seen; })) return;
            seen = generation;
            fn = job;
            count = jobCount;
        }
        // A run that ended before this worker woke has no job left to claim.
        Drain(seen, fn, count);
    }
}

void WorkerPool::Run(int jobs, const std::function<void(int)>& fn) {
    Start(jobs, fn);
    Wait();
}

void WorkerPool::Start(int jobs, const std::function<void(int)>& fn) {
    Wait();  // one run at a time
    startedJob = &fn;
    startedCount = std::max(0, jobs);
    startedRun = 0;
    if (threads.empty() || startedCount <= 1) return;  // Wait runs them here
    {
        std::lock_guard lock(mutex);
        startedRun = ++generation;
        job = &fn;
        jobCount = startedCount;
        // Relaxed is enough: the release store to claim below publishes this value to whoever
        // claims a job.
        remaining.store(startedCount, std::memory_order_relaxed);
        claim.store(static_cast<uint64_t>(startedRun) << 32, std::memory_order_release);
    }
    wake.notify_all();
}

void WorkerPool::Wait() {
    const std::function<void(int)>* fn = std::exchange(startedJob, nullptr);
    if (!fn) return;
    if (startedRun == 0) {
        for (int i = 0; i < startedCount; ++i) (*fn)(i);
        return;
    }
    Drain(startedRun, fn, startedCount);
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return remaining.load(std::memory_order_acquire) == 0; });
}

}  // namespace engine
