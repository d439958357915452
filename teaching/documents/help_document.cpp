// SPDX-License-Identifier: GPL-3.0-or-later
// The help document's assembly: its source filled in (tables, values, inline symbols),
// laid out on A4 pages with its formulas and diagrams as objects of the text, its page
// marks checked or its groups kept together, and each page painted with its running head
// and number into the PDF.
#include "teaching/documents/help_document.h"

#include "teaching/documents/diagrams.h"
#include "teaching/documents/formula.h"
#include "teaching/documents/help_tables.h"
#include "teaching/documents/help_topics.h"
#include "teaching/documents/help_values.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace HelpArt {

// The help window fits the text column to its width: the text must lie inside it.
static_assert(PageFrame::BodyWidth <= HelpTextColumnPoints &&
                  HelpTextColumnPoints <= PageFrame::Width &&
                  PageFrame::Width == HelpPageWidthPoints,
              "the help window's column must hold the documents' text");

namespace {

using HelpWork::Working;

constexpr int ObjectType = QTextFormat::UserObject + 1;
constexpr int KindProperty = QTextFormat::UserProperty + 1;
constexpr int ContentProperty = QTextFormat::UserProperty + 2;
constexpr double DisplayFormulaSize = 11.5;

enum class ObjectKind { Formula, Diagram };

constexpr const char* Document = "help document";

[[noreturn]] void Fail(const QString& message) {
    failDocument(Document, message);
}

class DocumentObjects : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    DocumentObjects(const Working& w, DiagramTexts texts) : m_w(w), m_texts(std::move(texts)) {}

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        const QString content = format.property(ContentProperty).toString();
        if (format.property(KindProperty).toInt() == int(ObjectKind::Formula)) {
            const Formula formula(content, DisplayFormulaSize);
            return QSizeF(formula.Width() + 2, formula.Height() + 6);
        }
        return QSizeF(PageFrame::BodyWidth - 2,
                      DiagramHeight(DiagramOf(content), 0, m_texts.scale));
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        const QString content = format.property(ContentProperty).toString();
        if (format.property(KindProperty).toInt() == int(ObjectKind::Formula)) {
            const Formula formula(content, DisplayFormulaSize);
            formula.Draw(*painter, QPointF(rect.left() + 1, rect.top() + 3 + formula.Ascent()),
                         PaperColour::Text);
            return;
        }
        DrawDiagram(*painter, rect, DiagramOf(content), m_w, m_texts);
    }

    static Diagram DiagramOf(const QString& name) {
        if (name == QLatin1String("junction")) {
            return Diagram::Junction;
        }
        if (name == QLatin1String("arrivals")) {
            return Diagram::Arrivals;
        }
        if (name == QLatin1String("gaps")) {
            return Diagram::GapAcceptance;
        }
        if (name == QLatin1String("entries")) {
            return Diagram::PossibleEntries;
        }
        Fail(QStringLiteral("no diagram \"%1\"").arg(name));
    }

private:
    const Working& m_w;
    DiagramTexts m_texts;
};

// Lengths in px are points here: the documents are laid out at 72 dots per inch.
const char* const StyleSheetSource = R"(
p { margin-top: 0px; margin-bottom: 4px; line-height: 116%; }
p.h1 { font-family: "%2"; font-size: 16pt; font-weight: bold; color: %1;
       margin-top: 0px; margin-bottom: 6px; line-height: 100%; }
p.h2 { font-family: "%2"; font-size: 11.5pt; font-weight: bold; color: %1;
       margin-top: 8px; margin-bottom: 3px; line-height: 100%; }
p.h3 { font-family: "%2"; font-size: 10pt; font-weight: bold; color: #2c3440;
       margin-top: 6px; margin-bottom: 2px; line-height: 100%; }
