// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a run in the windows: the finish window's controls, the practice ending with
// its message and quit, the classroom ending with the stopped countdown and the code, the
// time taken on the steady clock from the accepted sign-in, the exit button, and the
// finish window in both languages with every text in its room.

#include "tests/support/controls.h"
#include "tests/support/recorder.h"
#include "tests/support/run_access.h"
#include "tests/support/stage.h"

#include "ui/application_title.h"
#include "session/clock.h"
#include "ui/desktop_colours.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "session/quit_request.h"
#include "session/scenario_random.h"
#include "session/session_state.h"
#include "catalogue/caption_catalogue.h"
#include "app/window_wiring.h"
#include "finish_window/email_form.h"
#include "main_window/main_form.h"
#include "run/exercise_run.h"
#include "sign_in_window/filtered_line_edit.h"
#include "sign_in_window/sign_in_form.h"
#include "sim/random_source.h"

#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

namespace {

// The windows this test makes, held as the program's start-up holds them.
TSignInForm* SignInForm = nullptr;
// Bare owning pointers: MakeWindows() fills MainForm and EMailForm for each test function, the
// sign-in time test alone fills SignInForm, and DropWindows() deletes and nulls the three.
// Deleting a null pointer does nothing, so tests without a sign-in window need no check of their
// own.
TMainForm* MainForm = nullptr;
TEMailForm* EMailForm = nullptr;

using Mistakes = std::array<int, 9>;

// Every box and every quit request, in the order they come.
void SetMistakes(SessionState& session, const Mistakes& mistakes) {
    // Tasks count from 1 and the array from 0: mistakes[0] goes to MistakeCounts[1], mistakes[8]
    // to MistakeCounts[9]. Element 0 of the record is left as it was.
    for (int task = 1; task <= 9; ++task) {
        session.MistakeCounts[task] = static_cast<std::int16_t>(mistakes[task - 1]);
    }
}

// A signed-in classroom run on its last task.
void ClassroomSession(SessionState& session, const QString& name, const QString& neptun,
                      const Mistakes& mistakes) {
    // Fills the record directly, without the sign-in window. SteadyStart is not touched, so the
    // start that init() sets still holds and the time shown stays 0:42:17.
    session.IsPractice = false;
    session.StudentName = name;
    session.NeptunCode = neptun;
    session.TaskNumber = 9;
    SetMistakes(session, mistakes);
}

// Sends the characters as a student types them, accented letters included.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // The character travels in the event's text, so letters without a Qt key code of their own
        // can be typed too. Capitals carry Shift as on a keyboard: in "Abcd Efgh" that is the A
        // and the E.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c),
                            c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

QString PlainText(const QPlainTextEdit* edit) {
    // Paragraphs come back joined by a line feed, while a line merely wrapped at the edge of the
    // box adds none. The tests compare and split on that.
    return edit->toPlainText();
}

QColor Background(const QWidget* widget) {
    // Reads the palette, not painted pixels, and names the Active group, so the answer does not
    // depend on whether the window has the focus.
    return widget->palette().color(QPalette::Active, QPalette::Window);
}

} // namespace

// Lets the array travel through QTest::addColumn and QFETCH. The alias is needed here: the macro
// takes one argument, and std::array<int, 9> written out would be split at its comma.
Q_DECLARE_METATYPE(Mistakes)

class TestEMailForm : public QObject {
    Q_OBJECT

private:
    // Made first in init() and dropped last in cleanup(), so the stage outlives the recorder, the
    // run and the windows.
    std::unique_ptr<Stage> m_stage;
    // Keeps the order of events as words such as "box" and "quit", and the content of each box in
    // requests. Tests read it to prove that something happened, or that nothing did.
    std::unique_ptr<Recorder> m_recorder;
    // Owns the countdown timer and the session record. The windows are wired to it, so it must be
    // made before them and outlive them.
    std::unique_ptr<ExerciseRun> m_run;
    // The record the run keeps, fresh for each test function.
    SessionState& Record() { return ExerciseRunTestAccess::Record(*m_run); }

