#pragma once
// The Zengin export's commands without a window: the request worked out and shown as rows with
// the reasons a row cannot be written, the 依頼人コード and options, remembering and forgetting the
// codes of a payee's or the sender's bank and branch (kept in zengin.ini), and the save of the
// bank's data file. Errors that end a command propagate (the window's handler shows them), except
// where said.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Table.h"
#include "core/zengin/ZenginCodes.h"
#include "core/zengin/ZenginExport.h"
#include "core/zengin/ZenginSettings.h"

namespace orvik {

struct AppState;
class Dialogs;

// The columns of the export's rows (row 0 holds the titles; row n the list's transfer n).
enum ZenginRowColumn : int {
    ZenginRowCompany = 0,
    ZenginRowBankCode,
    ZenginRowBankName,
    ZenginRowBranchCode,
    ZenginRowBranchName,
    ZenginRowType,
    ZenginRowNumber,
    ZenginRowKana,
    ZenginRowAmount,
    ZenginRowState,
    kZenginRowColumns
};

// What the window shows of the request besides its rows (UTF-8): the sender's line and the totals.
struct ZenginView {
    std::function<void(const std::string& senderLine, const std::string& totals)> ShowRequest;
};

// The codes typed or picked in the window (CP932), with the kana names typed for codes the data set
// does not hold.
struct TypedZenginCodes {
    std::string bankCode;
    std::string branchCode;
    std::string bankKana;
    std::string branchKana;
};

// The names of typed codes (UTF-8, "みずほ 本店", or what the data set does not hold), and whether
// kana names may be typed for them (only for well-formed codes the data set does not hold).
struct TypedCodeNames {
    std::string text;
    bool bankKanaWanted = false;
    bool branchKanaWanted = false;
};
TypedCodeNames NamesOfTypedCodes(const ZenginCodes& codes, const std::string& bankCode, const std::string& branchCode);

// The search lists' items: (code, "0001 みずほ  ﾐｽﾞﾎ" in UTF-8).
std::vector<std::pair<std::string, std::string>> BankChoices(const ZenginCodes& codes, const std::string& cp932Search);
std::vector<std::pair<std::string, std::string>> BranchChoices(const ZenginCodes& codes, const std::string& bankCode,
                                                               const std::string& cp932Search);

// The shipped bank and branch codes, read once per run from `path`; when they cannot be read the
// error is shown, the codes can still be typed (empty codes are answered) and the next call tries
// again. An empty path answers empty codes without a word.
const ZenginCodes& ShippedZenginCodes(const std::string& path, Dialogs& dialogs);

class ZenginCommands {
public:
    // Reads the remembered settings at settingsPath (a file that is there but cannot be read is
    // shown and never written over).
    ZenginCommands(AppState& state, Dialogs& dialogs, const ZenginCodes& codes, std::string settingsPath,
                   ZenginView view);

    const ZenginSettings& Settings() const { return settings_; }
    const ZenginRequest& Request() const { return request_; }
    // The request as rows, for the grid that shows them.
    const Table& Rows() const { return rows_; }
    Table& Rows() { return rows_; }

    // Works the request out again and shows it.
    void Refresh();
    // Names once, as the window opens, the lines of the settings file read otherwise than written.
    void TellLoadNotice();

    // The options, remembered in the settings file.
    void SetRequesterCode(const std::string& cp932Code);
    void SetLineEnds(bool on);
    void SetTransferKind(char kind);  // '7' or '8'

    // The codes the code boxes show when row `row` of the rows is chosen: the codes set for its bank
    // and branch (with their kana), else the codes found from its names, else none. Out-of-range rows
    // give none.
    TypedZenginCodes CodesOfRow(int row) const;

    // Remembers the typed codes for the payee's bank and branch of rows' row `row` (every payee at
    // that bank and branch), or for the sender's own account. Codes the data set does not hold are
    // asked about, with the kana names to be written.
    void SetPayeeCodes(int row, const TypedZenginCodes& typed);
    void SetSenderCodes(const TypedZenginCodes& typed);
    // Forgets the codes set for the payee's bank and branch of row `row`, or for the sender's.
    void ClearPayeeCodes(int row);
    void ClearSenderCodes();

    // 保存: the remembered settings (a failure there is shown and does not hold the export back),
    // the checks, the 実行日 question, the save dialog, the file, and the message that names it.
    void Save();
    // Closing: the remembered settings are written if they changed.
    void SaveSettingsIfChanged();

private:
    void RememberCodes(const CodeKey& key, const TypedZenginCodes& typed);
    void ForgetCodes(const CodeKey& key);
    std::string TotalsText() const;

    AppState& state_;
    Dialogs& dialogs_;
    const ZenginCodes& codes_;
    ZenginView view_;
    ZenginSettings settings_;
    bool settingsChanged_ = false;
    bool settingsReadable_ = true;
    ZenginRequest request_;
    Table rows_;
};

}  // namespace orvik
