// SPDX-License-Identifier: GPL-3.0-or-later
// The text files kalvoren-tool verify reads, as records: the lines of a list of codes within
// fixed limits, a class list's text in any of the encodings its tools write cut into cells,
// and the marks of files that are no text at all.

#include "verify_input.h"

#include "verify_texts.h"

#include "catalogue/caption_catalogue.h"

#include <QFileDevice>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace VerifyInput {

using VerifyTexts::Text;
using VerifyTexts::Tr;

Lines ReadLines(QIODevice& device) {
    Lines result;
    QList<Line>& lines = result.lines;
    Line current;
    bool pending = false;
    // One buffer for every chunk: a chunk ends at a line end or after kLineLimit bytes.
    std::array<char, kLineLimit + 1> buffer{};
    for (;;) {
        qint64 size = device.readLine(buffer.data(), static_cast<qint64>(buffer.size()));
        if (size <= 0) {
            break;
        }
        pending = true;
        const bool ends = buffer[static_cast<std::size_t>(size - 1)] == '\n';
        if (ends) {
            --size;
        }
        current.length += size;
        const qsizetype room = kLineLimit - current.bytes.size();
        if (room > 0) {
            current.bytes.append(buffer.data(), std::min<qsizetype>(room, size));
        }
        if (ends) {
            current.number = static_cast<int>(lines.size()) + 1;
            lines.append(std::move(current));
            current = Line{};
            pending = false;
            if (lines.size() > kLinesLimit) {
                result.error = LinesError::TooManyLines;
                return result;
            }
        }
    }
    if (const auto* file = qobject_cast<QFileDevice*>(&device);
        file != nullptr && file->error() != QFileDevice::NoError) {
        result.error = LinesError::ReadFailed;
        return result;
    }
    if (pending) {
        current.number = static_cast<int>(lines.size()) + 1;
        lines.append(std::move(current));
    }
    if (!lines.isEmpty()) {
        // A byte-order mark is no part of the first line.
        QByteArray& first = lines.front().bytes;
        if (first.startsWith("\xEF\xBB\xBF")) {
            first.remove(0, 3);
        }
    }
    for (Line& line : lines) {
        if (line.bytes.endsWith('\r') && !line.TooLong()) {
            line.bytes.chop(1);
        }
    }
    return result;
}

QString Shown(const QString& text) {
    // Most text is shown as it stands.
    bool plain = text.size() <= kShownLimit;
    for (qsizetype i = 0; plain && i < text.size(); ++i) {
        const QChar c = text.at(i);
        plain = c.isPrint() || c == u' ';
    }
    if (plain) {
        return text;
    }
    QString shown;
    shown.reserve(kShownLimit + 3);
    for (const QChar c : QStringView(text).left(kShownLimit)) {
        shown += (c.isPrint() || c == u' ') ? c : QChar(u'?');
    }
    if (text.size() > kShownLimit) {
        shown += QStringLiteral("...");
    }
    return shown;
}

namespace {

constexpr char16_t kSeparators[3] = {u'\t', u';', u','};

// Where one character comes next in a text, at a place or after it (the text's size when
// it does not come again). Qt's search finds it and the place is kept until the reading
// passes it, so each stretch of the text is searched once however often it is asked.
class NextOf {
public:
    NextOf(QStringView text, char16_t c) : m_text(text), m_c(c) {}
    qsizetype From(qsizetype at) {
        if (at < m_from || at > m_next) {
            m_from = at;
            m_next = QtPrivate::qustrchr(m_text.sliced(at), m_c) - m_text.utf16();
        }
        return m_next;
    }

private:
    QStringView m_text;
    char16_t m_c;
    qsizetype m_from = 0;
    qsizetype m_next = -1; // nothing found yet
};

// True when the text holds a character other than a blank or a tab.
bool HasMoreThanBlanks(QStringView text) {
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t') {
            return true;
        }
    }
    return false;
}

