// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/edit_box.h"

#include "ui/desktop_colours.h"

#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPainter>

TEditBox::TEditBox(QWidget* parent, EditBorder border) : QLineEdit(parent), m_border(border) {
    // Our own border and bevel are painted over a frameless box.
    setFrame(border == EditBorder::Sunken);
    UpdateMargins();
}

void TEditBox::SetBevel(bool bevel) {
    if (m_bevel == bevel) {
        return;
    }
    m_bevel = bevel;
    UpdateMargins();
    update();
}

void TEditBox::UpdateMargins() {
    const int border = m_border == EditBorder::Flat ? 1 : 0;
    const int bevel = m_bevel ? 2 : 0;
    const int m = border + bevel;
    setContentsMargins(m, m, m, m);
}

QRect TEditBox::TextArea() const {
    return contentsRect();
}

void TEditBox::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    PaintFrame(painter);
}

void TEditBox::PaintFrame(QPainter& painter) const {
    QRect r = rect();
    if (m_bevel) {
        // The flat bevel: an outer shadow edge and an inner face edge.
        painter.setPen(FixedColour::MediumGrey);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(DesktopColour(ColourRole::ButtonFace));
        painter.drawRect(r.adjusted(1, 1, -2, -2));
        r.adjust(2, 2, -2, -2);
    }
    if (m_border == EditBorder::Flat) {
        painter.setPen(FixedColour::Black);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TEditBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (OnEnter) {
        OnEnter();
    }
}

void TEditBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup (the help menu), the menu bar while its menu is worked with the keyboard,
    // or another window taking the focus is no move between the window's controls: the
    // box keeps its place as the window's focus control.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason ||
        reason == Qt::ActiveWindowFocusReason) {
        return;
    }
    if (OnExit) {
        OnExit();
    }
}

void TEditBox::hideEvent(QHideEvent* event) {
    QLineEdit::hideEvent(event);
    // A hidden box has left the focus for good, even when the window was inactive and
    // the box never saw a focus-out.
    if (!event->spontaneous() && m_bevel && OnExit) {
        OnExit();
    }
}

void TEditBox::keyPressEvent(QKeyEvent* event) {
    if (OnKeyDown && OnKeyDown(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SetEditColour(QLineEdit* edit, const QColor& colour) {
    QPalette palette = edit->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, colour);
        palette.setColor(group, QPalette::Window, colour);
    }
    edit->setPalette(palette);
}

QColor EditColour(const QLineEdit* edit) {
    return edit->palette().color(QPalette::Active, QPalette::Base);
}

void SetEditTextColour(QLineEdit* edit, const QColor& colour) {
    QPalette palette = edit->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, colour);
    }
    edit->setPalette(palette);
}

void SetAnswerColour(QLineEdit* field, const QColor& colour) {
    SetEditColour(field, colour);
    // White on gold is 1.4 : 1; black on it is 15 : 1.
    SetEditTextColour(field, colour == FixedColour::Gold ? FixedColour::Black
                                                         : DesktopColour(ColourRole::CaptionText));
}
