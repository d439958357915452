// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of the main window, through Qt's accessibility interfaces:
// every answer field named from the headings of its table in the run's language, its mark
// in its description, the countdown's state, the grids with their cells. A catalogue with
// only the 89 lines the windows read still gives every field a name of its own. (The whole
// way to a screen reader, over AT-SPI, is tests/e2e/accessibility.sh.)

#include "main_form_test.h"

#include "ui/application_title.h"
#include "ui/fonts.h"
#include "catalogue/caption_catalogue.h"
#include "session/clock.h"
#include "main_window/accessible_texts.h"
#include "main_window/edit_box.h"
#include "main_window/main_form.h"
#include "run/exercise_run.h"
#include "sim/random_source.h"

#include <QAccessible>
#include <QFile>
#include <QLocale>
#include <QtTest>

#include <set>

namespace {

// Asks Qt for the object's accessible interface, the one that assistive technology also reads. An
// object without an interface gives a null string, which compares equal to an empty one, so an
// empty description alone does not prove that an interface exists; the checks for a non-empty name
// do.
QString Said(QObject* object, QAccessible::Text text) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face != nullptr ? face->text(text) : QString();
}

// A copy of a shipped catalogue cut to its first n lines.
QString CutCatalogue(const QString& shipped, int lines, const QString& to) {
    QFile in(shipped);
    if (!in.open(QIODevice::ReadOnly)) {
        return {};
    }
    // A file that ends in a line end leaves an empty last piece here.
    const QList<QByteArray> all = in.readAll().split('\n');
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly)) {
        return {};
    }
    // The second bound keeps a short catalogue from being read past its end: asked for 89 lines,
    // the loop writes pieces 0 to 88, or fewer if there are fewer.
    for (int i = 0; i < lines && i < all.size(); ++i) {
        out.write(all[i] + '\n');
    }
    // The QFile objects close as the function returns, so the copy is completely written before
    // the caller loads it. An empty result means that one of the files could not be opened.
    return to;
}

} // namespace

// init() already makes the run, through UseRandom(), so each test loads its catalogue after the
// run exists but before its first call of Form(), which makes the window.
class TestAccessibleTexts : public MainFormTest {
    Q_OBJECT

    QString Shipped(const QString& name) {
        return qEnvironmentVariable("KALVOREN_STAGE_DIR") + QStringLiteral("/res/") + name;
    }
    // Gives an answer as a user would, with key events: the selection makes the typed text replace
    // the earlier answer, and Return submits it. With an empty text nothing is typed, so Return
    // goes out with the old contents still in the field.
    static void Answer(TEditBox* field, const QString& text) {
        field->selectAll();
        if (!text.isEmpty()) {
            QTest::keyClicks(field, text);
        }
        QTest::keyClick(field, Qt::Key_Return);
    }

private slots:
    // Runs once before all tests. A failure here makes Qt Test skip every test function, so
    // Shipped() is not used without its folder.
    void initTestCase() {
        InstallFontSubstitutes();
        QVERIFY2(!qEnvironmentVariableIsEmpty("KALVOREN_STAGE_DIR"),
                 "run through CTest, which names the stage folder");
    }
    // Runs before each data row. The C locale makes the point the decimal separator, which the
    // typed answers need, and the fixed seed replaces the clock as the source of the scenarios, so
    // that every run of the tests sees the same ones.
    void init() {
        QLocale::setDefault(QLocale::c());
        StartStage();
        UseRandom(std::make_unique<EngineRandomSource>(7));
        SetApplicationTitle(QStringLiteral("Title of the program"));
    }
    void cleanup() { EndStage(); }

