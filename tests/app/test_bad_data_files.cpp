// SPDX-License-Identifier: GPL-3.0-or-later
// The real start-up in a working directory whose data files are broken: no res/ folder, a
// catalogue that is empty, too short, binary garbage, 50 MB long or with a line of
// 100 000 characters, pictures that are missing, truncated, empty or not BMP files, and a
// help document that is missing, truncated or no PDF. Every case must leave the program
// running: the boxes it shows are those expected, the sign-in window is up, a practice
// sign-in works as far as the catalogue allows, and in the help cases the help button
// opens the help window, which shows the document or says why it cannot.
//
// Each case runs in a process of its own (this program, started again for one row), so a
// crash or a hang is that row's failure and the start-up runs on untouched globals, as
// it does when a student starts the program. The table of cases is kCases below.

#include "tests/support/controls.h"
#include "tests/support/recorder.h"
#include "tests/support/stage.h"

#include "app/application.h"
#include "ui/application_title.h"
#include "ui/dialogs.h"
#include "session/quit_request.h"
#include "app/start_up.h"
#include "catalogue/caption_catalogue.h"
#include "main_window/main_form.h"
#include "help_windows/help_form.h"
#include "help_windows/pdf_viewer.h"
#include "help_windows/pdf_viewer_loader.h"
#include "sign_in_window/sign_in_form.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <functional>

namespace {

const char* const kChildCase = "KALVOREN_BAD_DATA_CASE";
constexpr qsizetype kGarbageSize = qsizetype(64) * 1024;
constexpr qsizetype kLongCatalogueSize = qsizetype(50) * 1024 * 1024;

QString Res(const QString& dir, const QString& name) {
    return dir + QStringLiteral("/res/") + name;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The lines of the shipped Hungarian catalogue, without their ends.
QList<QByteArray> CatalogueLines(const QString& dir) {
    return CaptionCatalogue::SplitLines(ReadAll(Res(dir, QStringLiteral("captions_hu.txt"))));
}

void WriteCatalogue(const QString& dir, const QList<QByteArray>& lines) {
    WriteAll(Res(dir, QStringLiteral("captions_hu.txt")), lines.join("\r\n") + "\r\n");
}

// Bytes of a fixed pseudo-random stream; without NUL bytes when asked.
QByteArray Garbage(qsizetype size, bool withNul) {
    QByteArray bytes(size, Qt::Uninitialized);
    std::uint32_t state = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        char c = static_cast<char>(state >> 24);
        if (!withNul && c == '\0') {
            c = '\x01';
        }
        bytes[i] = c;
    }
    return bytes;
}

void ReplaceLine(const QString& dir, int line, const QByteArray& text) {
    QList<QByteArray> lines = CatalogueLines(dir);
    QVERIFY(lines.size() > line);
    lines[line] = text;
    WriteCatalogue(dir, lines);
}

enum class PictureFault { Missing, Truncated, Empty, NotBmp };

void BreakPicture(const QString& path, PictureFault fault) {
    switch (fault) {
    case PictureFault::Missing:
        QVERIFY(QFile::remove(path));
        break;
    case PictureFault::Truncated: {
        // The header and the first rows stay; the rest of the pixels is cut off.
        const QByteArray bytes = ReadAll(path);
        QVERIFY(bytes.size() > 4096);
        WriteAll(path, bytes.left(bytes.size() / 3));
        break;
    }
    case PictureFault::Empty:
        WriteAll(path, QByteArray());
        break;
    case PictureFault::NotBmp: {
        // A real picture, but a PNG file under the BMP name.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(path, "PNG"));
        break;
    }
    }
}

struct Case {
    QByteArray name;
    std::function<void(const QString& dir)> prepare;
    // The texts of the boxes shown until the hidden windows exist, as patterns.
    QStringList startUpBoxes;
    // The sign-in window carries the catalogue's texts (else its design texts).
    bool signInTexts;
    // A practice sign-in shows the main window; the boxes its OK click shows.
    bool practiceSignsIn;
    QStringList okBoxes;
    bool titlePicture;
    bool exercisePicture;
    // The help button is pressed in the main window of the practice run; the help window's
    // message, as a pattern, or empty when it shows the document's pages.
    bool opensHelp = false;
    QString helpMessage = {};
};

QString Exactly(const QString& text) {
    return QRegularExpression::anchoredPattern(QRegularExpression::escape(text));
}
// The runs are Hungarian: every box says it in Hungarian, the catalogue's texts and the
// program's own alike.
QString NoLine(int line, int count) {
    return Exactly(QStringLiteral("A feliratok %1. sora nem létezik (a feliratfájl %2 sort "
                                  "tartalmaz).")
                       .arg(line)
                       .arg(count));
}
// The same for a catalogue of a few lines, however many.
QString NoLineOfFew(int line) {
    return QStringLiteral("^A feliratok %1\\. sora nem létezik \\(a feliratfájl [0-9] sort "
                          "tartalmaz\\)\\.$")
        .arg(line);
}
// A picture whose file is missing, and one that is there but cannot be read; the path as a
// pattern.
QString CannotOpen(const QString& path) {
    return QStringLiteral("^A\\(z\\) \"") + path + QStringLiteral("\" fájl nem nyitható meg\\.$");
}
QString Unreadable(const QString& path) {
    return QStringLiteral("^A\\(z\\) \"") + path + QStringLiteral("\" kép nem olvasható\\.$");
}
QString TitleCannotOpen() {
    return CannotOpen(QStringLiteral(".*/res/Titlekicsi_hu\\.bmp"));
}
QString TitleUnreadable() {
    return Unreadable(QStringLiteral(".*/res/Titlekicsi_hu\\.bmp"));
}
// The help window's message for the document of the Hungarian run.
QString HelpMessage(const QString& reason) {
    return QStringLiteral("^<p style=\"font-size:15pt\"><b>Fájlbetöltési hiba\\.</b></p><p>.*/"
                          "Help_hu\\.pdf</p><p style=\"color:#555\">") +
           QRegularExpression::escape(reason) + QStringLiteral("</p>$");
}
// The about window's picture, named with line 2 like the title picture.
QString AboutCannotOpen() {
    return CannotOpen(QStringLiteral(".*/res/about.*\\.bmp"));
}
QString ExercisePicture(PictureFault fault) {
    const QString path = QStringLiteral(".*/res/Feladat1\\.bmp");
    return fault == PictureFault::Missing ? CannotOpen(path) : Unreadable(path);
}

// Where a program started here looked for its data: this folder, the program's own, the
// installed data folder beside that one.
QString LookedIn() {
    return QStringLiteral("^A program adatfájljai \\(a res mappa a feliratokkal és a képekkel\\) "
                          "nem találhatók\\. A program ezekben a mappákban kereste őket:\n"
                          "[^\n]*/test_bad_data_files-[^\n]*\n[^\n]*/tests/app\n"
                          "[^\n]*/share/kalvoren$");
}

// The one table of cases.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = [] {
        std::vector<Case> list;
        const QString fileLoadError = Exactly(QStringLiteral("File load error."));

