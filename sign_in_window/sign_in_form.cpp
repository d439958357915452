// SPDX-License-Identifier: GPL-3.0-or-later
#include "sign_in_window/sign_in_form.h"

#include "ui/application_title.h"
#include "ui/bitmap_file.h"
#include "session/clock.h"
#include "ui/desktop_colours.h"
#include "ui/dialogs.h"
#include "ui/error_guard.h"
#include "ui/fonts.h"
#include "ui/widget_look.h"
#include "session/quit_request.h"
#include "catalogue/caption_catalogue.h"
#include "catalogue/program_texts.h"
#include "completion_code/sign_in_rule.h"
#include "run/exercise_run.h"
#include "sign_in_window/filtered_line_edit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <stdexcept>
#include <utility>

namespace {

constexpr QChar kBackspace{8};
constexpr int kRightEdge = 150;

bool NameAccepts(QChar c) {
    return c == kBackspace || SignInRule::IsNameCharacter(c);
}

// Capitals typed as such are refused; the field itself turns small letters into capitals,
// which then are the code's characters.
bool NeptunAccepts(QChar c) {
    if (c == kBackspace) {
        return true;
    }
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z') {
        return SignInRule::IsNeptunCharacter(QChar(static_cast<char16_t>(u - u'a' + u'A')));
    }
    return !(u >= u'A' && u <= u'Z') && SignInRule::IsNeptunCharacter(c);
}

void SetFieldColour(QLineEdit* field, const QColor& background) {
    QPalette palette = field->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, FixedColour::White);
    }
    field->setPalette(palette);
}

// The label's width follows its text; then it is placed by the rule of LabMiddle.
void PlaceLabel(QLabel* label, const QString& text, int placement) {
    label->setText(text);
    label->adjustSize();
    const int left =
        placement == 1 ? kRightEdge - label->width() : TSignInForm::CentredLeft(label->width());
    label->move(left, label->y());
}

} // namespace

TSignInForm::TSignInForm(QWidget* parent)
    // The program's main window: a normal top-level window (a task-bar entry, reached
    // with Alt+Tab) whose only title-bar button is the close box.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    BuildControls();
    Wire();
    Guarded([this] { FormCreate(); });
}

int TSignInForm::CentredLeft(int labelWidth) {
    const int band = OuterWidth - labelWidth - 18;
    if (band % 2 == 0) {
        return band / 2;
    }
    // An exact half: the even one of the two neighbours.
    const int below = band >= 0 ? band / 2 : (band - 1) / 2;
    return below % 2 == 0 ? below : below + 1;
}

