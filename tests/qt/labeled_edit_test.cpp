// The labelled edit box keeps the exact bytes of a fill until the user edits it; after an edit,
// handlers of both change signals read the edited text. Its byte limit holds typing and pasting
// only: a paste is cut after the last whole character that fits, and a longer loaded text can
// always be shortened. What a paste replaces comes from the selection, undo never empties a field,
// a loaded character with no CP932 form blocks no other edit, and no loaded text is shortened.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QSignalSpy>

#include <string>

#include "qt/adapters/QtText.h"
#include "qt/widgets/Cp932Validator.h"
#include "qt/widgets/LabeledEdit.h"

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
    QSignalSpy said(&box, &LabeledEdit::LimitMet);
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
    // Every refusal here is the limit's, and the box says so.
    ASSERT_EQ(said.count(), c.refusals);
    if (c.refusals > 0) {
        EXPECT_EQ(said.last().at(0).toString(), QStringLiteral("xは全角3文字（6バイト）までです"));
    }
}

// The limit is said with the box's name; a character refused for having no CP932 form is no limit.
TEST(LabeledEdit, TheLimitIsSaidOnlyWhenItIsMet) {
    QWidget parent;
    LabeledEdit box(QStringLiteral("会社名(&N)："), &parent);
    box.SetMaxBytes(24);
    QSignalSpy said(&box, &LabeledEdit::LimitMet);
    QKeyEvent emoji(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("😀"));
    QApplication::sendEvent(&box, &emoji);
    EXPECT_EQ(said.count(), 0);
    QApplication::clipboard()->setText(QString(13, QChar(0x3042)));  // 26 bytes of あ
    box.paste();
    EXPECT_EQ(box.text(), QString(12, QChar(0x3042)));
    ASSERT_EQ(said.count(), 1);
    EXPECT_EQ(said.last().at(0).toString(), QStringLiteral("会社名は全角12文字（24バイト）までです"));
    EXPECT_EQ(box.LimitText(), said.last().at(0).toString());
}

