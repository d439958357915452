// SPDX-License-Identifier: GPL-3.0-or-later
// The help's viewer module: the program links no Qt PDF and no Qt Network; its process maps
// neither until the help is first opened, and both once it is, with the module's viewer in
// the help window; where the module is missing, broken, another plugin or not the program's
// own, the help window says so in the run's language and the program goes on. The module is
// looked for beside the program only: a plugin of its name in the working directory is
// never loaded. This test program links only what the program links, so its own process
// stands for the program's.

#include "tests/support/controls.h"
#include "tests/support/run_access.h"
#include "app/application.h"
#include "app/start_up.h"
#include "catalogue/program_texts.h"
#include "main_window/main_form.h"
#include "help_windows/help_form.h"
#include "help_windows/solution_form.h"
#include "help_windows/pdf_viewer.h"
#include "help_windows/pdf_viewer_loader.h"
#include "sign_in_window/sign_in_form.h"
#include "session/session_state.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QRegularExpression kPdfLayer(QStringLiteral("libQt6(Pdf|PdfWidgets|Network)\\.so"));

// Whether this process has mapped a file of this path.
bool Mapped(const QString& path) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) &&
           QString::fromLocal8Bit(maps.readAll()).contains(QLatin1Char(' ') + path + u'\n');
}

// The stage's module, the one this test program was built with.
QString StageModule() {
    return PdfViewerModuleOfThisProgram().path;
}

// The libraries of the PDF layer among the files this process has mapped.
QStringList MappedPdfLayer() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return {QStringLiteral("(no /proc/self/maps)")};
    }
    QStringList found;
    for (const QString& line : QString::fromLocal8Bit(maps.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = kPdfLayer.match(line);
        if (match.hasMatch() && !found.contains(match.captured())) {
            found << match.captured();
        }
    }
    found.sort();
    return found;
}

// The libraries a binary needs, as the dynamic loader resolves them.
QString Needed(const QString& binary) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {binary});
    if (!ldd.waitForFinished(20000) || ldd.exitCode() != 0) {
        return QStringLiteral("(ldd failed)");
    }
    return QString::fromLocal8Bit(ldd.readAllStandardOutput());
}

class ProgramTexts {
public:
    explicit ProgramTexts(RunLanguage language) : m_previous(CurrentRunLanguage()) {
        SetRunLanguage(language);
    }
    ~ProgramTexts() { SetRunLanguage(m_previous); }
    Q_DISABLE_COPY_MOVE(ProgramTexts)

private:
    RunLanguage m_previous;
};

} // namespace

class TestPdfViewerModule : public QObject {
    Q_OBJECT

private slots:
    void theProgramLinksNoPdfLayer();
    void besideTheProgram_data();
    void besideTheProgram();
    void notTheProgramsOwn_data();
    void notTheProgramsOwn();
    // A plugin of the module's name in the working directory, the real one out of reach.
    void neverFromTheWorkingDirectory();
    // Runs the program's start-up in this process: last of those that need a clean one.
    void loadedAtTheFirstOpeningOfTheHelp();
    void noModuleGivesTheHelpWindowsMessage_data();
    void noModuleGivesTheHelpWindowsMessage();
};

void TestPdfViewerModule::theProgramLinksNoPdfLayer() {
    const QString program = QStringLiteral(KALVOREN_PROGRAM);
    const QString needed = Needed(program);
    QVERIFY2(needed.contains(QLatin1String("libQt6Widgets")), qPrintable(needed));
    QVERIFY2(!kPdfLayer.match(needed).hasMatch(), qPrintable(needed));
    // The module beside it brings them, each resolved.
    const QString module = QFileInfo(program).absolutePath() + QLatin1Char('/') +
                           QLatin1String(PdfViewerModuleFolder) + QLatin1Char('/') +
                           QLatin1String(PdfViewerModuleFile);
    const QString moduleNeeds = Needed(module);
    for (const char* library : {"libQt6Pdf.so", "libQt6PdfWidgets.so", "libQt6Network.so"}) {
        QVERIFY2(moduleNeeds.contains(QLatin1String(library)), qPrintable(moduleNeeds));
    }
    QVERIFY2(!moduleNeeds.contains(QLatin1String("not found")), qPrintable(moduleNeeds));
    // Nothing of the program's own code is in the module: its texts come from the program.
    QVERIFY2(!moduleNeeds.contains(QLatin1String("libkalvoren")), qPrintable(moduleNeeds));
}

