// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_windows/help_form.h"

#include "ui/error_guard.h"
#include "ui/window_placement.h"
#include "help_windows/pdf_viewer.h"
#include "help_windows/pdf_viewer_loader.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QShowEvent>
#include <QWindow>

THelpForm::THelpForm(PdfViewer* viewer, QWidget* parent)
    : THelpForm(ViewerMaker([] { return LoadPdfViewer(PdfViewerModuleOfThisProgram()); }), parent) {
    if (viewer) {
        Adopt(viewer);
    }
}

THelpForm::THelpForm(ViewerMaker make, QWidget* parent) : QWidget(parent), m_make(std::move(make)) {
    // A fixed window with the system menu and the minimise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Help"));
    setFixedSize(ClientWidth, ClientHeight);
    CloseWithEscape(this);

    // Only a change to another window of the program counts: when the student switches to
    // another application, the focus window becomes null and the help stays as it is.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        QWindow* own = windowHandle();
        if (m_minimisesWhenLeft && m_wasActive && now != nullptr && now != own) {
            Guarded([this] { FormDeactivate(); });
        }
        m_wasActive = own != nullptr && now == own;
    });
}

PdfViewer& THelpForm::Viewer() {
    if (!m_viewer) {
        Adopt(m_make());
    }
    return *m_viewer;
}

void THelpForm::Adopt(PdfViewer* viewer) {
    m_viewer = viewer;
    AcroPDF1 = m_viewer->Widget();
    AcroPDF1->setParent(this);
    AcroPDF1->setGeometry(0, 0, ViewerWidth, ViewerHeight);
    AcroPDF1->setObjectName(QStringLiteral("AcroPDF1"));
    setFocusProxy(AcroPDF1);
    // A window already shown shows its new child too.
    AcroPDF1->show();
}

void THelpForm::FormDeactivate() {
    // A window just closed (with Esc, say) hands the activation on as it goes: it stays
    // closed.
    if (isVisible()) {
        showMinimized();
    }
}

void THelpForm::closeEvent(QCloseEvent* event) {
    // Hidden, not destroyed: opening help again shows it.
    event->accept();
    m_wasActive = false;
    m_origin.GiveBack();
}

void THelpForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred over the program's first window when first shown; afterwards it stays where
    // the student puts it.
    if (!event->spontaneous() && !m_placed && m_centresWhenFirstShown) {
        m_placed = true;
        CentreOverFirstWindow(this);
    }
}
