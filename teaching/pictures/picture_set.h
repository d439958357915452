// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every picture file the program reads from res/, with the drawing that makes it.

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace Art {

struct PictureFile {
    QString name;     // file name inside res/
    int exerciseKind; // 1..3 for the exercise pictures, 0 otherwise
    std::function<QImage()> draw;
};

std::vector<PictureFile> AllPictures();

} // namespace Art
