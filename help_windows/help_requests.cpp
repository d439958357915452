// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's help button and help menu ask of the help window: the help
// document at the page of a topic, or in a practice run the worked solution of the
// situation on the screen.

#include "help_windows/help_form.h"

#include "teaching/documents/solution.h"
#include "catalogue/caption_catalogue.h"
#include "teaching/documents/help_topics.h"
#include "help_windows/pdf_viewer.h"

#include <optional>

namespace {

// The language of the worked solution: the catalogue's, when the solution has texts in it.
std::optional<HelpArt::Language> SolutionLanguage() {
    if (Captions.Count() <= 2) {
        return std::nullopt;
    }
    return HelpArt::LanguageOfSuffix(Captions.Line(2));
}

} // namespace

void THelpForm::ShowAgain() {
    m_origin.Remember(this);
    // Brought back and shown, not modal: the main window stays usable.
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    raise();
    activateWindow();
}

void THelpForm::ShowTopic(const QString& title, const QString& path, int topic) {
    setWindowTitle(title);
    // Loaded at every opening, even when the same file is shown; the viewer shows a file
    // it cannot open as a message, and a failure of its own abandons the opening here.
    PdfViewer& viewer = Viewer();
    viewer.LoadFile(path);
    viewer.setCurrentPage(HelpPageTable[topic]);
    ShowAgain();
}

QString THelpForm::SolutionMenuText() {
    const std::optional<HelpArt::Language> language = SolutionLanguage();
    return language ? HelpArt::SolutionTexts(*language).at(QStringLiteral("menu")) : QString();
}

void THelpForm::ShowSolution(const Scenario& scenario, const ExpectedAnswerTable& expected,
                             int kind, const QString& step, int tag) {
    const std::optional<HelpArt::Language> language = SolutionLanguage();
    if (!language) {
        return;
    }
    // The situation is only read: no mistake, no field, no counter changes.
    HelpArt::SolutionRequest request;
    request.scenario = &scenario;
    request.expected = &expected;
    request.kind = kind;
    request.language = *language;
    request.captions = &Captions;
    // The decimal comma of the Hungarian help, the point of the English one, whatever the
    // grids of this machine's locale show: the solution teaches what the help teaches.
    request.separator = HelpArt::DecimalSeparator(*language);
    const HelpArt::SolutionDocument solution = HelpArt::SolutionLaidOut(request);

    QString caption = HelpArt::SolutionTexts(*language).at(QStringLiteral("caption"));
    setWindowTitle(caption.replace(QLatin1Char('#'), QString::number(kind)));
    PdfViewer& viewer = Viewer();
    viewer.LoadData(solution.pdf);
    viewer.setCurrentPage(step.isEmpty() ? 1 : solution.PageOf(step, tag));
    ShowAgain();
}
