// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/pdf_viewer_loader.h"

#include "catalogue/program_texts.h"
#include "help/pdf_viewer.h"
#include "help/viewer_message.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPluginLoader>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace {

// Produces a PDF viewer from a plugin, or a widget that explains why there is none.
// PdfViewerModuleCandidates builds the paths; LoadPdfViewer tries them in order, remembers the
// latest failure and returns the viewer of the first usable module. That module gets RunText as a
// plain function pointer, its way to the program's texts. If no path works, the paths and the last
// failure go to UnavailablePdfViewer, whose load methods refuse every document.
QString RunText(ProgramText text) {
    return Text(text);
}

// In place of the viewer when no module can be had: the reason fills the area, styled as
// the viewer's own message about a file it cannot open.
class UnavailablePdfViewer final : public QWidget, public PdfViewer {
public:
    UnavailablePdfViewer(QStringList lookedIn, QString reason)
        : m_lookedIn(std::move(lookedIn)), m_reason(std::move(reason)) {
        setObjectName(QStringLiteral("AcroPDF1"));
        m_message = NewViewerMessage(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_message);
        // Must follow the creation of m_message, which it writes to; the reason is then readable
        // before any document is asked for.
        Say();
    }

    QWidget* Widget() override { return this; }
    bool LoadFile(const QString&) override {
        Say();
        return false;
    }
    bool LoadData(const QByteArray&) override {
        Say();
        return false;
    }
    void setCurrentPage(int) override {}

private:
    // Composed at every opening, in the run's language of that moment.
    void Say() {
        QStringList places;
        for (const QString& path : m_lookedIn) {
            places << QDir::toNativeSeparators(path).toHtmlEscaped();
        }
        // The four texts are inserted in one pass, so a "%1" inside a path is not taken for a
        // marker. They are escaped because the label renders rich text.
        m_message->setText(
            QStringLiteral("<p style=\"font-size:15pt\"><b>%1</b></p>"
                           "<p>%2<br>%3</p><p style=\"color:#555\">%4</p>")
                .arg(Text(ProgramText::HelpViewerMissing).toHtmlEscaped(),
                     Text(ProgramText::HelpViewerLookedIn).toHtmlEscaped(),
                     places.join(QStringLiteral("<br>")),
                     (m_reason.isEmpty() ? Text(ProgramText::HelpFileNotFound) : m_reason)
                         .toHtmlEscaped()));
    }

    QStringList m_lookedIn;
    // Empty when no candidate exists.
    QString m_reason;
    QLabel* m_message = nullptr;
};

} // namespace

QStringList PdfViewerModuleCandidates(const QString& programDirectory,
                                      const QString& workingDirectory) {
    QStringList candidates;
    for (const QString& folder : {programDirectory, workingDirectory}) {
        // Without this test an empty folder would give a path at the file system's root,
        // "/plugins/...".
        if (folder.isEmpty()) {
            continue;
        }
        // Cleaning makes "/opt/app/" and "/opt/app" yield the same string, which the duplicate
        // test below relies on.
        const QString path =
            QDir::cleanPath(folder + QLatin1Char('/') + QLatin1String(PdfViewerModuleFolder) +
                            QLatin1Char('/') + QLatin1String(PdfViewerModuleFile));
        if (!candidates.contains(path)) {
            candidates << path;
        }
    }
    return candidates;
}

QStringList PdfViewerModuleCandidates() {
    return PdfViewerModuleCandidates(QCoreApplication::applicationDirPath(), QDir::currentPath());
}

PdfViewer* LoadPdfViewer(const QStringList& candidates) {
    QString reason;
    for (const QString& path : candidates) {
        // A missing file leaves the reason untouched; if all are missing it stays empty and the
        // message falls back to HelpFileNotFound.
        if (!QFileInfo(path).isFile()) {
            continue;
        }
        QPluginLoader loader(path);
        // The viewers it makes live as long as the windows; the code is never unloaded.
        loader.setLoadHints(QLibrary::PreventUnloadHint);
        QObject* root = loader.instance();
        if (!root) {
            reason = loader.errorString();
            continue;
        }
        // A library can be a valid Qt plugin and still not implement this interface; the cast then
        // gives null and the search goes on.
        auto* module = qobject_cast<PdfViewerModule*>(root);
        if (!module) {
            reason = Text(ProgramText::HelpViewerNotModule);
            continue;
        }
        return module->CreateViewer(&RunText);
    }
    return new UnavailablePdfViewer(candidates, reason);
}
