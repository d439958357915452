// SPDX-License-Identifier: GPL-3.0-or-later
// The program started from any folder: the working directory when it holds the data files,
// else the folder beside the program (the stage folder), else the installed data folder
// beside the installed program; where none has them, it says once where it looked, in the
// run's language.
//
// The choice is checked as a table on folders made for each row; the whole start-up is
// checked by a copy of this program placed as the program would be (in a copied stage
// folder, or installed under a prefix) and started from another folder, one process per
// case, as a student starts it.

#include "tests/support/controls.h"
#include "tests/support/recorder.h"

#include "app/application.h"
#include "app/data_folder.h"
#include "app/start_up.h"
#include "ui/dialogs.h"
#include "catalogue/caption_catalogue.h"
#include "main_window/main_form.h"
#include "help_windows/about_form.h"
#include "sign_in_window/sign_in_form.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <vector>

namespace {

const char* const kChildExpects = "KALVOREN_DATA_FOLDER_EXPECTS";

// A res/ folder of the given files; "data" is the whole set a folder needs.
void MakeRes(const QString& folder, const QStringList& files) {
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/res")));
    for (const QString& name : files) {
        QFile file(folder + QStringLiteral("/res/") + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
}

const QStringList kData = {"captions_hu.txt", "captions_en.txt", "Feladat1.bmp", "Feladat2.bmp",
                           "Feladat3.bmp"};

// Copies the stage folder's data files (everything but the programs) to a new folder.
void CopyStageData(const QString& stage, const QString& target) {
    QDirIterator it(stage, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).isExecutable()) {
            continue;
        }
        const QString relative = QDir(stage).relativeFilePath(path);
        QDir(target).mkpath(QFileInfo(relative).path());
        QVERIFY(QFile::copy(path, target + QLatin1Char('/') + relative));
    }
}

// This program, copied to be started from elsewhere.
void CopyThisProgram(const QString& folder) {
    QVERIFY(QDir().mkpath(folder));
    const QString copy = folder + QStringLiteral("/kalvoren");
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QVERIFY(QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner));
}

} // namespace

class TestDataFolder : public QObject {
    Q_OBJECT

private slots:
    // The folder chosen among the working directory, the program's folder and the
    // installed data folder, each laid out as the row says.
    void choice_data();
    void choice();
    // The whole start-up from another folder, in a process of its own.
    void startsFromAnyFolder_data();
    void startsFromAnyFolder();
    // The part of startsFromAnyFolder that runs in the started copy.
    void child();
};

void TestDataFolder::choice_data() {
    QTest::addColumn<QStringList>("working");   // the files of its res/; "-" no res/ at all
    QTest::addColumn<QStringList>("program");   // beside the program
    QTest::addColumn<QStringList>("installed"); // in ../../share/kalvoren of the program
    QTest::addColumn<int>("chosen");            // 0, 1, 2 as above, -1 none
    const QStringList none{"-"};
    const QStringList empty;
    const QStringList captionsOnly{"captions_hu.txt", "captions_en.txt"};
    QTest::newRow("the working directory holds the data") << kData << kData << none << 0;
    QTest::newRow("no res/ here: the stage beside the program") << none << kData << none << 1;
    QTest::newRow("the repository's root: captions only") << captionsOnly << kData << none << 1;
    QTest::newRow("installed") << none << none << kData << 2;
    QTest::newRow("installed, started from a folder with a stray res/")
        << empty << none << kData << 2;
    QTest::newRow("the English captions only, Hungarian run")
        << QStringList{"captions_en.txt", "Feladat1.bmp", "Feladat2.bmp", "Feladat3.bmp"} << kData
        << none << 1;
    // Nowhere complete: the first with a res/ folder, whose missing files are then told.
    QTest::newRow("broken here, nothing elsewhere") << captionsOnly << none << none << 0;
    QTest::newRow("broken beside the program") << none << captionsOnly << none << 1;
    QTest::newRow("nothing anywhere") << none << none << none << -1;
}

void TestDataFolder::choice() {
    QFETCH(QStringList, working);
    QFETCH(QStringList, program);
    QFETCH(QStringList, installed);
    QFETCH(int, chosen);
    QTemporaryDir root;
    const QStringList folders = {root.filePath(QStringLiteral("work")),
                                 root.filePath(QStringLiteral("prefix/lib/kalvoren")),
                                 root.filePath(QStringLiteral("prefix/share/kalvoren"))};
    const QList<QStringList> layouts = {working, program, installed};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(QDir().mkpath(folders[i]));
        if (layouts[i] != QStringList{"-"}) {
            MakeRes(folders[i], layouts[i]);
        }
    }
    const QStringList candidates = DataFolderCandidates(folders[0], folders[1]);
    QCOMPARE(candidates, folders);
    const DataFolderSearch search = FindDataFolder(candidates, QStringLiteral("captions_hu.txt"));
    QCOMPARE(search.lookedIn, folders);
    QCOMPARE(search.folder, chosen < 0 ? QString() : folders[chosen]);
}

void TestDataFolder::startsFromAnyFolder_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("english");
    QTest::newRow("stage copy, started from a folder without res/") << "stage" << false;
    QTest::newRow("stage copy, started from the repository's root") << "repository" << false;
    QTest::newRow("installed, started from the home folder") << "installed" << true;
    QTest::newRow("no data anywhere, Hungarian run") << "nowhere" << false;
    QTest::newRow("no data anywhere, English run") << "nowhere" << true;
}

