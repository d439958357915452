// SPDX-License-Identifier: GPL-3.0-or-later
#include "finish_window/email_form.h"

#include "ui/desktop_colours.h"
#include "ui/error_guard.h"
#include "ui/fonts.h"
#include "ui/widget_look.h"
#include "session/quit_request.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <utility>

TEMailForm::TEMailForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    BuildControls();
    Wire();
}

void TEMailForm::BuildControls() {
    setWindowTitle(QStringLiteral("Feladat befejezése"));
    setFixedSize(ClientWidth, ClientHeight);
    // The time taken is written in window text (dark) on the highlight.
    SetBackground(this,
                  DesktopColourBehind(ColourRole::Highlight, DesktopColour(ColourRole::WindowText)),
                  BackgroundFill::WindowAndBase);

    EMailPanel = new QFrame(this);
    EMailPanel->setGeometry(8, 8, 577, 121);
    EMailPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    EMailPanel->setLineWidth(1);
    SetBackground(EMailPanel, DesktopColour(ColourRole::ButtonFace), BackgroundFill::WindowAndBase);

    EmailSzoveg = new QPlainTextEdit(EMailPanel);
    EmailSzoveg->setGeometry(8, 8, 561, 73);
    EmailSzoveg->setReadOnly(true);
    EmailSzoveg->setFrameStyle(QFrame::NoFrame);
    EmailSzoveg->setFont(Verdana(11));
    EmailSzoveg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EmailSzoveg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EmailSzoveg->setTextInteractionFlags(Qt::NoTextInteraction);
    EmailSzoveg->setFocusPolicy(Qt::NoFocus);
    SetBackground(EmailSzoveg, DesktopColour(ColourRole::ButtonFace),
                  BackgroundFill::WindowAndBase);
    SetBackground(EmailSzoveg->viewport(), DesktopColour(ColourRole::ButtonFace),
                  BackgroundFill::WindowAndBase);
    // The first line is indented with blanks, which only reads centred left to right: the
    // texts are Hungarian or English, so they run left to right on every desktop.
    EmailSzoveg->setLayoutDirection(Qt::LeftToRight);
    EmailSzoveg->setPlainText(QStringLiteral(
        "                                   Gratulálunk! Sikeresen megoldotta a feladatot.\n"
        "\n"
        "Kérjük, hogy a panelen látható számsort MINDENKÉPPEN írja le!\n"
        "Ezzel a kóddal tudja igazolni oktatójának, hogy a feladatot sikeresen megoldotta. "));

    // The labels' widths follow their texts.
    const QColor labelText = DesktopColour(ColourRole::WindowText);
    AimCodeLabel =
        MakeLabel(EMailPanel, QStringLiteral("AimCodeLabel1234567890"), Verdana(19), labelText);
    AimCodeLabel->move(159, 86);

    SumTimeLabel1 = MakeLabel(this, QStringLiteral("A feladat megoldása ennyi időt vett igénybe:"),
                              Verdana(11), labelText);
    SumTimeLabel1->move(16, 160);
    SumTimeLabel2 = MakeLabel(this, QString(), Verdana(11, {.bold = true}), labelText);
    SumTimeLabel2->move(280, 160);

    ExitButton = new QPushButton(QStringLiteral("A kódot leírtam, kilépek"), this);
    ExitButton->setGeometry(431, 155, 154, 25);
    ExitButton->setFont(Verdana(11));

    EMailMemo = new QPlainTextEdit(this);
    EMailMemo->setGeometry(536, 80, 25, 25);
    EMailMemo->setReadOnly(true);
    EMailMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EMailMemo->setEnabled(false);
    EMailMemo->hide();

    const std::pair<QWidget*, const char*> names[] = {
        {EMailPanel, "EMailPanel"},       {EmailSzoveg, "EmailSzoveg"},
        {AimCodeLabel, "AimCodeLabel"},   {SumTimeLabel1, "SumTimeLabel1"},
        {SumTimeLabel2, "SumTimeLabel2"}, {ExitButton, "ExitButton"},
        {EMailMemo, "EMailMemo"},
    };
    for (const auto& [widget, name] : names) {
        widget->setObjectName(QLatin1String(name));
    }
    setObjectName(QStringLiteral("EMailForm"));
}

void TEMailForm::Wire() {
    connect(ExitButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { ExitButtonClick(); }); });
}

void TEMailForm::ExitButtonClick() {
    QuitRequest::Request();
}

void TEMailForm::closeEvent(QCloseEvent* event) {
#ifndef QT_NO_SESSIONMANAGER
    // The desktop session ends (log-out, shut-down): the program goes with it rather than
    // holding the session up.
    if (qApp->isSavingSession()) {
        event->accept();
        Guarded([] { QuitRequest::Request(); });
        return;
    }
#endif
    // No close box, but a desktop can still ask (Alt+F4, the task bar). Closing would only
    // hide the window and leave the program running with nothing on the screen, and the
    // code would be gone before it was written down: the exit button is the way out.
    event->ignore();
}
