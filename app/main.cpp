// Kalvoren: the program entry. Everything after start-up happens in event handlers.

#include "app/application.h"
#include "app/start_up.h"
#ifdef KALVOREN_KEEP_SEED_IN_CLASSROOM
#include "ui/scenario_random.h"
#endif

int main(int argc, char* argv[]) {
    KalvorenApplication application(argc, argv);
#ifdef KALVOREN_KEEP_SEED_IN_CLASSROOM
    KeepFixedSeedInClassroom();
#endif
    StartUp(QCoreApplication::arguments());
    application.exec();
    // The program reports nothing through its exit code.
    return 0;
}
