/*
 * Tests a file's bytes for signs of another format and, when one shows, leaves the decision to
 * load to the user.
 */
#include "core/model/FileKind.h"

#include <vector>

#include "platform/Dialogs.h"
#include "platform/Encoding.h"

namespace orvik {

std::optional<std::string> ForeignTextProblem(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return "UTF-8 のバイト順マーク (BOM) で始まっています";
    // NUL is a valid single-byte CP932 code, so it needs a test of its own.
    if (bytes.find('\0') != std::string_view::npos) return "NUL バイトを含んでいます";
    std::vector<std::string> odd;
    Cp932ToUtf8(bytes, &odd);
    if (!odd.empty()) return "Shift_JIS (CP932) として読めないバイトを含んでいます";
    return std::nullopt;
}

bool ConfirmTextFile(Dialogs& dialogs, const std::string& fileName, std::string_view bytes) {
    const auto problem = ForeignTextProblem(bytes);
    if (!problem) return true;
    const std::string text = "ファイル " + fileName + " は" + *problem +
                             "。このプログラムのファイルではないかもしれません。読み込むと内容が正しく表示されず、"
                             "保存すると形が変わることがあります。読み込みますか？";
    // Any answer other than Yes refuses the load.
    return dialogs.Warning(text, MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
}

}  // namespace orvik