    // The numbered columns are named after the tags of the fields they describe. The sample takes
    // in all three tasks: 10 and 13 are of task 1, 22 and 36 of task 2, 41 of task 3.
    void fieldsNamedFromTheirHeadings_data() {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<int>("lines"); // 0: the whole file
        QTest::addColumn<QString>("field10");
        QTest::addColumn<QString>("field13");
        QTest::addColumn<QString>("field22");
        QTest::addColumn<QString>("field36");
        QTest::addColumn<QString>("field41");
        QTest::addColumn<QString>("wrong");
        QTest::newRow("English") << QStringLiteral("captions_en.txt") << 0
                                 << QStringLiteral("Task 1, Mean headway [s], Main road")
                                 << QStringLiteral("Task 1, Traffic flow [veh/h], Minor road")
                                 << QStringLiteral("Task 2, minor-road vehicle 3, Entry time [s]")
                                 << QStringLiteral("Task 2, Mean waiting time [s], Std. dev.")
                                 << QStringLiteral("Task 3, Capacity of the minor road [veh/h]")
                                 << QStringLiteral("wrong answer");
        // Hungarian puts the number first, "3. mellékirányú jármű" against "minor-road vehicle 3",
        // so a name put together in a fixed English order would fail here.
        QTest::newRow("Hungarian")
            << QStringLiteral("captions_hu.txt") << 0
            << QString::fromUtf8("1. feladat, Átlagos követési időköz [s], Főirány")
            << QString::fromUtf8("1. feladat, Forgalomnagyság [jármű/óra], Mellékirány")
            << QString::fromUtf8("2. feladat, 3. mellékirányú jármű, Belépési idő [s]")
            << QString::fromUtf8("2. feladat, Átlagos várakozás [s], Szórás")
            << QString::fromUtf8("3. feladat, A mellékirány kapacitása [jármű/óra]")
            << QString::fromUtf8("hibás válasz");
        // The 89 lines the windows read: the row's number after the minor road's heading,
        // the marks as their signs.
        QTest::newRow("English, 89 lines")
            << QStringLiteral("captions_en.txt") << 89
            << QStringLiteral("Task 1, Mean headway [s], Main road")
            << QStringLiteral("Task 1, Traffic flow [veh/h], Minor road")
            << QStringLiteral("Task 2, Minor road 3, Entry time [s]")
            << QStringLiteral("Task 2, Mean waiting time [s], Std. dev.")
            << QStringLiteral("Task 3, Capacity of the minor road [veh/h]")
            << QString(QChar(0x2717));
    }
    // Checks the names of all answer fields under one catalogue first, then takes field 11 through
    // its marks in the same window.
    void fieldsNamedFromTheirHeadings() {
        QFETCH(QString, catalogue);
        QFETCH(int, lines);
        QString file = Shipped(catalogue);
        if (lines > 0) {
            // A relative name, so the cut copy lands in the working directory of this test
            // function.
            file = CutCatalogue(file, lines, QStringLiteral("cut.txt"));
            QVERIFY(!file.isEmpty());
        }
        QVERIFY(Captions.LoadFile(file));
        // The whole catalogue holds 96 captions; a cut one must hold as many as the lines it was
        // cut to.
        QCOMPARE(Captions.Count(), lines > 0 ? lines : 96);
        TMainForm& form = Form();

        std::set<QString> names;
        for (TEditBox* field : AnswerFieldsOf(form)) {
            const QString name = Said(field, QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(QString::number(field->Tag)));
            // insert() reports false for a name that is already in the set, and the message then
            // shows the duplicate.
            QVERIFY2(names.insert(name).second, qPrintable(name));
            QCOMPARE(name, AccessibleText::FieldName(field->Tag));
            QCOMPARE(Said(field, QAccessible::Description), QString());
        }
        // Every insertion succeeded, so the size is also the number of fields; a field missing
        // from the window shows up here.
        QCOMPARE(names.size(), std::size_t{26});
        // Read from the widget itself, where the loop above went through the accessible interface.
        // QTEST compares with the named column of the current row.
        QTEST(form.AnswerField(10)->accessibleName(), "field10");
        QTEST(form.AnswerField(13)->accessibleName(), "field13");
        QTEST(form.AnswerField(22)->accessibleName(), "field22");
        QTEST(form.AnswerField(36)->accessibleName(), "field36");
        QTEST(form.AnswerField(41)->accessibleName(), "field41");

        // The mark in the description: wrong, borderline, correct, and gone with a key.
        form.show();
        // The keys and the focus below need an active window.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        TEditBox* field = form.AnswerField(11);
        // The expected answer is set by hand, so the marks do not depend on the scenario. 2.34 and
        // 2.35 both lie 0.005 from 2.345, yet only 2.35, the value rounded up to two places,
        // counts as correct; 2.34 is borderline and 7 is wrong.
        ExerciseRunTestAccess::ExpectedAnswers(Run())[11] = 2.345;
        field->setFocus();
        Answer(field, QStringLiteral("7"));
        QTEST(Said(field, QAccessible::Description), "wrong");
        Answer(field, QStringLiteral("2.34"));
        QCOMPARE(Said(field, QAccessible::Description),
                 AccessibleText::MarkDescription(FieldMark::Borderline));
        // Without this the comparison above would also hold if both sides were empty.
        QVERIFY(!Said(field, QAccessible::Description).isEmpty());
        // End moves only the cursor, so the mark must go with the key press, not just with a
        // change of the text.
        QTest::keyClick(field, Qt::Key_End);
        QCOMPARE(Said(field, QAccessible::Description), QString());
        Answer(field, QStringLiteral("2.35"));
        QCOMPARE(Said(field, QAccessible::Description),
                 AccessibleText::MarkDescription(FieldMark::Correct));
        // Three different words.
        QCOMPARE((std::set<QString>{AccessibleText::MarkDescription(FieldMark::Wrong),
                                    AccessibleText::MarkDescription(FieldMark::Borderline),
                                    AccessibleText::MarkDescription(FieldMark::Correct)})
                     .size(),
                 std::size_t{3});
    }

