// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in window: its layout, the label placement, the mode choice on the mouse press,
// the character filters of both fields (typed and arriving any other way, undo and redo
// among them), the OK rules and what the window keeps when the catalogue or the title
// picture is missing.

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
#include "main_window/edit_box.h"
#include "main_window/main_form.h"
#include "run/exercise_run.h"
#include "main_window/string_grid.h"
#include "sim/random_source.h"
#include "sign_in_window/filtered_line_edit.h"
#include "sign_in_window/sign_in_form.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// The windows this test makes, held as the program's start-up holds them.
TSignInForm* SignInForm = nullptr;
// Built once in initTestCase and shared by every test function. init hides it again, so isVisible
// tells whether the function now running has started the run.
TMainForm* MainForm = nullptr;

// okButton_data builds the expected greeting from this text, a blank, the name, a blank, the code
// in capitals and an exclamation mark. The practice greeting below is compared as it stands.
const QString kGreeting = QStringLiteral("Üdvözöljük,");
const QString kPracticeGreeting = QStringLiteral("Gyakorló módban dolgozik.");

// Catalogue texts of the fixture: distinct from the window's design texts, so a test
// sees which of the two a control holds.
QStringList FixtureLines(int count) {
    // Each line starts as its own index, "Sor 0", "Sor 1" and so on, so a control filled from a
    // wrong line shows which line it got. The known texts then replace the lines from index 2 on.
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        lines << QStringLiteral("Sor %1").arg(i);
    }
    const QStringList known{QString(),
                            QString(),
                            QStringLiteral("_hu"),
                            QStringLiteral("Próba cím"),
                            kGreeting,
                            kPracticeGreeting,
                            QStringLiteral("Belépés"),
                            QStringLiteral("Próba Egyetem"),
                            QStringLiteral("Próba Tanszék"),
                            QStringLiteral("Első címsor"),
                            QStringLiteral("Második címsor"),
                            QStringLiteral("Harmadik címsor"),
                            QStringLiteral(" Mód "),
                            QStringLiteral("Gyakorlás!"),
                            QStringLiteral("Óra"),
                            QStringLiteral("Adja meg!"),
                            QStringLiteral("Teljes név:"),
                            QStringLiteral("Kód:")};
    // The first two entries of the known list are fillers that keep list position and line number
    // equal, hence the start at 2. Both bounds are needed: with a count of 10 the loop ends after
    // index 9, the first title line, and with 89 it ends after index 17, the code label.
    for (int i = 2; i < known.size() && i < count; ++i) {
        lines[i] = known[i];
    }
    return lines;
}

// A title picture of a size the window does not have by design.
const QSize kPictureSize{123, 45};

// The sign-in's stage: the fixture's catalogue texts of the given number of lines, with the
// title picture or without it; no exercise pictures.
Stage::Options SignInStage(int lines, bool titlePicture = true) {
    // Stages made with fewer lines or without the picture are for the tests of a failing start.
    // The option for the title picture is left untouched when none is wanted, so a test can put
    // its own file at the picture's path.
    Stage::Options options;
    options.exercisePictures = false;
    options.texts = FixtureLines(lines);
    if (titlePicture) {
        options.titlePicture = kPictureSize;
    }
    return options;
}

// Types the text as a student would: accented letters as their own key events (keyClicks
// cannot send them), capitals with Shift, "\b" as Backspace, "\x1b" as Esc, "\x1a" as
// Ctrl+Z (undo) and "\x19" as Ctrl+Shift+Z (redo).
void Type(QWidget* widget, const QString& text) {
    // The four control characters are turned into real key presses and everything else goes out as
    // the text of an unknown key. Other control characters, such as U+001F or U+0005, thus reach
    // the field as text, which is what the filter rows need.
    for (const QChar c : text) {
        if (c == QChar(8)) {
            QTest::keyClick(widget, Qt::Key_Backspace);
        } else if (c == QChar(0x1a)) {
            QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier);
        } else if (c == QChar(0x19)) {
            QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (c == QChar(27)) {
            QTest::keyClick(widget, Qt::Key_Escape);
        } else {
            // A typed capital comes with Shift as on a keyboard. Characters without case, such as
            // digits, '@' or '{', count as not upper and are sent with no modifier.
            const Qt::KeyboardModifiers modifiers =
                c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), modifiers);
        }
    }
}

// Opens the field's context menu, triggers its item whose text starts as given (as Qt labels
// it) and closes the menu. False when no menu opens or the item is missing or disabled.
bool ChooseFromContextMenu(QLineEdit* edit, const QString& item) {
    // QLineEdit opens its menu without waiting for a choice, so sendEvent returns while the menu
    // is still open and the menu can be looked up among the visible top-level widgets.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    QMenu* menu = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* candidate = qobject_cast<QMenu*>(widget); candidate && candidate->isVisible()) {
            menu = candidate;
        }
    }
    if (!menu) {
        return false;
    }
    // The item is matched by the start of its text because Qt appends the shortcut to the label.
    // If several items match, the last one is taken.
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(item)) {
            chosen = action;
        }
    }
    // The state is read before the trigger, because the action itself may change what can be
    // undone, redone or pasted, and before the close, after which the menu may be deleted.
    const bool enabled = chosen && chosen->isEnabled();
    if (enabled) {
        chosen->trigger();
    }
    // The menu is closed even when the item was missing or disabled. Left open, it would be found
    // as a visible menu by the next call.
    menu->close();
    return enabled;
}

// Text dragged from another program and dropped at the end of the field.
bool DropAtEnd(QLineEdit* edit, const QString& text) {
    // The data object lives on the stack. That is enough because both events are delivered
    // synchronously and the field has taken the text by the time this function returns.
    QMimeData data;
    data.setText(text);
    // The drop reaches only the widget that accepted the drag's entry.
    const QPoint end(edit->width() - 2, 10);
    QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// Reads the Active group whatever state the field is in. After a classroom press it is the
// highlight colour, and after a practice press it is silver, although the field is then disabled
// and draws with another group.
QColor BaseColour(const QLineEdit* field) {
    return field->palette().color(QPalette::Active, QPalette::Base);
}

} // namespace

// The stage, the run, the recorder and the main window live for the whole test, while each
// function gets a new sign-in window. Tests drive that window with events and read the outcome
// from four places: its controls, the main window, the run's record and the recorder of boxes and
// quit requests. What a test changes in the shared objects has to be put back by init, by cleanup
// or by the test itself.
class TestSignInForm : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these three by name. initTestCase runs once ahead of all, while init and
    // cleanup run around every data row, so two rows of one table do not share a sign-in window.
    void initTestCase();
    void init();
    void cleanup();

    // A slot with the suffix _data fills the table for the slot of the same name without it. The
    // second then runs once for each row and fetches the columns by name and exact type.
    void layout_data();
    void layout();
    void fontsAndColours();
    void keyboardOrder();
    void titlePictureTakesItsSize();

    void centredLeft_data();
    void centredLeft();
    void labMiddlePlacesByTextWidth();

    void modeChoiceOnPress_data();
    void modeChoiceOnPress();
    void practicePressEmptiesFields();
    void keysChooseAsAClick_data();
    void keysChooseAsAClick();
    void heldKeyChoosesOnce();

    void characterFilters_data();
    void characterFilters();
    void pastedTextIsFiltered_data();
    void pastedTextIsFiltered();
    void formattingCharacterWithCtrl_data();
    void formattingCharacterWithCtrl();
    void redoKeepsCursorAndSelectionInTheText_data();
    void redoKeepsCursorAndSelectionInTheText();

    void okButton_data();
    void okButton();
    void everyClickSetsStartTime();
    void classroomDropsAFixedSeed_data();
    void classroomDropsAFixedSeed();

    void missingCatalogueKeepsDesignTexts();
    void shortCatalogueStopsAtMissingLine();
    void unreadablePictureIsReportedAfterTexts_data();
    void unreadablePictureIsReportedAfterTexts();
    void closingQuitsHidingDoesNot();

private:
    std::unique_ptr<TSignInForm> MakeForm();
    void PressClassroom(Qt::MouseButton button = Qt::LeftButton);
    FilteredLineEdit* Field(const QString& which) const;

    // The working directory of the whole test, and the one it was started in.
    std::unique_ptr<Stage> m_stage;
    // Several tests change into a temporary directory of their own, which is gone when they
    // return. cleanup goes back here after each of them.
    QString m_savedDirectory;
    // The run the sign-in starts, and the main window that shows it, wired as the
    // program's start-up wires them.
    std::unique_ptr<ExerciseRun> m_run;
    // Declared after the run it is bound to, so it is destroyed before the run, as members go in
    // reverse order.
    std::unique_ptr<TSignInForm> m_form;
    // The record the run keeps, fresh for each test function.
    SessionState& Record() { return ExerciseRunTestAccess::Record(*m_run); }
    // The boxes and quit requests of the whole test, cleared before each function.
    std::unique_ptr<Recorder> m_recorder;
};

std::unique_ptr<TSignInForm> TestSignInForm::MakeForm() {
    // When a test assigns the result to m_form, the new window is complete before the old one is
    // destroyed, so both exist for a moment.
    auto form = std::make_unique<TSignInForm>();
    SignInForm = form.get();
    // There is no run yet at the first call, which comes from initTestCase. That caller binds the
    // run itself once it has made one.
    if (m_run) {
        form->SetRun(*m_run);
    }
    return form;
}

void TestSignInForm::initTestCase() {
    InstallFontSubstitutes();
    m_savedDirectory = QDir::currentPath();
    // A full catalogue of 89 lines and the title picture. Tests that need a poorer start make a
    // second stage and leave this one alone, or write the full catalogue back.
    m_stage = std::make_unique<Stage>(SignInStage(89));
    // The window looks for its files from the working directory, so this must come before the
    // first MakeForm. In an empty directory that same call reports a load error.
    QVERIFY(QDir::setCurrent(m_stage->Path()));
    m_recorder = std::make_unique<Recorder>();
    // The main window reads the catalogue the sign-in window loads.
    m_form = MakeForm();
    // Made after the first form, because the run takes the catalogue that the form's creation has
    // filled.
    m_run = std::make_unique<ExerciseRun>(Captions, nullptr);
    // MakeForm could not do this, as the run did not exist when it was called.
    m_form->SetRun(*m_run);
    m_run->prepareFirstTask();
    MainForm = new TMainForm(*m_run);
    // The only place where the main window is shown in these tests is this connection. Its
    // visibility therefore proves that the run has sent its started signal.
    QObject::connect(m_run.get(), &ExerciseRun::started, MainForm, &QWidget::show);
}

