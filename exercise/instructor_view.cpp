// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercise/instructor_view.h"

#include "exercise/main_form.h"

#include "exercise/edit_box.h"
#include "exercise/string_grid.h"

#include <QCryptographicHash>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>

namespace AccessCode {

QByteArray DefaultDigest() {
    return QByteArray::fromHex("a5887f8b0343e7f71d5766447b9b7c3c044277b651beb72db649cebbe3ccbfc7");
}

Setting FromValue(const QByteArray& value) {
    const QByteArray hex = value.trimmed();
    if (hex.isEmpty()) {
        return {DefaultDigest(), QString()};
    }
    const bool wellFormed =
        hex.size() == 64 && std::all_of(hex.begin(), hex.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
    if (!wellFormed) {
        return {DefaultDigest(),
                QStringLiteral("%1 is not a SHA-256 digest of 64 hexadecimal digits; the "
                               "built-in access code applies.")
                    .arg(QLatin1String(EnvironmentVariable))};
    }
    return {QByteArray::fromHex(hex), QString()};
}

QByteArray FromEnvironment() {
    const Setting setting = FromValue(qgetenv(EnvironmentVariable));
    if (!setting.warning.isEmpty()) {
        std::fprintf(stderr, "kalvoren: %s\n", setting.warning.toLocal8Bit().constData());
    }
    return setting.digest;
}

bool Matches(const QString& typed, const QByteArray& digest) {
    return QCryptographicHash::hash(typed.toUtf8(), QCryptographicHash::Sha256) == digest;
}

} // namespace AccessCode

void TMainForm::InstrukcioMemoKeyDown(int key) {
    if (key != Qt::Key_Escape) {
        return;
    }
    CheckEdit->setVisible(CheckEdit->isHidden());
    if (!CheckEdit->isHidden()) {
        CheckEdit->setFocus();
    }
    // Closing the open view always empties the box; closing the prompt keeps its text.
    if (!CheckGrid->isHidden()) {
        CheckGrid->hide();
        MistakeEdit->hide();
        CheckEdit->hide();
        CheckEdit->clear();
    }
}

void TMainForm::CheckEditChange() {
    // No message and no count of attempts; an open view stays open whatever follows.
    if (AccessCode::Matches(CheckEdit->text(), m_accessCodeDigest)) {
        CheckGrid->show();
        MistakeEdit->show();
    }
}
