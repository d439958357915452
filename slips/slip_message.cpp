// SPDX-License-Identifier: GPL-3.0-or-later
#include "slips/slip_message.h"

#include "sim/answer_fields.h"

#include <QFile>
#include <QStringList>

#include <map>
#include <stdexcept>

namespace {

using Texts = std::map<QString, QString>;

// "key = text" lines; "#" starts a comment line.
Texts ReadTexts(const QString& name) {
    QFile file(QStringLiteral(":/kalvoren/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the texts of the slips are missing: " + name.toStdString());
    }
    Texts texts;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        // The first " = " splits the line, so the text may itself contain " = ". Trimming has
        // already removed a trailing space, so a key with nothing after its "=" has no separator
        // left and is skipped.
        const qsizetype equals = line.indexOf(QStringLiteral(" = "));
        if (equals < 0) {
            continue;
        }
        // The separator is three characters long: in "link = x" it stands at 4 and the text starts
        // at 7. A key given twice keeps its later text.
        texts[line.left(equals)] = line.mid(equals + 3);
    }
    return texts;
}

// Both files are read on the first call, whichever language is asked for, so a file that cannot be
// opened throws for the other language too. The maps then live for the rest of the run.
const Texts& TextsOf(SlipLanguage language) {
    static const Texts hungarian = ReadTexts(QStringLiteral("slips_hu.txt"));
    static const Texts english = ReadTexts(QStringLiteral("slips_en.txt"));
    return language == SlipLanguage::English ? english : hungarian;
}

// None gives an empty key, which SlipText would look up like any other, so SlipSentences rules
// None out before it asks.
QString FaultKey(GenericFault fault) {
    switch (fault) {
    case GenericFault::None:
        break;
    case GenericFault::NotANumber:
        return QStringLiteral("fault.not-a-number");
    case GenericFault::HalfRoundedDown:
        return QStringLiteral("fault.half-down");
    case GenericFault::OtherField:
        return QStringLiteral("fault.other-field");
    case GenericFault::FewerDecimals:
        return QStringLiteral("fault.fewer-decimals");
    case GenericFault::RoundedDown:
        return QStringLiteral("fault.rounded-down");
    case GenericFault::FactorOf100:
        return QStringLiteral("fault.factor-100");
    case GenericFault::TenthOff:
        return QStringLiteral("fault.tenth-off");
    case GenericFault::HundredthOff:
        return QStringLiteral("fault.hundredth-off");
    case GenericFault::Unknown:
        return QStringLiteral("fault.unknown");
    }
    return {};
}

// Tags 20..24 and 25..29 stand for vehicles 1..5 and share one text per group: tag 27 gives wait =
// 3 and so "field.wait" with %p% replaced by 3. Every other tag needs a text of its own,
// "field.<tag>".
QString FieldName(int tag, SlipLanguage language) {
    const int entry = tag >= 20 && tag <= 24 ? tag - 19 : 0;
    const int wait = tag >= 25 && tag <= 29 ? tag - 24 : 0;
    if (entry != 0 || wait != 0) {
        const int p = entry != 0 ? entry : wait;
        QString name = SlipText(language, entry != 0 ? QStringLiteral("field.entry")
                                                     : QStringLiteral("field.wait"));
        name.replace(QStringLiteral("%p%"), QString::number(p));
        // The article is looked up only when the text asks for it, because SlipText throws for an
        // unknown key; a language without the placeholder needs no article texts.
        if (name.contains(QStringLiteral("%article%"))) {
            name.replace(QStringLiteral("%article%"),
                         SlipText(language, QStringLiteral("article.%1").arg(p)));
        }
        return name;
    }
    return SlipText(language, QStringLiteral("field.%1").arg(tag));
}

// The step of the worked solution for each field.
QString FieldStepKey(int tag) {
    if (tag == 10 || tag == 12) {
        return QStringLiteral("k1.main");
    }
    if (tag == 11 || tag == 13) {
        return QStringLiteral("k1.minor");
    }
    if (tag >= 20 && tag <= 24) {
        return QStringLiteral("k2.entry");
    }
    if (tag >= 25 && tag <= 34) {
        return QStringLiteral("k2.step6");
    }
    if (tag >= 35 && tag <= 38) {
        return QStringLiteral("k2.statistics");
    }
    if (tag == 40) {
        return QStringLiteral("k3.counts");
    }
    // Every tag not handled above, not just the last field, ends at the saturation step.
    return tag == 41 ? QStringLiteral("k3.capacity") : QStringLiteral("k3.saturation");
}

} // namespace

