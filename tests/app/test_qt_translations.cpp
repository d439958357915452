// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own words in the run's language: a Hungarian run's quit confirmation, the real
// message box of the real start-up, offers "Mégse" where an English one offers "Cancel".
// One language per process: the translator stays installed for the whole run.
//
//   test_qt_translations           a Hungarian run
//   test_qt_translations English   an English run

#include "app/start_up.h"
#include "tests/support/box_deadline.h"
#include "main_window/main_form.h"
#include "ui/dialogs.h"
#include "session/quit_request.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {
QStringList g_arguments;
} // namespace

class TestQtTranslations : public QObject {
    Q_OBJECT

private slots:
    void quitConfirmationSpeaksTheRunsLanguage() {
        const bool english = g_arguments.value(1) == QLatin1String("English");
        int quits = 0;
        QuitRequest::SetHandler([&quits] { ++quits; });
        Dialogs::SetHandler({}); // the real message boxes
        StartUp(g_arguments);
        CreateHiddenWindows();
        QVERIFY(MainForm);
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));

        // Read the box while it is open, then answer it with its Cancel button.
        QString ok, cancel;
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || seen) {
                return;
            }
            seen = true;
            QAbstractButton* okButton = box->button(QMessageBox::Ok);
            QAbstractButton* cancelButton = box->button(QMessageBox::Cancel);
            if (okButton == nullptr || cancelButton == nullptr) {
                return; // not the quit box: the deadline closes it and fails the test
            }
            ok = okButton->text();
            cancel = cancelButton->text();
            cancelButton->click();
        });
        poll.start();
        {
            const BoxDeadline deadline(QStringLiteral("the click on the quit box's Cancel"), 3000);
            MainForm->close();
        }
        poll.stop();

        QVERIFY(seen);
        QCOMPARE(cancel.remove(QLatin1Char('&')),
                 english ? QStringLiteral("Cancel") : QString::fromUtf8("Mégse"));
        QVERIFY(!ok.isEmpty());
        // Cancel keeps the program running.
        QCOMPARE(quits, 0);
        QVERIFY(MainForm->isVisible());
        QuitRequest::SetHandler({});
    }
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    g_arguments = QStringList{QStringLiteral("kalvoren")};
    QStringList testArguments{QString::fromLocal8Bit(argv[0])};
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("English")) {
            g_arguments << argument;
        } else {
            testArguments << argument;
        }
    }
    TestQtTranslations test;
    return QTest::qExec(&test, testArguments);
}

#include "test_qt_translations.moc"
