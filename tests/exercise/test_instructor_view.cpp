// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden instructor view: Esc in the instruction text, the access-code box, the grid
// and the mistake list through their states, and the access code's setting: a digest in
// the system's access code file, here a file in the build tree that this test program
// was built to read (its own build of the path), never the environment.

#include "main_form_test.h"

#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/scenario_random.h"
#include "ui/session_state.h"
#include "catalogue/program_texts.h"
#include "access_code/access_code.h"
#include "exercise/edit_box.h"
#include "exercise/main_form.h"
#include "run/exercise_run.h"
#include "exercise/string_grid.h"
#include "sim/random_source.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryFile>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

// The tests' own access codes, longer than seven characters so that a check of a prefix is
// caught; the second has letters outside Latin-1, so the digest is taken of the UTF-8 text.
const QString kTestCode = QStringLiteral("Próba-Kód-42");
const QString kWideCode = QStringLiteral("Tűzőr-Ő.2026");

QByteArray Hex(const QString& code) {
    return QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256).toHex();
}

// Types the text into the widget one key at a time, accented letters included.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// The file this program reads, in a folder of its own in the build tree. Written the way
// an administrator's tool writes it: root's file (the tests run as root), mode 0644, in a
// folder of mode 0755.
class CodeFile {
public:
    CodeFile() : m_path(AccessCode::SettingFile()), m_folder(QFileInfo(m_path).absolutePath()) {
        QDir().mkpath(m_folder);
        Restore();
        Remove();
    }
    ~CodeFile() {
        Remove();
        Restore();
    }
    CodeFile(const CodeFile&) = delete;
    CodeFile& operator=(const CodeFile&) = delete;

    const QString& Path() const { return m_path; }
    const QString& Folder() const { return m_folder; }

    void Write(const QByteArray& bytes, mode_t mode = 0644) {
        Remove();
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), mode), 0);
    }
    void WriteCode(const QString& code) { Write(Hex(code) + "\n"); }
    void Remove() {
        const QByteArray name = QFile::encodeName(m_path);
        struct stat state {};
        if (::lstat(name.constData(), &state) == 0) {
            if (S_ISDIR(state.st_mode)) {
                QDir(m_path).removeRecursively();
            } else {
                ::unlink(name.constData());
            }
        }
    }

private:
    // The folder as an administrator makes it: mode 0755, and root's where the tests can
    // give it to root (a test may have given it to another user or group).
    void Restore() {
        const QByteArray folder = QFile::encodeName(m_folder);
        if (::geteuid() == 0) {
            ::chown(folder.constData(), 0, 0);
        }
        ::chmod(folder.constData(), 0755);
    }

    QString m_path;
    QString m_folder;
};

