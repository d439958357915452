// SPDX-License-Identifier: GPL-3.0-or-later
#include "completion_code/sign_in_rule.h"

namespace SignInRule {
namespace {

constexpr char16_t kAccentedLetters[] = u"ÁÉÍÓŐÖÚŰÜáéíóőöúűü";

} // namespace

bool IsNameCharacter(QChar c) {
    const char16_t u = c.unicode();
    if (u == u' ' || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')) {
        return true;
    }
    for (const char16_t letter : kAccentedLetters) {
        // The loop also visits the literal's terminating zero; without the first test a null
        // character would pass as a letter.
        if (letter != 0 && u == letter) {
            return true;
        }
    }
    return false;
}

bool IsNeptunCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z');
}

// Checks lengths only, and blanks count: "Kis Éva" has exactly 7 characters and is just long
// enough.
bool CanSignIn(QStringView name, QStringView neptunCode) {
    return neptunCode.size() == NeptunCodeLength && name.size() >= NameMinLength;
}

} // namespace SignInRule
