#include "ui/bitmap_file.h"

#include <QImageReader>

QImage ReadBitmapFile(const QString& path) {
    QImageReader reader(path, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