void TestPdfViewerModule::besideTheProgram_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("expected");
    QTest::newRow("installed") << "/usr/lib/kalvoren/kalvoren"
                               << "/usr/lib/kalvoren/plugins/kalvoren-pdf-viewer.so";
    QTest::newRow("stage") << "/b/stage/kalvoren"
                           << "/b/stage/plugins/kalvoren-pdf-viewer.so";
    QTest::newRow("a path with . and ..") << "/b/x/../stage/./kalvoren"
                                          << "/b/stage/plugins/kalvoren-pdf-viewer.so";
}

void TestPdfViewerModule::besideTheProgram() {
    QFETCH(QString, program);
    QFETCH(QString, expected);
    const PdfViewerModulePlace place = PdfViewerModuleBeside(program);
    QCOMPARE(place.path, expected);
    QVERIFY(!place.buildTree);
    // This test program's own is the stage's module, and that is there.
    QVERIFY2(StageModule().endsWith(QStringLiteral("/stage/plugins/kalvoren-pdf-viewer.so")),
             qPrintable(StageModule()));
    QVERIFY(PdfViewerModuleOfThisProgram().buildTree);
    QVERIFY(QFileInfo(StageModule()).isFile());
}

// The real module, copied into a program folder that fails a check: refused, never mapped.
void TestPdfViewerModule::notTheProgramsOwn_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");
    QTest::newRow("module writable by others") << "module 0666"
                                               << "mode 0666";
    QTest::newRow("module writable by the group") << "module 0664"
                                                  << "mode 0664";
    QTest::newRow("module folder writable by others") << "plugins 0777"
                                                      << "mode 0777";
    QTest::newRow("program folder writable by others") << "program 01777"
                                                       << "mode 1777";
    QTest::newRow("module a symbolic link to the real one") << "link"
                                                            << "symbolic link";
    QTest::newRow("owned by nobody") << "owner"
                                     << "owner 65534";
    QTest::newRow("the builder's, outside the build tree") << "installed"
                                                           << "not the program";
}

void TestPdfViewerModule::notTheProgramsOwn() {
    QFETCH(QString, fault);
    QFETCH(QString, said);
    const ProgramTexts language(RunLanguage::English);
    if (fault == QLatin1String("owner") && ::geteuid() != 0) {
        QSKIP("only root can give a file to the user nobody");
    }
    if (fault == QLatin1String("installed") && ::geteuid() == 0) {
        QSKIP("run as root, the builder is root, whose module is the program's own");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("plugins")));
    const PdfViewerModulePlace place{
        PdfViewerModuleBeside(dir.filePath(QStringLiteral("kalvoren"))).path,
        fault != QLatin1String("installed")};
    const QByteArray module = QFile::encodeName(place.path);
    if (fault == QLatin1String("link")) {
        QVERIFY(QFile::link(StageModule(), place.path));
    } else {
        QVERIFY(QFile::copy(StageModule(), place.path));
        QCOMPARE(::chmod(module.constData(), 0755), 0);
    }
    if (fault.startsWith(QLatin1String("module "))) {
        QCOMPARE(::chmod(module.constData(), QStringView(fault).mid(7).toUInt(nullptr, 8)), 0);
    } else if (fault.startsWith(QLatin1String("plugins "))) {
        QCOMPARE(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("plugins"))).constData(),
                         QStringView(fault).mid(8).toUInt(nullptr, 8)),
                 0);
    } else if (fault.startsWith(QLatin1String("program "))) {
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(),
                         QStringView(fault).mid(8).toUInt(nullptr, 8)),
                 0);
    } else if (fault == QLatin1String("owner")) {
        QCOMPARE(::chown(module.constData(), 65534, 65534), 0);
    }
    const QString why = UntrustedModule(place);
    QVERIFY2(why.contains(said), qPrintable(why));
    THelpForm form(THelpForm::ViewerMaker([&] { return LoadPdfViewer(place); }));
    form.Viewer();
    auto* message =
        Control<QWidget>(form, "AcroPDF1")->findChild<QLabel*>(QStringLiteral("ViewerMessage"));
    QVERIFY(message);
    QVERIFY2(message->text().contains(why.toHtmlEscaped()), qPrintable(message->text()));
    QVERIFY(!Mapped(place.path));
    // Put right, the same copy is the program's own.
    if (fault != QLatin1String("installed") && fault != QLatin1String("link")) {
        QCOMPARE(::chmod(module.constData(), 0755), 0);
        QCOMPARE(
            ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("plugins"))).constData(), 0755),
            0);
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0700), 0);
        if (::geteuid() == 0) {
            QCOMPARE(::chown(module.constData(), 0, 0), 0);
        }
        QVERIFY2(UntrustedModule(place).isEmpty(), qPrintable(UntrustedModule(place)));
    }
}

