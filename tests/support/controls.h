// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's controls as its tests reach them: by the object names of the window design,
// never through members of the window class. A control that is missing, or is not of the
// type asked for, ends the test program with its name; nothing goes on with a null control.

#include <QLatin1String>
#include <QObject>
#include <QtGlobal>

template <class T> T* Control(const QObject& window, const char* name) {
    T* control = window.findChild<T*>(QLatin1String(name));
    if (control == nullptr) {
        qFatal("%s has no %s named \"%s\"", window.metaObject()->className(),
               T::staticMetaObject.className(), name);
    }
    return control;
}
