// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys of the program's secondary windows (help, worked solution, about): Esc closes
// them as their close box does, and the control that had the keyboard before one of them
// opened gets it back when it closes, so a student who works with the keyboard alone goes
// on typing where they were.

#include <QPointer>

class QWidget;

// Esc and the desktop's close keys (Ctrl+W, Ctrl+F4) close the window.
void CloseWithEscape(QWidget* window);

class FocusOrigin {
public:
    // The control that has the keyboard now, when it lies in another window than this one.
    void Remember(const QWidget* opening);
    // Its window activated and the control focused again as soon as the event loop runs,
    // when both are still shown and enabled; forgotten either way.
    void GiveBack();
    QWidget* Remembered() const { return m_widget.data(); }

private:
    QPointer<QWidget> m_widget;
};
