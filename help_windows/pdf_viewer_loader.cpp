// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_windows/pdf_viewer_loader.h"

#include "catalogue/program_texts.h"
#include "help_windows/pdf_viewer.h"
#include "help_windows/viewer_message.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPluginLoader>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString RunText(ProgramText text) {
    return Text(text);
}

// In place of the viewer when no module can be had: the reason fills the area, styled as
// the viewer's own message about a file it cannot open.
class UnavailablePdfViewer final : public QWidget, public PdfViewer {
public:
    UnavailablePdfViewer(QString lookedIn, QString reason)
        : m_lookedIn(std::move(lookedIn)), m_reason(std::move(reason)) {
        setObjectName(QStringLiteral("AcroPDF1"));
        m_message = NewViewerMessage(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_message);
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
        m_message->setText(
            QStringLiteral("<p style=\"font-size:15pt\"><b>%1</b></p>"
                           "<p>%2<br>%3</p><p style=\"color:#555\">%4</p>")
                .arg(Text(ProgramText::HelpViewerMissing).toHtmlEscaped(),
                     Text(ProgramText::HelpViewerLookedIn).toHtmlEscaped(),
                     QDir::toNativeSeparators(m_lookedIn).toHtmlEscaped(),
                     (m_reason.isEmpty() ? Text(ProgramText::HelpFileNotFound) : m_reason)
                         .toHtmlEscaped()));
    }

    QString m_lookedIn;
    // Empty when there is no module.
    QString m_reason;
    QLabel* m_message = nullptr;
};

} // namespace

PdfViewerModulePlace PdfViewerModuleBeside(const QString& programFile) {
    return {QDir::cleanPath(QFileInfo(programFile).absolutePath() + QLatin1Char('/') +
                            QLatin1String(PdfViewerModuleFolder) + QLatin1Char('/') +
                            QLatin1String(PdfViewerModuleFile)),
            false};
}

QString UntrustedModule(const PdfViewerModulePlace& place) {
    const QByteArray file = QFile::encodeName(place.path);
    struct stat state {};
    if (::lstat(file.constData(), &state) != 0) {
        return {};
    }
    if (S_ISLNK(state.st_mode)) {
        return Text(ProgramText::HelpViewerSymbolicLink).arg(place.path);
    }
    const uid_t builder = place.buildTree ? ::geteuid() : 0;
    auto refused = [&](const QString& path, const struct stat& what) -> QString {
        const bool owned = what.st_uid == 0 || what.st_uid == builder;
        if (owned && (what.st_mode & (S_IWGRP | S_IWOTH)) == 0) {
            return {};
        }
        return Text(ProgramText::HelpViewerUntrusted)
            .arg(path, QString::number(what.st_uid),
                 QStringLiteral("%1").arg(what.st_mode & 07777, 4, 8, QLatin1Char('0')));
    };
    if (QString why = refused(place.path, state); !why.isEmpty()) {
        return why;
    }
    // The module's folder and the program's, as they really are (symbolic links above them
    // followed): whoever may write there may put another file in the module's place.
    QString folder = QFileInfo(place.path).absolutePath();
    for (int level = 0; level < 2; ++level) {
        const QString real = QFileInfo(folder).canonicalFilePath();
        struct stat folderState {};
        if (real.isEmpty() || ::stat(QFile::encodeName(real).constData(), &folderState) != 0) {
            return Text(ProgramText::HelpViewerUntrusted)
                .arg(folder, QStringLiteral("?"), QStringLiteral("?"));
        }
        if (QString why = refused(real, folderState); !why.isEmpty()) {
            return why;
        }
        folder = QFileInfo(real).absolutePath();
    }
    return {};
}

PdfViewer* LoadPdfViewer(const PdfViewerModulePlace& place) {
    if (!QFileInfo(place.path).isFile()) {
        return new UnavailablePdfViewer(place.path, QString());
    }
    if (QString why = UntrustedModule(place); !why.isEmpty()) {
        return new UnavailablePdfViewer(place.path, why);
    }
    QPluginLoader loader(place.path);
    // The viewers it makes live as long as the windows; the code is never unloaded.
    loader.setLoadHints(QLibrary::PreventUnloadHint);
    QObject* root = loader.instance();
    if (!root) {
        return new UnavailablePdfViewer(place.path, loader.errorString());
    }
    auto* module = qobject_cast<PdfViewerModule*>(root);
    if (!module) {
        return new UnavailablePdfViewer(place.path, Text(ProgramText::HelpViewerNotModule));
    }
    return module->CreateViewer(&RunText);
}
