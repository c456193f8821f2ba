#pragma once
// A small pool of worker threads for jobs that split one piece of work (the
// bands of a frame). Workers start once and sleep between runs; a run hands
// out job indices to the workers and the calling thread, and returns as soon
// as every job is done: a worker the system is slow to wake simply takes no
// job, so a busy machine costs parallelism, never correctness. No job may throw.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    explicit WorkerPool(int workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Workers() const { return static_cast<int>(threads.size()); }
    // Calls job(i) once for every i in [0, jobs), on the workers and the
    // calling thread. One run at a time.
    void Run(int jobs, const std::function<void(int)>& job);
    // Run in two halves: Start hands the jobs to the workers and returns, so
    // the calling thread can do other work; Wait joins in and returns once
    // every job is done. `job` must live until Wait returns.
    void Start(int jobs, const std::function<void(int)>& job);
    void Wait();

    // Threads the machine runs at once (at least 1).
    static int HardwareThreads();

private:
    void Work(std::stop_token stop);
    // Claims and runs jobs of run `run` until none is left.
    void Drain(uint32_t run, const std::function<void(int)>* fn, int count);

    std::mutex mutex;
    std::condition_variable_any wake;
    std::condition_variable done;
    // Guarded by the mutex: the current run and its jobs.
    uint32_t generation = 0;
    const std::function<void(int)>* job = nullptr;
    int jobCount = 0;
    // The run's number (high half) and its next unclaimed job (low half), so a
    // late worker can never claim a job of a later run.
    std::atomic<uint64_t> claim{0};
    std::atomic<int> remaining{0};
    // The run Start began and Wait has not yet finished (calling thread only).
    uint32_t startedRun = 0;
    const std::function<void(int)>* startedJob = nullptr;
    int startedCount = 0;
    std::vector<std::jthread> threads;
};

}  // namespace engine
