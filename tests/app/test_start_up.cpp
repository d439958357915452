// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and the application object: the choices the command line makes, the six
// windows and what is visible after start-up, the caption of simple boxes, the safety net
// for exceptions that reach the event loop, which ways of leaving the sign-in window end
// the program, and that both ends of a run end it without asking anything.

#include "tests/support/controls.h"
#include "tests/support/recorder.h"
#include "tests/support/run_access.h"
#include "app/application.h"
#include "ui/application_title.h"
#include "ui/dialogs.h"
#include "session/quit_request.h"
#include "session/scenario_random.h"
#include "app/start_up.h"
#include "catalogue/caption_catalogue.h"
#include "finish_window/email_form.h"
#include "run/exercise_run.h"
#include "main_window/main_form.h"
#include "help_windows/about_form.h"
#include "help_windows/help_form.h"
#include "help_windows/solution_form.h"
#include "help_windows/video_help_form.h"
#include "sign_in_window/sign_in_form.h"
#include "session/session_state.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// Throws from its event handler, as a handler that forgot its guard would.
class Thrower : public QObject {
public:
    enum class Kind { Standard, Unknown };
    explicit Thrower(Kind kind) : m_kind(kind) {}
    int handled = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) {
            return QObject::event(event);
        }
        ++handled;
        if (m_kind == Kind::Standard) {
            throw std::runtime_error("Range check error");
        }
        throw 42;
    }

private:
    Kind m_kind;
};

} // namespace

Q_DECLARE_METATYPE(std::optional<std::uint64_t>)

class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void commandLine_data();
    void commandLine();
    void simpleBoxesTakeTheApplicationTitle();
    void notifyReportsEscapedExceptions_data();
    void notifyReportsEscapedExceptions();

    void startUpShowsOnlyTheSignInWindow();
    void closingTheSignInWindowEndsTheEventLoop();
    void theEndOfARunEndsTheEventLoop_data();
    void theEndOfARunEndsTheEventLoop();

private:
    // The boxes of the whole test; quit requests are the program's, except where a test
    // takes them.
    std::unique_ptr<Recorder> m_recorder;
};

void TestStartUp::initTestCase() {
    QVERIFY2(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/res/captions_hu.txt")),
             "the window tests run in the stage folder, with its data files built");
    QVERIFY(!QApplication::quitOnLastWindowClosed());
    m_recorder = std::make_unique<Recorder>();
    m_recorder->TakeQuits(false);
}

void TestStartUp::init() {
    m_recorder->requests.clear();
    SetApplicationTitle(InitialApplicationTitle);
}

void TestStartUp::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<std::optional<std::uint64_t>>("seed");
    QTest::addColumn<QString>("catalogue");

    const std::optional<std::uint64_t> none;
    QTest::newRow("nothing") << QStringList{"kalvoren"} << none << "captions_hu.txt";
    QTest::newRow("English") << QStringList{"kalvoren", "English"} << none << "captions_en.txt";
    QTest::newRow("English, then the seed") << QStringList{"kalvoren", "English", "--seed", "7"}
                                            << std::optional<std::uint64_t>(7) << "captions_en.txt";
    QTest::newRow("the seed first: Hungarian")
        << QStringList{"kalvoren", "--seed", "7", "English"} << std::optional<std::uint64_t>(7)
        << "captions_hu.txt";
    QTest::newRow("seed with equals sign")
        << QStringList{"kalvoren", "--seed=123456789012"}
        << std::optional<std::uint64_t>(123456789012ULL) << "captions_hu.txt";
    QTest::newRow("seed without value")
        << QStringList{"kalvoren", "English", "--seed"} << none << "captions_en.txt";
    QTest::newRow("seed not a number")
        << QStringList{"kalvoren", "--seed", "x7"} << none << "captions_hu.txt";
    QTest::newRow("language case differs")
        << QStringList{"kalvoren", "english"} << none << "captions_hu.txt";
}

void TestStartUp::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(std::optional<std::uint64_t>, seed);
    QFETCH(QString, catalogue);
    QCOMPARE(SeedFromArguments(arguments), seed);
    QCOMPARE(CaptionCatalogue::FileFor(arguments, QStringLiteral("/run/here")),
             QStringLiteral("/run/here/res/") + catalogue);
}

void TestStartUp::simpleBoxesTakeTheApplicationTitle() {
    Dialogs::ShowSimple(QStringLiteral("File load error."));
    SetApplicationTitle(QStringLiteral("Traffic exercise"));
    Dialogs::ShowSimple(QStringLiteral("second"));
    QCOMPARE(m_recorder->requests.size(), std::size_t(2));
    QCOMPARE(m_recorder->requests[0].caption, QStringLiteral("Kalvoren - Számítógépes feladat"));
    QCOMPARE(m_recorder->requests[1].caption, QStringLiteral("Traffic exercise"));
    QCOMPARE(m_recorder->requests[1].buttons, Dialogs::Buttons::Ok);
    // Kept out of the display name, which Qt would append to every window title.
    QVERIFY(QGuiApplication::applicationDisplayName() != QStringLiteral("Traffic exercise"));
}

void TestStartUp::notifyReportsEscapedExceptions_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("posted");
    QTest::addColumn<QString>("report");
    QTest::newRow("standard, sent") << int(Thrower::Kind::Standard) << false << "Range check error";
    QTest::newRow("standard, posted")
        << int(Thrower::Kind::Standard) << true << "Range check error";
    QTest::newRow("unknown, posted") << int(Thrower::Kind::Unknown) << true << "Ismeretlen hiba.";
}