        // The catalogue cannot be read or holds nothing: the sign-in window keeps its
        // design texts (stopped at line 2), the main window's creation stops at line 3, the
        // about window's at line 2 (its picture's name), and OK stops before the main
        // window is shown.
        // Nor is there one beside this program or in an installed data folder: the program
        // says once where it looked, then goes on as without a catalogue.
        list.push_back({"no res folder",
                        [](const QString& dir) {
                            QVERIFY(QDir(dir + QStringLiteral("/res")).removeRecursively());
                        },
                        {LookedIn(), fileLoadError, NoLine(2, 0), NoLine(3, 0), NoLine(2, 0)},
                        false,
                        false,
                        {NoLine(5, 0)},
                        false,
                        false});
        list.push_back({"catalogue empty",
                        [](const QString& dir) {
                            WriteAll(Res(dir, QStringLiteral("captions_hu.txt")), QByteArray());
                        },
                        {NoLine(2, 0), NoLine(3, 0), NoLine(2, 0)},
                        false,
                        false,
                        {NoLine(5, 0)},
                        false,
                        false});
        // Line 88 is read only at the end of a run.
        list.push_back(
            {"catalogue of 88 lines",
             [](const QString& dir) { WriteCatalogue(dir, CatalogueLines(dir).mid(0, 88)); },
             {},
             true,
             true,
             {},
             true,
             true});
        // Garbage with NUL bytes ends at the first of them, after a line or two.
        list.push_back({"catalogue of binary garbage",
                        [](const QString& dir) {
                            const QByteArray garbage = Garbage(kGarbageSize, true);
                            WriteAll(Res(dir, QStringLiteral("captions_hu.txt")), garbage);
                            QVERIFY(CaptionCatalogue::SplitLines(garbage).size() < 3);
                        },
                        {NoLineOfFew(2), NoLineOfFew(3), NoLineOfFew(2)},
                        false,
                        false,
                        {NoLineOfFew(5)},
                        false,
                        false});
        // Without NUL bytes it is hundreds of lines of nonsense: every text is garbage,
        // the title picture's name too.
        list.push_back(
            {"catalogue of binary garbage without NUL",
             [](const QString& dir) {
                 const QByteArray garbage = Garbage(kGarbageSize, false);
                 WriteAll(Res(dir, QStringLiteral("captions_hu.txt")), garbage);
                 QVERIFY(CaptionCatalogue::SplitLines(garbage).size() > 89);
             },
             {CannotOpen(QStringLiteral(".*/res/Titlekicsi.*\\.bmp")), AboutCannotOpen()},
             true,
             true,
             {},
             false,
             true});
        list.push_back({"catalogue of 50 MB",
                        [](const QString& dir) {
                            QList<QByteArray> lines = CatalogueLines(dir);
                            QByteArray bytes = lines.join("\r\n") + "\r\n";
                            const QByteArray filler(78, 'x');
                            while (bytes.size() < kLongCatalogueSize) {
                                bytes += filler + "\r\n";
                            }
                            WriteAll(Res(dir, QStringLiteral("captions_hu.txt")), bytes);
                        },
                        {},
                        true,
                        true,
                        {},
                        true,
                        true});
        // A centred label of the sign-in window, the main window's caption and its
        // kind-1 instruction, each 100 000 characters long.
        for (const int line : {9, 3, 58}) {
            list.push_back(
                {line == 9   ? "line 9 of 100 000 characters"
                 : line == 3 ? "line 3 of 100 000 characters"
                             : "line 58 of 100 000 characters",
                 [line](const QString& dir) { ReplaceLine(dir, line, QByteArray(100000, 'W')); },
                 {},
                 true,
                 true,
                 {},
                 true,
                 true});
        }
        // Line 2 goes into the file names: the title picture's name is too long to exist.
        list.push_back({"line 2 of 100 000 characters",
                        [](const QString& dir) { ReplaceLine(dir, 2, QByteArray(100000, 'W')); },
                        {CannotOpen(QStringLiteral(".*/res/TitlekicsiW{50000}W{50000}\\.bmp")),
                         CannotOpen(QStringLiteral(".*/res/aboutW{50000}W{50000}\\.bmp"))},
                        true,
                        true,
                        {},
                        false,
                        true});