    // The countdown: its time as its text, its state as its description; the help button
    // named after the help it opens; a data grid read cell by cell.
    void countdownHelpAndGrids() {
        QVERIFY(Captions.LoadFile(Shipped(QStringLiteral("captions_en.txt"))));
        TMainForm& form = Form();
        auto* countdown = Control<QLineEdit>(form, "TimeCounterEdit");
        QCOMPARE(Said(countdown, QAccessible::Name), QStringLiteral("Time left in the block"));
        Run().startClassroom(QString(), QString(), Clock::Now());
        QCOMPARE(Said(countdown, QAccessible::Description), QStringLiteral("time is left"));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(countdown);
        QVERIFY(face->textInterface() != nullptr);
        // The end offset is exclusive, so this range covers the whole text.
        QCOMPARE(face->textInterface()->text(0, face->textInterface()->characterCount()),
                 QStringLiteral("-00:35:00"));
        // 35 minutes are 35 * 60 = 2100 beats, given by hand instead of waiting for the timer. The
        // last one reaches zero, and zero already counts as overtime.
        for (int i = 0; i < 2100; ++i) {
            Run().tick();
        }
        QCOMPARE(Said(countdown, QAccessible::Description), QStringLiteral("overtime"));
        QCOMPARE(countdown->text(), QStringLiteral("+00:00:00"));

        auto* help = Control<QWidget>(form, "HelpButton");
        QCOMPARE(Said(help, QAccessible::Name), QStringLiteral("Help - task 1"));
        // The same button must take a new name when the task changes.
        form.LoadExc(2);
        QCOMPARE(Said(help, QAccessible::Name), QStringLiteral("Help - task 2"));

        auto* minor = Control<TStringGrid>(form, "MellekAdatokGrid");
        QCOMPARE(Said(minor, QAccessible::Name), QStringLiteral("Minor road, Arrival time"));
        // The description joins the rows with "; ". The size is compared first, and a failed
        // comparison leaves the function, so the loop cannot index past the list.
        const QStringList rows = Said(minor, QAccessible::Description).split(QStringLiteral("; "));
        QCOMPARE(rows.size(), 5);
        for (int row = 0; row < 5; ++row) {
            QCOMPARE(rows[row], minor->Cell(0, row));
        }
        auto* caption = Control<TStringGrid>(form, "Feladat2EredmenyFeliratGrid3as");
        // In the name of a caption grid the semicolon parts the rows and the commas part the
        // headings within a row.
        QCOMPARE(Said(caption, QAccessible::Name),
                 QStringLiteral("Entry, Waiting, Queue; time [s], time [s]"));
        QCOMPARE(Said(Control<QWidget>(form, "MistakeNumberEdit"), QAccessible::Name),
                 QStringLiteral("Mistakes in this block"));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAccessibleTexts)
#include "test_accessible_texts.moc"
