// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool access-code [--print] [--file PATH]
// kalvoren-tool access-code --check [--code] [--file PATH]

#include "tools/kalvoren-tool/access_code.h"

#include "catalogue/program_texts.h"
#include "access_code/access_code.h"
#include "tools/kalvoren-tool/command_line.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringDecoder>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

const char* AccessCodeHelpText() {
    static const std::string text =
        std::string(
            "\n"
            "The instructor view's access code of this machine:\n"
            "  access-code  Reads the new code twice and writes its Argon2id digest (salted,\n"
            "             memory-hard) into the access code file that the program reads (run it\n"
            "             as root):\n"
            "             ") +
        AccessCode::SettingFile().toLocal8Bit().toStdString() +
        std::string(
            "\n"
            "             From a terminal the code is typed twice without being shown; when the\n"
            "             standard input is no terminal, its first two lines are read. The two\n"
            "             must agree, and the code must have at least 10 characters. Blanks\n"
            "             count, and so does letter case. The file is replaced at once (a new\n"
            "             file renamed over the old one), owned by root with mode 0644, in a\n"
            "             folder of mode 0755 whatever the umask; the tool says the code is set\n"
            "             only when every user can read the file and the program will use it.\n"
            "             --print         write the file's line to the standard output instead\n"
            "             --file PATH     another file to write or check (the program reads\n"
            "                             only its own)\n"
            "             --check         write nothing: say what the program will do with the\n"
            "                             file, as a student sees it. Exit status 0 a code is\n"
            "                             set, 1 the view is locked (and why), 3 the code of\n"
            "                             --code does not open the view, 4 no file: the\n"
            "                             built-in code applies, 5 a digest of the earlier\n"
            "                             SHA-256 form (it works; set the code anew)\n"
            "             --code          with --check: read a code (as above, once) and say\n"
            "                             whether it opens the view\n");
    return text.c_str();
}

namespace {

constexpr int UsageError = 2;
constexpr int WriteError = 1;
// The states of --check beside 0 (a code is set) and 1 (locked).
constexpr int CodeDoesNotOpen = 3;
constexpr int BuiltInCode = 4;
constexpr int EarlierForm = 5;

// Prints the reason and hands back the exit code, so that a caller can refuse and leave in one
// return statement.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "kalvoren-tool access-code: %s\n", message.c_str());
    return UsageError;
}

int Failure(const std::string& message) {
    std::fprintf(stderr, "kalvoren-tool access-code: %s\n", message.c_str());
    return WriteError;
}

std::string Local(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

#ifndef _WIN32
// The terminal's settings while echo is off, put back also when the tool is interrupted.
struct termios g_saved {};
// Read and cleared by the signal handler as well as by normal code, hence volatile and
// sig_atomic_t.
volatile std::sig_atomic_t g_echoOff = 0;

void RestoreEcho() {
    if (g_echoOff) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
        // Cleared only after the settings are back: a signal arriving between the two steps merely
        // restores them a second time.
        g_echoOff = 0;
    }
}

extern "C" void OnSignal(int signal) {
    RestoreEcho();
    // With the default action back in place, the raised signal acts as if the tool had never
    // caught it, so the shell sees the true cause.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool EchoOff() {
    if (::tcgetattr(STDIN_FILENO, &g_saved) != 0) {
        return false;
    }
    struct termios quiet = g_saved;
    // ECHONL goes too, so even the line end stays unshown. ICANON and ISIG are left alone, so
    // erasing a character and Ctrl-C still work while typing.
    quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHOE | ECHOK | ECHONL));
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
        std::signal(signal, OnSignal);
    }
    // Set before the terminal changes: a signal between the two lines then restores settings that
    // are still the same, while the other order could leave echo off.
    g_echoOff = 1;
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0) {
        g_echoOff = 0;
        return false;
    }
    return true;
}
#endif

