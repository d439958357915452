#pragma once
// Where the program's windows go on the desktop.

class QWidget;

// Places a window of the given outer size in the middle of its screen's work area.
void CentreOnScreen(QWidget* window, int outerWidth, int outerHeight);
