/*
 * Picks the path of a data file from two places relative to the program's folder; when neither has
 * it, the path beside the program is returned.
 */
#include "qt/adapters/ShippedFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

namespace orvik::qt {

std::string ShippedFilePath(const char* name) {
    const QString dir = QCoreApplication::applicationDirPath();
    QString path = dir + QStringLiteral("/") + QString::fromUtf8(name);
    const QString installed = dir + QStringLiteral("/../../share/orvik/") + QString::fromUtf8(name);
    // Resolves the ".." steps and any symbolic links.
    if (!QFileInfo::exists(path) && QFileInfo::exists(installed)) path = QFileInfo(installed).canonicalFilePath();
    return path.toStdString();
}

}  // namespace orvik::qt
