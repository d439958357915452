// SPDX-License-Identifier: GPL-3.0-or-later
// The first sheet of a class list saved as a spreadsheet: .xlsx (Office Open XML) or .ods
// (OpenDocument), both zip archives of XML files. minizip opens the archive in memory, Qt's
// stream reader reads the XML; every cell becomes text as the sheet shows it. (minizip, not
// QuaZip: libxlsxwriter, which writes the report, calls minizip's functions, and QuaZip
// exports functions of the same names with other arguments.)
//
//   .xlsx: xl/workbook.xml (first <sheet>) -> xl/_rels/workbook.xml.rels (its file)
//          -> <row r=N><c r="B3" t="s|inlineStr|str|n|b"><v>..</v></c>, with
//          xl/sharedStrings.xml for the strings the cells point into
//   .ods:  content.xml, first <table:table>, rows and cells with their repeat counts

#include "verify_input.h"

#include "verify_texts.h"
#include "zip_memory.h"

#include <unzip.h>

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace VerifyInput {

using VerifyTexts::Text;
using VerifyTexts::Tr;

namespace {

// Cells a row may hold; a sheet's trailing empty cells, often repeated to the last column,
// are not kept.
constexpr qsizetype kColumnsLimit = 1024;

// Owns one open zip for the length of a reading. The minizip handle reads through stream, which
// points at this object's own bytes, so a copy would point into another object and close the
// handle twice; copying is therefore deleted. zip stays null when the bytes do not open as an
// archive.
struct Archive {
    QByteArray bytes;
    ZipMemory::Stream stream;
    unzFile zip = nullptr;
    qint64 budget = kClassListBytesLimit; // bytes all entries read may still take

    explicit Archive(const QByteArray& data) : bytes(data) {
        stream.bytes = &bytes;
        // A local table is enough: minizip copies the functions into its handle, while stream and
        // bytes must live as long as the handle does.
        zlib_filefunc64_def functions = ZipMemory::Functions();
        zip = unzOpen2_64(&stream, &functions);
    }
    ~Archive() {
        if (zip != nullptr) {
            unzClose(zip);
        }
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool Has(const QString& name) const {
        // The 1 asks for a case-sensitive match. A hit also makes the entry minizip's current one,
        // which ReadEntry relies on when it opens the current file next.
        return unzLocateFile(zip, name.toUtf8().constData(), 1) == UNZ_OK;
    }
};

// Three outcomes: bytes set (perhaps to an empty array) when the entry was read whole, error set
// when it could not be, neither when the archive lacks it. A caller that can do without the part
// has to tell the last two apart.
struct Entry {
    std::optional<QByteArray> bytes; // empty when the archive has no such file
    QString error;
};

// Unpacks one entry in chunks, charging each against the archive's common budget, so many middling
// entries are stopped just as one huge entry is.
Entry ReadEntry(Archive& archive, const QString& name) {
    Entry entry;
    if (!archive.Has(name)) {
        return entry;
    }
    if (unzOpenCurrentFile(archive.zip) != UNZ_OK) {
        entry.error = Tr(Text::SheetCannotUnpack).arg(name);
        return entry;
    }
    QByteArray data;
    char chunk[65536];
    for (;;) {
        const int got = unzReadCurrentFile(archive.zip, chunk, sizeof chunk);
        if (got < 0) {
            unzCloseCurrentFile(archive.zip);
            entry.error = Tr(Text::SheetCannotUnpack).arg(name);
            return entry;
        }
        // Only a read of 0 ends the loop well. Leaving earlier would lose the checksum test, since
        // minizip compares it on closing only for an entry read to its end.
        if (got == 0) {
            break;
        }
        // What counts is the bytes really unpacked, not a size the archive states. The test comes
        // before the append, so data never outgrows the budget; at most one chunk is unpacked in
        // vain.
        if (got > archive.budget) {
            unzCloseCurrentFile(archive.zip);
            entry.error = Tr(Text::SheetUnpacksTooLarge).arg(QString::number(kClassListMiB));
            return entry;
        }
        archive.budget -= got;
        data.append(chunk, got);
    }
    // The checksum is checked on closing.
    if (unzCloseCurrentFile(archive.zip) != UNZ_OK) {
        // All the data is here by now, but it is dropped: a part with a wrong checksum must not
        // pass for a student's name or code.
        entry.error = Tr(Text::SheetPartDamaged).arg(name);
        return entry;
    }
    entry.bytes = std::move(data);
    return entry;
}

QString XmlError(const QString& part, const QXmlStreamReader& xml) {
    // The three values go into one arg call, which fills the places in a single pass, so a "%1"
    // inside a path or a parser message is not filled in again. Shown shortens the message and
    // masks unprintable characters.
    return Tr(Text::SheetNotXml)
        .arg(part, QString::number(xml.lineNumber()), Shown(xml.errorString()));
}

// A cell's text as a class list reads it: trimmed, NFC.
QString CellText(const QString& text) {
    // NFC makes an "e" followed by a combining acute the single letter "é", so the same name
    // written either way compares equal.
    return text.normalized(QString::NormalizationForm_C).trimmed();
}

// Puts a cell into its row, at its column (from 0).
void PutCell(Record& record, qsizetype column, const QString& text) {
    // An empty text leaves the row as it is, so cells ends at the last column with text. A gap
    // before a later cell is filled with empty strings: a first text at column 3 makes four cells,
    // three of them empty.
    if (column < 0 || column >= kColumnsLimit || text.isEmpty()) {
        return;
    }
    if (record.cells.size() <= column) {
        record.cells.resize(column + 1);
    }
    record.cells[column] = text;
}

// ---- .xlsx ----

// The column of a cell reference ("B3" -> 1), -1 when it has none.
qsizetype ColumnOf(QStringView reference) {
    qsizetype column = 0;
    qsizetype letters = 0;
    for (const QChar c : reference) {
        if (c >= u'A' && c <= u'Z') {
            // Letters are digits from 1 to 26 in base 26: "AB7" gives 1, then 1 * 26 + 2 = 28, and
            // 27 once counted from 0. The digits of the row end the loop.
            column = column * 26 + (c.unicode() - u'A' + 1);
            // A fourth letter is refused, which also keeps the sum small however long the
            // reference is.
            if (++letters > 3) {
                return -1;
            }
        } else {
            break;
        }
    }
    return letters == 0 ? -1 : column - 1;
}

// A number cell's text: a whole number without a decimal point or exponent.
QString NumberText(const QString& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Below 1e15 a double holds every whole number exactly, so the cast loses nothing: "1.2E3"
    // becomes "1200" and "7.0" becomes "7". "12.5", an empty value or a text that is no number is
    // returned as stored.
    if (ok && std::isfinite(number) && std::fabs(number) < 1e15 && number == std::floor(number)) {
        return QString::number(static_cast<qint64>(number));
    }
    return value;
}

// Every <t> of the element the reader stands on, joined; phonetic runs (<rPh>) left out.
QString TextsOf(QXmlStreamReader& xml) {
    // Expects the reader on a start element and leaves it on the matching end, so a caller that
    // counts depth must not count this element.
    QString text;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (xml.name() == QLatin1String("rPh")) {
                ++phonetic;
            } else if (xml.name() == QLatin1String("t") && phonetic == 0) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // readElementText has already consumed the end of <t>, so the loop will not see
                // it; the level added above is taken back here.
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (xml.name() == QLatin1String("rPh")) {
                --phonetic;
            }
        }
    }
    return text;
}

QStringList SharedStrings(const QByteArray& bytes, QString& error) {
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) {
            // Each <si> adds an entry, even an empty one, because cells refer to strings by
            // position; skipping one would shift all that follow.
            strings.append(TextsOf(xml));
        }
    }
    if (xml.hasError()) {
        error = XmlError(QStringLiteral("xl/sharedStrings.xml"), xml);
    }
    return strings;
}

