// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of the files kalvoren-tool verify reads, and the class list read from them.

#include "verify_input.h"

#include "verify_texts.h"

#include "catalogue/caption_catalogue.h"

#include <QRegularExpression>

#include <QFileDevice>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <tuple>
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

QString KeyOf(const Completion::IdentityCodes& identity) {
    QString key;
    key.reserve(6);
    for (const unsigned char code : identity) {
        key += Completion::CharacterOfCode(code);
    }
    return key;
}

QString KeyOfName(const QString& name, const QString& neptun) {
    // The letters after the first blank, as SecondWordLetters takes them, without a copy.
    const qsizetype second = name.indexOf(u' ') + 1;
    auto at = [](const QString& text, qsizetype i) {
        return i < text.size() ? text.at(i) : QChar();
    };
    const QChar key[6] = {at(name, 0),          at(name, 1),   at(name, second),
                          at(name, second + 1), at(neptun, 0), at(neptun, 1)};
    return QString(key, 6);
}

bool IsNeptunCode(const QString& text) {
    if (text.size() != 6) {
        return false;
    }
    for (const QChar c : text) {
        if (!Completion::IsNeptunCharacter(c)) {
            return false;
        }
    }
    return true;
}

namespace {

// A Neptun code in either letter case, as class lists write them.
bool IsNeptunCodeInAnyCase(QStringView text) {
    if (text.size() != 6) {
        return false;
    }
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))) {
            return false;
        }
    }
    return true;
}

} // namespace

// ---- text lists ----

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

// ---- students ----

namespace {

// A whole number as text, without a string of its own.
class Number {
public:
    explicit Number(int value) {
        char digits[12];
        m_size = std::snprintf(digits, sizeof digits, "%d", value);
        std::copy(digits, digits + m_size, m_text);
    }
    operator QStringView() const { return {m_text, m_size}; }

private:
    char16_t m_text[12] = {};
    qsizetype m_size = 0;
};

QString Folded(const QString& text) {
    return text.toCaseFolded();
}

bool IsAscii(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            return false;
        }
    }
    return true;
}

// The same text but for letter case, as their folded forms compare.
bool SameFolded(const QString& a, const QString& b) {
    if (IsAscii(a) && IsAscii(b)) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }
    return Folded(a) == Folded(b);
}

// The first student of each Neptun code: looked up in a short list while a class is
// small, in a hash once it is not.
class FirstOfCode {
public:
    std::optional<qsizetype> Find(const QString& neptun) const {
        if (m_hash.isEmpty()) {
            for (const auto& [code, index] : m_few) {
                if (code == neptun) {
                    return index;
                }
            }
            return std::nullopt;
        }
        const auto found = m_hash.constFind(neptun);
        return found == m_hash.cend() ? std::nullopt : std::optional<qsizetype>(*found);
    }
    // For a code not yet found.
    void Insert(const QString& neptun, qsizetype index) {
        if (m_hash.isEmpty() && m_few.size() < kFew) {
            m_few.append({neptun, index});
            return;
        }
        if (m_hash.isEmpty()) {
            for (const auto& [code, at] : m_few) {
                m_hash.insert(code, at);
            }
        }
        m_hash.insert(neptun, index);
    }

private:
    static constexpr qsizetype kFew = 16;
    QVarLengthArray<std::pair<QString, qsizetype>, kFew> m_few;
    QHash<QString, qsizetype> m_hash;
};

enum class Heading { None, Name, Family, Given, Neptun };

