// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer module loaded when the help window first needs its viewer. The module is a Qt
// plugin, and it is looked for in one place only: the folder plugins/ beside the program's
// own executable, as the kernel names it (/proc/self/exe; in the build's stage folder, and
// lib/kalvoren/plugins/ installed, a folder deep enough below lib/ that the package's tools
// take it for no system library). Never in the working directory or anywhere else, and
// with no fallback: a student who can choose the working directory could otherwise have
// their own plugin run inside the program.
//
// The module is loaded only when it, its folder and the program's folder pass the checks the
// access code file has: owned by root and writable by nobody else, and the module no
// symbolic link. The build tree's own module (the stage's, and the one a test program was
// built with) may instead be owned by the user who builds.
//
// A module that is missing, refused, cannot be loaded or is not the viewer module gives a
// viewer that says so in the help window, in the run's language, where the pages would be.

#include <QString>

class PdfViewer;

inline constexpr char PdfViewerModuleFile[] = "kalvoren-pdf-viewer.so";
// The module's folder, relative to the program's folder.
inline constexpr char PdfViewerModuleFolder[] = "plugins";

struct PdfViewerModulePlace {
    QString path;
    // The build tree's own module: the owner may be this process's user instead of root.
    bool buildTree = false;
};

// The place beside a program file (an absolute path).
PdfViewerModulePlace PdfViewerModuleBeside(const QString& programFile);

// This process's place: beside its executable, marked as the build tree's when that is the
// stage folder's (unless the build was configured with KALVOREN_TRUST_STAGE_MODULE=OFF, as
// the package's is). A test executable links its own build of it with the stage's module
// (kalvoren_pdf_viewer_module_for in CMake), since no module lies beside it.
PdfViewerModulePlace PdfViewerModuleOfThisProgram();

// Empty when the module at this place passes the owner and mode checks, else why not, in
// the run's language. A missing module is no such problem (the viewer says it is missing).
QString UntrustedModule(const PdfViewerModulePlace& place);

// A new viewer from the module at this place, else the viewer that shows why there is none;
// never null. The caller owns it (through its Widget(), which has no parent). A module once
// loaded stays loaded for the rest of the process.
PdfViewer* LoadPdfViewer(const PdfViewerModulePlace& place);
