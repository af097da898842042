#pragma once
// Finds a window's control by its object name, the name the window's layout gives it ("LabeledEdit1",
// "StringGrid1", the menu item "N4"). The control must be the window's own, not one of a window that
// is its child (the dialogs opened over it), and the only one of that name and type: otherwise the
// test fails at the caller's line, naming what was looked for, and the lookup throws.
#include <gtest/gtest.h>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QWidget>

#include <source_location>
#include <stdexcept>
#include <string>

namespace orvik::test {

// Whether `object` belongs to `window` and to no window between them. A menu is a window in Qt's
// terms, but belongs to the window whose menu bar holds it.
inline bool BelongsTo(const QObject& window, const QObject* object) {
    for (const QObject* up = object->parent(); up; up = up->parent()) {
        if (up == &window) return true;
        if (up->isWidgetType() && static_cast<const QWidget*>(up)->isWindow() && !qobject_cast<const QMenu*>(up))
            return false;
    }
    return false;
}

template <class T>
T* Named(const QObject& window, const char* objectName, std::source_location where = std::source_location::current()) {
    QList<T*> found;
    for (T* candidate : window.findChildren<T*>(QString::fromLatin1(objectName)))
        if (BelongsTo(window, candidate)) found.push_back(candidate);
    if (found.size() == 1) return found.front();
    const std::string message = std::string(found.isEmpty() ? "no " : std::to_string(found.size()) + " controls ") +
                                T::staticMetaObject.className() + " named \"" + objectName + "\" in the " +
                                window.metaObject()->className();
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << message;
    throw std::logic_error(message);
}

}  // namespace orvik::test
