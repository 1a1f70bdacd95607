// Shrinking several photos at once on worker threads, for the upload flow.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ShrinkFileJob {
    std::wstring source;
    std::wstring destination;
};

struct ShrinkManyResult {
    // ShrinkImageFile's result for each job in order: 1, 0 or -1, and 2 for a job that was not
    // started because an earlier one had failed.
    std::vector<int> results;
    // The first job in order whose result is -1, or -1 when none failed.
    int firstFailed = -1;
    // Whether any photo was shrunk (a result of 1).
    bool anyShrunk = false;
};

// Called on the calling thread with the number of photos finished so far and the number of
// photos: once with 0 before the first one finishes, then after each one.
using ShrinkProgress = std::function<void(int finished, int total)>;

// ShrinkImageFile(job.source, job.destination, budget) for every job, on one worker thread per
// core (at most one per job). After the first failure no further job is started; the jobs
// already running finish. The calling thread dispatches its window messages while it waits, so
// a wait window stays painted. Safe to call from the user-interface thread only.
ShrinkManyResult ShrinkImageFiles(const std::vector<ShrinkFileJob>& jobs, std::uint32_t budget,
                                  const ShrinkProgress& progress);