// The separator most lines have outside double quotes, among the first 200 lines that
// hold text outside them: a tab before ";" before "," when as many lines have each. Null
// when none has any. Every double quote opens or closes a quoted stretch here, and a line
// end inside one ends no line.
QChar FindSeparator(QStringView text) {
    std::array<int, 3> lines{};
    std::array<bool, 3> seen{};
    bool any = false;
    int counted = 0;
    const qsizetype size = text.size();
    NextOf nextLf(text, u'\n');
    NextOf nextCr(text, u'\r');
    NextOf nextQuote(text, u'"');
    auto endLine = [&] {
        if (any) {
            for (std::size_t k = 0; k < 3; ++k) {
                lines[k] += seen[k] ? 1 : 0;
            }
            ++counted;
        }
        seen = {};
        any = false;
    };
    qsizetype i = 0;
    while (counted < 200) {
        // Outside quotes up to the next one, a piece of a line at a time.
        const qsizetype quote = nextQuote.From(i);
        for (;;) {
            const qsizetype end = std::min({nextLf.From(i), nextCr.From(i), quote});
            const QStringView piece = text.sliced(i, end - i);
            for (std::size_t k = 0; k < 3; ++k) {
                seen[k] = seen[k] || piece.contains(QChar(kSeparators[k]));
            }
            any = any || HasMoreThanBlanks(piece);
            i = end;
            if (end == quote) {
                break;
            }
            endLine(); // at a line end outside quotes
            ++i;
            if (counted >= 200) {
                break;
            }
        }
        if (counted >= 200) {
            break;
        }
        if (quote == size) {
            endLine(); // the text's end ends its last line
            break;
        }
        // Inside quotes up to the closing one: nothing there counts.
        const qsizetype close = nextQuote.From(quote + 1);
        if (close == size) {
            break; // never closed: the rest is quoted, and its last line not counted
        }
        i = close + 1;
    }
    std::size_t best = 0;
    for (std::size_t k = 1; k < 3; ++k) {
        if (lines[k] > lines[best]) {
            best = k;
        }
    }
    return lines[best] > 0 ? QChar(kSeparators[best]) : QChar();
}

// Cuts the text into records: RFC 4180 quoting (a field that starts with a quote runs to
// the next lone quote; "" inside is a quote), lines ended by LF, CR LF or a lone CR. A
// quote never closed is read as a plain character, its line as one record. The text is
// searched with Qt's searches for the characters that end a cell or a line, not
// character by character.
void CutRecords(QStringView text, QChar separatorChar, Records& out) {
    const char16_t* const data = text.utf16();
    const qsizetype size = text.size();
    // A list without a separator has one cell a line (a NUL character is no separator).
    const bool separated = !separatorChar.isNull();
    const char16_t separator = separatorChar.unicode();
    NextOf nextSeparator(text, separator);
    NextOf nextLf(text, u'\n');
    NextOf nextCr(text, u'\r');
    NextOf nextQuote(text, u'"');
    auto atSeparator = [&](qsizetype at) {
        return separated && at < size && data[at] == separator;
    };
    // The end of a cell that does not start with a quote: the separator or the line's end.
    auto cellEnd = [&](qsizetype at) {
        const qsizetype end = std::min(nextLf.From(at), nextCr.From(at));
        return separated ? std::min(end, nextSeparator.From(at)) : end;
    };
    // The line ends from one place to another: LF, and CR not followed by LF.
    auto lineEnds = [&](qsizetype from, qsizetype to) {
        auto count = static_cast<int>(text.sliced(from, to - from).count(u'\n'));
        for (qsizetype cr = nextCr.From(from); cr < to; cr = nextCr.From(cr + 1)) {
            count += cr + 1 < size && data[cr + 1] == u'\n' ? 0 : 1;
        }
        return count;
    };
    // One record a line for most lists: room for them at once.
    out.records.reserve(std::min<qsizetype>(text.count(u'\n') + 1, 100'000));
    qsizetype i = 0;
    int line = 1;
    while (i < size) {
        if (out.records.size() >= kLinesLimit) {
            out.error = Tr(Text::TooManyLines).arg(QString::number(kLinesLimit));
            return;
        }
        const qsizetype start = i;
        const int startLine = line;
        Record record;
        record.number = startLine;
        // A blank line (blanks at most) has no cells, and costs no list of them.
        const qsizetype blankEnd = cellEnd(i);
        const bool blank = data[i] != u'"' && !atSeparator(blankEnd) &&
                           text.sliced(i, blankEnd - i).trimmed().isEmpty();
        if (blank) {
            i = blankEnd;
        } else {
            record.cells.reserve(4);
        }
        bool plainQuotes = false;
        while (!blank) {
            if (!plainQuotes && i < size && data[i] == u'"') {
                // The closing quote: the first lone one; "" is a quote of the field.
                qsizetype close = nextQuote.From(i + 1);
                bool escapes = false;
                while (close + 1 < size && data[close + 1] == u'"') {
                    escapes = true;
                    close = nextQuote.From(close + 2);
                }
                if (close >= size) {
                    // Read the record again with its quotes as plain characters.
                    out.notes.append(Tr(Text::Line).arg(QString::number(startLine)) +
                                     QLatin1String(": ") + Tr(Text::QuoteNeverClosed));
                    i = start;
                    line = startLine;
                    record.cells.clear();
                    plainQuotes = true;
                    continue;
                }
                line += lineEnds(i + 1, close);
                // Text after the closing quote belongs to the field, as spreadsheets read it.
                const qsizetype end = cellEnd(close + 1);
                if (!escapes && end == close + 1) {
                    // The quoted text as it stands: a view, as a plain cell is.
                    const QStringView cell = text.sliced(i + 1, close - i - 1).trimmed();
                    record.cells.append(QString::fromRawData(cell.data(), cell.size()));
                } else {
                    QString field;
                    field.reserve(end - i);
                    for (qsizetype run = i + 1;;) {
                        const qsizetype quote = nextQuote.From(run);
                        field += text.sliced(run, quote - run);
                        if (quote == close) {
                            break;
                        }
                        field += u'"';
                        run = quote + 2;
                    }
                    field += text.sliced(close + 1, end - close - 1);
                    record.cells.append(std::move(field).trimmed());
                }
                i = end;
            } else {
                const qsizetype end = cellEnd(i);
                // A view into the text, which the records keep: no copy of its own.
                const QStringView cell = text.sliced(i, end - i).trimmed();
                record.cells.append(QString::fromRawData(cell.data(), cell.size()));
                i = end;
            }
            if (atSeparator(i)) {
                ++i;
                continue;
            }
            break;
        }
        // The line's end: LF, CR LF or a lone CR.
        if (i < size && data[i] == u'\r') {
            ++i;
            if (i < size && data[i] == u'\n') {
                ++i;
            }
        } else if (i < size && data[i] == u'\n') {
            ++i;
        }
        ++line;
        out.records.append(std::move(record));
    }
}

} // namespace

namespace {

// UTF-16 without its mark, as some tools save "Unicode text": most bytes of one parity are
// zero (the high bytes of Latin letters), none of the other. True for little-endian.
std::optional<bool> Utf16WithoutMark(const QByteArray& bytes) {
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 65536);
    qsizetype zerosEven = 0;
    qsizetype zerosOdd = 0;
    for (qsizetype i = 0; i < sample; ++i) {
        if (bytes.at(i) == '\0') {
            ++(i % 2 == 0 ? zerosEven : zerosOdd);
        }
    }
    if (sample < 4 || (zerosEven > 0 && zerosOdd > 0) ||
        std::max(zerosEven, zerosOdd) * 3 < sample) {
        return std::nullopt;
    }
    return zerosOdd > 0;
}

} // namespace

