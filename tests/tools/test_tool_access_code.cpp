// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool access-code as a lab administrator runs it: the code read twice (from a
// terminal without echo, else two lines of the input), refused when empty or when the two
// differ, and the access code file replaced as the program accepts it; --print prints the
// line instead. The file goes where --file says, in a temporary folder.

#include "catalogue/program_texts.h"
#include "access_code/access_code.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run Tool(const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    process.start(QStringLiteral(KALVOREN_TOOL), QStringList{"access-code"} + arguments);
    if (!process.waitForStarted(10000)) {
        QTest::qFail("kalvoren-tool access-code did not start within 10 s", __FILE__, __LINE__);
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(2000);
        QTest::qFail("kalvoren-tool access-code did not end within 10 s", __FILE__, __LINE__);
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray LineOf(const QByteArray& code) {
    return QCryptographicHash::hash(code, QCryptographicHash::Sha256).toHex() + '\n';
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

} // namespace

class TestToolAccessCode : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetRunLanguage(RunLanguage::English); }

    // --print: the digest line of the code's UTF-8 text, blanks and letter case as typed.
    void printsTheLine_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("plain") << QByteArray("Labor-2026\nLabor-2026\n")
                               << QByteArray("Labor-2026");
        QTest::newRow("accented, CR LF")
            << QByteArray("Tűzőr-Ő.2026\r\nTűzőr-Ő.2026\r\n") << QByteArray("Tűzőr-Ő.2026");
        QTest::newRow("blanks belong to it")
            << QByteArray(" two words \n two words \n") << QByteArray(" two words ");
        QTest::newRow("no line end at the end")
            << QByteArray("Abc123\nAbc123") << QByteArray("Abc123");
    }
    void printsTheLine() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, code);
        const Run run = Tool({QStringLiteral("--print")}, input);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, LineOf(code));
        QCOMPARE(AccessCode::DigestOfLine(run.out),
                 std::optional(QCryptographicHash::hash(code, QCryptographicHash::Sha256)));
        QVERIFY(run.err.isEmpty());
    }

    // A code that is refused leaves the file as it was.
    void refusals_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("said");
        QTest::newRow("the two differ") << QByteArray("Labor-2026\nLabor-2027\n") << "differ";
        QTest::newRow("letter case differs") << QByteArray("Labor\nlabor\n") << "differ";
        QTest::newRow("empty") << QByteArray("\n\n") << "empty";
        QTest::newRow("one line only") << QByteArray("Labor-2026\n") << "twice";
        QTest::newRow("no input") << QByteArray() << "twice";
        QTest::newRow("a tab") << QByteArray("a\tb\na\tb\n") << "control character";
        QTest::newRow("not UTF-8") << QByteArray("K\xf3"
                                                 "d\nK\xf3"
                                                 "d\n")
                                   << "not UTF-8";
    }
    void refusals() {
        QFETCH(QByteArray, input);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("access-code.sha256"));
        const QByteArray before = LineOf("Earlier");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
        for (const QStringList& arguments : {QStringList{"--file", path}, QStringList{"--print"}}) {
            const Run run = Tool(arguments, input);
            QCOMPARE(run.exitCode, 2);
            QVERIFY(run.out.isEmpty());
            QVERIFY2(run.err.contains(said.toUtf8()), run.err.constData());
        }
        QCOMPARE(ReadAll(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"access-code.sha256"});
    }

    void badArguments() {
        for (const QStringList& arguments :
             {QStringList{"--files", "x"}, QStringList{"--file"}, QStringList{"extra"}}) {
            const Run run = Tool(arguments, "a\na\n");
            QCOMPARE(run.exitCode, 2);
            QVERIFY(run.err.startsWith("kalvoren-tool access-code: "));
        }
    }

    // The file replaces the old one at once: root's, mode 0644, whatever the old one had
    // been, no temporary file left beside it, and the program's own check accepts it.
    void writesTheFileAsTheProgramReadsIt() {
        if (!RunningAsRoot()) {
            QSKIP("the file is root's only when written by root");
        }
        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        // The folder is made when it is missing.
        const QString folder = dir.filePath(QStringLiteral("kalvoren"));
        const QString path = folder + QStringLiteral("/access-code.sha256");
        Run run = Tool({"--file", path}, "Labor-2026\nLabor-2026\n");
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QFile::encodeName(path)), run.out.constData());
        QCOMPARE(ReadAll(path), LineOf("Labor-2026"));

        // An old file, mode 0600 and someone else's, is replaced, not rewritten.
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(::chmod(name.constData(), 0600) == 0);
        QVERIFY(::chown(name.constData(), 65534, 65534) == 0);
        struct stat old {};
        QVERIFY(::stat(name.constData(), &old) == 0);
        run = Tool({"--file", path}, "Tűzőr-Ő.2026\nTűzőr-Ő.2026\n");
        QCOMPARE(run.exitCode, 0);
        struct stat state {};
        QVERIFY(::stat(name.constData(), &state) == 0);
        QVERIFY(state.st_ino != old.st_ino);
        QCOMPARE(state.st_uid, uid_t(0));
        QCOMPARE(state.st_gid, gid_t(0));
        QCOMPARE(state.st_mode & 07777, mode_t(0644));
        QCOMPARE(ReadAll(path), LineOf("Tűzőr-Ő.2026"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"access-code.sha256"});
        const AccessCode::Setting setting = AccessCode::ReadSetting(path);
        QVERIFY(setting.problem.isEmpty());
        QVERIFY(AccessCode::Matches(QStringLiteral("Tűzőr-Ő.2026"), setting.digest));
    }

    // A file that the program would not use is written, but the tool says why and fails.
    void saysWhenTheProgramWouldNotUseTheFile() {
        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
        const QString path = dir.filePath(QStringLiteral("access-code.sha256"));
        const Run run = Tool({"--file", path}, "Labor-2026\nLabor-2026\n");
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("the program will not use it"), run.err.constData());
        QVERIFY2(run.err.contains(QFile::encodeName(dir.path())), run.err.constData());
    }

    // From a terminal: two prompts, and the code typed is never shown.
    void terminalInputIsNotEchoed() {
        int master = -1;
        const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
        QVERIFY(child >= 0);
        if (child == 0) {
            ::execl(KALVOREN_TOOL, KALVOREN_TOOL, "access-code", "--print",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        QByteArray screen;
        auto readUntil = [&](const QByteArray& text) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!screen.contains(text) && std::chrono::steady_clock::now() < deadline) {
                char buffer[256];
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n > 0) {
                    screen.append(buffer, n);
                } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
                    break;
                }
            }
            return screen.contains(text);
        };
        const QByteArray code = "Secret-Kód-9";
        QVERIFY2(readUntil("New access code: "), screen.constData());
        // Typed only once the prompt is there: echo is off by then.
        QVERIFY(::write(master, code + "\n", static_cast<std::size_t>(code.size() + 1)) > 0);
        QVERIFY2(readUntil("The same code again: "), screen.constData());
        QVERIFY(::write(master, code + "\n", static_cast<std::size_t>(code.size() + 1)) > 0);
        const QByteArray digest = LineOf(code).trimmed();
        QVERIFY2(readUntil(digest), screen.constData());
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        ::close(master);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY2(!screen.contains("Secret"), screen.constData());
    }
};

QTEST_GUILESS_MAIN(TestToolAccessCode)
#include "test_tool_access_code.moc"
