// SPDX-License-Identifier: GPL-3.0-or-later
// The practice-mode message beside a wrong or gold answer: shown beside its field in the
// run's language, gone at the next key, counting nothing, its link opening the worked
// solution of the task at its step; and in a classroom run nothing of it anywhere, no
// message, no tooltip, no accessible text, with the same marks and counts.
//
// With KALVOREN_SCREENSHOT_DIR set, the window with the message of one slip of each task
// kind is saved there, in both languages, from the program's own data files.

#include "main_form_test.h"

#include "ui/fonts.h"
#include "session/scenario_random.h"
#include "main_window/slip_note.h"
#include "sim/random_source.h"
#include "slips/slip_check.h"
#include "slips/slip_table.h"

#include <QAccessible>
#include <QLabel>
#include <QtTest>

namespace {

QString Exact(const ExerciseRun& run, int tag) {
    return QString::number(run.expectedAnswers()[tag], 'g', 17);
}

// Words that only the message has, in either language.
const QStringList MessageWords{
    QStringLiteral("“"),
    QStringLiteral("„"),
    QStringLiteral("more mistake"),
    QStringLiteral("hiba ebben a feladatban"),
    QStringLiteral("Worked solution"),
    QStringLiteral("Kidolgozott megoldás"),
    QStringLiteral("not a number"),
    QStringLiteral("nem szám"),
};

bool HasMessageWords(const QString& text) {
    for (const QString& word : MessageWords) {
        if (text.contains(word)) {
            return true;
        }
    }
    return false;
}

} // namespace

class TestSlipNote : public MainFormTest {
    Q_OBJECT

    static void Answer(TEditBox* field, const QString& text) {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        for (const QChar ch : text) {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        QTest::keyClick(field, Qt::Key_Return);
    }

    TSlipNote& Note() { return *Control<TSlipNote>(Form(), "SlipNote"); }

    void AtTask(int task) {
        Record().TaskNumber = static_cast<std::int16_t>(task);
        Form().LoadExc(ExerciseKind(task));
    }

    void Confirm(int tag) { Answer(Form().AnswerField(tag), Exact(Run(), tag)); }

private slots:
    void initTestCase() { InstallFontSubstitutes(); }
    void init() {
        StartStage();
        UseRandom(std::make_unique<EngineRandomSource>(42));
    }
    void cleanup() { EndStage(); }

    void practiceAndClassroom_data() {
        QTest::addColumn<bool>("practice");
        QTest::newRow("practice") << true;
        QTest::newRow("classroom") << false;
    }
    void practiceAndClassroom() {
        QFETCH(bool, practice);
        Record().IsPractice = practice;
        int solutions = 0;
        QString step;
        int stepTag = 0;
        Form().SetHelpWindows(HelpWindows{[](const QString&, const QString&, int) {}, [] {},
                                          [] { return QStringLiteral("Solution"); },
                                          [&](int kind, const QString& key, int tag) {
                                              solutions += kind;
                                              step = key;
                                              stepTag = tag;
                                          }});
        AtTask(1);
        Form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form()));
        TEditBox* field = Form().AnswerField(11);
        auto* mistakes = Control<TEditBox>(Form(), "MistakeNumberEdit");

