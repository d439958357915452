// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs name the version of the project, the one the package carries, and answer
// --version without a display: a lab administrator asks over ssh.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class TestVersion : public QObject {
    Q_OBJECT

private slots:
    void versionWithoutADisplay_data();
    void versionWithoutADisplay();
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

    // With the X platform and no display, a program that made its windows would abort.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.readAllStandardOutput(), expected);
    QCOMPARE(process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestVersion)
#include "test_version.moc"
