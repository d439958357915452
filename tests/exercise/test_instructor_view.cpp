// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden instructor view: Esc in the instruction text, the access-code box, the grid
// and the mistake list through their states, and the access-code setting kept as a
// SHA-256 digest in the environment.

#include "main_form_test.h"

#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/scenario_random.h"
#include "ui/session_state.h"
#include "exercise/edit_box.h"
#include "exercise/instructor_view.h"
#include "exercise/main_form.h"
#include "exercise/scenario_state.h"
#include "exercise/string_grid.h"
#include "sim/random_source.h"

#include <QCryptographicHash>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

namespace {

// The tests' own access code; its digest goes into the environment, as an instructor's
// would. It has an accented letter, so the digest is taken of the UTF-8 text.
const QString kTestCode = QStringLiteral("Próba-7");

QByteArray Hex(const QString& code) {
    return QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256).toHex();
}

// Types the text into the widget one key at a time, accented letters included.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

class TestInstructorView : public MainFormTest {
    Q_OBJECT

private:
    void Esc() { QTest::keyClick(Form().InstrukcioMemo, Qt::Key_Escape); }

    // Closed, Prompt or Open, read from the three controls.
    QString State() {
        TMainForm& form = Form();
        const bool prompt = !form.CheckEdit->isHidden();
        const bool grid = !form.CheckGrid->isHidden();
        const bool log = !form.MistakeEdit->isHidden();
        if (grid != log) {
            return QStringLiteral("grid and list apart");
        }
        if (grid) {
            return prompt ? QStringLiteral("Open") : QStringLiteral("grid without the box");
        }
        return prompt ? QStringLiteral("Prompt") : QStringLiteral("Closed");
    }

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void init() {
        StartStage();
        SetScenarioRandom(std::make_unique<EngineRandomSource>(11));
        qputenv(AccessCode::EnvironmentVariable, Hex(kTestCode));
    }

    void cleanup() {
        EndStage();
        qunsetenv(AccessCode::EnvironmentVariable);
    }

    // The transitions of the view, driven by real key events.
    void stateTable() {
        TMainForm& form = Form();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(State(), QStringLiteral("Closed"));

        // Other keys in the instruction text do nothing.
        QTest::keyClick(form.InstrukcioMemo, Qt::Key_A);
        QTest::keyClick(form.InstrukcioMemo, Qt::Key_Return);
        QCOMPARE(State(), QStringLiteral("Closed"));

        Esc();
        QCOMPARE(State(), QStringLiteral("Prompt"));
        QVERIFY(form.CheckEdit->hasFocus());
        // Closing the prompt keeps the partial text for the next time.
        Type(form.CheckEdit, kTestCode.left(3));
        Esc();
        QCOMPARE(State(), QStringLiteral("Closed"));
        QCOMPARE(form.CheckEdit->text(), kTestCode.left(3));
        Esc();
        QCOMPARE(State(), QStringLiteral("Prompt"));
        QCOMPARE(form.CheckEdit->text(), kTestCode.left(3));
        QVERIFY(form.CheckEdit->hasFocus());

        // Esc in the box itself does nothing.
        QTest::keyClick(form.CheckEdit, Qt::Key_Escape);
        QCOMPARE(State(), QStringLiteral("Prompt"));
        QCOMPARE(form.CheckEdit->text(), kTestCode.left(3));

        // The view opens the moment the last character is typed ...
        for (int i = 3; i < kTestCode.size(); ++i) {
            QCOMPARE(State(), QStringLiteral("Prompt"));
            Type(form.CheckEdit, kTestCode.mid(i, 1));
        }
        QCOMPARE(State(), QStringLiteral("Open"));
        // ... and what is typed afterwards does not close it.
        Type(form.CheckEdit, QStringLiteral("x"));
        QTest::keyClick(form.CheckEdit, Qt::Key_Backspace);
        QTest::keyClick(form.CheckEdit, Qt::Key_Backspace);
        QCOMPARE(State(), QStringLiteral("Open"));
        QVERIFY(m_dialogs->requests.empty());

        // Closing the open view empties the box: it opens empty next time.
        Esc();
        QCOMPARE(State(), QStringLiteral("Closed"));
        QVERIFY(form.CheckEdit->text().isEmpty());
        Esc();
        QCOMPARE(State(), QStringLiteral("Prompt"));
        QVERIFY(form.CheckEdit->text().isEmpty());
        QVERIFY(m_dialogs->requests.empty());
        // The password box shows no character of the code.
        QCOMPARE(form.CheckEdit->echoMode(), QLineEdit::Password);
    }