void TSignInForm::BuildControls() {
    setWindowTitle(QStringLiteral("Bejelentkezés"));
    setFont(Verdana(11));
    setFixedSize(ClientWidth, ClientHeight);

    HyPanel = new QFrame(this);
    HyPanel->setGeometry(0, 0, 410, 321);
    SetBackground(HyPanel, DesktopColour(ColourRole::ButtonHighlight));

    const QFont boldItalic = Verdana(11, {.bold = true, .italic = true});
    const QFont boldUnderlined = Verdana(11, {.bold = true, .underline = true});
    const QFont bold = Verdana(11, {.bold = true});
    QuilLabel1 = MakeLabel(HyPanel, QStringLiteral("Dunamenti Műszaki Egyetem"), boldItalic,
                           FixedColour::Maroon);
    QuilLabel1->move(0, 17);
    QuilLabel2 = MakeLabel(HyPanel, QStringLiteral("Közlekedéstechnikai Tanszék"), boldItalic,
                           FixedColour::Maroon);
    QuilLabel2->move(0, 33);
    TitleLabel1 = MakeLabel(HyPanel, QStringLiteral("A közúti járműforgalom szimulációja"),
                            boldUnderlined, FixedColour::Navy);
    TitleLabel1->move(0, 57);
    Label1 = MakeLabel(HyPanel, QStringLiteral("Jogszabállyal irányított csomópont"), bold,
                       FixedColour::Navy);
    Label1->move(0, 81);
    Label2 = MakeLabel(HyPanel, QStringLiteral("forgalomlebonyolódásának vizsgálata"), bold,
                       FixedColour::Navy);
    Label2->move(0, 97);
    TitleImage = new QLabel(HyPanel);
    TitleImage->setGeometry(0, 120, 400, 200);

    SignInPanel = new QFrame(this);
    SignInPanel->setGeometry(-1, 323, 410, 241);
    SetBackground(SignInPanel, FixedColour::White);

    GroupBox1 = new QGroupBox(QStringLiteral(" Válassza ki a feladat típusát! "), SignInPanel);
    GroupBox1->setGeometry(30, 16, 353, 73);
    SetBackground(GroupBox1, FixedColour::White);
    GyakorlasRButton = new QRadioButton(GroupBox1);
    GyakorlasRButton->setGeometry(16, 32, 17, 17);
    GyakorlasLabel = MakeLabel(GroupBox1, QStringLiteral("Gyakorlás"), Verdana(11));
    GyakorlasLabel->move(40, 32);
    OraigyakorlatRButton = new QRadioButton(GroupBox1);
    OraigyakorlatRButton->setGeometry(184, 32, 17, 17);
    OraigyakorlatLabel = MakeLabel(GroupBox1, QStringLiteral("Tantermi gyakorlat"), Verdana(11));
    OraigyakorlatLabel->move(208, 32);

    KerjukLabel = MakeLabel(SignInPanel, QStringLiteral("Kérjük, adja meg nevét és Neptun-kódját!"),
                            Verdana(11));
    KerjukLabel->move(0, 98);
    KerjukLabel->hide();
    Nev1Label = MakeLabel(SignInPanel, QStringLiteral("Név:"), Verdana(11));
    Nev1Label->move(0, 130);
    NeptunKodLabel = MakeLabel(SignInPanel, QStringLiteral("Neptun-kód:"), Verdana(11));
    NeptunKodLabel->move(0, 161);
    // The design texts sit where the catalogue texts would.
    for (QLabel* label : {QuilLabel1, QuilLabel2, TitleLabel1, Label1, Label2, KerjukLabel}) {
        PlaceLabel(label, label->text(), 0);
    }
    for (QLabel* label : {Nev1Label, NeptunKodLabel}) {
        PlaceLabel(label, label->text(), 1);
    }

    Nev1Text = new FilteredLineEdit(SignInPanel);
    Nev1Text->setGeometry(152, 128, 169, 21);
    Nev1Text->setMaxLength(SignInRule::NameMaxLength);
    NeptunKodText = new FilteredLineEdit(SignInPanel);
    NeptunKodText->setGeometry(152, 160, 169, 21);
    NeptunKodText->setMaxLength(SignInRule::NeptunCodeLength);
    NeptunKodText->SetUpperCase(true);
    for (FilteredLineEdit* field : {Nev1Text, NeptunKodText}) {
        field->setEnabled(false);
        SetFieldColour(field, FixedColour::Silver);
    }

    OkButton = new QPushButton(QStringLiteral("OK"), SignInPanel);
    OkButton->setGeometry(176, 192, 57, 25);
    OkButton->setEnabled(false);
    OkButton->setDefault(true);
    KeepDisabledTextReadable(OkButton);

    // The design names, so the real-window test and tools find the controls.
    const std::pair<QWidget*, const char*> names[] = {
        {HyPanel, "HyPanel"},
        {QuilLabel1, "QuilLabel1"},
        {QuilLabel2, "QuilLabel2"},
        {TitleLabel1, "TitleLabel1"},
        {Label1, "Label1"},
        {Label2, "Label2"},
        {TitleImage, "TitleImage"},
        {SignInPanel, "SignInPanel"},
        {GroupBox1, "GroupBox1"},
        {GyakorlasRButton, "GyakorlasRButton"},
        {GyakorlasLabel, "GyakorlasLabel"},
        {OraigyakorlatRButton, "OraigyakorlatRButton"},
        {OraigyakorlatLabel, "OraigyakorlatLabel"},
        {KerjukLabel, "KerjukLabel"},
        {Nev1Label, "Nev1Label"},
        {NeptunKodLabel, "NeptunKodLabel"},
        {Nev1Text, "Nev1Text"},
        {NeptunKodText, "NeptunKodText"},
        {OkButton, "OkButton"},
    };
    for (const auto& [widget, name] : names) {
        widget->setObjectName(QLatin1String(name));
    }
    setObjectName(QStringLiteral("SignInForm"));

    setTabOrder(Nev1Text, NeptunKodText);
    setTabOrder(NeptunKodText, OkButton);
    setTabOrder(OkButton, GyakorlasRButton);
    setTabOrder(GyakorlasRButton, OraigyakorlatRButton);
}

