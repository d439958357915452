// SPDX-License-Identifier: GPL-3.0-or-later
#include "teaching/pictures/picture_set.h"

#include "teaching/pictures/cover_pictures.h"
#include "teaching/pictures/exercise_pictures.h"

namespace Art {

// Builds the list of picture files, each name paired with a function that draws it: title and
// about pictures for each language, then the exercise pictures. Nothing is drawn here; the caller
// pays for a picture only on calling its draw.
std::vector<PictureFile> AllPictures() {
    std::vector<PictureFile> files;
    // The language suffixes are those of the catalogues' second line.
    const std::pair<const char*, Language> languages[] = {{"_hu", Language::Hungarian},
                                                          {"_en", Language::English}};
    for (const auto& [suffix, language] : languages) {
        // The drawing functions outlive the loop, so they capture this copy by value.
        const Language l = language;
        files.push_back({QStringLiteral("Titlekicsi%1.bmp").arg(QLatin1String(suffix)), 0,
                         [l] { return DrawTitlePicture(l); }});
        files.push_back({QStringLiteral("about%1.bmp").arg(QLatin1String(suffix)), 0,
                         [l] { return DrawAboutPicture(l); }});
    }
    for (int kind = 1; kind <= 3; ++kind)
        files.push_back({QStringLiteral("Feladat%1.bmp").arg(kind), kind,
                         [kind] { return DrawExercisePicture(kind); }});
    return files;
}

} // namespace Art
