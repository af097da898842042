/*
 * Keeps the payee master gapless: payees fill rows 1 to MasterCount, new ones go directly below,
 * and a deletion closes its gap. PickRow stores the chosen row in SelectedRow, which ModifyPayee
 * and DeletePayee then act on, so a row must be picked before either runs. The transfer list is
 * tied to the master by company name: a modification is carried into it, and a payee it still
 * holds cannot be deleted.
 */
#include "core/recipients/PayeeCommands.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/model/CodeTables.h"
#include "core/model/Limits.h"
#include "core/model/Table.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"

namespace orvik {

namespace {

void WriteRow(Table& master, int row, const PayeeFields& fields) {
    master.SetCell(CompanyName, row, fields.companyName);
    master.SetCell(Furigana, row, fields.furigana);
    master.SetCell(InstitutionName, row, fields.institutionName);
    master.SetCell(InstitutionKind, row, KindText(fields.kindIndex));
    master.SetCell(BranchName, row, fields.branchName);
    master.SetCell(AccountType, row, TypeText(fields.typeIndex));
    master.SetCell(AccountNumber, row, fields.accountNumber);
}

// The transfers to the payee of that name take the payee's new fields: a payee corrected in the
// master is paid as corrected.
void FollowModifiedPayee(AppState& state, const std::string& oldName) {
    // Looked up by the old name, since the list still holds it while the master row already
    // carries the new fields. WriteRow must therefore have run before this call.
    const int index = state.Transfers.Find(oldName);
    if (index < 0) return;
    Transfer transfer = state.Transfers.At(index);
    for (int column = 0; column < 7; ++column)
        transfer.payee[static_cast<std::size_t>(column)] = state.RecipientMaster.Cell(column, state.SelectedRow);
    // A save that altered nothing leaves the list as it was and does not mark it unsaved.
    if (transfer == state.Transfers.At(index)) return;
    state.ListUnsaved = true;
    state.Transfers.Replace(index, std::move(transfer));
}

}  // namespace

PayeeFields RowFields(const Table& master, int row) {
    PayeeFields fields;
    fields.companyName = master.Cell(CompanyName, row);
    fields.furigana = master.Cell(Furigana, row);
    fields.institutionName = master.Cell(InstitutionName, row);
    fields.branchName = master.Cell(BranchName, row);
    fields.accountNumber = master.Cell(AccountNumber, row);
    // A text the code table does not know becomes -1, meaning no choice, rather than an error.
    fields.kindIndex = KindIndex(master.Cell(InstitutionKind, row)).value_or(-1);
    fields.typeIndex = TypeIndex(master.Cell(AccountType, row)).value_or(-1);
    return fields;
}

// True for a row that would leave a gap if filled. With three payees, row 4 may be used but row 5
// may not; row 1 has nothing above it and always passes.
bool RowAboveEmpty(const Table& master, int row) { return row > 1 && master.RowEmpty(row - 1); }

std::string MasterHint(const Table& master, int row, MasterMode mode) {
    if (mode == MasterMode::Add)
        return master.RowEmpty(row) ? "データが有りません。" : "ダブルクリックで振込先に追加できます。";
    if (RowAboveEmpty(master, row)) return "修正及び追加は出来ません。";
    if (!master.RowEmpty(row)) return "ダブルクリックで編集できます。";
    return "ダブルクリックで追加できます。";
}

RowAction PickRow(AppState& state, Dialogs& dialogs, int row, MasterMode mode) {
    // Stored before the checks, so the selection moves even when the pick is then refused.
    state.SelectedRow = row;
    if (RowAboveEmpty(state.RecipientMaster, row)) {
        dialogs.Beep();
        dialogs.Warning("編集,追加するデータがありません。");
        return RowAction::None;
    }
    // An empty row directly below the last payee passes too; ModifyPayee turns it into a new
    // registration.
    if (mode == MasterMode::Edit) return RowAction::OpenRegistration;
    if (state.RecipientMaster.RowEmpty(row)) {
        dialogs.Beep();
        dialogs.Warning("振込先に追加するデータがありません。");
        return RowAction::None;
    }
    // A payee already in the list is said now, before an amount is typed for nothing.
    if (state.Transfers.Find(state.RecipientMaster.Cell(CompanyName, row)) >= 0) {
        dialogs.Plain(kDuplicateTransferMessage);
        return RowAction::None;
    }
    return RowAction::OpenTransferEntry;
}

DialogAfter RegisterPayee(AppState& state, Dialogs& dialogs, const PayeeFields& fields) {
    // Tested first, and closes the dialog, because nothing typed there could make room. The other
    // refusals keep it open so that the entry can be corrected.
    if (state.MasterCount >= kMaxPayees) {
        dialogs.Warning(kOverLimitMessage);
        return DialogAfter::Close;
    }
    if (fields.companyName.empty()) {
        dialogs.Warning(kNoCompanyNameMessage);
        return DialogAfter::StayOpen;
    }
    for (int row = 1; row <= state.MasterCount; ++row) {
        // The names must match exactly; a difference in spacing or character width makes another
        // payee.
        if (state.RecipientMaster.Cell(CompanyName, row) == fields.companyName) {
            dialogs.Plain(kDuplicateNameMessage);
            return DialogAfter::StayOpen;
        }
    }
    // The first free row, which holds only while the rows have no gaps.
    WriteRow(state.RecipientMaster, state.MasterCount + 1, fields);
    ++state.MasterCount;
    state.MasterChanged = true;
    return DialogAfter::Close;
}

DialogAfter ModifyPayee(AppState& state, Dialogs& dialogs, const PayeeFields& fields) {
    // A row without a payee gets a new payee, counted and checked like any other.
    if (state.RecipientMaster.RowEmpty(state.SelectedRow)) return RegisterPayee(state, dialogs, fields);
    if (fields.companyName.empty()) {
        dialogs.Warning(kNoCompanyNameMessage);
        return DialogAfter::StayOpen;
    }
    // Copied before WriteRow overwrites the cell; it is the only key to the payee's transfer.
    const std::string oldName = state.RecipientMaster.Cell(CompanyName, state.SelectedRow);
    WriteRow(state.RecipientMaster, state.SelectedRow, fields);
    state.MasterChanged = true;
    FollowModifiedPayee(state, oldName);
    return DialogAfter::Close;
}

DialogAfter DeletePayee(AppState& state, Dialogs& dialogs) {
    Table& master = state.RecipientMaster;
    const int selected = state.SelectedRow;
    const std::string name = master.Cell(CompanyName, selected);
    if (name.empty()) {
        dialogs.Warning(kNothingToDeleteMessage);
        return DialogAfter::StayOpen;
    }
    const std::string shownName = Cp932ToUtf8(name);
    if (dialogs.Warning(shownName + kAskDeleteSuffix, MsgButtons::OkCancel, MsgAnswer::Ok) != MsgAnswer::Ok)
        return DialogAfter::StayOpen;
    // Checked after the confirmation but before the master is touched, so a refusal changes
    // nothing.
    if (state.Transfers.Find(name) >= 0) {
        dialogs.Beep();
        dialogs.Warning(shownName + " は振込先に登録されています、削除できません。");
        return DialogAfter::Close;
    }

    dialogs.Beep();
    master.EmptyRow(selected);
    --state.MasterCount;
    state.MasterChanged = true;

    // Closes the gap by moving the rows below up one at a time, until the next row is empty.
    // Deleting row 2 of 5 calls MoveRowUp for rows 2, 3 and 4; deleting the last payee moves
    // nothing.
    int row = selected;
    while (!master.RowEmpty(row + 1)) {
        master.MoveRowUp(row);
        ++row;
    }
    return DialogAfter::Close;
}

}  // namespace orvik