p.lead { font-size: 10pt; color: #3b4450; margin-bottom: 8px; }
p.formula { margin-top: 3px; margin-bottom: 4px; line-height: 100%; }
p.diagram { margin-top: 6px; margin-bottom: 2px; line-height: 100%; }
p.caption { font-family: "%2"; font-size: 7.5pt; color: #5a6470; margin-bottom: 6px;
            line-height: 112%; }
p.title { font-family: "%2"; font-size: 26pt; font-weight: bold; color: #000080;
          margin-bottom: 0px; line-height: 100%; }
p.subtitle { font-family: "%2"; font-size: 11pt; color: #800000;
             margin-bottom: 8px; }
table.data { font-family: "%2"; font-size: 8pt; border-color: #9aa3ad;
             border-style: solid; border-collapse: collapse; margin-top: 2px; margin-bottom: 7px; }
table.compact { font-size: 7.2pt; }
th { background-color: #e3e8ef; font-weight: bold; }
tr.sum td { background-color: #f1efe8; }
table.box { background-color: #f4f1ea; border-color: #d8d2c4; border-style: solid;
            border-collapse: collapse; margin-top: 4px; margin-bottom: 7px; }
td p { margin-bottom: 0px; line-height: 100%; }
ul { margin-top: 0px; margin-bottom: 2px; }
ol { margin-top: 0px; margin-bottom: 4px; }
li { margin-bottom: 2px; line-height: 114%; }
)";

// The style sheet with the paper's heading colour and sans family.
QString StyleSheet() {
    return QString::fromLatin1(StyleSheetSource).arg(PaperColour::Heading.name(), SansFamily);
}

// Thin single lines between the cells: the HTML reader leaves the borders doubled.
void CollapseTableBorders(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat format = table->format();
            if (format.border() > 0) {
                const QBrush line(format.borderBrush().color().isValid() &&
                                          format.borderBrush().style() != Qt::NoBrush
                                      ? format.borderBrush().color()
                                      : PaperColour::TableRule);
                format.setBorderCollapse(true);
                format.setBorder(0.6);
                format.setBorderBrush(line);
                format.setCellSpacing(0);
                format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                table->setFormat(format);
                for (int row = 0; row < table->rows(); ++row) {
                    for (int column = 0; column < table->columns(); ++column) {
                        QTextTableCell cell = table->cellAt(row, column);
                        QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                        // Each cell draws its right and lower edge; the table its frame.
                        cellFormat.setLeftBorder(0);
                        cellFormat.setTopBorder(0);
                        cellFormat.setRightBorder(0.6);
                        cellFormat.setBottomBorder(0.6);
                        cellFormat.setBorderBrush(line);
                        cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                        cell.setFormat(cellFormat);
                    }
                }
            }
        }
        CollapseTableBorders(child);
    }
}

// The document's XMP metadata: its title, the program that wrote it, and its licence,
// which is the program's.
QByteArray DocumentMetadata(const QString& title) {
    const QString xmp =
        QStringLiteral(
            "<?xpacket begin='\uFEFF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
            "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
            "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
            "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
            " xmlns:xmp='http://ns.adobe.com/xap/1.0/'"
            " xmlns:xmpRights='http://ns.adobe.com/xap/1.0/rights/'>\n"
            "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
            "<dc:rights><rdf:Alt><rdf:li xml:lang='x-default'>%2</rdf:li></rdf:Alt></dc:rights>\n"
            "<xmpRights:Marked>True</xmpRights:Marked>\n"
            "<xmpRights:WebStatement>https://www.gnu.org/licenses/gpl-3.0.html"
            "</xmpRights:WebStatement>\n"
            "<xmp:CreatorTool>Kalvoren %3</xmp:CreatorTool>\n"
            "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>")
            .arg(title.toHtmlEscaped(),
                 QStringLiteral("GNU General Public License, version 3 or later "
                                "(GPL-3.0-or-later)"),
                 QStringLiteral(KALVOREN_VERSION));
    return xmp.toUtf8();
}

} // namespace

namespace {

// How far inside the body's top and bottom edge the layout's clip lies: far less than a
// line's height.
constexpr double EdgeInset = 0.5;

// The page (from 1) on which a line of a block lies; a line that would cross a page's end
// was moved to the next page's top by the layout.
int PageOfLine(const QTextDocument& doc, const QTextBlock& block, int line, bool bottom) {
    const QTextLayout* lines = block.layout();
    const double top = doc.documentLayout()->blockBoundingRect(block).top();
    const QTextLine text = lines->lineAt(line);
    const double y = bottom ? top + text.rect().bottom() - 0.5 : top + text.y() + 0.5;
    return static_cast<int>(y / doc.pageSize().height()) + 1;
}

// The number of blocks before a block that it is kept with: N of its mark "keepN".
int KeptWith(const QTextBlock& block) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        for (const QString& name : it.fragment().charFormat().anchorNames()) {
            if (name.startsWith(QLatin1String("keep"))) {
                return QStringView(name).mid(4).toInt();
            }
        }
    }
    return 0;
}