    // Only the exact text opens the view.
    void nearMisses_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("the code") << kTestCode << true;
        QTest::newRow("other letter case") << kTestCode.toUpper() << false;
        QTest::newRow("blank before") << QStringLiteral(" ") + kTestCode << false;
        QTest::newRow("blank after") << kTestCode + QStringLiteral(" ") << false;
        QTest::newRow("without the accent") << QStringLiteral("Proba-7") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void nearMisses() {
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        TMainForm& form = Form();
        Esc();
        // Set by the program, as a paste would: the check runs on every change.
        form.CheckEdit->setText(typed);
        QCOMPARE(State(), opens ? QStringLiteral("Open") : QStringLiteral("Prompt"));
        QVERIFY(m_dialogs->requests.empty());
    }

    // The built-in code applies without the variable: the test code is refused then.
    void defaultDigest() {
        qunsetenv(AccessCode::EnvironmentVariable);
        QCOMPARE(AccessCode::DefaultDigest().size(), 32);
        QCOMPARE(AccessCode::DefaultDigest().toHex().size(), 64);
        TMainForm& form = Form();
        QCOMPARE(form.AccessCodeDigest(), AccessCode::DefaultDigest());
        Esc();
        form.CheckEdit->setText(kTestCode);
        QCOMPARE(State(), QStringLiteral("Prompt"));
    }

    // A variable that is no digest is ignored with a warning; the default applies.
    void settingFromTheEnvironment_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("used");
        QTest::addColumn<bool>("warned");
        const QByteArray hex = Hex(kTestCode);
        QTest::newRow("lower-case digest") << hex << true << false;
        QTest::newRow("upper-case digest") << hex.toUpper() << true << false;
        QTest::newRow("with a line end") << hex + "\n" << true << false;
        QTest::newRow("empty") << QByteArray() << false << false;
        QTest::newRow("63 digits") << hex.left(63) << false << true;
        QTest::newRow("65 digits") << hex + "0" << false << true;
        QTest::newRow("sha256sum's whole line") << hex + "  -" << false << true;
        QTest::newRow("not hexadecimal") << QByteArray(64, 'g') << false << true;
        QTest::newRow("the code itself") << kTestCode.toUtf8() << false << true;
    }
    void settingFromTheEnvironment() {
        QFETCH(QByteArray, value);
        QFETCH(bool, used);
        QFETCH(bool, warned);
        const AccessCode::Setting setting = AccessCode::FromValue(value);
        QCOMPARE(setting.digest,
                 used ? QByteArray::fromHex(Hex(kTestCode)) : AccessCode::DefaultDigest());
        QCOMPARE(!setting.warning.isEmpty(), warned);
        if (warned) {
            QVERIFY(setting.warning.contains(QLatin1String(AccessCode::EnvironmentVariable)));
        }
        // The window reads the same.
        qputenv(AccessCode::EnvironmentVariable, value);
        QCOMPARE(Form().AccessCodeDigest(), setting.digest);
    }

    // The open view follows the scenario: after a restart it shows the new values and
    // an empty mistake list, and it stays open across tasks and blocks.
    void viewSurvivesRestartsAndTasks() {
        TMainForm& form = Form();
        Session.TaskNumber = 3;
        form.LoadExc(3);
        Esc();
        form.CheckEdit->setText(kTestCode);
        QCOMPARE(State(), QStringLiteral("Open"));
        form.Mistake();
        QCOMPARE(form.MistakeEdit->text(), QStringLiteral("3"));
        const Scenario old = CurrentScenario;
        for (int i = 1; i < 6; ++i) {
            form.Mistake();
        }
        QCOMPARE(Session.TaskNumber, std::int16_t(1));
        QVERIFY(!(CurrentScenario == old));
        QCOMPARE(State(), QStringLiteral("Open"));
        QVERIFY(form.MistakeEdit->text().isEmpty());
        form.NextButtonClick();
        QCOMPARE(State(), QStringLiteral("Open"));
    }
};

QTEST_MAIN(TestInstructorView)
#include "test_instructor_view.moc"
