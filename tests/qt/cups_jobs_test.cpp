// What a job's state, read from the scheduler after the job was created, means for the print
// run: a cancelled or aborted job is a failure, a held, pending or stopped one waits and is told
// with its number and why, a processing or completed one is printed.
#include <cups/ipp.h>
#include <gtest/gtest.h>

#include "qt/print/CupsJobs.h"

namespace orvik::qt {
namespace {

TEST(CupsJobs, TheJobsStateDecidesWhatThePrintRunSays) {
    struct Case {
        ipp_jstate_t state;
        const char* holdUntil;
        bool queueStopped;
        bool created;
        JobWait wait;
        const char* says;  // in the failure reason or the notice
    };
    const Case cases[] = {
        {IPP_JSTATE_PROCESSING, "no-hold", false, true, JobWait::None, ""},
        {IPP_JSTATE_COMPLETED, "no-hold", true, true, JobWait::None, ""},
        {IPP_JSTATE_ABORTED, "no-hold", false, false, JobWait::None, "ジョブが中止されました"},
        {IPP_JSTATE_CANCELED, "no-hold", false, false, JobWait::None, "ジョブが取り消されました"},
        {IPP_JSTATE_HELD, "indefinite", false, true, JobWait::Held,
         "ジョブ 12 は保留されています (印刷スケジュール: 待機)"},
        {IPP_JSTATE_HELD, "night", false, true, JobWait::Held, "ジョブ 12 は印刷スケジュール (night) により保留"},
        {IPP_JSTATE_HELD, "no-hold", false, true, JobWait::Held, "ジョブ 12 は保留されています。解放されるまで"},
        {IPP_JSTATE_PENDING, "no-hold", true, true, JobWait::QueueStopped, "は停止しています。ジョブ 12 は待機"},
        {IPP_JSTATE_STOPPED, "no-hold", true, true, JobWait::QueueStopped, "は停止しています。ジョブ 12 は待機"},
        {IPP_JSTATE_PENDING, "no-hold", false, true, JobWait::Pending, "ジョブ 12 はまだ印刷が始まっていません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " " + c.holdUntil + (c.queueStopped ? " stopped" : ""));
        const CupsJobOutcome outcome = JobStateOutcome(12, c.state, c.holdUntil, c.queueStopped);
        EXPECT_EQ(outcome.created, c.created);
        EXPECT_EQ(outcome.wait, c.wait);
        const std::string said = c.created ? JobWaitNotice("orvik300", outcome) : outcome.reason;
        if (*c.says == '\0')
            EXPECT_EQ(said, "");
        else
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

}  // namespace
}  // namespace orvik::qt