// What the words of a header cell, in small letters, name.
Heading HeadingOfWords(QStringView text) {
    // Family and given names before names: "Vezetéknév" names a name too.
    static const char16_t* const kFamily[] = {u"vezetékn", u"vezetekn", u"családn",  u"csaladn",
                                              u"family",   u"surname",  u"last name"};
    static const char16_t* const kGiven[] = {u"keresztn", u"utón",  u"uton",
                                             u"given",    u"first", u"forename"};
    static const char16_t* const kName[] = {u"név",      u"nev",     u"name", u"hallgató",
                                            u"hallgato", u"student", u"diák", u"diak"};
    if (text.contains(QLatin1String("neptun"))) {
        return Heading::Neptun;
    }
    for (const char16_t* word : kFamily) {
        if (text.contains(QStringView(word))) {
            return Heading::Family;
        }
    }
    for (const char16_t* word : kGiven) {
        if (text.contains(QStringView(word))) {
            return Heading::Given;
        }
    }
    for (const char16_t* word : kName) {
        if (text.contains(QStringView(word))) {
            return Heading::Name;
        }
    }
    return Heading::None;
}

// A header cell: the Neptun column when it names "Neptun", the name column when it names a
// name ("Név", "Hallgató neve", "Name", "Student", ...), the columns of the family and the
// given name when it names them ("Vezetéknév", "Keresztnév", "Family name", ...).
Heading HeadingOf(const QString& cell) {
    if (cell.isEmpty() || cell.size() > 60) {
        return Heading::None; // folding makes no text shorter
    }
    // Letters of the ASCII range fold to small letters: no folded copy for such a cell.
    if (IsAscii(cell)) {
        char16_t small[60];
        qsizetype size = 0;
        for (const QChar c : cell) {
            const char16_t u = c.unicode();
            small[size++] = u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
        }
        return HeadingOfWords(QStringView(small, size));
    }
    const QString text = Folded(cell);
    if (text.isEmpty() || text.size() > 60) {
        return Heading::None;
    }
    return HeadingOfWords(text);
}

bool HasDigit(const QString& text) {
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            return true;
        }
    }
    return false;
}

bool HasLetter(const QString& text) {
    for (const QChar c : text) {
        if (c.isLetter()) {
            return true;
        }
    }
    return false;
}

// The text with a buffer of its own, never a view into another's: shared when it has one.
QString Owned(const QString& text) {
    return text.isDetached() ? text : QString(text.constData(), text.size());
}

// Letters and digits with the letters made capitals, in a buffer of its own.
QString AsciiUpper(QStringView text) {
    QString upper(text.size(), Qt::Uninitialized);
    QChar* out = upper.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        *out++ = QChar(u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u);
    }
    return upper;
}

QString CellAt(const Record& record, qsizetype column) {
    return column >= 0 && column < record.cells.size() ? record.cells.at(column) : QString();
}

// The base letter of a letter the name field does not take, added to out: the letter
// without its marks, or for letters that have none to lose (Ł, Ø, ß, ...) the letters a
// keyboard gives for them. Adds nothing for a letter without a base letter.
void AddBaseLetters(QChar c, QString& out) {
    // The letters that lose nothing to a decomposition, with what a keyboard gives for them.
    struct Spelled {
        char16_t letter;
        const char* base;
    };
    static constexpr Spelled spelled[] = {
        {u'Ł', "L"},  {u'ł', "l"},  {u'Đ', "D"},  {u'đ', "d"},  {u'Ø', "O"},  {u'ø', "o"},
        {u'ß', "ss"}, {u'Æ', "AE"}, {u'æ', "ae"}, {u'Œ', "OE"}, {u'œ', "oe"}, {u'ı', "i"},
    };
    for (const Spelled& entry : spelled) {
        if (c.unicode() == entry.letter) {
            out += QLatin1String(entry.base);
            return;
        }
    }
    // A letter without a decomposition is its own base, and no letter of the name field
    // here: it has none.
    if (c.decompositionTag() == QChar::NoDecomposition) {
        return;
    }
    const QString decomposed =
        QString::fromRawData(&c, 1).normalized(QString::NormalizationForm_KD);
    for (const QChar d : decomposed) {
        if (Completion::IsNameCharacter(d) && d != u' ') {
            out += d;
        }
    }
}

