// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon for the desktop: the junction seen from above, a main-road car
// passing and a minor-road car waiting at the give-way line, on a rounded tile.

#include <QImage>

#include <vector>

namespace Art {

// The icon at size x size pixels, with transparency around the tile.
QImage DrawProgramIcon(int size);

// The sizes installed for the desktop's icon theme.
inline const std::vector<int>& ProgramIconSizes() {
    static const std::vector<int> sizes{48, 64, 128, 256};
    return sizes;
}

} // namespace Art
