#include "core/sender/SenderChecks.h"

#include <cstdint>
#include <exception>

#include "core/model/FileKind.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/FileQuestions.h"
#include "platform/ReadLimit.h"

namespace orvik {

namespace {

struct FeeRow {
    SenderField atOrAbove;
    SenderField below;
    const char* message;
};

constexpr FeeRow kFeeRows[] = {
    {SameBranchFeeAtOrAbove, SameBranchFeeBelow, "自店宛手数料で右側が大きいので登録出来ませんでした。"},
    {OtherBranchFeeAtOrAbove, OtherBranchFeeBelow, "他店宛手数料で右側が大きいので登録出来ませんでした。"},
    {OtherInstitutionFeeAtOrAbove, OtherInstitutionFeeBelow, "他行宛手数料で右側が大きいので登録出来ませんでした。"},
};

struct AdjustRow {
    SenderField field;
    const char* message;
};

constexpr AdjustRow kAdjustRows[] = {
    {PrintAdjustX, "印字位置調整Ｘ軸値が範囲外で登録出来ませんでした。"},
    {PrintAdjustY, "印字位置調整Ｙ軸値が範囲外で登録出来ませんでした。"},
};

constexpr std::int32_t kYearOffsetLimit = 100;
constexpr long double kAdjustLimit = kPrintAdjustLimitMm;

}  // namespace

const char* AdjustOutOfRangeMessage(SenderField field) {
    for (const AdjustRow& row : kAdjustRows)
        if (row.field == field) return row.message;
    return "";
}

std::optional<std::string> FirstFailedCheck(const SenderTexts& boxes) {
    for (const FeeRow& row : kFeeRows) {
        const std::int32_t atOrAbove = StrToInt(boxes[row.atOrAbove]);
        const std::int32_t below = StrToInt(boxes[row.below]);
        if (atOrAbove < below) return std::string(row.message);
    }
    const std::int32_t yearOffset = StrToInt(boxes[YearOffset]);
    if (yearOffset > kYearOffsetLimit || yearOffset < -kYearOffsetLimit)
        return std::string("年の加算値が範囲外で登録出来ませんでした。");
    for (const AdjustRow& row : kAdjustRows) {
        const long double value = StrToFloat(boxes[row.field]);
        // Written as "not within" so that a value that compares with nothing fails too.
        if (!(value >= -kAdjustLimit && value <= kAdjustLimit)) return std::string(row.message);
    }
    return std::nullopt;
}

std::optional<SenderField> FirstRefusedBox(const SenderTexts& boxes) {
    // The tests' own order, each box read where the tests read it.
    auto notInteger = [&](SenderField field) {
        try {
            StrToInt(boxes[field]);
            return false;
        } catch (const ConvertError&) {
            return true;
        }
    };
    for (const FeeRow& row : kFeeRows) {
        if (notInteger(row.atOrAbove)) return row.atOrAbove;
        if (notInteger(row.below)) return row.below;
        // The fee below is the one said to be larger.
        if (StrToInt(boxes[row.atOrAbove]) < StrToInt(boxes[row.below])) return row.below;
    }
    if (notInteger(YearOffset)) return YearOffset;
    const std::int32_t yearOffset = StrToInt(boxes[YearOffset]);
    if (yearOffset > kYearOffsetLimit || yearOffset < -kYearOffsetLimit) return YearOffset;
    for (const AdjustRow& row : kAdjustRows) {
        try {
            const long double value = StrToFloat(boxes[row.field]);
            if (!(value >= -kAdjustLimit && value <= kAdjustLimit)) return row.field;
        } catch (const ConvertError&) {
            return row.field;
        }
    }
    return std::nullopt;
}

namespace {

// The file changed on disk and its new text was merged under the edits. A file that can no longer
// be read (a FIFO, a folder now) holds nothing to merge: the save then says what is wrong.
bool MergedChange(Settings& settings) {
    try {
        return settings.MergeFromDisk();
    } catch (const FileOpenError&) {
        return false;
    }
}

bool ConfirmLosingEdits(Dialogs& dialogs) {
    return dialogs.Warning(kLoseEditsQuestion, MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
}

}  // namespace

bool LoadSettingsChecked(Settings& settings, Dialogs& dialogs) {
    std::string bytes;
    try {
        bytes = ReadFileWithin(settings.Path(), kSettingsFileLimit);
    } catch (const InOutError&) {
        throw FileOpenError(CannotOpenMessage(settings.Path()));
    }
    if (!ConfirmTextFile(dialogs, settings.Path(), bytes)) return false;
    settings.LoadSettings();
    return true;
}

bool RunSenderClose(Settings& settings, Dialogs& dialogs, const SenderTexts& boxes) {
    bool saved = false;
    if (settings.SettingsModified()) {
        const MsgAnswer answer =
            dialogs.ShowMessage({"登録しますか？", "登録確認", MsgIcon::None, MsgButtons::YesNo, MsgAnswer::Yes});
        if (answer == MsgAnswer::Yes) {
            if (const auto failure = FirstFailedCheck(boxes)) {
                // Nothing is saved or read again: the dialog stays open with every value typed.
                dialogs.Plain(*failure);
                return false;
            } else if (const auto changed = settings.ChangedOnDisk(); changed && MergedChange(settings)) {
                dialogs.Warning(ChangedOnDiskText(settings.Path(), *changed) +
                                "\r登録していません。入力した内容はそのまま残し、入力していない欄にはファイルの"
                                "新しい内容を読み込みました。\r確かめてから、もう一度閉じて登録してください。");
                return false;
            } else {
                try {
                    settings.SaveSettings();
                    settings.ClearModified();  // nothing left to lose
                    saved = true;
                } catch (const FileCreateError& error) {
                    dialogs.ErrorBox(error.what());
                    if (!ConfirmLosingEdits(dialogs)) return false;
                    settings.DiscardEdits();
                }
            }
        }
    }
    try {
        if (saved)
            settings.LoadSettings();
        else if (!LoadSettingsChecked(settings, dialogs))
            settings.DiscardEdits();
    } catch (const FileOpenError& error) {
        // The flag is still set when no save took the edits (No, a failed test).
        dialogs.ErrorBox(error.what());
        if (settings.SettingsModified() && !ConfirmLosingEdits(dialogs)) return false;
        settings.DiscardEdits();
    }
    settings.ClearModified();
    return true;
}

}  // namespace orvik
