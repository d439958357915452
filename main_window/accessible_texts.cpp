// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/accessible_texts.h"

#include "main_window/main_form.h"

#include "catalogue/caption_catalogue.h"
#include "main_window/string_grid.h"
#include "run/exercise_run.h"
#include "sim/answer_fields.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace AccessibleText {

// Composes the spoken names and descriptions of the main window's controls from catalogue lines.
// Phrase joins the cells of one heading, Joined sets commas between such phrases, and FieldName
// picks the headings that belong to a field's tag. SetAccessibleTexts gives the names in one pass,
// while ShowAccessibleTask and ShowAccessibleCountdown renew the parts that follow the loaded kind
// and the run. A mark's text comes through LineOr, which takes a sign when its line is absent or
// blank.
QString LineOr(int line, const QString& fallback) {
    return line < Captions.Count() && !Captions.Line(line).trimmed().isEmpty()
               ? Captions.Line(line).trimmed()
               : fallback;
}

// An empty part is skipped without touching runOn, so a hyphen still joins across a blank cell.
// Line is called here without the Count check that LineOr makes, so the numbers passed must be
// ones the catalogue holds.
QString Phrase(std::initializer_list<int> lines) {
    QString phrase;
    bool runOn = false;
    for (int line : lines) {
        const QString part = Captions.Line(line).trimmed();
        if (part.isEmpty()) {
            continue;
        }
        if (!phrase.isEmpty() && !runOn) {
            phrase += QLatin1Char(' ');
        }
        runOn = part.endsWith(QLatin1Char('-'));
        phrase += runOn ? part.chopped(1) : part;
    }
    // A loop, since a colon may have a space before it: "Time :" loses the colon first, then the
    // space.
    while (phrase.endsWith(QLatin1Char(':')) || phrase.endsWith(QLatin1Char(' '))) {
        phrase.chop(1);
    }
    return phrase;
}

namespace {

QString Joined(std::initializer_list<QString> parts) {
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty()) {
            kept << part;
        }
    }
    return kept.join(QStringLiteral(", "));
}

QString Vehicle(int number) {
    // Count is tested first so that Line is not asked for a missing line. Without a "#" the line
    // has no place for the number and could not tell the rows apart, so the composed form is used.
    if (VehicleLine < Captions.Count() && Captions.Line(VehicleLine).contains(QLatin1Char('#'))) {
        return Captions.Substituted(VehicleLine, number);
    }
    // The minor road's heading and the number of the row.
    return Phrase({25}) + QLatin1Char(' ') + QString::number(number);
}

} // namespace

QString FieldName(int tag) {
    const AnswerField* field = FindAnswerField(tag);
    if (field == nullptr) {
        return {};
    }
    const QString task = Captions.Substituted(21, field->kind);
    switch (field->kind) {
    case 1: {
        // Columns: the mean headway, the traffic flow; rows: the main road, the minor road.
        const bool flow = tag >= 12;
        const QString column = flow ? Phrase({35, 36, 37}) : Phrase({32, 33, 34});
        // Tag 13 is at least 12 and odd: the traffic flow of the minor road. Tag 10 gives the mean
        // headway of the main road.
        return Joined({task, column, Phrase({tag % 2 == 0 ? 24 : 25})});
    }
    case 2: {
        if (tag <= 34) {
            const int column = (tag - 20) / 5;
            const int row = (tag - 20) % 5;
            const QString heading = column == 0   ? Phrase({39, 40})
                                    : column == 1 ? Phrase({41, 42})
                                                  : Phrase({43});
            return Joined({task, Vehicle(row + 1), heading});
        }
        switch (tag) {
        case 35:
            return Joined({task, Phrase({44})});
        case 36:
            return Joined({task, Phrase({44}), Phrase({45})});
        case 37:
            return Joined({task, Phrase({46})});
        default:
            return Joined({task, Phrase({46}), Phrase({47})});
        }
    }
    default:
        return Joined({task, Phrase({53 + tag - 40})});
    }
}

QString MarkDescription(FieldMark mark) {
    switch (mark) {
    case FieldMark::None:
        return {};
    case FieldMark::Wrong:
        return LineOr(WrongLine, QString(QChar(0x2717)));
    case FieldMark::Borderline:
        return LineOr(BorderlineLine, QString(QChar(0x25D0)));
    case FieldMark::Correct:
        return LineOr(CorrectLine, QString(QChar(0x2713)));
    }
    return {};
}

} // namespace AccessibleText

void TMainForm::SetAccessibleTexts() {
    using namespace AccessibleText;
    for (TEditBox* field : m_answerFields) {
        field->setAccessibleName(FieldName(field->Tag));
    }
    MistakeNumberEdit->setAccessibleName(Phrase({18}));
    TimeCounterEdit->setAccessibleName(LineOr(CountdownLine, QString()));
    // The data grids by their headings; the caption grids say what they show.
    const std::pair<TStringGrid*, QString> grids[] = {
        {FoiranyAdatokGrid, Joined({Phrase({24}), Phrase({30}), Phrase({31})})},
        {MellekAdatokGrid, Joined({Phrase({25}), Phrase({30})})},
        {HataridokozGrid, Phrase({38})},
        {Feladat3Felirat3Grid, Joined({Phrase({48, 49}), Phrase({50, 51})})},
        {Feladat3Felirat6Grid, Phrase({52})},
    };
    for (const auto& [grid, name] : grids) {
        grid->setAccessibleName(name);
    }
    // Runs after the loop above, so that only grids still without a name take their own text.
    // CheckGrid is left out and gets no name here.
    for (TStringGrid* grid : m_grids) {
        if (grid->accessibleName().isEmpty() && grid != CheckGrid) {
            grid->setAccessibleName(grid->VisibleText());
        }
    }
}

void TMainForm::ShowAccessibleTask(int kind) {
    // The help button opens the help of the loaded kind.
    HelpButton->setAccessibleName(Captions.Substituted(72, kind));
}

void TMainForm::ShowAccessibleCountdown() {
    using namespace AccessibleText;
    switch (m_run.countdownColour()) {
    case CountdownColour::None:
        // Emptied so that the words for a green or red state do not outlast it; the name is set
        // separately and stays.
        TimeCounterEdit->setAccessibleDescription(QString());
        break;
    case CountdownColour::Green:
        TimeCounterEdit->setAccessibleDescription(LineOr(TimeLeftLine, QString()));
        break;
    case CountdownColour::Red:
        TimeCounterEdit->setAccessibleDescription(LineOr(OvertimeLine, QString()));
        break;
    }
}