void TestPdfViewerModule::neverFromTheWorkingDirectory() {
    const ProgramTexts language(RunLanguage::English);
    // A student's folder: the data files, and a plugin of the module's name (here a copy of
    // the real module, which would run inside the program as any plugin would).
    QTemporaryDir student;
    QVERIFY(student.isValid());
    QVERIFY(QDir(student.path()).mkdir(QStringLiteral("plugins")));
    const QString foreign = student.filePath(QStringLiteral("plugins/kalvoren-pdf-viewer.so"));
    QVERIFY(QFile::copy(StageModule(), foreign));
    // The program's folder, copied without its module: the real module cannot be loaded.
    QTemporaryDir programFolder;
    QVERIFY(programFolder.isValid());
    QVERIFY(QFile::copy(QStringLiteral(KALVOREN_PROGRAM),
                        programFolder.filePath(QStringLiteral("kalvoren"))));
    const PdfViewerModulePlace place =
        PdfViewerModuleBeside(programFolder.filePath(QStringLiteral("kalvoren")));
    QVERIFY(!QFileInfo::exists(place.path));

    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(student.path()));
    THelpForm form(THelpForm::ViewerMaker([&] { return LoadPdfViewer(place); }));
    PdfViewer& viewer = form.Viewer();
    QVERIFY(!viewer.LoadFile(student.filePath(QStringLiteral("Help_hu.pdf"))));
    QVERIFY(QDir::setCurrent(previous));
    auto* message =
        Control<QWidget>(form, "AcroPDF1")->findChild<QLabel*>(QStringLiteral("ViewerMessage"));
    QVERIFY(message);
    QVERIFY2(message->text().contains(Text(ProgramText::HelpViewerMissing).toHtmlEscaped()),
             qPrintable(message->text()));
    QVERIFY2(message->text().contains(place.path.toHtmlEscaped()), qPrintable(message->text()));
    QVERIFY2(!message->text().contains(foreign.toHtmlEscaped()), qPrintable(message->text()));
    QVERIFY(!Mapped(foreign));
    QCOMPARE(MappedPdfLayer(), QStringList());

    // The real program, started from the copy of its folder in the student's folder,
    // is given no module either: that is the place it looks at, and no other.
    QCOMPARE(PdfViewerModuleBeside(QStringLiteral(KALVOREN_PROGRAM)).path,
             QFileInfo(QStringLiteral(KALVOREN_PROGRAM)).absolutePath() +
                 QStringLiteral("/plugins/kalvoren-pdf-viewer.so"));
}

void TestPdfViewerModule::loadedAtTheFirstOpeningOfTheHelp() {
    QCOMPARE(MappedPdfLayer(), QStringList());
    StartUp(QStringList{"kalvoren", "--seed", "7"});
    QVERIFY(SignInForm);
    QTRY_VERIFY(MainForm && HelpForm);
    QVERIFY(QTest::qWaitForWindowExposed(SignInForm));
    // The sign-in shown and every window made: the PDF layer is not there yet.
    QCOMPARE(MappedPdfLayer(), QStringList());
    QVERIFY(!HelpForm->HasViewer());

    ExerciseRunTestAccess::Record(ProgramRun()).IsPractice = true;
    ExerciseRunTestAccess::Record(ProgramRun()).TaskNumber = 1;
    SignInForm->hide();
    MainForm->LoadExc(ExerciseRunTestAccess::Record(ProgramRun()).TaskNumber);
    MainForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    QCOMPARE(MappedPdfLayer(), QStringList());

    QTest::mouseClick(Control<QToolButton>(*MainForm, "HelpButton"), Qt::LeftButton);
    QTRY_VERIFY(HelpForm->isVisible());
    QCOMPARE(MappedPdfLayer(),
             (QStringList{"libQt6Network.so", "libQt6Pdf.so", "libQt6PdfWidgets.so"}));
    QWidget* viewer = Control<QWidget>(*HelpForm, "AcroPDF1");
    QVERIFY(viewer);
    QCOMPARE(viewer->parentWidget(), HelpForm);
    QCOMPARE(viewer->geometry(), QRect(0, 0, THelpForm::ViewerWidth, THelpForm::ViewerHeight));
    QWidget* view = viewer->findChild<QWidget*>(QStringLiteral("PdfView"));
    QVERIFY2(view, "the module's Qt PDF viewer is in the help window");
    QTRY_VERIFY(view->isVisible());
    QVERIFY(!viewer->findChild<QLabel*>(QStringLiteral("ViewerMessage"))->isVisible());

    // The worked solution has a viewer of its own in its own window (its own zoom) from the
    // same module, which is loaded once.
    const QStringList mapped = MappedPdfLayer();
    PdfViewer* first = &HelpForm->Viewer();
    Control<QAction>(*MainForm, "SolutionItem")->trigger();
    QCOMPARE(&HelpForm->Viewer(), first);
    QTRY_VERIFY(SolutionForm->isVisible());
    QVERIFY(&SolutionForm->Viewer() != first);
    QWidget* solutionView =
        Control<QWidget>(*SolutionForm, "AcroPDF1")->findChild<QWidget*>(QStringLiteral("PdfView"));
    QVERIFY2(solutionView, "the module's Qt PDF viewer is in the solution window");
    QTRY_VERIFY(solutionView->isVisible());
    QCOMPARE(MappedPdfLayer(), mapped);
}

