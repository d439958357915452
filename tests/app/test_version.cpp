// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs name the version of the project, the one the package carries, and answer
// --version without a display: a lab administrator asks over ssh; so does the program's
// --help. Without a display and without them, the program ends abnormally, as its manual
// page says. The running program's memory is closed to the other processes of its user.

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The environment of a program with the X platform and no display: a program that made its
// windows would abort.
QProcessEnvironment WithoutADisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

// Run as the user nobody when this test runs as root (root may read any process's memory),
// else as this user.
QStringList AsAnotherProcessOfTheSameUser() {
    if (::geteuid() != 0) {
        return {};
    }
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
            QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
}

// Whether that user's process can open the memory file of the process.
bool MemoryOpens(qint64 pid) {
    QStringList command = AsAnotherProcessOfTheSameUser() +
                          QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                      QStringLiteral("exec 3< /proc/%1/mem").arg(pid)};
    QProcess process;
    process.start(command.front(), command.mid(1));
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The owner of a process's /proc files: root once the process is not dumpable, else the
// user it runs as (root too while setpriv has not yet become the other user).
uid_t ProcOwner(qint64 pid) {
    struct stat state {};
    const QByteArray path = QStringLiteral("/proc/%1/mem").arg(pid).toLocal8Bit();
    return ::stat(path.constData(), &state) == 0 ? state.st_uid : uid_t(-1);
}

// The real user id the process runs as.
uid_t ProcessUser(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return uid_t(-1);
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Uid:")) {
            return static_cast<uid_t>(line.mid(4).simplified().split(' ').front().toUInt());
        }
    }
    return uid_t(-1);
}

} // namespace

class TestVersion : public QObject {
    Q_OBJECT

private slots:
    void versionWithoutADisplay_data();
    void versionWithoutADisplay();
    void helpWithoutADisplay_data();
    void helpWithoutADisplay();
    void noDisplayEndsAbnormally();
    void memoryClosedToTheSameUser();
};

void TestVersion::versionWithoutADisplay_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray version = KALVOREN_VERSION;
    QTest::newRow("kalvoren") << QStringLiteral(KALVOREN_PROGRAM) << QStringList{"--version"}
                              << "kalvoren " + version + "\n";
    // The language and a seed before it change nothing.
    QTest::newRow("kalvoren English --seed 7")
        << QStringLiteral(KALVOREN_PROGRAM) << QStringList{"English", "--seed", "7", "--version"}
        << "kalvoren " + version + "\n";
    QTest::newRow("kalvoren-tool") << QStringLiteral(KALVOREN_TOOL) << QStringList{"--version"}
                                   << "kalvoren-tool " + version + "\n";
}

void TestVersion::versionWithoutADisplay() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);

    QProcess process;
    process.setProcessEnvironment(WithoutADisplay());
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.readAllStandardOutput(), expected);
    QCOMPARE(process.exitCode(), 0);
}

void TestVersion::helpWithoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("-h") << QStringList{"-h"};
    QTest::newRow("English --seed 7 --help") << QStringList{"English", "--seed", "7", "--help"};
}

void TestVersion::helpWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QProcess process;
    process.setProcessEnvironment(WithoutADisplay());
    process.start(QStringLiteral(KALVOREN_PROGRAM), arguments);
    QVERIFY2(process.waitForFinished(30000), "kalvoren --help to end");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardError(), QByteArray());
    const QByteArray out = process.readAllStandardOutput();
    QVERIFY2(out.startsWith("Usage: kalvoren [English] [--seed N]\n"), out.constData());
    for (const char* word : {"--seed N", "--help", "--version", "kalvoren(1)"}) {
        QVERIFY2(out.contains(word), out.constData());
    }
}

void TestVersion::noDisplayEndsAbnormally() {
    QProcess process;
    process.setProcessEnvironment(WithoutADisplay());
    process.setWorkingDirectory(QFileInfo(QStringLiteral(KALVOREN_PROGRAM)).absolutePath());
    process.start(QStringLiteral(KALVOREN_PROGRAM), QStringList{});
    QVERIFY2(process.waitForFinished(30000), "kalvoren without a display to end");
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QVERIFY2(process.readAllStandardError().contains("could not connect to display"),
             "Qt's reason on the standard error");
}

void TestVersion::memoryClosedToTheSameUser() {
    const QStringList as = AsAnotherProcessOfTheSameUser();
    // The way of looking works: a process of that user that is dumpable is open to it.
    QProcess dumpable;
    const QStringList sleeper = as + QStringList{QStringLiteral("sleep"), QStringLiteral("30")};
    dumpable.start(sleeper.front(), sleeper.mid(1));
    QVERIFY(dumpable.waitForStarted(20000));
    // Only once setpriv has become that user and started the sleeper are its files that
    // user's: before, the process is root's and closed to the user anyway.
    const uid_t user = as.isEmpty() ? ::geteuid() : 65534;
    QElapsedTimer sleeperWaited;
    sleeperWaited.start();
    while ((ProcessUser(dumpable.processId()) != user || ProcOwner(dumpable.processId()) != user) &&
           sleeperWaited.elapsed() < 20000 && dumpable.state() == QProcess::Running) {
        QThread::msleep(20);
    }
    QVERIFY2(ProcOwner(dumpable.processId()) == user,
             "the sleeper to run as the other user within 20 s");
    QVERIFY2(MemoryOpens(dumpable.processId()),
             "another process of the same user opens a dumpable process's memory");
    dumpable.kill();
    dumpable.waitForFinished(20000);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QFileInfo(QStringLiteral(KALVOREN_PROGRAM)).absolutePath());
    const QStringList command = as + QStringList{QStringLiteral(KALVOREN_PROGRAM)};
    program.start(command.front(), command.mid(1));
    QVERIFY2(program.waitForStarted(20000), "kalvoren to start");
    // Not dumpable from the start-up on: once it runs as its user, its /proc files become
    // root's.
    QElapsedTimer waited;
    waited.start();
    while ((ProcessUser(program.processId()) != user || ProcOwner(program.processId()) != 0) &&
           waited.elapsed() < 20000 && program.state() == QProcess::Running) {
        QThread::msleep(20);
    }
    QVERIFY2(program.state() == QProcess::Running, "kalvoren to keep running");
    const uid_t owner = ProcOwner(program.processId());
    const bool opens = MemoryOpens(program.processId());
    program.kill();
    program.waitForFinished(20000);
    QVERIFY2(owner == 0, qPrintable(QStringLiteral("kalvoren to mark itself not dumpable within "
                                                   "20 s (its /proc owner is %1)")
                                        .arg(owner)));
    QVERIFY2(!opens, "another process of the same user opens the program's memory");
}

QTEST_GUILESS_MAIN(TestVersion)
#include "test_version.moc"
