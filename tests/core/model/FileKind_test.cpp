// Files of another kind: a byte-order mark, NUL bytes or bytes that are not CP932 make the load ask
// first, with いいえ as the default; CP932 text loads without a word.
#include "core/model/FileKind.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Encoding.h"
#include "support/FakeDialogs.h"

namespace orvik {
namespace {

// Each row pairs the raw bytes of a file with the problem text expected for them, or nullptr when
// the load must not ask. An empty file counts as CP932 text.
TEST(FileKind, OnlyCp932TextPassesWithoutAQuestion) {
    // The rows with NUL bytes give std::string an explicit length, 9 for abc, NUL, def and CRLF;
    // built from the bare literal it would stop at the first NUL and the row would test only
    // "abc".
    const struct {
        const char* name;
        std::string bytes;
        const char* problem;  // nullptr: none
    } cases[] = {
        {"CP932 payee line", Sjis("山田商事,\"ﾔﾏﾀﾞ ｼｮｳｼﾞ\",中央,銀行,本店,普通,1234\r\n"), nullptr},
        {"NEC and IBM extensions, yen sign byte", std::string("\x87\x54\xFA\x4A\x5C\r\n"), nullptr},
        {"empty file", "", nullptr},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF"
         "abc\r\n",
         "UTF-8 のバイト順マーク (BOM) で始まっています"},
        {"UTF-8 without one", "山田商事\r\n", "Shift_JIS (CP932) として読めないバイトを含んでいます"},
        {"a NUL byte", std::string("abc\0def\r\n", 9), "NUL バイトを含んでいます"},
        {"a program file",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "NUL バイトを含んでいます"},
        {"a byte CP932 does not map", "\x96\x7B\x80\x93\x58\r\n",
         "Shift_JIS (CP932) として読めないバイトを含んでいます"},
        {"a lone lead byte at the end", "abc\x82", "Shift_JIS (CP932) として読めないバイトを含んでいます"},
    };
    for (const auto& c : cases) {
        const auto problem = ForeignTextProblem(c.bytes);
        // A missing answer turns into "(none)" and fails with readable text, while the rows
        // without a problem demand nullopt, so that an empty problem string does not pass as none.
        if (c.problem)
            EXPECT_EQ(problem.value_or("(none)"), c.problem) << c.name;
        else
            EXPECT_EQ(problem, std::nullopt) << c.name;
    }
}

TEST(FileKind, TheQuestionNamesTheFileAndDefaultsToNo) {
    test::FakeDialogs dialogs("orvik");
    EXPECT_TRUE(ConfirmTextFile(dialogs, "a.orv", Sjis("山田\r\n")));
    EXPECT_TRUE(dialogs.messages.empty());

    EXPECT_FALSE(ConfirmTextFile(dialogs, "/home/u/b.orv",
                                 "\xEF\xBB\xBF"
                                 "abc"));
    // Fatal on purpose, since the next line indexes the first message.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const MessageRequest& question = dialogs.messages[0];
    EXPECT_EQ(
        question.text,
        "ファイル /home/u/b.orv はUTF-8 のバイト順マーク (BOM) で始まっています。このプログラムのファイルでは"
        "ないかもしれません。読み込むと内容が正しく表示されず、保存すると形が変わることがあります。読み込みますか？");
    EXPECT_EQ(question.caption, "警告");
    EXPECT_EQ(question.icon, MsgIcon::Warning);
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.defaultAnswer, MsgAnswer::No);

    // The answer has to be queued before the call that asks; the Yes then turns the question about
    // the NUL byte into true.
    dialogs.AnswerNext(MsgAnswer::Yes);
    EXPECT_TRUE(ConfirmTextFile(dialogs, "c.orv", std::string("a\0b", 3)));
}

}  // namespace
}  // namespace orvik
