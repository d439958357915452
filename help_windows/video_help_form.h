// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The video help window: it exists, nothing opens it. A read-only strip where a video
// would play and a row of player buttons; no media is set, so the buttons do nothing.

#include <QWidget>

class QLineEdit;

class TVideoHelpForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int ClientWidth = 717;
    static constexpr int ClientHeight = 531;

    explicit TVideoHelpForm(QWidget* parent = nullptr);

private:
    QLineEdit* VideoEdit = nullptr;
    QWidget* MediaPlayer1 = nullptr;
};
