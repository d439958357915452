/*
 * Holds the shared HelpForm pointer, null until other code assigns it.
 */
#include "help/help_form.h"

THelpForm* HelpForm = nullptr;

THelpForm::THelpForm(QWidget* parent) : QWidget(parent) {}