void TestSignInForm::init() {
    QVERIFY(QDir::setCurrent(m_stage->Path()));
    // The run is shared by all functions, so a sign-in accepted in an earlier one would otherwise
    // leave its task number, name and code in the record that the next one checks.
    ExerciseRunTestAccess::ResetRecord(*m_run);
    // The sign-in window takes the program's title from the catalogue, so the title of an earlier
    // window has to go before a new one is made.
    SetApplicationTitle(InitialApplicationTitle);
    // The time that okButton and everyClickSetsStartTime expect as the start time. The
    // milliseconds are set too, so a start time cut to whole seconds would fail the comparison.
    Clock::SetFixedTime(QTime(9, 15, 30, 250));
    // The recorder is emptied before the window is made, so the check at the end of init sees the
    // boxes of this window's creation and no older ones.
    m_recorder->requests.clear();
    m_recorder->events.clear();
    m_recorder->quits = 0;
    // The main window keeps what an accepted sign-in did to it. The window, its time field, the
    // running timer and the greeting are all set back, because the refused rows of okButton assert
    // that none of them has been touched.
    MainForm->hide();
    Control<QLineEdit>(*MainForm, "TimeCounterEdit")->hide();
    m_run->findChild<QTimer*>(QStringLiteral("TimeCounterTimer"))->stop();
    Control<QLabel>(*MainForm, "HyLabel")->clear();
    m_form = MakeForm();
    m_form->show();
    // Events are sent to the window right after this, and several tests ask whether a control is
    // visible, which needs the window itself to be on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY2(m_recorder->requests.empty(), "the fixture's window opens without a box");
}

void TestSignInForm::cleanup() {
    // The window goes first, while the fixed clock and the working directory it was made under are
    // still in place. cleanup also runs after a failed function, so nothing here may rely on the
    // test having come to its end.
    m_form.reset();
    SignInForm = nullptr;
    Clock::SetFixedTime(std::nullopt);
    QDir::setCurrent(m_savedDirectory);
}

FilteredLineEdit* TestSignInForm::Field(const QString& which) const {
    // Any word other than "name" gives the code field, so a misspelt field in a data row is tested
    // against the code rules instead of being reported.
    return which == QLatin1String("name") ? Control<FilteredLineEdit>(*m_form, "Nev1Text")
                                          : Control<FilteredLineEdit>(*m_form, "NeptunKodText");
}

void TestSignInForm::PressClassroom(Qt::MouseButton button) {
    // The two halves of a click matter separately here: the press chooses the mode, and the
    // release checks the radio button if the button was the left one. With the right button the
    // mode is therefore chosen while nothing gets checked, a state that okButton relies on.
    QTest::mousePress(Control<QRadioButton>(*m_form, "OraigyakorlatRButton"), button);
    QTest::mouseRelease(Control<QRadioButton>(*m_form, "OraigyakorlatRButton"), button);
}

void TestSignInForm::layout_data() {
    // The rectangles are relative to each widget's parent, so the two radio buttons are measured
    // inside the group box. The sign-in panel starts at y = 323 and is 241 high, which ends it at
    // 564, the height of the window.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("HyPanel") << "HyPanel" << QRect(0, 0, 410, 321);
    QTest::newRow("SignInPanel") << "SignInPanel" << QRect(-1, 323, 410, 241);
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(30, 16, 353, 73);
    QTest::newRow("GyakorlasRButton") << "GyakorlasRButton" << QRect(16, 32, 17, 17);
    QTest::newRow("OraigyakorlatRButton") << "OraigyakorlatRButton" << QRect(184, 32, 17, 17);
    QTest::newRow("Nev1Text") << "Nev1Text" << QRect(152, 128, 169, 21);
    QTest::newRow("NeptunKodText") << "NeptunKodText" << QRect(152, 160, 169, 21);
    QTest::newRow("OkButton") << "OkButton" << QRect(176, 192, 57, 25);
}

void TestSignInForm::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QCOMPARE(m_form->size(), QSize(410, 564));
    // Equal smallest and largest sizes are what makes the window fixed in size.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    // Looked up as a plain QWidget, since the rows mix panels, a group box, radio buttons, line
    // edits and a push button.
    const auto* widget = m_form->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
}

void TestSignInForm::fontsAndColours() {
    // The program's main window is a normal top-level window, not a utility window: it
    // has a task-bar entry and is reached with Alt+Tab.
    const Qt::WindowFlags flags = m_form->windowFlags();
    QCOMPARE(m_form->windowType(), Qt::Window);
    QVERIFY(!flags.testFlag(Qt::Tool));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // One row per label whose style is checked. The pixel size is left out because it is 11 for
    // all of them.
    struct Expected {
        QLabel* label;
        bool bold, italic, underline;
        QColor colour;
    };
    const Expected labels[] = {
        {Control<QLabel>(*m_form, "QuilLabel1"), true, true, false, FixedColour::Maroon},
        {Control<QLabel>(*m_form, "QuilLabel2"), true, true, false, FixedColour::Maroon},
        {Control<QLabel>(*m_form, "TitleLabel1"), true, false, true, FixedColour::Navy},
        {Control<QLabel>(*m_form, "Label1"), true, false, false, FixedColour::Navy},
        {Control<QLabel>(*m_form, "Label2"), true, false, false, FixedColour::Navy},
        {Control<QLabel>(*m_form, "Nev1Label"), false, false, false, FixedColour::Black},
    };
    for (const Expected& e : labels) {
        const QFont font = e.label->font();
        QCOMPARE(font.pixelSize(), 11);
        QCOMPARE(font.bold(), e.bold);
        QCOMPARE(font.italic(), e.italic);
        QCOMPARE(font.underline(), e.underline);
        QCOMPARE(e.label->palette().color(QPalette::WindowText), e.colour);
    }
    // The two panels differ on purpose: the upper one follows the desktop's colours, the lower one
    // is white whatever the desktop uses.
    QCOMPARE(Control<QFrame>(*m_form, "HyPanel")->palette().color(QPalette::Window),
             DesktopColour(ColourRole::ButtonHighlight));
    QCOMPARE(Control<QFrame>(*m_form, "SignInPanel")->palette().color(QPalette::Window),
             FixedColour::White);

    // The state before any mode is pressed.
    QVERIFY(Control<QLabel>(*m_form, "KerjukLabel")->isHidden());
    // The OK button is the default button from the start but stays shut until a mode is pressed,
    // so Enter does nothing before that choice.
    QVERIFY(!Control<QPushButton>(*m_form, "OkButton")->isEnabled());
    QVERIFY(Control<QPushButton>(*m_form, "OkButton")->isDefault());
    QCOMPARE(Control<QPushButton>(*m_form, "OkButton")->text(), QStringLiteral("OK"));
    QVERIFY(!Control<QRadioButton>(*m_form, "GyakorlasRButton")->isChecked());
    QVERIFY(!Control<QRadioButton>(*m_form, "OraigyakorlatRButton")->isChecked());
    QVERIFY(Control<QRadioButton>(*m_form, "GyakorlasRButton")->text().isEmpty());
    // The two limits return in the filter rows: 55 typed letters leave 50 in the name field, and
    // "abc1234" leaves six characters in the code field.
    QCOMPARE(Control<FilteredLineEdit>(*m_form, "Nev1Text")->maxLength(), 50);
    QCOMPARE(Control<FilteredLineEdit>(*m_form, "NeptunKodText")->maxLength(), 6);
    for (const QLineEdit* field :
         {static_cast<QLineEdit*>(Control<FilteredLineEdit>(*m_form, "Nev1Text")),
          static_cast<QLineEdit*>(Control<FilteredLineEdit>(*m_form, "NeptunKodText"))}) {
        // Both fields start disabled, so the Disabled palette group is the one that shows: white
        // text on silver. The Active group is checked after a press, in modeChoiceOnPress.
        QVERIFY(!field->isEnabled());
        QCOMPARE(field->palette().color(QPalette::Disabled, QPalette::Base), FixedColour::Silver);
        QCOMPARE(field->palette().color(QPalette::Disabled, QPalette::Text), FixedColour::White);
    }
}

void TestSignInForm::keyboardOrder() {
    // The order of the focus chain, over the widgets that can take the focus at all.
    auto next = [](QWidget* widget) {
        // The focus chain is a ring that also holds labels and panels. The loop steps at least
        // once and passes over those without a focus policy, and it ends because the chain
        // contains widgets that do take the focus.
        do {
            widget = widget->nextInFocusChain();
        } while (widget->focusPolicy() == Qt::NoFocus);
        return widget;
    };
    const QList<QWidget*> chain{Control<FilteredLineEdit>(*m_form, "Nev1Text"),
                                Control<FilteredLineEdit>(*m_form, "NeptunKodText"),
                                Control<QPushButton>(*m_form, "OkButton"),
                                Control<QRadioButton>(*m_form, "GyakorlasRButton"),
                                Control<QRadioButton>(*m_form, "OraigyakorlatRButton"),
                                Control<FilteredLineEdit>(*m_form, "Nev1Text")};
    // The list repeats its first entry at the end, so its six entries give five comparisons and
    // the last one closes the ring.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
        QCOMPARE(next(chain[i]), chain[i + 1]);
    }

    // With the keys: the radio group is one stop (Qt's as Windows' convention), and the
    // fields are enabled here without a radio button taking the focus.
    m_form->OraigyakorlatRButtonMouseDown();
    // Without an active window there is no focus widget, and the key presses below would have no
    // receiver.
    m_form->activateWindow();
    Control<FilteredLineEdit>(*m_form, "Nev1Text")->setFocus();
    // The classroom radio button is part of the chain above but missing here: from the practice
    // button the next Tab leaves the group and goes round to the name field.
    const QList<QWidget*> stops{Control<FilteredLineEdit>(*m_form, "NeptunKodText"),
                                Control<QPushButton>(*m_form, "OkButton"),
                                Control<QRadioButton>(*m_form, "GyakorlasRButton"),
                                Control<FilteredLineEdit>(*m_form, "Nev1Text")};
    for (QWidget* stop : stops) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), stop);
    }
}

