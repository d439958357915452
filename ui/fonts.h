// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fonts by face name and character height in pixels. Where Verdana, MS Sans Serif or
// Courier New are missing, the fonts of the build's font packages stand in.

#include <QFont>
#include <QString>

struct FontSpec {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Registers the stand-ins once; called at start-up and by the window tests.
void InstallFontSubstitutes();

QFont PixelFont(const QString& face, int pixels, FontSpec spec = {});

inline QFont Verdana(int pixels, FontSpec spec = {}) {
    return PixelFont(QStringLiteral("Verdana"), pixels, spec);
}
inline QFont MsSansSerif(int pixels, FontSpec spec = {}) {
    return PixelFont(QStringLiteral("MS Sans Serif"), pixels, spec);
}
inline QFont CourierNew(int pixels, FontSpec spec = {}) {
    return PixelFont(QStringLiteral("Courier New"), pixels, spec);
}
