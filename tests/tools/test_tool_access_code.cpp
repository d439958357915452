// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool access-code as a lab administrator runs it: the code read twice (from a
// terminal without echo, else two lines of the input), refused when empty, shorter than
// ten characters or when the two differ, and the access code file replaced as the program
// accepts it at a student's session, whatever the umask; --print prints the line instead;
// --check says what the program will do with the file, and with --code whether a code
// opens the view. The file goes where --file says, in a temporary folder.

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
#include <optional>
#include <thread>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The tool run with these arguments after "access-code", through prefix (a program that
// starts it, such as setpriv or unshare) when one is given.
Run Tool(const QStringList& arguments, const QByteArray& input, const QStringList& prefix = {}) {
    QProcess process;
    const QStringList command =
        prefix + QStringList{QStringLiteral(KALVOREN_TOOL), "access-code"} + arguments;
    process.start(command.front(), command.mid(1));
    if (!process.waitForStarted(20000)) {
        QTest::qFail("kalvoren-tool access-code did not start within 20 s", __FILE__, __LINE__);
        return {};
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(2000);
        QTest::qFail("kalvoren-tool access-code did not end within a minute", __FILE__, __LINE__);
    }
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// The tool under a umask, as a hardened image's root shell has it.
Run ToolUnderUmask(const char* umask, const QStringList& arguments, const QByteArray& input) {
    return Tool(arguments, input,
                {QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("umask %1; exec \"$@\"").arg(QLatin1String(umask)),
                 QStringLiteral("sh")});
}

// The earlier form of the file's line.
QByteArray LineOf(const QByteArray& code) {
    return QCryptographicHash::hash(code, QCryptographicHash::Sha256).toHex() + '\n';
}

// A program that runs the next one as the user nobody, when this test runs as root.
const QStringList kAsNobody = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                               QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};

