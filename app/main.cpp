// SPDX-License-Identifier: GPL-3.0-or-later
// Kalvoren: the program entry. Everything after start-up happens in event handlers.

#include "app/application.h"
#include "app/start_up.h"
#ifdef KALVOREN_KEEP_SEED_IN_CLASSROOM
#include "session/scenario_random.h"
#endif

#include <cstdio>
#include <cstring>

namespace {

// The usage; like --version it needs no display.
constexpr char kUsage[] =
    "Usage: kalvoren [English] [--seed N]\n"
    "       kalvoren --help | --version\n"
    "\n"
    "Exercises on gap acceptance at an unsignalised junction.\n"
    "  English     as the first argument: the English interface (else Hungarian)\n"
    "  --seed N    a fixed random stream for the run, N from 0 to 18446744073709551615\n"
    "              (a classroom sign-in drops it)\n"
    "  --help, -h  show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "See kalvoren(1); kalvoren-tool(1) prints the situations of a seed, checks completion\n"
    "codes and sets the instructor view's access code.\n";

} // namespace

int main(int argc, char* argv[]) {
    // "kalvoren --version" and "kalvoren --help" answer before anything of the windows
    // exists, so they need no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("kalvoren " KALVOREN_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    KalvorenApplication application(argc, argv);
#ifdef KALVOREN_KEEP_SEED_IN_CLASSROOM
    KeepFixedSeedInClassroom();
#endif
    StartUp(QCoreApplication::arguments());
    application.exec();
    // The run reports nothing through its exit code.
    return 0;
}