// What the process writes to its standard error while it lives.
class StandardErrorCapture {
public:
    StandardErrorCapture() {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~StandardErrorCapture() { Restore(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    QString Text() {
        Restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    void Restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
        }
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class TestInstructorView : public MainFormTest {
    Q_OBJECT

private:
    void Esc() {
        QTest::keyClick(Control<QPlainTextEdit>(Form(), "InstrukcioMemo"), Qt::Key_Escape);
    }

    // Closed, Prompt or Open, read from the three controls.
    QString State() {
        TMainForm& form = Form();
        const bool prompt = !Control<TEditBox>(form, "CheckEdit")->isHidden();
        const bool grid = !Control<TStringGrid>(form, "CheckGrid")->isHidden();
        const bool log = !Control<TEditBox>(form, "MistakeEdit")->isHidden();
        if (grid != log) {
            return QStringLiteral("grid and list apart");
        }
        if (grid) {
            return prompt ? QStringLiteral("Open") : QStringLiteral("grid without the box");
        }
        return prompt ? QStringLiteral("Prompt") : QStringLiteral("Closed");
    }

    // The file with the test code's digest; a test that needs the view to open cannot run
    // where the file cannot be root's.
    bool WriteTrustedCode(const QString& code) {
        if (!RunningAsRoot()) {
            return false;
        }
        m_file->WriteCode(code);
        return !QTest::currentTestFailed();
    }

    std::unique_ptr<CodeFile> m_file;

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void init() {
        StartStage();
        SetScenarioRandom(std::make_unique<EngineRandomSource>(11));
        m_file = std::make_unique<CodeFile>();
    }

    void cleanup() {
        EndStage();
        m_file.reset();
        qunsetenv("KALVOREN_ACCESS_CODE_SHA256");
    }

    // The transitions of the view, driven by real key events. Every proper prefix of the
    // code leaves the view closed, typed or pasted; only the whole code opens it.
    void stateTable_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("twelve characters") << kTestCode;
        QTest::newRow("letters outside Latin-1") << kWideCode;
    }
    void stateTable() {
        QFETCH(QString, code);
        QVERIFY(code.size() > 7);
        if (!WriteTrustedCode(code)) {
            QSKIP("the access code file must be root's: run as root");
        }
        TMainForm& form = Form();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(State(), QStringLiteral("Closed"));

        // Other keys in the instruction text do nothing.
        QTest::keyClick(Control<QPlainTextEdit>(form, "InstrukcioMemo"), Qt::Key_A);
        QTest::keyClick(Control<QPlainTextEdit>(form, "InstrukcioMemo"), Qt::Key_Return);
        QCOMPARE(State(), QStringLiteral("Closed"));

        Esc();
        QCOMPARE(State(), QStringLiteral("Prompt"));
        QVERIFY(Control<TEditBox>(form, "CheckEdit")->hasFocus());
        // Closing the prompt keeps the partial text for the next time.
        Type(Control<TEditBox>(form, "CheckEdit"), code.left(3));
        QCOMPARE(State(), QStringLiteral("Prompt"));
        Esc();
        QCOMPARE(State(), QStringLiteral("Closed"));
        QCOMPARE(Control<TEditBox>(form, "CheckEdit")->text(), code.left(3));
        Esc();
        QCOMPARE(State(), QStringLiteral("Prompt"));
        QCOMPARE(Control<TEditBox>(form, "CheckEdit")->text(), code.left(3));
        QVERIFY(Control<TEditBox>(form, "CheckEdit")->hasFocus());

        // Esc in the box itself does nothing.
        QTest::keyClick(Control<TEditBox>(form, "CheckEdit"), Qt::Key_Escape);
        QCOMPARE(State(), QStringLiteral("Prompt"));
        QCOMPARE(Control<TEditBox>(form, "CheckEdit")->text(), code.left(3));

        // The view opens the moment the last character is typed, not before ...
        for (qsizetype i = 3; i < code.size(); ++i) {
            QVERIFY2(State() == QStringLiteral("Prompt"),
                     qPrintable(QStringLiteral("open after %1 of %2 characters")
                                    .arg(Control<TEditBox>(form, "CheckEdit")->text().size())
                                    .arg(code.size())));
            Type(Control<TEditBox>(form, "CheckEdit"), code.mid(i, 1));
        }
        QCOMPARE(Control<TEditBox>(form, "CheckEdit")->text(), code);
        QCOMPARE(State(), QStringLiteral("Open"));
        // ... and what is typed afterwards does not close it.
        Type(Control<TEditBox>(form, "CheckEdit"), QStringLiteral("x"));
        QTest::keyClick(Control<TEditBox>(form, "CheckEdit"), Qt::Key_Backspace);
        QTest::keyClick(Control<TEditBox>(form, "CheckEdit"), Qt::Key_Backspace);
        QCOMPARE(State(), QStringLiteral("Open"));
        QVERIFY(m_dialogs->requests.empty());

        // Closing the open view empties the box: it opens empty next time.
        Esc();
        QCOMPARE(State(), QStringLiteral("Closed"));
        QVERIFY(Control<TEditBox>(form, "CheckEdit")->text().isEmpty());
        Esc();
        QCOMPARE(State(), QStringLiteral("Prompt"));
        QVERIFY(Control<TEditBox>(form, "CheckEdit")->text().isEmpty());

        // Every proper prefix, set at once as a paste sets it, from the first character on.
        for (qsizetype length = 1; length < code.size(); ++length) {
            Control<TEditBox>(form, "CheckEdit")->setText(code.left(length));
            QVERIFY2(State() == QStringLiteral("Prompt"),
                     qPrintable(QStringLiteral("open with the first %1 of %2 characters")
                                    .arg(length)
                                    .arg(code.size())));
        }
        Control<TEditBox>(form, "CheckEdit")->setText(code);
        QCOMPARE(State(), QStringLiteral("Open"));
        QVERIFY(m_dialogs->requests.empty());
        // The password box shows no character of the code.
        QCOMPARE(Control<TEditBox>(form, "CheckEdit")->echoMode(), QLineEdit::Password);
    }

    // Only the exact text opens the view.
    void nearMisses_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("the code") << kTestCode << true;
        QTest::newRow("other letter case") << kTestCode.toUpper() << false;
        QTest::newRow("blank before") << QStringLiteral(" ") + kTestCode << false;
        QTest::newRow("blank after") << kTestCode + QStringLiteral(" ") << false;
        QTest::newRow("without the accents") << QStringLiteral("Proba-Kod-42") << false;
        QTest::newRow("the first eight characters") << kTestCode.left(8) << false;
        QTest::newRow("all but the last") << kTestCode.chopped(1) << false;
        QTest::newRow("the other code") << kWideCode << false;
        QTest::newRow("empty") << QString() << false;
    }
    void nearMisses() {
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        if (!WriteTrustedCode(kTestCode)) {
            QSKIP("the access code file must be root's: run as root");
        }
        TMainForm& form = Form();
        Esc();
        // Set by the program, as a paste would: the check runs on every change.
        Control<TEditBox>(form, "CheckEdit")->setText(typed);
        QCOMPARE(State(), opens ? QStringLiteral("Open") : QStringLiteral("Prompt"));
        QVERIFY(m_dialogs->requests.empty());
    }

    // No file: the built-in code applies, and the environment sets nothing, whatever it
    // holds: a student's own digest there does not open the view.
    void withoutFileTheBuiltInCodeApplies() {
        QCOMPARE(AccessCode::DefaultDigest().size(), 32);
        QVERIFY(!QFileInfo::exists(m_file->Path()));
        qputenv("KALVOREN_ACCESS_CODE_SHA256", Hex(kTestCode));
        StandardErrorCapture standardError;
        TMainForm& form = Form();
        QCOMPARE(form.AccessCodeDigest(), AccessCode::DefaultDigest());
        QVERIFY(standardError.Text().isEmpty());
        Esc();
        Control<TEditBox>(form, "CheckEdit")->setText(kTestCode);
        QCOMPARE(State(), QStringLiteral("Prompt"));

        const AccessCode::Setting setting = AccessCode::ReadSetting(m_file->Path());
        QCOMPARE(setting.digest, AccessCode::DefaultDigest());
        QVERIFY(!setting.filePresent);
        QVERIFY(setting.problem.isEmpty());
        // Nor does a missing folder change that.
        const AccessCode::Setting noFolder = AccessCode::ReadSetting(
            m_file->Folder() + QStringLiteral("/absent/access-code.sha256"));
        QCOMPARE(noFolder.digest, AccessCode::DefaultDigest());
        QVERIFY(noFolder.problem.isEmpty());
    }

    // What the first line of a root-owned, safe file may look like.
    void fileContent_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("used");
        const QByteArray hex = Hex(kWideCode);
        QTest::newRow("digest and line end") << hex + "\n" << true;
        QTest::newRow("without a line end") << hex << true;
        QTest::newRow("upper case") << hex.toUpper() + "\n" << true;
        QTest::newRow("blanks around, CR LF") << " \t" + hex + " \t\r\n" << true;
        QTest::newRow("further lines") << hex + "\n# set by the lab\nanything\n" << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("an empty line") << QByteArray("\n") << false;
        QTest::newRow("63 digits") << hex.left(63) + "\n" << false;
        QTest::newRow("65 digits") << hex + "0\n" << false;
        QTest::newRow("sha256sum's whole line") << hex + "  -\n" << false;
        QTest::newRow("not hexadecimal") << QByteArray(64, 'g') + "\n" << false;
        QTest::newRow("the code itself") << kWideCode.toUtf8() + "\n" << false;
        QTest::newRow("the digest on the second line") << "\n" + hex + "\n" << false;
        QTest::newRow("a blank inside") << hex.left(32) + " " + hex.mid(32) + "\n" << false;
        QTest::newRow("binary") << QByteArray("\x00\xff\x01", 3) + hex << false;
    }
    void fileContent() {
        QFETCH(QByteArray, content);
        QFETCH(bool, used);
        if (!RunningAsRoot()) {
            QSKIP("the access code file must be root's: run as root");
        }
        m_file->Write(content);
        StandardErrorCapture standardError;
        TMainForm& form = Form();
        const QString said = standardError.Text();
        if (used) {
            QCOMPARE(form.AccessCodeDigest(), QByteArray::fromHex(Hex(kWideCode)));
            QVERIFY2(said.isEmpty(), qPrintable(said));
        } else {
            // A present but malformed file locks the view: no code opens it, the built-in
            // one neither, and the program says why.
            QVERIFY(form.AccessCodeDigest().isEmpty());
            QVERIFY2(said.startsWith(QStringLiteral("kalvoren: ")), qPrintable(said));
            QVERIFY2(said.contains(m_file->Path()), qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("SHA-256")), qPrintable(said));
            QVERIFY(!AccessCode::Matches(kWideCode, form.AccessCodeDigest()));
            QVERIFY(!AccessCode::Matches(QString(), form.AccessCodeDigest()));
        }
        Esc();
        Control<TEditBox>(form, "CheckEdit")->setText(kWideCode);
        QCOMPARE(State(), used ? QStringLiteral("Open") : QStringLiteral("Prompt"));
        QVERIFY(m_dialogs->requests.empty());
    }

