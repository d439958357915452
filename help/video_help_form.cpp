/*
 * Provides a bare widget and its shared pointer, initially null; a non-null parent deletes the
 * widget with itself.
 */
#include "help/video_help_form.h"

TVideoHelpForm* VideoHelpForm = nullptr;

TVideoHelpForm::TVideoHelpForm(QWidget* parent) : QWidget(parent) {}
