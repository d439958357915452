// SPDX-License-Identifier: GPL-3.0-or-later
// The codes matched to the class list, and the rows of the report.

#include "verify_report.h"

#include "verify_texts.h"

#include <QHash>

#include <algorithm>

namespace VerifyReport {

using VerifyInput::KeyOf;
using VerifyInput::Shown;
using VerifyInput::Student;
using VerifyTexts::Text;
using VerifyTexts::Tr;

namespace {

// The six character pieces of a code: their first positions, from 1, and their names.
struct Piece {
    // Counted from 1 because it is shown to the user; ReadablePieces subtracts 1 to index the
    // text.
    int position;
    Text what;
    // Chooses the character rule: that of names when true, that of Neptun codes when false.
    bool name;
};
// A piece is two hex digits, so the first covers characters 1 and 2 of the code. The order must be
// that of DecodedCode::identity, since ReasonOf uses one index for both.
constexpr Piece kPieces[6] = {
    {1, Text::PieceNameStart, true},       {4, Text::PieceNameSecond, true},
    {8, Text::PieceAfterBlankFirst, true}, {11, Text::PieceAfterBlankSecond, true},
    {15, Text::PieceNeptunFirst, false},   {18, Text::PieceNeptunSecond, false},
};

// Makes a character visible inside a message: a blank is named in words, a printable character is
// put in single quotes, and anything else is given by its number, so a tab reads U+0009.
QString ShownCharacter(QChar c) {
    if (c == u' ') {
        return Tr(Text::ABlank);
    }
    if (c.isPrint()) {
        return u'\'' + QString(c) + u'\'';
    }
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

// Why the code is invalid, in the tool's language. The decoding's own reason is English;
// the Hungarian one says the same of the same checks.
QString ReasonOf(const QString& text, const Completion::DecodedCode& d) {
    // d.reason is passed on as it is for a valid code and in English. The rest of the function
    // builds the text for the other language from the decoded fields.
    if (d.valid || VerifyTexts::CurrentLanguage() == VerifyTexts::Language::English) {
        return d.reason;
    }
    QStringList reasons;
    // Nothing was decoded, so the text itself is examined. A wrong length and a wrong character
    // can both be reported.
    if (!d.readable) {
        if (text.size() != Completion::CodeLength) {
            reasons << Tr(Text::CodeLength)
                           .arg(QString::number(text.size()),
                                QString::number(Completion::CodeLength));
        }
        // Stops at the first character that is not a hex digit. Its position is given from 1, like
        // the positions of the pieces.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (Completion::HexDigitValue(text.at(i)) < 0) {
                reasons
                    << Tr(Text::CodeNotHex).arg(QString::number(i + 1), ShownCharacter(text.at(i)));
                break;
            }
        }
        return reasons.join(QStringLiteral("; "));
    }
    for (int i = 0; i < 6; ++i) {
        const unsigned char c = d.identity[static_cast<std::size_t>(i)];
        const Piece& piece = kPieces[i];
        const QString first = QString::number(piece.position);
        const QString second = QString::number(piece.position + 1);
        if (c == 0) {
            // The part after the blank may be shorter than two characters. Its second piece may be
            // zero, and its first may be zero when the second is zero too. A zero first piece
            // followed by a filled second one is a gap and is reported.
            const bool mayBeMissing = i == 3 || (i == 2 && d.identity[3] == 0);
            if (!mayBeMissing) {
                reasons << Tr(Text::PieceMissing).arg(Tr(piece.what), first, second);
            }
            continue;
        }
        // A byte can fail in two ways: it stands for no character at all, or for one that the
        // field does not take. The message below tells the two apart.
        const QChar character = Completion::CharacterOfCode(c);
        const bool fits =
            !character.isNull() && (piece.name ? SignInRule::IsNameCharacter(character)
                                               : SignInRule::IsNeptunCharacter(character));
        if (!fits) {
            reasons << Tr(Text::PieceNotTaken)
                           .arg(Tr(piece.what), first, second,
                                QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper(),
                                character.isNull() ? Tr(Text::NoCharacter)
                                                   : ShownCharacter(character),
                                piece.name ? Tr(Text::FieldName) : Tr(Text::FieldNeptun));
        }
    }
    for (int task = 1; task <= 9; ++task) {
        const int count = d.mistakes[static_cast<std::size_t>(task - 1)];
        const int highest = Completion::HighestMistakesOfTask(task);
        if (count > highest) {
            // The third value is the place of the task within its group of three: task 5 gives (5
            // - 1) % 3 + 1 = 2.
            reasons << Tr(Text::TooManyMistakes)
                           .arg(QString::number(task), QString::number(count),
                                QString::number((task - 1) % 3 + 1), QString::number(highest));
        }
    }
    return reasons.join(QStringLiteral("; "));
}

// The characters of the six pieces that can be read from a code of 21 characters, null
// where a piece cannot: an invalid code still tells whose it may be.
struct Readable {
    // There are three states to keep apart: an empty optional is a piece that could not be read, a
    // null QChar is a piece read as zero, meaning no character there, and any other value is the
    // character itself.
    std::array<std::optional<QChar>, 6> pieces;
    int known = 0;
};

// Expects text without separators, since the pieces are found by fixed position.
Readable ReadablePieces(const QString& text, const Completion::DecodedCode& d) {
    Readable readable;
    // With another length the positions cannot be relied on, and text.at could run past the end.
    // The result with known at 0 makes Match skip the code.
    if (text.size() != Completion::CodeLength) {
        return readable;
    }
    for (int i = 0; i < 6; ++i) {
        const int at = kPieces[i].position - 1;
        const int high = Completion::HexDigitValue(text.at(at));
        const int low = Completion::HexDigitValue(text.at(at + 1));
        // A wrong digit spoils just the piece it belongs to; the other pieces are still read.
        if (high < 0 || low < 0) {
            continue;
        }
        // Two hex digits make one byte: '4' and '1' give 4 * 16 + 1 = 65.
        const auto code = static_cast<unsigned char>(high * 16 + low);
        const QChar c = code == 0 ? QChar() : Completion::CharacterOfCode(code);
        const bool fits =
            code == 0 || (!c.isNull() && (kPieces[i].name ? SignInRule::IsNameCharacter(c)
                                                          : SignInRule::IsNeptunCharacter(c)));
        if (!fits && d.readable) {
            continue; // the piece a miscopy changed
        }
        readable.pieces[static_cast<std::size_t>(i)] = c;
        // A piece read as zero counts as known as well, because it says that the name has no
        // character at that place.
        ++readable.known;
    }
    return readable;
}

// Compares piece by piece without regard to case, and a piece that could not be read fits
// anything. The key is read at indexes 0 to 5, so it must have six characters.
bool Fits(const Readable& readable, const QString& key) {
    for (int i = 0; i < 6; ++i) {
        const auto& piece = readable.pieces[static_cast<std::size_t>(i)];
        if (piece && piece->toCaseFolded() != key.at(i).toCaseFolded()) {
            return false;
        }
    }
    return true;
}

} // namespace

