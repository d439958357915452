// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_windows/qt_pdf_viewer.h"

#include "teaching/documents/help_topics.h"
#include "help_windows/viewer_message.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QScreen>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Shows a PDF as a scrolling column of pages under a small button bar, or a message in the same
// area when there is no document to show. LoadFile and LoadData both end in ShowLoaded, which
// picks pages or message; setCurrentPage does nothing until a load has succeeded. A requested page
// waits in m_pendingPage, counted from 0 with -1 for none, and is asked for again at each resize
// until the view is visible. While m_fitColumn is set, the zoom follows the viewport's width;
// ZoomBy ends that and FitToColumn brings it back.
constexpr int BarHeight = 26;
// ColumnZoom and ZoomBy both keep to this range: at zoom 3.5 a step of 1.25 would give 4.375 and
// stops at 4.
constexpr double MinimumZoom = 0.25;
constexpr double MaximumZoom = 4.0;

// The view tells when it has laid its pages out for a new size, so that a page asked for
// while it was hidden can be shown once the layout is real.
class PageView final : public QPdfView {
public:
    explicit PageView(QWidget* parent) : QPdfView(parent) {}
    // May be empty: a resize before the constructor has set it is passed over.
    std::function<void()> OnLaidOut;

protected:
    void resizeEvent(QResizeEvent* event) override {
        // The base class goes first, so that the callback works on a view already adapted to its
        // new size.
        QPdfView::resizeEvent(event);
        if (OnLaidOut) {
            OnLaidOut();
        }
    }
};

// Screen pixels per page point at zoom 1, as the view lays its pages out.
double PointScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // At 96 dots per inch this is 96 / 72 = 1.33, so a page 600 points wide takes 800 pixels. The
    // same 96 stands in when there is no screen.
    return (screen ? screen->logicalDotsPerInch() : 96.0) / 72.0;
}

enum class Symbol { PreviousPage, NextPage, ZoomOut, ZoomIn, FitWidth };

// The bar's buttons carry drawn symbols, no words.
QIcon SymbolIcon(Symbol symbol) {
    QPixmap pixmap(18, 18);
    // A new pixmap's content is undefined; without this, stray pixels could show around the
    // symbol.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(60, 66, 74);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (symbol) {
    case Symbol::PreviousPage:
    case Symbol::NextPage: {
        QPainterPath triangle;
        if (symbol == Symbol::PreviousPage) {
            // y grows downwards, so a tip at 4 over a base at 13 points up; the other triangle has
            // its tip at 14 and points down.
            triangle.moveTo(9, 4);
            triangle.lineTo(15, 13);
            triangle.lineTo(3, 13);
        } else {
            triangle.moveTo(9, 14);
            triangle.lineTo(15, 5);
            triangle.lineTo(3, 5);
        }
        triangle.closeSubpath();
        p.setBrush(ink);
        p.drawPath(triangle);
        break;
    }
    case Symbol::ZoomOut:
    case Symbol::ZoomIn:
        // The lens has its centre at (7.5, 7.5), where the minus stroke and the added upright of
        // the plus cross.
        p.drawEllipse(QRectF(2.5, 2.5, 10, 10));
        p.drawLine(QPointF(11.5, 11.5), QPointF(16, 16));
        p.drawLine(QPointF(5, 7.5), QPointF(10, 7.5));
        if (symbol == Symbol::ZoomIn) {
            p.drawLine(QPointF(7.5, 5), QPointF(7.5, 10));
        }
        break;
    case Symbol::FitWidth:
        p.drawRect(QRectF(5, 2.5, 8, 13));
        p.drawLine(QPointF(1, 9), QPointF(17, 9));
        p.drawLine(QPointF(1, 9), QPointF(3.5, 6.5));
        p.drawLine(QPointF(1, 9), QPointF(3.5, 11.5));
        p.drawLine(QPointF(17, 9), QPointF(14.5, 6.5));
        p.drawLine(QPointF(17, 9), QPointF(14.5, 11.5));
        break;
    }
    return QIcon(pixmap);
}

