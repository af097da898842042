// A bare Qt 6 window program: the yardstick for the program's start-up time and memory. With
// ORVIK_FIRST_FRAME set it reports its first frame exactly as the program does (qt/FirstFrameReport.h)
// and ends.
#include <QApplication>
#include <QMainWindow>
#include <cstdlib>

#include "qt/FirstFrameReport.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(457, 496);
    orvik::qt::FirstFrameReport report(window, std::getenv("ORVIK_FIRST_FRAME"));
    if (std::getenv("ORVIK_FIRST_FRAME")) app.installEventFilter(&report);
    window.show();
    return app.exec();
}
