#pragma once
// The rules of the recipient master window and the registration dialog, without any window:
// the hint for a row, what a double-click on a row leads to, and registering, correcting and
// deleting a payee. Texts of the model are CP932 bytes; texts for the user are UTF-8.
#include <string>

namespace orvik {

struct AppState;
class Dialogs;
class Table;

enum class MasterMode { Edit, Add };

// The payee's seven fields as the registration dialog holds them (CP932); an index of -1 means
// no kind or type chosen.
struct PayeeFields {
    std::string companyName;
    std::string furigana;
    std::string institutionName;
    std::string branchName;
    std::string accountNumber;
    int kindIndex = -1;
    int typeIndex = -1;
};

// The fields of a master row; a kind or type text that is not in its code table gives -1.
PayeeFields RowFields(const Table& master, int row);

// True when the row above is empty (never for row 1: the title row is above it).
bool RowAboveEmpty(const Table& master, int row);

// What a double-click on the current row would do (UTF-8).
std::string MasterHint(const Table& master, int row, MasterMode mode);

enum class RowAction { None, OpenTransferEntry, OpenRegistration };

// A double-click on a row: the row becomes the SelectedRow; a row that cannot be used is refused
// with the default beep and a warning, and in the add mode a payee whose transfer is in the list
// already is refused with the duplicate message.
RowAction PickRow(AppState& state, Dialogs& dialogs, int row, MasterMode mode);

// Whether the registration dialog stays open or closes after a command.
enum class DialogAfter { StayOpen, Close };

// "新規登録": the limit, then the empty name, then the duplicate name; then the payee goes into
// row MasterCount + 1 and MasterCount grows by one.
DialogAfter RegisterPayee(AppState& state, Dialogs& dialogs, const PayeeFields& fields);

// "修正登録": rewrites the payee of the SelectedRow; a transfer to that payee takes the new fields.
// On a row that holds no payee it registers a new payee exactly as RegisterPayee does, so
// MasterCount always counts every payee.
DialogAfter ModifyPayee(AppState& state, Dialogs& dialogs, const PayeeFields& fields);

// "削除": deletes the payee of the SelectedRow after confirmation, unless a transfer is made to it;
// the payees below move up one row (the transfers hold their payees' fields, so none follows).
DialogAfter DeletePayee(AppState& state, Dialogs& dialogs);

}  // namespace orvik
