// SPDX-License-Identifier: GPL-3.0-or-later
// Renders pages of a PDF file to PNG pictures, for looking at the generated documents:
//
//   kalvoren-pdf-pages FILE.pdf OUTPUT_DIR [--width PIXELS] [PAGE ...]
//
// Pages count from 1; without pages every page is rendered. The pictures are named after
// the file and the page: Help_hu-p03.png.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QTextStream>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    int width = 1240;
    const int widthAt = int(args.indexOf(QStringLiteral("--width")));
    if (widthAt >= 0 && widthAt + 1 < args.size()) {
        width = args.at(widthAt + 1).toInt();
        args.remove(widthAt, 2);
    }
    if (args.size() < 2 || width < 100) {
        err << "usage: kalvoren-pdf-pages FILE.pdf OUTPUT_DIR [--width PIXELS] [PAGE ...]\n";
        return 2;
    }
    QPdfDocument document;
    if (document.load(args.at(0)) != QPdfDocument::Error::None) {
        err << "cannot open " << args.at(0) << "\n";
        return 1;
    }
    const QDir out(args.at(1));
    QDir().mkpath(out.path());
    QList<int> pages;
    for (int i = 2; i < args.size(); ++i) {
        pages << args.at(i).toInt();
    }
    if (pages.isEmpty()) {
        for (int page = 1; page <= document.pageCount(); ++page) {
            pages << page;
        }
    }
    const QString base = QFileInfo(args.at(0)).completeBaseName();
    for (int page : pages) {
        if (page < 1 || page > document.pageCount()) {
            err << "no page " << page << "\n";
            return 2;
        }
        const QSizeF points = document.pagePointSize(page - 1);
        const QSize size(width, qRound(width * points.height() / points.width()));
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawImage(0, 0, document.render(page - 1, size));
        painter.end();
        const QString name =
            QStringLiteral("%1-p%2.png").arg(base).arg(page, 2, 10, QLatin1Char('0'));
        if (!image.save(out.filePath(name))) {
            err << "cannot write " << out.filePath(name) << "\n";
            return 1;
        }
    }
    return 0;
}
