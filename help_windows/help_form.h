// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window: the help document in a viewer that fills the window. The main window's
// help button and help menu open it at the page of a help topic (TMainForm's
// HelpButtonClick); it minimises itself when another window of the program becomes active
// while it was the active one, and opening help again restores it.

#include "sim/scenario.h"
#include "ui/window_keys.h"

#include <QWidget>

#include <functional>

class PdfViewer;
class QCloseEvent;
class QShowEvent;

class THelpForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int ClientWidth = 862;
    static constexpr int ClientHeight = 606;
    // The viewer control is slightly larger than the client area it sits in.
    static constexpr int ViewerWidth = 865;
    static constexpr int ViewerHeight = 609;

    // Makes the viewer when the window first needs it; never returns null.
    using ViewerMaker = std::function<PdfViewer*()>;

    // The window takes over the viewer and makes its control a child; without one it loads
    // the program's viewer module (help_windows/pdf_viewer_loader.h) when the viewer is first asked
    // for, so that a run that never opens the help never loads Qt PDF.
    explicit THelpForm(PdfViewer* viewer = nullptr, QWidget* parent = nullptr);
    // The viewer from make, when it is first asked for.
    explicit THelpForm(ViewerMaker make, QWidget* parent = nullptr);

    // The viewer, made now if it is not yet there.
    PdfViewer& Viewer();
    bool HasViewer() const { return m_viewer != nullptr; }
    // Another window of the program became active while this one was: minimise.
    void FormDeactivate();

    // The help document at the path, at the page of topic 0..3, with the title.
    void ShowTopic(const QString& title, const QString& path, int topic);
    // The name of the worked solution's menu item in the catalogue's language; empty when
    // the solution has no texts in it.
    static QString SolutionMenuText();
    // The worked solution of exercise kind 1..3 for the situation (nothing when the
    // solution has no texts in the catalogue's language), its numbers written as the help
    // of that language writes them: at its first page, or with a step named ("k2.step6", as
    // the slips name it, of the field with the tag) at the page where that step begins.
    void ShowSolution(const Scenario& scenario, const ExpectedAnswerTable& expected, int kind,
                      const QString& step = QString(), int tag = 0);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Restored when minimised, shown, raised and activated.
    void ShowAgain();
    // The viewer's control; null until the viewer is made.
    QWidget* ViewerControl() const { return AcroPDF1; }
    // The help minimises itself when the student goes back to another window of the
    // program; a window that stays beside the task (the worked solution) does not.
    bool m_minimisesWhenLeft = true;
    // Centred over the first window when first shown.
    bool m_centresWhenFirstShown = true;

private:
    void Adopt(PdfViewer* viewer);

    // The viewer's control, the child named AcroPDF1; null until the viewer is made.
    QWidget* AcroPDF1 = nullptr;
    ViewerMaker m_make;
    PdfViewer* m_viewer = nullptr;
    bool m_wasActive = false;
    // The control the student came from, which gets the keyboard back when this closes.
    FocusOrigin m_origin;
    bool m_placed = false;
};
