// SPDX-License-Identifier: GPL-3.0-or-later
// kalvoren-tool access-code [--print] [--file PATH]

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

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

const char* AccessCodeHelpText() {
    static const std::string text =
        std::string("\n"
                    "The instructor view's access code of this machine:\n"
                    "  access-code  Reads the new code twice and writes the SHA-256 digest of its "
                    "text into\n"
                    "             the access code file that the program reads (run it as root):\n"
                    "             ") +
        AccessCode::SettingFile().toLocal8Bit().toStdString() +
        std::string(
            "\n"
            "             From a terminal the code is typed twice without being shown; when the\n"
            "             standard input is no terminal, its first two lines are read. The two "
            "must\n"
            "             agree and must not be empty. Blanks count, and so does letter case. The\n"
            "             file is replaced at once (a new file renamed over the old one), owned "
            "by\n"
            "             root with mode 0644; the program uses it only as such, in a folder that\n"
            "             only root may write, and then no longer accepts its built-in code.\n"
            "             --print         write the file's line to the standard output instead\n"
            "             --file PATH     another file to write (the program reads only its "
            "own)\n");
    return text.c_str();
}

namespace {

constexpr int UsageError = 2;
constexpr int WriteError = 1;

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
volatile std::sig_atomic_t g_echoOff = 0;

void RestoreEcho() {
    if (g_echoOff) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
        g_echoOff = 0;
    }
}

extern "C" void OnSignal(int signal) {
    RestoreEcho();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool EchoOff() {
    if (::tcgetattr(STDIN_FILENO, &g_saved) != 0) {
        return false;
    }
    struct termios quiet = g_saved;
    quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHOE | ECHOK | ECHONL));
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
        std::signal(signal, OnSignal);
    }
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
    bool any = false;
    for (int c = std::fgetc(stdin); c != EOF; c = std::fgetc(stdin)) {
        any = true;
        if (c == '\n') {
            if (line.endsWith('\r')) {
                line.chop(1);
            }
            return true;
        }
        line.append(static_cast<char>(c));
    }
    return any;
}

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
    std::fputs("\n", stderr);
    return read;
}

// Empty when the code can be typed into the access-code box, else why not.
std::string Untypeable(const QByteArray& code) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(code);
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
    if (::mkdir(folder.constData(), 0755) != 0 && errno != EEXIST) {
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
#endif

} // namespace

int RunAccessCode(int argc, char** argv) {
    // The reasons that the program's own check gives are written in English here.
    SetRunLanguage(RunLanguage::English);
    // The options of access-code.
    static constexpr ToolOptions::Option Options[] = {
        {.name = "--print"},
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
        std::fputs("Usage: kalvoren-tool access-code [--print] [--file PATH]\n", stdout);
        std::fputs(AccessCodeHelpText(), stdout);
        std::fputs("             --help, -h      show this text\n", stdout);
        return 0;
    }
    const bool print = read.Has("--print");
    const QString path = read.Last("--file") ? QFile::decodeName(read.Last("--file")->c_str())
                                             : AccessCode::SettingFile();

#ifdef _WIN32
    const bool terminal = false;
#else
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
#endif
    QByteArray code;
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

    const QByteArray line = AccessCode::LineFor(code);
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
    // Read back as the program reads it: a file that it would not use is no success.
    const AccessCode::Setting setting = AccessCode::ReadSetting(path);
    if (!setting.problem.isEmpty()) {
        return Failure("wrote " + Local(path) +
                       ", but the program will not use it: " + Local(setting.problem));
    }
    std::fprintf(stdout, "The access code is set in %s.\n", Local(path).c_str());
    return 0;
#endif
}
