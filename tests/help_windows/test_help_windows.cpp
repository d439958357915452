// SPDX-License-Identifier: GPL-3.0-or-later
// The help, about and video windows with a recording viewer in place of the PDF layer:
// their places and frames, the topic and caption each help entry opens, the about window
// locking the main window, the help window minimising itself, the English files, a
// failing viewer reported without showing the window, and the worked solution that a
// practice run offers and a classroom run neither shows nor lets any key reach.

#include "tests/support/box_deadline.h"
#include "tests/support/controls.h"
#include "tests/support/recorder.h"
#include "tests/support/run_access.h"
#include "tests/support/stage.h"

#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "session/scenario_random.h"
#include "session/session_state.h"
#include "ui/window_placement.h"
#include "main_window/edit_box.h"
#include "teaching/documents/help_document.h"
#include "teaching/documents/solution.h"
#include "main_window/main_form.h"
#include "run/exercise_run.h"
#include "app/start_up.h"
#include "app/window_wiring.h"
#include "help_windows/about_form.h"
#include "help_windows/help_form.h"
#include "help_windows/solution_form.h"
#include "help_windows/pdf_viewer.h"
#include "help_windows/video_help_form.h"
#include "sim/answer_fields.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// Records what the help asks of its viewer; can be told to fail like a broken control.
class RecordingViewer final : public QWidget, public PdfViewer {
public:
    QWidget* Widget() override { return this; }
    bool LoadFile(const QString& path) override {
        calls << QStringLiteral("load ") + path;
        if (failLoad) {
            throw PdfViewerError("The viewer cannot load documents.");
        }
        return true;
    }
    bool LoadData(const QByteArray& pdf) override {
        calls << QStringLiteral("load data");
        data = pdf;
        if (failLoad) {
            throw PdfViewerError("The viewer cannot load documents.");
        }
        return true;
    }
    void setCurrentPage(int page) override {
        calls << QStringLiteral("page %1").arg(page);
        if (failPage) {
            throw PdfViewerError("The viewer cannot change the page.");
        }
    }
    QStringList calls;
    QByteArray data;
    bool failLoad = false;
    bool failPage = false;
};

// The blocking of a window by a modal one, as the toolkit announces it.
class BlockingEvents : public QObject {
public:
    BlockingEvents(QWidget* window, QList<QEvent::Type>& events) : m_events(events) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) {
            m_events << event->type();
        }
        return false;
    }

private:
    QList<QEvent::Type>& m_events;
};

QString HelpFile(const char* suffix) {
    return QStringLiteral("load ") + QDir::currentPath() + QStringLiteral("/Help") +
           QLatin1String(suffix) + QStringLiteral(".pdf");
}

} // namespace

