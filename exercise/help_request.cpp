// SPDX-License-Identifier: GPL-3.0-or-later
// The help button and the help menu: the help window at the page of a help topic, or the
// about window over the locked main window; in a practice run also the worked solution of
// the situation on the screen.

#include "exercise/main_form.h"

#include "ui/session_state.h"
#include "run/exercise_run.h"
#include "assets/help/solution.h"
#include "catalogue/caption_catalogue.h"
#include "catalogue/program_texts.h"
#include "help/about_form.h"
#include "help/help_form.h"
#include "help/help_topics.h"
#include "help/pdf_viewer.h"

#include <QAction>
#include <QDir>

#include <optional>
#include <stdexcept>

namespace {

// The help window brought back and shown, not modal: the main window stays usable.
void ShowHelpWindow() {
    if (HelpForm->isMinimized()) {
        HelpForm->setWindowState(HelpForm->windowState() & ~Qt::WindowMinimized);
    }
    HelpForm->show();
    HelpForm->raise();
    HelpForm->activateWindow();
}

// The language of the worked solution: the catalogue's, when the solution has texts in it.
std::optional<HelpArt::Language> SolutionLanguage() {
    if (Captions.Count() <= 2) {
        return std::nullopt;
    }
    return HelpArt::LanguageOfSuffix(Captions.Line(2));
}

} // namespace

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
        topic = ExerciseKind(m_run.TaskNumber());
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
    ShowHelpWindow();
}

void TMainForm::UpdateSolutionItem() {
    const std::optional<HelpArt::Language> language =
        m_run.IsPractice() ? SolutionLanguage() : std::nullopt;
    if (language) {
        SolutionItem->setText(HelpArt::SolutionTexts(*language).at(QStringLiteral("menu")));
    }
    SolutionItem->setVisible(language.has_value());
    SolutionItem->setEnabled(language.has_value());
}

void TMainForm::SolutionItemClick() {
    // Whatever reaches this handler, a classroom run shows no solution.
    const std::optional<HelpArt::Language> language = SolutionLanguage();
    if (!m_run.IsPractice() || !SolutionItem->isEnabled() || !language) {
        return;
    }
    if (!HelpForm) {
        throw std::logic_error("The help windows have not been created.");
    }
    // The situation is only read: no mistake, no field, no counter changes.
    const int kind = ExerciseKind(m_run.TaskNumber());
    HelpArt::SolutionRequest request;
    request.scenario = &m_run.CurrentScenario();
    request.expected = &m_run.ExpectedAnswers();
    request.kind = kind;
    request.language = *language;
    request.captions = &Captions;
    request.separator = LocaleDecimalSeparator();
    const QByteArray pdf = HelpArt::SolutionPdf(request);

    QString caption = HelpArt::SolutionTexts(*language).at(QStringLiteral("caption"));
    HelpForm->setWindowTitle(caption.replace(QLatin1Char('#'), QString::number(kind)));
    PdfViewer& viewer = HelpForm->Viewer();
    viewer.LoadData(pdf);
    viewer.setCurrentPage(1);
    ShowHelpWindow();
}

void TMainForm::VideoHelp1Click() {}