// Removes what people or programs put between groups of digits: blanks, tabs, hyphens, dots,
// underscores, no-break spaces, the Unicode dashes and the minus sign. "41-42 43" becomes
// "414243". Line breaks stay and would count as characters of the code.
QString WithoutSeparators(const QString& text) {
    QString code;
    code.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool separator = u == u' ' || u == u'\t' || u == u'-' || u == u'.' || u == u'_' ||
                               u == u'\u00A0' || (u >= u'\u2010' && u <= u'\u2015') ||
                               u == u'\u2212' || u == u'\u202F';
        if (!separator) {
            code += c;
        }
    }
    return code;
}

// Decodes the text once its separators are gone and keeps the result beside its source. The fields
// on students stay unset until Match has run.
Code CodeOf(const QString& source, const QString& text) {
    Code code;
    code.source = source;
    const QString plain = WithoutSeparators(text);
    code.decoded = Completion::DecodeCompletionCode(plain);
    // A valid code is stored in capitals because StatusOf compares codes by this text: two copies
    // that differ in the case of their digits then count as one code given twice.
    code.text = code.decoded.valid ? plain.toUpper() : Shown(plain);
    code.reason = ReasonOf(plain, code.decoded);
    return code;
}

// Links codes to students in two passes. The first looks up the whole identity of a readable code,
// and the second tries the remaining invalid codes by the pieces still legible. Results are
// appended to the codes, so their lists must be empty on entry and Match must run once for a list.
void Match(QList<Code>& codes, const QList<Student>& students) {
    struct Hit {
        qsizetype student;
        // Index into Student::keys or Student::swappedKeys, depending on the table that holds the
        // hit.
        qsizetype variant;
    };
    // The keys of what students typed: as written, folded, and the same with the given name
    // first; each student once a key.
    using Keys = QHash<QString, QList<Hit>>;
    Keys exact;
    Keys folded;
    Keys swappedExact;
    Keys swappedFolded;
    auto add = [](Keys& keys, const QString& key, qsizetype s, qsizetype v) {
        QList<Hit>& hits = keys[key];
        // Students are added in ascending order, so the hits of one student for a key are
        // neighbours and checking the last one is enough. The first variant that gives the key is
        // kept.
        if (hits.isEmpty() || hits.back().student != s) {
            hits.append({s, v});
        }
    };
    for (qsizetype s = 0; s < students.size(); ++s) {
        const Student& student = students[s];
        for (qsizetype v = 0; v < student.keys.size(); ++v) {
            add(exact, student.keys[v], s, v);
            add(folded, student.keys[v].toCaseFolded(), s, v);
        }
        for (qsizetype v = 0; v < student.swappedKeys.size(); ++v) {
            add(swappedExact, student.swappedKeys[v], s, v);
            add(swappedFolded, student.swappedKeys[v].toCaseFolded(), s, v);
        }
    }
    // The four tables are tried from strict to loose, and the first that has the key decides. If a
    // code fits one student exactly and another with different case only, it goes to the first
    // alone and is not taken as shared.
    for (Code& code : codes) {
        // Readable is enough here, valid is not needed: a code with an impossible number of
        // mistakes still carries a whole identity.
        if (!code.decoded.readable) {
            continue;
        }
        const QString key = KeyOf(code.decoded.identity);
        const QString foldedKey = key.toCaseFolded();
        const QList<Hit>* hits = nullptr;
        if (const auto found = exact.constFind(key); found != exact.cend()) {
            hits = &*found;
        } else if (const auto near = folded.constFind(foldedKey); near != folded.cend()) {
            hits = &*near;
            code.caseDiffers = true;
        } else if (const auto turned = swappedExact.constFind(key); turned != swappedExact.cend()) {
            hits = &*turned;
            code.swapped = true;
        } else if (const auto both = swappedFolded.constFind(foldedKey);
                   both != swappedFolded.cend()) {
            hits = &*both;
            code.swapped = true;
            code.caseDiffers = true;
        } else {
            continue;
        }
        for (const Hit& hit : *hits) {
            // The two lists run in parallel: variants[i] belongs to students[i]. More than one
            // entry means that several students share the identity, which StatusOf reports as
            // shared.
            code.students.append(hit.student);
            code.variants.append(hit.variant);
        }
    }
    // An invalid code that matches nobody: the students its readable pieces fit. It goes
    // on the row of the one it fits when that student has no code of its own.
    QList<bool> hasCode(students.size(), false);
    // This is settled before the second pass and not updated in it. Two damaged codes that fit the
    // same student are therefore both put on that student's row.
    for (const Code& code : codes) {
        for (const qsizetype s : code.students) {
            hasCode[s] = true;
        }
    }
    for (Code& code : codes) {
        if (code.decoded.valid || !code.students.isEmpty()) {
            continue;
        }
        const Readable readable = ReadablePieces(WithoutSeparators(code.text), code.decoded);
        // Four of the six pieces must be known; with fewer, too many students would fit by chance.
        if (readable.known < 4) {
            continue;
        }
        for (qsizetype s = 0; s < students.size(); ++s) {
            for (const QString& key : students[s].keys) {
                if (Fits(readable, key)) {
                    code.candidates.append(s);
                    // One fitting key is enough, and stopping here keeps a student from being
                    // listed twice.
                    break;
                }
            }
        }
        // A single candidate without a code gets this one. Otherwise the candidates stay on the
        // code, and RosterReport names them in the note of its separate row.
        if (code.candidates.size() == 1 && !hasCode[code.candidates.front()]) {
            code.students = code.candidates;
            // No key was matched as a whole, so 0 just keeps variants as long as students.
            // StatusOf tests partial before it would use this value to name a typed form.
            code.variants = {0};
            code.partial = true;
            code.candidates.clear();
        }
    }
}

