// SPDX-License-Identifier: GPL-3.0-or-later
// The class list: its records read into students, the header, the Neptun and the name
// columns found, and every line that holds anything kept as a row.

#include "verify_input.h"

#include "verify_texts.h"

#include <QHash>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace VerifyInput {

using VerifyTexts::Text;
using VerifyTexts::Tr;

namespace {

// A Neptun code in either letter case, as class lists write them.
bool IsNeptunCodeInAnyCase(QStringView text) {
    if (text.size() != SignInRule::NeptunCodeLength) {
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

} // namespace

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
    if (digits && cell.size() < SignInRule::NeptunCodeLength) {
        return Tr(Text::NeptunLostZeros)
            .arg(cell, QString(SignInRule::NeptunCodeLength - cell.size(), u'0') + cell);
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
