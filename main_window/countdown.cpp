// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/countdown.h"

#include "main_window/main_form.h"

#include "ui/desktop_colours.h"
#include "run/exercise_run.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

// Shows the countdown in a read-only box that takes no focus and tightens its letters when the
// text is too wide. TextRoom gives the space, TextFont measures the text against it, and
// paintEvent draws with both, so measuring and drawing agree. The TMainForm methods copy the run's
// text, colour and visibility into the box.
TCountdownEdit::TCountdownEdit(QWidget* parent) : TEditBox(parent, EditBorder::None) {
    SetBevel(true);
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
}

QRect TCountdownEdit::TextRoom() const {
    return TextArea().adjusted(2, 0, -1, 0);
}

QFont TCountdownEdit::TextFont() const {
    QFont font = this->font();
    const QString text = this->text();
    const qreal room = TextRoom().width();
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    // An empty text returns here whatever the room, since the spacing below divides by the number
    // of characters.
    if (natural <= room || text.isEmpty()) {
        return font;
    }
    // Each character gives up the same part of the excess, rounded to the 1/64 pixel
    // the font engine works in, and a little more until the whole text is inside.
    qreal spacing = -std::ceil((natural - room) / static_cast<qreal>(text.size()) * 64) / 64;
    // With 50 pixels of text, 47 of room and 7 characters, 3 / 7 * 64 = 27.4 is rounded up to 28,
    // so the first try is -28/64 pixel each. If none of the 64 tries fits, the tightest one is
    // returned.
    for (int step = 0; step < 64; ++step) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        if (QFontMetricsF(font).horizontalAdvance(text) <= room) {
            break;
        }
        spacing -= 1.0 / 64;
    }
    return font;
}

void TCountdownEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    painter.fillRect(rect(), palette().color(group, QPalette::Base));
    painter.setFont(TextFont());
    painter.setPen(palette().color(group, QPalette::Text));
    painter.drawText(TextRoom(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    // Drawn last, so that neither the background nor the text covers the frame.
    PaintFrame(painter);
}

void TMainForm::ShowCountdown() {
    TimeCounterEdit->setText(m_run.countdownDisplay());
}

void TMainForm::ShowCountdownLook() {
    switch (m_run.countdownColour()) {
    case CountdownColour::None:
        // The box keeps the colour it already has.
        break;
    case CountdownColour::Green:
        SetEditColour(TimeCounterEdit, FixedColour::Green);
        break;
    case CountdownColour::Red:
        SetEditColour(TimeCounterEdit, FixedColour::OvertimeRed);
        break;
    }
    // Only a classroom start shows it; nothing hides it again.
    if (m_run.isCountdownShown()) {
        TimeCounterEdit->show();
    }
}
