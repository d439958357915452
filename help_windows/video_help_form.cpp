// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_windows/video_help_form.h"

#include "ui/desktop_colours.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// Builds a fixed-size window holding a text strip at the top and a row of nine player buttons
// below it. The constructor does all the work once: it sets the window up, colours the strip, then
// walks the values of Control in the order the row shows them, and ControlIcon paints a 16 by 16
// pixel glyph for each. No signal is connected, and the child widgets belong to their Qt parents,
// which delete them.
enum class Control { Play, Pause, Stop, Next, Previous, Step, Back, Record, Eject };

// The glyph of one player button.
QIcon ControlIcon(Control control) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    // Fills with whatever brush the painter holds at the time of the call; with no pen set, a
    // shape covers just the area of its coordinates, without an outline around it.
    auto triangle = [&p](QPointF a, QPointF b, QPointF c) {
        QPainterPath path(a);
        path.lineTo(b);
        path.lineTo(c);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (control) {
    case Control::Play:
        triangle({4, 2}, {13, 8}, {4, 14});
        break;
    case Control::Pause:
        p.drawRect(QRectF(4, 3, 3, 10));
        p.drawRect(QRectF(9, 3, 3, 10));
        break;
    case Control::Stop:
        p.drawRect(QRectF(4, 4, 8, 8));
        break;
    case Control::Next:
        triangle({3, 3}, {10, 8}, {3, 13});
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case Control::Previous:
        triangle({13, 3}, {6, 8}, {13, 13});
        p.drawRect(QRectF(3, 3, 2, 10));
        break;
    case Control::Step:
        triangle({2, 3}, {8, 8}, {2, 13});
        triangle({8, 3}, {14, 8}, {8, 13});
        break;
    case Control::Back:
        triangle({14, 3}, {8, 8}, {14, 13});
        triangle({8, 3}, {2, 8}, {8, 13});
        break;
    case Control::Record:
        // The painter is local to this call, so the red brush stays with this glyph and the next
        // icon starts again in dark grey.
        p.setBrush(QColor(170, 30, 30));
        p.drawEllipse(QRectF(4, 4, 8, 8));
        break;
    case Control::Eject:
        triangle({8, 3}, {14, 9}, {2, 9});
        p.drawRect(QRectF(2, 11, 12, 2));
        break;
    }
    return QIcon(pixmap);
}

} // namespace

TVideoHelpForm::TVideoHelpForm(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("VideoHelp"));
    setFixedSize(ClientWidth, ClientHeight);
    move(254, 245);

    VideoEdit = new QLineEdit(this);
    VideoEdit->setObjectName(QStringLiteral("VideoEdit"));
    VideoEdit->setGeometry(8, 8, 705, 19);
    VideoEdit->setReadOnly(true);
    VideoEdit->setFrame(false);
    VideoEdit->setFocusPolicy(Qt::NoFocus);
    {
        QPalette palette = VideoEdit->palette();
        // setColor with a group changes that group alone, so each of the three is set; otherwise
        // the strip could change colour when the window loses focus.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, DesktopColour(ColourRole::ScrollBar));
        }
        VideoEdit->setPalette(palette);
    }

    MediaPlayer1 = new QWidget(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));
    MediaPlayer1->setGeometry(40, 408, 334, 25);
    auto* row = new QHBoxLayout(MediaPlayer1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (Control control :
         {Control::Play, Control::Pause, Control::Stop, Control::Next, Control::Previous,
          Control::Step, Control::Back, Control::Record, Control::Eject}) {
        auto* button = new QToolButton(MediaPlayer1);
        button->setIcon(ControlIcon(control));
        button->setFixedHeight(25);
        // Expanding lets the layout share the 334 pixels of the row among the nine buttons, about
        // 37 each; the zero margins and spacing leave no gaps.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Nothing is loaded into the player, so none of its buttons can act.
        button->setEnabled(false);
        row->addWidget(button);
    }
}
