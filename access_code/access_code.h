// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The access code of the instructor view is kept only as its SHA-256 digest, so the code
// itself stands nowhere in the program. A lab administrator sets another code in a system
// file whose path is fixed when the program is built (KALVOREN_ACCESS_CODE_FILE, by default
// /etc/kalvoren/access-code.sha256): its first line is the digest of the code's UTF-8
// text, 64 hexadecimal digits, blanks around them ignored. Nothing a student can change
// sets it: not the environment, and not a file that someone other than root could have
// written. So the file is used only when it is a plain file owned by root that nobody else
// may write, in a folder owned by root that nobody else may write (the folders above that
// one are the system's own). Without the file the built-in code applies; a file that is
// there but malformed or unsafe locks the view, so that a mistyped setting never brings
// back the well-known built-in code.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace AccessCode {

// The digest (32 bytes) of the built-in code.
QByteArray DefaultDigest();

struct Setting {
    // The digest the typed text is compared with (32 bytes); empty when the view is locked.
    QByteArray digest;
    // Why the file locks the view, in the run's language; empty otherwise.
    QString problem;
    // Whether the file was there (used or not).
    bool filePresent = false;
};

// The digest in the first line of the file's text: 64 hexadecimal digits in either case,
// blanks (spaces, tabs) around them and the line end (LF or CR LF) ignored.
std::optional<QByteArray> DigestOfLine(QByteArrayView text);

// The setting that the file at this path gives (see above). The path's last part must not
// be a symbolic link; the file is checked through the descriptor it was opened with.
Setting ReadSetting(const QString& path);

// The path fixed at build time. It is one function in a library of its own: a test
// executable links its own build of it, with a file in the build tree.
QString SettingFile();

// The setting of SettingFile(); a file that locks the view says why on the standard error.
Setting SystemSetting();

// Whether the typed text, exactly as typed, is the code with this digest; never for an
// empty (locked) digest.
bool Matches(const QString& typed, const QByteArray& digest);

// The file's line for a code: the hexadecimal digest of its UTF-8 text and a line end.
QByteArray LineFor(const QByteArray& codeUtf8);

} // namespace AccessCode