QToolButton* BarButton(QWidget* bar, Symbol symbol) {
    auto* button = new QToolButton(bar);
    button->setAutoRaise(true);
    button->setIcon(SymbolIcon(symbol));
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(24, 22);
    // A click leaves the keyboard with the page view, so the keys handled in eventFilter go on
    // working.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// ShowLoaded turns Error::None into InvalidFileFormat before it calls this, so the default text
// stands for real errors without a text of their own.
QString Reason(PdfViewerTexts text, QPdfDocument::Error error) {
    switch (error) {
    case QPdfDocument::Error::FileNotFound:
        return text(ProgramText::HelpFileNotFound);
    case QPdfDocument::Error::InvalidFileFormat:
        return text(ProgramText::HelpNotPdf);
    case QPdfDocument::Error::IncorrectPassword:
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return text(ProgramText::HelpProtected);
    default:
        return text(ProgramText::HelpCannotOpen);
    }
}

} // namespace

QtPdfViewer::QtPdfViewer(PdfViewerTexts texts, QWidget* parent) : QWidget(parent), m_texts(texts) {
    setObjectName(QStringLiteral("AcroPDF1"));
    m_document = new QPdfDocument(this);
    // The buffer reads m_data itself, not a copy, so the array may change only while the buffer is
    // closed; LoadData keeps to that.
    m_dataDevice = new QBuffer(&m_data, this);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("ViewerBar"));
    m_bar->setFixedHeight(BarHeight);
    m_bar->setAutoFillBackground(true);
    auto* barLayout = new QHBoxLayout(m_bar);
    barLayout->setContentsMargins(6, 2, 6, 2);
    barLayout->setSpacing(2);
    m_previous = BarButton(m_bar, Symbol::PreviousPage);
    m_next = BarButton(m_bar, Symbol::NextPage);
    m_pageDisplay = new QLabel(m_bar);
    m_pageDisplay->setObjectName(QStringLiteral("ViewerPage"));
    m_pageDisplay->setMinimumWidth(64);
    m_pageDisplay->setAlignment(Qt::AlignCenter);
    QToolButton* zoomOut = BarButton(m_bar, Symbol::ZoomOut);
    QToolButton* zoomIn = BarButton(m_bar, Symbol::ZoomIn);
    QToolButton* fitWidth = BarButton(m_bar, Symbol::FitWidth);
    barLayout->addWidget(m_previous);
    barLayout->addWidget(m_next);
    barLayout->addWidget(m_pageDisplay);
    barLayout->addStretch(1);
    barLayout->addWidget(zoomOut);
    barLayout->addWidget(zoomIn);
    barLayout->addWidget(fitWidth);

    auto* view = new PageView(this);
    m_view = view;
    m_view->setObjectName(QStringLiteral("PdfView"));
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    // The view uses the factor from setZoomFactor only in this mode; the fitting modes work out
    // their own from the whole page, blank sides included.
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    // Only the bar is hidden: its range and value still move the pages, which CentreColumn relies
    // on.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setDocument(m_document);
    m_view->setFocusPolicy(Qt::StrongFocus);
    view->OnLaidOut = [this] {
        // Zoom before page: a page's position depends on the zoom, so a jump made first would land
        // in the wrong place.
        if (m_fitColumn) {
            m_view->setZoomFactor(ColumnZoom());
        }
        if (m_pendingPage >= 0) {
            ScrollToPage(m_pendingPage);
        }
    };

    m_message = NewViewerMessage(this);

    m_pages = new QStackedLayout;
    m_pages->setStackingMode(QStackedLayout::StackOne);
    m_pages->addWidget(m_view);
    m_pages->addWidget(m_message);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addLayout(m_pages, 1);
    // The help window passes its focus to this widget, and this passes it on to the view that
    // scrolls.
    setFocusProxy(m_view);

    // CurrentPage counts from 1 and ScrollToPage from 0: on page 5 (index 4) the previous page has
    // index 3, which is 5 - 2.
    connect(m_previous, &QToolButton::clicked, this,
            [this] { ScrollToPage(std::max(0, CurrentPage() - 2)); });
    // The same shift makes the page number itself the next index: on page 5, index 5 is page 6. On
    // the last page the minimum holds it there.
    connect(m_next, &QToolButton::clicked, this,
            [this] { ScrollToPage(std::min(m_document->pageCount() - 1, CurrentPage())); });
    // The two steps are reciprocal, so zooming in and out again returns to the same factor unless
    // a limit cut one of them.
    connect(zoomOut, &QToolButton::clicked, this, [this] { ZoomBy(1 / 1.25); });
    connect(zoomIn, &QToolButton::clicked, this, [this] { ZoomBy(1.25); });
    connect(fitWidth, &QToolButton::clicked, this, &QtPdfViewer::FitToColumn);
    // The blank sides stay outside as long as the column fills the width.
    connect(m_view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        // After ZoomBy the reader scrolls sideways freely, and a new range must not pull the page
        // back to the middle.
        if (m_fitColumn) {
            CentreColumn();
        }
    });
    connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            &QtPdfViewer::UpdatePageDisplay);
    connect(m_document, &QPdfDocument::pageCountChanged, this, &QtPdfViewer::UpdatePageDisplay);
    // Key presses come to the view, which has the focus, and wheel events to its viewport;
    // eventFilter needs both.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    // Until a document is loaded the area says that nothing is shown, rather than grey.
    ShowMessage(QString(), QString());
}

