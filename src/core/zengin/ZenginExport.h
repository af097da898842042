#pragma once
// The Zengin export of the transfer list: every entry with its payee's codes, kana, account and
// amount as they will be written, the reasons an entry cannot be written, the checks that hold
// the file back, and the file's bytes. Texts of the model are CP932; reasons and messages are
// UTF-8 (they are shown in the window and in message boxes).
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/TransferList.h"
#include "core/zengin/ZenginCodes.h"
#include "core/zengin/ZenginRecords.h"
#include "core/zengin/ZenginSettings.h"

namespace orvik {

struct AppState;

// An account as the export will write it: the sender's own or a payee's.
struct ZenginAccountLine {
    CodeKey key;                  // institution, kind, branch from the master
    bool codesSetByUser = false;  // the codes come from zengin.ini
    bool outsideDataSet = false;  // set codes the data set does not hold (names from zengin.ini or blank)
    ZenginAccount account;        // codes, kana, type digit, number (as written)
    std::string bankName;         // from the data set (CP932); empty when the code is not in it
    std::string branchName;
    std::vector<std::string> problems;  // UTF-8
};

struct ZenginLine {
    int listRow = 0;          // the transfer list's row (from 1)
    std::string companyName;  // CP932
    ZenginAccountLine payee;
    std::string payeeKana;  // as written: converted and cut to 30
    bool kanaCut = false;
    std::int64_t amount = 0;  // the amount transferred; 0 when it cannot be written
    std::int64_t fee = 0;     // the transfer's fee in the list (not in the file)
    bool Writable() const { return payee.problems.empty(); }
};

struct ZenginRequest {
    std::string requesterCode;  // 10 digits when valid (full-width digits folded)
    std::string requesterName;  // the sender's kana, cut to 40
    bool requesterNameCut = false;
    ZenginAccountLine sender;
    std::vector<std::string> requesterProblems;  // the code and the sender's kana
    std::chrono::year_month_day executionDate{};
    char transferKind = '7';  // 振込指定区分 of every data record
    std::vector<ZenginLine> lines;
    TransferTotals totals;  // the list's figures, one line per transfer
};

// Builds the request from the transfer list (every transfer, in order), the sender master
// and the codes: codes the user set in zengin.ini first, then the name rule of ZenginCodes.
ZenginRequest PrepareZengin(const AppState& state, const ZenginCodes& codes, const ZenginSettings& settings);

// The digit of an account type text: "普通" 1, "当座" 2, "貯蓄" 4, "その他" 9; 0 for anything else.
char AccountTypeDigit(std::string_view cp932Type);

// Everything that holds the file back, in one message (UTF-8), or the empty text when it can be
// written: the empty list alone; else the 依頼人コード, the sender's kana and account, and every
// entry that cannot be written with its row, name and reasons.
std::string ZenginCheckMessage(const ZenginRequest& request);

// What the request adds up to: its lines, the amounts they transfer and the fees beside them, as
// the transfer list sums them.
using ZenginTotals = TransferTotals;
ZenginTotals TotalsOf(const ZenginRequest& request);

// The file's bytes. Only for a request without a check message.
std::string ZenginFileBytes(const ZenginRequest& request, bool lineEnds);

// "yymmdd.txt" of the execution date.
std::string ZenginFileName(std::chrono::year_month_day executionDate);

}  // namespace orvik
