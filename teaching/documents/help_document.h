// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help document of one language, from its source in assets/help: an HTML text in
// which the generator fills in the worked situation and the catalogue's captions, lays
// out on A4 pages and writes as PDF.
//
// Source syntax (beside the HTML that QTextDocument understands):
//   %name%            a value of the worked situation (helpValues(), help_values.h)
//   %cat:N%           catalogue line N of the language
//   %task:N%          the caption of exercise kind N
//   %%                a percent sign
//   [[math:...]]      a display formula (formula.h markup)
//   [[diagram:NAME]]  a diagram: junction, arrivals, gaps, entries
//   [[table:NAME]]    a table of the worked situation (help_tables.h)
//   $...$             an inline symbol of the running text, $t_{c}$ (markup.h)
//   <a name="pN">     must come to lie on page N (checked), the last N is the page count
//   <a name="topicK"> the beginning of help topic K, on its page of HelpPageTable
//   <a name="keepN">  in a document of free length: the paragraph goes on the page of the N
//                     paragraphs before it (not counting across a table)
//   <!--phrases ... --> lines "key = text" used by the tables and the page frame
//
// Building fails (std::runtime_error) when a value, phrase or line is missing, when the
// worked situation disagrees with the traffic model, or when a page mark is not where it
// must be, so a document that does not fit its topic pages is never written.

#include "teaching/documents/markup.h"
#include "teaching/documents/working.h"
#include "catalogue/caption_catalogue.h"

#include <QBuffer>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QPdfWriter;
class QTextDocument;

namespace HelpArt {

struct HelpSource {
    QString text;              // the HTML source with its phrases
    CaptionCatalogue captions; // the language's catalogue
    char separator = '.';      // decimal separator of the language
    bool hungarian = false;    // articles before numbers
    double diagramScale = 1;   // the diagrams drawn larger, texts and all (see DiagramTexts)
};

// The generated document, laid out and checked, ready to be written.
class HelpDocument {
public:
    // topicPages: the page of each help topic, counted from 1. With problems given, a
    // page mark out of place is noted there instead of failing (for drafting the text).
    HelpDocument(const HelpSource& source, const HelpWork::Working& working,
                 const std::vector<int>& topicPages, QStringList* problems = nullptr);
    // A document of free length, laid out as it comes (a worked solution): no page is
    // planned or checked, and every page's running head carries runningTitle at its right.
    HelpDocument(const HelpSource& source, const HelpWork::Working& working,
                 const QString& runningTitle);
    ~HelpDocument();

    int PageCount() const;
    // The page (from 1) on which each page mark lies, by name.
    const std::map<QString, int>& Marks() const { return m_marks; }

    // Writes the PDF; throws when the file cannot be written.
    void Write(const QString& path, const QString& title) const;
    // Writes the PDF to the open device; throws when it cannot be written.
    void Write(QIODevice& device, const QString& title) const;

private:
    void LayOut(const HelpSource& source, const HelpWork::Working& working);
    void Check(const std::vector<int>& topicPages, QStringList* problems);
    // Moves each group of a "keepN" mark that a page's end divides to the next page.
    void KeepWithPrevious();
    void Paint(QPdfWriter& writer, const QString& title, const QString& name) const;

    QBuffer m_layoutBuffer;
    std::unique_ptr<QPdfWriter> m_layoutDevice;
    std::unique_ptr<QTextDocument> m_document;
    std::map<QString, QString> m_phrases;
    std::map<QString, int> m_marks;
    int m_pageCount = 0;            // a document of free length: the pages its content reaches
    std::vector<int> m_topicOfPage; // the topic each page belongs to
    QStringList m_topicTitles;
    std::unique_ptr<QObject> m_objects; // draws the formulas and diagrams
};

// Page geometry of the documents and sheets, in points.
struct PageFrame {
    static constexpr double Width = 595.276; // A4
    static constexpr double Height = 841.89;
    static constexpr double Left = 56.7; // 20 mm
    static constexpr double Right = 56.7;
    static constexpr double Top = 62;
    static constexpr double Bottom = 60;
    static constexpr double BodyWidth = Width - Left - Right;
    static constexpr double BodyHeight = Height - Top - Bottom;
};

} // namespace HelpArt
