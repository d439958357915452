// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-keepseed: the program as the real-window tests run it, built beside it and never
// installed. Three differences from the program:
//   - a fixed --seed is kept in classroom mode too, so a known classroom run can be replayed
//     and its answers taken from `kalvoren-tool scenario` with the same seed;
//   - what a test cannot read from a screenshot without OCR goes to standard output, one
//     line each, tab-separated, when it is shown:
//       message-box <caption> <text>        every message box
//       finish-window <completion code> <time text>
//     Line ends and tabs inside a text are written as \n and \t, a backslash as \\.
//   - SIGUSR1 makes a handler fail as a timer's handler can fail while the student works:
//     its error box is shown, whatever window is open, so a test can see where the box of
//     such a failure is drawn (over a window that stays on top, say).

#include "tests/support/controls.h"
#include "app/application.h"
#include "app/start_up.h"
#include "ui/error_guard.h"
#include "session/scenario_random.h"
#include "finish_window/email_form.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace {

QString Escaped(QString text) {
    text.replace(u'\\', QLatin1String("\\\\"));
    text.replace(u'\r', QLatin1String("\\r"));
    text.replace(u'\n', QLatin1String("\\n"));
    text.replace(u'\t', QLatin1String("\\t"));
    return text;
}

void Report(const QString& kind, const QString& first, const QString& second) {
    const QByteArray line =
        (kind + u'\t' + Escaped(first) + u'\t' + Escaped(second) + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fflush(stdout);
}

class ShownWindowReporter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) {
            return false;
        }
        if (const auto* box = qobject_cast<QMessageBox*>(watched)) {
            Report(QStringLiteral("message-box"), box->windowTitle(), box->text());
        } else if (EMailForm != nullptr && watched == EMailForm) {
            // Shown by the end of the run with the code and the time already in place.
            Report(QStringLiteral("finish-window"),
                   Control<QLabel>(*EMailForm, "AimCodeLabel")->text(),
                   Control<QLabel>(*EMailForm, "SumTimeLabel2")->text());
        }
        return false;
    }
};

volatile std::sig_atomic_t failureAsked = 0;

extern "C" void AskForFailure(int) {
    failureAsked = 1;
}

} // namespace

int main(int argc, char* argv[]) {
    KalvorenApplication application(argc, argv);
    KeepFixedSeedInClassroom();
    ShownWindowReporter reporter;
    application.installEventFilter(&reporter);
    std::signal(SIGUSR1, AskForFailure);
    QTimer failures;
    QObject::connect(&failures, &QTimer::timeout, [] {
        if (failureAsked != 0) {
            failureAsked = 0;
            Guarded([] { throw std::runtime_error("A handler failed (SIGUSR1)."); });
        }
    });
    failures.start(50);
    StartUp(QCoreApplication::arguments());
    application.exec();
    return 0;
}