bool HasLines(const QTextBlock& block) {
    return block.layout() && block.layout()->lineCount() > 0;
}

} // namespace

HelpDocument::HelpDocument(const HelpSource& source, const Working& working,
                           const std::vector<int>& topicPages, QStringList* problems)
    : m_document(std::make_unique<QTextDocument>()), m_phrases(ReadPhrases(source.text)) {
    LayOut(source, working);
    for (int k = 0; k < 4; ++k) {
        m_topicTitles << phraseOf(m_phrases, QStringLiteral("topic%1").arg(k), Document);
    }
    Check(topicPages, problems);
}

HelpDocument::HelpDocument(const HelpSource& source, const Working& working,
                           const QString& runningTitle)
    : m_document(std::make_unique<QTextDocument>()), m_phrases(ReadPhrases(source.text)) {
    LayOut(source, working);
    KeepWithPrevious();
    m_topicTitles << runningTitle;
    // The pages the content reaches: the spacing after the last line may begin a page of
    // its own, which is not written.
    QTextDocument& doc = *m_document;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    double bottom = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (block.length() > 1 && lines && lines->lineCount() > 0) {
            const double top = layout->blockBoundingRect(block).top();
            bottom = std::max(bottom, top + lines->lineAt(lines->lineCount() - 1).rect().bottom());
        }
    }
    m_pageCount = std::max(1, static_cast<int>(std::ceil(bottom / doc.pageSize().height() - 1e-9)));
    m_topicOfPage.assign(static_cast<std::size_t>(m_pageCount) + 1, 0);
    // Each mark lies on the page of the first line of its paragraph.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            for (const QString& name : it.fragment().charFormat().anchorNames()) {
                m_marks[name] = HasLines(block) ? PageOfLine(doc, block, 0, false) : 1;
            }
        }
    }
}

void HelpDocument::LayOut(const HelpSource& source, const Working& working) {
    const TextMap values = helpValues(working, source.separator, source.hungarian);

    // The source without its phrases, with the tables and then the values filled in.
    QString html = source.text;
    const qsizetype phrasesAt = html.indexOf(QLatin1String("<!--phrases"));
    if (phrasesAt >= 0) {
        html.remove(phrasesAt, html.indexOf(QLatin1String("-->"), phrasesAt) + 3 - phrasesAt);
    }
    static const QRegularExpression tableMark(QStringLiteral("\\[\\[table:([a-z]+)\\]\\]"));
    QString withTables;
    qsizetype last = 0;
    for (auto it = tableMark.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        withTables += QStringView(html).mid(last, match.capturedStart() - last);
        withTables +=
            helpTable(match.captured(1), working, m_phrases, source.separator, source.hungarian);
        last = match.capturedEnd();
    }
    withTables += QStringView(html).mid(last);
    html = inlineSymbolsAsHtml(
        filledIn(withTables, values, Document, &source.captions, ValueEscaping::Html), Document);

    DiagramTexts texts = diagramTexts(m_phrases, source.captions, source.separator, Document);
    texts.scale = source.diagramScale;
    auto objects = std::make_unique<DocumentObjects>(working, texts);

    QTextDocument& doc = *m_document;
    // Laid out for a PDF page at 72 dots per inch, the device it is written to.
    m_layoutDevice = std::make_unique<QPdfWriter>(&m_layoutBuffer);
    m_layoutDevice->setResolution(72);
    m_layoutDevice->setPageSize(QPageSize(QPageSize::A4));
    doc.documentLayout()->setPaintDevice(m_layoutDevice.get());
    doc.setUseDesignMetrics(true);
    doc.setDocumentMargin(0);
    doc.setDefaultFont(bodyFont());
    doc.setDefaultStyleSheet(StyleSheet());
    doc.setPageSize(QSizeF(PageFrame::BodyWidth, PageFrame::BodyHeight));
    doc.documentLayout()->registerHandler(ObjectType, objects.get());
    doc.setHtml(html);

    // The changes below are one edit: the layout follows them once, not at each cell.
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    // Formulas and diagrams take the place of their marks.
    static const QRegularExpression objectMark(QStringLiteral("\\[\\[(math|diagram):(.*?)\\]\\]"));
    for (QTextCursor found = doc.find(objectMark); !found.isNull();
         found = doc.find(objectMark, found)) {
        const QRegularExpressionMatch match = objectMark.match(found.selectedText());
        QTextCharFormat format;
        format.setObjectType(ObjectType);
        format.setProperty(KindProperty,
                           int(match.captured(1) == QLatin1String("math") ? ObjectKind::Formula
                                                                          : ObjectKind::Diagram));
        format.setProperty(ContentProperty, match.captured(2));
        if (match.captured(1) == QLatin1String("math")) {
            Formula(match.captured(2), DisplayFormulaSize); // fails here on bad markup
        } else {
            DocumentObjects::DiagramOf(match.captured(2));
        }
        found.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }
    m_objects = std::move(objects);
    CollapseTableBorders(doc.rootFrame());
    edit.endEditBlock();
    // The insertions above relaid only their own blocks: lay the whole text out afresh.
    doc.markContentsDirty(0, doc.characterCount());
}