QtPdfViewer::~QtPdfViewer() {
    // The view is torn down after this viewer's own part is gone; its page navigator and its
    // scroll bars still report changes then, which must not reach this half-destroyed viewer.
    disconnect(m_view->pageNavigator(), nullptr, this, nullptr);
    disconnect(m_view->horizontalScrollBar(), nullptr, this, nullptr);
    disconnect(m_document, nullptr, this, nullptr);
    m_view->viewport()->removeEventFilter(this);
    m_view->removeEventFilter(this);
}

bool QtPdfViewer::LoadFile(const QString& path) {
    // A page still waiting from the previous document must not be applied to this one at the next
    // resize.
    m_pendingPage = -1;
    return ShowLoaded(path, m_document->load(path));
}

bool QtPdfViewer::LoadData(const QByteArray& pdf) {
    m_pendingPage = -1;
    // The document lets go of the previous bytes before they are replaced.
    m_document->close();
    m_dataDevice->close();
    // The document may read these bytes later, as pages are drawn, when the caller's array is
    // gone; ShowSolution passes one that is local to it.
    m_data = pdf;
    m_dataDevice->open(QIODevice::ReadOnly);
    // A document in memory is read at once; it is never still loading here.
    m_document->load(m_dataDevice);
    // The source must not be empty, since ShowMessage shows a blank area for an empty path.
    return ShowLoaded(QStringLiteral("(document in memory)"), m_document->error());
}

bool QtPdfViewer::ShowLoaded(const QString& source, QPdfDocument::Error error) {
    // A load without an error is not enough: a document that is not ready or has no pages also
    // counts as a failure.
    if (error != QPdfDocument::Error::None || m_document->status() != QPdfDocument::Status::Ready ||
        m_document->pageCount() < 1) {
        // Closed, the document is no longer Ready, so a setCurrentPage that follows leaves the
        // message in place.
        m_document->close();
        ShowMessage(source, Reason(m_texts, error == QPdfDocument::Error::None
                                                ? QPdfDocument::Error::InvalidFileFormat
                                                : error));
        return false;
    }
    ShowPages();
    // The new document's pages may have another width than the last one's, so the factor is worked
    // out again.
    if (m_fitColumn) {
        m_view->setZoomFactor(ColumnZoom());
    }
    return true;
}

void QtPdfViewer::setCurrentPage(int page) {
    const int count = m_document->pageCount();
    if (m_document->status() != QPdfDocument::Status::Ready || count < 1) {
        return; // nothing loaded: the message stays
    }
    // Reader's page numbers from 1; the view counts from 0.
    const int index = std::clamp(page - 1, 0, count - 1);
    // The help window asks for the page before it shows itself, when the layout may not be final.
    // The index is kept so that the next resize can repeat the move.
    m_pendingPage = index;
    ScrollToPage(index);
}