QString StatusText(Status status) {
    switch (status) {
    case Status::Ok:
        return Tr(Text::StatusOk);
    case Status::NoCode:
        return Tr(Text::StatusNoCode);
    case Status::SeveralCodes:
        return Tr(Text::StatusSeveralCodes);
    case Status::InvalidCode:
        return Tr(Text::StatusInvalidCode);
    case Status::Shared:
        return Tr(Text::StatusShared);
    case Status::NoStudent:
        return Tr(Text::StatusNoStudent);
    case Status::Unreadable:
        return Tr(Text::StatusUnreadable);
    }
    return {};
}

// An empty cell, std::monostate, gives an empty string. The table and the CSV rely on this to keep
// their columns in step.
QString CellText(const Cell& cell) {
    if (const auto* text = std::get_if<QString>(&cell)) {
        return *text;
    }
    if (const auto* number = std::get_if<int>(&cell)) {
        return QString::number(*number);
    }
    return {};
}

namespace {

// Appends twelve cells in either case, nine tasks and three block totals. Cells that follow, such
// as the note, thus keep their column, and readers can test the first number cell for all twelve.
void AppendMistakes(QList<Cell>& row, const Completion::DecodedCode* d) {
    for (int i = 0; i < 9 + 3; ++i) {
        if (d == nullptr || !d->readable) {
            row.append(std::monostate{});
        } else {
            row.append(i < 9 ? d->mistakes[static_cast<std::size_t>(i)]
                             : d->blockTotals[static_cast<std::size_t>(i - 9)]);
        }
    }
}

// Adds twelve keys and twelve titles in the order in which AppendMistakes fills the cells; a
// change to one needs the same change to the other. The keys are fixed, the titles are translated.
void AppendMistakeHeadings(Report& report) {
    for (int task = 1; task <= 9; ++task) {
        report.keys.append(QStringLiteral("task%1").arg(task));
        report.titles.append(Tr(Text::HeadingTask).arg(QString::number(task)));
    }
    for (int block = 1; block <= 3; ++block) {
        report.keys.append(QStringLiteral("block%1").arg(block));
        report.titles.append(Tr(Text::HeadingBlock).arg(QString::number(block)));
    }
}

QString Quoted(const QString& characters) {
    return u'"' + characters + u'"';
}

QString StudentText(const Student& s) {
    // Both values go in with one arg call, so a name that happens to contain "%2" is left as it
    // is.
    return QStringLiteral("%1 (%2)").arg(s.name, s.neptun);
}

struct StudentStatus {
    Status status = Status::NoCode;
    // Indexes into the list of codes.
    QList<qsizetype> codes; // distinct code texts, the first of each
    QString note;
};

// The student's status and what the row says besides.
StudentStatus StatusOf(qsizetype index, const QList<Student>& students, const QList<Code>& codes,
                       const QList<QList<qsizetype>>& codesOf) {
    const Student& student = students[index];
    StudentStatus result;
    // A line of the class list that could not be read ends here: its own message becomes the note,
    // and no codes are looked at.
    if (!student.unreadable.isEmpty()) {
        result.status = Status::Unreadable;
        result.note = student.unreadable;
        return result;
    }
    QStringList notes;
    QHash<QString, int> given;
    for (const qsizetype c : codesOf[index]) {
        // The count is raised after the comparison, so the first copy alone is kept. A code given
        // three times leaves one entry in result.codes and the count 3, from which the note below
        // is made.
        if (given[codes[c].text]++ == 0) {
            result.codes.append(c);
        }
    }
    for (const qsizetype c : result.codes) {
        if (given[codes[c].text] > 1) {
            notes << Tr(Text::GivenTimes).arg(codes[c].text, QString::number(given[codes[c].text]));
        }
    }
    // The order of the tests decides the status. Several distinct codes come before all else, then
    // a code shared with others, then an invalid one. A shared code that is also invalid has the
    // status Shared, and the loop below still notes why it is invalid.
    if (result.codes.isEmpty()) {
        result.status = Status::NoCode;
    } else if (result.codes.size() > 1) {
        result.status = Status::SeveralCodes;
    } else {
        const Code& code = codes[result.codes.front()];
        if (code.students.size() > 1) {
            result.status = Status::Shared;
            QStringList others;
            for (const qsizetype s : code.students) {
                if (s != index) {
                    others << StudentText(students[s]);
                }
            }
            notes << Tr(Text::AlsoThoseOf).arg(others.join(QStringLiteral(", ")));
        } else if (!code.decoded.valid) {
            result.status = Status::InvalidCode;
        } else {
            result.status = Status::Ok;
        }
    }
    // Runs for all distinct codes whatever the status, so the note can explain a row with several
    // codes too.
    for (const qsizetype c : result.codes) {
        const Code& code = codes[c];
        if (!code.decoded.valid) {
            // With several codes on the row the reason needs the code in front, or it would not be
            // clear which one it is about.
            notes << (result.codes.size() > 1 ? code.text + QStringLiteral(": ") : QString()) +
                         Tr(Text::InvalidBecause).arg(code.reason);
        }
        if (code.caseDiffers) {
            notes << Tr(Text::CaseDiffers);
        }
        // The place of this student in code.students is also the place in code.variants, which
        // tells the form of the name that matched.
        const qsizetype at = code.students.indexOf(index);
        if (at >= 0 && code.swapped) {
            notes << Tr(Text::GivenNameFirst).arg(student.swapped.value(code.variants[at]));
        } else if (!student.untypable.isEmpty() && at >= 0 && !code.partial &&
                   student.typed[code.variants[at]] != student.name) {
            notes << Tr(Text::MatchedTyped).arg(student.typed[code.variants[at]]);
        }
    }
    if (!student.untypable.isEmpty()) {
        notes << Tr(Text::SignInCannotTake).arg(student.untypable);
    }
    // Two codes on one row can yield the same remark, for example that the case differs; it is
    // shown once.
    notes.removeDuplicates();
    result.note = notes.join(QStringLiteral("; "));
    return result;
}

} // namespace