// What the user nobody reads from the file, and whether that works.
std::optional<QByteArray> ReadAsNobody(const QString& path) {
    QProcess process;
    process.start(kAsNobody.front(), kAsNobody.mid(1) + QStringList{"cat", path});
    if (!process.waitForFinished(20000) || process.exitCode() != 0) {
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

void WriteFile(const QString& path, const QByteArray& bytes, mode_t mode) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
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
        QTest::newRow("ten characters, four of them accented")
            << QByteArray("Tűzőr-Ő.20\nTűzőr-Ő.20\n") << QByteArray("Tűzőr-Ő.20");
        QTest::newRow("accented, CR LF")
            << QByteArray("Tűzőr-Ő.2026\r\nTűzőr-Ő.2026\r\n") << QByteArray("Tűzőr-Ő.2026");
        QTest::newRow("blanks belong to it")
            << QByteArray(" two words \n two words \n") << QByteArray(" two words ");
        QTest::newRow("no line end at the end")
            << QByteArray("Abc123-xyz\nAbc123-xyz") << QByteArray("Abc123-xyz");
    }
    void printsTheLine() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, code);
        const Run run = Tool({QStringLiteral("--print")}, input);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith("$argon2id$v=19$m=32768,t=3,p=1$"), run.out.constData());
        QVERIFY(run.out.endsWith('\n'));
        QCOMPARE(run.out.count('\n'), 1);
        const std::optional<QByteArray> digest = AccessCode::DigestOfLine(run.out);
        QVERIFY(digest);
        QVERIFY(AccessCode::MatchesUtf8(code, *digest));
        QVERIFY(!AccessCode::MatchesUtf8(code.toUpper(), *digest));
        QVERIFY(!AccessCode::MatchesUtf8(code.chopped(1), *digest));
        QVERIFY(run.err.isEmpty());
        // A fresh salt every time: the same code never gives the same line.
        QVERIFY(Tool({QStringLiteral("--print")}, input).out != run.out);
    }

    // A code that is refused leaves the file as it was.
    void refusals_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("said");
        QTest::newRow("the two differ") << QByteArray("Labor-2026\nLabor-2027\n") << "differ";
        QTest::newRow("letter case differs") << QByteArray("Labor\nlabor\n") << "differ";
        QTest::newRow("empty") << QByteArray("\n\n") << "empty";
        QTest::newRow("nine characters")
            << QByteArray("Labor-202\nLabor-202\n") << "9 characters, fewer than 10";
        QTest::newRow("nine characters in more than ten bytes")
            << QByteArray("Tűzőr-Ő.2\nTűzőr-Ő.2\n") << "9 characters, fewer than 10";
        QTest::newRow("one line only") << QByteArray("Labor-2026\n") << "twice";
        QTest::newRow("no input") << QByteArray() << "twice";
        QTest::newRow("a tab") << QByteArray("Labor\t2026\nLabor\t2026\n") << "control character";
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
             {QStringList{"--files", "x"}, QStringList{"--file"}, QStringList{"extra"},
              QStringList{"--check", "--print"}, QStringList{"--code"},
              QStringList{"--print", "--code"}, QStringList{"--check", "extra"}}) {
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
        QVERIFY(AccessCode::MatchesUtf8("Labor-2026", *AccessCode::DigestOfLine(ReadAll(path))));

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
        QVERIFY(ReadAll(path).startsWith("$argon2id$"));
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

    // Under a root umask of 027 or 077 the folder the tool makes is 0755 and the file 0644
    // all the same, and an ordinary user reads the line; a folder that an earlier run left
    // closed to others is found and named, and the tool says the code is not set.
    void writesForEveryReaderWhateverTheUmask_data() {
        QTest::addColumn<QByteArray>("umask");
        QTest::newRow("umask 022") << QByteArray("022");
        QTest::newRow("umask 027") << QByteArray("027");
        QTest::newRow("umask 077") << QByteArray("077");
    }
    void writesForEveryReaderWhateverTheUmask() {
        QFETCH(QByteArray, umask);
        if (!RunningAsRoot()) {
            QSKIP("the file is root's only when written by root");
        }
        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        const QString folder = dir.filePath(QStringLiteral("kalvoren"));
        const QString path = folder + QStringLiteral("/access-code.sha256");
        Run run = ToolUnderUmask(umask.constData(), {"--file", path}, "Labor-2026\nLabor-2026\n");
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY2(run.out.contains("The access code is set"), run.out.constData());
        struct stat state {};
        QVERIFY(::stat(QFile::encodeName(folder).constData(), &state) == 0);
        QCOMPARE(state.st_mode & 07777, mode_t(0755));
        QVERIFY(::stat(QFile::encodeName(path).constData(), &state) == 0);
        QCOMPARE(state.st_mode & 07777, mode_t(0644));
        // As a student's session sees it.
        const std::optional<QByteArray> seen = ReadAsNobody(path);
        if (!seen) {
            QSKIP("skipped as nobody: setpriv cannot run cat as the user nobody here");
        }
        QCOMPARE(*seen, ReadAll(path));
        QCOMPARE(Tool({"--check", "--file", path}, {}, kAsNobody).exitCode, 0);

        // The folder as the earlier tool left it under this umask: the tool writes, reads
        // back as a student would, and refuses to call the code set.
        const mode_t closed = 0777 & ~static_cast<mode_t>(umask.toUInt(nullptr, 8));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), closed) == 0);
        run = ToolUnderUmask(umask.constData(), {"--file", path}, "Labor-2027\nLabor-2027\n");
        if ((closed & 05) == 05) {
            QCOMPARE(run.exitCode, 0);
            return;
        }
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains("the program will not use it"), run.err.constData());
        QVERIFY2(run.err.contains("other users cannot open it"), run.err.constData());
        QVERIFY2(run.err.contains(QFile::encodeName(folder)), run.err.constData());
        QVERIFY(!ReadAsNobody(path));
        QCOMPARE(Tool({"--check", "--file", path}, {}).exitCode, 1);
    }

    // --check names the state of the machine, with a status a rollout script can use; with
    // --code it says whether that code opens the view.
    void checkSaysTheState_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("no file") << "none" << QByteArray() << 4 << "the built-in code";
        QTest::newRow("no file, another code")
            << "none" << QByteArray("Labor-2026") << 3 << "does not open";
        QTest::newRow("set") << "set" << QByteArray() << 0 << "An access code is set";
        QTest::newRow("set, its code")
            << "set" << QByteArray("Labor-2026") << 0 << "That code opens the view";
        QTest::newRow("set, the code in upper case")
            << "set" << QByteArray("LABOR-2026") << 3 << "does not open";
        QTest::newRow("earlier form") << "earlier" << QByteArray() << 5 << "set the code anew";
        QTest::newRow("earlier form, its code")
            << "earlier" << QByteArray("Labor-2026") << 5 << "That code opens the view";
        QTest::newRow("earlier form, another code")
            << "earlier" << QByteArray("Labor-2027") << 3 << "does not open";
        QTest::newRow("malformed") << "malformed" << QByteArray() << 1 << "is locked";
        QTest::newRow("malformed, a code")
            << "malformed" << QByteArray("Labor-2026") << 1 << "neither a valid Argon2id";
        QTest::newRow("writable by others") << "0666" << QByteArray() << 1 << "(mode 0666)";
        QTest::newRow("unreadable by others")
            << "0600" << QByteArray() << 1 << "other users cannot read it";
        QTest::newRow("folder closed to others")
            << "folder 0700" << QByteArray() << 1 << "other users cannot open it";
        QTest::newRow("folder is a file")
            << "folder file" << QByteArray() << 1 << "is not a folder";
        QTest::newRow("folder is a dangling link")
            << "folder dangling" << QByteArray() << 1 << "is a symbolic link";
    }
    void checkSaysTheState() {
        QFETCH(QString, setting);
        QFETCH(QByteArray, code);
        QFETCH(int, status);
        QFETCH(QString, said);
        if (!RunningAsRoot() && setting != QStringLiteral("none")) {
            QSKIP("the file is root's only when written by root");
        }
        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        const QString folder = dir.filePath(QStringLiteral("kalvoren"));
        const QString path = folder + QStringLiteral("/access-code.sha256");
        if (setting == QStringLiteral("folder file")) {
            WriteFile(folder, LineOf("Labor-2026"), 0644);
        } else if (setting == QStringLiteral("folder dangling")) {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), folder));
        } else if (setting != QStringLiteral("none")) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        }
        if (setting == QStringLiteral("set")) {
            QCOMPARE(Tool({"--file", path}, "Labor-2026\nLabor-2026\n").exitCode, 0);
        } else if (setting == QStringLiteral("earlier")) {
            WriteFile(path, LineOf("Labor-2026"), 0644);
        } else if (setting == QStringLiteral("malformed")) {
            WriteFile(path, LineOf("Labor-2026").trimmed() + "  -\n", 0644);
        } else if (setting == QStringLiteral("0666") || setting == QStringLiteral("0600")) {
            WriteFile(path, LineOf("Labor-2026"), static_cast<mode_t>(setting.toUInt(nullptr, 8)));
        } else if (setting == QStringLiteral("folder 0700")) {
            WriteFile(path, LineOf("Labor-2026"), 0644);
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        }
        const QStringList arguments = code.isEmpty()
                                          ? QStringList{"--check", "--file", path}
                                          : QStringList{"--check", "--code", "--file", path};
        const Run run = Tool(arguments, code.isEmpty() ? QByteArray() : code + "\n");
        QVERIFY2(run.out.contains(said.toUtf8()), run.out.constData());
        QCOMPARE(run.exitCode, status);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        // --check writes nothing.
        if (setting == QStringLiteral("none")) {
            QVERIFY(!QFileInfo::exists(folder));
        }
    }

    // In a user namespace of the user's own the view stays locked, and --check says so.
    void checkInAUserNamespace() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("none/access-code.sha256"));
        QProcess probe;
        probe.start(QStringLiteral("unshare"), {QStringLiteral("-Ur"), QStringLiteral("true")});
        if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit ||
            probe.exitCode() != 0) {
            QSKIP(qPrintable(
                QStringLiteral("skipped: the kernel does not allow a user "
                               "namespace here (unshare -Ur: %1)")
                    .arg(QString::fromLocal8Bit(probe.readAllStandardError()).trimmed())));
        }
        const Run run = Tool({"--check", "--file", path}, {},
                             {QStringLiteral("unshare"), QStringLiteral("-Ur")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains("user namespace of its own"), run.out.constData());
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
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        readUntil("\n$"); // whatever is left
        ::close(master);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY2(!screen.contains("Secret"), screen.constData());
        const qsizetype line = screen.indexOf("$argon2id$");
        QVERIFY2(line >= 0, screen.constData());
        const std::optional<QByteArray> digest =
            AccessCode::DigestOfLine(screen.mid(line).replace('\r', QByteArray()));
        QVERIFY2(digest, screen.constData());
        QVERIFY(AccessCode::MatchesUtf8(code, *digest));
    }
};

QTEST_GUILESS_MAIN(TestToolAccessCode)
#include "test_tool_access_code.moc"