Records ReadTextRecords(const QByteArray& bytes) {
    Records out;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        out.encoding = QStringLiteral("UTF-8");
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(QByteArrayView(bytes).sliced(3));
        if (utf8.hasError()) {
            out.notes.append(Tr(Text::BadUtf8Mark));
        }
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        out.encoding = QStringLiteral("UTF-16");
        const bool little = bytes.startsWith("\xFF\xFE");
        QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        text = utf16.decode(QByteArrayView(bytes).sliced(2));
    } else if (const std::optional<bool> little = Utf16WithoutMark(bytes)) {
        out.encoding = QStringLiteral("UTF-16");
        QStringDecoder utf16(*little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        text = utf16.decode(bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            out.encoding = QStringLiteral("code page 1250");
            text = CaptionCatalogue::Decode(bytes);
        } else {
            out.encoding = QStringLiteral("UTF-8");
        }
    }
    // The records' cells are views into the text they keep.
    out.text = text.normalized(QString::NormalizationForm_C);
    CutRecords(out.text, FindSeparator(out.text), out);
    return out;
}

QString BinaryKind(const QByteArray& bytes) {
    struct Magic {
        const char* start;
        int size;
        const char* kind;
    };
    static constexpr Magic kinds[] = {
        {"%PDF-", 5, "a PDF document"},
        {"\x89PNG\r\n\x1a\n", 8, "a PNG picture"},
        {"\xFF\xD8\xFF", 3, "a JPEG picture"},
        {"GIF8", 4, "a GIF picture"},
        {"II*\0", 4, "a TIFF picture"},
        {"MM\0*", 4, "a TIFF picture"},
        {"\x7F"
         "ELF",
         4, "a program (ELF)"},
        {"\x1F\x8B", 2, "a gzip archive"},
        {"BZh", 3, "a bzip2 archive"},
        {"7z\xBC\xAF\x27\x1C", 6, "a 7-Zip archive"},
        {"Rar!", 4, "a RAR archive"},
        {"\xFD"
         "7zXZ",
         5, "an xz archive"},
        {"{\\rtf", 5, "an RTF document"},
    };
    for (const Magic& magic : kinds) {
        if (bytes.startsWith(QByteArrayView(magic.start, magic.size))) {
            return QString::fromLatin1(magic.kind);
        }
    }
    return {};
}

QString NotTextKind(const QByteArray& bytes) {
    if (QString kind = BinaryKind(bytes); !kind.isEmpty()) {
        return kind;
    }
    // Text of any of the encodings read has next to no control characters but the line
    // ends and the tab; UTF-16 is told by its mark, or by its zero bytes of Latin letters.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || Utf16WithoutMark(bytes)) {
        return {};
    }
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 65536);
    qsizetype controls = 0;
    for (qsizetype i = 0; i < sample; ++i) {
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') {
            ++controls;
        }
    }
    if (controls < 8 || controls * 100 < sample) {
        return {};
    }
    return QStringLiteral("binary data");
}

} // namespace VerifyInput