// The quotes show where a part is empty or ends in a blank.
QString Carries(const Completion::DecodedCode& d) {
    return QStringLiteral("%1 %2 %3")
        .arg(Quoted(d.nameStart), Quoted(d.secondWord), Quoted(d.neptunStart));
}

// Describes one row per code but builds none here: the report gets a count and a function that
// makes a row when asked.
Report CodeReport(const QList<Code>& codes) {
    Report report;
    report.keys = QStringList{"source", "code", "valid", "reason", "name", "after_blank", "neptun"};
    report.titles =
        QStringList{Tr(Text::HeadingSource), Tr(Text::HeadingCode), Tr(Text::HeadingValid),
                    Tr(Text::HeadingReason), Tr(Text::HeadingName), Tr(Text::HeadingAfterBlank),
                    Tr(Text::HeadingNeptun)};
    AppendMistakeHeadings(report);
    report.madeCount = codes.size();
    // The codes are captured by reference, so the list must outlive the report and stay unchanged
    // while rows are made. The words for yes and no are looked up once, here, and copied into the
    // function.
    report.made = [&codes, yes = Tr(Text::Yes), no = Tr(Text::No)](qsizetype c) {
        const Code& code = codes[c];
        const Completion::DecodedCode& d = code.decoded;
        QList<Cell> row{code.source, code.text, d.valid ? yes : no, code.reason};
        row.reserve(7 + 12);
        if (d.readable) {
            row << d.nameStart << d.secondWord << d.neptunStart;
        } else {
            // Three empty cells keep the number columns in place for an unreadable code.
            row << std::monostate{} << std::monostate{} << std::monostate{};
        }
        AppendMistakes(row, &d);
        return row;
    };
    return report;
}

