// SPDX-License-Identifier: GPL-3.0-or-later
#include "access_code/access_code.h"

#include "catalogue/program_texts.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace AccessCode {

namespace {

// Only the first line counts; a longer start of a file is no digest line anyway.
constexpr qsizetype kReadLimit = 4096;

// The empty digest is what locks the view: Matches() wants 32 bytes, so no typed text passes.
// filePresent is also true when the folder or the file failed to open for a reason other than
// absence.
Setting Locked(QString problem) {
    return {QByteArray(), std::move(problem), true};
}

Setting NoFile() {
    return {DefaultDigest(), QString(), false};
}

#ifdef Q_OS_UNIX
// Owns one open descriptor and closes it on every return path of ReadSetting(). Copying is ruled
// out because two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

bool WritableByOthers(mode_t mode) {
    return (mode & (S_IWGRP | S_IWOTH)) != 0;
}

// Masks off the file type and keeps the permission, set-id and sticky bits as four octal digits:
// 0100664 becomes 0664.
QString Octal(mode_t mode) {
    return QStringLiteral("%1").arg(static_cast<unsigned>(mode & 07777), 4, 8, QLatin1Char('0'));
}

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reads until a line end, the end of the file or the limit. The limit is tested before each read,
// so short reads can carry the result past it by less than one buffer. After a failed read,
// ReadSetting() takes the reason from errno.
QByteArray ReadStart(int fd, bool& failed) {
    QByteArray bytes;
    failed = false;
    char buffer[512];
    while (bytes.size() < kReadLimit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, n);
        if (bytes.contains('\n')) {
            break;
        }
    }
    return bytes;
}
#endif

} // namespace

QByteArray DefaultDigest() {
    return QByteArray::fromHex("a5887f8b0343e7f71d5766447b9b7c3c044277b651beb72db649cebbe3ccbfc7");
}

std::optional<QByteArray> DigestOfLine(QByteArrayView text) {
    const qsizetype end = text.indexOf('\n');
    // Without a line end the whole text is the line. Trimming also drops the CR of a CR LF ending.
    const QByteArray line = (end < 0 ? text : text.first(end)).toByteArray().trimmed();
    // The check must come before fromHex(), which skips characters that are not hexadecimal
    // instead of failing. Exactly 64 digits decode to the 32 bytes that Matches() needs.
    const bool wellFormed =
        line.size() == 64 && std::all_of(line.begin(), line.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
    if (!wellFormed) {
        return std::nullopt;
    }
    return QByteArray::fromHex(line);
}

Setting ReadSetting(const QString& path) {
#ifdef Q_OS_UNIX
    const QFileInfo info(path);
    const QByteArray folderName = QFile::encodeName(info.absolutePath());
    const QByteArray fileName = QFile::encodeName(info.fileName());
    const Descriptor folder(::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        // No such folder, or a part of the path is not one: the file cannot exist there, so it
        // counts as absent. Other errors, such as a refused permission, lock the view.
        if (errno == ENOENT || errno == ENOTDIR) {
            return NoFile();
        }
        return Locked(Text(ProgramText::AccessFileUnreadable).arg(path, SystemReason(errno)));
    }
    // Opened inside the folder that is checked, so that neither can be swapped in between;
    // a symbolic link is not followed, and a FIFO does not block the start-up.
    const Descriptor file(::openat(folder.get(), fileName.constData(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        if (errno == ENOENT) {
            return NoFile();
        }
        if (errno == ELOOP) {
            return Locked(Text(ProgramText::AccessFileSymbolicLink).arg(path));
        }
        return Locked(Text(ProgramText::AccessFileUnreadable).arg(path, SystemReason(errno)));
    }
    struct stat folderState {};
    struct stat fileState {};
    if (::fstat(folder.get(), &folderState) != 0 || ::fstat(file.get(), &fileState) != 0) {
        return Locked(Text(ProgramText::AccessFileUnreadable).arg(path, SystemReason(errno)));
    }
    // O_NONBLOCK lets a FIFO open, so the type is checked here, before anything is read.
    if (!S_ISREG(fileState.st_mode)) {
        return Locked(Text(ProgramText::AccessFileNotRegular).arg(path));
    }
    if (fileState.st_uid != 0) {
        return Locked(
            Text(ProgramText::AccessFileOwner).arg(path, QString::number(fileState.st_uid)));
    }
    if (WritableByOthers(fileState.st_mode)) {
        return Locked(Text(ProgramText::AccessFileWritable).arg(path, Octal(fileState.st_mode)));
    }
    // Whoever can write to the folder can replace the file, whatever the file's own mode says. The
    // sticky bit makes no difference: 1777 is refused.
    if (folderState.st_uid != 0 || WritableByOthers(folderState.st_mode)) {
        return Locked(Text(ProgramText::AccessFolderUnsafe)
                          .arg(info.absolutePath(), QString::number(folderState.st_uid),
                               Octal(folderState.st_mode)));
    }
    bool failed = false;
    const QByteArray start = ReadStart(file.get(), failed);
    if (failed) {
        return Locked(Text(ProgramText::AccessFileUnreadable).arg(path, SystemReason(errno)));
    }
    // An empty file has an empty first line, so it locks the view and does not count as absent.
    const std::optional<QByteArray> digest = DigestOfLine(start);
    if (!digest) {
        return Locked(Text(ProgramText::AccessFileMalformed).arg(path));
    }
    return {*digest, QString(), true};
#else
    // No owner to check here: a file that is there cannot be trusted, and it is not taken
    // for the built-in code either.
    if (!QFileInfo::exists(path)) {
        return NoFile();
    }
    return Locked(Text(ProgramText::AccessFileUnchecked).arg(path));
#endif
}

// The digest is raw bytes, not hexadecimal text; the size test turns away the empty digest of a
// locked setting.
bool Matches(const QString& typed, const QByteArray& digest) {
    return digest.size() == 32 &&
           QCryptographicHash::hash(typed.toUtf8(), QCryptographicHash::Sha256) == digest;
}

// Gives 65 bytes, 64 lowercase digits and the line end, which DigestOfLine() turns back into the
// digest.
QByteArray LineFor(const QByteArray& codeUtf8) {
    return QCryptographicHash::hash(codeUtf8, QCryptographicHash::Sha256).toHex() + '\n';
}

} // namespace AccessCode
