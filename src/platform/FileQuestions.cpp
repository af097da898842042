/*
 * Builds the Japanese warnings about a file's state on disk and turns the answer into a bool or
 * into a restore of the leftover copy.
 */
#include "platform/FileQuestions.h"

#include "platform/Dialogs.h"

namespace orvik {

std::string ChangedOnDiskText(const std::string& path, const FileStamp& now) {
    return "ファイル " + path + " は、読み込んだ後に他で変更されています（" + StampTimeText(now) + " 変更）。";
}

bool AskOverwriteChanged(Dialogs& dialogs, const std::string& path, const FileStamp& now) {
    const std::string text = ChangedOnDiskText(path, now) +
                             "\r上書きすると、その変更は失われます。上書きしますか？"
                             "\r（「いいえ」を選ぶと、別の名前を付けて保存できます）";
    // An answer other than Yes returns false, so the caller overwrites only after an explicit Yes.
    return dialogs.Warning(text, MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
}

void OfferLeftoverCopy(Dialogs& dialogs, const std::string& path) {
    const auto copy = FindLeftoverCopy(path);
    if (!copy) return;
    const std::string text = "ファイル " + path + " の前回の保存は途中で終わっています（" + StampTimeText(copy->stamp) +
                             "）。\rファイルの内容が壊れているかもしれません。保存前の内容の写しが残っています。"
                             "\r写しの内容に戻しますか？"
                             "\r（「いいえ」を選ぶと今の内容のまま使い、写しは次の場所に残します: " +
                             copy->path + "）";
    // The copy named in the box is the very one restored; there is no second lookup in between.
    if (dialogs.Warning(text, MsgButtons::YesNo, MsgAnswer::Yes) == MsgAnswer::Yes) RestoreLeftoverCopy(path, *copy);
}

}  // namespace orvik