void TSignInForm::Wire() {
    // The mode is chosen on the press, before the radio button checks itself on release.
    GyakorlasRButton->installEventFilter(this);
    OraigyakorlatRButton->installEventFilter(this);
    Nev1Text->SetKeyFilter([this](QChar& key) { Guarded([&] { Nev1TextKeyPress(key); }); });
    NeptunKodText->SetKeyFilter(
        [this](QChar& key) { Guarded([&] { NeptunKodTextKeyPress(key); }); });
    connect(OkButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { OkButtonClick(); }); });
}

void TSignInForm::FormCreate() {
    TitleImage->setGeometry(0, 120, 400, 200);

    // Loading is one guarded step; on failure start-up goes on with an empty catalogue.
    bool loaded = false;
    try {
        loaded = Captions.Load(QCoreApplication::arguments());
    } catch (...) {
        loaded = false;
    }
    if (!loaded) {
        Captions.Clear();
        Dialogs::ShowSimple(QStringLiteral("File load error."));
    }

    // A missing catalogue line abandons the creation here; a picture that cannot be read
    // is reported only after the texts are in place, so the window stays usable.
    const QString picturePath = QDir::currentPath() + QStringLiteral("/res/Titlekicsi") +
                                Captions.Line(2) + QStringLiteral(".bmp");
    QString pictureError;
    const QImage picture = ReadPicture(picturePath, pictureError);
    if (!picture.isNull()) {
        TitleImage->setPixmap(QPixmap::fromImage(picture));
        TitleImage->resize(picture.size());
    }

    SetApplicationTitle(Captions.Line(3));
    setWindowTitle(Captions.Line(6));
    LabMiddle(QuilLabel1, 7, 0);
    LabMiddle(QuilLabel2, 8, 0);
    LabMiddle(TitleLabel1, 9, 0);
    LabMiddle(Label1, 10, 0);
    LabMiddle(Label2, 11, 0);
    GroupBox1->setTitle(Captions.Line(12));
    GyakorlasLabel->setText(Captions.Line(13));
    GyakorlasLabel->adjustSize();
    OraigyakorlatLabel->setText(Captions.Line(14));
    OraigyakorlatLabel->adjustSize();
    LabMiddle(KerjukLabel, 15, 0);
    LabMiddle(Nev1Label, 16, 1);
    LabMiddle(NeptunKodLabel, 17, 1);
    // A screen reader names the text-less radio buttons and the fields by their labels.
    GyakorlasRButton->setAccessibleName(GyakorlasLabel->text());
    OraigyakorlatRButton->setAccessibleName(OraigyakorlatLabel->text());
    Nev1Text->setAccessibleName(Nev1Label->text());
    NeptunKodText->setAccessibleName(NeptunKodLabel->text());

    if (!pictureError.isEmpty()) {
        throw std::runtime_error(pictureError.toLocal8Bit().toStdString());
    }
}

void TSignInForm::LabMiddle(QLabel* label, int line, int placement) {
    PlaceLabel(label, Captions.Line(line), placement);
}

void TSignInForm::GyakorlasRButtonMouseDown() {
    OkButton->setEnabled(true);
    NeptunKodText->setEnabled(false);
    Nev1Text->setEnabled(false);
    KerjukLabel->hide();
    NeptunKodText->clear();
    Nev1Text->clear();
    SetFieldColour(Nev1Text, FixedColour::Silver);
    SetFieldColour(NeptunKodText, FixedColour::Silver);
}

