// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/countdown.h"

#include "exercise/main_form.h"

#include "ui/desktop_colours.h"
#include "ui/session_state.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <limits>

// Time left carries a minus, overtime a plus: 125 gives "-00:02:05", -75 gives "+00:01:15", and 0
// already gives "+00:00:00". The hours are a fixed "00", so minutes run on past 59: 3600 gives
// "-00:60:00".
QString CountdownText(int remainingSeconds) {
    const QChar sign = remainingSeconds > 0 ? u'-' : u'+';
    const int a = std::abs(remainingSeconds);
    return sign + QString::asprintf("00:%.2d:%.2d", a / 60, a % 60);
}

// Counts on below zero into overtime but stays at -32768. One step further would wrap to 32767 and
// show as time left.
std::int16_t CountdownStep(std::int16_t remainingSeconds) {
    if (remainingSeconds == std::numeric_limits<std::int16_t>::min()) {
        return remainingSeconds;
    }
    return static_cast<std::int16_t>(remainingSeconds - 1);
}

TCountdownEdit::TCountdownEdit(QWidget* parent) : TEditBox(parent, EditBorder::None) {
    SetBevel(true);
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
}

// Both the fitting in TextFont and the drawing in paintEvent use this rectangle, so text that was
// measured to fit also fits where it is drawn.
QRect TCountdownEdit::TextRoom() const {
    return TextArea().adjusted(2, 0, -1, 0);
}

// Returns the widget's font, with its letters drawn closer when the text is wider than the room.
// With 9 characters, 70 pixels of text and 64 of room, 6 / 9 * 64 is 42.7, rounded up to 43, so
// the spacing starts at -43/64 pixel.
QFont TCountdownEdit::TextFont() const {
    QFont font = this->font();
    const QString text = this->text();
    const qreal room = TextRoom().width();
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    // The empty text leaves here too, which keeps the division by its size below from dividing by
    // zero.
    if (natural <= room || text.isEmpty()) {
        return font;
    }
    // Each character gives up the same part of the excess, rounded to the 1/64 pixel
    // the font engine works in, and a little more until the whole text is inside.
    qreal spacing = -std::ceil((natural - room) / static_cast<qreal>(text.size()) * 64) / 64;
    // Bounded at 64 steps, about one more pixel per character; after that the font is returned
    // even if the text is still too wide.
    for (int step = 0; step < 64; ++step) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        if (QFontMetricsF(font).horizontalAdvance(text) <= room) {
            break;
        }
        spacing -= 1.0 / 64;
    }
    return font;
}

// Draws the whole field itself, since the narrowed font exists only here and is never set on the
// widget. The frame comes last, over background and text.
void TCountdownEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    painter.fillRect(rect(), palette().color(group, QPalette::Base));
    painter.setFont(TextFont());
    painter.setPen(palette().color(group, QPalette::Text));
    painter.drawText(TextRoom(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    PaintFrame(painter);
}

void TMainForm::TimeCounterTimerTimer() {
    Session.RemainingSeconds = CountdownStep(Session.RemainingSeconds);
    TimeCounterEdit->setText(CountdownText(Session.RemainingSeconds));
    // Nothing turns it green again within the block.
    if (Session.RemainingSeconds <= 0) {
        // Reached in the same tick that first shows "+00:00:00", and repeated on each later tick.
        SetEditColour(TimeCounterEdit, FixedColour::Red);
    }
}

// Sets value and display together: 10 minutes store 600 and show "-00:10:00", as CountdownText
// would for 600. Colour and timer are left to RestartCountdown.
void TMainForm::SetBlockTime(int block) {
    Session.RemainingSeconds = Checked16(static_cast<long long>(BlockMinutes[block]) * 60);
    TimeCounterEdit->setText(QString::asprintf("-00:%.2d:00", BlockMinutes[block]));
}

void TMainForm::RestartCountdown() {
    SetEditColour(TimeCounterEdit, FixedColour::Green);
    // In practice mode the timer first starts here; its display stays hidden.
    TimeCounterTimer->stop();
    // Starting afresh puts the first tick a full interval away, whatever part of one had already
    // passed.
    TimeCounterTimer->start();
}