void HelpDocument::KeepWithPrevious() {
    QTextDocument& doc = *m_document;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int count = KeptWith(block);
        if (count <= 0 || !HasLines(block)) {
            continue;
        }
        // The first of the blocks it goes with: the text's own paragraphs before it, not
        // the cells of a table.
        QTextBlock first = block;
        for (int k = 0; k < count; ++k) {
            const QTextBlock before = first.previous();
            if (!before.isValid() || doc.frameAt(before.position()) != doc.rootFrame() ||
                !HasLines(before)) {
                break;
            }
            first = before;
        }
        if (first == block) {
            continue;
        }
        // The whole block, to its last line: a caption of two lines is not split from its
        // diagram by a page's end either.
        const int page = PageOfLine(doc, block, block.layout()->lineCount() - 1, true);
        const QTextBlock previous = block.previous();
        const int previousPage =
            PageOfLine(doc, previous, previous.layout()->lineCount() - 1, true);
        // Already together, or the group already begins its page (it is taller than one).
        const double firstTop =
            doc.documentLayout()->blockBoundingRect(first).top() + first.layout()->lineAt(0).y();
        const double pageHeight = doc.pageSize().height();
        if (page == previousPage ||
            firstTop - std::floor(firstTop / pageHeight + 1e-9) * pageHeight < 1 ||
            first.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            continue;
        }
        QTextCursor cursor(first);
        QTextBlockFormat format = first.blockFormat();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
    }
}

HelpDocument::~HelpDocument() = default;

int HelpDocument::PageCount() const {
    return m_pageCount > 0 ? m_pageCount : m_document->pageCount();
}

void HelpDocument::Check(const std::vector<int>& topicPages, QStringList* problems) {
    auto problem = [problems](const QString& text) {
        if (!problems) {
            Fail(text);
        }
        problems->append(text);
    };
    QTextDocument& doc = *m_document;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const double pageHeight = doc.pageSize().height();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A block that a page break moved lies exactly at its page's top.
        const int page =
            static_cast<int>((layout->blockBoundingRect(block).top() + 0.5) / pageHeight) + 1;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            for (const QString& name : it.fragment().charFormat().anchorNames()) {
                m_marks[name] = page;
            }
        }
    }
    int lastPage = 0;
    for (const auto& [name, page] : m_marks) {
        if (name.size() > 1 && name[0] == QLatin1Char('p') &&
            QStringView(name).mid(1).toInt() > 0) {
            const int planned = QStringView(name).mid(1).toInt();
            if (page != planned) {
                problem(QStringLiteral("the part that begins page %1 lies on page %2: shorten the "
                                       "text before it or move the page break")
                            .arg(planned)
                            .arg(page));
            }
            lastPage = std::max(lastPage, planned);
        }
    }
    if (lastPage != doc.pageCount()) {
        problem(QStringLiteral("the document runs to %1 pages, its last page mark is %2")
                    .arg(doc.pageCount())
                    .arg(lastPage));
    }
    m_topicOfPage.assign(static_cast<std::size_t>(doc.pageCount()) + 1, 0);
    for (int k = 0; k < static_cast<int>(topicPages.size()); ++k) {
        const auto it = m_marks.find(QStringLiteral("topic%1").arg(k));
        if (it == m_marks.end() || it->second != topicPages[static_cast<std::size_t>(k)]) {
            problem(QStringLiteral("help topic %1 does not begin on page %2")
                        .arg(k)
                        .arg(topicPages[static_cast<std::size_t>(k)]));
            if (it == m_marks.end()) {
                continue;
            }
        }
        for (int page = it->second; page <= doc.pageCount(); ++page) {
            m_topicOfPage[static_cast<std::size_t>(page)] = k;
        }
    }
}

