// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the end of a run, as pure functions of the session's values: the mistake
// summary, the letters after the name's first blank, the completion code and its decoding.
// The finish window builds the code; the instructor's tool decodes it and matches it to a
// class list. Both must agree to the character, so both use these.
//
//   name "Abcd Efgh", Neptun code "X1Y2Z3", mistakes 0 1 0 / 2 0 0 / 0 0 3
//     -> 41 0 62 1 0 45 2 66 0 0 58 0 31 0 3  -> "410621045266005803103"
//        A     b      E     f      X    1
//
// Characters are written as their code page 1250 codes in two hexadecimal digits ("00"
// where the text has no such character), counters as hexadecimal digits.

#include "sim/answer_fields.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>

namespace Completion {

// Length of every completion code the program builds.
inline constexpr int CodeLength = 21;

// Mistake counts of tasks 1 to 9 (index 0 is task 1).
using MistakeArray = std::array<int, 9>;

// The highest count a task of each exercise kind can hold: one below the kind's mistake
// limit, since reaching the limit restarts the block with cleared counters.
inline constexpr std::array<int, 3> HighestMistakes{MistakeLimits[1] - 1, MistakeLimits[2] - 1,
                                                    MistakeLimits[3] - 1};
inline int HighestMistakesOfTask(int task) {
    return HighestMistakes[(task - 1) % 3];
}

// catalogue line 88, then "1." line 23 " a-b-c; 2." ... " g-h-i.", each step kept to
// its first 200 characters, as the summary field holds it.
QString MistakeSummary(const QString& line88, const QString& line23, const MistakeArray& mistakes);

// Up to two characters of the name after its first blank; with no blank the name's
// first two characters.
QString SecondWordLetters(const QString& name);

// The completion code of a classroom run, cut to 22 characters as the code field holds it.
// The name and Neptun code are those of the session; secondWordLetters is
// SecondWordLetters(name). A counter above 15 (which no run reaches) takes more digits.
QString BuildCompletionCode(const QString& name, const QString& secondWordLetters,
                            const QString& neptunCode, const MistakeArray& mistakes);

// The six characters a code carries for one student, as code page 1250 codes with 0 for a
// missing character: the name's first two, the two after its first blank, the Neptun
// code's first two.
using IdentityCodes = std::array<unsigned char, 6>;
IdentityCodes IdentityOf(const QString& name, const QString& neptunCode);

// Whether code page 1250 holds every character of the text.
bool FitsCodePage1250(const QString& text);

// The character of a code page 1250 code; a null character for 0 and for an unassigned code.
QChar CharacterOfCode(unsigned char code);
// The value of a hexadecimal digit of a code (either letter case), -1 for any other character.
int HexDigitValue(QChar c);

struct DecodedCode {
    // The code is one the program can have built: every character piece holds what its
    // sign-in field can give, every counter stays below its kind's limit. When false,
    // reason says why, naming the positions and the character.
    bool valid = false;
    QString reason;
    // The 21 hexadecimal digits could be read; the fields below are filled (also when a
    // counter is out of range, so the row can still show what the code carries).
    bool readable = false;
    IdentityCodes identity{};
    QString nameStart;   // the name's first two characters
    QString secondWord;  // the two characters after the name's first blank
    QString neptunStart; // the Neptun code's first two characters
    MistakeArray mistakes{};
    std::array<int, 3> blockTotals{};
};

// Decodes a code as the student wrote it down: exactly 21 hexadecimal digits, upper or
// lower case, nothing around them. Never throws; any text gives a result.
DecodedCode DecodeCompletionCode(QStringView code);

} // namespace Completion
