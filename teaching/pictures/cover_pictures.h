// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sign-in title picture and the about picture, one of each per language.

#include "teaching/pictures/picture_kit.h"

#include <QImage>

namespace Art {

inline constexpr int TitlePictureWidth = 410;
inline constexpr int TitlePictureHeight = 201;
inline constexpr int AboutPictureWidth = 570;
inline constexpr int AboutPictureHeight = 359;

// Sits under the title labels of the white sign-in panel, so its top edge is white.
QImage DrawTitlePicture(Language language);
QImage DrawAboutPicture(Language language);

} // namespace Art