// The file of the workbook's first sheet, from the workbook and its relationships.
QString FirstSheetPath(Archive& archive, QString& error) {
    // Returned without an error when the workbook, its relationships, the sheet's id or the
    // matching relationship is absent. Whether a file of this name exists is found out when the
    // caller reads it.
    QString fallback = QStringLiteral("xl/worksheets/sheet1.xml");
    const Entry workbook = ReadEntry(archive, QStringLiteral("xl/workbook.xml"));
    if (!workbook.error.isEmpty() || !workbook.bytes) {
        error = workbook.error;
        return fallback;
    }
    QString id;
    {
        QXmlStreamReader xml(*workbook.bytes);
        // The loop ends with the first id found, so later sheets are not looked at.
        while (!xml.atEnd() && id.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement &&
                xml.name() == QLatin1String("sheet")) {
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    // The sheet element has other attributes, and the prefix of this one is free,
                    // so it is told by its namespace. Looking for a part of the name accepts both
                    // the transitional and the strict form of the format.
                    if (a.name() == QLatin1String("id") &&
                        a.namespaceUri().contains(QLatin1String("relationships"))) {
                        id = a.value().toString();
                    }
                }
                if (id.isEmpty()) {
                    // A first sheet without an id must not hand its place to the second one.
                    return fallback;
                }
            }
        }
        if (xml.hasError()) {
            error = XmlError(QStringLiteral("xl/workbook.xml"), xml);
            return fallback;
        }
    }
    const Entry rels = ReadEntry(archive, QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!rels.error.isEmpty() || !rels.bytes) {
        error = rels.error;
        return fallback;
    }
    QXmlStreamReader xml(*rels.bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("Relationship") &&
            xml.attributes().value(QLatin1String("Id")) == id) {
            const QString target = xml.attributes().value(QLatin1String("Target")).toString();
            // A target with a leading slash counts from the archive's root, where entry names have
            // no slash; others count from the workbook's folder, so "worksheets/sheet2.xml"
            // becomes "xl/worksheets/sheet2.xml".
            if (target.startsWith(u'/')) {
                return target.mid(1);
            }
            return QStringLiteral("xl/") + target;
        }
    }
    if (xml.hasError()) {
        error = XmlError(QStringLiteral("xl/_rels/workbook.xml.rels"), xml);
    }
    return fallback;
}

