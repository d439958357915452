// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widget_look.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace {

// A palette keeps separate colours for each group; setting one alone would let the colour change
// when the window loses the focus or the widget is disabled.
constexpr QPalette::ColorGroup Groups[] = {QPalette::Active, QPalette::Inactive,
                                           QPalette::Disabled};

} // namespace

void SetBackground(QWidget* widget, const QColor& colour, BackgroundFill fill) {
    QPalette palette = widget->palette();
    for (const auto group : Groups) {
        palette.setColor(group, QPalette::Window, colour);
        if (fill == BackgroundFill::WindowAndBase) {
            palette.setColor(group, QPalette::Base, colour);
        }
    }
    widget->setPalette(palette);
    // Without this a plain child widget does not paint its Window colour, and its parent shows
    // through.
    widget->setAutoFillBackground(true);
}

void SetForeground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    for (const auto group : Groups) {
        palette.setColor(group, QPalette::WindowText, colour);
    }
    widget->setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    SetForeground(label, colour);
    // Comes after the text and the font, since the size is worked out from both.
    label->adjustSize();
    return label;
}