    // The windows and the run, wired as the program's start-up wires them.
    void MakeWindows() {
        // The random source is built from the same constant each time, so each test function
        // starts from the same situation.
        m_run = std::make_unique<ExerciseRun>(Captions, std::make_unique<EngineRandomSource>(7));
        // The first situation and task 1, as the start-up makes them.
        m_run->prepareFirstTask();
        // The windows come after the run has its first task, and the wiring last, since it needs
        // the run and both windows to exist.
        MainForm = new TMainForm(*m_run);
        EMailForm = new TEMailForm;
        WireRunWindows(*m_run, *MainForm, *EMailForm);
    }
    QTimer& CountdownTimer() {
        // Looked up among the run's child objects by name: renaming the timer in the run breaks
        // this lookup and not the compilation.
        return *m_run->findChild<QTimer*>(QStringLiteral("TimeCounterTimer"));
    }
    // Jumps straight to the end of the run, without solving the tasks. What follows, a box and a
    // quit or the finish window, depends on IsPractice and comes through the real wiring.
    void EndOfRun() { m_run->endRun(); }
    void DropWindows() {
        // The windows go before the run they are wired to. Each pointer is nulled after its
        // delete, so a second call would do no harm.
        delete SignInForm;
        SignInForm = nullptr;
        delete EMailForm;
        EMailForm = nullptr;
        delete MainForm;
        MainForm = nullptr;
        m_run.reset();
    }

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void init() {
        // Set before the windows are made, so they are built under the Hungarian locale on any
        // machine. cleanup() puts the C locale back.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        // practiceEnding() expects this title as the caption of its box.
        SetApplicationTitle(QStringLiteral("Próba cím"));
        m_stage = std::make_unique<Stage>();
        m_recorder = std::make_unique<Recorder>();
        // Must precede the next lines, because the record belongs to the run that is made here.
        MakeWindows();
        // A run of 42 min 17.6 s since the accepted sign-in.
        Record().SteadyStart = 1'000'000;
        // 42 * 60 + 17 is 2537 s, so the clock stands at 1,000,000 + 2,537,600 = 3,537,600 ms. The
        // extra 600 ms show whether seconds are cut or rounded: the tests expect 0:42:17, not
        // 0:42:18.
        Clock::SetFixedSteady(1'000'000 + (42 * 60 + 17) * 1000 + 600);
    }

    void cleanup() {
        // The reverse of init(): windows and run first, then the recorder, then the stage.
        DropWindows();
        m_recorder.reset();
        m_stage.reset();
        // The fixed clocks are static and outlive the test function, so without this the next one
        // would start with this one's times.
        Clock::SetFixedSteady(std::nullopt);
        Clock::SetFixedTime(std::nullopt);
        QLocale::setDefault(QLocale::c());
    }

    // Qt Test puts init() and cleanup() around each function and around each row of a _data()
    // table, so no row sees the windows or the record of the row before.
    void finishWindowFrame();
    void finishWindowControls_data();
    void finishWindowControls();
    void designTextsBeforeTheEnd();

    void practiceEnding();
    void classroomEnding_data();
    void classroomEnding();
    void classroomEndingLeavesTheCountdownShowing();

    void timeTakenFromTheAcceptedSignIn_data();
    void timeTakenFromTheAcceptedSignIn();

    void exitButtonQuits();
    void closingOtherwiseIsRefused();

    void bothLanguages_data();
    void bothLanguages();
};

