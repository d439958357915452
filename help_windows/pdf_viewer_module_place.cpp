// SPDX-License-Identifier: GPL-3.0-or-later
// The place of the viewer module of this process: beside its executable, or, in a test
// executable's own build of this file, the stage's module (KALVOREN_PDF_VIEWER_MODULE).

#include "help_windows/pdf_viewer_loader.h"

#include <QCoreApplication>
#include <QFile>

#include <climits>

#include <unistd.h>

PdfViewerModulePlace PdfViewerModuleOfThisProgram() {
#ifdef KALVOREN_PDF_VIEWER_MODULE
    return {QString::fromUtf8(KALVOREN_PDF_VIEWER_MODULE), true};
#else
    // The kernel's name of the executable, not one a caller could choose.
    char name[PATH_MAX + 1] = {};
    const ssize_t length = ::readlink("/proc/self/exe", name, PATH_MAX);
    const QString program = length > 0 ? QFile::decodeName(QByteArray(name, length))
                                       : QCoreApplication::applicationFilePath();
    PdfViewerModulePlace place = PdfViewerModuleBeside(program);
#ifdef KALVOREN_STAGE_MODULE
    place.buildTree = place.path == QString::fromUtf8(KALVOREN_STAGE_MODULE);
#endif
    return place;
#endif
}
