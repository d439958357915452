/*
 * Defines the one global pointer to the finish window, null until it is assigned.
 */
#include "completion/email_form.h"

TEMailForm* EMailForm = nullptr;

TEMailForm::TEMailForm(QWidget* parent) : QWidget(parent) {}
