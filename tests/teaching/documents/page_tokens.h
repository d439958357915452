// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words and numbers of a rendered page as a reader picks them out: split at blanks,
// line ends (a no-break space is a blank too), ";" and brackets, without the punctuation
// that follows them.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

inline QStringList PageTokens(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[\\s\\x{00a0};()]+"));
    QStringList tokens;
    for (QString token : text.split(separators, Qt::SkipEmptyParts)) {
        while (!token.isEmpty() && QStringLiteral(".,:").contains(token.back())) {
            token.chop(1);
        }
        tokens << token;
    }
    return tokens;
}