void TestPdfViewerModule::noModuleGivesTheHelpWindowsMessage_data() {
    QTest::addColumn<QString>("content"); // "none", "text", "program", "plugin"
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("reason"); // a pattern
    for (const bool english : {false, true}) {
        const char* language = english ? "English" : "Hungarian";
        const RunLanguage run = english ? RunLanguage::English : RunLanguage::Hungarian;
        QTest::addRow("missing, %s", language)
            << "none" << english
            << QRegularExpression::escape(Text(ProgramText::HelpFileNotFound, run));
        QTest::addRow("not a library, %s", language) << "text" << english << ".+";
        QTest::addRow("a program, no plugin, %s", language) << "program" << english << ".+";
        QTest::addRow("another Qt plugin, %s", language)
            << "plugin" << english
            << QRegularExpression::escape(Text(ProgramText::HelpViewerNotModule, run));
    }
}

void TestPdfViewerModule::noModuleGivesTheHelpWindowsMessage() {
    QFETCH(QString, content);
    QFETCH(bool, english);
    QFETCH(QString, reason);
    const ProgramTexts language(english ? RunLanguage::English : RunLanguage::Hungarian);
    // In a program folder of its own that passes the checks: only the content is wrong.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("plugins")));
    const QString module = PdfViewerModuleBeside(dir.filePath(QStringLiteral("kalvoren"))).path;
    if (content == QLatin1String("text")) {
        QFile file(module);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is no shared library\n");
    } else if (content == QLatin1String("program")) {
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), module));
    } else if (content == QLatin1String("plugin")) {
        const QString offscreen = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                  QStringLiteral("/platforms/libqoffscreen.so");
        if (!QFileInfo::exists(offscreen)) {
            QSKIP("Qt's offscreen platform plugin is not where Qt says its plugins are");
        }
        QVERIFY(QFile::copy(offscreen, module));
    }

    const PdfViewerModulePlace place{module, true};
    THelpForm form(THelpForm::ViewerMaker([&] { return LoadPdfViewer(place); }));
    QVERIFY(!form.HasViewer());
    PdfViewer& viewer = form.Viewer();
    QVERIFY(!viewer.LoadFile(QDir::currentPath() + QStringLiteral("/Help_hu.pdf")));
    viewer.setCurrentPage(3);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* message =
        Control<QWidget>(form, "AcroPDF1")->findChild<QLabel*>(QStringLiteral("ViewerMessage"));
    QVERIFY(message);
    QVERIFY(message->isVisible());
    const RunLanguage run = english ? RunLanguage::English : RunLanguage::Hungarian;
    const QString text = message->text();
    QVERIFY2(text.contains(Text(ProgramText::HelpViewerMissing, run).toHtmlEscaped()),
             qPrintable(text));
    QVERIFY2(text.contains(Text(ProgramText::HelpViewerLookedIn, run).toHtmlEscaped()),
             qPrintable(text));
    QVERIFY2(text.contains(module.toHtmlEscaped()), qPrintable(text));
    // The row's reason is a pattern of its own, so the expression is the row's.
    const QRegularExpression said(QStringLiteral("<p style=\"color:#555\">") + reason +
                                  QStringLiteral("</p>"));
    const bool saidIt = said.match(text).hasMatch(); // clazy:exclude=use-static-qregularexpression
    QVERIFY2(saidIt, qPrintable(text));
    // The message fills the viewer's area; the worked solution gets the same answer.
    QCOMPARE(message->geometry(), Control<QWidget>(form, "AcroPDF1")->rect());
    QCOMPARE(Control<QWidget>(form, "AcroPDF1")->geometry(),
             QRect(0, 0, THelpForm::ViewerWidth, THelpForm::ViewerHeight));
    QVERIFY(!viewer.LoadData(QByteArray("%PDF-1.4\n")));
    QVERIFY(message->isVisible());
}

int main(int argc, char* argv[]) {
    KalvorenApplication application(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestPdfViewerModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_pdf_viewer_module.moc"
