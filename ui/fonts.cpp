// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace {
// Each face with the installed fonts that stand in for it, best first.
struct StandIn {
    QString face;
    QStringList standIns;
};

const QList<StandIn>& StandIns() {
    // DejaVu Sans is as wide and open as Verdana, so texts keep their room.
    static const QList<StandIn> list{
        {QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("MS Sans Serif"),
         {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Courier New"),
         {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}},
    };
    return list;
}

// The family that is actually used for each face: the face itself where it is installed,
// else its first installed stand-in. Resolving it once here spares every font of the
// windows the toolkit's search for a missing family, which is slow at start-up.
QHash<QString, QString>& Resolved() {
    static QHash<QString, QString> resolved;
    return resolved;
}
} // namespace

void InstallFontSubstitutes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    const QStringList families = QFontDatabase::families();
    for (const StandIn& entry : StandIns()) {
        QString family = entry.face;
        if (!families.contains(entry.face)) {
            // Fonts asked for by the face's name elsewhere find the stand-ins too.
            QFont::insertSubstitutions(entry.face, entry.standIns);
            for (const QString& standIn : entry.standIns) {
                if (families.contains(standIn)) {
                    family = standIn;
                    break;
                }
            }
        }
        Resolved().insert(entry.face, family);
    }
}

QFont PixelFont(const QString& face, int pixels, FontSpec spec) {
    InstallFontSubstitutes();
    QFont font(Resolved().value(face, face));
    font.setPixelSize(pixels);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
