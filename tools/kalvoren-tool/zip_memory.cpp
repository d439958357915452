// SPDX-License-Identifier: GPL-3.0-or-later
// minizip's file functions over a byte array in memory.

#include "zip_memory.h"

#include <algorithm>
#include <cstring>

namespace ZipMemory {
namespace {

// Lets minizip work on a byte array as if it were a file. Functions hands out the table of
// callbacks; Open returns the Stream it was given as the path, and minizip passes that pointer to
// the later calls. Read, Write, Tell and Seek share the Stream's position, which starts where the
// caller left it. The caller owns the Stream and its array, so Close frees nothing.
Stream* Of(voidpf stream) {
    return static_cast<Stream*>(stream);
}

voidpf ZCALLBACK Open(voidpf /*opaque*/, const void* path, int /*mode*/) {
    return const_cast<void*>(path);
}

// Near the end fewer bytes than asked for are copied, and the count returned is how minizip learns
// of it. constData keeps an array shared with others from being copied.
uLong ZCALLBACK Read(voidpf /*opaque*/, voidpf stream, void* buffer, uLong size) {
    Stream* s = Of(stream);
    const qsizetype left = std::max<qsizetype>(0, s->bytes->size() - s->position);
    const qsizetype count = std::min<qsizetype>(left, static_cast<qsizetype>(size));
    if (count > 0) {
        std::memcpy(buffer, s->bytes->constData() + s->position, static_cast<std::size_t>(count));
        s->position += count;
    }
    return static_cast<uLong>(count);
}

uLong ZCALLBACK Write(voidpf /*opaque*/, voidpf stream, const void* buffer, uLong size) {
    Stream* s = Of(stream);
    const auto count = static_cast<qsizetype>(size);
    if (s->bytes->size() < s->position + count) {
        s->bytes->resize(s->position + count);
    }
    std::memcpy(s->bytes->data() + s->position, buffer, static_cast<std::size_t>(count));
    s->position += count;
    return size;
}

ZPOS64_T ZCALLBACK Tell(voidpf /*opaque*/, voidpf stream) {
    return static_cast<ZPOS64_T>(Of(stream)->position);
}

long ZCALLBACK Seek(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin) {
    Stream* s = Of(stream);
    qsizetype base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = s->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = s->bytes->size();
        break;
    case ZLIB_FILEFUNC_SEEK_SET:
        break;
    default:
        return -1;
    }
    // The first test refuses offsets too large for the signed cast in the second. With 100 bytes
    // and position 40, moving on by 60 is allowed and by 61 refused, leaving the position
    // unchanged.
    if (offset > static_cast<ZPOS64_T>(s->bytes->size()) + static_cast<ZPOS64_T>(base) ||
        base + static_cast<qsizetype>(offset) > s->bytes->size()) {
        return -1;
    }
    s->position = base + static_cast<qsizetype>(offset);
    return 0;
}

int ZCALLBACK Close(voidpf /*opaque*/, voidpf /*stream*/) {
    return 0;
}

int ZCALLBACK Error(voidpf /*opaque*/, voidpf /*stream*/) {
    return 0;
}

} // namespace

zlib_filefunc64_def Functions() {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = Open;
    functions.zread_file = Read;
    functions.zwrite_file = Write;
    functions.ztell64_file = Tell;
    functions.zseek64_file = Seek;
    functions.zclose_file = Close;
    functions.zerror_file = Error;
    functions.opaque = nullptr;
    return functions;
}

} // namespace ZipMemory