void TestSignInForm::titlePictureTakesItsSize() {
    // The picture keeps its place at (0, 120), and the label shrinks to 123 by 45. When the
    // picture cannot be read, the label stays at 400 by 200, as
    // unreadablePictureIsReportedAfterTexts checks.
    QCOMPARE(Control<QLabel>(*m_form, "TitleImage")->geometry(),
             QRect(QPoint(0, 120), kPictureSize));
    QVERIFY(!Control<QLabel>(*m_form, "TitleImage")->pixmap().isNull());
}

void TestSignInForm::centredLeft_data() {
    // The expected value is half of 400 minus the width, with a half rounded to the even
    // neighbour. Width 101 gives 149.5 and so 150, while width 103 gives 148.5 and so 148. Texts
    // wider than 400 start left of the window's edge: 403 gives -1.5 and so -2.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("left");
    QTest::newRow("even band") << 100 << 150;
    QTest::newRow("149.5 goes up to even") << 101 << 150;
    QTest::newRow("148.5 goes down to even") << 103 << 148;
    QTest::newRow("0.5 goes down to 0") << 399 << 0;
    QTest::newRow("-0.5 goes up to 0") << 401 << 0;
    QTest::newRow("-1.5 goes down to -2") << 403 << -2;
}

void TestSignInForm::centredLeft() {
    QFETCH(int, width);
    QFETCH(int, left);
    // The calculation is a static function, so it can be checked with chosen widths and does not
    // depend on the fonts of the machine.
    QCOMPARE(TSignInForm::CentredLeft(width), left);
}

void TestSignInForm::labMiddlePlacesByTextWidth() {
    // Texts of growing width until one gives an odd band and one an even band.
    QStringList lines = FixtureLines(89);
    // Twelve texts that differ by one narrow letter each, from none to eleven, so their widths
    // grow in small steps and are likely to include both odd and even ones.
    for (int i = 0; i < 12; ++i) {
        lines[20 + i] = QStringLiteral("Kalvoren") + QString(i, QLatin1Char('i'));
    }
    QVERIFY(m_stage->WriteCatalogue(lines));
    // Loads the changed file into the shared catalogue that LabMiddle reads. The window made by
    // init has already taken its texts and is not affected.
    QVERIFY(Captions.Load(QCoreApplication::arguments()));
    bool sawOdd = false;
    bool sawEven = false;
    for (int line = 20; line < 32; ++line) {
        m_form->LabMiddle(Control<QLabel>(*m_form, "KerjukLabel"), line, 0);
        const int w = Control<QLabel>(*m_form, "KerjukLabel")->width();
        QCOMPARE(Control<QLabel>(*m_form, "KerjukLabel")->text(), lines[line]);
        // The label must be fitted to its new text before it is placed, since the position is
        // worked out from the width.
        QCOMPARE(w, Control<QLabel>(*m_form, "KerjukLabel")->sizeHint().width());
        const int twiceLeft = 2 * Control<QLabel>(*m_form, "KerjukLabel")->x();
        // The band is what is left of 418 after the label and 18 more. A label 101 wide leaves
        // 299: x must then be even and twice x must miss the band by one, which 150 does. A label
        // 100 wide leaves 300, and x is exactly 150. Comparing with 0 instead of 1 keeps the test
        // right for a negative odd band too.
        if ((418 - w - 18) % 2 != 0) {
            sawOdd = true;
            QCOMPARE(Control<QLabel>(*m_form, "KerjukLabel")->x() % 2, 0);
            QCOMPARE(qAbs(twiceLeft - (418 - w - 18)), 1);
        } else {
            sawEven = true;
            QCOMPARE(twiceLeft, 418 - w - 18);
        }
        QCOMPARE(Control<QLabel>(*m_form, "KerjukLabel")->y(), 98);

        // Any placement but 1 centres; 1 puts the right edge at x = 150.
        m_form->LabMiddle(Control<QLabel>(*m_form, "Nev1Label"), line, 2);
        // Placement 0 was used for the first label and 2 for the second, with the same text, so
        // equal positions show that both centre.
        QCOMPARE(Control<QLabel>(*m_form, "Nev1Label")->x(),
                 Control<QLabel>(*m_form, "KerjukLabel")->x());
        m_form->LabMiddle(Control<QLabel>(*m_form, "Nev1Label"), line, 1);
        // With placement 1 the right edge is fixed and the left one moves with the text, so the
        // sum of position and width is checked instead of x alone.
        QCOMPARE(Control<QLabel>(*m_form, "Nev1Label")->x() +
                     Control<QLabel>(*m_form, "Nev1Label")->width(),
                 150);
        QCOMPARE(Control<QLabel>(*m_form, "Nev1Label")->y(), 130);
    }
    // If the widths of a font all fell on one side, half of the checks above would have been
    // skipped unnoticed. These two lines turn that into a failure.
    QVERIFY(sawOdd);
    QVERIFY(sawEven);
    // The file belongs to the stage of the whole test. Writing the full fixture back is enough,
    // because the next function's window loads the catalogue anew.
    QVERIFY(m_stage->WriteCatalogue(FixtureLines(89)));
}

void TestSignInForm::modeChoiceOnPress_data() {
    // Every mouse button counts as a choice, not only the left one, and so does the second press
    // of a double click.
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("left") << Qt::LeftButton << false;
    QTest::newRow("right") << Qt::RightButton << false;
    QTest::newRow("middle") << Qt::MiddleButton << false;
    QTest::newRow("double click") << Qt::LeftButton << true;
}

void TestSignInForm::modeChoiceOnPress() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    if (doubleClick) {
        // The second press of a double click arrives as its own event type.
        QMouseEvent event(
            QEvent::MouseButtonDblClick, QPointF(8, 8),
            Control<QRadioButton>(*m_form, "OraigyakorlatRButton")->mapToGlobal(QPointF(8, 8)),
            button, button, Qt::NoModifier);
        // Sent directly as one event, with no release after it, so the checks on the radio
        // button's own state are left out for this row.
        QApplication::sendEvent(Control<QRadioButton>(*m_form, "OraigyakorlatRButton"), &event);
    } else {
        // The press alone: the radio button checks itself only on the release.
        QTest::mousePress(Control<QRadioButton>(*m_form, "OraigyakorlatRButton"), button);
    }
    // The press alone has to give all of this: both fields open, the request label shown, the OK
    // button enabled and the highlight colour in the fields.
    QVERIFY(Control<FilteredLineEdit>(*m_form, "Nev1Text")->isEnabled());
    QVERIFY(Control<FilteredLineEdit>(*m_form, "NeptunKodText")->isEnabled());
    QVERIFY(Control<QLabel>(*m_form, "KerjukLabel")->isVisible());
    QVERIFY(Control<QPushButton>(*m_form, "OkButton")->isEnabled());
    QCOMPARE(BaseColour(Control<FilteredLineEdit>(*m_form, "Nev1Text")),
             DesktopColour(ColourRole::Highlight));
    QCOMPARE(BaseColour(Control<FilteredLineEdit>(*m_form, "NeptunKodText")),
             DesktopColour(ColourRole::Highlight));
    if (!doubleClick) {
        // Shows that the mode came from the press, as the radio button is still unchecked at this
        // point. After the release it is checked for the left button and stays unchecked for the
        // right and the middle one.
        QVERIFY(!Control<QRadioButton>(*m_form, "OraigyakorlatRButton")->isChecked());
        QTest::mouseRelease(Control<QRadioButton>(*m_form, "OraigyakorlatRButton"), button);
        QCOMPARE(Control<QRadioButton>(*m_form, "OraigyakorlatRButton")->isChecked(),
                 button == Qt::LeftButton);
    }

    // The way back to practice, again by the press alone. It shuts the fields, hides the request
    // label and turns the fields silver, but the OK button stays enabled, since a mode is still
    // chosen.
    QTest::mousePress(Control<QRadioButton>(*m_form, "GyakorlasRButton"), button);
    QVERIFY(!Control<FilteredLineEdit>(*m_form, "Nev1Text")->isEnabled());
    QVERIFY(!Control<FilteredLineEdit>(*m_form, "NeptunKodText")->isEnabled());
    QVERIFY(Control<QLabel>(*m_form, "KerjukLabel")->isHidden());
    QVERIFY(Control<QPushButton>(*m_form, "OkButton")->isEnabled());
    QCOMPARE(BaseColour(Control<FilteredLineEdit>(*m_form, "Nev1Text")), FixedColour::Silver);
    QTest::mouseRelease(Control<QRadioButton>(*m_form, "GyakorlasRButton"), button);
}

void TestSignInForm::practicePressEmptiesFields() {
    PressClassroom();
    Type(Control<FilteredLineEdit>(*m_form, "Nev1Text"), QStringLiteral("Kiss Anna"));
    Type(Control<FilteredLineEdit>(*m_form, "NeptunKodText"), QStringLiteral("abc123"));
    QCOMPARE(m_form->StudentName(), QStringLiteral("Kiss Anna"));
    // The form hands out the code as the field shows it, in capitals, although small letters were
    // typed.
    QCOMPARE(m_form->NeptunCode(), QStringLiteral("ABC123"));

    // The right button is used because it leaves the radio button unchecked, so the emptying can
    // come from nothing but the press.
    QTest::mousePress(Control<QRadioButton>(*m_form, "GyakorlasRButton"), Qt::RightButton);
    QVERIFY(Control<FilteredLineEdit>(*m_form, "Nev1Text")->text().isEmpty());
    QVERIFY(Control<FilteredLineEdit>(*m_form, "NeptunKodText")->text().isEmpty());
    QVERIFY(m_form->StudentName().isEmpty());
    QVERIFY(m_form->NeptunCode().isEmpty());

    // Pressing classroom again keeps what the fields hold (nothing now) and enables them.
    PressClassroom(Qt::RightButton);
    Type(Control<FilteredLineEdit>(*m_form, "Nev1Text"), QStringLiteral("Nagy Éva"));
    // A second classroom press while classroom is already chosen must not act as a fresh start:
    // the name typed between the two presses stays.
    PressClassroom(Qt::RightButton);
    QCOMPARE(Control<FilteredLineEdit>(*m_form, "Nev1Text")->text(), QStringLiteral("Nagy Éva"));
}

