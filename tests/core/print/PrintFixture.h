#pragma once
// A small request to print: a sender, a recipient master and a transfer list built in memory.
#include <chrono>
#include <string>

#include "core/AppState.h"
#include "platform/Encoding.h"
#include "support/Entries.h"
#include "support/Payees.h"

namespace orvik::test {

inline void SetSender(AppState& state) {
    Settings& s = state.Sender;
    s.StoreSetting(SenderCompanyName, Sjis("株式会社ヌベラ商事"));
    s.StoreSetting(SenderFurigana, Sjis("ｶﾌﾞｼｷｶﾞｲｼｬﾇﾍﾞﾗｼｮｳｼﾞ"));
    s.StoreSetting(SenderAddress, Sjis("東京都千代田区丸の内１－２－３"));
    s.StoreSetting(PhoneArea, "03");
    s.StoreSetting(PhoneLocal, "1234");
    s.StoreSetting(PhoneNumber, "5678");
    s.StoreSetting(YearOffset, "-18");
    s.StoreSetting(PrintAdjustX, "0");
    s.StoreSetting(PrintAdjustY, "0");
    state.RequestDate =
        std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::month{3}, std::chrono::day{15}};
    state.ExecutionDate =
        std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::month{4}, std::chrono::day{1}};
}

// Appends a transfer for master row `masterRow`.
inline void AddTransfer(AppState& state, int masterRow, Yen amount, Yen fee) {
    AppendTransfer(state, state.RecipientMaster.Cell(CompanyName, masterRow), amount, fee, masterRow);
}

inline const Payee kPayees[] = {
    {"山田工業株式会社", "ﾔﾏﾀﾞｺｳｷﾞｮｳ", "みずなみ", "銀行", "本店", "普通", "1234567"},
    {"有限会社川口", "ｶﾜｸﾞﾁ", "さくら", "信金", "駅前", "当座", "7654321"},
    {"田中商店", "ﾀﾅｶｼｮｳﾃﾝ", "あおば", "信組", "中央", "貯蓄", "1111111"},
    {"佐藤農園", "ｻﾄｳﾉｳｴﾝ", "みどり", "農協", "北", "その他", "2222222"},
    {"鈴木 建設", "ｽｽﾞｷｹﾝｾﾂ", "ひかり", "その他", "南", "普通", "3333333"},
    {"高橋運輸", "ﾀｶﾊｼｳﾝﾕ", "みずなみ", "銀行", "東", "普通", "4444444"},
    {"伊藤電機", "ｲﾄｳﾃﾞﾝｷ", "さくら", "銀行", "西", "当座", "5555555"},
};

// The sender, the seven payees in master rows 1-7 and one transfer for each of the first
// `transfers` payees (cycling through them): transfer i has amount 85000 + 1000 i and fee 420
// (odd i) or 630 (even i).
inline void BuildRequest(AppState& state, int transfers) {
    SetSender(state);
    for (int r = 0; r < 7; ++r) SetPayee(state, r + 1, kPayees[r]);
    state.MasterCount = 7;
    for (int i = 1; i <= transfers; ++i) AddTransfer(state, (i - 1) % 7 + 1, 1000 * i + 85000, i % 2 ? 420 : 630);
}

}  // namespace orvik::test
