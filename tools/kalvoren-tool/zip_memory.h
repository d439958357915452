// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// minizip's file functions over a byte array in memory, so that a spreadsheet (a zip
// archive) is read, or packed, without a file on disk.

#include <QByteArray>

#include <ioapi.h>

namespace ZipMemory {

// The bytes an archive reads from or writes to, and where it stands in them.
struct Stream {
    QByteArray* bytes = nullptr;
    qsizetype position = 0;
};

// Functions for unzOpen2_64 / zipOpen2_64 whose "path" is a Stream*. Reading never goes
// past the end; writing grows the array.
zlib_filefunc64_def Functions();

} // namespace ZipMemory