// Looks at the window as MakeWindows() leaves it, before any run has ended: hidden, not modal and
// of one fixed size, since the smallest and largest sizes are equal.
void TestEMailForm::finishWindowFrame() {
    TEMailForm& form = *EMailForm;
    QCOMPARE(form.size(), QSize(593, 213));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(form.isWindow());
    QVERIFY(form.isHidden());
    QVERIFY(!form.isModal());
    const Qt::WindowFlags flags = form.windowFlags();
    // With this hint Qt adds no title bar buttons by default. The title has to be asked for, and
    // the loop below makes sure that no button was asked for along with it.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    for (const Qt::WindowType button :
         {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint}) {
        QVERIFY(!flags.testFlag(button));
    }
    QVERIFY(form.autoFillBackground());
    // The highlight as a ground for the dark time texts on it.
    QCOMPARE(Background(&form),
             DesktopColourBehind(ColourRole::Highlight, DesktopColour(ColourRole::WindowText)));
    QCOMPARE(Background(Control<QFrame>(form, "EMailPanel")),
             DesktopColour(ColourRole::ButtonFace));

    // The text and the run record.
    QVERIFY(Control<QPlainTextEdit>(form, "EmailSzoveg")->isReadOnly());
    QCOMPARE(Control<QPlainTextEdit>(form, "EmailSzoveg")->frameShape(), QFrame::NoFrame);
    // A text box paints its ground on the viewport, so the colour is read there and not from the
    // box itself.
    QCOMPARE(
        Control<QPlainTextEdit>(form, "EmailSzoveg")->viewport()->palette().color(QPalette::Window),
        DesktopColour(ColourRole::ButtonFace));
    QCOMPARE(Control<QPlainTextEdit>(form, "EmailSzoveg")->layoutDirection(), Qt::LeftToRight);
    // Stays hidden after the end too. classroomEnding() finds the run record in it while it is
    // still not shown.
    QVERIFY(Control<QPlainTextEdit>(form, "EMailMemo")->isHidden());
    QVERIFY(!Control<QPlainTextEdit>(form, "EMailMemo")->isEnabled());
    QVERIFY(Control<QPlainTextEdit>(form, "EMailMemo")->isReadOnly());
    QCOMPARE(Control<QPlainTextEdit>(form, "EMailMemo")->verticalScrollBarPolicy(),
             Qt::ScrollBarAlwaysOn);
    QVERIFY(PlainText(Control<QPlainTextEdit>(form, "EMailMemo")).isEmpty());

    // Only the exit button takes the keyboard, and Enter does not press it by itself.
    QVERIFY(!Control<QPushButton>(form, "ExitButton")->isDefault());
    QVERIFY(!Control<QPushButton>(form, "ExitButton")->autoDefault());
    // Neither Tab nor a click can move the keyboard into the text.
    QCOMPARE(Control<QPlainTextEdit>(form, "EmailSzoveg")->focusPolicy(), Qt::NoFocus);
}

// Positions are relative to the parent in the second column. The right edges of panel and button
// agree: 8 + 577 and 431 + 154 are both 585, which leaves 8 of the 593 pixels as margin. A pixel
// size of 0 skips the font check, and the bold column with it.
void TestEMailForm::finishWindowControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry"); // an empty size: the width follows the text
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");

    QTest::newRow("EMailPanel") << "EMailPanel"
                                << "EMailForm" << QRect(8, 8, 577, 121) << 0 << false;
    QTest::newRow("EmailSzoveg") << "EmailSzoveg"
                                 << "EMailPanel" << QRect(8, 8, 561, 73) << 11 << false;
    QTest::newRow("AimCodeLabel") << "AimCodeLabel"
                                  << "EMailPanel" << QRect(159, 86, 0, 0) << 19 << false;
    QTest::newRow("SumTimeLabel1") << "SumTimeLabel1"
                                   << "EMailForm" << QRect(16, 160, 0, 0) << 11 << false;
    QTest::newRow("SumTimeLabel2") << "SumTimeLabel2"
                                   << "EMailForm" << QRect(280, 160, 0, 0) << 11 << true;
    QTest::newRow("ExitButton") << "ExitButton"
                                << "EMailForm" << QRect(431, 155, 154, 25) << 11 << false;
    // Lies over the area of the panel, which does not matter while it is hidden.
    QTest::newRow("EMailMemo") << "EMailMemo"
                               << "EMailForm" << QRect(536, 80, 25, 25) << 0 << false;
}

