// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a classroom sign-in takes: the characters its name and Neptun code fields let
// through and the lengths that open the run. The sign-in window filters and accepts by it,
// the completion code's decoding knows by it which character pieces the program can have
// written, and the instructor's tool matches a class list's names by it.

#include <QString>
#include <QStringView>

namespace SignInRule {

// The Neptun code has exactly this many characters; the name field holds at most
// NameMaxLength and opens the run from NameMinLength on.
inline constexpr int NeptunCodeLength = 6;
inline constexpr int NameMinLength = 7;
inline constexpr int NameMaxLength = 50;

// The name field takes the blank, "A" to "Z", "a" to "z" and the 18 accented letters of
// Hungarian (Á É Í Ó Ő Ö Ú Ű Ü and their small letters), all of them in code page 1250.
bool IsNameCharacter(QChar c);
// The Neptun code field gives "0" to "9" and "A" to "Z" (it shows small letters as
// capitals).
bool IsNeptunCharacter(QChar c);

// The name and the Neptun code open a classroom run: a code of NeptunCodeLength, a name of
// at least NameMinLength characters. The fields have let only their characters through.
bool CanSignIn(QStringView name, QStringView neptunCode);

} // namespace SignInRule
