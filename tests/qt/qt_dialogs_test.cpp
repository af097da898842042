// The Qt dialogs: real message boxes with the program's button captions and answers, the file
// filter in Qt's form, and the help viewer with and without its file.
#include "qt/QtDialogs.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "qt/HelpViewer.h"
#include "support/TempFolder.h"

namespace orvik::qt {
namespace {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
};

// Shows a box and acts on it from inside its exec(): `act` gets the open box.
MsgAnswer ShowAndAct(QtDialogs& dialogs, const MessageRequest& request, SeenBox& seen,
                     const std::function<void(QMessageBox&)>& act) {
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
        seen.buttons.sort();
        if (box->defaultButton()) seen.defaultButton = box->defaultButton()->text();
        act(*box);
    });
    return dialogs.ShowMessage(request);
}

QAbstractButton* ButtonNamed(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text) return button;
    return nullptr;
}

TEST(QtDialogs, MessageBoxesShowTheProgramsButtonsAndAnswer) {
    QtDialogs dialogs("orvik");
    const struct {
        const char* name;
        MessageRequest request;
        const char* press;  // button caption to click, or nullptr for Escape
        MsgAnswer answer;
        QStringList buttons;
        QString defaultButton;
        QMessageBox::Icon icon;
    } cases[] = {
        {"yes",
         {"終了しますか？", "警告", MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::Yes},
         "はい(&Y)",
         MsgAnswer::Yes,
         {"いいえ(&N)", "はい(&Y)"},
         "はい(&Y)",
         QMessageBox::Warning},
        {"no",
         {"終了しますか？", "警告", MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::Yes},
         "いいえ(&N)",
         MsgAnswer::No,
         {"いいえ(&N)", "はい(&Y)"},
         "はい(&Y)",
         QMessageBox::Warning},
        {"escape on yes/no",
         {"x", "警告", MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::No},
         nullptr,
         MsgAnswer::No,
         {"いいえ(&N)", "はい(&Y)"},
         "いいえ(&N)",
         QMessageBox::Warning},
        {"escape on ok/cancel",
         {"x", "警告", MsgIcon::Warning, MsgButtons::OkCancel, MsgAnswer::Ok},
         nullptr,
         MsgAnswer::Cancel,
         {"OK", "キャンセル"},
         "OK",
         QMessageBox::Warning},
        {"ok",
         {"x", "警告", MsgIcon::Warning, MsgButtons::OkCancel, MsgAnswer::Ok},
         "OK",
         MsgAnswer::Ok,
         {"OK", "キャンセル"},
         "OK",
         QMessageBox::Warning},
        {"information",
         {"x", "情報", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok},
         nullptr,
         MsgAnswer::Ok,
         {"OK"},
         "OK",
         QMessageBox::Information},
        {"stop",
         {"x", "orvik", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok},
         "OK",
         MsgAnswer::Ok,
         {"OK"},
         "OK",
         QMessageBox::Critical},
        {"plain",
         {"x", "orvik", MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok},
         "OK",
         MsgAnswer::Ok,
         {"OK"},
         "OK",
         QMessageBox::NoIcon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SeenBox seen;
        const MsgAnswer answer = ShowAndAct(dialogs, c.request, seen, [&](QMessageBox& box) {
            if (c.press) {
                QAbstractButton* button = ButtonNamed(box, QString::fromUtf8(c.press));
                ASSERT_NE(button, nullptr);
                button->click();
            } else {
                QTest::keyClick(&box, Qt::Key_Escape);
            }
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen.title, QString::fromStdString(c.request.caption));
        EXPECT_EQ(seen.text, QString::fromStdString(c.request.text));
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
    }
}

TEST(QtDialogs, CarriageReturnsBreakLines) { EXPECT_EQ(MessageText("a\r\rb\r\nc\nd"), QStringLiteral("a\n\nb\nc\nd")); }

TEST(QtDialogs, FiltersInQtForm) {
    EXPECT_EQ(QtNameFilters("総合振込みデータ(*.orv)|*.orv"), QStringList{QStringLiteral("総合振込みデータ(*.orv)")});
    EXPECT_EQ(QtNameFilters("テキスト|*.txt;*.csv|すべて|*.*"),
              (QStringList{QStringLiteral("テキスト (*.txt *.csv)"), QStringLiteral("すべて (*.*)")}));
}

TEST(HelpViewer, OpensTheFileAtItsStartOrSaysItIsMissing) {
    test::TempFolder folder;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());

    HelpViewer viewer;
    viewer.Open(QStringLiteral("orvik.hlp"));
    EXPECT_FALSE(viewer.Loaded());
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains(QStringLiteral("orvik.hlp")));
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains(QStringLiteral("見つかりません")));

    std::filesystem::copy_file(std::filesystem::path(ORVIK_DATA_DIR) / "orvik.hlp", folder.File("orvik.hlp"));
    viewer.Open(QStringLiteral("orvik.hlp"));
    EXPECT_TRUE(viewer.Loaded());
    EXPECT_TRUE(viewer.Browser()->toPlainText().startsWith(QStringLiteral("ヌベラ ヘルプ")));
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains(QStringLiteral("振込先追加")));
    EXPECT_EQ(viewer.Browser()->textCursor().position(), 0);
    EXPECT_FALSE(viewer.testAttribute(Qt::WA_QuitOnClose));

    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace orvik::qt
