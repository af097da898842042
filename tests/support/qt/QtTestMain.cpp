// main() of the Qt tests: a QApplication on the platform given by QT_QPA_PLATFORM (offscreen under
// ctest), the program's mapping of the design faces, then every GoogleTest test.
#include <gtest/gtest.h>
#include <QApplication>

#include "qt/adapters/Fonts.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orvik::qt::MapDesignFaces();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
