// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application title: the caption of simple message boxes. Kept here rather than in
// QGuiApplication::applicationDisplayName, which Qt appends to every window title on Linux.

#include <QString>

// The title the program starts with, until the catalogue replaces it.
inline const QString InitialApplicationTitle = QStringLiteral("Kalvoren - Számítógépes feladat");

QString ApplicationTitle();
void SetApplicationTitle(const QString& title);
