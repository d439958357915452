// SPDX-License-Identifier: GPL-3.0-or-later
#include "completion_code/time_text.h"

#include <QList>

#include <algorithm>

namespace Completion {
namespace {

enum class Kind { Literal, Hours, Minutes, Seconds, Dropped };

struct Token {
    Kind kind = Kind::Literal;
    QString text; // the literal text, or the field letters
};

bool IsFieldLetter(QChar c) {
    return c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u'z' || c == u't' ||
           c == u'a' || c == u'A';
}

// Cuts a time format into its fields and the literal text between them; quoted text is
// literal, "''" a single quote.
QList<Token> Tokenize(const QString& format) {
    QList<Token> tokens;
    auto literal = [&tokens](const QString& text) {
        if (tokens.isEmpty() || tokens.back().kind != Kind::Literal) {
            tokens.append({Kind::Literal, QString()});
        }
        tokens.back().text += text;
    };
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            if (i + 1 < format.size() && format.at(i + 1) == u'\'') {
                literal(QStringLiteral("'"));
                i += 2;
                continue;
            }
            const qsizetype close = format.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? format.size() : close;
            literal(format.mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (!IsFieldLetter(c)) {
            literal(QString(c));
            ++i;
            continue;
        }
        if (c == u'a' || c == u'A') {
            // AP, ap, Ap, aP or a single A / a: the day-half marker.
            const bool pair =
                i + 1 < format.size() && (format.at(i + 1) == u'p' || format.at(i + 1) == u'P');
            tokens.append({Kind::Dropped, format.mid(i, pair ? 2 : 1)});
            i += pair ? 2 : 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c) {
            ++run;
        }
        Kind kind = Kind::Dropped; // time zone and fractions of a second
        if (c == u'h' || c == u'H') {
            kind = Kind::Hours;
        } else if (c == u'm') {
            kind = Kind::Minutes;
        } else if (c == u's') {
            kind = Kind::Seconds;
        }
        tokens.append({kind, format.mid(i, run)});
        i += run;
    }
    return tokens;
}

bool IsOpening(QChar c) {
    return c.isSpace() || c == u'(' || c == u'[' || c == u'{';
}
bool IsClosing(QChar c) {
    return c.isSpace() || c == u')' || c == u']' || c == u'}';
}

QString Number(QLocale locale, std::int64_t value, bool twoDigits) {
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(static_cast<qlonglong>(value));
    if (twoDigits && value < 10) {
        text.prepend(locale.zeroDigit());
    }
    return text;
}

} // namespace

QString DurationText(std::int64_t milliseconds, const QLocale& locale) {
    return DurationText(milliseconds, locale.timeFormat(QLocale::LongFormat), locale);
}

QString DurationText(std::int64_t milliseconds, const QString& longTimeFormat,
                     const QLocale& locale) {
    QList<Token> tokens = Tokenize(longTimeFormat);
    auto has = [&tokens](Kind kind) {
        return std::any_of(tokens.begin(), tokens.end(),
                           [kind](const Token& t) { return t.kind == kind; });
    };
    if (!has(Kind::Hours) || !has(Kind::Minutes) || !has(Kind::Seconds)) {
        tokens = Tokenize(QStringLiteral("H:mm:ss"));
    }

    // A dropped field takes with it the blanks and brackets that only set it apart: all
    // of a literal that lies between it and the end or another dropped field, and the
    // facing edge of a literal that leads on to a kept field.
    auto kept = [&tokens](qsizetype i) {
        return i >= 0 && i < tokens.size() && tokens[i].kind != Kind::Literal &&
               tokens[i].kind != Kind::Dropped;
    };
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (token.kind != Kind::Literal) {
            continue;
        }
        const bool droppedBefore = i > 0 && tokens[i - 1].kind == Kind::Dropped;
        const bool droppedAfter = i + 1 < tokens.size() && tokens[i + 1].kind == Kind::Dropped;
        if (!droppedBefore && !droppedAfter) {
            continue;
        }
        if (!kept(i - 1) && !kept(i + 1)) {
            token.text.clear();
            continue;
        }
        if (droppedAfter) {
            while (!token.text.isEmpty() && IsOpening(token.text.back())) {
                token.text.chop(1);
            }
            // The decimal separator before the fractions of a second goes with them.
            if (tokens[i + 1].text.front() == u'z' && !token.text.isEmpty() &&
                (token.text.back() == u'.' || token.text.back() == u',')) {
                token.text.chop(1);
            }
        }
        if (droppedBefore) {
            while (!token.text.isEmpty() && IsClosing(token.text.front())) {
                token.text.remove(0, 1);
            }
        }
    }

    const std::int64_t seconds = milliseconds < 0 ? 0 : milliseconds / 1000;
    QString text;
    for (const Token& token : tokens) {
        const bool twoDigits = token.text.size() >= 2;
        switch (token.kind) {
        case Kind::Literal:
            text += token.text;
            break;
        case Kind::Hours:
            text += Number(locale, seconds / 3600, twoDigits);
            break;
        case Kind::Minutes:
            text += Number(locale, seconds / 60 % 60, twoDigits);
            break;
        case Kind::Seconds:
            text += Number(locale, seconds % 60, twoDigits);
            break;
        case Kind::Dropped:
            break;
        }
    }
    return text.trimmed();
}

} // namespace Completion