// The characters of text, one after another, ", " between them.
QString Listed(QStringView text) {
    QString listed;
    listed.reserve(text.size() * 3);
    for (const QChar c : text) {
        if (!listed.isEmpty()) {
            listed += QLatin1String(", ");
        }
        listed += c;
    }
    return listed;
}

bool IsHyphen(QChar c) {
    return c == u'-' || c == u'\u2010' || c == u'\u2011' || c == u'\u2012' || c == u'\u2013';
}

bool IsApostrophe(QChar c) {
    return c == u'\'' || c == u'\u2019' || c == u'\u2018' || c == u'\u02BC' || c == u'`' ||
           c == u'\u00B4';
}

} // namespace

QStringList TypedNames(const QString& name, QString* problem) {
    // Most names the field takes as written.
    bool typable = name.size() >= 7;
    for (qsizetype i = 0; typable && i < name.size(); ++i) {
        typable = Completion::IsNameCharacter(name.at(i));
    }
    if (typable) {
        if (problem != nullptr) {
            problem->clear();
        }
        return {name};
    }
    // The problems, ", " between them, written into one string.
    QString problems;
    problems.reserve(160);
    auto addProblem = [&problems](std::initializer_list<QStringView> pieces) {
        if (!problems.isEmpty()) {
            problems += QLatin1String(", ");
        }
        for (const QStringView piece : pieces) {
            problems += piece;
        }
    };
    // Without hyphens the name is typed one way only.
    const bool hyphen = std::any_of(name.cbegin(), name.cend(), IsHyphen);
    QString withBlanks;
    QString withoutHyphens;
    bool apostrophe = false;
    QString foreign; // each letter once, in the order met
    QString dropped; // each character once, in the order met
    withBlanks.reserve(name.size() + 8);
    if (hyphen) {
        withoutHyphens.reserve(name.size() + 8);
    }
    for (const QChar c : name) {
        if (Completion::IsNameCharacter(c)) {
            withBlanks += c;
            if (hyphen) {
                withoutHyphens += c;
            }
        } else if (IsHyphen(c)) {
            withBlanks += u' ';
        } else if (IsApostrophe(c)) {
            apostrophe = true;
        } else {
            const qsizetype before = withBlanks.size();
            if (c.isLetter()) {
                AddBaseLetters(c, withBlanks);
            }
            if (withBlanks.size() > before) {
                if (!foreign.contains(c)) {
                    foreign += c;
                }
                if (hyphen) {
                    withoutHyphens += QStringView(withBlanks).sliced(before);
                }
            } else if (!dropped.contains(c)) {
                dropped += c;
            }
        }
    }
    if (hyphen) {
        addProblem({Tr(Text::AHyphen)});
    }
    if (apostrophe) {
        addProblem({Tr(Text::AnApostrophe)});
    }
    if (!foreign.isEmpty()) {
        addProblem({foreign.size() == 1 ? Tr(Text::TheLetter).arg(foreign)
                                        : Tr(Text::TheLetters).arg(Listed(foreign))});
    }
    if (!dropped.isEmpty()) {
        QString characters;
        for (qsizetype k = 0; k < dropped.size(); ++k) {
            const QChar d = dropped.at(k);
            if (k > 0) {
                characters += QLatin1String(", ");
            }
            if (d.isPrint()) {
                characters += u'\'';
                characters += d;
                characters += u'\'';
            } else {
                char code[8];
                const int length = std::snprintf(code, sizeof code, "U+%04x", d.unicode());
                characters += QLatin1StringView(code, length);
            }
        }
        addProblem({dropped.size() == 1 ? Tr(Text::TheCharacter).arg(characters)
                                        : Tr(Text::TheCharacters).arg(characters),
                    Tr(Text::NoKeyGives)});
    }
    QStringList typed;
    typed.reserve(hyphen ? 2 : 1);
    QString first = std::move(withBlanks).simplified();
    if (!first.isEmpty()) {
        typed.append(std::move(first));
    }
    if (hyphen) {
        QString second = std::move(withoutHyphens).simplified();
        if (!second.isEmpty() && !typed.contains(second)) {
            typed.append(std::move(second));
        }
    }
    if (typed.isEmpty()) {
        typed.append(name);
    }
    if (typed.front().size() < 7) {
        addProblem({Tr(Text::FewerThanSeven)});
    }
    if (problem != nullptr) {
        *problem = std::move(problems);
    }
    return typed;
}

