// Fuzz target: the class-list reader of kalvoren-tool verify (--roster FILE).
//
// The input is the whole file. The tool's verify source is compiled into this target as it
// stands, as in the tool-arguments target: exit() becomes a throw carrying the status and
// the error stream goes into memory; the file lives in an anonymous memory file.
//
// Property, beyond no crash and no sanitizer finding:
//   - the reader never ends the tool: no input this short is a file it refuses;
//   - every student comes from a line within the file, in order, each line at most once;
//     its name is non-empty, with single blanks only inside, and code page 1250 holds it;
//     its Neptun code is six capital letters or digits; its six characters are those the
//     program's completion code would carry for that name and Neptun code;
//   - every line of the error stream is "kalvoren-tool: roster <file> line N: ...; skipped"
//     with N a line of the file that is no student's, in order, or, last and only when no
//     student was read, "kalvoren-tool: roster <file> holds no students";
//   - every line the reader passes over without a word is blank or a comment ("#") once
//     read as UTF-8, or the first entry of the file (a header).

// Every header the verify source includes comes first, untouched by the macros below.
#include "catalogue/caption_catalogue.h"
#include "completion/completion_code.h"
#include "tools/kalvoren-tool/verify.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace roster_fuzz {
struct Exit {
    int status;
};
FILE* err = nullptr;
} // namespace roster_fuzz

namespace std {
// Declared here so that the reader's std::exit(status) comes to this harness.
[[noreturn]] void roster_fuzz_exit(int status) {
    throw roster_fuzz::Exit{status};
}
} // namespace std

#define exit roster_fuzz_exit
#undef stderr
#define stderr roster_fuzz::err
// The tool's source itself is what is fuzzed.
#include "tools/kalvoren-tool/verify.cpp" // NOLINT(bugprone-suspicious-include)
#undef stderr
#define stderr stderr
#undef exit

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& file, const std::string& err) {
    std::fprintf(stderr, "roster property broken: %s\nfile (hex): %s\nstderr: %.600s\n",
                 what.c_str(), QByteArray::fromStdString(file).toHex(' ').constData(), err.c_str());
    std::abort();
}

int MemoryFile() {
    static const int fd = memfd_create("roster", 0);
    return fd;
}

// The lines of the file as the reader counts them: cut at LF, a last line without one.
std::vector<std::string> LinesOf(const std::string& file) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < file.size()) {
        const std::size_t end = file.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(file.substr(start));
            break;
        }
        lines.push_back(file.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Blank or a comment once read as UTF-8 (a byte-order mark before the first line aside).
bool Silent(std::string line, bool first) {
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) {
        line.erase(0, 3);
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(QByteArray::fromStdString(line));
    if (utf8.hasError()) {
        return false;
    }
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(u'#');
}

// Text the reader goes on to split: within the length limit and UTF-8.
bool Readable(const std::string& line) {
    if (line.size() > static_cast<std::size_t>(kLineLimit)) {
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(QByteArray::fromStdString(line));
    (void)text; // the decoder works when its result is taken
    return !utf8.hasError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = MemoryFile();
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::perror("memory file");
        std::abort();
    }
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    const std::string file(reinterpret_cast<const char*>(data), size);

    char* errBuffer = nullptr;
    std::size_t errSize = 0;
    roster_fuzz::err = open_memstream(&errBuffer, &errSize);
    QList<Student> students;
    std::optional<int> status;
    try {
        students = ReadRoster(path);
    } catch (const roster_fuzz::Exit& exit) {
        status = exit.status;
    }
    std::fclose(roster_fuzz::err);
    const std::string err(errBuffer, errSize);
    std::free(errBuffer);

    if (status) {
        Fail("the reader ended the tool with status " + std::to_string(*status), file, err);
    }
    const std::vector<std::string> lines = LinesOf(file);
    const auto count = static_cast<int>(lines.size());
    std::vector<int> said(lines.size() + 1, 0); // 1 student, 2 warning

    int last = 0;
    for (const Student& s : students) {
        if (s.line < 1 || s.line > count || s.line <= last) {
            Fail("student line " + std::to_string(s.line) + " outside the file or out of order",
                 file, err);
        }
        last = s.line;
        said[s.line] = 1;
        if (s.name.isEmpty() || s.name != s.name.simplified() ||
            !Completion::FitsCodePage1250(s.name)) {
            Fail("a student's name the program cannot have taken", file, err);
        }
        if (!IsNeptunCode(s.neptun)) {
            Fail("a student's Neptun code is not six capitals or digits", file, err);
        }
        if (s.key.size() != 6 || s.key != KeyOf(Completion::IdentityOf(s.name, s.neptun))) {
            Fail("a student's six characters are not those of the name and Neptun code", file, err);
        }
    }

    const std::string prefix = "kalvoren-tool: roster " + path.toStdString() + " ";
    const std::string none = prefix + "holds no students";
    std::vector<std::string> errLines = LinesOf(err);
    if (!err.empty() && err.back() != '\n') {
        Fail("the error stream does not end with a line end", file, err);
    }
    if (students.isEmpty()) {
        if (errLines.empty() || errLines.back() != none) {
            Fail("no students without saying so", file, err);
        }
        errLines.pop_back();
    }
    last = 0;
    for (const std::string& line : errLines) {
        const std::string start = prefix + "line ";
        if (line.rfind(start, 0) != 0 || line.size() < 10 ||
            line.compare(line.size() - 9, 9, "; skipped") != 0) {
            Fail("an error line that is not a skipped line: " + line, file, err);
        }
        const int number = std::atoi(line.c_str() + start.size());
        if (number < 1 || number > count || number <= last || said[number] != 0) {
            Fail("a skipped line number outside the file, out of order or also a student: " + line,
                 file, err);
        }
        last = number;
        said[number] = 2;
    }

    bool firstEntry = true;
    for (int n = 1; n <= count; ++n) {
        const bool silent = Silent(lines[n - 1], n == 1);
        if (said[n] == 0 && !silent && !firstEntry) {
            Fail("line " + std::to_string(n) + " passed over without a word", file, err);
        }
        if (!silent && Readable(lines[n - 1])) {
            firstEntry = false; // only a line of UTF-8 text within the limit can be the header
        }
    }
    return 0;
}
