// SPDX-License-Identifier: GPL-3.0-or-later
// Kalvoren: the program entry. Everything after start-up happens in event handlers.

#include "app/application.h"
#include "app/start_up.h"
#ifdef KALVOREN_KEEP_SEED_IN_CLASSROOM
#include "ui/scenario_random.h"
#endif

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    // "kalvoren --version" answers before anything of the windows exists, so it needs no
    // display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("kalvoren " KALVOREN_VERSION);
            return 0;
        }
    }
    KalvorenApplication application(argc, argv);
#ifdef KALVOREN_KEEP_SEED_IN_CLASSROOM
    KeepFixedSeedInClassroom();
#endif
    StartUp(QCoreApplication::arguments());
    application.exec();
    // The program reports nothing through its exit code.
    return 0;
}
