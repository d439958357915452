// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message that fills the help's page area when there is nothing to show: a file that
// cannot be opened, or no viewer module to open it with. One look for both; inline, since
// the viewer module links none of the program's libraries.

#include <QColor>
#include <QLabel>
#include <QPalette>

inline QLabel* NewViewerMessage(QWidget* parent) {
    auto* message = new QLabel(parent);
    message->setObjectName(QStringLiteral("ViewerMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message->setTextFormat(Qt::RichText);
    message->setAutoFillBackground(true);
    message->setMargin(40);
    QPalette palette = message->palette();
    palette.setColor(QPalette::Window, QColor(250, 250, 248));
    palette.setColor(QPalette::WindowText, QColor(40, 40, 40));
    message->setPalette(palette);
    return message;
}