        // The title picture: the window's texts are in place before the failure is told.
        const std::pair<PictureFault, const char*> faults[] = {
            {PictureFault::Missing, "missing"},
            {PictureFault::Truncated, "truncated"},
            {PictureFault::Empty, "zero bytes"},
            {PictureFault::NotBmp, "not a BMP"},
        };
        for (const auto& [fault, what] : faults) {
            list.push_back(
                {QByteArray("title picture ") + what,
                 [fault = fault](const QString& dir) {
                     BreakPicture(Res(dir, QStringLiteral("Titlekicsi_hu.bmp")), fault);
                 },
                 {fault == PictureFault::Missing ? TitleCannotOpen() : TitleUnreadable()},
                 true,
                 true,
                 {},
                 false,
                 true});
        }
        // The exercise picture of kind 1, loaded by the main window's creation.
        for (const auto& [fault, what] : faults) {
            list.push_back({QByteArray("exercise picture ") + what,
                            [fault = fault](const QString& dir) {
                                BreakPicture(Res(dir, QStringLiteral("Feladat1.bmp")), fault);
                            },
                            {ExercisePicture(fault)},
                            true,
                            true,
                            {},
                            true,
                            false});
        }

        // The help document, read only when the help button is pressed.
        const QString helpPath = QStringLiteral("Help_hu.pdf");
        list.push_back({"help document as shipped",
                        [](const QString&) {},
                        {},
                        true,
                        true,
                        {},
                        true,
                        true,
                        true,
                        QString()});
        list.push_back(
            {"help document missing",
             [helpPath](const QString& dir) { QVERIFY(QFile::remove(dir + u'/' + helpPath)); },
             {},
             true,
             true,
             {},
             true,
             true,
             true,
             HelpMessage(QStringLiteral("A fájl nem létezik, vagy nem olvasható."))});
        list.push_back({"help document truncated",
                        [helpPath](const QString& dir) {
                            // The header and the first objects stay; the pages' contents,
                            // the cross-reference table and the trailer are cut off.
                            const QString path = dir + u'/' + helpPath;
                            const QByteArray bytes = ReadAll(path);
                            QVERIFY(bytes.startsWith("%PDF-") && bytes.size() > 4096);
                            WriteAll(path, bytes.left(bytes.size() / 3));
                        },
                        {},
                        true,
                        true,
                        {},
                        true,
                        true,
                        true,
                        HelpMessage(QStringLiteral("A fájl nem PDF-dokumentum, vagy sérült."))});
        list.push_back({"help document not a PDF",
                        [helpPath](const QString& dir) {
                            // A picture of the program under the document's name.
                            const QString path = dir + u'/' + helpPath;
                            QVERIFY(QFile::remove(path));
                            QVERIFY(QFile::copy(Res(dir, QStringLiteral("Feladat1.bmp")), path));
                        },
                        {},
                        true,
                        true,
                        {},
                        true,
                        true,
                        true,
                        HelpMessage(QStringLiteral("A fájl nem PDF-dokumentum, vagy sérült."))});
        return list;
    }();
    return cases;
}