// Reads the strings first, since cells hold only indexes into them, then finds the sheet and walks
// it. A workbook without shared strings is no error: its cells may all be numbers or inline texts.
void ReadXlsx(Archive& archive, Records& out) {
    QStringList strings;
    const Entry shared = ReadEntry(archive, QStringLiteral("xl/sharedStrings.xml"));
    if (!shared.error.isEmpty()) {
        out.error = shared.error;
        return;
    }
    if (shared.bytes) {
        strings = SharedStrings(*shared.bytes, out.error);
        if (!out.error.isEmpty()) {
            return;
        }
    }
    const QString path = FirstSheetPath(archive, out.error);
    if (!out.error.isEmpty()) {
        return;
    }
    const Entry sheet = ReadEntry(archive, path);
    if (!sheet.error.isEmpty() || !sheet.bytes) {
        out.error = sheet.bytes ? sheet.error : Tr(Text::SheetMissing).arg(path);
        return;
    }
    QXmlStreamReader xml(*sheet.bytes);
    int rowNumber = 0;
    // Points at the last record, and an append may move the records; it is set anew right after
    // each append and is null between rows, so a cell outside a row is ignored.
    Record* row = nullptr;
    qsizetype column = -1;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token != QXmlStreamReader::StartElement) {
            if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("row")) {
                row = nullptr;
            }
            continue;
        }
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // The row's own number is taken only when it rises and is at most 1048576; otherwise
            // the row follows the one before. After row 5, a row marked 4 or not marked at all
            // becomes 6, so numbers always rise.
            rowNumber = ok && r > rowNumber && r <= 1048576 ? r : rowNumber + 1;
            if (out.records.size() >= kLinesLimit) {
                out.error = Tr(Text::SheetTooManyRows).arg(QString::number(kLinesLimit));
                return;
            }
            out.records.append(Record{rowNumber, {}});
            row = &out.records.back();
            column = -1;
        } else if (xml.name() == QLatin1String("c") && row != nullptr) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const qsizetype at = ColumnOf(attributes.value(QLatin1String("r")));
            // A cell without a usable reference stands right after the previous one: after "B3"
            // (1) it gets column 2.
            column = at >= 0 ? at : column + 1;
            const QString type = attributes.value(QLatin1String("t")).toString();
            QString value;
            QString inlineText;
            // Walks to the end of <c>. The readers of <v> and <is> consume their own end tags and
            // so leave depth alone; any other child, such as a formula, raises it and its text is
            // passed over.
            int depth = 1;
            while (depth > 0 && !xml.atEnd()) {
                const auto inner = xml.readNext();
                if (inner == QXmlStreamReader::StartElement) {
                    if (xml.name() == QLatin1String("v")) {
                        value = xml.readElementText(QXmlStreamReader::SkipChildElements);
                    } else if (xml.name() == QLatin1String("is")) {
                        inlineText = TextsOf(xml);
                    } else {
                        ++depth;
                    }
                } else if (inner == QXmlStreamReader::EndElement) {
                    --depth;
                }
            }
            QString text;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const qsizetype index = value.toLongLong(&ok);
                // An index that is no number or lies outside the list gives an empty text, which
                // PutCell then leaves out.
                text = ok && index >= 0 && index < strings.size() ? strings.at(index) : QString();
            } else if (type == QLatin1String("inlineStr")) {
                text = inlineText;
            } else if (type == QLatin1String("b")) {
                text =
                    value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                // The text result of a formula, or an error value such as "#N/A", is kept as
                // written and not tried as a number.
                text = value;
            } else {
                text = NumberText(value);
            }
            PutCell(*row, column, CellText(text));
        }
    }
    if (xml.hasError()) {
        out.error = XmlError(path, xml);
    }
}

