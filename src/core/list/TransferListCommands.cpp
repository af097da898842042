/*
 * Carries out the grid's commands on the transfer list and sends the results to the state, a
 * table, the dialogs or the view. Grid row 0 holds the titles, so row r stands for list index r -
 * 1, and a row outside 1 to Count() counts as no entry. Deleting and moving set ListUnsaved before
 * they touch the list, so code that listens to the list already finds the flag set.
 */
#include "core/list/TransferListCommands.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/model/Money.h"
#include "core/model/Table.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"

namespace orvik {

namespace {

std::string CompanyNameOf(const AppState& state, int row) {
    if (row < 1 || row > state.Transfers.Count()) return {};
    return Cp932ToUtf8(state.Transfers.At(row - 1).CompanyName());
}

}  // namespace

void FillTransferTable(const TransferList& list, Table& table) {
    table.EmptyAllRows();
    table.SetRowCommaText(0, Sjis(kTransferTitles));
    for (int index = 0; index < list.Count(); ++index)
        for (TransferColumn column : {EntryCompanyName, AmountText, FeeText})
            table.SetCell(column, index + 1, ShownText(list.At(index), column));
}

TransferList::Subscription ShowListFigures(TransferList& list, MainView view) {
    // The callback holds the list by reference and its own view, so the list must outlive the
    // subscription; both figures come fresh from Totals().
    return list.Listen([&list, view = std::move(view)] {
        const TransferTotals totals = list.Totals();
        view.SetTotalText(CurrencyText(totals.Sum()));
        view.SetMainPanel(2, TransferCountText(totals.count));
    });
}

void NameCurrentEntry(const AppState& state, int row, const MainView& view) {
    view.SetMainPanel(0, "振込み先");
    view.SetMainPanel(1, CompanyNameOf(state, row));
}

bool DeleteEntry(AppState& state, Dialogs& dialogs, int row, const MainView& view) {
    if (row < 1 || row > state.Transfers.Count()) {
        dialogs.Warning(kNothingToDeleteMessage);
        return false;
    }
    // Taken before Remove, because afterwards the same row would name the entry that moved up.
    const std::string name = CompanyNameOf(state, row);
    view.SetMainPanel(0, name);
    view.SetMainPanel(1, "削除ができます。");
    if (dialogs.Warning(name + kAskDeleteSuffix, MsgButtons::YesNo, MsgAnswer::Yes) != MsgAnswer::Yes) {
        view.SetMainPanel(1, "");
        return false;
    }
    dialogs.Beep();
    state.ListUnsaved = true;
    view.SetMainPanel(1, name + " を削除しました");
    state.Transfers.Remove(row - 1);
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

int MoveEntry(AppState& state, int row, int delta) {
    const int count = state.Transfers.Count();
    const int target = row + delta;
    // With three entries, row 3 and delta 1 give target 4, so 3 comes back and ListUnsaved stays
    // untouched.
    if ((delta != -1 && delta != 1) || row < 1 || row > count || target < 1 || target > count) return row;
    state.ListUnsaved = true;
    if (delta < 0)
        state.Transfers.MoveUp(row - 1);
    else
        state.Transfers.MoveDown(row - 1);
    return target;
}

}  // namespace orvik