bool Matches(const QStringList& patterns, const QStringList& texts) {
    if (patterns.size() != texts.size()) {
        return false;
    }
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!QRegularExpression(patterns[i]).match(texts[i]).hasMatch()) {
            return false;
        }
    }
    return true;
}

QString Shorten(const QString& text) {
    return text.size() > 300 ? text.left(150) + QStringLiteral(" ... ") + text.right(150) : text;
}

QString Describe(const QStringList& texts) {
    QStringList shown;
    for (const QString& text : texts) {
        shown << QLatin1Char('"') + Shorten(text) + QLatin1Char('"');
    }
    return QLatin1Char('[') + shown.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

class TestBadDataFiles : public QObject {
    Q_OBJECT

private slots:
    void startUp_data();
    void startUp();

private:
    void RunCase(const Case& c);
};

void TestBadDataFiles::startUp_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        QTest::newRow(Cases()[i].name.constData()) << static_cast<int>(i);
    }
}

void TestBadDataFiles::startUp() {
    QFETCH(int, index);
    const Case& c = Cases()[static_cast<std::size_t>(index)];
    if (qEnvironmentVariableIsSet(kChildCase)) {
        RunCase(c);
        return;
    }
    // This process only starts the case and judges how its process ended.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildCase), QString::number(index));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("startUp:") + QString::fromUtf8(c.name)});
    QVERIFY(child.waitForStarted());
    const bool finished = child.waitForFinished(30000);
    if (!finished) {
        child.kill();
        child.waitForFinished(2000);
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("shows: "))) {
            qInfo().noquote() << line.mid(line.indexOf(QStringLiteral("shows: ")));
        }
    }
    QVERIFY2(finished,
             qPrintable(QStringLiteral("the program did not end within 30 s:\n") + output));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit,
             qPrintable(QStringLiteral("the program crashed:\n") + output));
    QVERIFY2(child.exitCode() == 0, qPrintable(output));
}

