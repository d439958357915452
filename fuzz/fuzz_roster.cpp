// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: what kalvoren-tool verify reads from a --roster FILE: the line reader and
// the class-list reader, on any bytes as the whole file.
//
// Property, beyond no crash and no sanitizer finding:
//   - the line reader gives the file's lines, cut at LF, in order and numbered from 1: each
//     the first kLineLimit bytes of the line with its length, a CR before LF and a
//     byte-order mark before the first line dropped; no input this short is refused;
//   - every student comes from a line within the file, in order, each line at most once;
//     its name is non-empty, with single blanks only inside, and code page 1250 holds it;
//     its Neptun code is six capital letters or digits; its six characters are those the
//     program's completion code would carry for that name and Neptun code;
//   - every warning is "roster <file> line N: ...; skipped" with N a line of the file that
//     is no student's, in order, or, last and only when no student was read, "roster
//     <file> holds no students";
//   - every line the reader passes over without a word is blank or a comment ("#") once
//     read as UTF-8, or the first entry of the file (a header).

#include "tools/kalvoren-tool/verify_input.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringDecoder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace VerifyInput;

[[noreturn]] void Fail(const std::string& what, const std::string& file, const std::string& err) {
    std::fprintf(stderr, "roster property broken: %s\nfile (hex): %s\nwarnings: %.600s\n",
                 what.c_str(), QByteArray::fromStdString(file).toHex(' ').constData(), err.c_str());
    std::abort();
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
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                               static_cast<qsizetype>(size));
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = LinesOf(file);
    const auto count = static_cast<int>(lines.size());

    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const Lines read = ReadLines(device);
    if (read.error != LinesError::None) {
        Fail("the line reader refused the file", file, {});
    }
    if (read.lines.size() != count) {
        Fail("the line reader gave " + std::to_string(read.lines.size()) + " lines", file, {});
    }
    for (int n = 1; n <= count; ++n) {
        const Line& line = read.lines[n - 1];
        std::string expected = lines[n - 1];
        const auto length = static_cast<qint64>(expected.size());
        if (length > kLineLimit) {
            expected.resize(static_cast<std::size_t>(kLineLimit));
        }
        if (n == 1 && expected.rfind("\xEF\xBB\xBF", 0) == 0) {
            expected.erase(0, 3);
        }
        if (length <= kLineLimit && !expected.empty() && expected.back() == '\r') {
            expected.pop_back();
        }
        if (line.number != n || line.length != length || line.bytes.toStdString() != expected) {
            Fail("line " + std::to_string(n) + " read as line " + std::to_string(line.number) +
                     " of " + std::to_string(line.length) + " bytes: " +
                     line.bytes.left(80).toHex(' ').toStdString(),
                 file, {});
        }
    }

    const QString label = QStringLiteral("fuzz");
    const Roster roster = ReadRoster(read.lines, label);
    const QList<Student>& students = roster.students;
    std::string err;
    for (const QString& warning : roster.warnings) {
        err += warning.toStdString() + '\n';
    }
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

    const std::string prefix = "roster " + label.toStdString() + " ";
    const std::string none = prefix + "holds no students";
    std::vector<std::string> errLines = LinesOf(err);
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
            Fail("a warning that is not a skipped line: " + line, file, err);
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