std::optional<SlipLanguage> SlipLanguageOfSuffix(const QString& suffix) {
    if (suffix == QLatin1String("_hu")) {
        return SlipLanguage::Hungarian;
    }
    if (suffix == QLatin1String("_en")) {
        return SlipLanguage::English;
    }
    return std::nullopt;
}

// An unknown key throws instead of giving an empty text, so a key built in the code must exist in
// the file of each language it is used with.
QString SlipText(SlipLanguage language, const QString& key) {
    const Texts& texts = TextsOf(language);
    const auto found = texts.find(key);
    if (found == texts.end()) {
        throw std::runtime_error("the texts of the slips lack " + key.toStdString());
    }
    return found->second;
}

QString SlipSentences(const Diagnosis& diagnosis, int tag, const QString& typed,
                      SlipLanguage language) {
    if (diagnosis.outcome == AnswerOutcome::Correct) {
        return {};
    }
    const QString quoted = SlipText(language, QStringLiteral("quote")).arg(typed);
    QStringList sentences;
    auto add = [&](QString sentence) {
        // The typed text goes in last, after the other placeholders are filled, so a placeholder
        // typed as an answer is shown as it was typed.
        sentence.replace(QStringLiteral("%typed%"), quoted);
        sentences << sentence;
    };
    // Diagnose sets this fault for a borderline answer even when it has found slips, so this
    // sentence can stand before theirs. The other faults are set only when no slip was found.
    if (diagnosis.fault == GenericFault::HalfRoundedDown) {
        add(SlipText(language, FaultKey(diagnosis.fault)));
    }
    for (const Slip* slip : diagnosis.slips) {
        add(SlipText(language, QStringLiteral("slip.") + QLatin1String(slip->key)));
    }
    // HalfRoundedDown is excluded because its sentence has already been added above.
    if (diagnosis.slips.empty() && diagnosis.fault != GenericFault::None &&
        diagnosis.fault != GenericFault::HalfRoundedDown) {
        QString sentence = SlipText(language, FaultKey(diagnosis.fault));
        if (diagnosis.fault == GenericFault::OtherField) {
            sentence.replace(QStringLiteral("%field%"), FieldName(diagnosis.otherTag, language));
        }
        if (diagnosis.fault == GenericFault::FewerDecimals) {
            sentence.replace(QStringLiteral("%typedDecimals%"),
                             QString::number(diagnosis.typedDecimals));
            // Only two wordings exist: a field checked to 5 decimals takes the first, any other
            // the second.
            sentence.replace(QStringLiteral("%asked%"),
                             SlipText(language, CheckedDecimals(tag) == 5
                                                    ? QStringLiteral("asked.5")
                                                    : QStringLiteral("asked.2")));
        }
        add(sentence);
    }
    return sentences.join(QLatin1Char(' '));
}

QString MistakesLeftSentence(int left, SlipLanguage language) {
    // Only exactly 1 takes the singular text; 0 goes through the counted one as well.
    if (left == 1) {
        return SlipText(language, QStringLiteral("left.one"));
    }
    return SlipText(language, QStringLiteral("left.many")).arg(left);
}

// When several slips agree, the first in table order decides the step; without a slip it depends
// on the field alone. A wrong answer for tag 22 with no slip leads to "k2.entry", which
// SolutionLinkText looks up as "step.k2.entry".
QString SolutionStepKey(const Diagnosis& diagnosis, int tag) {
    if (!diagnosis.slips.empty()) {
        return QLatin1String(diagnosis.slips.front()->step);
    }
    return FieldStepKey(tag);
}

QString SolutionLinkText(const Diagnosis& diagnosis, int tag, SlipLanguage language) {
    return SlipText(language, QStringLiteral("link"))
        .arg(SlipText(language, QStringLiteral("step.") + SolutionStepKey(diagnosis, tag)));
}