        Answer(field, QStringLiteral("abc"));
        QCOMPARE(mistakes->text(), QStringLiteral("1"));
        QCOMPARE(Note().isVisible(), practice);
        if (practice) {
            // The stage's catalogue is Hungarian: the message is too, with its quotes.
            QVERIFY2(Note().Text().contains(QStringLiteral("„abc” nem szám")),
                     qPrintable(Note().Text()));
            QVERIFY(Note().Text().contains(QStringLiteral("Még 9 hiba")));
            QVERIFY(!Note().accessibleDescription().isEmpty());
            // Beside the field, inside the window, and the field keeps the focus.
            QVERIFY(!Note().geometry().intersects(field->geometry()));
            QVERIFY(Form().centralWidget()->rect().contains(Note().geometry()));
            QCOMPARE(QApplication::focusWidget(), field);
            // The link opens the worked solution of the task, and counts nothing.
            auto* label = Note().findChild<QLabel*>(QStringLiteral("SlipNoteText"));
            QVERIFY(label != nullptr);
            emit label->linkActivated(QStringLiteral("solution"));
            QCOMPARE(solutions, 1);
            // At the step the link names, for this field.
            QCOMPARE(step, QStringLiteral("k1.minor"));
            QCOMPARE(stepTag, 11);
            // The next key takes it away and counts nothing.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QStringLiteral("5"),
                                Qt::NoModifier);
            QVERIFY(!Note().isVisible());
            QVERIFY(Note().Text().isEmpty());
            QCOMPARE(mistakes->text(), QStringLiteral("1"));
        }
        // A gold answer and a wrong one more: the same marks and counts in both runs.
        ExerciseRunTestAccess::ExpectedAnswers(Run())[13] = 2.345;
        Confirm(11);
        Answer(Form().AnswerField(13), QStringLiteral("2.34"));
        QCOMPARE(mistakes->text(), QStringLiteral("2"));
        QCOMPARE(Note().isVisible(), practice);
        Answer(Form().AnswerField(10), QStringLiteral("9"));
        QCOMPARE(mistakes->text(), QStringLiteral("3"));
        QCOMPARE(Control<TEditBox>(Form(), "MistakeEdit")->text(), QStringLiteral("1;1;1"));
        if (!practice) {
            // Nothing of the message anywhere in the window: no text, no tooltip, no
            // accessible name or description.
            QVERIFY(!Note().isVisible());
            QVERIFY(Note().Text().isEmpty());
            for (QWidget* widget : Form().findChildren<QWidget*>()) {
                const QString name = widget->objectName();
                QVERIFY2(!HasMessageWords(widget->toolTip()), qPrintable(name));
                QVERIFY2(!HasMessageWords(widget->accessibleName()), qPrintable(name));
                QVERIFY2(!HasMessageWords(widget->accessibleDescription()), qPrintable(name));
                if (auto* label = qobject_cast<QLabel*>(widget)) {
                    QVERIFY2(!HasMessageWords(label->text()), qPrintable(name));
                }
                if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget)) {
                    QVERIFY2(!HasMessageWords(a->text(QAccessible::Name)), qPrintable(name));
                    QVERIFY2(!HasMessageWords(a->text(QAccessible::Description)), qPrintable(name));
                }
            }
            QCOMPARE(solutions, 0);
        }
    }

    // A new task takes the message away.
    void goesWithTheTask() {
        Record().IsPractice = true;
        AtTask(1);
        Form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form()));
        Answer(Form().AnswerField(11), QStringLiteral("abc"));
        QVERIFY(Note().isVisible());
        AtTask(2);
        QVERIFY(!Note().isVisible());
    }

    // The window with the message of one slip of each kind, in both languages, with the
    // program's own captions, for the eye.
    void screenshots_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("kind");
        for (const char* language : {"hu", "en"}) {
            for (int kind = 1; kind <= 3; ++kind) {
                QTest::addRow("%s, kind %d", language, kind)
                    << QString::fromLatin1(language) << kind;
            }
        }
    }
    void screenshots() {
        QFETCH(QString, language);
        QFETCH(int, kind);
        const QString directory = qEnvironmentVariable("KALVOREN_SCREENSHOT_DIR");
        if (directory.isEmpty()) {
            QSKIP("KALVOREN_SCREENSHOT_DIR is not set");
        }
        m_stage.reset();
        m_stage = std::make_unique<Stage>(
            Stage::Options{.copyOf = qEnvironmentVariable("KALVOREN_STAGE_DIR")});
        QVERIFY(Captions.LoadFile(QStringLiteral("res/captions_%1.txt").arg(language)));
        Record().IsPractice = true;
        AtTask(kind);
        Form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form()));
        const Scenario& s = Run().scenario();
        int tag = 0;
        const char* key = nullptr;
        if (kind == 1) {
            tag = 11;
            key = "minor.mean.textbook";
        } else if (kind == 2) {
            for (int t : {20, 21, 22, 23}) {
                Answer(Form().AnswerField(t),
                       QString::fromStdString(StudentText(t, Run().expectedAnswers()[t])));
            }
            tag = 33;
            key = s.QueueLengths[4] > 0 ? "queue.without-itself" : "queue.without-waiting";
        } else {
            tag = 40;
            key = "entries.rest-forgotten";
        }
        const std::optional<double> value = FindSlip(key)->value(tag, s);
        QVERIFY(value);
        QString text = QString::fromStdString(StudentText(tag, *value));
        if (language == QLatin1String("hu")) {
            text.replace(QLatin1Char('.'), QLatin1Char(','));
        }
        Answer(Form().AnswerField(tag), text);
        QVERIFY(Note().isVisible());
        QVERIFY(Form().grab().save(
            QStringLiteral("%1/slip-note-%2-kind%3.png").arg(directory, language).arg(kind)));
    }
};

QTEST_MAIN(TestSlipNote)
#include "test_slip_note.moc"
