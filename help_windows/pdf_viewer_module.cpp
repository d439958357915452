// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the viewer module: a Qt plugin whose one object makes Qt PDF viewers.

#include "help_windows/pdf_viewer.h"
#include "help_windows/qt_pdf_viewer.h"

#include <QObject>

class QtPdfViewerModule final : public QObject, public PdfViewerModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KALVOREN_PDF_VIEWER_MODULE_IID)
    Q_INTERFACES(PdfViewerModule)

public:
    PdfViewer* CreateViewer(PdfViewerTexts texts) override { return new QtPdfViewer(texts); }
};

#include "pdf_viewer_module.moc"
