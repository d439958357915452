// SPDX-License-Identifier: GPL-3.0-or-later
#include "teaching/documents/help_sources.h"

#include "sim/generation.h"
#include "sim/random_source.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace HelpArt {

namespace {
// Reads the built-in texts of each language from the Qt resources and turns them into the inputs
// of a help document or sheet. Every read that cannot be done throws std::runtime_error instead of
// passing on an empty text. The worked example starts from scripted draws, runs through the
// scenario generator and ends in WorkedSituation, which hands out a situation only after its
// working agrees with the model's expected answers.
QByteArray Resource(const QString& name) {
    QFile file(QStringLiteral(":/kalvoren/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("missing built-in source " + name.toStdString());
    }
    return file.readAll();
}

// Anything but Hungarian gets "en" here and "." in DecimalSeparator, so a language added to the
// enum would take the English texts until both are extended.
QString Suffix(Language language) {
    return language == Language::Hungarian ? QStringLiteral("hu") : QStringLiteral("en");
}
} // namespace

CaptionCatalogue LanguageCaptions(Language language) {
    CaptionCatalogue captions;
    if (!captions.LoadFile(QStringLiteral(":/kalvoren/captions_%1.txt").arg(Suffix(language)))) {
        throw std::runtime_error("cannot read the built-in catalogue");
    }
    return captions;
}

char DecimalSeparator(Language language) {
    return language == Language::Hungarian ? ',' : '.';
}

HelpSource LanguageHelpSource(Language language) {
    HelpSource source;
    source.text = QString::fromUtf8(Resource(QStringLiteral("help_%1.html").arg(Suffix(language))));
    source.captions = LanguageCaptions(language);
    source.separator = DecimalSeparator(language);
    source.hungarian = language == Language::Hungarian;
    return source;
}

std::map<QString, QString> SheetTexts(Language language) {
    const QString text =
        QString::fromUtf8(Resource(QStringLiteral("sheet_%1.txt").arg(Suffix(language))));
    // The sheet file holds bare "key = text" lines, so it is wrapped as a phrases block to go
    // through the same parser as the help's HTML.
    return ReadPhrases(QStringLiteral("<!--phrases\n") + text + QStringLiteral("\n-->"));
}

QString HelpFileName(const QString& languageSuffix) {
    return QStringLiteral("Help") + languageSuffix + QStringLiteral(".pdf");
}

QString HelpFileName(Language language) {
    return HelpFileName(LanguageCaptions(language).Line(2));
}

Situation WorkedSituation(const Scenario& scenario, const ExpectedAnswerTable& expected) {
    Situation situation{scenario, expected, {}, {}};
    WriteScenarioCells(scenario, situation.cells, '.');
    // The flow is taken from the grid cell, as the text shown there; without that cell an empty
    // string goes to WorkThrough.
    const std::string* flow = situation.cells.find(ScenarioTable::LastExitAndFlow, 1, 0);
    situation.working = HelpWork::WorkThrough(scenario, flow ? *flow : std::string());
    const std::vector<std::string> faults =
        HelpWork::CompareWithModel(situation.working, scenario, expected);
    if (!faults.empty()) {
        std::string message = "the worked situation disagrees with the traffic model:";
        for (const std::string& fault : faults) {
            message += "\n  " + fault;
        }
        throw std::runtime_error(message);
    }
    return situation;
}

Situation HelpExampleSituation() {
    const QString text = QString::fromUtf8(Resource(QStringLiteral("situation.txt")));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    std::vector<int> draws;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Everything from "#" on is dropped, so "12 7 # note" gives the draws 12 and 7, and a line
        // with only a note gives none.
        line = line.section(QLatin1Char('#'), 0, 0);
        for (const QString& word : line.split(blanks, Qt::SkipEmptyParts)) {
            bool ok = false;
            draws.push_back(word.toInt(&ok));
            if (!ok) {
                throw std::runtime_error("situation.txt: not a draw: " + word.toStdString());
            }
        }
    }
    ScriptedRandomSource random(draws);
    Scenario scenario;
    ExpectedAnswerTable expected;
    const int attempts = GenerateScenario(scenario, expected, random);
    // A second attempt or a leftover draw means that the list no longer matches how the generator
    // draws.
    if (attempts != 1 || random.used() != draws.size()) {
        throw std::runtime_error("situation.txt: the draws do not make one fitting attempt");
    }
    return WorkedSituation(scenario, expected);
}

} // namespace HelpArt