namespace {

// A Neptun code that a spreadsheet turned into a number, and what the number is: leading
// zeros lost ("12345" of "012345"), or an exponent form ("1E+123" of "1E0123").
QString NumberProblem(const QString& cell) {
    if (cell.isEmpty() || cell.size() > 24) {
        return {};
    }
    bool digits = true;
    for (const QChar c : cell) {
        digits = digits && c >= u'0' && c <= u'9';
    }
    if (digits && cell.size() < 6) {
        return Tr(Text::NeptunLostZeros).arg(cell, QString(6 - cell.size(), u'0') + cell);
    }
    static const QRegularExpression exponent(
        QStringLiteral("^[0-9]+([.,][0-9]+)?[Ee][+-]?[0-9]+$"));
    if (exponent.match(cell).hasMatch()) {
        return Tr(Text::NeptunExponent).arg(cell);
    }
    return {};
}

// A cell that looks like someone's try at a Neptun code (letters and digits, a digit among
// them, about as long): a line with one is a student's line, not a title.
bool LooksLikeNeptunTry(const QString& cell) {
    if (cell.size() < 5 || cell.size() > 9 || !HasDigit(cell)) {
        return false;
    }
    for (const QChar c : cell) {
        if (!(c.isLetterOrNumber() || c == u'.' || c == u',' || c == u'+' || c == u'-')) {
            return false;
        }
    }
    return true;
}

} // namespace