void TestEMailForm::finishWindowControls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(int, pixels);
    QFETCH(bool, bold);

    auto* widget = EMailForm->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    // pos() is measured from the parent's corner, so the parent checked just above is part of what
    // this number means.
    QCOMPARE(widget->pos(), geometry.topLeft());
    if (!geometry.size().isEmpty()) {
        QCOMPARE(widget->size(), geometry.size());
    } else {
        // Rows with a size of 0 by 0 are the labels that fit their text. Their size is compared
        // with the size hint, because a number written here would depend on the font.
        QCOMPARE(widget->size(), widget->sizeHint());
    }
    if (pixels > 0) {
        const QFont font = widget->font();
        QCOMPARE(font.family(), Verdana(pixels).family());
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(font.bold(), bold);
    }
    // The cast gives null for the panel, the text boxes and the button, so the label checks skip
    // them. Plain text matters because a QLabel by default guesses the format, and a caption that
    // looks like markup would be rendered as such.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->palette().color(QPalette::WindowText),
                 DesktopColour(ColourRole::WindowText));
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
}

// Before the end the window carries its own Hungarian texts. The end of a classroom run replaces
// them with catalogue lines, which in the test catalogue read C81, C82 and so on.
void TestEMailForm::designTextsBeforeTheEnd() {
    const TEMailForm& form = *EMailForm;
    QCOMPARE(form.windowTitle(), QStringLiteral("Feladat befejezése"));
    QCOMPARE(Control<QLabel>(form, "AimCodeLabel")->text(),
             QStringLiteral("AimCodeLabel1234567890"));
    QCOMPARE(Control<QLabel>(form, "SumTimeLabel1")->text(),
             QStringLiteral("A feladat megoldása ennyi időt vett igénybe:"));
    QVERIFY(Control<QLabel>(form, "SumTimeLabel2")->text().isEmpty());
    QCOMPARE(Control<QPushButton>(form, "ExitButton")->text(),
             QStringLiteral("A kódot leírtam, kilépek"));
    const QStringList lines = PlainText(Control<QPlainTextEdit>(form, "EmailSzoveg")).split(u'\n');
    QCOMPARE(lines.size(), 4);
    // The 35 blanks in front, and the blank at the end of the last line below, are part of the
    // text and are compared exactly.
    QCOMPARE(lines[0], QString(35, u' ') + QStringLiteral("Gratulálunk! Sikeresen megoldotta a "
                                                          "feladatot."));
    QVERIFY(lines[1].isEmpty());
    QVERIFY(lines[2].startsWith(QStringLiteral("Kérjük")));
    QVERIFY(lines[3].endsWith(QStringLiteral("megoldotta. ")));
}

// A practice run ends in a box and a quit request, and leaves the finish window as it was built.
void TestEMailForm::practiceEnding() {
    Record().IsPractice = true;
    Record().TaskNumber = 9;
    SetMistakes(Record(), {0, 1, 0, 2, 0, 0, 0, 0, 3});
    MainForm->show();
    const QString summary = QStringLiteral("C881.C23 0-1-0; 2.C23 2-0-0; 3.C23 0-0-3.");

    EndOfRun();

    // The summary on the first line, line 86 and the time on the second; the quit only
    // after the box is closed.
    QCOMPARE(m_recorder->events, (std::vector<QString>{"box", "quit"}));
    const Dialogs::Request& box = m_recorder->requests.front();
    QCOMPARE(box.text, summary + QStringLiteral("\nC86 0:42:17"));
    QCOMPARE(box.caption, QStringLiteral("Próba cím"));
    QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
    QCOMPARE(box.icon, Dialogs::Icon::None);

    QCOMPARE(Record().MistakeSummary.text(), summary);
    // The record keeps the time as a fraction of a day with the tenths still in it: 2537.6 / 86400
    // is about 0.02937. Only the text in the box drops them.
    QCOMPARE(Record().ElapsedTime, (42 * 60 + 17.6) / 86400.0);
    QCOMPARE(PlainText(Control<QPlainTextEdit>(*EMailForm, "EMailMemo")), summary);
    // No code, no finish window.
    QVERIFY(Record().CompletionCode.isEmpty());
    QVERIFY(Record().SecondWordLetters.isEmpty());
    QVERIFY(EMailForm->isHidden());
    // Still the text from the constructor, so the practice ending has not written to the label.
    QCOMPARE(Control<QLabel>(*EMailForm, "AimCodeLabel")->text(),
             QStringLiteral("AimCodeLabel1234567890"));
    QCOMPARE(Record().TaskNumber, std::int16_t(9));
}

