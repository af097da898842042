#pragma once
// The application state: one instance for the whole run, owned by main and handed to every window
// by reference. The recipient master grid is a view of its table; the transfer list is records.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/Table.h"
#include "core/model/TransferList.h"
#include "core/sender/Settings.h"
#include "core/transfer/Fees.h"

namespace orvik {

struct AppState {
    AppState() : RecipientMaster(7) {}

    Table RecipientMaster;
    std::int32_t MasterCount = 0;
    TransferList Transfers;

    // Selection and work values of the transfer being entered.
    std::int32_t SelectedRow = 0;
    FeeParameters Parameters;
    DestinationClass Class = DestinationClass::OtherInstitution;
    // Why that class applies, for the entry dialog (UTF-8): "同じ銀行の別の支店".
    std::string ClassReason;
    Yen EntryAmount = 0;
    Yen EntryFee = 0;
    // The amount as typed and the bearer of the last confirmed amount.
    Yen EntryTypedAmount = 0;
    int EntryBearer = PayeeBears;

    // The recipient master file last opened or saved, as the transfer list file names it (empty:
    // none), and whether the master changed since. Whether the transfer list changed since it was
    // last printed or saved.
    std::string MasterFileName;
    bool MasterChanged = false;
    bool ListUnsaved = false;

    // The recipient master file last opened or saved (its full name) and its stamp then, so that
    // a save notices when someone else wrote that file since.
    std::string MasterFile;
    std::optional<FileStamp> MasterFileStamp;

    // The sender master (settings file).
    Settings Sender;

    // The two dates of the main window.
    std::chrono::year_month_day RequestDate{};
    std::chrono::year_month_day ExecutionDate{};

    // The working folder, where the printed-data records and the kept copy of the transfer list are
    // written (empty: the current folder).
    std::string WorkingFolder;

    // The data files shipped with the program, found by the program's start (beside the program or
    // installed; never in the working folder): the national holidays and the bank and branch codes.
    std::string HolidaysFile;
    std::string ZenginCodesFile;
};

}  // namespace orvik