void TSignInForm::OraigyakorlatRButtonMouseDown() {
    NeptunKodText->setEnabled(true);
    Nev1Text->setEnabled(true);
    KerjukLabel->show();
    OkButton->setEnabled(true);
    SetFieldColour(Nev1Text, DesktopColour(ColourRole::Highlight));
    SetFieldColour(NeptunKodText, DesktopColour(ColourRole::Highlight));
}

// A refused character empties the field and its undo history with it, as setting the text
// of an edit box does: an undo does not bring back what the refusal emptied. (Emptying with
// clear() would keep the history.)
void TSignInForm::Nev1TextKeyPress(QChar& key) {
    if (!NameAccepts(key)) {
        Nev1Text->setText(QString());
        key = QChar();
    }
}

void TSignInForm::NeptunKodTextKeyPress(QChar& key) {
    if (!NeptunAccepts(key)) {
        NeptunKodText->setText(QString());
        key = QChar();
    }
}

QString TSignInForm::StudentName() const {
    return Nev1Text->text();
}

QString TSignInForm::NeptunCode() const {
    return NeptunKodText->text();
}

void TSignInForm::OkButtonClick() {
    // The run is timed from this click.
    m_startTime = Clock::Now();
    // The main window is built after the sign-in window's first frame; a click that comes
    // even sooner builds it here.
    if (m_hiddenWindowsRequest) {
        m_hiddenWindowsRequest();
    }
    const bool classroom = OraigyakorlatRButton->isChecked() && !GyakorlasRButton->isChecked() &&
                           SignInRule::CanSignIn(Nev1Text->text(), NeptunKodText->text());
    const bool practice = GyakorlasRButton->isChecked() && !OraigyakorlatRButton->isChecked();
    if (!classroom && !practice) {
        return;
    }
    if (!m_run) {
        throw std::logic_error(Text(ProgramText::WindowsNotCreated).toLocal8Bit().toStdString());
    }
    // The run starts and the main window shows; then this window steps back.
    if (classroom) {
        m_run->startClassroom(Nev1Text->text(), NeptunKodText->text(), m_startTime);
    } else {
        m_run->startPractice(m_startTime);
    }
    hide();
}

bool TSignInForm::eventFilter(QObject* watched, QEvent* event) {
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && watched == GyakorlasRButton) {
        Guarded([this] { GyakorlasRButtonMouseDown(); });
    } else if (press && watched == OraigyakorlatRButton) {
        Guarded([this] { OraigyakorlatRButtonMouseDown(); });
    } else if (event->type() == QEvent::KeyPress &&
               (watched == GyakorlasRButton || watched == OraigyakorlatRButton)) {
        if (ModeKey(static_cast<QRadioButton*>(watched), static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TSignInForm::ModeKey(QRadioButton* button, QKeyEvent* event) {
    // A student without a mouse chooses the mode with the keys and gets what a click gives:
    // Space on the focused button, an arrow key on the other one of the two (round, as on
    // the desktop). The steps of the press run, then the button is checked.
    QRadioButton* chosen = nullptr;
    switch (event->key()) {
    case Qt::Key_Space:
        chosen = button;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        chosen = button == GyakorlasRButton ? OraigyakorlatRButton : GyakorlasRButton;
        break;
    default:
        return false;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    // A held key chooses once.
    if (!event->isAutoRepeat()) {
        chosen->setFocus(Qt::OtherFocusReason);
        if (chosen == GyakorlasRButton) {
            Guarded([this] { GyakorlasRButtonMouseDown(); });
        } else {
            Guarded([this] { OraigyakorlatRButtonMouseDown(); });
        }
        chosen->setChecked(true);
    }
    return true;
}

void TSignInForm::keyPressEvent(QKeyEvent* event) {
    // OkButton is the window's default button: Enter anywhere in the window presses it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        OkButton->isEnabled()) {
        OkButton->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TSignInForm::closeEvent(QCloseEvent* event) {
    // This is the application's main window: closing it ends the program. Hiding it after
    // the sign-in does not come here.
    event->accept();
    Guarded([] { QuitRequest::Request(); });
}
