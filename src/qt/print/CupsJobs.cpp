/*
 * Finds out over its own CUPS connection what became of a job just sent to a queue, and words the
 * result for the user. NewestCupsJob has to run before printing, to note the highest job id;
 * CheckCupsJob runs right after it on the printing thread, looks for a newer job, watches it until
 * it starts or the wait ends, and asks for the queue's state. JobStateOutcome turns those readings
 * into an outcome, JobWaitNotice words a job that still waits, and CupsReasonText words an error
 * status.
 */
#include "qt/print/CupsJobs.h"

#include <cups/cups.h>

#include <chrono>
#include <memory>
#include <thread>

namespace orvik::qt {

namespace {

// unique_ptr calls this only for a non-null pointer, so a failed connection needs no special case.
struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

// A connection to the scheduler libcups is set to (CUPS_SERVER, client.conf, or the local one),
// with every later request limited in time as well.
Http Connect() {
    Http http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kCupsTimeoutMs, nullptr));
    // This timeout is in seconds, while the one given to httpConnect2 is in milliseconds, hence
    // the division.
    if (http) httpSetTimeout(http.get(), kCupsTimeoutMs / 1000.0, nullptr, nullptr);
    return http;
}

const char* const kNoScheduler = "印刷サーバー (CUPS) に接続できません";

// The queue name without an instance ("name/instance").
std::string QueueName(const std::string& queue) { return queue.substr(0, queue.find('/')); }

struct QueueState {
    bool found = false;
    bool stopped = false;
    std::string reason;
};

// A failed request of any kind, not just an unknown queue, leaves found false and fills reason.
QueueState AskQueue(http_t* http, const std::string& queue) {
    QueueState state;
    char uri[HTTP_MAX_URI];
    // The name is percent-encoded, so spaces or Japanese characters in it still make a valid URI.
    // The host here is only part of the printer's name; the request itself travels over the given
    // connection.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     QueueName(queue).c_str());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state");
    // cupsDoRequest frees the request, so only the response is deleted here, on both ways out.
    // ippDelete accepts null.
    ipp_t* response = cupsDoRequest(http, request, "/");
    if (response == nullptr || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        state.reason = CupsReasonText(cupsLastError(), cupsLastErrorString() ? cupsLastErrorString() : "");
        ippDelete(response);
        return state;
    }
    state.found = true;
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
        state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    ippDelete(response);
    return state;
}

struct JobReading {
    bool found = false;
    int state = 0;
    std::string holdUntil;
};

// A failed request, or an answer without job-state, leaves found false, so the caller can keep its
// earlier reading.
JobReading AskJob(http_t* http, int id) {
    JobReading job;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    static const char* const kAttributes[] = {"job-state", "job-hold-until"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kAttributes);
    ipp_t* response = cupsDoRequest(http, request, "/");
    if (response != nullptr && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
            job.found = true;
            job.state = ippGetInteger(a, 0);
        }
        // The zero tag matches any value type: job-hold-until may come as a keyword or as a name.
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-hold-until", IPP_TAG_ZERO)) {
            const char* value = ippGetString(a, 0, nullptr);
            job.holdUntil = value != nullptr ? value : "";
        }
    }
    ippDelete(response);
    return job;
}

}  // namespace

// Processing, stopped and ended jobs all count as started, which ends the watch in CheckCupsJob.
bool JobNotStarted(int jobState) { return jobState == IPP_JSTATE_PENDING || jobState == IPP_JSTATE_HELD; }

// Cancelled and aborted jobs return early with a reason and without created being set. For
// example, a pending job 42 on a stopped queue gives created true and wait QueueStopped, while on
// a running queue wait is Pending.
CupsJobOutcome JobStateOutcome(int id, int jobState, const std::string& holdUntil, bool queueStopped) {
    CupsJobOutcome outcome;
    outcome.id = id;
    switch (static_cast<ipp_jstate_t>(jobState)) {
        case IPP_JSTATE_CANCELED:
            outcome.reason = "ジョブが取り消されました";
            return outcome;
        case IPP_JSTATE_ABORTED:
            outcome.reason = "ジョブが中止されました";
            return outcome;
        case IPP_JSTATE_HELD:
            outcome.wait = JobWait::Held;
            outcome.holdUntil = holdUntil;
            break;
        case IPP_JSTATE_PENDING:
            outcome.wait = queueStopped ? JobWait::QueueStopped : JobWait::Pending;
            break;
        case IPP_JSTATE_STOPPED:
            // Begun, then stopped with its queue.
            outcome.wait = JobWait::QueueStopped;
            break;
        case IPP_JSTATE_PROCESSING:
        case IPP_JSTATE_COMPLETED:
            break;
    }
    // A state value outside the cases above also arrives here and counts as created.
    outcome.created = true;
    return outcome;
}

