// SPDX-License-Identifier: GPL-3.0-or-later
// The hidden instructor view: Esc in the instruction text, the access-code box, the grid
// and the mistake list through their states, and the access code's setting: a digest in
// the system's access code file, here a file in the build tree that this test program
// was built to read (its own build of the path), never the environment. The checks of the
// box's text run off the window's thread; every state is read once they have answered.

#include "main_form_test.h"

#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "session/scenario_random.h"
#include "session/session_state.h"
#include "catalogue/program_texts.h"
#include "access_code/access_code.h"
#include "main_window/edit_box.h"
#include "main_window/main_form.h"
#include "run/exercise_run.h"
#include "main_window/string_grid.h"
#include "sim/random_source.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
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

// The earlier form of the file's line: the SHA-256 digest in hexadecimal digits.
QByteArray Hex(const QString& code) {
    return QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256).toHex();
}

// The current form, as the administrator's tool writes it. Made once per code: each takes
// as long as a check.
const QByteArray& Argon2idLine(const QString& code) {
    static QHash<QString, QByteArray> lines;
    if (!lines.contains(code)) {
        lines.insert(code, AccessCode::LineFor(code.toUtf8()));
    }
    return lines[code];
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
// folder of mode 0755. The folder is made again as such whatever a test left in its place.
class CodeFile {
public:
    // Inside a namespace that mounted its own folder there, the folder and file are left as
    // they were made.
    explicit CodeFile(bool own = true)
        : m_path(AccessCode::SettingFile()), m_folder(QFileInfo(m_path).absolutePath()),
          m_own(own) {
        if (m_own) {
            RestoreFolder();
            Remove();
        }
    }
    ~CodeFile() {
        if (m_own) {
            Remove();
            RestoreFolder();
        }
    }
    // The folder as an administrator makes it: a folder (not a file or a link in its place),
    // mode 0755, and root's where the tests can give it to root (a test may have given it to
    // another user or group).
    void RestoreFolder() {
        const QByteArray name = QFile::encodeName(m_folder);
        struct stat state {};
        if (::lstat(name.constData(), &state) == 0 && !S_ISDIR(state.st_mode)) {
            ::unlink(name.constData());
        }
        QDir().mkpath(m_folder);
        ::chmod(name.constData(), 0755);
        if (RunningAsRoot()) {
            ::chown(name.constData(), 0, 0);
        }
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
    void WriteCode(const QString& code) { Write(Argon2idLine(code)); }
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
    QString m_path;
    QString m_folder;
    bool m_own;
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

    // Waits until every check of the box's text has answered.
    void Settle() {
        QTRY_VERIFY2_WITH_TIMEOUT(!Form().AccessCheckPending(),
                                  "the checks of the access-code box's text to answer", 20000);
    }

    // The state once the checks have answered.
    QString SettledState() {
        Settle();
        return State();
    }

    std::unique_ptr<CodeFile> m_file;

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void init() {
        StartStage();
        UseRandom(std::make_unique<EngineRandomSource>(11));
        m_file = std::make_unique<CodeFile>(
            qEnvironmentVariableIsEmpty("KALVOREN_TEST_IN_OWN_NAMESPACE"));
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
        QCOMPARE(SettledState(), QStringLiteral("Prompt"));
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
            QVERIFY2(SettledState() == QStringLiteral("Prompt"),
                     qPrintable(QStringLiteral("open after %1 of %2 characters")
                                    .arg(Control<TEditBox>(form, "CheckEdit")->text().size())
                                    .arg(code.size())));
            Type(Control<TEditBox>(form, "CheckEdit"), code.mid(i, 1));
        }
        QCOMPARE(Control<TEditBox>(form, "CheckEdit")->text(), code);
        QCOMPARE(SettledState(), QStringLiteral("Open"));
        // ... and what is typed afterwards does not close it.
        Type(Control<TEditBox>(form, "CheckEdit"), QStringLiteral("x"));
        QTest::keyClick(Control<TEditBox>(form, "CheckEdit"), Qt::Key_Backspace);
        QTest::keyClick(Control<TEditBox>(form, "CheckEdit"), Qt::Key_Backspace);
        QCOMPARE(SettledState(), QStringLiteral("Open"));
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
            QVERIFY2(SettledState() == QStringLiteral("Prompt"),
                     qPrintable(QStringLiteral("open with the first %1 of %2 characters")
                                    .arg(length)
                                    .arg(code.size())));
        }
        Control<TEditBox>(form, "CheckEdit")->setText(code);
        QCOMPARE(SettledState(), QStringLiteral("Open"));
        QVERIFY(m_dialogs->requests.empty());
        // The password box shows no character of the code.
        QCOMPARE(Control<TEditBox>(form, "CheckEdit")->echoMode(), QLineEdit::Password);
    }

    // The checks run off the window's thread and answer later; each text typed is checked.
    // The code followed at once by another key still opens the view (a check of every
    // text, not only of the last), and Esc before the answer keeps the view closed.
    void checksThatAnswerLater() {
        if (!WriteTrustedCode(kTestCode)) {
            QSKIP("the access code file must be root's: run as root");
        }
        TMainForm& form = Form();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Esc();
        Type(Control<TEditBox>(form, "CheckEdit"), kTestCode + QStringLiteral("x"));
        QVERIFY(form.AccessCheckPending());
        QCOMPARE(SettledState(), QStringLiteral("Open"));
        QCOMPARE(Control<TEditBox>(form, "CheckEdit")->text(), kTestCode + QStringLiteral("x"));

        Esc();
        QCOMPARE(State(), QStringLiteral("Closed"));
        Esc();
        Type(Control<TEditBox>(form, "CheckEdit"), kTestCode);
        QVERIFY(form.AccessCheckPending());
        Esc();
        QCOMPARE(SettledState(), QStringLiteral("Closed"));
        QCOMPARE(Control<TEditBox>(form, "CheckEdit")->text(), kTestCode);
        // Opened again, the box holds the code, and a key more (a text that is not the
        // code) leaves the view closed until the whole code is there again.
        Esc();
        QCOMPARE(SettledState(), QStringLiteral("Prompt"));
        QTest::keyClick(Control<TEditBox>(form, "CheckEdit"), Qt::Key_Backspace);
        QCOMPARE(SettledState(), QStringLiteral("Prompt"));
        Type(Control<TEditBox>(form, "CheckEdit"), kTestCode.right(1));
        QCOMPARE(SettledState(), QStringLiteral("Open"));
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
        QCOMPARE(SettledState(), opens ? QStringLiteral("Open") : QStringLiteral("Prompt"));
        QVERIFY(m_dialogs->requests.empty());
    }

    // No file: the built-in code applies, and the environment sets nothing, whatever it
    // holds: a student's own digest there does not open the view.
    void withoutFileTheBuiltInCodeApplies() {
        if (!RunningAsRoot()) {
            // The file's folder in the build tree is this user's, which locks the view.
            QSKIP("the access code file's folder must be root's: run as root");
        }
        QVERIFY(!QFileInfo::exists(m_file->Path()));
        qputenv("KALVOREN_ACCESS_CODE_SHA256", Hex(kTestCode));
        StandardErrorCapture standardError;
        TMainForm& form = Form();
        QCOMPARE(form.AccessCodeDigest(), AccessCode::DefaultDigest());
        QVERIFY(standardError.Text().isEmpty());
        Esc();
        Control<TEditBox>(form, "CheckEdit")->setText(kTestCode);
        QCOMPARE(SettledState(), QStringLiteral("Prompt"));
        // The built-in digest is of the current form, at the cost the tool's digests have.
        QVERIFY(
            AccessCode::DefaultDigest().startsWith(QStringLiteral("$argon2id$v=19$m=%1,t=%2,p=1$")
                                                       .arg(AccessCode::kMemoryBytes / 1024)
                                                       .arg(AccessCode::kPasses)
                                                       .toLatin1()));
        QCOMPARE(AccessCode::DigestOfLine(AccessCode::DefaultDigest()),
                 std::optional(AccessCode::DefaultDigest()));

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

    // What the first line of a root-owned, safe file may look like: the Argon2id string the
    // tool writes, or the earlier SHA-256 form, still read.
    void fileContent_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("used");
        const QByteArray hex = Hex(kWideCode);
        const QByteArray line = Argon2idLine(kWideCode).trimmed();
        // "$argon2id$v=19$m=32768,t=3,p=1$salt$hash" in its parts.
        const QList<QByteArray> part = line.split('$');
        auto with = [&](int index, const QByteArray& value) {
            QList<QByteArray> changed = part;
            changed[index] = value;
            return changed.join('$') + "\n";
        };
        QTest::newRow("Argon2id and line end") << line + "\n" << true;
        QTest::newRow("Argon2id without a line end") << line << true;
        QTest::newRow("Argon2id, blanks around, CR LF") << " \t" + line + " \r\n" << true;
        QTest::newRow("Argon2id, further lines") << line + "\n# set by the lab\n" << true;
        QTest::newRow("Argon2id of another code")
            << Argon2idLine(kTestCode) << false; // well formed: used, but the code differs
        QTest::newRow("argon2i") << with(1, "argon2i") << false;
        QTest::newRow("argon2d") << with(1, "argon2d") << false;
        QTest::newRow("version 16") << with(2, "v=16") << false;
        QTest::newRow("no version") << with(2, "") << false;
        QTest::newRow("four lanes") << with(3, "m=32768,t=3,p=4") << false;
        QTest::newRow("no passes") << with(3, "m=32768,t=0,p=1") << false;
        QTest::newRow("too many passes") << with(3, "m=32768,t=65,p=1") << false;
        QTest::newRow("memory of 2 GiB") << with(3, "m=2097152,t=3,p=1") << false;
        QTest::newRow("memory with a leading zero") << with(3, "m=032768,t=3,p=1") << false;
        QTest::newRow("memory negative") << with(3, "m=-1,t=3,p=1") << false;
        QTest::newRow("parameters in another order") << with(3, "t=3,m=32768,p=1") << false;
        QTest::newRow("a parameter missing") << with(3, "m=32768,p=1") << false;
        QTest::newRow("salt of 4 bytes") << with(4, "AAAAAA") << false;
        QTest::newRow("salt not Base64") << with(4, part[4].left(20) + "*!") << false;
        QTest::newRow("hash cut short") << with(5, part[5].left(8)) << false;
        QTest::newRow("hash padded") << with(5, part[5] + "=") << false;
        QTest::newRow("a part too many") << line + "$AAAA\n" << false;
        QTest::newRow("a blank inside") << with(4, part[4].left(5) + " " + part[4].mid(5)) << false;
        QTest::newRow("earlier form") << hex + "\n" << true;
        QTest::newRow("earlier form without a line end") << hex << true;
        QTest::newRow("earlier form, upper case") << hex.toUpper() + "\n" << true;
        QTest::newRow("earlier form, blanks around, CR LF") << " \t" + hex + " \t\r\n" << true;
        QTest::newRow("earlier form, further lines") << hex + "\n# set by the lab\nanything\n"
                                                     << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("an empty line") << QByteArray("\n") << false;
        QTest::newRow("63 digits") << hex.left(63) + "\n" << false;
        QTest::newRow("65 digits") << hex + "0\n" << false;
        QTest::newRow("sha256sum's whole line") << hex + "  -\n" << false;
        QTest::newRow("not hexadecimal") << QByteArray(64, 'g') + "\n" << false;
        QTest::newRow("the code itself") << kWideCode.toUtf8() + "\n" << false;
        QTest::newRow("the digest on the second line") << "\n" + hex + "\n" << false;
        QTest::newRow("a blank inside the digits") << hex.left(32) + " " + hex.mid(32) + "\n"
                                                   << false;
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
        const std::optional<QByteArray> digest = AccessCode::DigestOfLine(content);
        if (digest) {
            QCOMPARE(form.AccessCodeDigest(), *digest);
            QCOMPARE(AccessCode::IsEarlierForm(*digest), !content.contains('$'));
            QVERIFY2(said.isEmpty(), qPrintable(said));
        } else {
            // A present but malformed file locks the view: no code opens it, the built-in
            // one neither, and the program says why.
            QVERIFY(form.AccessCodeDigest().isEmpty());
            QVERIFY2(said.startsWith(QStringLiteral("kalvoren: ")), qPrintable(said));
            QVERIFY2(said.contains(m_file->Path()), qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("SHA-256")), qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("Argon2id")), qPrintable(said));
            QVERIFY(!AccessCode::Matches(kWideCode, form.AccessCodeDigest()));
            QVERIFY(!AccessCode::Matches(QString(), form.AccessCodeDigest()));
        }
        Esc();
        Control<TEditBox>(form, "CheckEdit")->setText(kWideCode);
        QCOMPARE(SettledState(), used ? QStringLiteral("Open") : QStringLiteral("Prompt"));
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
        QTest::newRow("folder owned by nobody") << "owner of folder"
                                                << "owned by user 65534";
        QTest::newRow("folder writable by its group, nobody's") << "group of folder"
                                                                << "(owner 0, mode 0775)";
        QTest::newRow("symbolic link to a good file") << "link"
                                                      << "symbolic link";
        QTest::newRow("a folder") << "directory"
                                  << "not a regular file";
        QTest::newRow("a FIFO") << "fifo"
                                << "not a regular file";
        // The folder itself: there, but not a real folder of root's, whether it holds a
        // file or not.
        QTest::newRow("folder is a regular file") << "folder file"
                                                  << "is not a folder";
        QTest::newRow("folder is a dangling symbolic link") << "folder dangling"
                                                            << "is a symbolic link";
        QTest::newRow("folder is a symbolic link to a good folder") << "folder link"
                                                                    << "is a symbolic link";
        QTest::newRow("folder owned by nobody, empty") << "folder owner"
                                                       << "owned by user 65534";
    }
    void unsafeFile() {
        QFETCH(QString, fault);
        QFETCH(QString, said);
        if (!RunningAsRoot()) {
            QSKIP("the owner can be set to root and nobody only by root");
        }
        SetRunLanguage(RunLanguage::English);
        const QByteArray name = QFile::encodeName(m_file->Path());
        const QByteArray good = Argon2idLine(kWideCode);
        const QByteArray folderName = QFile::encodeName(m_file->Folder());
        // A good folder with a good file beside the one this program reads.
        const QString elsewhere = m_file->Folder() + QStringLiteral(".elsewhere");
        QDir(elsewhere).removeRecursively();
        if (fault.startsWith(QStringLiteral("folder "))) {
            QVERIFY(QDir(m_file->Folder()).removeRecursively());
        }
        if (fault.startsWith(QStringLiteral("mode "))) {
            m_file->Write(good, static_cast<mode_t>(QStringView(fault).mid(5).toUInt(nullptr, 8)));
        } else if (fault == QStringLiteral("owner")) {
            m_file->Write(good);
            QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        } else if (fault == QStringLiteral("folder")) {
            m_file->Write(good);
            QCOMPARE(::chmod(QFile::encodeName(m_file->Folder()).constData(), 0777), 0);
        } else if (fault == QStringLiteral("owner of folder")) {
            m_file->Write(good);
            QCOMPARE(::chown(QFile::encodeName(m_file->Folder()).constData(), 65534, 0), 0);
        } else if (fault == QStringLiteral("group of folder")) {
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
        } else if (fault == QStringLiteral("folder file")) {
            QFile file(m_file->Folder());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(good);
        } else if (fault == QStringLiteral("folder dangling")) {
            QVERIFY(QFile::link(elsewhere, m_file->Folder()));
        } else if (fault == QStringLiteral("folder link")) {
            QVERIFY(QDir().mkpath(elsewhere));
            QCOMPARE(::chmod(QFile::encodeName(elsewhere).constData(), 0755), 0);
            QFile file(elsewhere + QLatin1Char('/') + QFileInfo(m_file->Path()).fileName());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(good);
            file.close();
            QCOMPARE(::chmod(QFile::encodeName(file.fileName()).constData(), 0644), 0);
            QVERIFY(AccessCode::ReadSetting(file.fileName()).problem.isEmpty());
            QVERIFY(QFile::link(elsewhere, m_file->Folder()));
        } else if (fault == QStringLiteral("folder owner")) {
            QVERIFY(QDir().mkpath(m_file->Folder()));
            QCOMPARE(::chmod(folderName.constData(), 0755), 0);
            QCOMPARE(::chown(folderName.constData(), 65534, 65534), 0);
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
        QCOMPARE(SettledState(), QStringLiteral("Prompt"));
        const AccessCode::Setting setting = AccessCode::ReadSetting(m_file->Path());
        QVERIFY(setting.filePresent);
        QVERIFY(setting.digest.isEmpty());
        QFile::remove(m_file->Folder() + QStringLiteral("/target.sha256"));
        QDir(elsewhere).removeRecursively();
        m_file->RestoreFolder();
    }

    // The user id map of the process tells the system's own namespace from one of a user's
    // own, where that user is "root".
    void namespaceFromTheMap_data() {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<bool>("system");
        QTest::newRow("the system's") << QByteArray("         0          0 4294967295\n") << true;
        QTest::newRow("a user's own") << QByteArray("         0       1000          1\n") << false;
        QTest::newRow("root mapped to itself only")
            << QByteArray("         0          0          1\n") << false;
        QTest::newRow("all but the top id") << QByteArray("0 0 4294967294\n") << false;
        QTest::newRow("two ranges") << QByteArray("0 0 1000\n1000 1000 4294966295\n") << false;
        QTest::newRow("empty: no map written yet") << QByteArray() << false;
    }
    void namespaceFromTheMap() {
        QFETCH(QByteArray, map);
        QFETCH(bool, system);
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(map);
        file.close();
        SetRunLanguage(RunLanguage::English);
        const QString why = AccessCode::OtherNamespace(file.fileName());
        SetRunLanguage(RunLanguage::Hungarian);
        QCOMPARE(why.isEmpty(), system);
        if (!system) {
            QVERIFY2(why.contains(QStringLiteral("user namespace of its own")), qPrintable(why));
        }
    }

    // A user who makes a user namespace of their own is "root" there and can mount a folder
    // of their own over the file's, with a root-owned file of mode 0644 holding the digest
    // of their own code: the owner and mode checks pass, and the view must stay locked all
    // the same. This test program runs viewLockedInOwnNamespace in such a namespace, as
    // this user and, when this user is root, as the user nobody.
    void lockedInAUserNamespace_data() {
        QTest::addColumn<bool>("asNobody");
        QTest::newRow("this user") << false;
        QTest::newRow("the user nobody") << true;
    }
    void lockedInAUserNamespace() {
        QFETCH(bool, asNobody);
        QStringList prefix;
        if (asNobody) {
            if (!RunningAsRoot()) {
                QSKIP("skipped: only root can start a process as the user nobody");
            }
            prefix = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                      QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
            QProcess reach;
            reach.start(prefix.front(),
                        prefix.mid(1) + QStringList{QStringLiteral("test"), QStringLiteral("-x"),
                                                    QCoreApplication::applicationFilePath()});
            if (!reach.waitForFinished(20000) || reach.exitCode() != 0) {
                QSKIP("skipped: the user nobody cannot reach this test program in the build "
                      "tree");
            }
        }
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty()) {
            QSKIP("skipped: no unshare program (util-linux) to make a user namespace");
        }
        QProcess probe;
        probe.start(prefix.isEmpty() ? unshare : prefix.front(),
                    (prefix.isEmpty() ? QStringList() : prefix.mid(1) + QStringList{unshare}) +
                        QStringList{QStringLiteral("-Urm"), QStringLiteral("true")});
        QVERIFY2(probe.waitForFinished(20000), "unshare -Urm true to end");
        if (probe.exitCode() != 0) {
            QSKIP(qPrintable(
                QStringLiteral("skipped: the kernel does not allow this user a "
                               "user namespace here (unshare -Urm: %1)")
                    .arg(QString::fromLocal8Bit(probe.readAllStandardError()).trimmed())));
        }
        // In the namespace: a folder of the user's own over the file's folder, and the file
        // with the digest of the test's code.
        const QString script =
            QStringLiteral("set -e; mount -t tmpfs -o mode=0755 kalvoren-test \"$1\"; "
                           "printf '%s' \"$3\" > \"$2\"; chmod 0644 \"$2\"; "
                           "exec \"$4\" viewLockedInOwnNamespace");
        QProcess inner;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KALVOREN_TEST_IN_OWN_NAMESPACE"), QStringLiteral("1"));
        inner.setProcessEnvironment(environment);
        const QStringList command = {unshare,
                                     QStringLiteral("-Urm"),
                                     QStringLiteral("sh"),
                                     QStringLiteral("-c"),
                                     script,
                                     QStringLiteral("sh"),
                                     m_file->Folder(),
                                     m_file->Path(),
                                     QString::fromLatin1(Argon2idLine(kTestCode)),
                                     QCoreApplication::applicationFilePath()};
        inner.start(prefix.isEmpty() ? command.front() : prefix.front(),
                    prefix.isEmpty() ? command.mid(1) : prefix.mid(1) + command);
        QVERIFY2(inner.waitForFinished(120000),
                 "the test in the user namespace to end within two minutes");
        const QString out = QString::fromLocal8Bit(inner.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(inner.readAllStandardError());
        QVERIFY2(inner.exitCode() == 0, qPrintable(out + err));
        QVERIFY2(
            out.contains(QStringLiteral("PASS   : TestInstructorView::viewLockedInOwnNamespace")),
            qPrintable(out + err));
        QVERIFY2(err.contains(QStringLiteral("saját felhasználói névtérben fut")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("Az oktatói nézet zárva marad")), qPrintable(err));
        // The namespace's mount went with it: the folder here holds no file.
        QVERIFY(!QFileInfo::exists(m_file->Path()));
    }

    // Run only by lockedInAUserNamespace, inside the namespace it made.
    void viewLockedInOwnNamespace() {
        if (qEnvironmentVariableIsEmpty("KALVOREN_TEST_IN_OWN_NAMESPACE")) {
            QSKIP("run inside a user namespace by lockedInAUserNamespace");
        }
        // The file passes every check of the file itself ...
        QVERIFY(!AccessCode::OtherNamespace().isEmpty());
        const AccessCode::Setting file = AccessCode::ReadSetting(m_file->Path());
        QVERIFY2(file.problem.isEmpty(), qPrintable(file.problem));
        QVERIFY(AccessCode::Matches(kTestCode, file.digest));
        // ... and the view stays locked all the same, and says why.
        TMainForm& form = Form();
        QVERIFY(form.AccessCodeDigest().isEmpty());
        Esc();
        Type(Control<TEditBox>(form, "CheckEdit"), kTestCode);
        QCOMPARE(SettledState(), QStringLiteral("Prompt"));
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
        QVERIFY2(text.contains(QStringLiteral("sem 64 hexadecimális jegyből álló SHA-256")),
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
        Record().TaskNumber = 3;
        form.LoadExc(3);
        Esc();
        Control<TEditBox>(form, "CheckEdit")->setText(kTestCode);
        QCOMPARE(SettledState(), QStringLiteral("Open"));
        Run().addMistake();
        QCOMPARE(Control<TEditBox>(form, "MistakeEdit")->text(), QStringLiteral("3"));
        const Scenario old = Run().scenario();
        for (int i = 1; i < 6; ++i) {
            Run().addMistake();
        }
        QCOMPARE(Record().TaskNumber, std::int16_t(1));
        QVERIFY(!(Run().scenario() == old));
        QCOMPARE(State(), QStringLiteral("Open"));
        QVERIFY(Control<TEditBox>(form, "MistakeEdit")->text().isEmpty());
        form.NextButtonClick();
        QCOMPARE(State(), QStringLiteral("Open"));
    }
};

QTEST_MAIN(TestInstructorView)
#include "test_instructor_view.moc"