    // A file that someone other than root could have written is not used: it locks the view.
    void unsafeFile_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");
        QTest::newRow("mode 0666") << "mode 0666"
                                   << "(mode 0666)";
        QTest::newRow("writable by the group") << "mode 0664"
                                               << "(mode 0664)";
        QTest::newRow("writable by others only") << "mode 0642"
                                                 << "(mode 0642)";
        QTest::newRow("owned by nobody") << "owner"
                                         << "owned by user";
        QTest::newRow("folder writable by others") << "folder"
                                                   << "mode 0777";
        QTest::newRow("folder owned by nobody") << "folder owner"
                                                << "(owner 65534, mode 0755)";
        QTest::newRow("folder writable by its group, nobody's") << "folder group"
                                                                << "(owner 0, mode 0775)";
        QTest::newRow("symbolic link to a good file") << "link"
                                                      << "symbolic link";
        QTest::newRow("a folder") << "directory"
                                  << "not a regular file";
        QTest::newRow("a FIFO") << "fifo"
                                << "not a regular file";
    }
    void unsafeFile() {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        if (!RunningAsRoot()) {
            QSKIP("the owner can be set to root and nobody only by root");
        }
        SetRunLanguage(RunLanguage::English);
        const QByteArray name = QFile::encodeName(m_file->Path());
        const QByteArray good = Hex(kWideCode) + "\n";
        if (fault.startsWith(QStringLiteral("mode "))) {
            m_file->Write(good, static_cast<mode_t>(fault.mid(5).toUInt(nullptr, 8)));
        } else if (fault == QStringLiteral("owner")) {
            m_file->Write(good);
            QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        } else if (fault == QStringLiteral("folder")) {
            m_file->Write(good);
            QCOMPARE(::chmod(QFile::encodeName(m_file->Folder()).constData(), 0777), 0);
        } else if (fault == QStringLiteral("folder owner")) {
            m_file->Write(good);
            QCOMPARE(::chown(QFile::encodeName(m_file->Folder()).constData(), 65534, 0), 0);
        } else if (fault == QStringLiteral("folder group")) {
            m_file->Write(good);
            QCOMPARE(::chown(QFile::encodeName(m_file->Folder()).constData(), 0, 65534), 0);
            QCOMPARE(::chmod(QFile::encodeName(m_file->Folder()).constData(), 0775), 0);
        } else if (fault == QStringLiteral("link")) {
            const QString target = m_file->Folder() + QStringLiteral("/target.sha256");
            QFile::remove(target);
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(good);
            file.close();
            QVERIFY(QFile::link(target, m_file->Path()));
        } else if (fault == QStringLiteral("directory")) {
            QVERIFY(QDir().mkdir(m_file->Path()));
        } else if (fault == QStringLiteral("fifo")) {
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        }
        StandardErrorCapture standardError;
        TMainForm& form = Form();
        const QString text = standardError.Text();
        SetRunLanguage(RunLanguage::Hungarian);
        QVERIFY(form.AccessCodeDigest().isEmpty());
        QVERIFY2(text.contains(said), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("The instructor view stays locked")),
                 qPrintable(text));
        QCOMPARE(text.count(u'\n'), 1);
        Esc();
        Control<TEditBox>(form, "CheckEdit")->setText(kWideCode);
        QCOMPARE(State(), QStringLiteral("Prompt"));
        const AccessCode::Setting setting = AccessCode::ReadSetting(m_file->Path());
        QVERIFY(setting.filePresent);
        QVERIFY(setting.digest.isEmpty());
        QFile::remove(m_file->Folder() + QStringLiteral("/target.sha256"));
    }

    // Another group on the file and the folder is no fault while the group cannot write:
    // the check looks at the owner and at who may write, not at the group.
    void anotherGroupThatCannotWriteIsTrusted() {
        if (!RunningAsRoot()) {
            QSKIP("the group can be set to nobody's only by root");
        }
        m_file->Write(Hex(kWideCode) + "\n");
        QCOMPARE(::chown(QFile::encodeName(m_file->Path()).constData(), 0, 65534), 0);
        QCOMPARE(::chown(QFile::encodeName(m_file->Folder()).constData(), 0, 65534), 0);
        const AccessCode::Setting setting = AccessCode::ReadSetting(m_file->Path());
        QVERIFY2(setting.problem.isEmpty(), qPrintable(setting.problem));
        QCOMPARE(setting.digest, QByteArray::fromHex(Hex(kWideCode)));
    }

    // The reasons come in the run's language.
    void reasonInTheRunsLanguage() {
        if (!RunningAsRoot()) {
            QSKIP("the access code file must be root's: run as root");
        }
        m_file->Write("no digest\n");
        SetRunLanguage(RunLanguage::Hungarian);
        StandardErrorCapture standardError;
        TMainForm& form = Form();
        const QString text = standardError.Text();
        QVERIFY(form.AccessCodeDigest().isEmpty());
        QVERIFY2(text.contains(QStringLiteral("nem 64 hexadecimális jegyből álló SHA-256")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Az oktatói nézet zárva marad")), qPrintable(text));
    }

    // The open view follows the scenario: after a restart it shows the new values and
    // an empty mistake list, and it stays open across tasks and blocks.
    void viewSurvivesRestartsAndTasks() {
        if (!WriteTrustedCode(kTestCode)) {
            QSKIP("the access code file must be root's: run as root");
        }
        TMainForm& form = Form();
        m_session.TaskNumber = 3;
        form.LoadExc(3);
        Esc();
        Control<TEditBox>(form, "CheckEdit")->setText(kTestCode);
        QCOMPARE(State(), QStringLiteral("Open"));
        Run().Mistake();
        QCOMPARE(Control<TEditBox>(form, "MistakeEdit")->text(), QStringLiteral("3"));
        const Scenario old = Run().CurrentScenario();
        for (int i = 1; i < 6; ++i) {
            Run().Mistake();
        }
        QCOMPARE(m_session.TaskNumber, std::int16_t(1));
        QVERIFY(!(Run().CurrentScenario() == old));
        QCOMPARE(State(), QStringLiteral("Open"));
        QVERIFY(Control<TEditBox>(form, "MistakeEdit")->text().isEmpty());
        form.NextButtonClick();
        QCOMPARE(State(), QStringLiteral("Open"));
    }
};

QTEST_MAIN(TestInstructorView)
#include "test_instructor_view.moc"