class TestHelpWindows : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Stage> m_stage;
    std::unique_ptr<Recorder> m_dialogs;
    RecordingViewer* m_viewer = nullptr;
    // The worked solution's own viewer.
    RecordingViewer* m_solutionViewer = nullptr;
    std::unique_ptr<ExerciseRun> m_run;
    // The record the run keeps.
    SessionState& Record() { return ExerciseRunTestAccess::Record(*m_run); }

    // The windows in the start-up's order, the help window with the recorder.
    void CreateWindows() {
        m_run = std::make_unique<ExerciseRun>(Captions, nullptr);
        // The first situation and task 1, as the start-up makes them.
        m_run->prepareFirstTask();
        MainForm = new TMainForm(*m_run);
        AboutForm = new TAboutForm;
        m_viewer = new RecordingViewer;
        HelpForm = new THelpForm(m_viewer);
        m_solutionViewer = new RecordingViewer;
        SolutionForm = new TSolutionForm(m_solutionViewer);
        WireHelpWindows(*MainForm, *HelpForm, *AboutForm, *SolutionForm, *m_run);
        VideoHelpForm = new TVideoHelpForm;
    }
    void DeleteWindows() {
        delete VideoHelpForm;
        delete SolutionForm;
        delete HelpForm;
        delete AboutForm;
        delete MainForm;
        VideoHelpForm = nullptr;
        SolutionForm = nullptr;
        HelpForm = nullptr;
        AboutForm = nullptr;
        MainForm = nullptr;
        m_run.reset();
        m_viewer = nullptr;
        m_solutionViewer = nullptr;
    }
    // The help tests' stage: the help's own catalogue texts, the about picture.
    static Stage::Options HelpOptions(Stage::Options options = {.aboutPicture = true}) {
        options.helpTexts = true;
        return options;
    }
    void Restage(const Stage::Options& options) {
        DeleteWindows();
        m_stage.reset();
        m_stage = std::make_unique<Stage>(HelpOptions(options));
        m_dialogs->requests.clear();
        CreateWindows();
    }

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void init() {
        m_stage = std::make_unique<Stage>(HelpOptions());
        m_dialogs = std::make_unique<Recorder>();
        CreateWindows();
        QVERIFY2(m_dialogs->Texts().isEmpty(), qPrintable(m_dialogs->Texts().join('\n')));
    }

    void cleanup() {
        DeleteWindows();
        SetFirstWindow(nullptr);
        m_dialogs.reset();
        m_stage.reset();
    }

    void helpWindowFrame() {
        THelpForm& help = *HelpForm;
        QVERIFY(help.isWindow());
        QVERIFY(!help.isVisible());
        QCOMPARE(help.windowTitle(), QStringLiteral("Help"));
        QCOMPARE(help.size(), QSize(862, 606));
        QCOMPARE(help.minimumSize(), help.maximumSize());
        // The viewer control overlaps the client area by three pixels each way.
        QCOMPARE(Control<QWidget>(help, "AcroPDF1"), static_cast<QWidget*>(m_viewer));
        QCOMPARE(Control<QWidget>(help, "AcroPDF1")->geometry(), QRect(0, 0, 865, 609));
        const Qt::WindowFlags flags = help.windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowStaysOnTopHint));
    }

    void aboutWindowFrame() {
        TAboutForm& about = *AboutForm;
        QVERIFY(!about.isVisible());
        QCOMPARE(about.windowTitle(), QStringLiteral("About us"));
        QCOMPARE(about.size(), QSize(570, 359));
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QCOMPARE(Control<QLabel>(about, "AboutImage")->geometry(), QRect(0, 0, 570, 359));
        QCOMPARE(Control<QLabel>(about, "AboutImage")->pixmap().size(), QSize(570, 359));
        QCOMPARE(Control<QLabel>(about, "AboutImage")->pixmap().toImage().pixelColor(10, 10),
                 QColor(12, 34, 56));
        QCOMPARE(Control<QLabel>(about, "AboutImage")->alignment(), Qt::AlignLeft | Qt::AlignTop);
        const Qt::WindowFlags flags = about.windowFlags();
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    }

    void videoWindowFrame() {
        TVideoHelpForm& video = *VideoHelpForm;
        QVERIFY(!video.isVisible());
        QCOMPARE(video.windowTitle(), QStringLiteral("VideoHelp"));
        QCOMPARE(video.size(), QSize(717, 531));
        QCOMPARE(video.pos(), QPoint(254, 245));
        QCOMPARE(Control<QLineEdit>(video, "VideoEdit")->geometry(), QRect(8, 8, 705, 19));
        QVERIFY(Control<QLineEdit>(video, "VideoEdit")->isReadOnly());
        QCOMPARE(Control<QWidget>(video, "MediaPlayer1")->geometry(), QRect(40, 408, 334, 25));
        const QList<QToolButton*> buttons =
            Control<QWidget>(video, "MediaPlayer1")->findChildren<QToolButton*>();
        QCOMPARE(buttons.size(), 9);
        for (QToolButton* button : buttons) {
            QVERIFY(!button->isEnabled());
        }
        const Qt::WindowFlags flags = video.windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
    }

    void helpButtonOpensTheLoadedKind_data() {
        QTest::addColumn<int>("taskNumber");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("page");
        QTest::newRow("task 1") << 1 << 1 << 3;
        QTest::newRow("task 2") << 2 << 2 << 4;
        QTest::newRow("task 3") << 3 << 3 << 7;
        QTest::newRow("task 5") << 5 << 2 << 4;
        QTest::newRow("task 7") << 7 << 1 << 3;
        QTest::newRow("task 9") << 9 << 3 << 7;
    }
    void helpButtonOpensTheLoadedKind() {
        QFETCH(int, taskNumber);
        QFETCH(int, kind);
        QFETCH(int, page);
        Record().TaskNumber = static_cast<std::int16_t>(taskNumber);
        MainForm->show();
        Control<QToolButton>(*MainForm, "HelpButton")->click();
        QCOMPARE(m_viewer->calls,
                 QStringList({HelpFile("_hu"), QStringLiteral("page %1").arg(page)}));
        QCOMPARE(HelpForm->windowTitle(), QStringLiteral("Help %1 page").arg(kind));
        QVERIFY(HelpForm->isVisible());
        QVERIFY(!HelpForm->isMinimized());
        // Not modal: the main window stays usable.
        QVERIFY(MainForm->isEnabled());
        QVERIFY(!HelpForm->isModal());
        QVERIFY(m_dialogs->Texts().isEmpty());
    }

    void menuItemsChooseTheirTopic_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("caption");
        QTest::newRow("task 1 item") << "N1feladat1" << 3 << "Help 1 page";
        QTest::newRow("task 2 item") << "N2feladat1" << 4 << "Help 2 page";
        QTest::newRow("task 3 item") << "N3feladat1" << 7 << "Help 3 page";
        QTest::newRow("about the task") << "Afeladatrl1" << 1 << "About the task";
    }
    void menuItemsChooseTheirTopic() {
        QFETCH(QString, item);
        QFETCH(int, page);
        QFETCH(QString, caption);
        // Whatever kind is loaded, the item decides the topic.
        Record().TaskNumber = 2;
        MainForm->LoadExc(2);
        auto* action = MainForm->findChild<QAction*>(item);
        QVERIFY(action);
        action->trigger();
        QCOMPARE(m_viewer->calls,
                 QStringList({HelpFile("_hu"), QStringLiteral("page %1").arg(page)}));
        QCOMPARE(HelpForm->windowTitle(), caption);
        QVERIFY(HelpForm->isVisible());
        // The check mark stays with the loaded kind.
        QVERIFY(Control<QAction>(*MainForm, "N2feladat1")->isChecked());
    }

    void everyOpeningLoadsTheFile() {
        Record().TaskNumber = 1;
        Control<QToolButton>(*MainForm, "HelpButton")->click();
        Control<QAction>(*MainForm, "N3feladat1")->trigger();
        Control<QToolButton>(*MainForm, "HelpButton")->click();
        QCOMPARE(m_viewer->calls, QStringList({HelpFile("_hu"), QStringLiteral("page 3"),
                                               HelpFile("_hu"), QStringLiteral("page 7"),
                                               HelpFile("_hu"), QStringLiteral("page 3")}));
        QCOMPARE(HelpForm->windowTitle(), QStringLiteral("Help 1 page"));
    }

    void videoItemDoesNothing() {
        QVERIFY(!Control<QAction>(*MainForm, "VideoHelp1")->isEnabled());
        MainForm->VideoHelp1Click();
        QVERIFY(!VideoHelpForm->isVisible());
        QVERIFY(m_viewer->calls.isEmpty());
    }

    // While the about window is open nothing of the main window reacts: not its controls,
    // not its keys, not its close box, which would otherwise ask whether to quit in a box
    // beneath the about window. The help window is no part of the main window and stays
    // usable. Closing the about window gives the main window back.
    void aboutLocksTheMainWindowUntilClosed() {
        Record().TaskNumber = 1;
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        TEditBox* field = MainForm->AnswerField(10);
        field->setFocus();
        // The window system's close box reaches no window that a modal window blocks.
        QList<QEvent::Type> blocking;
        BlockingEvents recorder(MainForm, blocking);
        Control<QAction>(*MainForm, "Rlunk1")->trigger();
        QVERIFY(AboutForm->isVisible());
        QVERIFY(!MainForm->isEnabled());
        QVERIFY(m_viewer->calls.isEmpty());
        QVERIFY(!HelpForm->isVisible());
        QWindow* main = MainForm->windowHandle();
        QCOMPARE(QGuiApplication::modalWindow(), AboutForm->windowHandle());
        QCOMPARE(AboutForm->windowHandle()->transientParent(), main);
        QCOMPARE(blocking, QList<QEvent::Type>({QEvent::WindowBlocked}));

        // No control of the main window reacts while it is locked: neither clicks nor keys
        // given to its window as the window system gives them.
        QVERIFY(!field->isEnabled());
        QTest::mouseClick(Control<QToolButton>(*MainForm, "HelpButton"), Qt::LeftButton);
        QTest::mouseClick(
            main, Qt::LeftButton, Qt::NoModifier,
            Control<QToolButton>(*MainForm, "HelpButton")->mapTo(MainForm, QPoint(17, 17)));
        QVERIFY(m_viewer->calls.isEmpty());
        QTest::keyClick(main, Qt::Key_5);
        QTest::keyClick(main, Qt::Key_Return);
        QVERIFY(field->text().isEmpty());
        QVERIFY(m_dialogs->Texts().isEmpty());

        QVERIFY(AboutForm->close());
        QVERIFY(!AboutForm->isVisible());
        QVERIFY(MainForm->isEnabled());
        QVERIFY(field->isEnabled());
        QCOMPARE(blocking, QList<QEvent::Type>({QEvent::WindowBlocked, QEvent::WindowUnblocked}));
        QTest::mouseClick(
            main, Qt::LeftButton, Qt::NoModifier,
            Control<QToolButton>(*MainForm, "HelpButton")->mapTo(MainForm, QPoint(17, 17)));
        QCOMPARE(m_viewer->calls.size(), 2);
        // The help window is no part of the main window: the about window leaves it alone.
        QList<QEvent::Type> helpBlocking;
        BlockingEvents helpRecorder(HelpForm, helpBlocking);
        Control<QAction>(*MainForm, "Rlunk1")->trigger();
        QVERIFY(AboutForm->isVisible());
        QVERIFY(helpBlocking.isEmpty());
        AboutForm->close();

        // It opens again, with its picture and caption from the start-up.
        Control<QAction>(*MainForm, "Rlunk1")->trigger();
        QVERIFY(AboutForm->isVisible());
        QVERIFY(!MainForm->isEnabled());
        QCOMPARE(AboutForm->windowTitle(), QStringLiteral("About us"));
        AboutForm->close();
        QVERIFY(MainForm->isEnabled());
        QCOMPARE(QGuiApplication::modalWindow(), nullptr);
    }

    // A box the program shows while the about window stays on top of its windows (the
    // error box of a failing timer handler, say) is put on top too, never beneath it; with
    // no such window shown, boxes are ordinary windows.
    void boxesOverTheAboutWindow() {
        Record().TaskNumber = 1;
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        m_dialogs.reset(); // the real boxes
        auto showBox = [] {
            Qt::WindowFlags flags;
            bool shown = false;
            // The timer and the deadline belong to this call: nothing runs after it when
            // no box comes, and a box its click does not close fails the test in time.
            const BoxDeadline deadline(QStringLiteral("the click on the box's OK button"), 3000);
            QTimer answer;
            answer.setSingleShot(true);
            QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                        shown = true;
                        flags = box->windowFlags();
                        box->button(QMessageBox::Ok)->click();
                    }
                }
            });
            answer.start(0);
            Dialogs::ShowSimple(QStringLiteral("An error"));
            return shown ? flags : Qt::WindowFlags(Qt::Widget);
        };
        const Qt::WindowFlags ordinary = showBox();
        QVERIFY(ordinary & Qt::Window);
        QVERIFY(!(ordinary & Qt::WindowStaysOnTopHint));
        Control<QAction>(*MainForm, "Rlunk1")->trigger();
        QVERIFY(AboutForm->windowFlags() & Qt::WindowStaysOnTopHint);
        const Qt::WindowFlags overAbout = showBox();
        QVERIFY(overAbout & Qt::Window);
        QVERIFY(overAbout & Qt::WindowStaysOnTopHint);
        AboutForm->close();
        m_dialogs = std::make_unique<Recorder>();
    }

    void missingAboutPictureKeepsTheDesignCaption() {
        Restage({.suffix = "_hu", .aboutPicture = false});
        QCOMPARE(m_dialogs->Texts().size(), 1);
        QVERIFY(m_dialogs->Texts()[0].contains(QStringLiteral("res/about_hu.bmp")));
        QCOMPARE(AboutForm->windowTitle(), QString::fromUtf8("Rólunk"));
        QVERIFY(Control<QLabel>(*AboutForm, "AboutImage")->pixmap().isNull());
        // The start-up went on: the help still opens.
        Control<QToolButton>(*MainForm, "HelpButton")->click();
        QVERIFY(HelpForm->isVisible());
    }

    void unreadableAboutPictureIsReported() {
        Restage({.suffix = "_hu", .aboutPicture = false});
        m_dialogs->requests.clear();
        QFile broken(m_stage->AboutPicturePath());
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        TAboutForm about;
        QCOMPARE(m_dialogs->Texts().size(), 1);
        QVERIFY(m_dialogs->Texts()[0].contains(QStringLiteral("kép nem olvasható")));
        QCOMPARE(about.windowTitle(), QString::fromUtf8("Rólunk"));
    }

    void englishCatalogueOpensTheEnglishFiles() {
        Restage({.suffix = "_en", .aboutPicture = true});
        QVERIFY2(m_dialogs->Texts().isEmpty(), qPrintable(m_dialogs->Texts().join('\n')));
        QCOMPARE(Control<QLabel>(*AboutForm, "AboutImage")->pixmap().size(), QSize(570, 359));
        Record().TaskNumber = 3;
        Control<QToolButton>(*MainForm, "HelpButton")->click();
        QCOMPARE(m_viewer->calls, QStringList({HelpFile("_en"), QStringLiteral("page 7")}));
    }

    void deactivationMinimisesAndOpeningRestores() {
        Record().TaskNumber = 1;
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        Control<QToolButton>(*MainForm, "HelpButton")->click();
        QVERIFY(QTest::qWaitForWindowActive(HelpForm));

        // The student clicks into the main window.
        MainForm->activateWindow();
        QTRY_VERIFY(HelpForm->isMinimized());
        QVERIFY(m_dialogs->Texts().isEmpty());

        // Opening help again brings it back, at the new topic's page.
        Control<QAction>(*MainForm, "N2feladat1")->trigger();
        QVERIFY(!HelpForm->isMinimized());
        QVERIFY(HelpForm->isVisible());
        QCOMPARE(m_viewer->calls.last(), QStringLiteral("page 4"));
        QCOMPARE(HelpForm->windowTitle(), QStringLiteral("Help 2 page"));
    }

    void aHelpWindowThatWasNotActiveStaysAsItIs() {
        Record().TaskNumber = 1;
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        Control<QToolButton>(*MainForm, "HelpButton")->click();
        QVERIFY(QTest::qWaitForWindowActive(HelpForm));
        MainForm->activateWindow();
        QTRY_VERIFY(HelpForm->isMinimized());
        // Another window becoming active while the help is already away changes nothing.
        AboutForm->show();
        AboutForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(AboutForm));
        QVERIFY(HelpForm->isMinimized());
        AboutForm->close();
    }

    void viewerFailureIsReportedAndTheWindowStaysHidden_data() {
        QTest::addColumn<bool>("atLoad");
        QTest::addColumn<QString>("report");
        QTest::newRow("loading fails") << true << "The viewer cannot load documents.";
        QTest::newRow("the page fails") << false << "The viewer cannot change the page.";
    }
    void viewerFailureIsReportedAndTheWindowStaysHidden() {
        QFETCH(bool, atLoad);
        QFETCH(QString, report);
        // The page is not set when loading failed.
        const QStringList calls = atLoad ? QStringList({HelpFile("_hu")})
                                         : QStringList({HelpFile("_hu"), QStringLiteral("page 4")});
        m_viewer->failLoad = atLoad;
        m_viewer->failPage = !atLoad;
        Record().TaskNumber = 2;
        Control<QToolButton>(*MainForm, "HelpButton")->click();
        QCOMPARE(m_viewer->calls, calls);
        QCOMPARE(m_dialogs->Texts(), QStringList({report}));
        // The caption was set before the viewer failed; the window was not shown.
        QCOMPARE(HelpForm->windowTitle(), QStringLiteral("Help 2 page"));
        QVERIFY(!HelpForm->isVisible());
    }

    void solutionItemOnlyInPractice_data() {
        QTest::addColumn<bool>("practice");
        QTest::addColumn<QByteArray>("suffix");
        QTest::newRow("practice") << true << QByteArray("_hu");
        QTest::newRow("practice, English") << true << QByteArray("_en");
        QTest::newRow("classroom") << false << QByteArray("_hu");
        QTest::newRow("classroom, English") << false << QByteArray("_en");
    }
    void solutionItemOnlyInPractice() {
        QFETCH(bool, practice);
        QFETCH(QByteArray, suffix);
        Restage({.suffix = suffix, .aboutPicture = true});
        // Before the sign-in nobody sees it.
        QVERIFY(!Control<QAction>(*MainForm, "SolutionItem")->isVisible());
        QVERIFY(!Control<QAction>(*MainForm, "SolutionItem")->isEnabled());
        Record().IsPractice = practice;
        Record().TaskNumber = 1;
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        QCOMPARE(Control<QAction>(*MainForm, "SolutionItem")->isVisible(), practice);
        QCOMPARE(Control<QAction>(*MainForm, "SolutionItem")->isEnabled(), practice);
        QVERIFY(Control<QAction>(*MainForm, "SolutionItem")->shortcut().isEmpty());
        if (practice) {
            const HelpArt::Language language =
                *HelpArt::LanguageOfSuffix(QString::fromLatin1(suffix));
            QCOMPARE(Control<QAction>(*MainForm, "SolutionItem")->text(),
                     HelpArt::SolutionTexts(language).at(QStringLiteral("menu")));
        }
        // The open menu lists it in practice only.
        Control<QMenu>(*MainForm, "HelpMenu")->popup(MainForm->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(Control<QMenu>(*MainForm, "HelpMenu")));
        QCOMPARE(!Control<QMenu>(*MainForm, "HelpMenu")
                      ->actionGeometry(Control<QAction>(*MainForm, "SolutionItem"))
                      .isEmpty(),
                 practice);
        Control<QMenu>(*MainForm, "HelpMenu")->close();
    }

    void solutionShowsTheLoadedTaskAndChangesNothing_data() {
        QTest::addColumn<int>("taskNumber");
        QTest::newRow("task 1") << 1;
        QTest::newRow("task 2") << 2;
        QTest::newRow("task 6") << 6;
    }
    void solutionShowsTheLoadedTaskAndChangesNothing() {
        QFETCH(int, taskNumber);
        const int kind = (taskNumber - 1) % 3 + 1;
        Record().IsPractice = true;
        Record().TaskNumber = static_cast<std::int16_t>(taskNumber);
        Record().MistakeCounts[taskNumber] = 2;
        MainForm->LoadExc(kind);
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        // A field of the kind with a text typed: its text and colour stay.
        TEditBox* field = MainForm->AnswerField(kind == 1 ? 10 : kind == 2 ? 20 : 40);
        field->setText(QStringLiteral("12.5"));
        const QString mistakes = Control<TEditBox>(*MainForm, "MistakeEdit")->text();
        const QColor colour = MainForm->GetECol(field->Tag);
        const Scenario before = m_run->scenario();
        const ExpectedAnswerTable expectedBefore = m_run->expectedAnswers();
        const SessionState sessionBefore = Record();

        Control<QAction>(*MainForm, "SolutionItem")->trigger();
        // In its own window with its own viewer: the help's stays as it was.
        QCOMPARE(m_solutionViewer->calls,
                 QStringList({QStringLiteral("load data"), QStringLiteral("page 1")}));
        QVERIFY(m_solutionViewer->data.startsWith("%PDF"));
        QVERIFY(m_viewer->calls.isEmpty());
        QCOMPARE(SolutionForm->windowTitle(),
                 QStringLiteral("Kidolgozott megoldás - %1. feladat").arg(kind));
        QVERIFY(SolutionForm->isVisible());
        QVERIFY(!HelpForm->isVisible());
        QVERIFY(m_dialogs->Texts().isEmpty());

        // Nothing of the run changed: no mistake, no field, no situation.
        QCOMPARE(Record().TaskNumber, sessionBefore.TaskNumber);
        for (int task = 1; task <= 9; ++task) {
            QCOMPARE(Record().MistakeCounts[task], sessionBefore.MistakeCounts[task]);
        }
        QCOMPARE(Control<TEditBox>(*MainForm, "MistakeEdit")->text(), mistakes);
        QCOMPARE(field->text(), QStringLiteral("12.5"));
        QCOMPARE(MainForm->GetECol(field->Tag), colour);
        QVERIFY(!field->isReadOnly());
        for (int i = 0; i <= 16; ++i) {
            QCOMPARE(m_run->scenario().MainArrivals[i], before.MainArrivals[i]);
        }
        for (int p = 1; p <= 5; ++p) {
            QCOMPARE(m_run->scenario().EntryTimes[p], before.EntryTimes[p]);
        }
        for (int tag : AnswerTags) {
            QCOMPARE(m_run->expectedAnswers()[tag], expectedBefore[tag]);
        }
        // The help's own items load the help document in the help window; the solution
        // stays beside the task.
        Control<QAction>(*MainForm, "N1feladat1")->trigger();
        QCOMPARE(m_viewer->calls, QStringList({HelpFile("_hu"), QStringLiteral("page 3")}));
        QCOMPARE(m_solutionViewer->calls.size(), 2);
        QVERIFY(SolutionForm->isVisible());
        MainForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        QVERIFY(!SolutionForm->isMinimized());
    }

    // The slip note's link opens the worked solution at the page where the step it names
    // begins: the page shown holds that step's words (its heading, or the first words of
    // its paragraph) and no page before it does. One step of each task kind, and two that
    // the layout puts on a later page.
    void slipLinkOpensTheStepsPage_data() {
        QTest::addColumn<int>("taskNumber");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("words"); // the key of the step's words in the solution
        QTest::addColumn<quint64>("seed");  // of the scenario stream
        QTest::newRow("task 1, minor-road flow") << 1 << 13 << QStringLiteral("k1.minor") << 1ULL;
        QTest::newRow("task 2, waiting-time deviation")
            << 2 << 36 << QStringLiteral("k2.statistics") << 1ULL;
        QTest::newRow("task 3, degree of saturation")
            << 3 << 42 << QStringLiteral("k3.saturation") << 1ULL;
        // The closing line takes the step with it to the next page's top.
        QTest::newRow("task 3, degree of saturation at a page's top")
            << 3 << 42 << QStringLiteral("k3.saturation") << 24ULL;
        QTest::newRow("task 6, entries") << 6 << 40 << QStringLiteral("k3.counts") << 1ULL;
    }
    void slipLinkOpensTheStepsPage() {
        QFETCH(int, taskNumber);
        QFETCH(int, tag);
        QFETCH(QString, words);
        QFETCH(quint64, seed);
        const int kind = (taskNumber - 1) % 3 + 1;
        Record().IsPractice = true;
        Record().TaskNumber = static_cast<std::int16_t>(taskNumber);
        MainForm->LoadExc(kind);
        ExerciseRunTestAccess::SetRandom(*m_run, std::make_unique<EngineRandomSource>(seed));
        m_run->newScenario();
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        const auto type = [](TEditBox* box, const QString& text) {
            box->setFocus(Qt::MouseFocusReason);
            box->selectAll();
            for (const QChar ch : text) {
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
            }
            QTest::keyClick(box, Qt::Key_Return);
        };
        const auto open = [](const TEditBox* box) {
            return box->isEnabled() && !box->isReadOnly();
        };
        // The fields before it answered right, as the task opens them.
        TEditBox* field = MainForm->AnswerField(tag);
        for (int tries = 0; !open(field) && tries < 40; ++tries) {
            TEditBox* next = nullptr;
            for (int t : AnswerTags) {
                if (t < tag &&
                    (t < 20   ? 1
                     : t < 40 ? 2
                              : 3) == kind &&
                    open(MainForm->AnswerField(t))) {
                    next = MainForm->AnswerField(t);
                    break;
                }
            }
            QVERIFY2(next, qPrintable(QStringLiteral("no open field before %1").arg(tag)));
            type(next, QString::number(m_run->expectedAnswers()[next->Tag], 'g', 17));
        }
        QVERIFY2(open(field), qPrintable(QStringLiteral("field %1 opens").arg(tag)));
        // A text that is no number: the note names no slip, and links the field's own step.
        type(field, QStringLiteral("abc"));
        auto* label = MainForm->findChild<QLabel*>(QStringLiteral("SlipNoteText"));
        QVERIFY2(label && label->isVisible(), "the slip note beside the field");
        emit label->linkActivated(QStringLiteral("solution"));
        QVERIFY2(m_solutionViewer->calls.size() == 2 &&
                     m_solutionViewer->calls[0] == QStringLiteral("load data"),
                 qPrintable(m_solutionViewer->calls.join(QLatin1Char('|'))));
        const int shown = m_solutionViewer->calls[1].section(QLatin1Char(' '), 1).toInt();

        // The step's first words, before any value filled in.
        static const QRegularExpression placeholder(QStringLiteral("[%$]"));
        static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
        QString text = HelpArt::SolutionTexts(HelpArt::Language::Hungarian).at(words);
        text = text.left(text.indexOf(placeholder))
                   .replace(QStringLiteral("&nbsp;"), " ")
                   .remove(markup);
        const QStringList step = text.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 4);
        QByteArray bytes = m_solutionViewer->data;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        QVERIFY(document.pageCount() >= 1);
        // The first page that shows the words. A paragraph a page's end pushed to the next
        // page is also written, clipped away, in the previous page's bottom margin: only
        // words whose box lies in the page's body count.
        QStringList pattern;
        for (const QString& word : step) {
            pattern << QRegularExpression::escape(word);
        }
        const QRegularExpression run(pattern.join(QStringLiteral("\\s+")));
        int first = 0;
        for (int page = 1; page <= document.pageCount() && first == 0; ++page) {
            const QString pageText = document.getAllText(page - 1).text();
            const QRectF body =
                QRectF(HelpArt::PageFrame::Left, HelpArt::PageFrame::Top,
                       HelpArt::PageFrame::BodyWidth, HelpArt::PageFrame::BodyHeight)
                    .adjusted(-1, -1, 1, 1);
            // The pattern is the row's step, so the expression is the row's.
            auto it = run.globalMatch(pageText); // clazy:exclude=use-static-qregularexpression
            while (it.hasNext() && first == 0) {
                const QRegularExpressionMatch match = it.next();
                const QRectF box =
                    document
                        .getSelectionAtIndex(page - 1, static_cast<int>(match.capturedStart()),
                                             static_cast<int>(match.capturedLength()))
                        .boundingRectangle();
                if (!box.isEmpty() && body.contains(box)) {
                    first = page;
                }
            }
        }
        QVERIFY2(first > 0, qPrintable(step.join(QLatin1Char(' ')) + " is on no page"));
        qInfo("step \"%s\" on page %d of %d", qPrintable(step.join(QLatin1Char(' '))), first,
              document.pageCount());
        QCOMPARE(shown, first);
        // The menu item still opens the first page.
        m_solutionViewer->calls.clear();
        Control<QAction>(*MainForm, "SolutionItem")->trigger();
        QCOMPARE(m_solutionViewer->calls.value(1), QStringLiteral("page 1"));
    }

    void noKeyOrPathReachesTheSolutionInClassroom() {
        Record().IsPractice = false;
        Record().TaskNumber = 2;
        MainForm->LoadExc(2);
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        // The item triggered, the handler called directly, every key with a modifier and
        // every function key.
        Control<QAction>(*MainForm, "SolutionItem")->trigger();
        MainForm->SolutionItemClick();
        std::vector<int> keys;
        for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key) {
            keys.push_back(key);
        }
        for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) {
            keys.push_back(key);
        }
        for (int key = Qt::Key_0; key <= Qt::Key_9; ++key) {
            keys.push_back(key);
        }
        for (int key : {Qt::Key_Help, Qt::Key_Menu, Qt::Key_Space, Qt::Key_Insert}) {
            keys.push_back(key);
        }
        const Qt::KeyboardModifiers modifiers[] = {
            Qt::ControlModifier, Qt::AltModifier, Qt::ControlModifier | Qt::ShiftModifier,
            Qt::ControlModifier | Qt::AltModifier, Qt::AltModifier | Qt::ShiftModifier};
        for (Qt::KeyboardModifiers modifier : modifiers) {
            for (int key : keys) {
                QTest::keyClick(MainForm, static_cast<Qt::Key>(key), modifier);
            }
        }
        for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key) {
            QTest::keyClick(MainForm, static_cast<Qt::Key>(key));
        }
        // Through the open menu with the keyboard: every item it offers, one after the other.
        for (int steps = 1; steps <= 8; ++steps) {
            Control<QMenu>(*MainForm, "HelpMenu")->popup(MainForm->mapToGlobal(QPoint(10, 10)));
            QVERIFY(QTest::qWaitForWindowExposed(Control<QMenu>(*MainForm, "HelpMenu")));
            for (int k = 0; k < steps; ++k) {
                QTest::keyClick(Control<QMenu>(*MainForm, "HelpMenu"), Qt::Key_Down);
            }
            QTest::keyClick(Control<QMenu>(*MainForm, "HelpMenu"), Qt::Key_Return);
            QTRY_VERIFY(!Control<QMenu>(*MainForm, "HelpMenu")->isVisible());
            if (AboutForm->isVisible()) {
                AboutForm->close();
            }
            MainForm->activateWindow();
        }
        QVERIFY2(!m_viewer->calls.contains(QStringLiteral("load data")),
                 qPrintable(m_viewer->calls.join(QLatin1Char('|'))));
        QVERIFY(m_viewer->data.isEmpty());
        QVERIFY(m_solutionViewer->calls.isEmpty());
        QVERIFY(!SolutionForm->isVisible());
        QVERIFY(m_viewer->calls.contains(HelpFile("_hu"))); // the menu did open the help
    }

    // Every way in to the help without a mouse: F1 for the current task's help, Alt+H and
    // F10 for the menu, Tab to the help button and Space on it.
    void keysReachTheHelp_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("menu");
        QTest::newRow("F1") << "F1" << false;
        QTest::newRow("Tab to the help button, Space") << "Tab" << false;
        QTest::newRow("Alt+H") << "Alt+H" << true;
        QTest::newRow("F10") << "F10" << true;
    }
    void keysReachTheHelp() {
        QFETCH(QString, way);
        QFETCH(bool, menu);
        Record().TaskNumber = 2;
        MainForm->LoadExc(2);
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        TEditBox* field = MainForm->AnswerField(20);
        field->setFocus();
        QVERIFY(field->hasFocus());
        if (way == u"F1") {
            QTest::keyClick(field, Qt::Key_F1);
        } else if (way == u"Tab") {
            // Past the open fields of the task: the help button is the last stop.
            auto* button = Control<QToolButton>(*MainForm, "HelpButton");
            for (int i = 0; i < 40 && QApplication::focusWidget() != button; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
            QTest::keyClick(button, Qt::Key_Space);
        } else if (way == u"Alt+H") {
            QTest::keyClick(field, Qt::Key_H, Qt::AltModifier);
        } else {
            QTest::keyClick(field, Qt::Key_F10);
        }
        auto* helpMenu = Control<QMenu>(*MainForm, "HelpMenu");
        if (menu) {
            QTRY_VERIFY2(helpMenu->isVisible(), "the Help menu open");
            // Its caption reads as before, the key only underlined.
            QCOMPARE(helpMenu->title().remove(QLatin1Char('&')), QStringLiteral("Help"));
            // Opened by its key, the menu has its first item chosen already.
            if (helpMenu->activeAction() == nullptr) {
                QTest::keyClick(helpMenu, Qt::Key_Down);
            }
            QCOMPARE(helpMenu->activeAction(), Control<QAction>(*MainForm, "N1feladat1"));
            QTest::keyClick(helpMenu, Qt::Key_Return);
            QTRY_VERIFY2(!helpMenu->isVisible(), "the Help menu closed");
            // Its first item, the help of task 1.
            QCOMPARE(m_viewer->calls, QStringList({HelpFile("_hu"), QStringLiteral("page 3")}));
        } else {
            QVERIFY(!helpMenu->isVisible());
            QCOMPARE(m_viewer->calls, QStringList({HelpFile("_hu"), QStringLiteral("page 4")}));
            QCOMPARE(HelpForm->windowTitle(), QStringLiteral("Help 2 page"));
        }
        QVERIFY(HelpForm->isVisible());
        // No key of the way reached the field: its text and mark are as they were.
        QVERIFY(field->text().isEmpty());
        QVERIFY(m_dialogs->Texts().isEmpty());
    }

    // Esc closes each secondary window and gives the keyboard back to the field it came
    // from; the help window does not come back minimised as it hands the activation on.
    void escapeClosesAndGivesTheFieldBack_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("help, Esc") << "help" << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("help, Ctrl+W") << "help" << int(Qt::Key_W) << int(Qt::ControlModifier);
        QTest::newRow("solution, Esc") << "solution" << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("about, Esc") << "about" << int(Qt::Key_Escape) << int(Qt::NoModifier);
    }
    void escapeClosesAndGivesTheFieldBack() {
        QFETCH(QString, window);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Record().IsPractice = true;
        Record().TaskNumber = 1;
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowActive(MainForm));
        TEditBox* field = MainForm->AnswerField(11);
        field->setFocus();
        QWidget* opened = nullptr;
        if (window == u"help") {
            QTest::keyClick(field, Qt::Key_F1);
            opened = HelpForm;
        } else if (window == u"solution") {
            Control<QAction>(*MainForm, "SolutionItem")->trigger();
            opened = SolutionForm;
        } else {
            Control<QAction>(*MainForm, "Rlunk1")->trigger();
            opened = AboutForm;
        }
        QVERIFY(opened->isVisible());
        QVERIFY2(QTest::qWaitForWindowActive(opened), "the opened window active");
        QTRY_COMPARE(QGuiApplication::focusWindow(), opened->windowHandle());
        // As the window system gives a key: to the active window.
        QTest::keyClick(opened->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY2(!opened->isVisible(), "the window closed by the key");
        QTRY_VERIFY2(field->hasFocus(), "the keyboard back in the field it came from");
        QVERIFY(MainForm->isActiveWindow());
        QVERIFY(MainForm->isEnabled());
        QTest::qWait(50);
        QVERIFY2(!opened->isVisible(), "the window stays closed");
        QVERIFY(field->HasBevel());
        QVERIFY(m_dialogs->Texts().isEmpty());
    }

    void placedOverTheFirstWindow() {
        QWidget first;
        first.setWindowFlags(Qt::Window);
        first.setGeometry(50, 40, 1000, 800);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        SetFirstWindow(&first);
        Control<QToolButton>(*MainForm, "HelpButton")->click();
        QVERIFY(HelpForm->isVisible());
        const QRect over = first.frameGeometry();
        // Centred over it, as far as the screen's work area lets it: its title bar stays
        // on the screen (the test's screen is smaller than the help window).
        const QRect area = HelpForm->screen()->availableGeometry();
        const auto centred = [&over](QRect frame) {
            frame.moveCenter(over.center());
            return frame;
        };
        const QRect help = HelpForm->frameGeometry();
        QCOMPARE(help.topLeft(), KeptOnScreen(centred(help), area));
        QVERIFY(area.contains(help.topLeft()));
        Control<QAction>(*MainForm, "Rlunk1")->trigger();
        const QRect about = AboutForm->frameGeometry();
        QCOMPARE(about.topLeft(), KeptOnScreen(centred(about), area));
        if (area.contains(centred(about))) {
            QCOMPARE(about.center(), over.center());
        }
        AboutForm->close();
    }
};

QTEST_MAIN(TestHelpWindows)
#include "test_help_windows.moc"