void TestSignInForm::keysChooseAsAClick_data() {
    // The keys pressed from the practice button, which the Tab key reaches first; the mode
    // they leave chosen.
    QTest::addColumn<QList<int>>("keys");
    // The group has two buttons, so every arrow key moves to the other one and wraps round at the
    // ends. One arrow from the practice button therefore ends in classroom and two end in practice
    // again, while Space chooses the button that has the focus.
    QTest::addColumn<bool>("classroom");
    QTest::newRow("Space") << QList<int>{Qt::Key_Space} << false;
    QTest::newRow("Right") << QList<int>{Qt::Key_Right} << true;
    QTest::newRow("Down") << QList<int>{Qt::Key_Down} << true;
    QTest::newRow("Left, round") << QList<int>{Qt::Key_Left} << true;
    QTest::newRow("Right, Left") << QList<int>{Qt::Key_Right, Qt::Key_Left} << false;
    QTest::newRow("Right, Space") << QList<int>{Qt::Key_Right, Qt::Key_Space} << true;
    QTest::newRow("Right, Up") << QList<int>{Qt::Key_Right, Qt::Key_Up} << false;
}

void TestSignInForm::keysChooseAsAClick() {
    QFETCH(QList<int>, keys);
    QFETCH(bool, classroom);
    auto* practiceButton = Control<QRadioButton>(*m_form, "GyakorlasRButton");
    auto* classroomButton = Control<QRadioButton>(*m_form, "OraigyakorlatRButton");
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // The radio group is the first stop the Tab key reaches while the fields are shut.
    QTest::keyClick(m_form.get(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), practiceButton);
    for (int key : keys) {
        // Each key goes to the widget that has the focus by then, because an arrow key moves the
        // focus to the other radio button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    }
    // The focus, the check mark and the effects of the press have to agree. An arrow key that only
    // moved the check mark would leave the fields in the wrong state for the mode shown.
    QRadioButton* chosen = classroom ? classroomButton : practiceButton;
    QCOMPARE(QApplication::focusWidget(), chosen);
    QVERIFY(chosen->isChecked());
    QVERIFY(!(classroom ? practiceButton : classroomButton)->isChecked());
    // What the press of that button gives.
    QVERIFY(Control<QPushButton>(*m_form, "OkButton")->isEnabled());
    QCOMPARE(Control<FilteredLineEdit>(*m_form, "Nev1Text")->isEnabled(), classroom);
    QCOMPARE(Control<FilteredLineEdit>(*m_form, "NeptunKodText")->isEnabled(), classroom);
    QCOMPARE(Control<QLabel>(*m_form, "KerjukLabel")->isVisible(), classroom);
    QCOMPARE(BaseColour(Control<FilteredLineEdit>(*m_form, "Nev1Text")),
             classroom ? DesktopColour(ColourRole::Highlight) : QColor(FixedColour::Silver));

    if (classroom) {
        // On with the keys alone: Tab to the name, the code, Enter.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Control<FilteredLineEdit>(*m_form, "Nev1Text"));
        Type(QApplication::focusWidget(), QStringLiteral("Kiss Anna"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Type(QApplication::focusWidget(), QStringLiteral("abc123"));
    }
    // The focus is on the practice button in one case and in the code field in the other. Return
    // has to accept the sign-in from both, without the OK button being focused.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Record().TaskNumber, std::int16_t(1));
    QCOMPARE(Record().IsPractice, !classroom);
    // In practice the name in the record stays empty, matching the fields that the practice choice
    // shuts.
    QCOMPARE(Record().StudentName.text(), classroom ? QStringLiteral("Kiss Anna") : QString());
}

void TestSignInForm::heldKeyChoosesOnce() {
    auto* practiceButton = Control<QRadioButton>(*m_form, "GyakorlasRButton");
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    practiceButton->setFocus();
    QTest::keyClick(practiceButton, Qt::Key_Right);
    // Its repeats neither go back nor on: the classroom button stays chosen.
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as an automatic repeat. The number of repeats has to
        // be odd: with two buttons, three repeats taken as real presses would end on the practice
        // button, while two would come back to classroom and hide the mistake.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    }
    QVERIFY(Control<QRadioButton>(*m_form, "OraigyakorlatRButton")->isChecked());
    QVERIFY(Control<FilteredLineEdit>(*m_form, "Nev1Text")->isEnabled());
}

void TestSignInForm::characterFilters_data() {
    // One rule explains most rows: a character outside the field's set is not merely left out, it
    // empties the whole field, and typing goes on from there. The last column is what remains
    // after the last such character.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("name letters and blanks") << "name"
                                             << "Kiss  Anna"
                                             << "Kiss  Anna";
    // The eighteen accented letters of the Hungarian alphabet, nine capitals and nine small ones.
    // The rows further down try letters close to them that must be refused.
    QTest::newRow("name accented letters")
        << "name" << QStringLiteral("ÁÉÍÓŐÖÚŰÜáéíóőöúűü") << QStringLiteral("ÁÉÍÓŐÖÚŰÜáéíóőöúűü");
    QTest::newRow("name hyphen empties") << "name" << QStringLiteral("Kovács-") << "";
    // The hyphen wipes the letters before it, and the four letters after it are taken normally.
    QTest::newRow("name typing goes on after emptying")
        << "name" << QStringLiteral("Kovács-Nagy") << "Nagy";
    QTest::newRow("name apostrophe empties") << "name"
                                             << "O'"
                                             << "";
    QTest::newRow("name full stop empties") << "name"
                                            << "Dr."
                                            << "";
    QTest::newRow("name digit empties") << "name"
                                        << "Anna2"
                                        << "";
    // The ends of each range the name field takes, and the first character beyond each end.
    QTest::newRow("name range ends A Z a z") << "name"
                                             << "AZaz"
                                             << "AZaz";
    QTest::newRow("name '@' below A empties") << "name"
                                              << "Ab@"
                                              << "";
    QTest::newRow("name '[' above Z empties") << "name"
                                              << "Ab["
                                              << "";
    QTest::newRow("name '`' below a empties") << "name"
                                              << "Ab`"
                                              << "";
    QTest::newRow("name '{' above z empties") << "name"
                                              << "Ab{"
                                              << "";
    // '!' is U+0021, directly above the blank at U+0020. The next row takes U+001F, directly below
    // it, so the blank is shown to be accepted alone and not as part of a range.
    QTest::newRow("name '!' above the blank empties") << "name"
                                                      << "A b!"
                                                      << "";
    QTest::newRow("name U+001F below the blank empties") << "name"
                                                         << "A b\x1f"
                                                         << "";
    // The accented letters' neighbours in code page 1250 and in Unicode are none of them.
    QTest::newRow("name Ô beside Ó and Ő empties") << "name" << QStringLiteral("ÓŐÔ") << "";
    QTest::newRow("name Ý beside Ú Ü empties") << "name" << QStringLiteral("ÚÜÝ") << "";
    QTest::newRow("name À beside Á empties") << "name" << QStringLiteral("ÁÀ") << "";
    QTest::newRow("name ý beside ú ü empties") << "name" << QStringLiteral("úüý") << "";
    QTest::newRow("name ô beside ó ő empties") << "name" << QStringLiteral("óőô") << "";
    QTest::newRow("name letter outside the set") << "name" << QStringLiteral("Jürgenä") << "";
    // The first letter empties a field that is still empty, so the row shows that the letter after
    // it is accepted as usual.
    QTest::newRow("name letter cp1250 has, not accepted") << "name" << QStringLiteral("Łu") << "u";
    QTest::newRow("name Esc is a control character") << "name"
                                                     << "Anna\x1b"
                                                     << "";
    // Backspace is the one control key in this table that edits instead of emptying the field: the
    // x goes and the a takes its place.
    QTest::newRow("name backspace edits") << "name"
                                          << "Annx\ba"
                                          << "Anna";
    // Undo and redo after an emptying bring back nothing the student did not type.
    QTest::newRow("name undo and redo after emptying")
        << "name" << QStringLiteral("a-b\x1a\x1a\x19I") << "bI";
    // Reaching the limit does not count as a refused character. The five letters too many are
    // dropped and the fifty before them stay.
    QTest::newRow("name keeps 50 characters")
        << "name" << QString(55, QLatin1Char('a')) << QString(50, QLatin1Char('a'));
    QTest::newRow("neptun small letters become capitals") << "neptun"
                                                          << "abc123"
                                                          << "ABC123";
    // The ends of the digits and of the small letters, and the first character beyond each.
    QTest::newRow("neptun range ends 0 9 a z") << "neptun"
                                               << "09az"
                                               << "09AZ";
    QTest::newRow("neptun '/' below 0 empties") << "neptun"
                                                << "ab/"
                                                << "";
    QTest::newRow("neptun ':' above 9 empties") << "neptun"
                                                << "ab:"
                                                << "";
    QTest::newRow("neptun '`' below a empties") << "neptun"
                                                << "ab`"
                                                << "";
    QTest::newRow("neptun '{' above z empties") << "neptun"
                                                << "ab{"
                                                << "";
    // The field shows capitals but takes none: it accepts small letters and turns them into
    // capitals itself. A capital typed with Shift is therefore outside the set and empties the
    // field, here along with the two letters before it.
    QTest::newRow("neptun capital A with Shift empties") << "neptun"
                                                         << "abA"
                                                         << "";
    QTest::newRow("neptun capital Z with Shift empties") << "neptun"
                                                         << "abZ"
                                                         << "";
    QTest::newRow("neptun capital with Shift empties") << "neptun"
                                                       << "abC"
                                                       << "";
    // The capital empties the field, then the digit and the small letter are taken, which leaves
    // "1D".
    QTest::newRow("neptun goes on after a capital") << "neptun"
                                                    << "abC1d"
                                                    << "1D";
    QTest::newRow("neptun blank empties") << "neptun"
                                          << "ab c"
                                          << "C";
    QTest::newRow("neptun accented letter empties") << "neptun" << QStringLiteral("abé") << "";
    // The seventh character is a valid digit beyond the limit. It is dropped without emptying the
    // field, unlike a character outside the set.
    QTest::newRow("neptun keeps 6 characters") << "neptun"
                                               << "abc1234"
                                               << "ABC123";
    QTest::newRow("neptun backspace edits") << "neptun"
                                            << "abd\bc"
                                            << "ABC";
}

void TestSignInForm::characterFilters() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    PressClassroom();
    FilteredLineEdit* edit = Field(field);
    // The undo and redo row shows what is at stake: from "a-b", two undos, a redo and a capital I,
    // the field must end as "bI". The b comes back, but neither the a nor the hyphen that was
    // refused may do so.
    Type(edit, typed);
    QCOMPARE(edit->text(), shown);
    // The form's own getter must agree with the field, because the sign-in works with the name and
    // code that the form holds.
    QCOMPARE(field == QLatin1String("name") ? m_form->StudentName() : m_form->NeptunCode(), shown);
}

void TestSignInForm::pastedTextIsFiltered_data() {
    // Text that arrives in one piece has to end as if it had been typed character by character.
    // The route column says how it arrives, and the column before it is what the field is given
    // first.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("paste keys, valid")
        << "name"
        << "keys"
        << "" << QStringLiteral("Tóth Ödön") << QStringLiteral("Tóth Ödön");
    // The hyphen inside the pasted text wipes the part of the paste in front of it and also the
    // three characters that were in the field before.
    QTest::newRow("paste keys, hyphen") << "name"
                                        << "keys"
                                        << "Dr " << QStringLiteral("Kovács-Nagy") << "Nagy";
    QTest::newRow("paste keys, at the cursor") << "name"
                                               << "keys"
                                               << "Kiss "
                                               << "Anna"
                                               << "Kiss Anna";
    // The line end is the last character of the text and no member of the set, so nothing of the
    // paste remains.
    QTest::newRow("paste slot, trailing line end") << "name"
                                                   << "slot"
                                                   << ""
                                                   << "Smith\n"
                                                   << "";
    QTest::newRow("paste slot, Greek letter") << "name"
                                              << "slot"
                                              << "" << QStringLiteral("Ωmega") << "mega";
    QTest::newRow("context menu, letter cp1250 lacks") << "name"
                                                       << "menu"
                                                       << "" << QStringLiteral("Anna ✓") << "";
    QTest::newRow("context menu, valid") << "name"
                                         << "menu"
                                         << ""
                                         << "Anna"
                                         << "Anna";
    QTest::newRow("drop, Polish letter") << "name"
                                         << "drop"
                                         << "" << QStringLiteral("Łukasz") << "ukasz";
    QTest::newRow("input method, accented")
        << "name"
        << "ime"
        << "" << QStringLiteral("Péter") << QStringLiteral("Péter");
    // The emoji lies outside the 16-bit range and arrives as two code units. Neither is in the
    // set, and the name that was there before is emptied.
    QTest::newRow("input method, emoji") << "name"
                                         << "ime"
                                         << "Anna" << QStringLiteral("😀") << "";
    QTest::newRow("neptun paste keys, small letters") << "neptun"
                                                      << "keys"
                                                      << ""
                                                      << "abc123"
                                                      << "ABC123";
    // Each of the three capitals empties the field in turn, and the three digits that follow are
    // kept. With small letters, as in the row with the paste keys, all six characters stay.
    QTest::newRow("neptun paste slot, capitals") << "neptun"
                                                 << "slot"
                                                 << ""
                                                 << "ABC123"
                                                 << "123";
    // Ten valid characters: the first six are kept in capitals and the other four are dropped by
    // the limit, without emptying the field.
    QTest::newRow("neptun context menu, too long") << "neptun"
                                                   << "menu"
                                                   << ""
                                                   << "abc1234567"
                                                   << "ABC123";
    QTest::newRow("neptun drop, blank") << "neptun"
                                        << "drop"
                                        << ""
                                        << "ab cd"
                                        << "CD";
    QTest::newRow("neptun input method") << "neptun"
                                         << "ime"
                                         << ""
                                         << "x9"
                                         << "X9";
}

void TestSignInForm::pastedTextIsFiltered() {
    QFETCH(QString, field);
    QFETCH(QString, route);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    PressClassroom();
    FilteredLineEdit* edit = Field(field);
    m_form->activateWindow();
    // The field is made the focus of an active window before anything is entered, as it would be
    // for a student at the keyboard.
    edit->setFocus();
    Type(edit, before);
    // Set on every route, although only the keys, the slot and the menu read the clipboard. The
    // drop and the input method carry the text in their own event.
    QApplication::clipboard()->setText(text);

    if (route == QLatin1String("keys")) {
        // Every key combination of the platform that pastes: Ctrl+V, Shift+Insert ...
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(QKeySequence::Paste);
        QVERIFY(!bindings.isEmpty());
        for (const QKeySequence& binding : bindings) {
            // Each binding has to start from the same content, otherwise the second paste would be
            // added to the result of the first.
            edit->clear();
            Type(edit, before);
            // A key sequence can hold several strokes. The first one is taken here, which is the
            // whole of a binding such as Ctrl+V.
            const QKeyCombination combination = binding[0];
            QTest::keyClick(edit, combination.key(), combination.keyboardModifiers());
            QCOMPARE(edit->text(), shown);
        }
    } else if (route == QLatin1String("slot")) {
        // Called by name through the meta-object, so it runs what a connection by name would find
        // for this object. A direct call would be settled by the type of the pointer instead.
        QVERIFY(QMetaObject::invokeMethod(edit, "paste"));
    } else if (route == QLatin1String("menu")) {
        QVERIFY(ChooseFromContextMenu(edit, QLineEdit::tr("&Paste")));
    } else if (route == QLatin1String("drop")) {
        QVERIFY(DropAtEnd(edit, text));
    } else {
        // Any remaining route is the input method, with a committed text and no composition shown
        // beforehand.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
    }
    QCOMPARE(edit->text(), shown);
    QCOMPARE(field == QLatin1String("name") ? m_form->StudentName() : m_form->NeptunCode(), shown);
}

// Qt inserts an invisible formatting character that a key with Ctrl or Ctrl+Shift gives
// (some keyboard layouts type them so); the filters must see it like any typed character.
void TestSignInForm::formattingCharacterWithCtrl_data() {
    QTest::addColumn<QString>("field");
    // The characters are given by number because they are invisible in the source. All of them fit
    // in 16 bits, which the cast to char16_t in the test relies on.
    QTest::addColumn<int>("character");
    QTest::addColumn<bool>("withShift");
    QTest::newRow("name, soft hyphen, Ctrl") << "name" << 0xAD << false;
    QTest::newRow("name, zero-width non-joiner, Ctrl+Shift") << "name" << 0x200C << true;
    QTest::newRow("name, right-to-left mark, Ctrl+Shift") << "name" << 0x200F << true;
    QTest::newRow("neptun, zero-width joiner, Ctrl") << "neptun" << 0x200D << false;
    QTest::newRow("neptun, soft hyphen, Ctrl+Shift") << "neptun" << 0xAD << true;
}

void TestSignInForm::formattingCharacterWithCtrl() {
    QFETCH(QString, field);
    QFETCH(int, character);
    QFETCH(bool, withShift);
    PressClassroom();
    FilteredLineEdit* edit = Field(field);
    // In the code field this leaves "AB1", which the formatting character must wipe. In the name
    // field the digit has already emptied it, so there the check below shows that the character is
    // not inserted.
    Type(edit, QStringLiteral("ab1"));
    const Qt::KeyboardModifiers modifiers =
        withShift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown,
                        QString(QChar(static_cast<char16_t>(character))), modifiers);
    // Refused as any character outside the set: the field is emptied.
    QCOMPARE(edit->text(), QString());
    // The field must still take an ordinary letter after the refusal, so that a hidden character
    // left in the text or a blocked field would show.
    Type(edit, QStringLiteral("c"));
    QCOMPARE(edit->text(),
             field == QLatin1String("name") ? QStringLiteral("c") : QStringLiteral("C"));
    // Editing shortcuts still work and insert nothing.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A must pass through as a shortcut. Treated as a refused character, it would empty the
    // field and leave nothing to select.
    QVERIFY(edit->hasSelectedText());
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(edit->text().size(), 1);
}

// Qt's line control can come out of a redo with a cursor or a selection outside its text:
// the cursor one place behind the end after a redo that ends at an undo step boundary in
// front of a letter added at the end (the boundary's cursor is recorded after the first
// inserted character), and a selection from -1 to 1 after a redo of deleting a selection.
// The next letter then arrives behind a blank nobody typed, or characters vanish. Each row
// is a way there and a way on: what opened the boundary or made the selection (cursor keys,
// a selection given up, a click, a drop, Backspace or a letter over a selection), how the
// undo and the redo came (every key Qt binds to them, the context menu, the slots), and what
// arrived next (a typed letter or blank, a paste by keys or menu, an input method, Backspace,
// the practice button, a loss of the window's activation). The cursor and the selection must
// stay within the text after every step, and the field end as the student's keys give it.
void TestSignInForm::redoKeepsCursorAndSelectionInTheText_data() {
    // Each step is a verb, one blank and an argument, read by the loop in the test below. The same
    // verbs serve both fields, and rows are put together from shared pieces.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");

    // "Jo", a cursor move there and back, "s": the boundary before "s" at the end. Two undos
    // empty the field, a redo brings back "Jo".
    const QStringList jos{"type Jo", "key Left", "key Right", "type s"};
    // Applied after the letters of the row's beginning: the first undo takes back the letter after
    // the boundary, the second the letters before it, and the redo brings those back. The cursor
    // then has to stand behind them, at 2 for "Jo".
    const QStringList back{"undo", "undo", "redo"};
    const QStringList jo = jos + back;

    // One row for each key combination that the platform binds to redo, so the number of rows
    // depends on the platform. The step holds the portable spelling, because the test parses it in
    // that form, while the row's title uses the plain one.
    for (const QKeySequence& binding : QKeySequence::keyBindings(QKeySequence::Redo)) {
        const QString key = QStringLiteral("key ") + binding.toString(QKeySequence::PortableText);
        QTest::addRow("redo by %s", qPrintable(binding.toString()))
            << "name" << jos + QStringList{"undo", "undo", key, "type x"} << "Jox";
    }
    for (const QKeySequence& binding : QKeySequence::keyBindings(QKeySequence::Undo)) {
        const QString key = QStringLiteral("key ") + binding.toString(QKeySequence::PortableText);
        // The same key is used for both undos, and the redo goes by the first key bound to it, so
        // a failure points to the undo key named in the title.
        QTest::addRow("undo by %s", qPrintable(binding.toString()))
            << "name" << jos + QStringList{key, key, "redo", "type x"} << "Jox";
    }
    QTest::newRow("undo and redo from the context menu")
        << "name" << jos + QStringList{"menu &Undo", "menu &Undo", "menu &Redo", "type x"} << "Jox";
    QTest::newRow("undo and redo slots")
        << "name" << jos + QStringList{"slot undo", "slot undo", "slot redo", "type x"} << "Jox";

    // Two blanks on purpose: the first separates the verb from the argument and the second is the
    // character typed.
    QTest::newRow("then a blank") << "name" << jo + QStringList{"type  "} << "Jo ";
    QTest::newRow("then a paste by keys")
        << "name" << jo + QStringList{"clipboard x", "key Ctrl+V"} << "Jox";
    QTest::newRow("then a paste from the context menu")
        << "name" << jo + QStringList{"clipboard x", "menu &Paste"} << "Jox";
    QTest::newRow("then an input method") << "name" << jo + QStringList{"commit x"} << "Jox";
    QTest::newRow("then Backspace") << "name" << jo + QStringList{"key Backspace"} << "J";
    // The practice press empties the field and shuts it, so what the undo history held must not
    // come back when classroom opens it again.
    QTest::newRow("then practice and classroom")
        << "name" << jo + QStringList{"practice", "classroom", "type J"} << "J";
    QTest::newRow("then the window loses and regains the activation")
        << "name" << jo + QStringList{"activation", "type x"} << "Jox";

    QTest::newRow("boundary from a selection given up")
        << "name"
        << QStringList{"type Jo", "key Shift+Left", "key End", "type s"} + back +
               QStringList{"type x"}
        << "Jox";
    QTest::newRow("boundary from a click at the end")
        << "name"
        << QStringList{"type Jo", "key Home", "click", "type s"} + back + QStringList{"type x"}
        << "Jox";
    // The fuzz finding: a drop over a selection, a long run of undo, a redo, the practice
    // button, a context-menu paste into the closed field, classroom and a letter.
    QStringList finding{"type \x05", "type Jo", "key Shift+Left", "drop puuuu"};
    // Eighteen undos for the eight characters that arrived: one control character, two typed
    // letters and a drop of five. The repeats that find nothing left to undo are part of the case.
    for (int i = 0; i < 18; ++i) {
        finding << "key Ctrl+Z";
    }
    // The paste comes while practice has the field disabled, so the step expects that no menu
    // opens. The clipboard text keeps its closing blank, because everything after the first
    // separator belongs to the argument.
    finding << "key Ctrl+Shift+Z"
            << "practice"
            << "clipboard e "
            << "menu &Paste"
            << "classroom"
            << "type J";
    QTest::newRow("the fuzz finding") << "name" << finding << "J";

    // Deleting or replacing a selection, undone and redone.
    QTest::newRow("redo of Backspace over a selection, then a letter")
        << "name"
        << QStringList{"type Jo", "key Shift+Left", "key Backspace", "undo", "redo", "type x"}
        << "Jx";
    // The redo has to replace the selected letter again, giving "Ja" with the cursor at 2, so the
    // x lands at the end.
    QTest::newRow("redo of a letter over a selection, then a letter")
        << "name" << QStringList{"type Jo", "key Shift+Left", "type a", "undo", "redo", "type x"}
        << "Jax";
    // The redo deletes the o once more and leaves "J". The two pasted letters must then follow it,
    // with no selection left over from the deletion.
    QTest::newRow("redo of Delete over a selection, then a paste")
        << "name" << QStringList{"type Jo", "key Shift+Left", "key Delete", "undo",
                                 "redo",    "clipboard xy",   "key Ctrl+V"}
        << "Jxy";
    // The second fuzz finding: the whole name deleted as a selection, twice undone and
    // redone, Backspace in the empty field, and a paste.
    QTest::newRow("the second fuzz finding")
        << "name"
        << QStringList{"type I",        "key Shift+Left",   "key Backspace",    "key Ctrl+Z",
                       "key Ctrl+Z",    "key Ctrl+Shift+Z", "key Ctrl+Shift+Z", "key Backspace",
                       "clipboard utI", "key Ctrl+V"}
        << "utI";

    // The same shape for the code field: two letters, a boundary, a third letter. After the two
    // undos and the redo the field holds "AB", so a 1 gives "AB1".
    const QStringList abc{"type ab", "key Left", "key Right", "type c"};
    QTest::newRow("neptun, then a digit")
        << "neptun" << abc + back + QStringList{"type 1"} << "AB1";
    QTest::newRow("neptun, then practice and classroom")
        << "neptun" << abc + back + QStringList{"practice", "classroom", "type 1"} << "1";
    QTest::newRow("neptun, redo of Backspace over a selection")
        << "neptun"
        << QStringList{"type ab", "key Shift+Left", "key Backspace", "undo", "redo", "type 1"}
        << "A1";
}

void TestSignInForm::redoKeepsCursorAndSelectionInTheText() {
    QFETCH(QString, field);
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    PressClassroom();
    FilteredLineEdit* edit = Field(field);
    m_form->activateWindow();
    edit->setFocus();
    // The first combination bound to a standard action. If the platform has none, an empty
    // sequence stands in and gives key 0, which the check before the key press turns into a
    // failure.
    const auto firstKey = [](QKeySequence::StandardKey which) {
        return QKeySequence::keyBindings(which).value(0)[0];
    };

    for (const QString& step : steps) {
        // The verb is the part before the first blank. The argument is all the rest, further
        // blanks included, so texts with blanks and menu items such as "&Undo" come through whole.
        const QString verb = step.section(u' ', 0, 0);
        const QString argument = step.section(u' ', 1);
        // Filled by the verbs that stand for a key press, which share one branch below. Every
        // other verb leaves it empty and is handled by name.
        std::optional<QKeyCombination> key;
        if (verb == QLatin1String("key")) {
            key = QKeySequence::fromString(argument, QKeySequence::PortableText)[0];
        } else if (verb == QLatin1String("undo") || verb == QLatin1String("redo")) {
            key = firstKey(verb == QLatin1String("undo") ? QKeySequence::Undo : QKeySequence::Redo);
        }
        if (key) {
            // Key 0 means that the step's text gave no key or that the platform binds none to the
            // action. The step is named in the failure instead of being sent as an empty key
            // press.
            QVERIFY2(key->key() != Qt::Key(0), qPrintable(step));
            QTest::keyClick(edit, key->key(), key->keyboardModifiers());
        } else if (verb == QLatin1String("type")) {
            Type(edit, argument);
        } else if (verb == QLatin1String("menu")) {
            // A disabled field opens no menu.
            QCOMPARE(ChooseFromContextMenu(edit, argument), edit->isEnabled());
        } else if (verb == QLatin1String("click")) {
            // Behind the end of the text.
            QTest::mouseClick(edit, Qt::LeftButton, {},
                              QPoint(edit->width() - 4, edit->height() / 2));
        } else if (verb == QLatin1String("slot")) {
            QVERIFY(QMetaObject::invokeMethod(edit, qPrintable(argument)));
        } else if (verb == QLatin1String("clipboard")) {
            QApplication::clipboard()->setText(argument);
        } else if (verb == QLatin1String("drop")) {
            QVERIFY(DropAtEnd(edit, argument));
        } else if (verb == QLatin1String("commit")) {
            QInputMethodEvent event;
            event.setCommitString(argument);
            QApplication::sendEvent(edit, &event);
        } else if (verb == QLatin1String("practice")) {
            // A full left click, so the practice button is also checked. The following classroom
            // step then moves the check mark back.
            QTest::mousePress(Control<QRadioButton>(*m_form, "GyakorlasRButton"), Qt::LeftButton);
            QTest::mouseRelease(Control<QRadioButton>(*m_form, "GyakorlasRButton"), Qt::LeftButton);
        } else if (verb == QLatin1String("classroom")) {
            PressClassroom();
        } else if (verb == QLatin1String("activation")) {
            // Another program comes to the front and the student comes back.
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            // The two focus events are sent straight to the field with the reason that Qt gives
            // for a change of the active window. The test window itself stays active, so the
            // result does not depend on a window manager.
            QApplication::sendEvent(edit, &out);
            QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(edit, &in);
        } else {
            // A misspelt verb fails the row. Passed over, it would leave a shorter sequence that
            // may succeed without testing anything.
            QFAIL(qPrintable(QStringLiteral("unknown step: ") + step));
        }
        // Checked after every step, because later steps can hide a bad state: a cursor at 3 in
        // "Jo" is lost again as soon as the field is emptied. The end position itself is allowed,
        // so "Jo" permits cursors 0 to 2.
        const qsizetype end = edit->text().size();
        // Without a selection Qt reports -1 as its start, which is no error. The limits are
        // therefore applied only while text is selected.
        const bool selectionInText = !edit->hasSelectedText() ||
                                     (edit->selectionStart() >= 0 && edit->selectionEnd() <= end);
        QVERIFY2(edit->cursorPosition() >= 0 && edit->cursorPosition() <= end && selectionInText,
                 qPrintable(QStringLiteral("after \"%1\" the cursor is at %2 and the selection "
                                           "from %3 to %4 in \"%5\"")
                                .arg(step)
                                .arg(edit->cursorPosition())
                                .arg(edit->selectionStart())
                                .arg(edit->selectionEnd())
                                .arg(edit->text())));
    }
    QCOMPARE(edit->text(), shown);
    QCOMPARE(field == QLatin1String("name") ? m_form->StudentName() : m_form->NeptunCode(), shown);
}

void TestSignInForm::okButton_data() {
    QTest::addColumn<QString>("mode"); // how the radio buttons are pressed
    // A classroom sign-in needs a name of at least seven characters and a full code of six. The
    // rows stand on both sides of these limits: seven characters pass and six are refused, six in
    // the code pass and five are refused.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("press"); // click, or Enter in the name or code field
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("practice");
    QTest::addColumn<QString>("greeting");

    QTest::newRow("classroom, 7-character name")
        << "classroom"
        << "Kiss Bo"
        << "abc123"
        << "click" << true << false << kGreeting + " Kiss Bo ABC123!";
    // The name is taken as typed: the two blanks in a row stay, both in the record and in the
    // greeting, and the accented letters count as single characters.
    QTest::newRow("classroom, accents and inner blanks, Enter in name")
        << "classroom" << QStringLiteral("Tóth  Árpád Ödön") << "x1y2z3"
        << "enterName" << true << false << kGreeting + QStringLiteral(" Tóth  Árpád Ödön X1Y2Z3!");
    QTest::newRow("classroom, Enter in code")
        << "classroom"
        << "Nagy Eva"
        << "qwe789"
        << "enterCode" << true << false << kGreeting + " Nagy Eva QWE789!";
    QTest::newRow("classroom, 6-character name refused") << "classroom"
                                                         << "Kiss B"
                                                         << "abc123"
                                                         << "click" << false << false << "";
    QTest::newRow("classroom, 5-character code refused") << "classroom"
                                                         << "Kiss Bela"
                                                         << "abc12"
                                                         << "click" << false << false << "";
    // The right button opens the fields and enables OK, but leaves both radio buttons unchecked.
    // Name and code are long enough, and the sign-in is still refused.
    QTest::newRow("classroom pressed with the right button: nothing checked")
        << "classroomRight"
        << "Kiss Bela"
        << "abc123"
        << "click" << false << false << "";
    QTest::newRow("practice") << "practice"
                              << ""
                              << ""
                              << "click" << true << true << kPracticeGreeting;
    // Here the checked button and the last press disagree. The check mark decides: the run is a
    // practice run, and the name and code typed into the open fields do not reach the record.
    QTest::newRow("practice checked, classroom pressed with the right button")
        << "practiceThenClassroomRight"
        << "Kiss Bela"
        << "abc123"
        << "enterName" << true << true << kPracticeGreeting;
}

void TestSignInForm::okButton() {
    QFETCH(QString, mode);
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, press);
    QFETCH(bool, accepted);
    QFETCH(bool, practice);
    QFETCH(QString, greeting);

    if (mode == QLatin1String("practice")) {
        QTest::mouseClick(Control<QRadioButton>(*m_form, "GyakorlasRButton"), Qt::LeftButton);
    } else if (mode == QLatin1String("classroom")) {
        QTest::mouseClick(Control<QRadioButton>(*m_form, "OraigyakorlatRButton"), Qt::LeftButton);
    } else if (mode == QLatin1String("classroomRight")) {
        PressClassroom(Qt::RightButton);
    } else {
        QTest::mouseClick(Control<QRadioButton>(*m_form, "GyakorlasRButton"), Qt::LeftButton);
        PressClassroom(Qt::RightButton);
    }
    // After a plain practice choice the fields are shut, so nothing is typed. In the mixed mode
    // the right press has opened them, and they are filled although the run will be a practice
    // run.
    if (Control<FilteredLineEdit>(*m_form, "Nev1Text")->isEnabled()) {
        Type(Control<FilteredLineEdit>(*m_form, "Nev1Text"), name);
        Type(Control<FilteredLineEdit>(*m_form, "NeptunKodText"), code);
    }
    // Read after the filter has done its work, so the code is already in capitals. A refusal must
    // leave exactly this in the fields for the student to correct.
    const QString nameBefore = Control<FilteredLineEdit>(*m_form, "Nev1Text")->text();
    const QString codeBefore = Control<FilteredLineEdit>(*m_form, "NeptunKodText")->text();

    if (press == QLatin1String("click")) {
        QTest::mouseClick(Control<QPushButton>(*m_form, "OkButton"), Qt::LeftButton);
    } else {
        QTest::keyClick(press == QLatin1String("enterName")
                            ? Control<FilteredLineEdit>(*m_form, "Nev1Text")
                            : Control<FilteredLineEdit>(*m_form, "NeptunKodText"),
                        Qt::Key_Return);
    }

    // Checked ahead of the split into accepted and refused, because the start time is taken by
    // every click or Enter, even one that is refused.
    QCOMPARE(m_form->StartTime().timeOfDay, Clock::ToDayFraction(QTime(9, 15, 30, 250)));
    // A refusal is silent: the window stays as it is and no box is shown.
    QVERIFY(m_recorder->requests.empty());
    if (!accepted) {
        // A refused sign-in must leave no trace outside the window: no main window, task number 0,
        // no greeting and no running timer. init has set all of these back, so a leftover of an
        // earlier row cannot be mistaken for this one's.
        QVERIFY(m_form->isVisible());
        QVERIFY(!MainForm->isVisible());
        QCOMPARE(Record().TaskNumber, std::int16_t(0));
        QCOMPARE(Control<FilteredLineEdit>(*m_form, "Nev1Text")->text(), nameBefore);
        QCOMPARE(Control<FilteredLineEdit>(*m_form, "NeptunKodText")->text(), codeBefore);
        QVERIFY(Control<QLabel>(*MainForm, "HyLabel")->text().isEmpty());
        QVERIFY(!m_run->findChild<QTimer*>(QStringLiteral("TimeCounterTimer"))->isActive());
        return;
    }
    QVERIFY(!m_form->isVisible());
    QVERIFY(MainForm->isVisible());
    QCOMPARE(Record().TaskNumber, std::int16_t(1));
    QCOMPARE(Record().IsPractice, practice);
    QCOMPARE(Control<QLabel>(*MainForm, "HyLabel")->text(), greeting);
    if (practice) {
        QVERIFY(Record().StudentName.isEmpty());
        QVERIFY(Record().NeptunCode.isEmpty());
        // Practice has no time limit, which shows in three places: no remaining seconds, a hidden
        // time field and a timer that does not run.
        QCOMPARE(Record().RemainingSeconds, std::int16_t(0));
        QVERIFY(Control<QLineEdit>(*MainForm, "TimeCounterEdit")->isHidden());
        QVERIFY(!m_run->findChild<QTimer*>(QStringLiteral("TimeCounterTimer"))->isActive());
    } else {
        QCOMPARE(Record().StudentName.text(), name);
        QCOMPARE(Record().NeptunCode.text(), code.toUpper());
        // A classroom run lasts 35 minutes: 35 times 60 is 2100 seconds, which the time field
        // shows as "-00:35:00" in green.
        QCOMPARE(Record().RemainingSeconds, std::int16_t(2100));
        QVERIFY(Control<QLineEdit>(*MainForm, "TimeCounterEdit")->isVisible());
        QCOMPARE(Control<QLineEdit>(*MainForm, "TimeCounterEdit")->text(),
                 QStringLiteral("-00:35:00"));
        QCOMPARE(EditColour(Control<QLineEdit>(*MainForm, "TimeCounterEdit")), FixedColour::Green);
        QVERIFY(m_run->findChild<QTimer*>(QStringLiteral("TimeCounterTimer"))->isActive());
    }
}