void TestBadDataFiles::RunCase(const Case& c) {
    // The stage folder's data files (everything but the programs), with the help's viewer
    // module, which the help window finds in its working directory.
    Stage::Options options;
    options.copyOf = QDir::currentPath();
    options.programs = {QLatin1String(PdfViewerModuleFile)};
    const Stage stage(options);
    QVERIFY(stage.Copied());
    c.prepare(stage.Path());
    if (QTest::currentTestFailed()) {
        return;
    }
    QVERIFY(QDir::setCurrent(stage.Path()));

    Recorder recorder;
    // Every box of these failures is a simple one: OK alone, the application title of that
    // moment as its caption.
    QStringList wrongBoxes;
    recorder.onShow = [&wrongBoxes](const Dialogs::Request& request) {
        if (request.caption != ApplicationTitle() || request.buttons != Dialogs::Buttons::Ok) {
            wrongBoxes << request.text;
        }
    };

    StartUp(QCoreApplication::arguments());
    QVERIFY(SignInForm);
    QTRY_VERIFY_WITH_TIMEOUT(MainForm, 60000);
    QVERIFY(SignInForm->isVisible());
    qInfo().noquote() << "shows: start-up boxes" << Describe(recorder.Texts());
    qInfo().noquote() << "shows: sign-in window" << Shorten(SignInForm->windowTitle()) << "/"
                      << Shorten(Control<QLabel>(*SignInForm, "TitleLabel1")->text())
                      << "/ title picture"
                      << (Control<QLabel>(*SignInForm, "TitleImage")->pixmap().isNull() ? "none"
                                                                                        : "shown");
    QVERIFY2(Matches(c.startUpBoxes, recorder.Texts()), qPrintable(Describe(recorder.Texts())));

    if (c.signInTexts) {
        QCOMPARE(SignInForm->windowTitle(), Captions.Line(6));
        QCOMPARE(Control<QLabel>(*SignInForm, "TitleLabel1")->text(), Captions.Line(9));
        QCOMPARE(ApplicationTitle(), Captions.Line(3));
    } else {
        QCOMPARE(SignInForm->windowTitle(), QStringLiteral("Bejelentkezés"));
        QCOMPARE(ApplicationTitle(), InitialApplicationTitle);
    }
    QCOMPARE(!Control<QLabel>(*SignInForm, "TitleImage")->pixmap().isNull(), c.titlePicture);
    QCOMPARE(!Control<QLabel>(*MainForm, "MainImage")->pixmap().isNull(), c.exercisePicture);

    // The student goes on: practice, OK.
    recorder.requests.clear();
    QTest::mouseClick(Control<QRadioButton>(*SignInForm, "GyakorlasRButton"), Qt::LeftButton);
    QVERIFY(Control<QRadioButton>(*SignInForm, "GyakorlasRButton")->isChecked());
    QVERIFY(Control<QPushButton>(*SignInForm, "OkButton")->isEnabled());
    QTest::mouseClick(Control<QPushButton>(*SignInForm, "OkButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    qInfo().noquote() << "shows: after OK" << Describe(recorder.Texts()) << "main window"
                      << (MainForm->isVisible() ? "shown" : "not shown");
    QVERIFY2(Matches(c.okBoxes, recorder.Texts()), qPrintable(Describe(recorder.Texts())));
    QCOMPARE(MainForm->isVisible(), c.practiceSignsIn);
    QCOMPARE(SignInForm->isVisible(), !c.practiceSignsIn);
    if (c.practiceSignsIn) {
        QCOMPARE(Control<QPushButton>(*MainForm, "NextButton")->text(), Captions.Line(76));
        QVERIFY(!Control<QPushButton>(*MainForm, "NextButton")->isEnabled());
    }
    if (c.opensHelp) {
        QVERIFY(c.practiceSignsIn);
        recorder.requests.clear();
        QTest::mouseClick(Control<QToolButton>(*MainForm, "HelpButton"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(HelpForm);
        QTRY_VERIFY(HelpForm->isVisible());
        // The viewer of the module, seen through its parts' names.
        QWidget* viewer = HelpForm->Viewer().Widget();
        auto* view = viewer->findChild<QPdfView*>(QStringLiteral("PdfView"));
        auto* message = viewer->findChild<QLabel*>(QStringLiteral("ViewerMessage"));
        QVERIFY2(view && message, "the help has the Qt PDF viewer of the module");
        const bool pages = view->isVisible();
        qInfo().noquote()
            << "shows: help window" << HelpForm->windowTitle() << "/"
            << (pages
                    ? QStringLiteral("%1 pages of the document").arg(view->document()->pageCount())
                    : QStringLiteral("the message ") + message->text())
            << "/ boxes" << Describe(recorder.Texts());
        QVERIFY2(recorder.requests.empty(), qPrintable(Describe(recorder.Texts())));
        if (c.helpMessage.isEmpty()) {
            QVERIFY(pages);
            QVERIFY(view->document()->pageCount() > 0);
            QVERIFY(!message->isVisible());
        } else {
            // Never a blank grey area: the message fills the viewer.
            QVERIFY(!pages);
            QVERIFY(message->isVisible());
            QVERIFY2(QRegularExpression(c.helpMessage).match(message->text()).hasMatch(),
                     qPrintable(message->text()));
            // It takes the place of the pages, below the disabled tool bar.
            QCOMPARE(message->width(), viewer->width());
            QCOMPARE(message->geometry().bottom(), viewer->height() - 1);
            QVERIFY(message->height() > viewer->height() * 3 / 4);
            if (qEnvironmentVariableIsSet("KALVOREN_BAD_DATA_GRAB")) {
                HelpForm->grab().save(qEnvironmentVariable("KALVOREN_BAD_DATA_GRAB"));
            }
        }
        // The run goes on: the main window takes the focus back.
        MainForm->activateWindow();
        QVERIFY(MainForm->isVisible());
        QCOMPARE(Control<QPushButton>(*MainForm, "NextButton")->text(), Captions.Line(76));
    }
    // Nothing asked the program to end.
    QCOMPARE(recorder.quits, 0);
    QVERIFY2(wrongBoxes.isEmpty(), qPrintable(Describe(wrongBoxes)));
}

int main(int argc, char* argv[]) {
    KalvorenApplication application(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestBadDataFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_bad_data_files.moc"