std::string JobWaitNotice(const std::string& queue, const CupsJobOutcome& outcome) {
    // With id 42 this is "ジョブ 42 "; with no known id it is the bare word, so the sentences read
    // well either way.
    const std::string job = "ジョブ" + (outcome.id > 0 ? " " + std::to_string(outcome.id) + " " : std::string());
    switch (outcome.wait) {
        case JobWait::None:
            return {};
        case JobWait::QueueStopped:
            return "プリンタ「" + queue + "」は停止しています。" + job +
                   "は待機しており、プリンタが再開されると印刷されます。";
        case JobWait::Held:
            if (outcome.holdUntil == "indefinite")
                return "プリンタ「" + queue + "」の" + job + "は保留されています (印刷スケジュール: 待機)。" +
                       "解放されるまで印刷されません。";
            // Held by the scheduler for a reason of its own (a password to give, a document to check).
            if (outcome.holdUntil.empty() || outcome.holdUntil == "no-hold")
                return "プリンタ「" + queue + "」の" + job + "は保留されています。解放されるまで印刷されません。";
            return "プリンタ「" + queue + "」の" + job + "は印刷スケジュール (" + outcome.holdUntil +
                   ") により保留されています。その時まで印刷されません。";
        case JobWait::Pending:
            return "プリンタ「" + queue + "」の" + job + "はまだ印刷が始まっていません (順番を待っています)。";
    }
    return {};
}

// Known statuses get a fixed Japanese sentence and cupsText is ignored; it is used only for the
// rest, with libcups' own name for the status when it is empty.
std::string CupsReasonText(int ippStatus, const std::string& cupsText) {
    switch (static_cast<ipp_status_t>(ippStatus)) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            return "プリンタがジョブを受け付けていません (受付停止中)";
        case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        case IPP_STATUS_ERROR_TIMEOUT:
            return kNoScheduler;
        case IPP_STATUS_ERROR_NOT_FOUND:
            return "プリンタが見つかりません";
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
            return "このプリンタへの印刷は許可されていません";
        case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
            return "プリンタがこの文書の形式を受け付けません";
        default:
            break;
    }
    return "CUPS のエラー: " +
           (cupsText.empty() ? std::string(ippErrorString(static_cast<ipp_status_t>(ippStatus))) : cupsText);
}

// Returns 0 for a queue without jobs, so that any real id is newer, and -1 with reason set when
// the scheduler can't be asked.
int NewestCupsJob(const std::string& queue, std::string& reason) {
    const Http http = Connect();
    if (!http) {
        reason = kNoScheduler;
        return -1;
    }
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users and the last argument includes finished ones, so the
    // highest id is not missed because its job is done or someone else's.
    const int count = cupsGetJobs2(http.get(), &jobs, QueueName(queue).c_str(), 0, CUPS_WHICHJOBS_ALL);
    if (count < 0) {
        reason = CupsReasonText(cupsLastError(), cupsLastErrorString() ? cupsLastErrorString() : "");
        return -1;
    }
    int newest = 0;
    for (int i = 0; i < count; ++i) newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return newest;
}

CupsJobOutcome CheckCupsJob(const std::string& queue, const std::string& title, int newestBefore) {
    // Qt's engine handed the job to libcups on this thread just now: its status is still there.
    const ipp_status_t sent = cupsLastError();
    // Status and text are both saved before Connect and the requests below, which replace libcups'
    // last error.
    const std::string sentText = cupsLastErrorString() ? cupsLastErrorString() : "";

    CupsJobOutcome outcome;
    const Http http = Connect();
    if (!http) {
        outcome.reason = sent > IPP_STATUS_OK_EVENTS_COMPLETE ? CupsReasonText(sent, sentText) : kNoScheduler;
        return outcome;
    }
    cups_job_t* jobs = nullptr;
    // Here the 1 limits the list to the current user's jobs. A failure gives -1, which skips the
    // loop and leaves id at 0, as if nothing were listed.
    const int count = cupsGetJobs2(http.get(), &jobs, QueueName(queue).c_str(), 1, CUPS_WHICHJOBS_ALL);
    int id = 0;
    int state = 0;
    for (int i = 0; i < count; ++i) {
        // With newestBefore 41, job 40 is passed over and job 42 taken if its title matches. An
        // empty title accepts any newer job, and if several match, the last one listed wins.
        if (jobs[i].id > newestBefore && (title.empty() || title == (jobs[i].title ? jobs[i].title : ""))) {
            id = jobs[i].id;
            state = jobs[i].state;
        }
    }
    if (count > 0) cupsFreeJobs(count, jobs);

    if (id != 0) {
        // Watched until it starts or ends, a few seconds at most.
        std::string holdUntil;
        // The steady clock keeps the wait right even if the system time is changed meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kJobStartWaitMs);
        for (;;) {
            // Read before the deadline is tested, so at least one fresh reading is attempted
            // however short the wait.
            const JobReading job = AskJob(http.get(), id);
            // After a failed reading the last known state stands, at first the one from the job
            // list.
            if (job.found) {
                state = job.state;
                holdUntil = job.holdUntil;
            }
            if (!JobNotStarted(state) || std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        // The queue is asked after the watch, so its state is about as recent as the job's.
        return JobStateOutcome(id, state, holdUntil, AskQueue(http.get(), queue).stopped);
    }
    // Not listed: refused (a queue that does not accept jobs, a queue gone), or done already on a
    // scheduler that keeps no finished jobs.
    if (sent > IPP_STATUS_OK_EVENTS_COMPLETE) {
        // The status saved at the start is used, since the requests made since then have replaced
        // libcups' own.
        outcome.reason = CupsReasonText(sent, sentText);
        return outcome;
    }
    const QueueState queueState = AskQueue(http.get(), queue);
    if (!queueState.found) {
        outcome.reason = queueState.reason;
    } else {
        // The send reported no error and the queue exists, so the job is taken as created even
        // though its id is unknown.
        outcome.created = true;
        outcome.wait = queueState.stopped ? JobWait::QueueStopped : JobWait::None;
    }
    return outcome;
}

}  // namespace orvik::qt
