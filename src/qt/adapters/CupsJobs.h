#pragma once
// What became of a print job, asked of CUPS itself through libcups: Qt's CUPS engine reports a
// finished painter as success even when the scheduler refused the job or was gone. Every request
// has a time limit, so a scheduler that does not answer never hangs the program.
#include <string>

namespace orvik::qt {

// How long one request to the scheduler may take.
inline constexpr int kCupsTimeoutMs = 5000;

// The queue's newest job so far (0 when it has none), before a job is sent; -1 when the
// scheduler cannot be reached (the reason then in `reason`, Japanese).
int NewestCupsJob(const std::string& queue, std::string& reason);

// What the scheduler did with the job just sent to `queue` under `title`, the call right after
// the job was handed to libcups (its status is still the last one libcups met).
struct CupsJobOutcome {
    bool created = false;       // the scheduler holds the job
    int id = 0;                 // its number, when it is still listed
    bool queueStopped = false;  // it waits until the queue is started again
    std::string reason;         // when not created: CUPS's reason, in Japanese
};
CupsJobOutcome CheckCupsJob(const std::string& queue, const std::string& title, int newestBefore);

// CUPS's reason for a failed request in Japanese, from the status libcups reports.
std::string CupsReasonText(int ippStatus, const std::string& cupsText);

}  // namespace orvik::qt
