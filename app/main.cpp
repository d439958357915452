// Kalvoren: the program entry. Everything after start-up happens in event handlers.

#include "app/application.h"
#include "app/start_up.h"

int main(int argc, char* argv[]) {
    KalvorenApplication application(argc, argv);
    StartUp(QCoreApplication::arguments());
    application.exec();
    // The program reports nothing through its exit code.
    return 0;
}