void TestSignInForm::everyClickSetsStartTime() {
    // Every click asks the top for the hidden windows first; the request itself is idempotent.
    int requests = 0;
    m_form->SetHiddenWindowsRequest([&] {
        // The task number is still 0 whenever the request is made, on the accepted click too. That
        // fixes the order: the windows are asked for first and the run starts afterwards.
        QCOMPARE(Record().TaskNumber, std::int16_t(0));
        ++requests;
    });
    QTest::mouseClick(Control<QRadioButton>(*m_form, "OraigyakorlatRButton"), Qt::LeftButton);
    // One character short of the seven needed, so the first two clicks are refused and the window
    // stays open for the third.
    Type(Control<FilteredLineEdit>(*m_form, "Nev1Text"), QStringLiteral("Kiss B"));
    Type(Control<FilteredLineEdit>(*m_form, "NeptunKodText"), QStringLiteral("abc123"));
    QTest::mouseClick(Control<QPushButton>(*m_form, "OkButton"), Qt::LeftButton);
    QCOMPARE(m_form->StartTime().timeOfDay, Clock::ToDayFraction(QTime(9, 15, 30, 250)));
    QCOMPARE(Record().TaskNumber, std::int16_t(0));

    Clock::SetFixedTime(QTime(9, 17, 2, 5));
    QTest::mouseClick(Control<QPushButton>(*m_form, "OkButton"), Qt::LeftButton);
    // The second refused click replaces the time of the first, so the start time is that of the
    // latest click and not of the first attempt.
    QCOMPARE(m_form->StartTime().timeOfDay, Clock::ToDayFraction(QTime(9, 17, 2, 5)));

    Clock::SetFixedTime(QTime(9, 18, 0, 0));
    // Typed at the end of the name that the refusals left in place. It makes the name nine
    // characters long, and the third click is accepted.
    Type(Control<FilteredLineEdit>(*m_form, "Nev1Text"), QStringLiteral("ela"));
    QTest::mouseClick(Control<QPushButton>(*m_form, "OkButton"), Qt::LeftButton);
    QCOMPARE(Record().TaskNumber, std::int16_t(1));
    // The record takes the time of the accepted click, 9:18, and neither of the two earlier ones.
    QCOMPARE(Record().StartTime, Clock::ToDayFraction(QTime(9, 18, 0, 0)));
    QCOMPARE(requests, 3);
    // The function given above holds a reference to a local counter. It is taken out here because
    // the window lives on until cleanup, after the counter is gone.
    m_form->SetHiddenWindowsRequest({});
}

