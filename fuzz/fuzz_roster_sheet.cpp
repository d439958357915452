// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: a --roster FILE that is a spreadsheet, .xlsx or .ods, read in memory.
//
// An input that starts with "P" is the file itself (a zip archive starts "PK"), so damaged
// archives reach the reader as they are. Any other input is the XML of a spreadsheet that
// the target packs into an archive first, so that the XML reading gets past the archive's
// checksums: with an odd first byte an .xlsx whose parts, split at "\0\0", are the sheet,
// the shared strings, the workbook and its relationships; with an even one an .ods whose
// content.xml is the rest.
//
// Property, beyond no crash and no sanitizer finding:
//   - the reader gives an error or rows numbered from 1, rising, each with at most 1024
//     cells, every cell trimmed;
//   - the students read from those rows pass the same checks as a text list's: names
//     non-empty with single blanks inside, Neptun codes six capitals or digits, rows in
//     order; every warning names the list and a row, or says it holds no students.

#include "tools/kalvoren-tool/verify_input.h"

#include "tools/kalvoren-tool/zip_memory.h"

#include <zip.h>

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

using namespace VerifyInput;

[[noreturn]] void Fail(const std::string& what, const QByteArray& input) {
    std::fprintf(stderr, "spreadsheet property broken: %s\ninput (hex): %s\n", what.c_str(),
                 input.left(2000).toHex(' ').constData());
    std::abort();
}

// A zip archive of the named parts, stored without compression (minizip).
QByteArray Pack(const QList<std::pair<QString, QByteArray>>& parts) {
    QByteArray archive;
    ZipMemory::Stream stream{&archive, 0};
    zlib_filefunc64_def functions = ZipMemory::Functions();
    zipFile zip = zipOpen2_64(&stream, APPEND_STATUS_CREATE, nullptr, &functions);
    if (zip == nullptr) {
        return {};
    }
    for (const auto& [name, bytes] : parts) {
        if (zipOpenNewFileInZip64(zip, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0,
                                  nullptr, 0, 0, 0) != ZIP_OK) {
            zipClose(zip, nullptr);
            return {};
        }
        zipWriteInFileInZip(zip, bytes.constData(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return archive;
}

QByteArray Assemble(const QByteArray& input) {
    const QByteArray rest = input.mid(1);
    if ((static_cast<unsigned char>(input.front()) & 1U) == 0) {
        return Pack({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                     {QStringLiteral("content.xml"), rest}});
    }
    QList<QByteArray> parts;
    qsizetype start = 0;
    while (parts.size() < 3) {
        const qsizetype end = rest.indexOf(QByteArray("\0\0", 2), start);
        if (end < 0) {
            break;
        }
        parts.append(rest.mid(start, end - start));
        start = end + 2;
    }
    parts.append(rest.mid(start));
    QList<std::pair<QString, QByteArray>> files{
        {QStringLiteral("xl/worksheets/sheet1.xml"), parts[0]}};
    if (parts.size() > 1) {
        files.append({QStringLiteral("xl/sharedStrings.xml"), parts[1]});
    }
    files.append({QStringLiteral("xl/workbook.xml"),
                  parts.size() > 2
                      ? parts[2]
                      : QByteArray("<workbook xmlns:r=\"http://schemas.openxmlformats.org/"
                                   "officeDocument/2006/relationships\"><sheets><sheet "
                                   "name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                                   "</workbook>")});
    if (parts.size() > 3) {
        files.append({QStringLiteral("xl/_rels/workbook.xml.rels"), parts[3]});
    }
    return Pack(files);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray file = input.front() == 'P' ? input : Assemble(input);
    if (file.isEmpty()) {
        return 0;
    }
    const Records records = ReadSheetRecords(file);
    if (!records.rows) {
        Fail("a spreadsheet's records are not rows", input);
    }
    if (!records.error.isEmpty()) {
        return 0; // the tool stops with the error
    }
    int last = 0;
    for (const Record& record : records.records) {
        if (record.number <= last) {
            Fail("rows out of order", input);
        }
        last = record.number;
        if (record.cells.size() > 1024) {
            Fail("a row with more than 1024 cells", input);
        }
        for (const QString& cell : record.cells) {
            if (cell != cell.trimmed()) {
                Fail("a cell with blanks at its edges", input);
            }
        }
    }
    const ClassList list = StudentsOf(records, QStringLiteral("fuzz"));
    last = 0;
    for (const Student& s : list.students) {
        if (s.line <= last) {
            Fail("rows out of order", input);
        }
        last = s.line;
        // A row that is no student is one all the same, with its reason and no keys.
        if (!s.unreadable.isEmpty()) {
            if (!s.keys.isEmpty() || !s.swappedKeys.isEmpty()) {
                Fail("an unreadable row with keys", input);
            }
            continue;
        }
        if (s.name.isEmpty() || s.name != s.name.simplified() || !IsNeptunCode(s.neptun) ||
            s.typed.size() != s.keys.size()) {
            Fail("a student the rows cannot give", input);
        }
    }
    for (const QString& warning : list.warnings) {
        if (!warning.startsWith(QLatin1String("roster fuzz row ")) &&
            warning != QLatin1String("roster fuzz holds no students")) {
            Fail("a warning that names no row: " + warning.toStdString(), input);
        }
    }
    return 0;
}
