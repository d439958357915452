// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer of the program: Qt PDF. It is built into the viewer module
// (plugins/kalvoren-pdf-viewer.so), never into the program, which reaches it through PdfViewer.
//
// Pages scroll one after the other; they open with the text column of the help documents
// (HelpTextColumnPoints of the page's width, centred) filling the width, the blank sides
// left out. PageUp/PageDown, the arrow keys, Home/End and the mouse wheel scroll, Ctrl with
// the wheel or with +/- zooms, Ctrl+0 fits the column again. A slim bar above the pages has
// the same moves as buttons and shows the page number.

#include "help_windows/pdf_viewer.h"

#include <QByteArray>
#include <QPdfDocument>
#include <QWidget>

class QBuffer;
class QLabel;
class QPdfView;
class QStackedLayout;
class QToolButton;

class QtPdfViewer final : public QWidget, public PdfViewer {
    Q_OBJECT

public:
    explicit QtPdfViewer(PdfViewerTexts texts, QWidget* parent = nullptr);
    ~QtPdfViewer() override;

    QWidget* Widget() override { return this; }
    bool LoadFile(const QString& path) override;
    bool LoadData(const QByteArray& pdf) override;
    void setCurrentPage(int page) override;

    // For tests. Through the module the same parts are found by their object names:
    // the QPdfView "PdfView" and the QLabel "ViewerMessage".
    QPdfView* View() const { return m_view; }
    QPdfDocument* Document() const { return m_document; }
    // The text shown in place of the pages when a file cannot be opened; hidden otherwise.
    QLabel* Message() const { return m_message; }
    // The page shown at the top of the view, from 1; 0 without a document.
    int CurrentPage() const;

    void ZoomBy(double factor);
    void FitToColumn();
    // The zoom at which the text column fills the view's width.
    double ColumnZoom() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowMessage(const QString& path, const QString& reason);
    void ShowPages();
    // The pages of a document just loaded, or the message of why it cannot be shown.
    bool ShowLoaded(const QString& source, QPdfDocument::Error error);
    void ScrollToPage(int index);
    void UpdatePageDisplay();
    void CentreColumn();

    PdfViewerTexts m_texts;
    QPdfDocument* m_document = nullptr;
    // The bytes of a document loaded from memory: the document reads them as it goes.
    QByteArray m_data;
    QBuffer* m_dataDevice = nullptr;
    QPdfView* m_view = nullptr;
    QLabel* m_message = nullptr;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_bar = nullptr;
    QLabel* m_pageDisplay = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    // The page asked for, 0-based, until the view has a layout that can show it: a hidden
    // view lays its pages out again when it is first shown or resized, which would
    // otherwise leave it at the top of the document.
    int m_pendingPage = -1;
    // The column fills the width (until the reader zooms).
    bool m_fitColumn = true;
};
