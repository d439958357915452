// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The matching of kalvoren-tool verify: the codes as people copy them, decoded and matched
// to the students of a class list, and the rows of the report with their statuses. The
// writers of the report (verify_output.cpp, verify_xlsx.cpp) read what is built here.
//
//   codes --> CodeOf (separators dropped, decoded, a reason in the tool's language)
//   codes + students --> Match: the six characters of a name a student can have typed,
//       else the same but for letter case, else with the given name first; an invalid code
//       on the one student its readable pieces fit
//   --> CodeReport (one row a code) | RosterReport (one row a line of the list, in its
//       order, then the codes that match nobody) --> ClassFigures

#include "verify_input.h"

#include "completion_code/completion_code.h"
#include "completion_code/sign_in_rule.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <variant>

namespace VerifyReport {

struct Code {
    QString source;
    QString text; // the code without its separators: upper case when valid, else made safe
    Completion::DecodedCode decoded;
    QString reason; // why it is invalid, in the tool's language
    // With a class list: the students whose six characters the code carries, and for each
    // the typed name that gave them (an index into typed, or into swapped when swapped).
    QList<qsizetype> students;
    QList<qsizetype> variants;
    bool caseDiffers = false;
    bool swapped = false; // matched with the given name first
    // An invalid code whose readable pieces fit the students here: on the row of the one
    // that has no code of its own, else named in the note of its own row.
    QList<qsizetype> candidates;
    bool partial = false; // on a student's row by its readable pieces
};

// The code as a student copied it: blanks, dashes, dots and underscores inside dropped.
QString WithoutSeparators(const QString& text);

// The code read from a source ("arg 1", "codes.txt:3").
Code CodeOf(const QString& source, const QString& text);

// Fills students, variants, caseDiffers, swapped, candidates and partial.
void Match(QList<Code>& codes, const QList<VerifyInput::Student>& students);

enum class Status { Ok, NoCode, SeveralCodes, InvalidCode, Shared, NoStudent, Unreadable };

QString StatusText(Status status);

// One cell of a report: empty, text or a whole number.
using Cell = std::variant<std::monostate, QString, int>;
QString CellText(const Cell& cell);

struct Report {
    QStringList keys;   // CSV headings, the same in every language
    QStringList titles; // spreadsheet headings
    QList<QList<Cell>> rows;
    QList<QList<qsizetype>> rowCodes; // with a class list: the codes of each row
    QList<Status> statuses;           // with a class list: each row's
    bool roster = false;
    // Rows made when they are written, after those of rows: one a code without a class
    // list, so that a hundred thousand codes never stand in memory as rows at once.
    qsizetype madeCount = 0;
    std::function<QList<Cell>(qsizetype)> made;

    qsizetype Size() const { return rows.size() + madeCount; }
    QList<Cell> Row(qsizetype r) const { return r < rows.size() ? rows[r] : made(r - rows.size()); }
};

// The columns of a roster report's rows.
enum RosterColumn { RLine, RName, RNeptun, RStatus, RCode, RSource, RMistakes, RNote = 18 };

// One row a code, as without a class list; the report reads the codes, which must outlive
// it.
Report CodeReport(const QList<Code>& codes);
// One row a line of the class list in its order, then one row a code that matches nobody.
// allOk: every student ok and every code a student's.
Report RosterReport(const QList<Code>& codes, const QList<VerifyInput::Student>& students,
                    bool& allOk);

// What a code carries, for a row without a student: "Ab" "Ef" "X1".
QString Carries(const Completion::DecodedCode& d);

// The class's figures of a roster report: how many students have each status, and the
// mistakes of each task over the students whose status is ok.
struct Figures {
    int students = 0; // rows of the list, unreadable lines included
    int ok = 0;
    int noCode = 0;
    int invalid = 0;
    int several = 0;
    int shared = 0;
    int unreadable = 0;
    int counted = 0; // the students the mistakes are counted over
    std::array<double, 9> mean{};
    // distribution[task][k]: students with k mistakes in the task (k up to 15)
    std::array<std::array<int, 16>, 9> distribution{};
};
Figures ClassFigures(const Report& report, const QList<Code>& codes);

} // namespace VerifyReport