void TestEMailForm::classroomEnding_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("neptun");
    QTest::addColumn<Mistakes>("mistakes");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("summary");

    // The letters are the two characters after the blank in the name. The rows below cover the
    // edges: without a blank the name's first two are taken, and with the blank at the very end
    // there are none.
    QTest::newRow("example") << "Abcd Efgh"
                             << "X1Y2Z3" << Mistakes{0, 1, 0, 2, 0, 0, 0, 0, 3} << "Ef"
                             << "410621045266005803103"
                             << "C881.C23 0-1-0; 2.C23 2-0-0; 3.C23 0-0-3.";
    QTest::newRow("no blank") << "Abcdefg"
                              << "ABC123" << Mistakes{} << "Ab"
                              << "410620041062004104200"
                              << "C881.C23 0-0-0; 2.C23 0-0-0; 3.C23 0-0-0.";
    // No letters follow the blank, yet the code keeps its 21 characters, as in the other rows.
    QTest::newRow("final blank") << "Abcdef "
                                 << "QWE987" << Mistakes{1, 2, 3, 4, 5, 0, 0, 1, 2} << ""
                                 << "411622300400505105712"
                                 << "C881.C23 1-2-3; 2.C23 4-5-0; 3.C23 0-1-2.";
    QTest::newRow("leading blank") << " Abcdef"
                                   << "Z9Y8X7" << Mistakes{0, 0, 1, 0, 0, 1, 0, 0, 1} << "Ab"
                                   << "200410141062015A03901"
                                   << "C881.C23 0-0-1; 2.C23 0-0-1; 3.C23 0-0-1.";
    // The letter ő lies outside Latin-1, so this row fails if the name is converted through that
    // character set on its way into the code.
    QTest::newRow("accented") << "Éva őrsi"
                              << "AB12CD" << Mistakes{3, 0, 0, 0, 7, 0, 0, 0, 5} << "őr"
                              << "C937600F5072704104205"
                              << "C881.C23 3-0-0; 2.C23 0-7-0; 3.C23 0-0-5.";
    // A count of 15 is written with two digits in the summary, as 9-15-5, but does not make the
    // code longer than 21 characters.
    QTest::newRow("highest counters") << "Kiss Anna"
                                      << "KA0001" << Mistakes{9, 15, 5, 9, 15, 5, 9, 15, 5} << "An"
                                      << "4B969F54196EF54B941F5"
                                      << "C881.C23 9-15-5; 2.C23 9-15-5; 3.C23 9-15-5.";
}

void TestEMailForm::classroomEnding() {
    QFETCH(QString, name);
    QFETCH(QString, neptun);
    QFETCH(Mistakes, mistakes);
    QFETCH(QString, letters);
    QFETCH(QString, code);
    QFETCH(QString, summary);

    ClassroomSession(Record(), name, neptun, mistakes);
    // Shown, and the countdown started, so that the checks after the end prove something: a window
    // never shown and a timer never started would pass them too.
    MainForm->show();
    CountdownTimer().start();

    EndOfRun();

    // No box and no quit request. The program waits with the code on the screen until the exit
    // button is pressed, as exitButtonQuits() checks.
    QVERIFY(m_recorder->events.empty());
    QVERIFY(!CountdownTimer().isActive());
    QVERIFY(MainForm->isHidden());
    QCOMPARE(Record().SecondWordLetters.text(), letters);
    QCOMPARE(Record().CompletionCode.text(), code);
    QCOMPARE(Record().MistakeSummary.text(), summary);
    QCOMPARE(Record().TaskNumber, std::int16_t(9));

    const TEMailForm& form = *EMailForm;
    QVERIFY(form.isVisible());
    QCOMPARE(form.windowTitle(), QStringLiteral("C81"));
    QCOMPARE(Control<QLabel>(form, "AimCodeLabel")->text(), code);
    // The label must be fitted again after the code replaces its first text, or it would keep the
    // old width.
    QCOMPARE(Control<QLabel>(form, "AimCodeLabel")->size(),
             Control<QLabel>(form, "AimCodeLabel")->sizeHint());
    QCOMPARE(PlainText(Control<QPlainTextEdit>(form, "EmailSzoveg")),
             QStringLiteral("C82\nC83\nC84\nC85"));
    QCOMPARE(Control<QLabel>(form, "SumTimeLabel1")->text(), QStringLiteral("C86"));
    QCOMPARE(Control<QLabel>(form, "SumTimeLabel2")->text(), QStringLiteral("0:42:17"));
    QCOMPARE(Control<QLabel>(form, "SumTimeLabel2")->size(),
             Control<QLabel>(form, "SumTimeLabel2")->sizeHint());
    QCOMPARE(Control<QPushButton>(form, "ExitButton")->text(), QStringLiteral("C87"));
    // The summary, an empty line, line 74; shown nowhere.
    QCOMPARE(PlainText(Control<QPlainTextEdit>(form, "EMailMemo")),
             summary + QStringLiteral("\n\nC74"));
    QVERIFY(Control<QPlainTextEdit>(form, "EMailMemo")->isHidden());

    // Centred on the screen.
    const QRect area = form.screen()->availableGeometry();
    // The outer size is used, not the 593 by 213 of the content, so the title bar and borders
    // count. Adding the area's own corner keeps the result right where the usable area does not
    // begin at 0, 0.
    QCOMPARE(form.pos(), QPoint(area.x() + (area.width() - TEMailForm::OuterWidth) / 2,
                                area.y() + (area.height() - TEMailForm::OuterHeight) / 2));
}

