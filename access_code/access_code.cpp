// SPDX-License-Identifier: GPL-3.0-or-later
#include "access_code/access_code.h"

#include "catalogue/program_texts.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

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

// libsodium's own set-up, once, before its first use in any thread.
bool SodiumReady() {
    static const bool ready = ::sodium_init() >= 0;
    return ready;
}

// Unpadded standard Base64 of a length within the bounds.
bool IsBase64(QByteArrayView text, qsizetype fewestBytes, qsizetype mostBytes) {
    if (text.size() % 4 == 1) {
        return false;
    }
    const qsizetype bytes = text.size() * 3 / 4;
    if (bytes < fewestBytes || bytes > mostBytes) {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '+' || c == '/';
    });
}

// A decimal number without sign or leading zero, within the bounds.
bool IsNumber(QByteArrayView text, unsigned long fewest, unsigned long most) {
    if (text.isEmpty() || text.size() > 10 || (text.size() > 1 && text.front() == '0') ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const unsigned long value = std::stoul(std::string(text.data(), std::size_t(text.size())));
    return value >= fewest && value <= most;
}

// "$argon2id$v=19$m=M,t=T,p=1$salt$hash" with bounds that keep one check within a lab
// machine's memory and a few seconds at worst.
bool IsArgon2idString(QByteArrayView line) {
    const QList<QByteArray> parts = line.toByteArray().split('$');
    if (parts.size() != 6 || !parts[0].isEmpty() || parts[1] != "argon2id" || parts[2] != "v=19") {
        return false;
    }
    const QList<QByteArray> cost = parts[3].split(',');
    if (cost.size() != 3 || !cost[0].startsWith("m=") || !cost[1].startsWith("t=") ||
        cost[2] != "p=1") {
        return false;
    }
    return IsNumber(QByteArrayView(cost[0]).sliced(2), 8, 1UL << 20) &&
           IsNumber(QByteArrayView(cost[1]).sliced(2), 1, 64) && IsBase64(parts[4], 8, 64) &&
           IsBase64(parts[5], 16, 64);
}

std::optional<QByteArray> HexDigest(const QByteArray& line) {
    const bool wellFormed =
        line.size() == 64 && std::all_of(line.begin(), line.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
    if (!wellFormed) {
        return std::nullopt;
    }
    return QByteArray::fromHex(line);
}

} // namespace

QByteArray DefaultDigest() {
    return QByteArrayLiteral("$argon2id$v=19$m=32768,t=3,p=1$jKWTL0I4ro1nL+nxp+lk2A$"
                             "iSYo2dIZ6WcfjUcr5f47X1SaS/6NGeBz2G95XjsjbVc");
}

bool IsEarlierForm(const QByteArray& digest) {
    return digest.size() == 32 && !digest.startsWith('$');
}

std::optional<QByteArray> DigestOfLine(QByteArrayView text) {
    const qsizetype end = text.indexOf('\n');
    const QByteArray line = (end < 0 ? text : text.first(end)).toByteArray().trimmed();
    if (line.startsWith('$')) {
        if (!IsArgon2idString(line)) {
            return std::nullopt;
        }
        return line;
    }
    return HexDigest(line);
}

Setting ReadSetting(const QString& path) {
#ifdef Q_OS_UNIX
    const QFileInfo info(path);
    const QByteArray folderName = QFile::encodeName(info.absolutePath());
    const QByteArray fileName = QFile::encodeName(info.fileName());
    // The folder is looked at before it is opened: a folder that is missing leaves the
    // built-in code, but a name that is there as something else (a file, a symbolic link,
    // dangling or not) is a setting gone wrong and locks the view.
    struct stat named {};
    if (::lstat(folderName.constData(), &named) != 0) {
        if (errno == ENOENT) {
            return NoFile();
        }
        return Locked(Text(ProgramText::AccessFileUnreadable).arg(path, SystemReason(errno)));
    }
    if (S_ISLNK(named.st_mode)) {
        return Locked(Text(ProgramText::AccessFolderLink).arg(info.absolutePath()));
    }
    if (!S_ISDIR(named.st_mode)) {
        return Locked(Text(ProgramText::AccessFolderNotFolder).arg(info.absolutePath()));
    }
    if (named.st_uid != 0) {
        return Locked(Text(ProgramText::AccessFolderOwner)
                          .arg(info.absolutePath(), QString::number(named.st_uid)));
    }
    const Descriptor folder(
        ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid()) {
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
    // The folder opened is the one looked at, not one put there in between.
    if (folderState.st_dev != named.st_dev || folderState.st_ino != named.st_ino) {
        return Locked(Text(ProgramText::AccessFolderLink).arg(info.absolutePath()));
    }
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
    if (WritableByOthers(folderState.st_mode)) {
        return Locked(Text(ProgramText::AccessFolderUnsafe)
                          .arg(info.absolutePath(), QString::number(folderState.st_uid),
                               Octal(folderState.st_mode)));
    }
    bool failed = false;
    const QByteArray start = ReadStart(file.get(), failed);
    if (failed) {
        return Locked(Text(ProgramText::AccessFileUnreadable).arg(path, SystemReason(errno)));
    }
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

QString OtherNamespace(const QString& uidMap) {
    QFile file(uidMap);
    if (!file.open(QIODevice::ReadOnly)) {
        // A kernel without user namespaces has no map, and no namespace of a user's own.
        return file.exists() ? Text(ProgramText::AccessOtherNamespace).arg(file.errorString())
                             : QString();
    }
    const QByteArray map = file.read(kReadLimit);
    const QList<QByteArray> lines = map.trimmed().split('\n');
    const QList<QByteArray> fields = lines.front().simplified().split(' ');
    if (lines.size() == 1 && fields == QList<QByteArray>{"0", "0", "4294967295"}) {
        return {};
    }
    return Text(ProgramText::AccessOtherNamespace)
        .arg(QString::fromLatin1(lines.front().simplified()));
}

bool MatchesUtf8(const QByteArray& typedUtf8, const QByteArray& digest) {
    if (digest.startsWith('$')) {
        // The string is checked again here: libsodium reads only well-formed ones.
        return SodiumReady() && IsArgon2idString(digest) &&
               ::crypto_pwhash_str_verify(digest.constData(), typedUtf8.constData(),
                                          static_cast<unsigned long long>(typedUtf8.size())) == 0;
    }
    if (!IsEarlierForm(digest)) {
        return false;
    }
    QByteArray hash = QCryptographicHash::hash(typedUtf8, QCryptographicHash::Sha256);
    const bool same = SodiumReady() && ::sodium_memcmp(hash.constData(), digest.constData(),
                                                       std::size_t(digest.size())) == 0;
    Wipe(hash);
    return same;
}

bool Matches(const QString& typed, const QByteArray& digest) {
    QByteArray utf8 = typed.toUtf8();
    const bool same = MatchesUtf8(utf8, digest);
    Wipe(utf8);
    return same;
}

QByteArray LineFor(const QByteArray& codeUtf8) {
    char text[crypto_pwhash_STRBYTES] = {};
    if (!SodiumReady() ||
        ::crypto_pwhash_str_alg(text, codeUtf8.constData(),
                                static_cast<unsigned long long>(codeUtf8.size()), kPasses,
                                kMemoryBytes, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return {};
    }
    return QByteArray(text) + '\n';
}

void Wipe(QByteArray& bytes) {
    // Only a buffer of its own is overwritten; a shared one belongs to another copy too.
    if (!bytes.isEmpty() && bytes.isDetached()) {
        ::sodium_memzero(bytes.data(), std::size_t(bytes.size()));
    }
    bytes.clear();
}

} // namespace AccessCode
