#pragma once
// The end of a run, entered from the Next button on the last task: the mistake summary,
// the time taken, and then the practice ending (message, quit) or the classroom ending
// (countdown stopped, completion code, finish window).

void EndOfRun();
