/*
 * Builds the main window's label, hidden time box and one-second timer, then runs FormCreate
 * through Guarded; the constructor sets the timer's interval without starting it.
 */
#include "exercise/main_form.h"

#include "app/error_guard.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    HyLabel = new QLabel(this);
    TimeCounterEdit = new QLineEdit(this);
    TimeCounterEdit->hide();
    TimeCounterTimer = new QTimer(this);
    TimeCounterTimer->setInterval(1000);
    Guarded([this] { FormCreate(); });
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate() {}
