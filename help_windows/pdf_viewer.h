// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window's document viewer: the two operations the help needs, behind a small
// interface so that tests can put a recorder in its place.
//
//   LoadFile(path)      opens the PDF file; false when it cannot be opened, in which case
//                       the viewer itself says so in its area (the caller ignores the flag)
//   LoadData(pdf)       opens a PDF document the program has composed in memory (the
//                       worked solution of practice mode), with the same outcome
//   setCurrentPage(n)   shows page n, counted from 1 as a reader counts them
//
// A failure of the viewer itself (not of the file) is thrown as PdfViewerError, which the
// handler's error guard reports.
//
// The program's viewer (Qt PDF, which brings Qt Network with it) lives in a module of its
// own, plugins/kalvoren-pdf-viewer.so, that the help window loads when it first needs a
// viewer (help_windows/pdf_viewer_loader.h): the program itself links neither library, and a
// start-up that never opens the help never maps them.

#include "catalogue/program_texts.h"

#include <QByteArray>
#include <QString>
#include <QtPlugin>

#include <stdexcept>

class QWidget;

class PdfViewerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PdfViewer {
public:
    virtual ~PdfViewer() = default;
    // The control that the help window places at its top-left corner.
    virtual QWidget* Widget() = 0;
    virtual bool LoadFile(const QString& path) = 0;
    virtual bool LoadData(const QByteArray& pdf) = 0;
    virtual void setCurrentPage(int page) = 0;
};

// Where the viewer takes the texts it shows from: the program's own, in the run's language
// at the moment it says something. The module holds no catalogue of its own.
using PdfViewerTexts = QString (*)(ProgramText);

// What the module offers: a new viewer, owned by the caller (its Widget() has no parent).
class PdfViewerModule {
public:
    virtual ~PdfViewerModule() = default;
    virtual PdfViewer* CreateViewer(PdfViewerTexts texts) = 0;
};

#define KALVOREN_PDF_VIEWER_MODULE_IID "org.example.kalvoren.PdfViewerModule/1"
Q_DECLARE_INTERFACE(PdfViewerModule, KALVOREN_PDF_VIEWER_MODULE_IID)
