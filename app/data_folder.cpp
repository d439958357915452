// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/data_folder.h"

#include "ui/dialogs.h"
#include "catalogue/caption_catalogue.h"
#include "catalogue/program_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

// The installed data folder relative to the installed program's folder (packaging/).
#ifndef KALVOREN_DATA_FROM_PROGRAM
#error "KALVOREN_DATA_FROM_PROGRAM must give the installed data folder"
#endif

namespace {

// True only when res/ has the caption file and all of Feladat1.bmp to Feladat3.bmp; one missing
// file makes the folder incomplete. captionFile is a bare name, looked up inside res/.
bool HoldsData(const QString& folder, const QString& captionFile) {
    const QDir res(folder + QStringLiteral("/res"));
    if (!res.exists(captionFile)) {
        return false;
    }
    for (int kind = 1; kind <= 3; ++kind) {
        if (!res.exists(QStringLiteral("Feladat%1.bmp").arg(kind))) {
            return false;
        }
    }
    return true;
}

} // namespace

QStringList DataFolderCandidates(const QString& workingDirectory, const QString& programDirectory) {
    QStringList candidates;
    // Cleaning resolves the ".." parts: a program in /usr/bin and a relative value of ../share/x
    // would give /usr/share/x.
    const QString installed = QDir::cleanPath(programDirectory + QLatin1Char('/') +
                                              QLatin1String(KALVOREN_DATA_FROM_PROGRAM));
    for (const QString& folder : {workingDirectory, programDirectory, installed}) {
        // Paths are compared in their cleaned form, so /opt/x/ and /opt/x count as one candidate.
        const QString clean = QDir::cleanPath(folder);
        if (!clean.isEmpty() && !candidates.contains(clean)) {
            candidates << clean;
        }
    }
    return candidates;
}

// Completeness goes before order: if the first candidate has a res/ without pictures and the
// second has everything, the second is taken. The looser second pass runs only when no candidate
// is complete.
DataFolderSearch FindDataFolder(const QStringList& candidates, const QString& captionFile) {
    DataFolderSearch search;
    search.lookedIn = candidates;
    for (const QString& folder : candidates) {
        if (HoldsData(folder, captionFile)) {
            search.folder = folder;
            return search;
        }
    }
    for (const QString& folder : candidates) {
        if (QFileInfo(folder + QStringLiteral("/res")).isDir()) {
            search.folder = folder;
            return search;
        }
    }
    return search;
}

void EnterDataFolder(const QStringList& arguments) {
    // Only the name is kept, without any folder, because HoldsData() looks for it in each
    // candidate's res/.
    const QString captionFile =
        QFileInfo(CaptionCatalogue::FileFor(arguments, QString())).fileName();
    const DataFolderSearch search = FindDataFolder(
        DataFolderCandidates(QDir::currentPath(), QCoreApplication::applicationDirPath()),
        captionFile);
    if (!search.folder.isEmpty()) {
        // The candidates are cleaned paths, so the current path is cleaned too before the two are
        // compared.
        if (search.folder != QDir::cleanPath(QDir::currentPath())) {
            QDir::setCurrent(search.folder);
        }
        return;
    }
    QStringList folders;
    for (const QString& folder : search.lookedIn) {
        folders << QDir::toNativeSeparators(folder);
    }
    const QString text = Text(ProgramText::DataFolderMissing).arg(folders.join(QLatin1Char('\n')));
    // The replacement works on a copy: the standard error gets a single line, while the message
    // box below still lists one folder per line.
    const QByteArray line =
        "kalvoren: " + QString(text).replace(QLatin1Char('\n'), QStringLiteral(" ")).toLocal8Bit() +
        "\n";
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
    Dialogs::ShowSimple(text);
}
