// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object. Every handler of the windows runs inside Guarded(); notify()
// is the safety net for an exception that still reaches the event loop: it is reported
// the same way and the program goes on.

#include <QApplication>

class KalvorenApplication : public QApplication {
    Q_OBJECT

public:
    KalvorenApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
