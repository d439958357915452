// SPDX-License-Identifier: GPL-3.0-or-later
#include "completion_code/completion_code.h"

#include "catalogue/caption_catalogue.h"
#include "completion_code/sign_in_rule.h"

#include <array>
#include <cstdint>

namespace Completion {
namespace {

// What the program writes for a character code page 1250 does not hold; the name and
// Neptun fields let none through.
constexpr unsigned char kNoSuchCharacter = 0x3F; // "?"

// The code of a text's character at the index, 0 beyond its end.
unsigned char CodeAt(const QString& text, qsizetype index) {
    if (index >= text.size()) {
        return 0;
    }
    const QString character(text.at(index));
    const QByteArray bytes = CaptionCatalogue::Encode(character);
    if (bytes.size() != 1 || CaptionCatalogue::Decode(bytes) != character) {
        return kNoSuchCharacter;
    }
    return static_cast<unsigned char>(bytes.at(0));
}

QString Hex2(unsigned char code) {
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

QString Counter(int count) {
    // A 16-bit counter; nothing below 0 or above 15 reaches here in a run.
    return QString::number(static_cast<std::uint16_t>(count), 16).toUpper();
}

// A character as a reason names it: the character in quotes, or its code when it is not
// printable.
QString Shown(QChar c) {
    if (c.isPrint() && c != u' ') {
        return QStringLiteral("'") + c + QStringLiteral("'");
    }
    if (c == u' ') {
        return QStringLiteral("a blank");
    }
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

struct CharacterPiece {
    int position; // first of its two positions in the code, from 1
    const char* what;
    bool name; // a character of the name field, else of the Neptun code field
};

// The six character pieces in the order of IdentityCodes.
constexpr CharacterPiece kCharacterPieces[6] = {
    {1, "the name's first character", true},
    {4, "the name's second character", true},
    {8, "the first character after the name's first blank", true},
    {11, "the second character after the name's first blank", true},
    {15, "the Neptun code's first character", false},
    {18, "the Neptun code's second character", false},
};

// Positions of the counters of tasks 1 to 9 in the code, from 1.
constexpr int kCounterPositions[9] = {3, 6, 7, 10, 13, 14, 17, 20, 21};

} // namespace

int HexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    return -1;
}

QString MistakeSummary(const QString& line88, const QString& line23, const MistakeArray& mistakes) {
    QString summary = line88;
    for (int block = 1; block <= 3; ++block) {
        summary += QString::number(block) + u'.' + line23 + u' ';
        for (int k = 0; k < 3; ++k) {
            if (k > 0) {
                summary += u'-';
            }
            summary += QString::number(mistakes[(block - 1) * 3 + k]);
        }
        summary += block < 3 ? QStringLiteral("; ") : QStringLiteral(".");
    }
    // Cutting every step to 200 characters keeps the same as cutting the whole once.
    return summary.left(200);
}

QString SecondWordLetters(const QString& name) {
    // With no blank, indexOf gives -1 and the letters are the name's first two.
    const qsizetype blank = name.indexOf(u' ');
    return name.mid(blank + 1, 2);
}

QString BuildCompletionCode(const QString& name, const QString& secondWordLetters,
                            const QString& neptunCode, const MistakeArray& mistakes) {
    QString code;
    code += Hex2(CodeAt(name, 0));
    code += Counter(mistakes[0]);
    code += Hex2(CodeAt(name, 1));
    code += Counter(mistakes[1]);
    code += Counter(mistakes[2]);
    code += Hex2(CodeAt(secondWordLetters, 0));
    code += Counter(mistakes[3]);
    code += Hex2(CodeAt(secondWordLetters, 1));
    code += Counter(mistakes[4]);
    code += Counter(mistakes[5]);
    code += Hex2(CodeAt(neptunCode, 0));
    code += Counter(mistakes[6]);
    code += Hex2(CodeAt(neptunCode, 1));
    code += Counter(mistakes[7]);
    code += Counter(mistakes[8]);
    return code.left(22);
}

IdentityCodes IdentityOf(const QString& name, const QString& neptunCode) {
    const QString second = SecondWordLetters(name);
    return {CodeAt(name, 0),   CodeAt(name, 1),       CodeAt(second, 0),
            CodeAt(second, 1), CodeAt(neptunCode, 0), CodeAt(neptunCode, 1)};
}

bool FitsCodePage1250(const QString& text) {
    return CaptionCatalogue::Decode(CaptionCatalogue::Encode(text)) == text;
}

QChar CharacterOfCode(unsigned char code) {
    // One conversion of the whole code page, the first time it is asked for.
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> characters{};
        for (int c = 1; c < 256; ++c) {
            const QString text = CaptionCatalogue::Decode(QByteArray(1, static_cast<char>(c)));
            if (text.size() == 1 && text.front() != QChar::ReplacementCharacter) {
                characters[static_cast<std::size_t>(c)] = text.front();
            }
        }
        return characters;
    }();
    return table[code];
}

DecodedCode DecodeCompletionCode(QStringView code) {
    DecodedCode result;
    QStringList reasons;
    if (code.size() != CodeLength) {
        reasons << QStringLiteral("has %1 characters, a completion code has %2")
                       .arg(code.size())
                       .arg(CodeLength);
    }
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (HexDigitValue(code[i]) < 0) {
            reasons << QStringLiteral("character %1 (%2) is not a hexadecimal digit")
                           .arg(i + 1)
                           .arg(Shown(code[i]));
            break;
        }
    }
    if (!reasons.isEmpty()) {
        result.reason = reasons.join(QStringLiteral("; "));
        return result;
    }

