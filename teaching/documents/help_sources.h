// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sources of the help documents and sheets, compiled into the library: the HTML text
// and the sheet texts of each language, the catalogues, and the worked situation.

#include "teaching/documents/help_document.h"
#include "teaching/documents/working.h"
#include "catalogue/caption_catalogue.h"
#include "sim/cell_texts.h"
#include "sim/scenario.h"

#include <QString>

#include <map>
#include <vector>

namespace HelpArt {

enum class Language { Hungarian, English };

inline const std::vector<Language>& Languages() {
    static const std::vector<Language> all{Language::Hungarian, Language::English};
    return all;
}

CaptionCatalogue LanguageCaptions(Language language);
char DecimalSeparator(Language language);
HelpSource LanguageHelpSource(Language language);
// The sheet's words ("key = text" lines).
std::map<QString, QString> SheetTexts(Language language);
// The help document's file name: "Help" + the catalogue's language suffix (its line 2) +
// ".pdf". The build writes it, the main window's help opens it.
QString HelpFileName(const QString& languageSuffix);
QString HelpFileName(Language language);

// A situation of the model with what the grids show of it.
struct Situation {
    Scenario scenario;
    ExpectedAnswerTable expected;
    CellTable cells; // as the grids show them, "." as separator
    HelpWork::Working working;
};

// Works a generated scenario through and checks the working against the model; throws
// std::runtime_error naming every disagreement.
Situation WorkedSituation(const Scenario& scenario, const ExpectedAnswerTable& expected);

// The situation of the help's worked examples, made by the model from the draws in
// situation.txt.
Situation HelpExampleSituation();

} // namespace HelpArt
