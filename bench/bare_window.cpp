// A bare Qt 6 window program: the yardstick for the program's start-up time and memory.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(457, 496);
    window.show();
    return app.exec();
}
