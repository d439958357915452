// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The markup the help documents, the worked solutions and the class sheets share: their
// phrases ("key = text" lines), the placeholders of a text (%name%) and how they are
// filled in, the inline symbols of running text ($t_{c}$), the Hungarian article before a
// number, and the fonts and colours of the paper.
//
// A lookup that finds nothing fails (std::runtime_error naming the document and the key),
// so a document is never written with a word or a value missing.

#include "catalogue/caption_catalogue.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <map>

namespace HelpArt {

// Phrases by key, and the values of a text's placeholders by name.
using TextMap = std::map<QString, QString>;

// Throws std::runtime_error "document: message".
[[noreturn]] void failDocument(const char* document, const QString& message);

// Phrases ------------------------------------------------------------------------------

// The phrases of a source ("key = text" lines of its phrases comment).
TextMap ReadPhrases(const QString& sourceText);

// The phrase of the key; fails, naming the document, when there is none.
QString phraseOf(const TextMap& phrases, const QString& key, const char* document);

// Placeholders -------------------------------------------------------------------------

enum class ValueEscaping { None, Html };

// The text with its placeholders filled in: %name% from the values, %% a percent sign,
// and with a catalogue %cat:N% its line N and %task:N% the caption of exercise kind N.
// A name without a value, or a catalogue line without a catalogue, fails. With Html the
// values are escaped, not the text around them.
QString filledIn(const QString& text, const TextMap& values, const char* document,
                 const CaptionCatalogue* captions = nullptr,
                 ValueEscaping escaping = ValueEscaping::None);

// The phrase of the key with its placeholders filled in from the values.
QString filledPhrase(const TextMap& phrases, const QString& key, const TextMap& values,
                     const char* document, ValueEscaping escaping = ValueEscaping::None);

// Inline symbols -----------------------------------------------------------------------

// The running text's inline symbols, $t_{c}$ or $\bar{h}$, as HTML: letters italic, _ and ^
// lowered and raised, \bar{..} overlined, \rm{..} upright; each symbol kept on one line.
QString inlineSymbolsAsHtml(const QString& html, const char* document);

// Words --------------------------------------------------------------------------------

// Hungarian definite article before a number written in digits: "az" before 1, 5, 50-59,
// 500-599 ..., "a" otherwise.
QString HungarianArticle(long long number);

// Fonts --------------------------------------------------------------------------------

// The families of the paper: headings, tables, captions and the page frame in the sans,
// the running text and the formulas in the serif.
inline const QString SansFamily = QStringLiteral("Liberation Sans");
inline const QString SerifFamily = QStringLiteral("Liberation Serif");

// The sans at the size in points, unhinted, so that it measures as it prints.
QFont sansFont(double points, bool bold = false, bool italic = false);
// The running text's font: the serif at 10 points, unhinted.
QFont bodyFont();

// Colours ------------------------------------------------------------------------------

namespace PaperColour {
inline constexpr QColor Text{20, 24, 30};         // the running text and its formulas
inline constexpr QColor Heading{31, 58, 96};      // the headings and the sheets' titles (navy)
inline constexpr QColor Muted{90, 100, 112};      // the page frame and the sheets' lesser texts
inline constexpr QColor TableRule{164, 172, 182}; // the lines of the help's tables
inline constexpr QColor HeadRule{180, 186, 194};  // the rule under the running head
} // namespace PaperColour

} // namespace HelpArt
