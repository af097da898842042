#pragma once
// Puts payees into the recipient master as a loaded file would: texts are written as UTF-8 here and
// stored as CP932; a field left out stays empty.
#include <string>

#include "core/AppState.h"
#include "core/model/Table.h"
#include "platform/Encoding.h"

namespace orvik::test {

struct Payee {
    std::string name;
    std::string furigana;
    std::string institution;
    std::string kind;
    std::string branch;
    std::string type;
    std::string account;
};

// Writes the payee's seven cells into row `row` of the recipient master.
inline void SetPayee(Table& master, int row, const Payee& p) {
    const std::string* cells[] = {&p.name, &p.furigana, &p.institution, &p.kind, &p.branch, &p.type, &p.account};
    for (int column = 0; column < 7; ++column) master.SetCell(column, row, Sjis(*cells[column]));
}

inline void SetPayee(AppState& state, int row, const Payee& p) { SetPayee(state.RecipientMaster, row, p); }

// Adds the payee after the last one (MasterCount + 1) and returns its row.
inline int AppendPayee(AppState& state, const Payee& p) {
    const int row = ++state.MasterCount;
    SetPayee(state, row, p);
    return row;
}

// The sender of the Zengin test request (tests/data/zengin-request.txt): its furigana and its own
// account at みずほ銀行 東京営業部, 当座 1234567.
inline void SetZenginRequestSender(Settings& sender) {
    sender.StoreSetting(SenderFurigana, Sjis("ｱｵﾊﾞｺｳｷﾞｮｳ(ｶ"));
    sender.StoreSetting(OwnInstitutionName, Sjis("みずほ銀行"));
    sender.StoreSetting(OwnInstitutionKind, Sjis("銀行"));
    sender.StoreSetting(OwnBranchName, Sjis("東京営業部"));
    sender.StoreSetting(OwnAccountType, Sjis("当座"));
    sender.StoreSetting(OwnAccountNumber, "1234567");
}

}  // namespace orvik::test
