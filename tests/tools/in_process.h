// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A kalvoren-tool subcommand run in the test's own process: its arguments as the tool
// passes them (argv[1] the subcommand), the standard input from a temporary file, the
// output and error streams into memory.

#include "tools/kalvoren-tool/command_line.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace InProcess {

struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The bytes written to a stream in memory.
class MemoryStream {
public:
    MemoryStream() : m_file(open_memstream(&m_buffer, &m_size)) {
        if (m_file == nullptr) {
            qFatal("cannot open a stream in memory");
        }
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    ~MemoryStream() {
        Close();
        std::free(m_buffer);
    }
    std::FILE* File() const { return m_file; }
    // Everything written; the stream is closed.
    QByteArray Close() {
        if (m_file != nullptr) {
            std::fclose(m_file);
            m_file = nullptr;
        }
        return {m_buffer, static_cast<qsizetype>(m_size)};
    }

private:
    char* m_buffer = nullptr;
    std::size_t m_size = 0;
    std::FILE* m_file;
};

using Subcommand = std::function<int(int, char**, const ToolStreams&)>;

inline Result Run(const Subcommand& subcommand, const char* name, const QStringList& arguments,
                  const QByteArray& input = {}) {
    QList<QByteArray> words{"kalvoren-tool", name};
    for (const QString& argument : arguments) {
        words.append(argument.toLocal8Bit());
    }
    std::vector<char*> argv;
    for (QByteArray& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::FILE* in = std::tmpfile();
    if (in == nullptr || std::fwrite(input.constData(), 1, static_cast<std::size_t>(input.size()),
                                     in) != static_cast<std::size_t>(input.size())) {
        qFatal("cannot write the input");
    }
    std::rewind(in);
    MemoryStream out;
    MemoryStream err;
    Result result;
    result.exitCode = subcommand(static_cast<int>(words.size()), argv.data(),
                                 ToolStreams{in, out.File(), err.File()});
    std::fclose(in);
    result.out = out.Close();
    result.err = err.Close();
    return result;
}

} // namespace InProcess
