// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader says of the main window's controls, in the run's language: the
// answer fields named from the headings of their tables ("Task 2, minor-road vehicle 3,
// Entry time [s]"), the mark of a field and the countdown's state as their descriptions.
// Names are composed from the catalogue's headings. The words that no heading holds (the
// vehicle of a kind-2 row, the countdown, its two states and the three marks) are
// catalogue lines after the ones the windows read; a catalogue without them (89 lines are
// enough to run) gets a composed name and the marks' signs as characters.

#include "main_window/edit_box.h"

#include <QString>

namespace AccessibleText {

// Catalogue lines of the words no heading holds.
enum Line {
    VehicleLine = 89,   // a minor-road vehicle, "#" its number
    CountdownLine = 90, // the countdown's name
    TimeLeftLine = 91,  // the countdown while time is left
    OvertimeLine = 92,  // ... from zero on
    WrongLine = 93,     // the three marks of an answer field
    BorderlineLine = 94,
    CorrectLine = 95,
};

// Catalogue line n when the catalogue holds it, else the fallback.
QString LineOr(int line, const QString& fallback);
// Heading cells read as one phrase: "Mean" "headway" "[s]" is "Mean headway [s]", and a part
// that ends in a hyphen runs on ("Forgalom-" "nagyság" is "Forgalomnagyság"); a final colon
// is dropped.
QString Phrase(std::initializer_list<int> lines);
// The answer field with the tag, named from the headings of its table.
QString FieldName(int tag);
// The description of a field with the mark (empty without one).
QString MarkDescription(FieldMark mark);

} // namespace AccessibleText