INSTANTIATE_TEST_SUITE_P(Cases, ByteLimit, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

void Key(QWidget& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&box, &press);
}
void Undo(QWidget& box) { Key(box, Qt::Key_Z, Qt::ControlModifier); }
void Redo(QWidget& box) { Key(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

struct PasteCase {
    const char* name;
    int limit;
    const char* loaded;
    int selectionStart;   // characters; the cursor when nothing is selected
    int selectionLength;  // 0: nothing selected, paste at the cursor
    const char* pasted;
    const char* expected;
    int refusals;
};

// The pasted text replaces exactly the selection (or goes in at the cursor), whatever the texts
// have in common: a paste ending like the text it replaces keeps its own characters.
const PasteCase kPasteCases[] = {
    // 24 bytes (company name): the paste ends with the text it replaces.
    {"CompanyNameOverAllCutAtTheLastWholeCharacter", 24, "山田商事株式会社", 0, 8,
     "青空ホールディングス山田商事株式会社", "青空ホールディングス山田", 1},
    {"OverAllOneByteTooMany", 24, "山田", 0, 2, "あいうえおかきくけこさしx", "あいうえおかきくけこさし", 1},
    {"OverAllOneDoubleByteTooMany", 24, "山田", 0, 2, "あいうえおかきくけこさしす", "あいうえおかきくけこさし", 1},
    {"OverTheEndKeepsTheStart", 24, "山田商事株式会社", 4, 4, "ホールディングス株式会社", "山田商事ホールディングス",
     1},
    {"OverTheMiddleKeepsBothSides", 24, "山田商事株式会社", 2, 2, "ホールディングス商事", "山田ホールディン株式会社",
     1},
    {"AtTheCursorOneDoubleByteTooMany", 24, "あいうえおかきくけこさ", 11, 0, "しす", "あいうえおかきくけこさし", 1},
    {"AtTheCursorWithADoubleByteWhereOneByteIsLeft", 24, "aあいうえおかきくけこさ", 12, 0, "し",
     "aあいうえおかきくけこさ", 1},
    {"OverASelectionThatFits", 24, "山田商事株式会社", 0, 4, "青空", "青空株式会社", 0},
    // 7 bytes.
    {"SevenOverAllOneByteTooMany", 7, "abc", 0, 3, "abcdefgh", "abcdefg", 1},
    {"SevenOverAllOneDoubleByteTooMany", 7, "ｱｲｳ", 0, 3, "あいうえ", "あいう", 1},
    {"SevenAtTheCursorInTheMiddle", 7, "abcd", 2, 0, "あい", "abあcd", 1},
    {"SevenOverTheTailSameAsThePaste", 7, "abcdefg", 4, 3, "xyzefg", "abcdxyz", 1},
    // 4 bytes (phone): "555" and "12345" share their last character.
    {"PhoneOverAll", 4, "555", 0, 3, "12345", "1234", 1},
    {"PhoneOverTheMiddle", 4, "5555", 1, 2, "123", "5125", 1},
    {"PhoneAtTheCursor", 4, "555", 3, 0, "12", "5551", 1},
    {"PhoneWithADoubleByteWhereOneByteIsLeft", 4, "555", 3, 0, "５", "555", 1},
};

class Paste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(Paste, ReplacesTheSelectionOrGoesInAtTheCursor) {
    const PasteCase& c = GetParam();
    QWidget parent;
    LabeledEdit box(QStringLiteral("x"), &parent);
    box.SetMaxBytes(c.limit);
    box.SetCp932Text(ToCp932(QString::fromUtf8(c.loaded)).value());
    QSignalSpy refused(box.findChild<Cp932Validator*>(), &Cp932Validator::Refused);
    if (c.selectionLength > 0)
        box.setSelection(c.selectionStart, c.selectionLength);
    else
        box.setCursorPosition(c.selectionStart);
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    Key(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QString::fromUtf8(c.expected));
    EXPECT_EQ(box.Cp932Text(), ToCp932(QString::fromUtf8(c.expected)).value());
    EXPECT_EQ(refused.count(), c.refusals);
}

INSTANTIATE_TEST_SUITE_P(Cases, Paste, ::testing::ValuesIn(kPasteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 本, a byte 0x80 that CP932 does not map, 店: the box shows U+FFFD for it.
const std::string kOddBranch("\x96\x7B\x80\x93\x58", 5);

TEST(LabeledEdit, UndoAndRedoNeverLoseTheBytesOfAnOddCharacter) {
    QWidget parent;
    LabeledEdit box(QStringLiteral("x"), &parent);
    box.SetMaxBytes(20);
    box.SetCp932Text(kOddBranch);
    EXPECT_EQ(box.text(), QStringLiteral("本\uFFFD店"));

    box.setCursorPosition(2);
    Key(box, Qt::Key_Backspace);  // the odd character goes
    EXPECT_EQ(box.Cp932Text(), std::string("\x96\x7B\x93\x58", 4));
    Undo(box);
    EXPECT_EQ(box.text(), QStringLiteral("本\uFFFD店"));
    EXPECT_EQ(box.Cp932Text(), kOddBranch);
    Redo(box);
    EXPECT_EQ(box.Cp932Text(), std::string("\x96\x7B\x93\x58", 4));
    Undo(box);

    // Edits beside the odd character are taken, and it keeps its byte.
    box.end(false);
    Key(box, Qt::Key_Backspace);
    EXPECT_EQ(box.Cp932Text(), std::string("\x96\x7B\x80", 3));
    Key(box, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_EQ(box.Cp932Text(), std::string("\x96\x7B\x80x", 4));
    box.home(false);
    Key(box, Qt::Key_Delete);
    EXPECT_EQ(box.Cp932Text(), std::string("\x80x", 2));
    Undo(box);
    Undo(box);
    Undo(box);
    EXPECT_EQ(box.Cp932Text(), kOddBranch);
}

TEST(LabeledEdit, TwoOddCharactersKeepTheirOwnBytes) {
    QWidget parent;
    LabeledEdit box(QStringLiteral("x"), &parent);
    // a, 0x80, b, 0x85 0x40 (a lead byte and a trail byte with no character), c.
    const std::string loaded(
        "a\x80"
        "b\x85\x40"
        "c",
        6);
    box.SetCp932Text(loaded);
    box.setCursorPosition(2);
    Key(box, Qt::Key_Backspace);  // the first odd character goes
    EXPECT_EQ(box.Cp932Text(), std::string("ab\x85\x40"
                                           "c",
                                           5));
    box.end(false);
    Key(box, Qt::Key_Backspace);
    EXPECT_EQ(box.Cp932Text(), std::string("ab\x85\x40", 4));
    Undo(box);
    Undo(box);
    EXPECT_EQ(box.Cp932Text(), loaded);
}

TEST(LabeledEdit, UndoAndRedoAfterARefusedEdit) {
    QWidget parent;
    LabeledEdit box(QStringLiteral("x"), &parent);
    box.SetMaxBytes(4);
    box.SetCp932Text("abc");
    QSignalSpy refused(box.findChild<Cp932Validator*>(), &Cp932Validator::Refused);
    box.end(false);
    Key(box, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("d"));
    Key(box, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("e"));  // refused at the limit
    EXPECT_EQ(box.text(), QStringLiteral("abcd"));
    EXPECT_EQ(refused.count(), 1);
    Undo(box);
    EXPECT_EQ(box.text(), QStringLiteral("abc"));
    Redo(box);
    EXPECT_EQ(box.text(), QStringLiteral("abcd"));
    Key(box, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("e"));  // still refused after a redo
    EXPECT_EQ(box.text(), QStringLiteral("abcd"));
    EXPECT_EQ(refused.count(), 2);

    // An undone deletion brings a loaded text back whole even above the limit, and the limit
    // then still holds.
    box.SetCp932Text("abcdef");
    box.end(false);
    Key(box, Qt::Key_Backspace);
    Undo(box);
    EXPECT_EQ(box.text(), QStringLiteral("abcdef"));
    EXPECT_EQ(box.Cp932Text(), "abcdef");
    Key(box, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_EQ(box.text(), QStringLiteral("abcdef"));
    EXPECT_EQ(refused.count(), 3);
}

TEST(LabeledEdit, ALoadedTextOfFortyThousandCharactersIsNeverShortened) {
    QWidget parent;
    LabeledEdit box(QStringLiteral("x"), &parent);
    box.SetMaxBytes(24);
    std::string loaded;
    for (int i = 0; i < 40000; ++i) loaded += "\x82\xA0";  // あ
    box.SetCp932Text(loaded);
    EXPECT_EQ(box.text().size(), 40000);
    box.end(false);
    Key(box, Qt::Key_Backspace);
    EXPECT_EQ(box.text().size(), 39999);
    EXPECT_EQ(box.Cp932Text(), loaded.substr(0, loaded.size() - 2));
    Undo(box);
    EXPECT_EQ(box.Cp932Text(), loaded);
}

}  // namespace
}  // namespace orvik::qt
