// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's pictures are BMP files. Reading them as BMP straight away spares the
// image reader loading every installed image plugin to ask whether it reads the file,
// which costs start-up time; it still lists the plugins once.

#include <QImage>
#include <QString>

// The picture, or a null image when the file cannot be read as a BMP picture or holds
// fewer rows than its header promises.
QImage ReadBitmapFile(const QString& path);

// The same, and when it is null, why, in the run's language: the file cannot be opened
// (it does not exist), or it is no picture that can be read.
QImage ReadPicture(const QString& path, QString& problem);
