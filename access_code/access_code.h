// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The access code of the instructor view is kept only as a digest, so the code itself
// stands nowhere in the program. The digest is Argon2id (libsodium), salted and memory-hard,
// in the standard string "$argon2id$v=19$m=KiB,t=passes,p=1$salt$hash": a code cannot be
// found from it by trying codes fast, neither from the built-in value nor from the file that
// every student can read. A lab administrator sets another code in a system file whose path
// is fixed when the program is built (KALVOREN_ACCESS_CODE_FILE, by default
// /etc/kalvoren/access-code.sha256; the name stays what it always was): its first line is
// that string. A file of the earlier form, the SHA-256 digest of the code's UTF-8 text in 64
// hexadecimal digits, is still read; the tool's --check advises setting it anew.
//
// Nothing a student can change sets it: not the environment, and not a file that someone
// other than root could have written. So the file is used only when it is a plain file owned
// by root that nobody else may write, in a real folder (no symbolic link) owned by root that
// nobody else may write (the folders above that one are the system's own), and only when the
// process runs in the system's own user namespace: in a namespace of a user's own, that user
// is "root" and could mount any folder over the file's. Without the file the built-in code
// applies; a file that is there but malformed or unsafe, a folder of that name that is no
// such folder, or another user namespace locks the view, so that a mistyped setting never
// brings back the well-known built-in code.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace AccessCode {

// The cost of the digests the tool writes, chosen so that one check takes about 50 ms on a
// lab machine: passes over 32 MiB.
inline constexpr unsigned long long kPasses = 3;
inline constexpr std::size_t kMemoryBytes = std::size_t{32} << 20;
// The shortest code the tool sets.
inline constexpr int kShortestCode = 10;

// The digest of the built-in code, in the Argon2id form.
QByteArray DefaultDigest();

// A digest is either the Argon2id string or the 32 bytes of an earlier SHA-256 digest.
bool IsEarlierForm(const QByteArray& digest);

struct Setting {
    // The digest the typed text is compared with; empty when the view is locked.
    QByteArray digest;
    // Why the view is locked, in the run's language; empty otherwise.
    QString problem;
    // Whether the file was there (used or not).
    bool filePresent = false;
};

// The digest in the first line of the file's text, blanks (spaces, tabs) around it and the
// line end (LF or CR LF) ignored: an Argon2id string whose version is 19, with one lane,
// memory between 8 KiB and 1 GiB, 1 to 64 passes, a salt of 8 to 64 bytes and a hash of 16
// to 64 bytes, in unpadded Base64; or 64 hexadecimal digits in either case (the earlier form).
std::optional<QByteArray> DigestOfLine(QByteArrayView text);

// The setting that the file at this path gives (see above). Neither the file nor its folder
// may be a symbolic link; both are checked through the descriptors they were opened with.
Setting ReadSetting(const QString& path);

// Empty when this process runs in the system's initial user namespace (its user id map is
// the identity over every id), else why the file cannot be trusted here. The map is read
// from the given file (by default the process's own).
QString OtherNamespace(const QString& uidMap = QStringLiteral("/proc/self/uid_map"));

// The path fixed at build time. It is one function in a library of its own: a test
// executable links its own build of it, with a file in the build tree.
QString SettingFile();

// The setting of SettingFile() in this process's namespace (locked in another one, see
// OtherNamespace); a setting that locks the view says why on the standard error.
Setting SystemSetting();
// The same without the message.
Setting QuietSystemSetting();

// Whether the typed text, exactly as typed, is the code with this digest; never for an
// empty (locked) digest. An Argon2id check takes its time (about 50 ms): the window's
// thread leaves it to a Checker (access_code_checker.h). The UTF-8 copy of the text made for
// the check is wiped before it returns.
bool Matches(const QString& typed, const QByteArray& digest);
bool MatchesUtf8(const QByteArray& typedUtf8, const QByteArray& digest);

// The file's line for a code: a new Argon2id string of its UTF-8 text (fresh salt, the cost
// above) and a line end; empty if the digest cannot be made (no memory).
QByteArray LineFor(const QByteArray& codeUtf8);

// Overwrites the bytes with zeros in a way the compiler keeps.
void Wipe(QByteArray& bytes);

} // namespace AccessCode
