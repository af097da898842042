/*
 * Shows a local HTML file in a separate window, or a message in its place when the file cannot be
 * opened. Each Open reads the file again and brings the window to the front.
 */
#include "qt/adapters/HelpViewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "qt/adapters/Fonts.h"

namespace orvik::qt {

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("ヌベラ ヘルプ"));
    // The program ends with its main window, whether the help is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(WindowFont(14));
    browser_->setOpenExternalLinks(false);
    browser_->setOpenLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 560);
}

void HelpViewer::Open(const QString& helpFile) {
    // An absolute path is used as it is; the current folder counts only for relative ones.
    const QFileInfo info(QDir::current(), helpFile);
    QFile file(info.absoluteFilePath());
    loaded_ = info.isFile() && file.open(QIODevice::ReadOnly);
    if (loaded_) {
        // Lets relative links and images be found in the help file's own folder.
        browser_->setSearchPaths({info.absolutePath()});
        browser_->document()->setBaseUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
        browser_->setHtml(QString::fromUtf8(file.readAll()));
        browser_->moveCursor(QTextCursor::Start);
    } else {
        // Both names are escaped so that characters such as < appear literally.
        browser_->setHtml(QStringLiteral("<h2>ヘルプファイルが見つかりません</h2>"
                                         "<p>ヘルプファイル <b>%1</b> を開けませんでした。</p>"
                                         "<p>探した場所: %2</p>")
                              .arg(helpFile.toHtmlEscaped(), info.absoluteFilePath().toHtmlEscaped()));
    }
    // Centres the window only when it is hidden, so an open one stays where the user moved it.
    if (!isVisible()) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

}  // namespace orvik::qt
