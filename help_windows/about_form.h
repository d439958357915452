// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about window: a picture over the main window, which takes no input while it is open.
// It stays on top of the program's other windows; closing it hides it and enables the
// window it locked.

#include "ui/window_keys.h"

#include <QPointer>
#include <QWidget>

class QCloseEvent;
class QLabel;
class QShowEvent;

class TAboutForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int ClientWidth = 570;
    static constexpr int ClientHeight = 359;

    explicit TAboutForm(QWidget* parent = nullptr);

    // Shows the window (not modal) and disables the given window until it is closed.
    void ShowLocking(QWidget* window);

    // The picture "res/about" + language suffix + ".bmp" of the current directory, then
    // the caption; a picture that cannot be read stops it before the caption.
    void FormCreate();
    void FormClose(QCloseEvent* event);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* AboutImage = nullptr;
    QPointer<QWidget> m_locked;
    // The control the student came from, which gets the keyboard back when this closes.
    FocusOrigin m_origin;
    bool m_placed = false;
};
