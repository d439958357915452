// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's control by its object name (the name of the window's design), for the tests,
// benchmarks and fuzz targets that drive a window from outside. A control that is not
// there, or not of the type asked for, ends the program with its name: a window that has
// lost a control is a fault of the window, not a case to go on with.

#include <QLatin1String>
#include <QObject>
#include <QtGlobal>

template <class T> T* Control(const QObject& window, const char* name) {
    T* control = window.findChild<T*>(QLatin1String(name));
    if (!control) {
        qFatal("%s has no control %s of the type asked for", qPrintable(window.objectName()), name);
    }
    return control;
}
