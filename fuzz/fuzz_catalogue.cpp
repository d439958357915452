// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: any bytes as a caption catalogue file.
//
// Property, beyond no crash and no sanitizer finding: the bytes are written to a file and
// loaded as the program loads its catalogue. Let T be the bytes before the first NUL (all
// of them when there is none). Then
//   - loading succeeds, and the loaded lines are those that SplitLines gives for the bytes;
//   - no line holds CR, LF or NUL;
//   - reading T from its start, each line stands there, followed by its line end: CR LF
//     where a CR is directly followed by LF, else the single CR or LF. Every line but the
//     last has a line end; the last one has one or ends T, and a last line that ends T
//     is not empty (a line end at the very end of the text makes no further line);
//   - the walk ends exactly at the end of T, so the lines joined with their line ends give
//     back T, and T empty gives no line;
//   - the first lines decode for display, and a lookup outside 0..Count()-1 throws
//     std::out_of_range.

#include "catalogue/caption_catalogue.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

std::unique_ptr<QTemporaryDir> g_folder;
QString g_path;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "catalogue property broken: %s\n", what);
    std::abort();
}

void Check(bool condition, const char* what) {
    if (!condition) {
        Fail(what);
    }
}

bool Throws(const CaptionCatalogue& catalogue, int line) {
    try {
        catalogue.Bytes(line);
    } catch (const std::out_of_range&) {
        return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A file system in memory where there is one: the file is written for every input.
    const QString shm = QStringLiteral("/dev/shm");
    g_folder = QDir(shm).exists() ? std::make_unique<QTemporaryDir>(shm + "/kalvoren-fuzz-XXXXXX")
                                  : std::make_unique<QTemporaryDir>();
    if (!g_folder->isValid()) {
        g_folder = std::make_unique<QTemporaryDir>();
    }
    Check(g_folder->isValid(), "no temporary folder");
    g_path = g_folder->filePath(QStringLiteral("captions_hu.txt"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(g_path);
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the file");
        Check(file.write(bytes) == bytes.size(), "cannot write the file");
    }

    CaptionCatalogue catalogue;
    Check(catalogue.LoadFile(g_path), "loading a readable file failed");
    const QList<QByteArray> split = CaptionCatalogue::SplitLines(bytes);
    Check(catalogue.Count() == split.size(), "the file and the bytes give different lines");

    const qsizetype nul = bytes.indexOf('\0');
    const QByteArray text = nul < 0 ? bytes : bytes.left(nul);

    qsizetype at = 0;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const QByteArray& line = catalogue.Bytes(i);
        Check(line == split[i], "the file and the bytes give different lines");
        Check(!line.contains('\r') && !line.contains('\n') && !line.contains('\0'),
              "a line holds a line end or NUL");
        Check(text.mid(at, line.size()) == line, "a line is not where the text has it");
        at += line.size();
        const bool last = i + 1 == catalogue.Count();
        if (at < text.size() && text.at(at) == '\r') {
            at += (at + 1 < text.size() && text.at(at + 1) == '\n') ? 2 : 1;
        } else if (at < text.size() && text.at(at) == '\n') {
            at += 1;
        } else {
            Check(last, "a line before the last has no line end");
            Check(at == text.size(), "the last line stops before the end of the text");
            Check(!line.isEmpty(), "an empty last line without a line end");
        }
        // Decoding any bytes must work. Each decoding opens a converter, which costs more
        // than the rest together: the first lines suffice.
        if (i < 4) {
            const QString shown = catalogue.Line(i);
            Check(line.isEmpty() == shown.isEmpty(), "a line decodes to nothing or to something");
        }
    }
    Check(at == text.size(), "the lines and their ends do not give back the whole text");

    Check(Throws(catalogue, -1), "line -1 exists");
    Check(Throws(catalogue, catalogue.Count()), "a line after the last exists");
    return 0;
}