// Needs codes that have been through Match. The rows of the students come first, in list order,
// then one row for each code that found no student. allOk ends true when all students have the
// status Ok and no code is left over; one stray code makes it false.
Report RosterReport(const QList<Code>& codes, const QList<Student>& students, bool& allOk) {
    Report report;
    report.roster = true;
    report.keys = QStringList{"line", "name", "neptun", "status", "code", "source"};
    report.titles =
        QStringList{Tr(Text::HeadingLine),   Tr(Text::HeadingName), Tr(Text::HeadingNeptunCode),
                    Tr(Text::HeadingStatus), Tr(Text::HeadingCode), Tr(Text::HeadingSource)};
    AppendMistakeHeadings(report);
    report.keys.append(QStringLiteral("note"));
    report.titles.append(Tr(Text::HeadingNote));

    // Turns the links of Match round, from codes per student to students per code and back:
    // codesOf[s] lists the codes of student s in the order given. A shared code is entered under
    // each of its students.
    QList<QList<qsizetype>> codesOf(students.size());
    for (qsizetype c = 0; c < codes.size(); ++c) {
        for (const qsizetype s : codes[c].students) {
            codesOf[s].append(c);
        }
    }
    allOk = true;
    for (qsizetype s = 0; s < students.size(); ++s) {
        const Student& student = students[s];
        const StudentStatus status = StatusOf(s, students, codes, codesOf);
        allOk = allOk && status.status == Status::Ok;
        QStringList texts;
        QStringList sources;
        for (const qsizetype c : status.codes) {
            texts << codes[c].text;
        }
        // Texts come from the distinct codes, sources from all copies. One code found in two files
        // shows a single text and both files.
        for (const qsizetype c : codesOf[s]) {
            sources << codes[c].source;
        }
        QList<Cell> row{student.line,     student.name,
                        student.neptun,   StatusText(status.status),
                        texts.join(u' '), sources.join(QStringLiteral(", "))};
        // A null pointer leaves the twelve cells empty. Numbers are shown for exactly one distinct
        // code, since with several it would be open which to take.
        AppendMistakes(row,
                       status.codes.size() == 1 ? &codes[status.codes.front()].decoded : nullptr);
        row.append(status.note);
        // rows, rowCodes and statuses must grow together: RosterJson and ClassFigures use one row
        // index for them.
        report.rows.append(row);
        report.rowCodes.append(status.codes);
        report.statuses.append(status.status);
    }
    for (qsizetype c = 0; c < codes.size(); ++c) {
        const Code& code = codes[c];
        if (!code.students.isEmpty()) {
            continue;
        }
        allOk = false;
        const Completion::DecodedCode& d = code.decoded;
        QStringList notes;
        // What a readable code carries helps to find its owner by hand, for instance when a name
        // was mistyped.
        if (d.readable) {
            notes << Tr(Text::Carries).arg(Carries(d));
        }
        if (!d.valid) {
            notes << Tr(Text::InvalidBecause).arg(code.reason);
        }
        if (!code.candidates.isEmpty()) {
            QStringList names;
            for (const qsizetype s : code.candidates) {
                names << StudentText(students[s]);
            }
            notes << Tr(Text::CouldBe).arg(names.join(QStringLiteral(", ")));
        }
        // The cells for line, name and neptun stay empty, as there is no student. RosterJson
        // recognises these rows by the empty line cell.
        QList<Cell> row{std::monostate{}, std::monostate{},
                        std::monostate{}, StatusText(Status::NoStudent),
                        code.text,        code.source};
        AppendMistakes(row, &d);
        row.append(notes.join(QStringLiteral("; ")));
        report.rows.append(row);
        report.rowCodes.append(QList<qsizetype>{c});
        report.statuses.append(Status::NoStudent);
    }
    return report;
}

