// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The access code of the instructor view is kept only as its SHA-256 digest, so the code
// itself stands nowhere in the program. An instructor sets another code by putting the
// digest of its UTF-8 text, 64 hexadecimal digits, into KALVOREN_ACCESS_CODE_SHA256.

#include <QByteArray>
#include <QString>

namespace AccessCode {

inline constexpr char EnvironmentVariable[] = "KALVOREN_ACCESS_CODE_SHA256";

// The digest (32 bytes) of the built-in code.
QByteArray DefaultDigest();

struct Setting {
    QByteArray digest; // 32 bytes
    QString warning;   // why the variable was ignored; empty when it was used or not set
};

// The digest a value of the variable gives: the value when it is 64 hexadecimal digits
// (either case, surrounding blanks ignored), the default when it is not set or empty, and
// the default with a warning when it is anything else.
Setting FromValue(const QByteArray& value);

// The setting of this process's environment; a warning goes to stderr.
QByteArray FromEnvironment();

// Whether the typed text, exactly as typed, is the code with this digest.
bool Matches(const QString& typed, const QByteArray& digest);

} // namespace AccessCode
