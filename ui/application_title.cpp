// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application_title.h"

namespace {
// The one stored title, built on first use and returned by reference so that the setter can assign
// to it.
QString& Title() {
    static QString title = InitialApplicationTitle;
    return title;
}
} // namespace

QString ApplicationTitle() {
    return Title();
}
void SetApplicationTitle(const QString& title) {
    Title() = title;
}