void HelpDocument::Write(const QString& path, const QString& title) const {
    QPdfWriter writer(path);
    Paint(writer, title, path);
}

void HelpDocument::Write(QIODevice& device, const QString& title) const {
    QPdfWriter writer(&device);
    Paint(writer, title, QStringLiteral("the document"));
}

void HelpDocument::Paint(QPdfWriter& writer, const QString& title, const QString& name) const {
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Kalvoren"));
    writer.setDocumentXmpMetadata(DocumentMetadata(title));
    QPainter painter;
    if (!painter.begin(&writer)) {
        Fail(QStringLiteral("cannot write \"%1\"").arg(name));
    }
    QTextDocument& doc = *m_document;
    const double pageHeight = doc.pageSize().height();
    const QString left = phraseOf(m_phrases, QStringLiteral("header.left"), Document);
    const QString footer = phraseOf(m_phrases, QStringLiteral("footer.page"), Document);
    for (int page = 1; page <= PageCount(); ++page) {
        if (page > 1) {
            writer.newPage();
        }
        painter.save();
        painter.translate(PageFrame::Left, PageFrame::Top - (page - 1) * pageHeight);
        const QRectF clip(0, (page - 1) * pageHeight, PageFrame::BodyWidth, pageHeight);
        painter.setClipRect(clip);
        // The layout draws every line that meets its clip, one that only touches its edge
        // as well: the first line of the next page (moved there by a page break) lies at the
        // body's bottom edge. The painter's clip hides it, but its words would be in the
        // page's text. The layout's clip is kept a little inside the body, which every line
        // of this page crosses and a line of the next page does not. (The layout still draws
        // the one line above its clip of a paragraph that the page's top splits: that line
        // is hidden here too, and its words are in this page's text as well.)
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip.adjusted(0, EdgeInset, 0, -EdgeInset);
        context.palette.setColor(QPalette::Text, PaperColour::Text);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();

        // The running head and the page number.
        painter.setFont(sansFont(7.5));
        painter.setPen(PaperColour::Muted);
        const double headY = PageFrame::Top - 24;
        painter.drawText(QRectF(PageFrame::Left, headY - 10, PageFrame::BodyWidth, 12),
                         Qt::AlignLeft | Qt::AlignBottom, left);
        painter.drawText(QRectF(PageFrame::Left, headY - 10, PageFrame::BodyWidth, 12),
                         Qt::AlignRight | Qt::AlignBottom,
                         m_topicTitles.value(m_topicOfPage[static_cast<std::size_t>(page)]));
        painter.setPen(QPen(PaperColour::HeadRule, 0.5));
        painter.drawLine(QPointF(PageFrame::Left, headY + 4),
                         QPointF(PageFrame::Width - PageFrame::Right, headY + 4));
        painter.setPen(PaperColour::Muted);
        const QString number = filledIn(footer,
                                        {{QStringLiteral("n"), QString::number(page)},
                                         {QStringLiteral("count"), QString::number(PageCount())}},
                                        Document);
        painter.drawText(QRectF(PageFrame::Left, PageFrame::Height - PageFrame::Bottom + 22,
                                PageFrame::BodyWidth, 12),
                         Qt::AlignHCenter | Qt::AlignTop, number);
    }
    if (!painter.end()) {
        Fail(QStringLiteral("cannot finish \"%1\"").arg(name));
    }
}

} // namespace HelpArt

#include "help_document.moc"
