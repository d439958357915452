// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The worked solution of one situation for one exercise kind: the situation on the
// student's screen worked through step by step as the help teaches it, every value the
// kind asks with its working, the kind's tables and its time-axis diagram (drawn by the
// code of the help and the class sheets). Practice mode shows it in the help window.
//
//   Scenario + ExpectedAnswerTable --WorkedSituation--> Working (checked against the model)
//        --Compose(kind)--> HTML in the help's source syntax --HelpDocument--> PDF bytes
//
// The words come from solution_hu.txt and solution_en.txt, built into the library; the
// words of the tables and diagrams are those of the help of the same language, and the
// captions those of the catalogue the run has loaded.

#include "teaching/documents/help_sources.h"
#include "catalogue/caption_catalogue.h"
#include "sim/scenario.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace HelpArt {

// The language of a catalogue, by its suffix (line 2: "_hu", "_en"); none for another.
std::optional<Language> LanguageOfSuffix(const QString& suffix);

// The solution's words in the language ("key = text"): "menu" names the help menu's item,
// "caption" the help window's caption, with "#" for the task number.
std::map<QString, QString> SolutionTexts(Language language);

struct SolutionRequest {
    const Scenario* scenario = nullptr;
    const ExpectedAnswerTable* expected = nullptr;
    int kind = 1; // exercise kind 1 to 3
    Language language = Language::Hungarian;
    const CaptionCatalogue* captions = nullptr; // the run's catalogue
    char separator = '.';                       // the grids' decimal separator
};

// The solution as the help's source text (HTML with its phrases, formulas, tables and
// diagrams), before layout. Throws std::runtime_error when the situation's working
// disagrees with the traffic model or a word is missing.
QString SolutionSource(const SolutionRequest& request);

// The solution laid out and written as a PDF document.
QByteArray SolutionPdf(const SolutionRequest& request);

// The solution written, with the page on which each step that a slip names begins.
struct SolutionDocument {
    QByteArray pdf;
    int pageCount = 0;
    std::map<QString, int> stepPages; // by SolutionStepMark
    // The page (from 1) where the step of the field begins; 1 for a step it does not show.
    int PageOf(const QString& step, int tag) const;
};
SolutionDocument SolutionLaidOut(const SolutionRequest& request);

// The mark of a step of the worked solution ("k2.step6", as the slips name it) for the
// field with the tag: "step:k1.main", and for a vehicle's own step "step:k2.step6.3".
QString SolutionStepMark(const QString& step, int tag);

} // namespace HelpArt
