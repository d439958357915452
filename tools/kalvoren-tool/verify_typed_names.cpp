// SPDX-License-Identifier: GPL-3.0-or-later
// The names a student can have typed for a name of the class list, beside the sign-in's
// rules for the characters of its fields, and the six characters of a name and a Neptun
// code that a completion code carries.

#include "verify_input.h"

#include "verify_texts.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace VerifyInput {

using VerifyTexts::Text;
using VerifyTexts::Tr;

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
        if (!SignInRule::IsNeptunCharacter(c)) {
            return false;
        }
    }
    return true;
}

namespace {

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
        if (SignInRule::IsNameCharacter(d) && d != u' ') {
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
    bool typable = name.size() >= SignInRule::NameMinLength;
    for (qsizetype i = 0; typable && i < name.size(); ++i) {
        typable = SignInRule::IsNameCharacter(name.at(i));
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
        if (SignInRule::IsNameCharacter(c)) {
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
    if (typed.front().size() < SignInRule::NameMinLength) {
        addProblem({Tr(Text::FewerThanSeven)});
    }
    if (problem != nullptr) {
        *problem = std::move(problems);
    }
    return typed;
}

} // namespace VerifyInput
