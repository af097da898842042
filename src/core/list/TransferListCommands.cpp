#include "core/list/TransferListCommands.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/model/Money.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"

namespace orvik {

namespace {

std::string CompanyNameOf(const AppState& state, int row) {
    if (row < 1) return {};
    return Cp932ToUtf8(state.Transfers.Cell(EntryCompanyName, row));
}

}  // namespace

void NameCurrentEntry(const AppState& state, int row, const MainView& view) {
    view.SetMainPanel(0, "振込み先");
    view.SetMainPanel(1, CompanyNameOf(state, row));
}

bool DeleteEntry(AppState& state, Dialogs& dialogs, int row, const MainView& view) {
    TransferList& list = state.Transfers;
    if (row < 1 || list.RowEmpty(row)) {
        dialogs.Warning(kNothingToDeleteMessage);
        return false;
    }
    const std::string name = CompanyNameOf(state, row);
    view.SetMainPanel(0, name);
    view.SetMainPanel(1, "削除ができます。");
    if (dialogs.Warning(name + kAskDeleteSuffix, MsgButtons::YesNo, MsgAnswer::Yes) != MsgAnswer::Yes) {
        view.SetMainPanel(1, "");
        return false;
    }
    dialogs.Beep();
    list.EmptyRow(row);  // also zeroes Amount, Fee and MasterRow
    --state.TransferCount;
    state.ListUnsaved = true;
    view.SetMainPanel(1, name + " を削除しました");
    view.SetMainPanel(2, TransferCountText(state.TransferCount));
    for (int r = row; !list.RowEmpty(r + 1); ++r) list.MoveRowUp(r);
    view.SetTotalText(CurrencyText(TransferTotal(list)));
    return true;
}

bool BeginAddTransfers(const AppState& state, Dialogs& dialogs, const MainView& view) {
    if (!state.RecipientMaster.HoldsData()) {
        dialogs.Warning("追加するデータが有りません");
        return false;
    }
    view.SetMainPanel(0, "振込先を追加");
    view.SetMainPanel(1, "会社名をダブルクリックして下さい");
    return true;
}

}  // namespace orvik