// One line of the standard input without its line end; false at the end of the input.
bool ReadLine(QByteArray& line) {
    line.clear();
    // Tells an empty line from the end of the input: a lone line end returns true with an empty
    // line, while no bytes at all return false. A last line without a line end still counts.
    bool any = false;
    for (int c = std::fgetc(stdin); c != EOF; c = std::fgetc(stdin)) {
        any = true;
        if (c == '\n') {
            // Only a carriage return right before the line feed is dropped. One at the very end of
            // the input stays in the code, and Untypeable then refuses it.
            if (line.endsWith('\r')) {
                line.chop(1);
            }
            return true;
        }
        line.append(static_cast<char>(c));
    }
    return any;
}

// Prompts go to stderr, so that with --print the standard output holds nothing but the file's
// line.
bool ReadCode(bool terminal, const char* prompt, QByteArray& code) {
    if (!terminal) {
        return ReadLine(code);
    }
#ifndef _WIN32
    // Echo goes off before the prompt shows, so nothing typed after it is ever shown.
    const bool quiet = EchoOff();
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    const bool read = ReadLine(code);
    if (quiet) {
        RestoreEcho();
    }
#else
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    const bool read = ReadLine(code);
#endif
    // The line end that was typed is not echoed, so the cursor is moved on here.
    std::fputs("\n", stderr);
    return read;
}

// Empty when the code can be typed into the access-code box, else why not.
std::string Untypeable(const QByteArray& code) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(code);
    // Asked only after the text has been converted, because the decoder notes errors while it
    // decodes.
    if (decoder.hasError()) {
        return "the code is not UTF-8 text";
    }
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            return "the code has a control character, which cannot be typed into the "
                   "access-code box";
        }
    }
    return {};
}

#ifndef _WIN32
// A write may take only part of the bytes: if 40 of 70 are taken, the next round starts at byte 40
// and offers the other 30.
bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

// The line in a new file beside the target, renamed over it: a reader sees the old file or
// the new one, never half of one. Empty when done, else why not.
std::string Replace(const QString& path, const QByteArray& line) {
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const std::string hint = ::geteuid() == 0 ? "" : " (run it as root, for example with sudo)";
    if (::mkdir(folder.constData(), 0755) == 0) {
        // The umask (027 or 077 on a hardened system) takes bits off the mode given to
        // mkdir; every student must be able to open the folder.
        if (::chmod(folder.constData(), 0755) != 0) {
            return "cannot set the mode of the folder " + folder.toStdString() + ": " +
                   std::strerror(errno);
        }
    } else if (errno != EEXIST) {
        return "cannot make the folder " + folder.toStdString() + ": " + std::strerror(errno) +
               hint;
    }
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return "cannot write in " + folder.toStdString() + ": " + std::strerror(errno) + hint;
    }
    std::string problem;
    if (!WriteAll(fd, line)) {
        problem = "cannot write " + temporary.toStdString() + ": " + std::strerror(errno);
    } else if (::fchmod(fd, 0644) != 0) {
        problem = "cannot set the mode of " + temporary.toStdString() + ": " + std::strerror(errno);
    } else if (::geteuid() == 0 && ::fchown(fd, 0, 0) != 0) {
        problem = "cannot give " + temporary.toStdString() + " to root: " + std::strerror(errno);
    } else if (::fsync(fd) != 0) {
        problem =
            "cannot keep " + temporary.toStdString() + " on the disk: " + std::strerror(errno);
    }
    ::close(fd);
    if (problem.empty() && ::rename(temporary.constData(), target.constData()) != 0) {
        problem = "cannot replace " + target.toStdString() + ": " + std::strerror(errno) + hint;
    }
    if (!problem.empty()) {
        ::unlink(temporary.constData());
        return problem;
    }
    // The rename itself is kept on the disk with the folder.
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}