// ---- .ods ----

constexpr auto kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr auto kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr auto kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";

qint64 Repeats(const QXmlStreamAttributes& attributes, const char* name) {
    bool ok = false;
    const qint64 n = attributes.value(QLatin1String(kTableNs), QLatin1String(name)).toLongLong(&ok);
    // A count that is missing, unreadable, zero or negative means once, so each cell and row takes
    // at least its own place.
    return ok && n > 0 ? n : 1;
}

// The text of a cell: its paragraphs joined by line ends, <text:s/> as blanks.
QString OdsCellText(QXmlStreamReader& xml) {
    QString text;
    int depth = 1;
    int paragraphs = 0;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Counted before the namespace test, so that the end tags of foreign elements balance
            // too.
            ++depth;
            if (xml.namespaceUri() != QLatin1String(kTextNs)) {
                continue;
            }
            if (xml.name() == QLatin1String("p") || xml.name() == QLatin1String("h")) {
                if (paragraphs++ > 0) {
                    text += u'\n';
                }
            } else if (xml.name() == QLatin1String("s")) {
                bool ok = false;
                const int n =
                    xml.attributes().value(QLatin1String(kTextNs), QLatin1String("c")).toInt(&ok);
                // The format writes a run of blanks as one element with a count: 3 gives three
                // blanks, no count gives one. The cap of 100 keeps a huge count from filling
                // memory.
                text += QString(ok ? std::clamp(n, 1, 100) : 1, u' ');
            } else if (xml.name() == QLatin1String("tab")) {
                text += u'\t';
            } else if (xml.name() == QLatin1String("line-break")) {
                text += u'\n';
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::Characters && paragraphs > 0) {
            // Text inside spans and links arrives here as well; white space before the first
            // paragraph is only the file's layout.
            text += xml.text();
        }
    }
    return text;
}

