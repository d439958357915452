// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of the files kalvoren-tool verify reads, and the class list read from them.

#include "verify_input.h"

#include "catalogue/caption_catalogue.h"

#include <QFileDevice>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <utility>

namespace VerifyInput {

Lines ReadLines(QIODevice& device) {
    Lines result;
    QList<Line>& lines = result.lines;
    Line current;
    bool pending = false;
    // One buffer for every chunk: a chunk ends at a line end or after kLineLimit bytes.
    std::array<char, kLineLimit + 1> buffer{};
    for (;;) {
        qint64 size = device.readLine(buffer.data(), static_cast<qint64>(buffer.size()));
        if (size <= 0) {
            break;
        }
        pending = true;
        const bool ends = buffer[static_cast<std::size_t>(size - 1)] == '\n';
        if (ends) {
            --size;
        }
        current.length += size;
        const qsizetype room = kLineLimit - current.bytes.size();
        if (room > 0) {
            current.bytes.append(buffer.data(), std::min<qsizetype>(room, size));
        }
        if (ends) {
            current.number = static_cast<int>(lines.size()) + 1;
            lines.append(std::move(current));
            current = Line{};
            pending = false;
            if (lines.size() > kLinesLimit) {
                result.error = LinesError::TooManyLines;
                return result;
            }
        }
    }
    if (const auto* file = qobject_cast<QFileDevice*>(&device);
        file != nullptr && file->error() != QFileDevice::NoError) {
        result.error = LinesError::ReadFailed;
        return result;
    }
    if (pending) {
        current.number = static_cast<int>(lines.size()) + 1;
        lines.append(std::move(current));
    }
    if (!lines.isEmpty()) {
        // A byte-order mark is no part of the first line.
        QByteArray& first = lines.front().bytes;
        if (first.startsWith("\xEF\xBB\xBF")) {
            first.remove(0, 3);
        }
    }
    for (Line& line : lines) {
        if (line.bytes.endsWith('\r') && !line.TooLong()) {
            line.bytes.chop(1);
        }
    }
    return result;
}

QString Shown(const QString& text) {
    QString shown;
    for (const QChar c : text.left(kShownLimit)) {
        shown += (c.isPrint() || c == u' ') ? c : QChar(u'?');
    }
    if (text.size() > kShownLimit) {
        shown += QStringLiteral("...");
    }
    return shown;
}

QString KeyOf(const Completion::IdentityCodes& identity) {
    QString key;
    for (const unsigned char code : identity) {
        key += code == 0 ? QChar() : CaptionCatalogue::Decode(QByteArray(1, char(code))).front();
    }
    return key;
}

bool IsNeptunCode(const QString& text) {
    if (text.size() != 6) {
        return false;
    }
    for (const QChar c : text) {
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) {
            return false;
        }
    }
    return true;
}

namespace {

bool HasDigit(const QString& text) {
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            return true;
        }
    }
    return false;
}

// The line cut at the separator, outside double quotes: a tab if the line has one, else
// ";", else ",". Fields are trimmed and lose their surrounding quotes ("" is a quote).
QStringList SplitRosterLine(const QString& line) {
    QChar separator;
    for (const QChar candidate : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
        bool quoted = false;
        for (const QChar c : line) {
            if (c == u'"') {
                quoted = !quoted;
            } else if (c == candidate && !quoted) {
                separator = candidate;
                break;
            }
        }
        if (!separator.isNull()) {
            break;
        }
    }
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"') {
            if (quoted && i + 1 < line.size() && line.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == separator && !quoted) {
            fields.append(field.trimmed());
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field.trimmed());
    return fields;
}

} // namespace

Roster ReadRoster(const QList<Line>& lines, const QString& label) {
    Roster roster;
    bool firstEntry = true;
    for (const Line& line : lines) {
        auto skip = [&](const QString& why) {
            roster.warnings.append(QStringLiteral("roster %1 line %2: %3; skipped")
                                       .arg(label)
                                       .arg(line.number)
                                       .arg(why));
        };
        if (line.TooLong()) {
            skip(QStringLiteral("longer than %1 bytes").arg(kLineLimit));
            continue;
        }
        // Stateless: a sequence cut off at the line's end is an error, not held back.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(line.bytes);
        if (utf8.hasError()) {
            skip(QStringLiteral("not UTF-8 text"));
            continue;
        }
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#')) {
            continue;
        }
        const QStringList fields = SplitRosterLine(text);
        // The first entry may be a header ("Name;Neptun code"): it is skipped quietly when
        // no digit stands where the Neptun code would and it is no student's line (a Neptun
        // code of letters alone stays a student; a column named "Neptun" does not).
        const bool header = firstEntry && (fields.size() < 2 || !HasDigit(fields[1]));
        firstEntry = false;
        const QString neptun = fields.size() < 2 ? QString() : fields[1].toUpper();
        if (header && (!IsNeptunCode(neptun) || neptun == QLatin1String("NEPTUN"))) {
            continue;
        }
        if (fields.size() < 2) {
            skip(QStringLiteral("no tab, \";\" or \",\" between name and Neptun code"));
            continue;
        }
        const QString name = fields[0].simplified();
        if (!IsNeptunCode(neptun)) {
            skip(QStringLiteral("'%1' is not a Neptun code (6 letters or digits)")
                     .arg(Shown(fields[1])));
            continue;
        }
        if (name.isEmpty()) {
            skip(QStringLiteral("the name is empty"));
            continue;
        }
        if (!Completion::FitsCodePage1250(name)) {
            skip(QStringLiteral("the name '%1' has characters that code page 1250 cannot hold, "
                                "so the program could not have taken it")
                     .arg(Shown(name)));
            continue;
        }
        roster.students.append(
            {line.number, name, neptun, KeyOf(Completion::IdentityOf(name, neptun))});
    }
    if (roster.students.isEmpty()) {
        roster.warnings.append(QStringLiteral("roster %1 holds no students").arg(label));
    }
    return roster;
}

} // namespace VerifyInput
