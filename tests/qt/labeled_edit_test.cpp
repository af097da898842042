// The labelled edit box keeps the exact bytes of a fill until the user edits it; after an edit,
// handlers of both change signals read the edited text. Its byte limit holds typing and pasting
// only: a paste is cut after the last whole character that fits, and a longer loaded text can
// always be shortened.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QSignalSpy>

#include <string>

#include "qt/QtText.h"
#include "qt/Widgets.h"

namespace orvik::qt {
namespace {

TEST(LabeledEdit, FillKeepsItsBytesUntilAnEditThatBothSignalsSee) {
    QWidget parent;
    LabeledEdit box(QStringLiteral("x"), &parent);
    // 0xFA 0x4A and 0x87 0x54 are both "Ⅰ"; a conversion would give 0x87 0x54.
    const std::string duplicate("\xFA\x4A", 2);
    box.SetCp932Text(duplicate);
    EXPECT_EQ(box.Cp932Text(), duplicate);

    std::string seenByEdited;
    std::string seenByChanged;
    QObject::connect(&box, &QLineEdit::textEdited, [&] { seenByEdited = box.Cp932Text(); });
    QObject::connect(&box, &QLineEdit::textChanged, [&] { seenByChanged = box.Cp932Text(); });
    box.end(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&box, &press);
    EXPECT_EQ(seenByEdited, std::string("\x87\x54"
                                        "a",
                                        3));
    EXPECT_EQ(seenByChanged, std::string("\x87\x54"
                                         "a",
                                         3));
}

struct LimitCase {
    const char* name;
    const char* loaded;  // UTF-8, put into the box as a load does
    int cursor;          // characters before the cursor; -1: at the end
    const char* action;  // "paste:<text>", "type:<text>", "backspace", "delete", "cut-all"
    const char* expected;
    int refusals;  // beeps: typing or pasting that was refused or cut
};

// Limit 6 bytes; a full-width character counts two.
const LimitCase kLimitCases[] = {
    {"PasteCutAtAWholeCharacter", "", -1, "paste:あいうえ", "あいう", 1},
    {"PasteCutBeforeADoubleByteThatWouldCross", "a", -1, "paste:あいう", "aあい", 1},
    {"PasteThatFitsIsKept", "ab", -1, "paste:あい", "abあい", 0},
    {"PasteInTheMiddleCountsTheWholeText", "abcd", 2, "paste:あいう", "abあcd", 1},
    {"PasteWhereNothingFitsIsRefused", "abcde", -1, "paste:あ", "abcde", 1},
    {"TypingAtTheLimitIsRefused", "abcdef", -1, "type:g", "abcdef", 1},
    {"LoadedLongTextTakesBackspace", "abcdefgh", -1, "backspace", "abcdefg", 0},
    {"LoadedLongTextTakesDelete", "あいうえお", 0, "delete", "いうえお", 0},
    {"LoadedLongTextCanBeCut", "あいうえお", -1, "cut-all", "", 0},
    {"LoadedLongTextTakesNoMoreTyping", "abcdefgh", -1, "type:x", "abcdefgh", 1},
    {"LoadedLongTextTakesNoPaste", "abcdefgh", 3, "paste:x", "abcdefgh", 1},
};

class ByteLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ByteLimit, HoldsTypingAndPastingOnly) {
    const LimitCase& c = GetParam();
    QWidget parent;
    LabeledEdit box(QStringLiteral("x"), &parent);
    box.SetMaxBytes(6);
    box.SetCp932Text(ToCp932(QString::fromUtf8(c.loaded)).value());
    QSignalSpy refused(box.findChild<Cp932Validator*>(), &Cp932Validator::Refused);
    if (c.cursor < 0)
        box.end(false);
    else
        box.setCursorPosition(c.cursor);
    const QString action = QString::fromUtf8(c.action);
    auto key = [&](Qt::Key k, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(&box, &press);
    };
    if (action.startsWith(QStringLiteral("paste:"))) {
        QApplication::clipboard()->setText(action.mid(6));
        box.paste();
    } else if (action.startsWith(QStringLiteral("type:"))) {
        for (const QChar ch : action.mid(5)) key(Qt::Key_unknown, QString(ch));
    } else if (action == QStringLiteral("backspace")) {
        key(Qt::Key_Backspace);
    } else if (action == QStringLiteral("delete")) {
        key(Qt::Key_Delete);
    } else {
        box.selectAll();
        box.cut();
    }
    EXPECT_EQ(box.text(), QString::fromUtf8(c.expected));
    EXPECT_EQ(refused.count(), c.refusals);
}

INSTANTIATE_TEST_SUITE_P(Cases, ByteLimit, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvik::qt
