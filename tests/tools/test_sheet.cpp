// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool sheet as an instructor runs it: two pages per situation, the situation's
// numbers on its pages (read back as a PDF viewer reads them), no answer on a worksheet,
// and bad arguments or an output that cannot be written refused with one line. The
// subcommand also runs in this process, with streams of its own.

#include "sim/cell_texts.h"
#include "sim/generation.h"
#include "sim/random_source.h"
#include "tests/tools/in_process.h"
#include "tools/kalvoren-tool/sheet.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What one run of the tool left behind. The defaults describe a failure, so a Run that nobody
// filled in cannot pass for a good one. The exit code means something only when status is
// NormalExit.
struct Run {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

// Puts the subcommand "sheet" before the arguments, runs the binary that the KALVOREN_TOOL macro
// names and blocks until it ends. The child inherits this test's working directory, so callers
// that expect a file pass an absolute path.
Run Tool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(KALVOREN_TOOL), QStringList{QStringLiteral("sheet")} + arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(2000);
        // qFail only records the failure and does not leave the function. The QFAIL macro would
        // return without a value, which a function returning Run cannot do. The caller therefore
        // goes on with whatever the killed process left.
        QTest::qFail("kalvoren-tool sheet did not end within 120 s", __FILE__, __LINE__);
    }
    return {process.exitCode(), process.exitStatus(), process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// Cuts the text of a page into words that can be compared as a whole, so that looking for "5" does
// not hit "15". The page counts from 1, as on paper, while QPdfDocument counts from 0. Comma and
// point are no separators, which keeps "10,8" and "10.8" in one piece.
QStringList Tokens(QPdfDocument& document, int page) {
    QStringList tokens;
    static const QRegularExpression separators(QStringLiteral("[\\s;()]+"));
    const QString text = document.getAllText(page - 1).text();
    for (QString token : text.split(separators, Qt::SkipEmptyParts)) {
        // Takes colons off the end, so "10.8:" becomes "10.8"; a colon inside a word stays. The
        // test for an empty token must come first, as back() needs at least one character.
        while (!token.isEmpty() && QStringLiteral(":").contains(token.back())) {
            token.chop(1);
        }
        tokens << token;
    }
    return tokens;
}

// The cells of the k-th situation of a run with the seed, as the grids show them.
std::vector<CellTable> Situations(std::uint64_t seed, int count, char separator) {
    // One source serves the whole run: each situation starts where the draws of the one before
    // ended. A new source per situation would repeat the first one.
    EngineRandomSource random(seed);
    std::vector<CellTable> situations;
    for (int k = 1; k <= count; ++k) {
        Scenario s;
        ExpectedAnswerTable expected;
        GenerateScenario(s, expected, random);
        CellTable cells;
        WriteScenarioCells(s, cells, separator);
        situations.push_back(cells);
    }
    return situations;
}

// The text of one cell, column before row. A cell the table does not hold gives a null string
// instead of a failure, so callers must ask for cells that are written.
QString Cell(const CellTable& cells, ScenarioTable grid, int col, int row) {
    const std::string* text = cells.find(grid, col, row);
    return text ? QString::fromStdString(*text) : QString();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a _data partner once per row of it.
// The slots share no members: each one that writes a file makes its own temporary folder, which is
// removed on leaving the slot, also when a check fails early.
class TestSheet : public QObject {
    Q_OBJECT

private slots:
    // The two columns belong together: the language goes to the tool, the separator to the cells
    // computed here. With the wrong pair the numbers would differ in their decimal mark and not be
    // found on the page.
    void pagesCarryTheirSituation_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<char>("separator");
        QTest::newRow("Hungarian") << "hu" << ',';
        QTest::newRow("English") << "en" << '.';
    }
    void pagesCarryTheirSituation() {
        QFETCH(QString, language);
        QFETCH(char, separator);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("class.pdf"));
        const Run run =
            Tool({"--seed", "11", "--count", "3", "--output", path, "--language", language});
        // The status is checked before the exit code, because the code of a crashed process says
        // nothing.
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QVERIFY(run.out.isEmpty());

        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        // Three situations with a worksheet and a solution each make 6 pages. The page numbers
        // used below rely on this.
        QCOMPARE(document.pageCount(), 6);
        const std::vector<CellTable> situations = Situations(11, 3, separator);
        using G = ScenarioTable;
        // Situation k has index k - 1 in the vector, its worksheet on page 2k - 1 and its solution
        // on page 2k: for k = 3 these are index 2 and pages 5 and 6.
        for (int k = 1; k <= 3; ++k) {
            const CellTable& cells = situations[static_cast<std::size_t>(k - 1)];
            const QStringList worksheet = Tokens(document, 2 * k - 1);
            const QStringList solution = Tokens(document, 2 * k);
            // The worksheet: every number a student reads from the program's grids.
            for (int i = 0; i < 16; ++i) {
                // Cells are compared as text, not as numbers, so the decimals shown and the
                // decimal mark are checked too.
                QVERIFY(worksheet.contains(Cell(cells, G::MainArrivals, 0, i)));
                QVERIFY(worksheet.contains(Cell(cells, G::MainArrivals, 1, i)));
            }
            for (int j = 0; j < 5; ++j) {
                QVERIFY(worksheet.contains(Cell(cells, G::MinorArrivals, 0, j)));
            }
            for (int n = 0; n < 6; ++n) {
                // In this grid and the next the index runs over the columns of row 0; in the two
                // arrival grids it runs over the rows.
                QVERIFY(worksheet.contains(Cell(cells, G::Gaps, n, 0)));
            }
            for (int n = 0; n < 8; ++n) {
                QVERIFY(worksheet.contains(Cell(cells, G::CumulativeGaps, n, 0)));
            }
            // The period and the minor-road flow are results of tasks 2 and 1 on paper: the
            // worksheet names where they come from and shows neither.
            const QString flow = Cell(cells, G::LastExitAndFlow, 1, 0);
            QVERIFY2(!worksheet.contains(flow), qPrintable(flow));
            QVERIFY(!worksheet.contains(Cell(cells, G::ReferenceResults, 0, 10)));
            const QString period = Cell(cells, G::LastExitAndFlow, 0, 0);
            // The period can happen to equal a number that the worksheet rightly shows, such as a
            // cumulative gap. These numbers are collected first, and the period must be absent
            // only if it is not among them.
            QStringList data;
            for (int i = 0; i < 16; ++i) {
                data << Cell(cells, G::MainArrivals, 0, i) << Cell(cells, G::MainArrivals, 1, i);
            }
            for (int j = 0; j < 5; ++j) {
                data << Cell(cells, G::MinorArrivals, 0, j);
            }
            for (int n = 0; n < 8; ++n) {
                // The gaps have 6 columns and the cumulative gaps 8, so n = 6 and n = 7 take
                // column 5 again. The repeats do no harm in a list that is only searched.
                data << Cell(cells, G::Gaps, std::min(n, 5), 0)
                     << Cell(cells, G::CumulativeGaps, n, 0);
            }
            if (!data.contains(period)) {
                QVERIFY2(!worksheet.contains(period), qPrintable(period));
            }
            // Both pages say whose situations these are: those of a run with the seed.
            for (const QStringList* page : {&worksheet, &solution}) {
                // Tokens has split the option from its number, so the words are joined again with
                // single blanks; the two must follow each other on the page.
                QVERIFY(page->join(QLatin1Char(' ')).contains(QStringLiteral("--seed 11")));
            }

            // The solution: every reference value as the instructor grid shows it.
            for (int row = 1; row <= 10; ++row) {
                for (int col = 0; col < 4; ++col) {
                    // Row 6 drops out whole, rows 9 and 10 keep columns 0 and 3. Of the 40 cells,
                    // 40 - 4 - 2 - 2 = 32 are compared.
                    if (row == 6 || (row == 9 && (col == 1 || col == 2)) ||
                        (row == 10 && (col == 1 || col == 2))) {
                        continue; // headings, and cells the results do not write
                    }
                    const QString value = Cell(cells, G::ReferenceResults, col, row);
                    QVERIFY2(solution.contains(value),
                             qPrintable(QStringLiteral("situation %1: %2 of [%3, %4]")
                                            .arg(k)
                                            .arg(value)
                                            .arg(col)
                                            .arg(row)));
                }
            }
            // And no answer of the last task on the worksheet.
            for (int row = 9; row <= 10; ++row) {
                // Column 3 of these two rows was required on the solution just above, so the same
                // texts must be present there and absent here.
                const QString value = Cell(cells, G::ReferenceResults, 3, row);
                QVERIFY2(!worksheet.contains(value), qPrintable(value));
            }
        }
    }

    // The run without --count gives one situation, hence two pages. Here getAllText is called
    // directly, so pages count from 0: 0 and 1 are the first situation, 2 is the worksheet of the
    // second.
    void situationKIsTheKthOfARun() {
        QTemporaryDir dir;
        const QString one = dir.filePath(QStringLiteral("one.pdf"));
        const QString three = dir.filePath(QStringLiteral("three.pdf"));
        QCOMPARE(Tool({"--seed", "5", "--output", one}).exitCode, 0);
        QCOMPARE(Tool({"--seed", "5", "--count", "3", "--output", three}).exitCode, 0);
        QPdfDocument first;
        QPdfDocument all;
        QCOMPARE(first.load(one), QPdfDocument::Error::None);
        QCOMPARE(all.load(three), QPdfDocument::Error::None);
        QCOMPARE(first.pageCount(), 2);
        QCOMPARE(first.getAllText(0).text(), all.getAllText(0).text());
        QCOMPARE(first.getAllText(1).text(), all.getAllText(1).text());
        // Without this check the two comparisons above would also hold for a tool that prints the
        // same situation again and again.
        QVERIFY(first.getAllText(0).text() != all.getAllText(2).text());
    }

    // Each row holds what follows "sheet" on the command line. The rows that name an output use a
    // relative path, so a file written by mistake would land in the folder that badArguments looks
    // through.
    void badArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("no seed") << QStringList{"--output", "x.pdf"};
        QTest::newRow("no output") << QStringList{"--seed", "1"};
        QTest::newRow("seed not a number") << QStringList{"--seed", "x", "--output", "x.pdf"};
        QTest::newRow("negative seed") << QStringList{"--seed", "-1", "--output", "x.pdf"};
        QTest::newRow("count zero")
            << QStringList{"--seed", "1", "--count", "0", "--output", "x.pdf"};
        // 0 and 1001 are the nearest values outside the accepted range of 1 to 1000.
        QTest::newRow("count too large")
            << QStringList{"--seed", "1", "--count", "1001", "--output", "x.pdf"};
        QTest::newRow("count not a number")
            << QStringList{"--seed", "1", "--count", "two", "--output", "x.pdf"};
        QTest::newRow("language unknown")
            << QStringList{"--seed", "1", "--output", "x.pdf", "--language", "de"};
        QTest::newRow("unknown option")
            << QStringList{"--seed", "1", "--output", "x.pdf", "--pages"};
        QTest::newRow("value missing") << QStringList{"--seed", "1", "--output"};
        QTest::newRow("empty output") << QStringList{"--seed", "1", "--output", ""};
    }
    void badArguments() {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QProcess process;
        // This is why the test starts its own process instead of calling Tool, which sets no
        // working directory.
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(KALVOREN_TOOL),
                      QStringList{QStringLiteral("sheet")} + arguments);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // Status 2 stands for refused arguments; a well-formed call that fails later, as in
        // anOutputThatCannotBeWritten, ends with 1.
        QCOMPARE(process.exitCode(), 2);
        const QByteArray err = process.readAllStandardError();
        QCOMPARE(err.count('\n'), 1);
        QVERIFY2(err.startsWith("kalvoren-tool sheet: "), err.constData());
        QVERIFY(process.readAllStandardOutput().isEmpty());
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty()); // nothing written
    }

    // In this process: the usage on the output stream, a refusal on the error stream, the
    // status returned. This test's application object has no screen to draw with: the
    // subcommand says so instead of making a second one.
    void inProcess() {
        // There is no --output here, yet the status is 0: help is answered before required options
        // are missed.
        const InProcess::Result help = InProcess::Run(RunSheet, "sheet", {"--seed", "3", "-h"});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith("Usage: kalvoren-tool sheet "));
        QVERIFY(help.err.isEmpty());
        // The same arguments through the real binary must give the same bytes.
        const Run process = Tool({"--seed", "3", "-h"});
        QCOMPARE(process.out, help.out);

        const InProcess::Result refused =
            InProcess::Run(RunSheet, "sheet", {"--seed", "1", "--count", "0", "--output", "x.pdf"});
        QCOMPARE(refused.exitCode, 2);
        QVERIFY(refused.out.isEmpty());
        QCOMPARE(refused.err, QByteArray("kalvoren-tool sheet: --count needs a whole number from 1 "
                                         "to 1000, not '0'\n"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("class.pdf"));
        const InProcess::Result noScreen =
            InProcess::Run(RunSheet, "sheet", {"--seed", "1", "--output", path});
        QCOMPARE(noScreen.exitCode, 1);
        QCOMPARE(noScreen.err.count('\n'), 1);
        QVERIFY2(noScreen.err.contains("QGuiApplication"), noScreen.err.constData());
        QVERIFY(!QFile::exists(path));
    }

    void anOutputThatCannotBeWritten_data() {
        QTest::addColumn<QString>("relative");
        QTest::newRow("folder missing") << "no/such/folder/class.pdf";
        QTest::newRow("a folder") << "taken";
    }
    void anOutputThatCannotBeWritten() {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        // Made for both rows, though only the second one aims at it: there the output path is an
        // existing folder.
        QDir(dir.path()).mkdir(QStringLiteral("taken"));
        const QString path = dir.filePath(relative);
        const Run run = Tool({"--seed", "1", "--output", path});
        QCOMPARE(run.status, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.contains("cannot write"), run.err.constData());
        // The failed attempt must leave the folder in place and not put a file where it stood.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken"))).isDir());
    }
};

// Creates a QCoreApplication and no QGuiApplication. The last part of inProcess depends on that,
// so this cannot become QTEST_MAIN without changing that test.
QTEST_GUILESS_MAIN(TestSheet)
#include "test_sheet.moc"
