// SPDX-License-Identifier: GPL-3.0-or-later
// The help's viewer module: the program links no Qt PDF and no Qt Network; its process maps
// neither until the help is first opened, and both once it is, with the module's viewer in
// the help window; where the module is missing, broken or another plugin, the help window
// says so in the run's language and the program goes on. This test program links only what
// the program links, so its own process stands for the program's.

#include "tests/support/controls.h"
#include "app/application.h"
#include "app/start_up.h"
#include "catalogue/program_texts.h"
#include "exercise/main_form.h"
#include "help/help_form.h"
#include "help/solution_form.h"
#include "help/pdf_viewer.h"
#include "help/pdf_viewer_loader.h"
#include "signin/sign_in_form.h"
#include "ui/session_state.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

const QRegularExpression kPdfLayer(QStringLiteral("libQt6(Pdf|PdfWidgets|Network)\\.so"));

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

private:
    RunLanguage m_previous;
};

} // namespace

class TestPdfViewerModule : public QObject {
    Q_OBJECT

private slots:
    void theProgramLinksNoPdfLayer();
    void candidates_data();
    void candidates();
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

void TestPdfViewerModule::candidates_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("working");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("installed") << "/usr/lib/kalvoren"
                               << "/usr/share/kalvoren"
                               << QStringList{"/usr/lib/kalvoren/plugins/kalvoren-pdf-viewer.so",
                                              "/usr/share/kalvoren/plugins/kalvoren-pdf-viewer.so"};
    QTest::newRow("stage, started there")
        << "/b/stage"
        << "/b/stage/" << QStringList{"/b/stage/plugins/kalvoren-pdf-viewer.so"};
    QTest::newRow("no working directory")
        << "/b/stage"
        << "" << QStringList{"/b/stage/plugins/kalvoren-pdf-viewer.so"};
}

void TestPdfViewerModule::candidates() {
    QFETCH(QString, program);
    QFETCH(QString, working);
    QFETCH(QStringList, expected);
    QCOMPARE(PdfViewerModuleCandidates(program, working), expected);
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

    ProgramSession().IsPractice = true;
    ProgramSession().TaskNumber = 1;
    SignInForm->hide();
    MainForm->LoadExc(ProgramSession().TaskNumber);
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
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString module = dir.filePath(QLatin1String(PdfViewerModuleFile));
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

    const QStringList candidates{module};
    THelpForm form(THelpForm::ViewerMaker([&] { return LoadPdfViewer(candidates); }));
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
    QVERIFY2(QRegularExpression(QStringLiteral("<p style=\"color:#555\">") + reason +
                                QStringLiteral("</p>"))
                 .match(text)
                 .hasMatch(),
             qPrintable(text));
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
