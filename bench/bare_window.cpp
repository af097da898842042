// A bare Qt 6 window program: the yardstick for the program's start-up time and memory. With
// ORVIK_FIRST_FRAME set it reports its first frame exactly as the program does (qt/startup/FirstFrameReport.h)
// and ends. Built twice: bare_window shows an empty window; bare_text_window (ORVIK_BARE_TEXT) shows
// one line of Japanese in the program's window face, the least that any window with Japanese text
// pays: fontconfig's set-up, the font file, FreeType and HarfBuzz.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstdlib>

#include "qt/startup/FirstFrameReport.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(457, 496);
#ifdef ORVIK_BARE_TEXT
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    auto* label = new QLabel(QStringLiteral("総合振込依頼書　ｶﾌﾞｼｷｶﾞｲｼｬ　1,234円"), &window);
    label->setFont(font);
    window.setCentralWidget(label);
#endif
    orvik::qt::FirstFrameReport report(window, std::getenv("ORVIK_FIRST_FRAME"));
    if (std::getenv("ORVIK_FIRST_FRAME")) app.installEventFilter(&report);
    window.show();
    return app.exec();
}
