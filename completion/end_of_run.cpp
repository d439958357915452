#include "completion/end_of_run.h"

// Filled in with the completion of a run; until then the last Next does nothing.
void EndOfRun() {}