// Counts the statuses of a roster report and sums up the mistakes. The codes must be the list the
// report was made from, because rowCodes holds indexes into it. A report from CodeReport has no
// statuses, so its counts stay at zero.
Figures ClassFigures(const Report& report, const QList<Code>& codes) {
    Figures figures;
    for (qsizetype r = 0; r < report.statuses.size(); ++r) {
        const Status status = report.statuses[r];
        // Such a row stands for a code and not for a student, and would inflate the number of
        // students.
        if (status == Status::NoStudent) {
            continue;
        }
        ++figures.students;
        switch (status) {
        case Status::Ok:
            ++figures.ok;
            break;
        case Status::NoCode:
            ++figures.noCode;
            break;
        case Status::InvalidCode:
            ++figures.invalid;
            break;
        case Status::SeveralCodes:
            ++figures.several;
            break;
        case Status::Shared:
            ++figures.shared;
            break;
        case Status::Unreadable:
            ++figures.unreadable;
            break;
        case Status::NoStudent:
            break;
        }
        // The mistakes of the students whose status is ok: a shared code would count twice.
        const QList<qsizetype>& rowCodes = report.rowCodes[r];
        if (status != Status::Ok || rowCodes.size() != 1) {
            continue;
        }
        const Completion::DecodedCode& d = codes[rowCodes.front()].decoded;
        ++figures.counted;
        for (std::size_t task = 0; task < 9; ++task) {
            // Holds the sum for now and is divided after the loop. Counts of 2, 0 and 4 in a task
            // add up to 6, which gives a mean of 2.
            figures.mean[task] += d.mistakes[task];
            // The inner index is the number of mistakes, the value how many students made that
            // many. The clamp keeps the index within 0 to 15.
            ++figures.distribution[task]
                                  [static_cast<std::size_t>(std::clamp(d.mistakes[task], 0, 15))];
        }
    }
    // Prevents a division by zero. FiguresLines makes the same test and then prints dashes.
    if (figures.counted > 0) {
        for (double& mean : figures.mean) {
            mean /= figures.counted;
        }
    }
    return figures;
}

} // namespace VerifyReport
