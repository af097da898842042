// The labelled edit box keeps the exact bytes of a fill until the user edits it; after an edit,
// handlers of both change signals read the edited text.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>

#include <string>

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

}  // namespace
}  // namespace orvik::qt
