// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: what kalvoren-tool verify reads from a --roster FILE that is text: the bytes
// in memory cut into records, and the students read from them.
//
// Property, beyond no crash and no sanitizer finding:
//   - no input this short is refused; records are numbered by the line they start on,
//     rising, within the input's lines;
//   - every row comes from a record, in order, each record at most once; a row that is no
//     student has its reason and no keys; for a student the name is non-empty with single
//     blanks only inside; the Neptun code is six capitals or digits; every name the
//     student can have typed holds only characters of the name field (or the name is said
//     to be untypable), and its key is its six characters; a name the field takes as
//     written is typed as written;
//   - every warning starts "roster fuzz " and names a line of the input, or, last and only
//     when no student was read, says the list "holds no students" (a first warning may be
//     about the whole file's encoding);
//   - of the records that hold anything (not blank, not a "#" comment), only titles and a
//     header pass without a row or a warning: some of the first ten, all before the
//     first row.

#include "tools/kalvoren-tool/verify_input.h"

#include <QByteArray>
#include <QStringView>
#include <QVarLengthArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace VerifyInput;

[[noreturn]] void Fail(const std::string& what, const QByteArray& file,
                       const QStringList& warnings) {
    std::fprintf(stderr, "roster property broken: %s\nfile (hex): %s\nwarnings: %.600s\n",
                 what.c_str(), file.toHex(' ').constData(),
                 warnings.join(u'\n').toUtf8().constData());
    std::abort();
}

bool Filled(const Record& record) {
    bool any = false;
    for (const QString& cell : record.cells) {
        any = any || !cell.isEmpty();
    }
    return any && !(!record.cells.isEmpty() && record.cells.front().startsWith(u'#'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Records records = ReadTextRecords(file);
    if (!records.error.isEmpty()) {
        Fail("the reader refused the file", file, {records.error});
    }
    // Lines as any line end (LF, CR LF, a lone CR) counts them; UTF-16 text has as many.
    const int lines = static_cast<int>(file.count('\n') + file.count('\r')) + 1;
    int last = 0;
    for (const Record& record : records.records) {
        if (record.number <= last || record.number > lines) {
            Fail("a record's line number out of order or outside the file", file, {});
        }
        last = record.number;
    }

    const QString label = QStringLiteral("fuzz");
    const ClassList list = StudentsOf(records, label);
    if (!list.error.isEmpty()) {
        Fail("the students could not be read", file, list.warnings);
    }
    QVarLengthArray<char, 512> said(lines + 1, 0); // a student or a warning
    QVarLengthArray<char, 512> row(lines + 1, 0);  // a row of the report
    last = 0;
    for (const Student& s : list.students) {
        if (s.line <= last || s.line > lines) {
            Fail("students out of order or outside the file", file, list.warnings);
        }
        last = s.line;
        said[s.line] = 1;
        row[s.line] = 1;
        if (!s.unreadable.isEmpty()) {
            if (!s.keys.isEmpty() || !s.swappedKeys.isEmpty()) {
                Fail("a line that is no student with keys", file, list.warnings);
            }
            continue;
        }
        if (s.name.isEmpty() || s.name != s.name.simplified()) {
            Fail("a student's name is empty or has blanks at its edges or in a row", file,
                 list.warnings);
        }
        if (!IsNeptunCode(s.neptun)) {
            Fail("a student's Neptun code is not six capitals or digits", file, list.warnings);
        }
        if (s.typed.isEmpty() || s.typed.size() != s.keys.size()) {
            Fail("a student without typed names or keys", file, list.warnings);
        }
        if (s.untypable.isEmpty() && (s.typed.size() != 1 || s.typed.front() != s.name)) {
            Fail("a name the field takes is not typed as written", file, list.warnings);
        }
        for (qsizetype i = 0; i < s.typed.size(); ++i) {
            bool fits = !s.typed[i].isEmpty();
            for (const QChar c : s.typed[i]) {
                fits = fits && SignInRule::IsNameCharacter(c);
            }
            if (!fits && s.untypable.isEmpty()) {
                Fail("a typed name the field cannot take, not said so", file, list.warnings);
            }
            if (s.keys[i] != KeyOfName(s.typed[i], s.neptun) || s.keys[i].size() != 6) {
                Fail("a key is not the six characters of its typed name", file, list.warnings);
            }
        }
    }

    qsizetype students = 0;
    for (const Student& s : list.students) {
        students += s.unreadable.isEmpty() ? 1 : 0;
    }
    const QString prefix = QStringLiteral("roster fuzz ");
    for (qsizetype i = 0; i < list.warnings.size(); ++i) {
        const QString& warning = list.warnings[i];
        if (!warning.startsWith(prefix)) {
            Fail("a warning that does not name the list", file, list.warnings);
        }
        const QStringView rest = QStringView(warning).sliced(prefix.size());
        if (rest == QLatin1String("holds no students")) {
            if (students > 0 || i + 1 != list.warnings.size()) {
                Fail("'holds no students' with students, or not last", file, list.warnings);
            }
            continue;
        }
        if (rest.startsWith(QLatin1String("has a UTF-8 mark, but")) && i == 0) {
            continue; // of the whole file
        }
        if (!rest.startsWith(QLatin1String("line "))) {
            Fail("a warning that names no line", file, list.warnings);
        }
        const QStringView after = rest.sliced(5);
        const int number = after.left(after.indexOf(u':')).toInt();
        if (number < 1 || number > lines) {
            Fail("a warning's line outside the file", file, list.warnings);
        }
        said[number] = 1;
    }
    if (students == 0 && (list.warnings.isEmpty() ||
                          !list.warnings.back().endsWith(QLatin1String("holds no students")))) {
        Fail("no students without saying so", file, list.warnings);
    }

    // The records passed over quietly: titles and a header, before the first row.
    int filled = 0;
    bool rowSeen = false;
    for (const Record& record : records.records) {
        if (!Filled(record)) {
            continue;
        }
        ++filled;
        rowSeen = rowSeen || row[record.number] != 0;
        if (said[record.number] == 0 && (rowSeen || filled > 10)) {
            Fail("line " + std::to_string(record.number) + " passed over without a word", file,
                 list.warnings);
        }
    }
    return 0;
}
