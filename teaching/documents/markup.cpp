// SPDX-License-Identifier: GPL-3.0-or-later
// The shared markup of the documents: phrases, placeholders, inline symbols, the Hungarian
// article, and the paper's fonts.
#include "teaching/documents/markup.h"

#include <QRegularExpression>

#include <cstdlib>
#include <stdexcept>

namespace HelpArt {

// Does not return, and the lookups below depend on that: they dereference their iterator right
// after the check that calls this.
void failDocument(const char* document, const QString& message) {
    throw std::runtime_error(
        (QLatin1String(document) + QStringLiteral(": ") + message).toStdString());
}

// Reads the first phrases comment of the source and gives an empty map when there is none. Blank
// lines, lines that begin with # and lines without " = " are skipped silently, and of two lines
// with the same key the later one wins.
TextMap ReadPhrases(const QString& sourceText) {
    TextMap phrases;
    const qsizetype start = sourceText.indexOf(QLatin1String("<!--phrases"));
    if (start < 0) {
        return phrases;
    }
    const qsizetype end = sourceText.indexOf(QLatin1String("-->"), start);
    // 11 is the length of the opening mark "<!--phrases".
    const QString block = sourceText.mid(start + 11, end - start - 11);
    for (const QString& raw : block.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // The first " = " divides the line, so the text may contain further ones: "a = b = c"
        // gives the key a and the text "b = c". The line is trimmed before this search, so a key
        // with nothing after its equals sign no longer matches and is skipped.
        const qsizetype equals = line.indexOf(QLatin1String(" = "));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || equals < 0) {
            continue;
        }
        phrases[line.left(equals).trimmed()] = line.mid(equals + 3).trimmed();
    }
    return phrases;
}

QString phraseOf(const TextMap& phrases, const QString& key, const char* document) {
    const auto it = phrases.find(key);
    if (it == phrases.end()) {
        failDocument(document, QStringLiteral("no phrase \"%1\"").arg(key));
    }
    return it->second;
}

// Goes through the text once, copying what lies between two placeholders and then the value.
// Inserted values are not searched again, so a percent sign inside a value stays as it is. A
// percent sign that does not pair up with another around name characters is left in the text, as
// in "50 % of".
QString filledIn(const QString& text, const TextMap& values, const char* document,
                 const CaptionCatalogue* captions, ValueEscaping escaping) {
    static const QRegularExpression placeholder(QStringLiteral("%([A-Za-z0-9_.:]*)%"));
    QString result;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(last, match.capturedStart() - last);
        const QString key = match.captured(1);
        QString value;
        if (key.isEmpty()) {
            value = QStringLiteral("%");
        } else if (key.startsWith(QLatin1String("task:"))) {
            if (!captions) {
                failDocument(document,
                             QStringLiteral("catalogue line asked for in a phrase: ") + key);
            }
            // Drops the five characters of "task:" and reads the rest as the kind. toInt gives 0
            // for a rest that is not a number, so a mistyped kind is not refused here.
            value = captions->Substituted(21, QStringView(key).mid(5).toInt());
        } else if (key.startsWith(QLatin1String("cat:"))) {
            if (!captions) {
                failDocument(document,
                             QStringLiteral("catalogue line asked for in a phrase: ") + key);
            }
            value = captions->Line(QStringView(key).mid(4).toInt());
        } else {
            const auto found = values.find(key);
            if (found == values.end()) {
                failDocument(document, QStringLiteral("no value \"%1\"").arg(key));
            }
            value = found->second;
        }
        // Escaping covers catalogue lines as well as the values from the map, since both arrive
        // here as value.
        result += escaping == ValueEscaping::Html ? value.toHtmlEscaped() : value;
        last = match.capturedEnd();
    }
    result += QStringView(text).mid(last);
    return result;
}

// Passes no catalogue, so a phrase that asks for a catalogue line fails instead of being left
// unfilled.
QString filledPhrase(const TextMap& phrases, const QString& key, const TextMap& values,
                     const char* document, ValueEscaping escaping) {
    return filledIn(phraseOf(phrases, key, document), values, document, nullptr, escaping);
}

