// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-keepseed: the program as the real-window tests run it, built beside it and never
// installed. Two differences from the program:
//   - a fixed --seed is kept in classroom mode too, so a known classroom run can be replayed
//     and its answers taken from `kalvoren-tool scenario` with the same seed;
//   - what a test cannot read from a screenshot without OCR goes to standard output, one
//     line each, tab-separated, when it is shown:
//       message-box <caption> <text>        every message box
//       finish-window <completion code> <time text>
//     Line ends and tabs inside a text are written as \n and \t, a backslash as \\.

#include "app/application.h"
#include "app/start_up.h"
#include "ui/scenario_random.h"
#include "completion/email_form.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>

#include <cstdio>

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
            Report(QStringLiteral("finish-window"), EMailForm->AimCodeLabel->text(),
                   EMailForm->SumTimeLabel2->text());
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    KalvorenApplication application(argc, argv);
    KeepFixedSeedInClassroom();
    ShownWindowReporter reporter;
    application.installEventFilter(&reporter);
    StartUp(QCoreApplication::arguments());
    application.exec();
    return 0;
}