void TestDataFolder::startsFromAnyFolder() {
    QFETCH(QString, layout);
    QFETCH(bool, english);
    if (qEnvironmentVariableIsSet(kChildExpects)) {
        QSKIP("the child runs child() only");
    }
    const QString stage = qEnvironmentVariable("KALVOREN_STAGE_DIR");
    QVERIFY(!stage.isEmpty());
    QTemporaryDir root;
    const QString elsewhere = root.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(elsewhere));
    QString programFolder;
    QString expected;
    if (layout == QStringLiteral("stage") || layout == QStringLiteral("repository")) {
        programFolder = root.filePath(QStringLiteral("build/stage"));
        CopyStageData(stage, programFolder);
        expected = programFolder;
        if (layout == QStringLiteral("repository")) {
            // The sources' res/ holds the caption files, but no picture.
            MakeRes(elsewhere, {"captions_hu.txt", "captions_en.txt"});
        }
    } else if (layout == QStringLiteral("installed")) {
        programFolder = root.filePath(QStringLiteral("usr/lib/kalvoren"));
        expected = root.filePath(QStringLiteral("usr/share/kalvoren"));
        CopyStageData(stage, expected);
    } else {
        programFolder = root.filePath(QStringLiteral("bin"));
    }
    CopyThisProgram(programFolder);
    if (QTest::currentTestFailed()) {
        return;
    }

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildExpects),
                       expected.isEmpty() ? QStringLiteral("-") : expected);
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(elsewhere);
    child.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments;
    if (english) {
        arguments << QStringLiteral("English");
    }
    arguments << QStringLiteral("child");
    child.start(programFolder + QStringLiteral("/kalvoren"), arguments);
    QVERIFY(child.waitForStarted());
    const bool finished = child.waitForFinished(30000);
    if (!finished) {
        child.kill();
        child.waitForFinished(2000);
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(finished,
             qPrintable(QStringLiteral("the program did not end within 30 s:\n") + output));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("PASS   : TestDataFolder::child()")),
             qPrintable(output));
    if (expected.isEmpty()) {
        // Said once on the standard error too, with the folders it looked in.
        const QString said = english ? QStringLiteral("kalvoren: The program's data files")
                                     : QStringLiteral("kalvoren: A program adatfájljai");
        QCOMPARE(output.count(said), 1);
        QVERIFY2(output.contains(QDir::cleanPath(elsewhere)), qPrintable(output));
    }
}

void TestDataFolder::child() {
    if (!qEnvironmentVariableIsSet(kChildExpects)) {
        QSKIP("started by startsFromAnyFolder");
    }
    const QString expected = qEnvironmentVariable(kChildExpects);
    const bool english = QCoreApplication::arguments().value(1) == QStringLiteral("English");
    Recorder recorder;
    const QString started = QDir::currentPath();
    StartUp(QCoreApplication::arguments());
    QVERIFY(SignInForm);
    QTRY_VERIFY_WITH_TIMEOUT(MainForm, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(AboutForm, 60000);
    // Qt's own texts, the buttons of the message boxes among them, follow the run too.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
             english ? QStringLiteral("Cancel") : QStringLiteral("Mégse"));
    if (expected != QStringLiteral("-")) {
        // Everything read from the data folder, which is now the working directory.
        QCOMPARE(QDir::currentPath(), expected);
        QVERIFY2(recorder.requests.empty(), qPrintable(recorder.Texts().join(QLatin1Char('\n'))));
        QCOMPARE(Captions.Line(2), english ? QStringLiteral("_en") : QStringLiteral("_hu"));
        QVERIFY(!Control<QLabel>(*SignInForm, "TitleImage")->pixmap().isNull());
        QVERIFY(!Control<QLabel>(*MainForm, "MainImage")->pixmap().isNull());
        QVERIFY(!Control<QLabel>(*AboutForm, "AboutImage")->pixmap().isNull());
        return;
    }
    // Nowhere: one box says where it looked, in the run's language, before the catalogue's
    // own failure is told; the program stays in the folder it was started in.
    QCOMPARE(QDir::currentPath(), started);
    const QStringList boxes = recorder.Texts();
    QVERIFY(boxes.size() >= 2);
    const QString program = QCoreApplication::applicationDirPath();
    const QString installed = QDir::cleanPath(program + QStringLiteral("/../../share/kalvoren"));
    const QString heading = english ? QStringLiteral("The program's data files (the folder res "
                                                     "with the captions and the pictures) were "
                                                     "not found. The program looked for them in "
                                                     "these folders:")
                                    : QStringLiteral("A program adatfájljai (a res mappa a "
                                                     "feliratokkal és a képekkel) nem "
                                                     "találhatók. A program ezekben a mappákban "
                                                     "kereste őket:");
    QCOMPARE(boxes[0], QStringList({heading, started, program, installed}).join(u'\n'));
    QCOMPARE(boxes[1], QStringLiteral("File load error."));
    int looked = 0;
    for (const QString& box : boxes) {
        looked += box.startsWith(heading.left(20)) ? 1 : 0;
    }
    QCOMPARE(looked, 1);
}

int main(int argc, char* argv[]) {
    KalvorenApplication application(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    // A started copy may be given the program's first argument, "English", which is the
    // program's and not the test runner's.
    std::vector<char*> arguments(argv, argv + argc);
    if (arguments.size() > 1 && std::strcmp(arguments[1], "English") == 0) {
        arguments.erase(arguments.begin() + 1);
    }
    TestDataFolder test;
    return QTest::qExec(&test, static_cast<int>(arguments.size()), arguments.data());
}

#include "test_data_folder.moc"
