// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/edit_box.h"

#include "ui/desktop_colours.h"

#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
// The sign of a mark: a square of this side, this far from the right end of the text
// area; the text keeps this much room on the right.
constexpr int MarkSide = 12;
constexpr int MarkInset = 2;
constexpr int MarkRoom = MarkSide + MarkInset + 2;
} // namespace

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

void TEditBox::SetBevelIsFocusMark(bool focusMark) {
    m_bevelIsFocusMark = focusMark;
    // The application's focus ring leaves it to the bevel.
    setProperty("drawsOwnFocusMark", focusMark);
    update();
}

void TEditBox::SetMark(FieldMark mark) {
    if (m_mark == mark) {
        return;
    }
    m_mark = mark;
    // The text keeps clear of the sign.
    setTextMargins(0, 0, mark == FieldMark::None ? 0 : MarkRoom, 0);
    update();
}

QRect TEditBox::MarkArea() const {
    if (m_mark == FieldMark::None) {
        return {};
    }
    const QRect area = TextArea();
    const int side = std::min(MarkSide, area.height());
    return {area.right() - MarkInset - side + 1, area.top() + (area.height() - side) / 2, side,
            side};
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
    PaintMark(painter);
    PaintFrame(painter);
}

void TEditBox::PaintMark(QPainter& painter) const {
    const QRect area = MarkArea();
    if (area.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(area).adjusted(1, 1, -1, -1);
    // White on the green (5.1 : 1), black on the orange-red (6.1 : 1) and the gold (15 : 1).
    const QColor ink = m_mark == FieldMark::Correct ? FixedColour::White : FixedColour::Black;
    QPen pen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (m_mark) {
    case FieldMark::None:
        break;
    case FieldMark::Correct: {
        QPainterPath tick;
        tick.moveTo(box.left(), box.top() + box.height() * 0.55);
        tick.lineTo(box.left() + box.width() * 0.38, box.bottom());
        tick.lineTo(box.right(), box.top());
        painter.setPen(pen);
        painter.drawPath(tick);
        break;
    }
    case FieldMark::Wrong:
        painter.setPen(pen);
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
        break;
    case FieldMark::Borderline: {
        // A disc, its left half filled: half a unit off.
        pen.setWidthF(1.5);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box);
        QPainterPath half;
        half.moveTo(box.center().x(), box.top());
        half.arcTo(box, 90, 180);
        half.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawPath(half);
        break;
    }
    }
    painter.restore();
}

void TEditBox::PaintFrame(QPainter& painter) const {
    QRect r = rect();
    if (m_bevel && m_bevelIsFocusMark) {
        // Border outside, then the mark's white and black edges.
        painter.setPen(FixedColour::Black);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(FixedColour::White);
        painter.drawRect(r.adjusted(1, 1, -2, -2));
        painter.setPen(FixedColour::Black);
        painter.drawRect(r.adjusted(2, 2, -3, -3));
        return;
    }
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
    // White on gold is 1.4 : 1, on orange-red 3.4 : 1; black on them 15 : 1 and 6.1 : 1.
    const bool dark = colour == FixedColour::Gold || colour == FixedColour::OrangeRed;
    SetEditTextColour(field, dark ? FixedColour::Black : DesktopColour(ColourRole::CaptionText));
}
