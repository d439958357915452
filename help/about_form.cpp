/*
 * Provides the shared AboutForm pointer, which the constructor leaves null for the creating code
 * to assign.
 */
#include "help/about_form.h"

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(QWidget* parent) : QWidget(parent) {}