// Empty when every user may reach and read the file, else why not: each folder above it
// searchable by others, its own folder readable and searchable (the program opens it), the
// file readable. A missing file needs only its folder, if that is there.
std::string UnreadableByOthers(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    QString above;
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    std::vector<QString> folders{QStringLiteral("/")};
    for (const QString& part : parts) {
        above += QLatin1Char('/') + part;
        folders.push_back(above);
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        struct stat state {};
        if (::stat(QFile::encodeName(folders[i]).constData(), &state) != 0) {
            return {}; // a missing folder leaves the built-in code, for everyone
        }
        const bool own = i + 1 == folders.size();
        const mode_t needed = own ? (S_IROTH | S_IXOTH) : S_IXOTH;
        if ((state.st_mode & needed) != needed) {
            return "the folder " + Local(folders[i]) + " has mode " +
                   QStringLiteral("%1")
                       .arg(state.st_mode & 07777, 4, 8, QLatin1Char('0'))
                       .toStdString() +
                   ", so other users cannot " + (own ? "open it" : "reach what is in it") +
                   " (chmod 0755 " + Local(folders[i]) + ")";
        }
    }
    struct stat state {};
    if (::stat(QFile::encodeName(path).constData(), &state) == 0 &&
        (state.st_mode & S_IROTH) == 0) {
        return "the file has mode " +
               QStringLiteral("%1")
                   .arg(state.st_mode & 07777, 4, 8, QLatin1Char('0'))
                   .toStdString() +
               ", so other users cannot read it";
    }
    return {};
}

// What the program's own check gives to an ordinary user: run by root, the check runs again
// in a child process as the user nobody (ACLs and the like count too); else this user's
// view is already the one checked. Empty when that user's program would use the setting.
std::string ProblemAsAUser(const QString& path) {
    if (::geteuid() != 0) {
        return {};
    }
    int ends[2];
    if (::pipe(ends) != 0) {
        return std::string("cannot check it as another user: ") + std::strerror(errno);
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return std::string("cannot check it as another user: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(ends[0]);
        const gid_t nogroup = 65534;
        QByteArray said;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nogroup, nogroup, nogroup) != 0 ||
            ::setresuid(65534, 65534, 65534) != 0) {
            said = "cannot become the user nobody to check it";
        } else {
            said = AccessCode::ReadSetting(path).problem.toLocal8Bit();
        }
        const bool written = WriteAll(ends[1], said);
        ::close(ends[1]);
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    QByteArray said;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        said.append(buffer, n);
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the check as the user nobody did not end well";
    }
    return said.toStdString();
}
#endif

// What the program will do with the file at this path, as a student at this machine sees
// it: one of the states of --check, in a sentence, and the digest a typed code is compared
// with (empty when locked).
struct Verdict {
    int status = WriteError;
    std::string text;
    QByteArray digest;
};

Verdict Examine(const QString& path) {
    const std::string where = Local(path);
    if (const QString other = AccessCode::OtherNamespace(); !other.isEmpty()) {
        return {WriteError, "The instructor view is locked: " + Local(other), {}};
    }
    const AccessCode::Setting setting = AccessCode::ReadSetting(path);
    if (!setting.problem.isEmpty()) {
        return {WriteError, "The instructor view is locked: " + Local(setting.problem), {}};
    }
#ifndef _WIN32
    if (const std::string why = UnreadableByOthers(path); !why.empty()) {
        return {WriteError, "The instructor view is locked for every other user: " + why, {}};
    }
    if (const std::string why = ProblemAsAUser(path); !why.empty()) {
        return {WriteError, "The instructor view is locked for every other user: " + why, {}};
    }
#endif
    if (!setting.filePresent) {
        return {BuiltInCode,
                "No access code is set: " + where +
                    " is not there, so the built-in code opens the view.",
                setting.digest};
    }
    if (AccessCode::IsEarlierForm(setting.digest)) {
        return {EarlierForm,
                where + " holds a SHA-256 digest of the earlier form: it works, but a short "
                        "code can be found from it; set the code anew with kalvoren-tool "
                        "access-code.",
                setting.digest};
    }
    return {0, "An access code is set in " + where + " (Argon2id); the program will use it.",
            setting.digest};
}

} // namespace