namespace {

// Declared ahead because the two functions call each other: an argument may be a group, and a
// group contains arguments.
QString inlineGroup(const QString& text, qsizetype& pos, bool upright, const char* document);

// The argument of _, ^ or a command is a braced group or else the single next character, so t_c
// and t_{c} come out the same. A command as an argument needs the braces: without them the
// backslash alone is taken and fails as an unknown command. At the end of the text the argument is
// empty.
QString inlineArgument(const QString& text, qsizetype& pos, bool upright, const char* document) {
    if (pos < text.size() && text[pos] == QLatin1Char('{')) {
        ++pos;
        QString inner = inlineGroup(text, pos, upright, document);
        ++pos; // the closing brace
        return inner;
    }
    if (pos < text.size()) {
        qsizetype one = 0;
        const QString single = text.mid(pos++, 1);
        return inlineGroup(single, one, upright, document);
    }
    return QString();
}

// Reads up to a closing brace or the end of the text and leaves pos on the brace, which
// inlineArgument then steps over. Neighbouring letters share one italic run: for t_{c} the t is
// put in italics, the run is closed, and the subscript holds a c with italics of its own.
QString inlineGroup(const QString& text, qsizetype& pos, bool upright, const char* document) {
    QString html;
    bool inItalic = false;
    // Called before each tag and each upright character, so that an italic run does not overlap a
    // subscript, superscript or overline.
    auto closeItalic = [&] {
        if (inItalic) {
            html += QStringLiteral("</i>");
            inItalic = false;
        }
    };
    while (pos < text.size() && text[pos] != QLatin1Char('}')) {
        const QChar ch = text[pos];
        if (ch == QLatin1Char('_') || ch == QLatin1Char('^')) {
            closeItalic();
            ++pos;
            const QString tag =
                ch == QLatin1Char('_') ? QStringLiteral("sub") : QStringLiteral("sup");
            html += QStringLiteral("<%1>").arg(tag) + inlineArgument(text, pos, upright, document) +
                    QStringLiteral("</%1>").arg(tag);
        } else if (ch == QLatin1Char('\\')) {
            closeItalic();
            ++pos;
            QString command;
            // Takes all the letters that follow the backslash, so \barh is read as the command
            // barh and fails; the argument has to be set off by a brace.
            while (pos < text.size() && text[pos].isLetter()) {
                command += text[pos++];
            }
            if (command == QLatin1String("bar")) {
                html += QStringLiteral("<span style=\"text-decoration: overline\">") +
                        inlineArgument(text, pos, upright, document) + QStringLiteral("</span>");
            } else if (command == QLatin1String("rm")) {
                // Upright is handed down to whatever is nested in the argument, subscripts
                // included.
                html += inlineArgument(text, pos, true, document);
            } else {
                failDocument(document, QStringLiteral("unknown inline command \\") + command);
            }
        } else if (!upright && ch.isLetter() && ch.unicode() < 0x250) {
            // Letters from U+0250 upwards, Greek among them, go to the branch below and stay
            // upright; accented Latin letters are italic.
            if (!inItalic) {
                html += QStringLiteral("<i>");
                inItalic = true;
            }
            html += ch;
            ++pos;
        } else {
            closeItalic();
            html += ch;
            ++pos;
        }
    }
    closeItalic();
    return html;
}

} // namespace

// Takes dollar signs in pairs from left to right and copies the text between the pairs unchanged.
// An odd number of them fails, and a plain dollar sign cannot be written.
QString inlineSymbolsAsHtml(const QString& html, const char* document) {
    QString result;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = html.indexOf(QLatin1Char('$'), pos);
        if (open < 0) {
            result += QStringView(html).mid(pos);
            return result;
        }
        const qsizetype close = html.indexOf(QLatin1Char('$'), open + 1);
        if (close < 0) {
            failDocument(document, QStringLiteral("an inline symbol is not closed with $"));
        }
        result += QStringView(html).mid(pos, open - pos);
        const QString inner = html.mid(open + 1, close - open - 1);
        qsizetype at = 0;
        result += QStringLiteral("<span style=\"white-space: nowrap\">") +
                  inlineGroup(inner, at, false, document) + QStringLiteral("</span>");
        pos = close + 1;
    }
}

QString HungarianArticle(long long number) {
    // "az" where the number is read beginning with a vowel: egy, öt, ötven, ötszáz, ezer.
    long long n = std::llabs(number);
    // A number from 1000 to 1999 is read beginning with "ezer". This must come before the loop,
    // which would turn 1000000 into 1000 on its way down to 1.
    if (n >= 1000 && n < 2000) {
        return QStringLiteral("az");
    }
    // 5200 becomes 5 and takes "az", 12000 becomes 12 and takes "a", 51300 becomes 51 and takes
    // "az".
    while (n >= 1000) {
        n /= 1000; // read from its leading group of three digits
    }
    const bool vowel = n == 1 || n == 5 || (n >= 50 && n <= 59) || (n >= 500 && n <= 599);
    return vowel ? QStringLiteral("az") : QStringLiteral("a");
}

QFont sansFont(double points, bool bold, bool italic) {
    QFont font(SansFamily);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont bodyFont() {
    QFont font(SerifFamily);
    font.setPointSizeF(10);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace HelpArt