void TestEMailForm::classroomEndingLeavesTheCountdownShowing() {
    ClassroomSession(Record(), QStringLiteral("Abcd Efgh"), QStringLiteral("X1Y2Z3"), {});
    // Text and seconds are set by hand to agree: -192 s is 3 min 12 s past the limit, shown with a
    // plus sign. The ending may neither reset nor refresh either of them.
    Control<QLineEdit>(*MainForm, "TimeCounterEdit")->setText(QStringLiteral("+00:03:12"));
    Record().RemainingSeconds = -192;
    CountdownTimer().start();
    EndOfRun();
    // The countdown stops where it stood; nothing ticks it on.
    QVERIFY(!CountdownTimer().isActive());
    QCOMPARE(Control<QLineEdit>(*MainForm, "TimeCounterEdit")->text(), QStringLiteral("+00:03:12"));
    QCOMPARE(Record().RemainingSeconds, std::int16_t(-192));
}

void TestEMailForm::timeTakenFromTheAcceptedSignIn_data() {
    QTest::addColumn<QTime>("signInTime");
    QTest::addColumn<QTime>("endTime");
    QTest::addColumn<qint64>("steadyRun"); // milliseconds on the steady clock
    QTest::addColumn<QString>("shown");

    // In this row both clocks agree. In the rows below the times of day would mislead: 23:50 to
    // 00:20 gives a negative difference, 14:00 to 14:10 gives 10 minutes instead of 70.
    QTest::newRow("same day") << QTime(9, 15, 0) << QTime(10, 5, 30) << qint64(50 * 60'000 + 30'000)
                              << "0:50:30";
    // The time of day goes from 23:50 to 00:20: the run still took 30 minutes.
    QTest::newRow("across midnight")
        << QTime(23, 50, 0) << QTime(0, 20, 0) << qint64(30 * 60'000) << "0:30:00";
    // The system clock was set back an hour during a 70-minute run.
    QTest::newRow("system clock set back")
        << QTime(14, 0, 0) << QTime(14, 10, 0) << qint64(70 * 60'000) << "1:10:00";
    // The times of day differ by 2:00:05 only, while the steady clock ran 93,605,000 ms. The hours
    // run on past 24 and are not turned into days.
    QTest::newRow("over a day") << QTime(8, 0, 0) << QTime(10, 0, 5)
                                << qint64(26 * 3'600'000LL + 5'000) << "26:00:05";
}

// Goes through the real sign-in window, so the start comes from the accepted click and replaces
// the one init() wrote into the record.
void TestEMailForm::timeTakenFromTheAcceptedSignIn() {
    QFETCH(QTime, signInTime);
    QFETCH(QTime, endTime);
    QFETCH(qint64, steadyRun);
    QFETCH(QString, shown);

    // The sign-in window of the run, with the fixture's catalogue; its title picture is
    // missing, which it reports in a box.
    SignInForm = new TSignInForm;
    SignInForm->SetRun(*m_run);
    m_recorder->events.clear();
    SignInForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(SignInForm));

    // A rejected click first: the start is the accepted click's.
    Clock::SetFixedTime(signInTime.addSecs(-120));
    // The click at this moment is refused, as the Neptun code is still empty. It must not count as
    // the start.
    Clock::SetFixedSteady(5'000'000);
    QTest::mousePress(Control<QRadioButton>(*SignInForm, "OraigyakorlatRButton"), Qt::LeftButton);
    QTest::mouseRelease(Control<QRadioButton>(*SignInForm, "OraigyakorlatRButton"), Qt::LeftButton);
    Type(Control<FilteredLineEdit>(*SignInForm, "Nev1Text"), QStringLiteral("Abcd Efgh"));
    QTest::mouseClick(Control<QPushButton>(*SignInForm, "OkButton"), Qt::LeftButton);
    QVERIFY(SignInForm->isVisible());

    Clock::SetFixedTime(signInTime);
    // Two minutes after the refused click. If that click had set the start, the "same day" row
    // would show 0:52:30 instead of 0:50:30.
    Clock::SetFixedSteady(5'120'000);
    Type(Control<FilteredLineEdit>(*SignInForm, "NeptunKodText"), QStringLiteral("x1y2z3"));
    QTest::mouseClick(Control<QPushButton>(*SignInForm, "OkButton"), Qt::LeftButton);
    QVERIFY(!SignInForm->isVisible());
    QCOMPARE(Record().TaskNumber, std::int16_t(1));

    // Skips the tasks themselves, so the mistake counts stay at zero and the code below is the
    // same for each row.
    Record().TaskNumber = 9;
    Clock::SetFixedTime(endTime);
    Clock::SetFixedSteady(5'120'000 + steadyRun);
    EndOfRun();

    QCOMPARE(Control<QLabel>(*EMailForm, "SumTimeLabel2")->text(), shown);
    // The steady clock counts milliseconds and a day has 86,400,000 of them: 70 minutes, or
    // 4,200,000 ms, come to about 0.0486.
    QCOMPARE(Record().ElapsedTime, steadyRun / 86400000.0);
    QVERIFY(Record().ElapsedTime > 0);
    // One value for the four rows, so the code does not depend on the time taken.
    QCOMPARE(Record().CompletionCode.text(), QStringLiteral("410620045066005803100"));
}

void TestEMailForm::exitButtonQuits() {
    ClassroomSession(Record(), QStringLiteral("Abcd Efgh"), QStringLiteral("X1Y2Z3"), {});
    EndOfRun();
    // The click needs a window that is really on the screen, and the end of the run has only just
    // shown it.
    QVERIFY(QTest::qWaitForWindowExposed(EMailForm));
    QTest::mouseClick(Control<QPushButton>(*EMailForm, "ExitButton"), Qt::LeftButton);
    // Compares the whole list: one quit request and no box before it.
    QCOMPARE(m_recorder->events, std::vector<QString>{"quit"});
}

void TestEMailForm::closingOtherwiseIsRefused() {
    ClassroomSession(Record(), QStringLiteral("Abcd Efgh"), QStringLiteral("X1Y2Z3"), {});
    EndOfRun();
    QVERIFY(QTest::qWaitForWindowExposed(EMailForm));
    // Alt+F4 or the task bar: the code stays on the screen, the program does not end.
    QVERIFY(!EMailForm->close());
    QVERIFY(EMailForm->isVisible());
    // Tried separately because in a QDialog Esc goes through reject() and not through close(), so
    // refusing the close event would not be enough there.
    QTest::keyClick(EMailForm, Qt::Key_Escape);
    QVERIFY(EMailForm->isVisible());
    QVERIFY(m_recorder->events.empty());
}

void TestEMailForm::bothLanguages_data() {
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    QTest::newRow("Hungarian") << "captions_hu.txt"
                               << "hu_HU"
                               << "Őrsi Kovács Ábel";
    QTest::newRow("English") << "captions_en.txt"
                             << "en_US"
                             << "Wollaston Hugh";
}

void TestEMailForm::bothLanguages() {
    QFETCH(QString, catalogue);
    QFETCH(QString, locale);
    QFETCH(QString, name);

    // The shipped texts, from the stage folder the program runs from.
    const QString stage = qEnvironmentVariable("KALVOREN_STAGE_DIR");
    // Fails with a message instead of looking for the catalogue under a path that begins at the
    // root folder.
    QVERIFY2(!stage.isEmpty(), "run through CTest, which names the stage folder");
    // Must come before the end of the run, which is when the catalogue lines are put into the
    // finish window.
    QVERIFY(Captions.LoadFile(stage + QStringLiteral("/res/") + catalogue));
    QLocale::setDefault(QLocale(locale));
    ClassroomSession(Record(), name, QStringLiteral("WQ7MM3"), {9, 15, 5, 3, 0, 1, 0, 11, 0});
    // The widest time a run is likely to show.
    Clock::SetFixedSteady(Record().SteadyStart + 23 * 3'600'000LL + 58 * 60'000LL + 48'000);

    EndOfRun();
    TEMailForm& form = *EMailForm;
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), Captions.Line(81));
    // The clock was set 86,328,000 ms after the start, which is 23 h 58 min 48 s.
    QCOMPARE(Control<QLabel>(form, "SumTimeLabel2")->text(), QStringLiteral("23:58:48"));

    // Every text in its room: nothing clipped, nothing overlapping.
    const QRect client = form.rect();
    const QRect panel = Control<QFrame>(form, "EMailPanel")->contentsRect();
    // Both rectangles are in the panel's coordinates, and contentsRect() leaves out its frame. The
    // time labels and the button are compared in the window's coordinates.
    QVERIFY(panel.contains(Control<QLabel>(form, "AimCodeLabel")->geometry()));
    QVERIFY(client.contains(Control<QLabel>(form, "SumTimeLabel2")->geometry()));
    // QRect::right() is the last pixel inside, so "less than" allows the two to touch but not to
    // overlap: with the time at x = 280, this label may reach 279.
    QVERIFY(Control<QLabel>(form, "SumTimeLabel1")->geometry().right() <
            Control<QLabel>(form, "SumTimeLabel2")->x());
    QVERIFY(Control<QLabel>(form, "SumTimeLabel2")->geometry().right() <
            Control<QPushButton>(form, "ExitButton")->x());
    const QFontMetrics button(Control<QPushButton>(form, "ExitButton")->font());
    // The button keeps its width of 154 whatever the language, so with 8 pixels spare its text may
    // be at most 146 wide.
    QVERIFY(button.horizontalAdvance(Control<QPushButton>(form, "ExitButton")->text()) + 8 <=
            Control<QPushButton>(form, "ExitButton")->width());
    // The four lines of the message each on one line, all within the text's height.
    QPlainTextEdit* text = Control<QPlainTextEdit>(form, "EmailSzoveg");
    QCOMPARE(text->document()->blockCount(), 4);
    int height = 0;
    // A block is one paragraph, and a line count of 1 means that it did not wrap. The heights are
    // added up to check that the four lines fit without scrolling.
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        QVERIFY(block.layout());
        QCOMPARE(block.layout()->lineCount(), 1);
        height += qRound(text->document()->documentLayout()->blockBoundingRect(block).height());
    }
    QVERIFY(height <= text->viewport()->height());
    QVERIFY(!text->verticalScrollBar()->isVisible());

    // A picture to look at, outside the source tree.
    const QString shots = qEnvironmentVariable("KALVOREN_SHOTS_DIR");
    // Optional: without the variable the test writes no file. The row's name goes into the file
    // name, as in finish_Hungarian.png, so the two languages do not overwrite each other.
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        QVERIFY(form.grab().save(shots +
                                 QStringLiteral("/finish_%1.png").arg(QTest::currentDataTag())));
    }
}

// Supplies main() with the application object the widgets need. The .moc file has to be included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestEMailForm)
#include "test_email_form.moc"
