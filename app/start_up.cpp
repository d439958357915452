#include "app/start_up.h"

#include "app/application_title.h"
#include "app/fonts.h"
#include "app/scenario_random.h"
#include "completion/email_form.h"
#include "exercise/main_form.h"
#include "help/about_form.h"
#include "help/help_form.h"
#include "help/video_help_form.h"
#include "signin/sign_in_form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <memory>

void StartUp(const QStringList& arguments) {
    SetApplicationTitle(InitialApplicationTitle);
    InstallFontSubstitutes();
    // A fixed seed makes the whole run reproducible; it must be in place before the main
    // window's creation generates the first scenario.
    if (const auto seed = SeedFromArguments(arguments)) {
        SetScenarioRandom(std::make_unique<EngineRandomSource>(*seed));
    }
    CreateWindows();
    CentreOnScreen(SignInForm, TSignInForm::OuterWidth, TSignInForm::OuterHeight);
    SignInForm->show();
}

void CreateWindows() {
    SignInForm = new TSignInForm;
    MainForm = new TMainForm;
    EMailForm = new TEMailForm;
    AboutForm = new TAboutForm;
    HelpForm = new THelpForm;
    VideoHelpForm = new TVideoHelpForm;
}

void CentreOnScreen(QWidget* window, int outerWidth, int outerHeight) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // The frame is not known before the window is first shown, so the outer size is given.
    window->move(area.x() + (area.width() - outerWidth) / 2,
                 area.y() + (area.height() - outerHeight) / 2);
}
