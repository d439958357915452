// SPDX-License-Identifier: GPL-3.0-or-later
// The access code file's path, fixed when this file is compiled (KALVOREN_ACCESS_CODE_FILE),
// and the setting read from it.
// The program's build of it takes the CMake cache variable of that name; a test executable
// links a build of its own with a file in the build tree.

#include "access_code/access_code.h"

#include "catalogue/program_texts.h"

#include <cstdio>
#include <utility>

#ifndef KALVOREN_ACCESS_CODE_FILE
#error "KALVOREN_ACCESS_CODE_FILE must name the access code file"
#endif

namespace AccessCode {

QString SettingFile() {
    return QString::fromUtf8(KALVOREN_ACCESS_CODE_FILE);
}

Setting QuietSystemSetting() {
    Setting setting = ReadSetting(SettingFile());
    // Whatever file is seen from another user namespace may be one mounted there by the
    // user: the view stays locked.
    if (QString why = OtherNamespace(); !why.isEmpty()) {
        setting.digest.clear();
        setting.problem = std::move(why);
    }
    return setting;
}

Setting SystemSetting() {
    Setting setting = QuietSystemSetting();
    if (!setting.problem.isEmpty()) {
        const QByteArray line =
            "kalvoren: " + Text(ProgramText::AccessFileLocked).arg(setting.problem).toLocal8Bit() +
            "\n";
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        std::fflush(stderr);
    }
    return setting;
}

} // namespace AccessCode
