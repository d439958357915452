// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The viewer module found and loaded when the help window first needs its viewer. The
// module is a Qt plugin; it sits in the folder plugins/ beside the program (in the build's
// stage folder; lib/kalvoren/plugins/ installed, a folder deep enough below lib/ that the
// package's tools take it for no system library). A program started from elsewhere (the
// test programs, the benchmarks) finds it below the data folder, the working directory
// that the start-up has chosen.
//
// A module that is missing, cannot be loaded or is not the viewer module gives a viewer that
// says so in the help window, in the run's language, where the pages would be.

#include <QString>
#include <QStringList>

class PdfViewer;

inline constexpr char PdfViewerModuleFile[] = "kalvoren-pdf-viewer.so";
// The module's folder, relative to the program's folder and to the data folder.
inline constexpr char PdfViewerModuleFolder[] = "plugins";

// The module's candidate paths in order: below the program's folder, then below the working
// directory; each once.
QStringList PdfViewerModuleCandidates(const QString& programDirectory,
                                      const QString& workingDirectory);
// The candidates of this process.
QStringList PdfViewerModuleCandidates();

// A new viewer from the first candidate that is the viewer module, else the viewer that
// shows why there is none; never null. The caller owns it (through its Widget(), which has
// no parent). A module once loaded stays loaded for the rest of the process.
PdfViewer* LoadPdfViewer(const QStringList& candidates);
