// The question before the program ends: it names what would be lost and then defaults to No.
#include "core/app/QuitQuestion.h"

#include <gtest/gtest.h>

#include "core/AppState.h"
#include "core/model/TransferList.h"
#include "support/FakeDialogs.h"

namespace orvik {
namespace {

using test::FakeDialogs;

// Runs the quit question through the four combinations of a changed master and an unsaved list,
// against fake dialogs that record each box. Every case must ask exactly once, even with nothing
// to lose; only the text and the default answer differ.
TEST(QuitQuestion, NamesWhatWouldBeLostWithNoAsTheDefault) {
    const struct {
        bool masterChanged;
        bool listUnsaved;
        const char* text;
        MsgAnswer defaultAnswer;
    } cases[] = {
        {false, false, "お疲れ様でした。終了しますか？", MsgAnswer::Yes},
        {true, false, "振込先マスターの変更が保存されていません\r\r保存せずに終了しますか？", MsgAnswer::No},
        {false, true, "振込一覧（7件）が保存されていません\r\r保存せずに終了しますか？", MsgAnswer::No},
        {true, true,
         "振込先マスターの変更が保存されていません\r振込一覧（7件）が保存されていません\r\r保存せずに終了しますか？",
         MsgAnswer::No},
    };
    for (const auto& c : cases) {
        AppState state;
        // Seven transfers are present in every case, so the first two also show that a list
        // already saved is not mentioned.
        for (int n = 0; n < 7; ++n) state.Transfers.Add(Transfer{});
        state.MasterChanged = c.masterChanged;
        state.ListUnsaved = c.listUnsaved;
        FakeDialogs dialogs;
        // No answer is queued, so the fake gives the default, and the result must be true only
        // where that is Yes.
        EXPECT_EQ(AskToQuit(state, dialogs), c.defaultAnswer == MsgAnswer::Yes) << c.text;
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.LastMessage().text, c.text);
        EXPECT_EQ(dialogs.LastMessage().buttons, MsgButtons::YesNo);
        EXPECT_EQ(dialogs.LastMessage().defaultAnswer, c.defaultAnswer);
        EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Warning);
    }
}

}  // namespace
}  // namespace orvik
