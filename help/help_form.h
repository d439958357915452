// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window: the help document in a viewer that fills the window. The main window's
// help button and help menu open it at the page of a help topic (TMainForm's
// HelpButtonClick); it minimises itself when another window of the program becomes active
// while it was the active one, and opening help again restores it.

#include <QWidget>

class PdfViewer;
class QShowEvent;

class THelpForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int ClientWidth = 862;
    static constexpr int ClientHeight = 606;
    // The viewer control is slightly larger than the client area it sits in.
    static constexpr int ViewerWidth = 865;
    static constexpr int ViewerHeight = 609;

    // The window takes over the viewer and makes its control a child; without one it
    // builds the program's Qt PDF viewer. The viewer must be a QWidget (its Widget()).
    explicit THelpForm(PdfViewer* viewer = nullptr, QWidget* parent = nullptr);

    PdfViewer& Viewer() const { return *m_viewer; }
    // The viewer's control.
    QWidget* AcroPDF1 = nullptr;

    // Another window of the program became active while this one was: minimise.
    void FormDeactivate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    PdfViewer* m_viewer = nullptr;
    bool m_wasActive = false;
    bool m_placed = false;
};

extern THelpForm* HelpForm;