// A fixed seed would let a student know a graded run in advance: the classroom sign-in
// replaces it by a clock-seeded stream and replaces the seeded scenario before the main
// window is shown. Practice keeps the seed, and a run without one draws nothing new. The
// program built to replay a known classroom run keeps it in classroom mode too.
void TestSignInForm::classroomDropsAFixedSeed_data() {
    QTest::addColumn<bool>("classroom");
    QTest::addColumn<bool>("seeded");
    // Of the five rows only the first one, classroom with a seed that is not kept, expects the
    // scenario to be replaced. The other four expect the one that was there before.
    QTest::addColumn<bool>("keep");
    QTest::newRow("classroom with --seed") << true << true << false;
    QTest::newRow("practice with --seed") << false << true << false;
    QTest::newRow("classroom without a seed") << true << false << false;
    QTest::newRow("classroom with --seed, seed kept") << true << true << true;
    QTest::newRow("practice with --seed, seed kept") << false << true << true;
}

void TestSignInForm::classroomDropsAFixedSeed() {
    QFETCH(bool, classroom);
    QFETCH(bool, seeded);
    QFETCH(bool, keep);
    KeepFixedSeedInClassroom(keep);
    // The setting is global to the program. The guard resets it on every way out, including the
    // early return of a failed check.
    const auto restore = qScopeGuard([] { KeepFixedSeedInClassroom(false); });
    if (seeded) {
        ExerciseRunTestAccess::SetRandom(*m_run, std::make_unique<EngineRandomSource>(7));
    } else {
        // Accepting the sign-in must draw nothing: an empty script would throw.
        ExerciseRunTestAccess::SetRandom(
            *m_run, std::make_unique<ScriptedRandomSource>(std::vector<int>{}));
    }
    if (seeded) {
        // Draws from the seeded source, so the scenario and the main window's tables hold what a
        // student could have known in advance. The row without a seed skips this, since its empty
        // script has no number to give.
        MainForm->DataGen(); // the first scenario of a run started with --seed 7
    }
    // Taken as a copy, so it keeps the values of this moment when the sign-in replaces the run's
    // scenario.
    const Scenario seededScenario = m_run->scenario();
    auto arrivals = [] {
        // Collects the first column of both tables, 16 cells and 5 cells, into one list of 21.
        // Comparing the list before and after shows whether the tables on screen follow the
        // scenario.
        QStringList cells;
        for (int row = 0; row < 16; ++row) {
            cells << Control<TStringGrid>(*MainForm, "FoiranyAdatokGrid")->Cell(0, row);
        }
        for (int row = 0; row < 5; ++row) {
            cells << Control<TStringGrid>(*MainForm, "MellekAdatokGrid")->Cell(0, row);
        }
        return cells;
    };
    const QStringList seededCells = arrivals();

    // What the main window holds at the moment it is shown.
    struct ShowProbe : QObject {
        const ExerciseRun* run = nullptr;
        Scenario atShow;
        bool shown = false;
        // Copies the scenario at the first show event and ignores later ones. Returning false lets
        // the event go on to the window, so the probe watches without changing anything.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Show && !shown) {
                atShow = run->scenario();
                shown = true;
            }
            return false;
        }
    } probe;
    probe.run = m_run.get();
    // Installed before the sign-in and removed right after the OK click. The probe is a local
    // object, while the main window lives on for the other tests.
    MainForm->installEventFilter(&probe);

    if (classroom) {
        QTest::mouseClick(Control<QRadioButton>(*m_form, "OraigyakorlatRButton"), Qt::LeftButton);
        Type(Control<FilteredLineEdit>(*m_form, "Nev1Text"), QStringLiteral("Kiss Bela"));
        Type(Control<FilteredLineEdit>(*m_form, "NeptunKodText"), QStringLiteral("abc123"));
    } else {
        QTest::mouseClick(Control<QRadioButton>(*m_form, "GyakorlasRButton"), Qt::LeftButton);
    }
    QTest::mouseClick(Control<QPushButton>(*m_form, "OkButton"), Qt::LeftButton);
    MainForm->removeEventFilter(&probe);
    const auto* engine =
        dynamic_cast<const EngineRandomSource*>(&ExerciseRunTestAccess::Random(*m_run));
    // The cast gives null for the scripted source of the row without a seed. The answer is stored
    // now, because the source is taken from the run in the next step and the pointer must not be
    // used after that.
    const bool stillFixed = engine != nullptr && engine->isFixed();
    // Done ahead of the checks, because a failed check leaves the function at once and the run
    // would carry this row's source into the next one.
    ExerciseRunTestAccess::SetRandom(*m_run, nullptr);

    // An unexpected box is reported with its text, which tells more than a bare count.
    QVERIFY2(m_recorder->requests.empty(),
             m_recorder->requests.empty() ? "" : qPrintable(m_recorder->requests[0].text));
    QCOMPARE(Record().TaskNumber, std::int16_t(1));
    QVERIFY(probe.shown);
    // The single case in which the seed is given up. All comparisons below follow from this one
    // value.
    const bool dropped = classroom && seeded && !keep;
    QCOMPARE(probe.atShow == seededScenario, !dropped);
    QVERIFY(m_run->scenario() == probe.atShow); // drawn before the window showed
    // The tables must follow the scenario: new cells when it was replaced and the same cells when
    // it was kept.
    QCOMPARE(arrivals() == seededCells, !dropped);
    if (seeded) {
        QCOMPARE(stillFixed, !dropped);
    }
}

