// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the decoder of completion codes, as kalvoren-tool verify uses it.
//
// The input is read as UTF-8 (a malformed sequence becomes U+FFFD, as a code file's line
// would) and, separately, as Latin-1, so that every byte value reaches the decoder as a
// character of its own.
//
// Property, beyond no crash and no sanitizer finding:
//   - the decoder is readable exactly when the text is 21 hexadecimal digits, valid only
//     when readable, and gives a reason exactly when not valid;
//   - the block totals are the sums of the tasks' counters;
//   - every character of a valid code is one its sign-in field gives: the name's pieces
//     letters, the blank and the 18 accented letters, the Neptun code's digits and capitals;
//   - for every code it takes as valid, the program's own encoding of the decoded fields
//     (the name's two characters, the two after its blank, the Neptun code's two, the nine
//     counters) gives back the code, in upper case.

#include "completion_code/completion_code.h"
#include "completion_code/sign_in_rule.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what, const QString& code) {
    std::fprintf(stderr, "completion-code property broken: %s\ncode: [%s]\n", what,
                 code.toUtf8().toHex(' ').constData());
    std::abort();
}

bool Hex(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

void Check(const QString& code) {
    const Completion::DecodedCode d = Completion::DecodeCompletionCode(code);
    bool hex = code.size() == Completion::CodeLength;
    for (const QChar c : code) {
        hex = hex && Hex(c);
    }
    if (d.readable != hex) {
        Fail("readable differs from 21 hexadecimal digits", code);
    }
    if (d.valid && !d.readable) {
        Fail("valid but not readable", code);
    }
    if (d.valid == !d.reason.isEmpty()) {
        Fail("a reason with a valid code, or none with an invalid one", code);
    }
    if (!d.readable) {
        return;
    }
    for (std::size_t block = 0; block < 3; ++block) {
        const int sum =
            d.mistakes[block * 3] + d.mistakes[block * 3 + 1] + d.mistakes[block * 3 + 2];
        if (d.blockTotals[block] != sum) {
            Fail("a block total is not the sum of its tasks", code);
        }
    }
    if (!d.valid) {
        return;
    }
    for (const QChar c : d.nameStart + d.secondWord) {
        if (!SignInRule::IsNameCharacter(c)) {
            Fail("a valid code with a character the name field does not give", code);
        }
    }
    for (const QChar c : d.neptunStart) {
        if (!SignInRule::IsNeptunCharacter(c)) {
            Fail("a valid code with a character the Neptun code field does not give", code);
        }
    }
    const QString again =
        Completion::BuildCompletionCode(d.nameStart, d.secondWord, d.neptunStart, d.mistakes);
    if (again != code.toUpper()) {
        Fail("encoding the decoded fields does not give back the code", code);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    Check(QString::fromUtf8(bytes, length));
    Check(QString::fromLatin1(bytes, length));
    return 0;
}
