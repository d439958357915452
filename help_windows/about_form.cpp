// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_windows/about_form.h"

#include "ui/bitmap_file.h"
#include "ui/error_guard.h"
#include "ui/window_placement.h"
#include "catalogue/caption_catalogue.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>
#include <QWindow>

#include <stdexcept>

TAboutForm::TAboutForm(QWidget* parent) : QWidget(parent) {
    // A fixed window with the system menu alone, above the program's other windows.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QString::fromUtf8("Rólunk"));
    setFixedSize(ClientWidth, ClientHeight);
    CloseWithEscape(this);

    AboutImage = new QLabel(this);
    AboutImage->setObjectName(QStringLiteral("AboutImage"));
    AboutImage->setGeometry(0, 0, ClientWidth, ClientHeight);
    AboutImage->setAlignment(Qt::AlignLeft | Qt::AlignTop); // unscaled, from the corner
    Guarded([this] { FormCreate(); });
}

void TAboutForm::FormCreate() {
    const QString path = QDir::currentPath() + QStringLiteral("/res/about") + Captions.Line(2) +
                         QStringLiteral(".bmp");
    QString problem;
    const QImage picture = ReadPicture(path, problem);
    if (picture.isNull()) {
        throw std::runtime_error(problem.toLocal8Bit().toStdString());
    }
    AboutImage->setPixmap(QPixmap::fromImage(picture));
    setWindowTitle(Captions.Line(77));
}

void TAboutForm::ShowLocking(QWidget* window) {
    // Before the locked window gives up its focus.
    m_origin.Remember(this);
    m_locked = window;
    if (window) {
        // Disabled alone, the window would still take its close box (and ask whether to
        // quit, in a box hidden beneath this one) and its keys: modal to it, this window
        // keeps every input from it until it is closed.
        setWindowModality(Qt::WindowModal);
        winId();
        window->window()->winId();
        windowHandle()->setTransientParent(window->window()->windowHandle());
        window->setEnabled(false);
    }
    show();
    raise();
    activateWindow();
}

void TAboutForm::closeEvent(QCloseEvent* event) {
    Guarded([&] { FormClose(event); });
}

void TAboutForm::FormClose(QCloseEvent* event) {
    if (m_locked) {
        m_locked->setEnabled(true);
    }
    m_locked = nullptr;
    event->accept(); // hidden, not destroyed: it can be opened again
    m_origin.GiveBack();
}

void TAboutForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous() && !m_placed) {
        m_placed = true;
        CentreOverFirstWindow(this);
    }
}