void TestSignInForm::missingCatalogueKeepsDesignTexts() {
    QTemporaryDir empty;
    // init has already made a window from the full catalogue. The one made below finds no file at
    // all in this directory.
    QVERIFY(QDir::setCurrent(empty.path()));
    // The window of init has put the catalogue's title in place. Without this line the caption of
    // the first box and the title check further down would see that one instead of the built-in
    // title.
    SetApplicationTitle(InitialApplicationTitle);
    m_form = MakeForm();
    // At least one box has to be there before its text is read. The exact number is checked only
    // after the three comparisons on the first one.
    QVERIFY(m_recorder->requests.size() >= 1);
    QCOMPARE(m_recorder->requests[0].text, QStringLiteral("File load error."));
    QCOMPARE(m_recorder->requests[0].caption, QStringLiteral("Kalvoren - Számítógépes feladat"));
    QCOMPARE(m_recorder->requests[0].buttons, Dialogs::Buttons::Ok);
    // The lookup of line 2 stops the creation: that is reported too.
    QCOMPARE(m_recorder->requests.size(), std::size_t(2));
    QVERIFY(m_recorder->requests[1].text.contains(QStringLiteral("feliratok 2. sora")));

    QCOMPARE(m_form->windowTitle(), QStringLiteral("Bejelentkezés"));
    QCOMPARE(Control<QGroupBox>(*m_form, "GroupBox1")->title(),
             QStringLiteral(" Válassza ki a feladat típusát! "));
    QCOMPARE(Control<QLabel>(*m_form, "Nev1Label")->text(), QStringLiteral("Név:"));
    // The label with its design text still ends at x = 150, as the labels placed with a catalogue
    // text do.
    QCOMPARE(Control<QLabel>(*m_form, "Nev1Label")->x() +
                 Control<QLabel>(*m_form, "Nev1Label")->width(),
             150);
    QCOMPARE(Control<QLabel>(*m_form, "TitleLabel1")->text(),
             QStringLiteral("A közúti járműforgalom szimulációja"));
    QCOMPARE(ApplicationTitle(), InitialApplicationTitle);

    // The window can be used up to OK, which stops at its first lookup.
    m_form->show();
    // Drops the two boxes of the creation, so the count after the OK click covers that click
    // alone.
    m_recorder->requests.clear();
    QTest::mouseClick(Control<QRadioButton>(*m_form, "GyakorlasRButton"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(*m_form, "OkButton"), Qt::LeftButton);
    // Even a practice sign-in, which needs no name or code, stops with one report. The window
    // stays open, the main window stays hidden and no task is started.
    QCOMPARE(m_recorder->requests.size(), std::size_t(1));
    QVERIFY(m_form->isVisible());
    QVERIFY(!MainForm->isVisible());
    QCOMPARE(Record().TaskNumber, std::int16_t(0));
}

void TestSignInForm::shortCatalogueStopsAtMissingLine() {
    const Stage stage(SignInStage(10));
    QVERIFY(QDir::setCurrent(stage.Path()));
    m_form = MakeForm();
    QCOMPARE(m_recorder->requests.size(), std::size_t(1));
    QVERIFY(m_recorder->requests[0].text.contains(QStringLiteral("feliratok 10. sora")));
    // The catalogue's own title is the caption of that report.
    QCOMPARE(m_recorder->requests[0].caption, QStringLiteral("Próba cím"));
    // The two groups of checks mark the point where the creation stopped: the window title and the
    // first title label come from the catalogue, the next label and the name label keep their
    // design texts.
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Belépés"));
    QCOMPARE(Control<QLabel>(*m_form, "TitleLabel1")->text(), QStringLiteral("Első címsor"));
    QCOMPARE(Control<QLabel>(*m_form, "Label1")->text(),
             QStringLiteral("Jogszabállyal irányított csomópont"));
    QCOMPARE(Control<QLabel>(*m_form, "Nev1Label")->text(), QStringLiteral("Név:"));
}

void TestSignInForm::unreadablePictureIsReportedAfterTexts_data() {
    QTest::addColumn<QByteArray>("pictureBytes"); // empty: no file at all
    QTest::addColumn<QString>("reportEnd");       // of a Hungarian run
    QTest::newRow("missing") << QByteArray() << "fájl nem nyitható meg.";
    QTest::newRow("not a picture") << QByteArray("BM this is no bitmap") << "kép nem olvasható.";
}

void TestSignInForm::unreadablePictureIsReportedAfterTexts() {
    QFETCH(QByteArray, pictureBytes);
    QFETCH(QString, reportEnd);
    const Stage stage(SignInStage(89, false));
    // An empty array stands for the row without a file. In the other row the file exists and
    // opens, but its content is not a bitmap, which leads to a different report.
    if (!pictureBytes.isEmpty()) {
        QFile file(stage.TitlePicturePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file object goes out of scope at the end of this block, which flushes and closes it
        // before the window tries to read the picture.
        file.write(pictureBytes);
    }
    QVERIFY(QDir::setCurrent(stage.Path()));
    m_form = MakeForm();
    // Exactly one box: a bad picture is reported once and does not stop the creation, unlike a
    // missing catalogue line.
    QCOMPARE(m_recorder->requests.size(), std::size_t(1));
    QVERIFY2(m_recorder->requests[0].text.endsWith(reportEnd),
             qPrintable(m_recorder->requests[0].text));
    QVERIFY2(m_recorder->requests[0].text.contains(
                 QDir::current().absoluteFilePath(QStringLiteral("res/Titlekicsi_hu.bmp"))),
             qPrintable(m_recorder->requests[0].text));
    // Everything after the picture is in place, so the window is usable.
    QCOMPARE(m_recorder->requests[0].caption, QStringLiteral("Próba cím"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Belépés"));
    QCOMPARE(Control<QGroupBox>(*m_form, "GroupBox1")->title(), QStringLiteral(" Mód "));
    QCOMPARE(Control<QLabel>(*m_form, "KerjukLabel")->text(), QStringLiteral("Adja meg!"));
    QCOMPARE(Control<QLabel>(*m_form, "NeptunKodLabel")->text(), QStringLiteral("Kód:"));
    // With no picture to take a size from, the label keeps its design size of 400 by 200 at the
    // same place.
    QCOMPARE(Control<QLabel>(*m_form, "TitleImage")->geometry(), QRect(0, 120, 400, 200));
}

void TestSignInForm::closingQuitsHidingDoesNot() {
    QTest::mouseClick(Control<QRadioButton>(*m_form, "GyakorlasRButton"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(*m_form, "OkButton"), Qt::LeftButton);
    QVERIFY(m_form->isHidden());
    // An accepted sign-in hides the window while the main window takes over. Treated as a close,
    // this would end the program just as the run starts.
    QCOMPARE(m_recorder->quits, 0);

    m_form = MakeForm();
    m_form->show();
    // The second window has not been signed in with, so closing it means leaving the program. The
    // count of exactly 1 also shows that replacing the first, hidden window asked for no quit.
    QVERIFY(m_form->close());
    QCOMPARE(m_recorder->quits, 1);
}

// Supplies main with a QApplication, which the widgets need, and runs the test functions. The
// included moc file is needed because the class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_MAIN(TestSignInForm)
#include "test_sign_in_form.moc"
