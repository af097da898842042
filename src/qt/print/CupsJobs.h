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

// How long the state of a job just created is watched for it to start printing.
inline constexpr int kJobStartWaitMs = 3000;

// Why a job the scheduler holds does not print yet.
enum class JobWait {
    None,          // it prints (processing) or has printed
    Held,          // held until released or until its scheduled time (job-hold-until)
    QueueStopped,  // the queue is stopped: it prints when the queue is started again
    Pending,       // still pending, behind other jobs or for the printer
};

// What the scheduler did with the job just sent to `queue` under `title`, the call right after
// the job was handed to libcups (its status is still the last one libcups met). The job's state is
// read again until it is processing or done, kJobStartWaitMs at most.
struct CupsJobOutcome {
    bool created = false;  // the scheduler holds the job
    int id = 0;            // its number, when it is still listed
    JobWait wait = JobWait::None;
    std::string holdUntil;  // when held: its job-hold-until ("indefinite", "night", a time)
    std::string reason;     // when not created: CUPS's reason, in Japanese
};
CupsJobOutcome CheckCupsJob(const std::string& queue, const std::string& title, int newestBefore);

// The job's state as last read (an ipp_jstate_t value), its job-hold-until and whether its queue
// is stopped, as an outcome: cancelled and aborted jobs are failures, the others were created and
// perhaps wait.
CupsJobOutcome JobStateOutcome(int id, int jobState, const std::string& holdUntil, bool queueStopped);

// Whether a job in that state is still to be watched for it to start.
bool JobNotStarted(int jobState);

// The notice for a job that was created but waits (UTF-8), or an empty text when it does not.
std::string JobWaitNotice(const std::string& queue, const CupsJobOutcome& outcome);

// CUPS's reason for a failed request in Japanese, from the status libcups reports.
std::string CupsReasonText(int ippStatus, const std::string& cupsText);

}  // namespace orvik::qt