// Counted from 1, with 0 for no document; callers that need an index subtract 1 and hold the
// result at 0 or above.
int QtPdfViewer::CurrentPage() const {
    if (m_document->status() != QPdfDocument::Status::Ready) {
        return 0;
    }
    return m_view->pageNavigator()->currentPage() + 1;
}

void QtPdfViewer::ScrollToPage(int index) {
    QPdfPageNavigator* navigator = m_view->pageNavigator();
    // The view scrolls when the navigator's page changes; when the navigator already
    // holds the page (after a new layout or a new document) the move has to be made.
    if (navigator->currentPage() == index) {
        // Page 0 has no page before it to come from, so the view is scrolled to the top directly.
        // For index 3 the navigator goes to 2 first, and the jump to 3 below is then a real
        // change.
        if (index == 0) {
            m_view->verticalScrollBar()->setValue(0);
        } else {
            navigator->jump(index - 1, QPointF(), m_view->zoomFactor());
        }
    }
    navigator->jump(index, QPointF(), m_view->zoomFactor());
    // Once shown, the layout is the real one and the page stays where the reader scrolls.
    if (m_view->isVisible() && m_view->viewport()->width() > 0) {
        m_pendingPage = -1;
    }
    UpdatePageDisplay();
}

// The zoom at which the text column alone fills the viewport. A column of 450 points at 96 dots
// per inch is 600 pixels wide at zoom 1, so 840 pixels of room give 1.4.
double QtPdfViewer::ColumnZoom() const {
    const int page =
        m_document->status() == QPdfDocument::Status::Ready ? std::max(0, CurrentPage() - 1) : -1;
    const double pageWidth =
        page >= 0 ? m_document->pagePointSize(page).width() : HelpPageWidthPoints;
    // The column is taken as the same share of the page whatever its width: a page twice as wide
    // as the help's has a column twice as wide.
    const double column = pageWidth * (HelpTextColumnPoints / HelpPageWidthPoints);
    const double dpi = QGuiApplication::primaryScreen()
                           ? QGuiApplication::primaryScreen()->logicalDotsPerInch()
                           : 96.0;
    const QMargins margins = m_view->documentMargins();
    const double room = m_view->viewport()->width() - margins.left() - margins.right();
    // A viewport not yet laid out can be narrower than the margins; this avoids a division by zero
    // and a negative factor.
    if (column <= 0 || room <= 0) {
        return 1.0;
    }
    return std::clamp(room / (column * dpi / 72.0), MinimumZoom, MaximumZoom);
}

void QtPdfViewer::CentreColumn() {
    QScrollBar* bar = m_view->horizontalScrollBar();
    // The added 1 rounds a half up: a range of 0 to 201 gives 101.
    bar->setValue((bar->minimum() + bar->maximum() + 1) / 2);
}

void QtPdfViewer::ZoomBy(double factor) {
    if (m_document->status() != QPdfDocument::Status::Ready) {
        return;
    }
    const double current = m_view->zoomFactor();
    const double zoom = std::clamp(current * factor, MinimumZoom, MaximumZoom);
    // The point of the page in the middle of the view stays in the middle: the reader keeps
    // the part of the page that was in view. The pages and the gaps between them are laid
    // out from the document's margin; the gaps and the margin keep their size.
    QScrollBar* vertical = m_view->verticalScrollBar();
    QScrollBar* horizontal = m_view->horizontalScrollBar();
    const QMargins margins = m_view->documentMargins();
    const QSize viewport = m_view->viewport()->size();
    const int spacing = m_view->pageSpacing();
    // The content point at the view's middle, in page points (zoom 1) and the gaps passed.
    const double middleY = vertical->value() + viewport.height() / 2.0 - margins.top();
    const double middleX = horizontal->value() + viewport.width() / 2.0 - margins.left();
    int gaps = 0;
    double pagesY = 0;
    {
        double y = 0;
        for (int i = 0; i < m_document->pageCount(); ++i) {
            const double height = m_document->pagePointSize(i).height() * current * PointScale();
            if (middleY < y + height || i == m_document->pageCount() - 1) {
                // A middle that lies in a gap, or in the margin above the first page, counts as
                // the top of the page below it.
                pagesY += std::max(0.0, middleY - y) / current;
                break;
            }
            y += height + spacing;
            pagesY += height / current;
            ++gaps;
        }
    }
    const double pagesX = std::max(0.0, middleX) / current;
    // Cleared before the policy and the zoom change: either can cause a resize or a new range, and
    // the handlers would then fit and centre the column again.
    m_fitColumn = false;
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Set before the scroll values, since a scroll bar cuts a value to the range it has at that
    // moment.
    m_view->setZoomFactor(zoom);
    // Otherwise the next resize could take the reader back to the page first asked for.
    m_pendingPage = -1;
    vertical->setValue(static_cast<int>(
        std::lround(pagesY * zoom + gaps * spacing + margins.top() - viewport.height() / 2.0)));
    horizontal->setValue(
        static_cast<int>(std::lround(pagesX * zoom + margins.left() - viewport.width() / 2.0)));
    UpdatePageDisplay();
}