int RunAccessCode(int argc, char** argv) {
    // The reasons that the program's own check gives are written in English here.
    SetRunLanguage(RunLanguage::English);
    // The options of access-code.
    static constexpr ToolOptions::Option Options[] = {
        {.name = "--print"},
        {.name = "--check"},
        {.name = "--code"},
        {.name = "--file",
         .value = true,
         .check =
             [](std::string_view value) {
                 return value.empty() ? std::string("option --file needs a value") : std::string();
             }},
    };
    const ToolOptions::Read read = ToolOptions::ReadOptions(argc, argv, Options);
    if (read.problem) {
        return Refuse(read.problem->Message("kalvoren-tool"));
    }
    if (read.help) {
        std::fputs("Usage: kalvoren-tool access-code [--print] [--file PATH]\n"
                   "       kalvoren-tool access-code --check [--code] [--file PATH]\n",
                   stdout);
        std::fputs(AccessCodeHelpText(), stdout);
        std::fputs("             --help, -h      show this text\n", stdout);
        return 0;
    }
    const bool print = read.Has("--print");
    const bool check = read.Has("--check");
    const QString path = read.Last("--file") ? QFile::decodeName(read.Last("--file")->c_str())
                                             : AccessCode::SettingFile();
    if (check && print) {
        return Refuse("--check and --print do not go together");
    }
    if (read.Has("--code") && !check) {
        return Refuse("--code goes with --check");
    }

#ifdef _WIN32
    const bool terminal = false;
#else
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
#endif
    QByteArray code;
    if (check) {
        if (read.Has("--code") && !ReadCode(terminal, "Access code to check: ", code)) {
            return Refuse("--code: no code was given");
        }
        Verdict verdict = Examine(path);
        std::fprintf(stdout, "%s\n", verdict.text.c_str());
        if (read.Has("--code") && !verdict.digest.isEmpty()) {
            const bool opens = AccessCode::MatchesUtf8(code, verdict.digest);
            std::fputs(opens ? "That code opens the view.\n"
                             : "That code does not open the view.\n",
                       stdout);
            if (!opens) {
                verdict.status = CodeDoesNotOpen;
            }
        }
        AccessCode::Wipe(code);
        return verdict.status;
    }
    QByteArray again;
    if (!ReadCode(terminal, "New access code: ", code) ||
        !ReadCode(terminal, "The same code again: ", again)) {
        return Refuse("the code must be given twice; nothing was written");
    }
    if (code != again) {
        return Refuse("the two codes differ; nothing was written");
    }
    if (code.isEmpty()) {
        return Refuse("the code is empty; nothing was written");
    }
    if (const std::string why = Untypeable(code); !why.empty()) {
        return Refuse(why + "; nothing was written");
    }
    if (const qsizetype length = QString::fromUtf8(code).toUcs4().size();
        length < AccessCode::kShortestCode) {
        return Refuse("the code has " + std::to_string(length) + " characters, fewer than " +
                      std::to_string(AccessCode::kShortestCode) +
                      ", and would be too easy to find; nothing was written");
    }

    const QByteArray line = AccessCode::LineFor(code);
    AccessCode::Wipe(code);
    AccessCode::Wipe(again);
    if (line.isEmpty()) {
        return Failure("cannot make the digest (not enough memory); nothing was written");
    }
    if (print) {
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
        return 0;
    }
#ifdef _WIN32
    return Failure("writing the access code file is not supported on this system; use --print");
#else
    if (const std::string problem = Replace(path, line); !problem.empty()) {
        return Failure(problem + "; the access code is unchanged");
    }
    // Read back as the program reads it at a student's session: a file that it would not
    // use there is no success.
    if (const Verdict verdict = Examine(path); verdict.status != 0) {
        return Failure("wrote " + Local(path) + ", but the program will not use it. " +
                       verdict.text);
    }
    std::fprintf(stdout, "The access code is set in %s.\n", Local(path).c_str());
    return 0;
#endif
}
