// SPDX-License-Identifier: GPL-3.0-or-later
// The help button and the help menu: the help window at the page of a help topic, or the
// about window over the locked main window.

#include "exercise/main_form.h"

#include "ui/session_state.h"
#include "catalogue/caption_catalogue.h"
#include "catalogue/program_texts.h"
#include "help/about_form.h"
#include "help/help_form.h"
#include "help/help_topics.h"
#include "help/pdf_viewer.h"

#include <QAction>
#include <QDir>

#include <stdexcept>

void TMainForm::HelpButtonClick(QObject* sender) {
    // The start-up creates both windows with the main window; without them (a main window
    // built on its own) the click is reported, not followed.
    if (!HelpForm || !AboutForm) {
        throw std::logic_error(Text(ProgramText::WindowsNotCreated).toLocal8Bit().toStdString());
    }
    const QString suffix = Captions.Line(2);

    if (sender == Rlunk1) {
        AboutForm->ShowLocking(this);
        return;
    }

    int topic = 0;
    if (sender == Afeladatrl1) {
        HelpForm->setWindowTitle(Captions.Line(73));
    } else {
        topic = ExerciseKind(Session.TaskNumber);
        if (sender == N1feladat1) {
            topic = 1;
        } else if (sender == N2feladat1) {
            topic = 2;
        } else if (sender == N3feladat1) {
            topic = 3;
        }
        HelpForm->setWindowTitle(Captions.Substituted(72, topic));
    }

    // Loaded at every opening, even when the same file is shown; the viewer shows a file
    // it cannot open as a message, and a failure of its own abandons the opening here.
    const QString path =
        QDir::currentPath() + QStringLiteral("/Help") + suffix + QStringLiteral(".pdf");
    PdfViewer& viewer = HelpForm->Viewer();
    viewer.LoadFile(path);
    viewer.setCurrentPage(HelpPageTable[topic]);

    if (HelpForm->isMinimized()) {
        HelpForm->setWindowState(HelpForm->windowState() & ~Qt::WindowMinimized);
    }
    HelpForm->show();
    HelpForm->raise();
    HelpForm->activateWindow();
}

void TMainForm::VideoHelp1Click() {}
