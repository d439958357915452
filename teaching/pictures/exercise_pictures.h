// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures beneath the main window's controls, one per exercise kind. They are drawn in
// window coordinates: the picture's top-left pixel lies at window point (-1, 144), so window
// point (x, y) is picture pixel (x + 1, y - 144).

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

namespace Art {

inline constexpr int ExercisePictureWidth = 1024;
inline constexpr int ExercisePictureHeight = 623;
inline constexpr QPoint ExercisePictureOrigin{-1, 144};

QImage DrawExercisePicture(int kind);

struct ControlRect {
    QString name;
    QRect rect; // window coordinates
};

// The controls that lie over the picture of the kind (CheckGrid included, since the
// instructor may show it); the illustration keeps clear of all of them.
std::vector<ControlRect> ControlRects(int kind);

// A copy of the picture with the controls of its kind outlined in red, and the rows that the
// window never shows greyed, for checking the layout by eye.
QImage OverlayControls(const QImage& picture, int kind);

} // namespace Art
