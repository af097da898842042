#pragma once
// The messages that more than one command shows, each defined once (UTF-8; shown in message boxes).

namespace orvik {

inline constexpr char kNothingToDeleteMessage[] = "削除するデータがありません。";
// Follows the name of what is to be deleted.
inline constexpr char kAskDeleteSuffix[] = " を削除しますか？";
inline constexpr char kOverLimitMessage[] = "データが１００個を超えました。";
inline constexpr char kNoCompanyNameMessage[] = "会社名が有りません。";
inline constexpr char kDuplicateNameMessage[] = "名前が重複していますので登録出来ませんでした";
// A payee whose transfer is in the list already (its amount is corrected there with 修正).
inline constexpr char kDuplicateTransferMessage[] = "名前が重複していますので追加出来ませんでした";

}  // namespace orvik