void ReadOds(Archive& archive, Records& out) {
    const Entry content = ReadEntry(archive, QStringLiteral("content.xml"));
    if (!content.error.isEmpty() || !content.bytes) {
        out.error = content.bytes ? content.error : Tr(Text::ContentMissing);
        return;
    }
    QXmlStreamReader xml(*content.bytes);
    int tables = 0;    // depth of table:table elements, the first sheet's included
    bool done = false; // past the first sheet
    qint64 rowNumber = 0;
    while (!xml.atEnd() && !done) {
        const auto token = xml.readNext();
        const bool table = xml.namespaceUri() == QLatin1String(kTableNs);
        if (token == QXmlStreamReader::EndElement && table &&
            xml.name() == QLatin1String("table")) {
            // A table nested in the first sheet raises the count to 2, so its end does not pass
            // for the sheet's end.
            done = --tables == 0;
            continue;
        }
        if (token != QXmlStreamReader::StartElement || !table) {
            continue;
        }
        if (xml.name() == QLatin1String("table")) {
            ++tables;
            continue;
        }
        // Only the depth of tables is tested, not the direct parent, so rows inside row groups or
        // header rows are found, while those of a nested table are not.
        if (tables != 1 || xml.name() != QLatin1String("table-row")) {
            continue;
        }
        const qint64 rowRepeats = Repeats(xml.attributes(), "number-rows-repeated");
        Record record;
        qsizetype column = 0;
        int depth = 1;
        while (depth > 0 && !xml.atEnd()) {
            const auto inner = xml.readNext();
            if (inner == QXmlStreamReader::EndElement) {
                --depth;
                continue;
            }
            if (inner != QXmlStreamReader::StartElement) {
                continue;
            }
            // Covered cells lie under a merged one. They still take up columns, and without
            // counting them the cells to their right would move left.
            const bool cell = xml.namespaceUri() == QLatin1String(kTableNs) &&
                              (xml.name() == QLatin1String("table-cell") ||
                               xml.name() == QLatin1String("covered-table-cell"));
            if (!cell) {
                ++depth;
                continue;
            }
            // Taken before OdsCellText moves the reader on, after which the cell's attributes
            // could no longer be read.
            const QXmlStreamAttributes attributes = xml.attributes();
            const qint64 repeats = Repeats(attributes, "number-columns-repeated");
            QString text = CellText(OdsCellText(xml));
            if (text.isEmpty()) {
                text = CellText(
                    attributes.value(QLatin1String(kOfficeNs), QLatin1String("value")).toString());
            }
            if (!text.isEmpty()) {
                // A text repeated 3 times from column 2 fills columns 2, 3 and 4, and the next
                // cell starts at 5. The column limit ends the loop, whatever count the file gives.
                for (qint64 k = 0; k < repeats && column + k < kColumnsLimit; ++k) {
                    PutCell(record, column + static_cast<qsizetype>(k), text);
                }
            }
            column = static_cast<qsizetype>(std::min<qint64>(column + repeats, kColumnsLimit));
        }
        if (record.cells.isEmpty()) {
            // One addition instead of a loop, and no record: after row 3, an empty row repeated 5
            // times makes the next row number 9.
            rowNumber += rowRepeats; // empty rows, often repeated to the sheet's end
            continue;
        }
        for (qint64 k = 0; k < rowRepeats; ++k) {
            // Tested for each copy, so a large repeat count stops at the limit. The bound on
            // rowNumber also makes sure that the number fits an int below.
            if (out.records.size() >= kLinesLimit || rowNumber >= 1048576) {
                out.error = Tr(Text::SheetTooManyRows).arg(QString::number(kLinesLimit));
                return;
            }
            record.number = static_cast<int>(++rowNumber);
            out.records.append(record);
        }
    }
    if (xml.hasError()) {
        out.error = XmlError(QStringLiteral("content.xml"), xml);
    }
}

} // namespace

Records ReadSheetRecords(const QByteArray& bytes) {
    Records out;
    out.rows = true;
    Archive archive(bytes);
    if (archive.zip == nullptr) {
        out.error = Tr(Text::DamagedZip);
        return out;
    }
    // An OpenDocument file names its type in this entry, an .xlsx file is known by its workbook.
    // An unreadable entry does not yet decide: its error is reported only if there is no workbook
    // either.
    const Entry mimetype = ReadEntry(archive, QStringLiteral("mimetype"));
    if (mimetype.bytes &&
        mimetype.bytes->trimmed() == "application/vnd.oasis.opendocument.spreadsheet") {
        ReadOds(archive, out);
    } else if (archive.Has(QStringLiteral("xl/workbook.xml"))) {
        ReadXlsx(archive, out);
    } else {
        out.error = mimetype.error.isEmpty() ? Tr(Text::ZipNoSheet) : mimetype.error;
    }
    return out;
}

} // namespace VerifyInput