ClassList StudentsOf(const Records& records, const QString& label) {
    ClassList list;
    list.rows = records.rows;
    const QString unit = records.rows ? Tr(Text::Row) : Tr(Text::Line);
    // Every warning starts "roster <label> ".
    const QString roster = Tr(Text::RosterLabel).arg(label) + u' ';
    for (const QString& note : records.notes) {
        list.warnings.append(roster + note);
    }
    if (!records.error.isEmpty()) {
        list.error = records.error;
        return list;
    }
    // "roster <label> line N: what".
    auto at = [&unit](int number) { return unit.arg(QString::number(number)); };
    auto warn = [&](int number, const QString& what) {
        list.warnings.append(roster + at(number) + QLatin1String(": ") + what);
    };

    // The records that hold anything: blank ones and "#" comments pass quietly.
    QVarLengthArray<const Record*, 64> filled;
    filled.reserve(records.records.size());
    for (const Record& record : records.records) {
        bool any = false;
        for (const QString& cell : record.cells) {
            any = any || !cell.isEmpty();
        }
        if (any && !CellAt(record, 0).startsWith(u'#')) {
            filled.append(&record);
        }
    }
    // Room for a warning on each of them, as a list that is no class list has.
    list.warnings.reserve(list.warnings.size() + filled.size() + 1);

    // The header: the first of the first records that names a column. The records above
    // it are titles.
    qsizetype header = -1;
    QVarLengthArray<Heading, 16> headings;
    for (qsizetype r = 0; r < std::min<qsizetype>(filled.size(), 10) && header < 0; ++r) {
        const Record& record = *filled[r];
        bool named = false;
        bool studentLike = false;
        for (const QString& cell : record.cells) {
            named = named || HeadingOf(cell) != Heading::None;
            studentLike = studentLike || LooksLikeNeptunTry(cell) ||
                          (IsNeptunCodeInAnyCase(cell) && HasDigit(cell));
        }
        if (studentLike) {
            break; // the students have begun: no header above them
        }
        if (named) {
            header = r;
            for (const QString& cell : record.cells) {
                headings.append(HeadingOf(cell));
            }
        }
    }
    auto headingOf = [&](qsizetype column) {
        return column >= 0 && column < headings.size() ? headings[column] : Heading::None;
    };

    // The columns by content, counted over the records below the header (or after the
    // first, which may be one): the Neptun column has the most cells that are Neptun codes,
    // then the most with a digit, then the one a header names, then the leftmost. A column
    // whose Neptun codes are all the same (a course code) is none.
    const qsizetype from = header >= 0 ? header + 1 : (filled.size() > 1 ? 1 : 0);
    qsizetype columns = 0;
    for (const Record* record : filled) {
        columns = std::max(columns, record->cells.size());
    }
    columns = std::min<qsizetype>(columns, 1024);
    QVarLengthArray<int, 16> codes(columns, 0);
    QVarLengthArray<int, 16> digits(columns, 0);
    QVarLengthArray<int, 16> names(columns, 0);
    QVarLengthArray<bool, 16> varied(columns, false);
    QVarLengthArray<QString, 16> firstCode(columns);
    for (qsizetype r = from; r < filled.size(); ++r) {
        const Record& record = *filled[r];
        for (qsizetype c = 0; c < std::min(columns, record.cells.size()); ++c) {
            const QString& cell = record.cells.at(c);
            if (IsNeptunCodeInAnyCase(cell)) {
                ++codes[c];
                digits[c] += HasDigit(cell) ? 1 : 0;
            }
            if (HasLetter(cell) && !HasDigit(cell)) {
                names[c] += cell.contains(u' ') ? 2 : 1;
            }
        }
    }
    // A column of one code in every row (a course code) is none while another column
    // holds codes: counted over every record, the first too, but for the header's words.
    QVarLengthArray<int, 16> seen(columns, 0);
    for (const Record* record : filled) {
        for (qsizetype c = 0; c < std::min(columns, record->cells.size()); ++c) {
            const QString& cell = record->cells.at(c);
            if (!IsNeptunCodeInAnyCase(cell) || HeadingOf(cell) != Heading::None) {
                continue;
            }
            ++seen[c];
            if (firstCode[c].isEmpty()) {
                firstCode[c] = cell;
            } else if (cell.compare(firstCode[c], Qt::CaseInsensitive) != 0) {
                varied[c] = true;
            }
        }
    }
    auto constant = [&](qsizetype c) { return seen[c] > 1 && !varied[c]; };
    bool anyVaried = false;
    for (qsizetype c = 0; c < columns; ++c) {
        anyVaried = anyVaried || (codes[c] > 0 && !constant(c));
    }
    qsizetype neptunColumn = -1;
    for (qsizetype c = 0; c < columns; ++c) {
        if (codes[c] == 0 || (anyVaried && constant(c))) {
            continue;
        }
        const auto rank = [&](qsizetype k) {
            return std::tuple(codes[k], digits[k], headingOf(k) == Heading::Neptun ? 1 : 0);
        };
        if (neptunColumn < 0 || rank(c) > rank(neptunColumn)) {
            neptunColumn = c;
        }
    }

    // Without a header, the first record is one when its cell in the Neptun column is no
    // Neptun code, or has no digit where most of the column's do.
    qsizetype first = header + 1;
    if (header < 0 && filled.size() > 1) {
        const QString top = CellAt(*filled.front(), neptunColumn);
        const bool code = neptunColumn >= 0 && IsNeptunCodeInAnyCase(top) &&
                          (HasDigit(top) || digits[neptunColumn] * 2 <= codes[neptunColumn]);
        bool studentLike = false;
        for (const QString& cell : filled.front()->cells) {
            studentLike = studentLike || LooksLikeNeptunTry(cell);
        }
        if (!code && !studentLike) {
            first = 1;
        }
    }

    // The name: the family and the given name joined when the header names both, else
    // the column the header names, else the one with the most words.
    qsizetype nameColumn = -1;
    qsizetype familyColumn = -1;
    qsizetype givenColumn = -1;
    for (qsizetype c = 0; c < headings.size(); ++c) {
        if (c == neptunColumn) {
            continue;
        }
        if (headings[c] == Heading::Name && nameColumn < 0) {
            nameColumn = c;
        } else if (headings[c] == Heading::Family && familyColumn < 0) {
            familyColumn = c;
        } else if (headings[c] == Heading::Given && givenColumn < 0) {
            givenColumn = c;
        }
    }
    const bool joined = familyColumn >= 0 && givenColumn >= 0;
    if (!joined && nameColumn < 0) {
        nameColumn = familyColumn >= 0 ? familyColumn : givenColumn;
    }
    if (!joined && nameColumn < 0) {
        for (qsizetype c = 0; c < columns; ++c) {
            if (c != neptunColumn && names[c] > 0 &&
                (nameColumn < 0 || names[c] > names[nameColumn])) {
                nameColumn = c;
            }
        }
    }
    auto nameOf = [&](const Record& record) {
        if (joined) {
            return Owned((CellAt(record, familyColumn).simplified() + u' ' +
                          CellAt(record, givenColumn).simplified())
                             .simplified());
        }
        return Owned(CellAt(record, nameColumn).simplified());
    };

    // A line that cannot be read as a student is a row of the report all the same.
    auto unreadable = [&](const Record& record, const QString& why) {
        warn(record.number, Tr(Text::ListedUnreadable).arg(why));
        Student student;
        student.line = record.number;
        student.name = Owned(Shown(nameOf(record)));
        student.neptun = Owned(Shown(CellAt(record, neptunColumn)));
        student.unreadable = why;
        if (student.name.isEmpty() && student.neptun.isEmpty()) {
            QStringList cells;
            for (const QString& cell : record.cells) {
                if (!cell.isEmpty()) {
                    cells.append(cell);
                }
            }
            student.name = Owned(Shown(cells.join(u' ')));
        }
        list.students.append(std::move(student));
    };

    FirstOfCode byNeptun;
    // The later students of a Neptun code that is also an earlier one's, by the code and
    // the folded name: a line that repeats any of them is a duplicate too.
    QHash<QString, qsizetype> laterOfCode;
    list.students.reserve(filled.size() - first);
    for (qsizetype r = first; r < filled.size(); ++r) {
        const Record& record = *filled[r];
        if (neptunColumn < 0 || (!joined && nameColumn < 0)) {
            unreadable(record,
                       neptunColumn < 0 ? Tr(Text::NoNeptunColumn) : Tr(Text::NoNameBeside));
            continue;
        }
        const QString neptunCell = CellAt(record, neptunColumn);
        // What a student keeps is copied out of the records, whose cells may be views;
        // toUpper() gives a new buffer for any other cell that becomes a Neptun code.
        const QString neptun =
            IsNeptunCodeInAnyCase(neptunCell) ? AsciiUpper(neptunCell) : neptunCell.toUpper();
        if (!IsNeptunCode(neptun)) {
            if (neptunCell.isEmpty()) {
                unreadable(record, Tr(Text::NoNeptunCode));
            } else if (const QString number = NumberProblem(neptunCell); !number.isEmpty()) {
                unreadable(record, number);
            } else {
                unreadable(record, Tr(Text::NotANeptunCode).arg(Shown(neptunCell)));
            }
            continue;
        }
        const QString name = nameOf(record);
        if (name.isEmpty()) {
            unreadable(record, Tr(Text::NameEmpty));
            continue;
        }
        if (const auto seen = byNeptun.Find(neptun)) {
            const Student& earlier = list.students.at(*seen);
            const QString earlierLine = at(earlier.line);
            if (SameFolded(earlier.name, name)) {
                warn(record.number, Tr(Text::Again).arg(Shown(name), neptun, earlierLine));
                continue;
            }
            const QString identity = neptun + u'\t' + Folded(name);
            if (const auto same = laterOfCode.constFind(identity); same != laterOfCode.cend()) {
                const QString sameLine = at(list.students.at(*same).line);
                warn(record.number, Tr(Text::Again).arg(Shown(name), neptun, sameLine));
                continue;
            }
            laterOfCode.insert(identity, list.students.size());
            warn(record.number,
                 Tr(Text::AlsoAnothers).arg(neptun, Shown(earlier.name), earlierLine));
        } else {
            byNeptun.Insert(neptun, list.students.size());
        }
        Student student;
        student.line = record.number;
        student.name = name;
        student.neptun = neptun;
        student.typed = TypedNames(name, &student.untypable);
        for (const QString& typed : student.typed) {
            student.keys.append(KeyOfName(typed, neptun));
            // The given name first: the family name, the first word, last.
            const qsizetype blank = typed.indexOf(u' ');
            if (blank > 0 && blank + 1 < typed.size()) {
                const QString swapped = typed.mid(blank + 1) + u' ' + typed.left(blank);
                student.swapped.append(swapped);
                student.swappedKeys.append(KeyOfName(swapped, neptun));
            }
        }
        if (!student.untypable.isEmpty()) {
            // TypedNames gives one or two names.
            const QStringList& typed = student.typed;
            const bool asWritten = typed.size() == 1 && typed.front() == name;
            QString how;
            if (asWritten) {
                how = Tr(Text::MatchedOnWhatItHas);
            } else if (typed.size() > 1) {
                how = Tr(Text::MatchedAsTypedEither).arg(typed.front(), typed.at(1));
            } else {
                how = Tr(Text::MatchedAsTyped).arg(typed.front());
            }
            warn(record.number, Tr(Text::CannotTakeName).arg(Shown(name), student.untypable, how));
        }
        list.students.append(std::move(student));
    }
    bool any = false;
    for (const Student& student : list.students) {
        any = any || student.unreadable.isEmpty();
    }
    if (!any) {
        list.warnings.append(roster + Tr(Text::HoldsNoStudents));
    }
    return list;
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
    // ends and the tab; UTF-16 is told by its mark, or by its zero bytes of ASCII letters.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        return {};
    }
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 65536);
    qsizetype controls = 0;
    qsizetype zerosEven = 0;
    qsizetype zerosOdd = 0;
    for (qsizetype i = 0; i < sample; ++i) {
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        if (byte == 0) {
            ++(i % 2 == 0 ? zerosEven : zerosOdd);
        }
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') {
            ++controls;
        }
    }
    const bool utf16 = sample >= 4 && (zerosEven == 0 || zerosOdd == 0) &&
                       std::max(zerosEven, zerosOdd) * 3 >= sample;
    if (utf16 || controls < 8 || controls * 100 < sample) {
        return {};
    }
    return QStringLiteral("binary data");
}

ClassList ReadClassList(const QByteArray& bytes, const QString& label) {
    const bool zip = bytes.startsWith("PK\x03\x04");
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        ClassList list;
        list.error = Tr(Text::OldExcel);
        return list;
    }
    if (!zip) {
        if (const QString kind = NotTextKind(bytes); !kind.isEmpty()) {
            ClassList list;
            list.error = Tr(Text::NotText).arg(kind);
            return list;
        }
    }
    const Records records = zip ? ReadSheetRecords(bytes) : ReadTextRecords(bytes);
    ClassList list = StudentsOf(records, label);
    if (records.encoding == QLatin1String("code page 1250")) {
        list.warnings.prepend(Tr(Text::RosterLabel).arg(label) + u' ' + Tr(Text::NotUtf8));
    }
    return list;
}

} // namespace VerifyInput
