// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every picture of the program into the folder given on the command line, as 24-bit
// BMP files. With --overlay DIR it also writes PNG copies into DIR, the exercise pictures
// with the controls of their kind outlined, for checking the drawing by eye. With
// --icons DIR alone it writes the desktop icon there instead, kalvoren-SIZE.png.

#include "teaching/pictures/exercise_pictures.h"
#include "teaching/pictures/picture_set.h"
#include "teaching/pictures/program_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString overlayDir;
    const int overlayAt = int(args.indexOf(QStringLiteral("--overlay")));
    if (overlayAt >= 0 && overlayAt + 1 < args.size()) {
        overlayDir = args.at(overlayAt + 1);
        args.remove(overlayAt, 2);
    }
    QTextStream err(stderr);
    if (args.size() == 2 && args.at(0) == QStringLiteral("--icons")) {
        const QDir icons(args.at(1));
        if (!QDir().mkpath(icons.path())) {
            err << "cannot create the icon folder\n";
            return 1;
        }
        for (int size : Art::ProgramIconSizes()) {
            const QString name = icons.filePath(QStringLiteral("kalvoren-%1.png").arg(size));
            if (!Art::DrawProgramIcon(size).save(name, "PNG")) {
                err << "cannot write " << name << "\n";
                return 1;
            }
        }
        return 0;
    }
    if (args.size() != 1) {
        err << "usage: kalvoren-gen-pictures OUTPUT_DIR [--overlay PNG_DIR]\n"
               "       kalvoren-gen-pictures --icons ICON_DIR\n";
        return 2;
    }
    const QDir out(args.at(0));
    if (!QDir().mkpath(out.path()) || (!overlayDir.isEmpty() && !QDir().mkpath(overlayDir))) {
        err << "cannot create the output folder\n";
        return 1;
    }
    for (const Art::PictureFile& file : Art::AllPictures()) {
        const QImage image = file.draw();
        // BMP drops the alpha channel and writes 24 bits per pixel.
        if (!image.convertToFormat(QImage::Format_RGB32).save(out.filePath(file.name), "BMP")) {
            err << "cannot write " << out.filePath(file.name) << "\n";
            return 1;
        }
        if (overlayDir.isEmpty())
            continue;
        QString base = file.name;
        base.chop(4);
        const QDir pngs(overlayDir);
        image.save(pngs.filePath(base + QStringLiteral(".png")), "PNG");
        if (file.exerciseKind > 0)
            Art::OverlayControls(image, file.exerciseKind)
                .save(pngs.filePath(base + QStringLiteral("_overlay.png")), "PNG");
    }
    return 0;
}