    result.readable = true;
    auto digit = [&](int position) { return HexDigitValue(code[position - 1]); };
    for (int i = 0; i < 6; ++i) {
        const int position = kCharacterPieces[i].position;
        result.identity[i] = static_cast<unsigned char>(digit(position) * 16 + digit(position + 1));
    }
    for (int task = 1; task <= 9; ++task) {
        result.mistakes[task - 1] = digit(kCounterPositions[task - 1]);
        result.blockTotals[(task - 1) / 3] += result.mistakes[task - 1];
    }

    QString* texts[3] = {&result.nameStart, &result.secondWord, &result.neptunStart};
    for (int i = 0; i < 6; ++i) {
        const unsigned char c = result.identity[i];
        const CharacterPiece& piece = kCharacterPieces[i];
        const QString where = QStringLiteral("%1 (positions %2-%3)")
                                  .arg(QLatin1String(piece.what))
                                  .arg(piece.position)
                                  .arg(piece.position + 1);
        if (c == 0) {
            // A signed-in name has at least 7 characters and a Neptun code 6; only the
            // letters after the first blank may be missing, and the second only with
            // the first.
            const bool mayBeMissing = i == 3 || (i == 2 && result.identity[3] == 0);
            if (!mayBeMissing) {
                reasons << QStringLiteral("%1 is missing (00)").arg(where);
            }
            continue;
        }
        const QChar character = CharacterOfCode(c);
        const bool fits =
            !character.isNull() && (piece.name ? SignInRule::IsNameCharacter(character)
                                               : SignInRule::IsNeptunCharacter(character));
        if (!fits) {
            const QString shown =
                character.isNull() ? QStringLiteral("no character") : Shown(character);
            reasons << QStringLiteral("%1 has the code %2 (%3), which the %4 field does not take")
                           .arg(where, Hex2(c), shown,
                                piece.name ? QStringLiteral("name")
                                           : QStringLiteral("Neptun code"));
            continue;
        }
        *texts[i / 2] += character;
    }
    for (int task = 1; task <= 9; ++task) {
        const int count = result.mistakes[task - 1];
        const int highest = HighestMistakesOfTask(task);
        if (count > highest) {
            reasons << QStringLiteral("task %1 shows %2 mistakes; an exercise of kind %3 "
                                      "allows at most %4")
                           .arg(task)
                           .arg(count)
                           .arg((task - 1) % 3 + 1)
                           .arg(highest);
        }
    }
    result.valid = reasons.isEmpty();
    result.reason = reasons.join(QStringLiteral("; "));
    return result;
}

} // namespace Completion
