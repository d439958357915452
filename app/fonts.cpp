#include "app/fonts.h"

#include <QFontDatabase>
#include <QStringList>

void InstallFontSubstitutes() {
    // Later calls return at once, so PixelFont() can call this for every font.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    const QStringList families = QFontDatabase::families();
    auto substitute = [&](const QString& face, const QStringList& standIns) {
        if (families.contains(face)) {
            return;
        }
        QFont::insertSubstitutions(face, standIns);
    };
    // DejaVu Sans is as wide and open as Verdana, so texts keep their room.
    substitute(QStringLiteral("Verdana"), QStringList{QStringLiteral("DejaVu Sans")});
    substitute(QStringLiteral("MS Sans Serif"),
               QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    substitute(QStringLiteral("Courier New"),
               QStringList{QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}

QFont PixelFont(const QString& face, int pixels, FontSpec spec) {
    InstallFontSubstitutes();
    QFont font(face);
    // The size must be above zero; Qt ignores other values with a warning.
    font.setPixelSize(pixels);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