void TestStartUp::notifyReportsEscapedExceptions() {
    QFETCH(int, kind);
    QFETCH(bool, posted);
    QFETCH(QString, report);
    Thrower thrower(static_cast<Thrower::Kind>(kind));
    if (posted) {
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(&thrower);
    } else {
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &event);
    }
    QCOMPARE(thrower.handled, 1);
    QCOMPARE(m_recorder->requests.size(), std::size_t(1));
    QCOMPARE(m_recorder->requests[0].text, report);
    QCOMPARE(m_recorder->requests[0].caption, InitialApplicationTitle);

    // The program goes on: the next event is delivered as usual.
    QEvent again(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &again);
    QCOMPARE(thrower.handled, 2);
}

void TestStartUp::startUpShowsOnlyTheSignInWindow() {
    m_recorder->TakeQuits(true);
    m_recorder->quits = 0;
    StartUp(QStringList{"kalvoren", "--seed", "99"});

    // The sign-in window comes first; the others follow its first frame.
    QVERIFY(SignInForm);
    QVERIFY(!MainForm);
    QTRY_VERIFY(MainForm);
    QVERIFY(SignInForm && MainForm && EMailForm && AboutForm && HelpForm && SolutionForm &&
            VideoHelpForm);
    QVERIFY2(m_recorder->requests.empty(),
             m_recorder->requests.empty() ? "" : qPrintable(m_recorder->requests[0].text));
    QVERIFY(SignInForm->isVisible());
    for (const QWidget* hidden : std::initializer_list<const QWidget*>{
             MainForm, EMailForm, AboutForm, HelpForm, SolutionForm, VideoHelpForm}) {
        QVERIFY(hidden->isWindow());
        QVERIFY(!hidden->isVisible());
    }
    // The sign-in window's creation loaded the catalogue and took its title.
    QCOMPARE(ApplicationTitle(), Captions.Line(3));
    QCOMPARE(SignInForm->windowTitle(), Captions.Line(6));

    const QRect area = SignInForm->screen()->availableGeometry();
    QCOMPARE(SignInForm->pos(),
             QPoint(area.x() + (area.width() - 418) / 2, area.y() + (area.height() - 591) / 2));

    // --seed fixed the stream the run draws its first scenario from.
    auto* source = dynamic_cast<EngineRandomSource*>(&ExerciseRunTestAccess::Random(ProgramRun()));
    QVERIFY(source);
    QVERIFY(source->isFixed());

    // Hiding the sign-in window is no reason to end; closing it is.
    SignInForm->hide();
    QCOMPARE(m_recorder->quits, 0);
    SignInForm->show();
    QVERIFY(SignInForm->close());
    QCOMPARE(m_recorder->quits, 1);
    m_recorder->TakeQuits(false);
}

void TestStartUp::closingTheSignInWindowEndsTheEventLoop() {
    QVERIFY(SignInForm);
    SignInForm->show();
    bool ranAfterHiding = false;
    // The real quit request, inside the real event loop: hiding keeps it running, closing
    // ends it.
    QTimer::singleShot(0, SignInForm, [&ranAfterHiding] {
        SignInForm->hide();
        QTimer::singleShot(0, SignInForm, [&ranAfterHiding] {
            ranAfterHiding = true;
            SignInForm->show();
            SignInForm->close();
        });
    });
    // Only a guard against hanging when the quit request is lost; it fails the test.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    const int result = QCoreApplication::exec();
    QVERIFY2(result == 0, "the event loop did not end within 5 s of closing the sign-in window");
    QVERIFY(ranAfterHiding);
}

// The real quit request inside the real event loop, after the last task: the practice
// ending once its message is closed (the main window still shown), and the finish
// window's exit button (the finish window refuses every other close). Neither may be taken
// for a student closing a window: no exit confirmation, and the program ends.
void TestStartUp::theEndOfARunEndsTheEventLoop_data() {
    QTest::addColumn<bool>("practice");
    QTest::newRow("practice ending") << true;
    QTest::newRow("exit button of the finish window") << false;
}

void TestStartUp::theEndOfARunEndsTheEventLoop() {
    QFETCH(bool, practice);
    QVERIFY(SignInForm && MainForm && EMailForm);
    SignInForm->hide();
    MainForm->show();
    SessionState& record = ExerciseRunTestAccess::Record(ProgramRun());
    record.IsPractice = practice;
    record.StudentName = QStringLiteral("Abcd Efgh");
    record.NeptunCode = QStringLiteral("X1Y2Z3");
    record.TaskNumber = 9;
    QTimer::singleShot(0, &ProgramRun(), [practice] {
        ProgramRun().endRun();
        if (!practice) {
            QVERIFY(EMailForm->isVisible());
            Control<QPushButton>(*EMailForm, "ExitButton")->click();
        }
    });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    const int result = QCoreApplication::exec();
    MainForm->hide();
    EMailForm->hide();
    QVERIFY2(result == 0, "the event loop did not end within 5 s of the end of the run");
    // Only the practice run's final message; no "do you really want to quit?".
    QCOMPARE(m_recorder->requests.size(), std::size_t(practice ? 1 : 0));
    if (practice) {
        QVERIFY(m_recorder->requests[0].text.startsWith(Captions.Line(88)));
    }
}

int main(int argc, char* argv[]) {
    KalvorenApplication application(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestStartUp test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_start_up.moc"