void QtPdfViewer::FitToColumn() {
    // Read before the zoom changes, which can move another page into view. The reader ends at the
    // top of this page, not at the former place in it.
    const int page = std::max(0, CurrentPage() - 1);
    m_fitColumn = true;
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setZoomFactor(ColumnZoom());
    // Done here as well, because an unchanged range sends no signal to centre by.
    CentreColumn();
    if (m_document->status() == QPdfDocument::Status::Ready) {
        ScrollToPage(page);
    }
}

bool QtPdfViewer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool control = key->modifiers() & Qt::ControlModifier;
        // On many keyboards plus is the shifted equals key, so Ctrl with the unshifted key zooms
        // in too.
        if (control && (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Equal)) {
            ZoomBy(1.25);
            return true;
        }
        if (control && key->key() == Qt::Key_Minus) {
            ZoomBy(1 / 1.25);
            return true;
        }
        if (control && key->key() == Qt::Key_0) {
            FitToColumn();
            return true;
        }
        if (key->key() == Qt::Key_Home) {
            m_view->verticalScrollBar()->setValue(0);
            return true;
        }
        if (key->key() == Qt::Key_End) {
            m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
            return true;
        }
    } else if (event->type() == QEvent::Wheel && watched == m_view->viewport()) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Only the direction counts: one event is one step of 1.1, however large its angle. An
            // event with no vertical part does not zoom, but is still consumed so that the pages
            // stay put while Ctrl is held.
            const int steps = wheel->angleDelta().y();
            if (steps != 0) {
                ZoomBy(steps > 0 ? 1.1 : 1 / 1.1);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QtPdfViewer::ShowMessage(const QString& path, const QString& reason) {
    if (path.isEmpty()) {
        m_message->setText(QString());
    } else {
        // All three texts go in with one arg call, so a %2 within a path is not taken for a place
        // to fill. Escaping keeps a < in a file name visible as text.
        m_message->setText(QStringLiteral("<p style=\"font-size:15pt\"><b>%1</b></p>"
                                          "<p>%2</p><p style=\"color:#555\">%3</p>")
                               .arg(m_texts(ProgramText::HelpFileLoadError).toHtmlEscaped(),
                                    path.toHtmlEscaped(), reason.toHtmlEscaped()));
    }
    m_pages->setCurrentWidget(m_message);
    // UpdatePageDisplay leaves the page buttons as they were when there is no document, so
    // disabling the whole bar is what stops them, and the zoom buttons too.
    m_bar->setEnabled(false);
    UpdatePageDisplay();
}

void QtPdfViewer::ShowPages() {
    m_pages->setCurrentWidget(m_view);
    m_bar->setEnabled(true);
    UpdatePageDisplay();
}

void QtPdfViewer::UpdatePageDisplay() {
    const int count =
        m_document->status() == QPdfDocument::Status::Ready ? m_document->pageCount() : 0;
    // The page count can also drop to 0 when a document is closed; the old numbers must not stay
    // in the bar.
    if (count == 0) {
        m_pageDisplay->clear();
        return;
    }
    const int page = CurrentPage();
    m_pageDisplay->setText(QStringLiteral("%1 / %2").arg(page).arg(count));
    // On page 1 of 12 only the next button works, on page 12 only the previous one; a document of
    // one page disables both.
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < count);
}
