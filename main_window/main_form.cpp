// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/main_form.h"

#include "ui/desktop_colours.h"
#include "ui/dialogs.h"
#include "ui/error_guard.h"
#include "ui/fonts.h"
#include "ui/key_repeat.h"
#include "ui/widget_look.h"
#include "session/quit_request.h"
#include "ui/window_placement.h"
#include "catalogue/caption_catalogue.h"
#include "main_window/countdown.h"
#include "main_window/edit_box.h"
#include "main_window/grid_painting.h"
#include "main_window/slip_note.h"
#include "access_code/access_code.h"
#include "access_code/access_code_checker.h"
#include "main_window/string_grid.h"
#include "run/exercise_run.h"
#include "sim/answer_fields.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int ClientWidth = 1016;
constexpr int ClientHeight = 722;

QColor Role(ColourRole role) {
    return DesktopColour(role);
}

// The top panel: a flat coloured area with a one-pixel edge. Its labels that size to
// their text follow every change of it.
class TPanel : public QWidget {
public:
    explicit TPanel(QWidget* parent) : QWidget(parent) {}
    std::vector<QLabel*> AutoSizeLabels;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
            for (QLabel* label : AutoSizeLabels) {
                label->adjustSize();
            }
        }
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Role(ColourRole::Highlight));
        painter.setPen(FixedColour::MediumGrey);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The access-code box echoes "*" whatever the style's own password character.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) {
            return '*';
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The 36 x 36 help symbol of the help button: a white disc with a question mark.
QPixmap HelpSymbol() {
    QPixmap pixmap(36, 36);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(FixedColour::Navy, 2));
    painter.setBrush(FixedColour::White);
    painter.drawEllipse(QRectF(2, 2, 31, 31));
    QFont font = Verdana(24, {.bold = true});
    painter.setFont(font);
    painter.setPen(FixedColour::Navy);
    painter.drawText(QRect(2, 2, 31, 31), Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}

} // namespace

// The controls' design tables: every control of the client area with its place and its
// rank in the stacking order, each written once. A member of the window, so that they name
// its private controls.
struct TMainForm::Design {
    enum class GridLook { Caption, Data, Check };

    struct GridFont {
        int pixels;
        bool bold;
    };

    struct GridDesign {
        const char* name;
        TStringGrid* TMainForm::*member;
        int tag;
        QRect geometry;
        int stack; // rank in the stacking order, bottom first
        int cols, rows, fixedRows, colWidth, rowHeight;
        GridLook look;
        GridFont font;
        GridLines lines;
        bool alignRight;
    };

    // clang-format off
    static constexpr GridDesign Grids[] = {
        {"StringGrid1", &TMainForm::StringGrid1, 0, {80, 192, 202, 26}, 4,
         1, 16, 2, 200, 24, GridLook::Caption, {13, true}, GridLines::Horizontal, false},
        {"StringGrid2", &TMainForm::StringGrid2, 0, {80, 216, 202, 51}, 5,
         2, 3, 2, 100, 24, GridLook::Caption, {11, false}, GridLines::Vertical, false},
        {"FoiranyAdatokGrid", &TMainForm::FoiranyAdatokGrid, 0, {80, 266, 202, 369}, 6,
         2, 16, 0, 100, 22, GridLook::Data, {13, false}, GridLines::All, false},
        {"MellekTitleGrid", &TMainForm::MellekTitleGrid, 0, {360, 192, 102, 26}, 7,
         1, 16, 2, 100, 24, GridLook::Caption, {13, true}, GridLines::Horizontal, false},
        {"MellekErkIdoGrid", &TMainForm::MellekErkIdoGrid, 0, {360, 216, 102, 51}, 8,
         1, 3, 2, 100, 24, GridLook::Caption, {11, false}, GridLines::Vertical, false},
        {"MellekAdatokGrid", &TMainForm::MellekAdatokGrid, 0, {360, 266, 102, 116}, 9,
         1, 5, 0, 100, 22, GridLook::Data, {13, false}, GridLines::All, false},
        {"CheckGrid", &TMainForm::CheckGrid, 0, {750, 400, 245, 254}, 1,
         4, 11, 1, 60, 22, GridLook::Check, {13, false}, GridLines::All, true},
        {"Feladat1FeliratGridTop", &TMainForm::Feladat1FeliratGridTop, 1, {639, 192, 203, 75}, 18,
         2, 4, 3, 100, 24, GridLook::Caption, {11, true}, GridLines::Vertical, false},
        {"Feladat1FeliratGridLeft", &TMainForm::Feladat1FeliratGridLeft, 1, {535, 266, 105, 47}, 19,
         1, 4, 2, 103, 22, GridLook::Caption, {11, true}, GridLines::All, true},
        {"Feladat2EredmenyFeliratGridTop", &TMainForm::Feladat2EredmenyFeliratGridTop, 2,
         {536, 192, 244, 26}, 12,
         1, 16, 2, 244, 24, GridLook::Caption, {13, true}, GridLines::Horizontal, false},
        {"Feladat2EredmenyFeliratGrid3as", &TMainForm::Feladat2EredmenyFeliratGrid3as, 2,
         {536, 216, 244, 51}, 13,
         3, 3, 2, 80, 24, GridLook::Caption, {11, false}, GridLines::Vertical, false},
        {"HataridokozFeliratGrid", &TMainForm::HataridokozFeliratGrid, 2, {344, 424, 177, 24}, 2,
         1, 16, 2, 175, 22, GridLook::Caption, {12, true}, GridLines::Horizontal, true},
        {"HataridokozGrid", &TMainForm::HataridokozGrid, 2, {520, 424, 247, 24}, 11,
         6, 1, 0, 40, 22, GridLook::Data, {13, false}, GridLines::All, false},
        {"AtlagosVarakidoFeliratGrid", &TMainForm::AtlagosVarakidoFeliratGrid, 2,
         {344, 464, 177, 24}, 30,
         1, 16, 2, 175, 24, GridLook::Caption, {12, true}, GridLines::Horizontal, true},
        {"AtlVarIdoSzorFeliratGrid", &TMainForm::AtlVarIdoSzorFeliratGrid, 2, {601, 464, 85, 24}, 32,
         1, 16, 2, 84, 24, GridLook::Caption, {12, true}, GridLines::Horizontal, true},
        {"AtlagosSorhosszFeliratGrid", &TMainForm::AtlagosSorhosszFeliratGrid, 2,
         {344, 504, 177, 24}, 34,
         1, 16, 2, 175, 24, GridLook::Caption, {12, true}, GridLines::Horizontal, true},
        {"AtlSorSzorFeliratGrid", &TMainForm::AtlSorSzorFeliratGrid, 2, {601, 504, 85, 24}, 36,
         1, 16, 2, 84, 24, GridLook::Caption, {12, true}, GridLines::Horizontal, true},
        {"Feladat3Felirat1Grid", &TMainForm::Feladat3Felirat1Grid, 3, {520, 192, 321, 26}, 44,
         1, 16, 2, 321, 24, GridLook::Caption, {13, true}, GridLines::Horizontal, false},
        {"Feladat3Felirat2Grid", &TMainForm::Feladat3Felirat2Grid, 3, {520, 216, 321, 51}, 45,
         2, 3, 2, 159, 24, GridLook::Caption, {11, false}, GridLines::Vertical, false},
        {"Feladat3Felirat3Grid", &TMainForm::Feladat3Felirat3Grid, 3, {520, 266, 321, 24}, 46,
         2, 1, 0, 159, 22, GridLook::Data, {13, false}, GridLines::All, false},
        {"Feladat3Felirat4Grid", &TMainForm::Feladat3Felirat4Grid, 3, {360, 416, 481, 25}, 47,
         2, 3, 2, 479, 25, GridLook::Caption, {11, true}, GridLines::Vertical, false},
        {"Feladat3Felirat5Grid", &TMainForm::Feladat3Felirat5Grid, 3, {360, 440, 481, 25}, 48,
         8, 3, 2, 59, 25, GridLook::Caption, {11, true}, GridLines::Vertical, false},
        {"Feladat3Felirat6Grid", &TMainForm::Feladat3Felirat6Grid, 3, {360, 464, 481, 24}, 49,
         8, 1, 0, 59, 22, GridLook::Data, {13, false}, GridLines::All, false},
        {"Feladat3Felirat7Grid", &TMainForm::Feladat3Felirat7Grid, 3, {360, 542, 391, 26}, 50,
         1, 16, 2, 391, 24, GridLook::Caption, {13, false}, GridLines::Horizontal, true},
        {"Feladat3Felirat8Grid", &TMainForm::Feladat3Felirat8Grid, 3, {360, 567, 391, 26}, 51,
         1, 16, 2, 391, 24, GridLook::Caption, {13, false}, GridLines::Horizontal, true},
        {"Feladat3Felirat9Grid", &TMainForm::Feladat3Felirat9Grid, 3, {360, 591, 391, 26}, 54,
         1, 16, 2, 391, 24, GridLook::Caption, {13, false}, GridLines::Horizontal, true},
    };
    // clang-format on

    struct FieldDesign {
        const char* name;
        int tag;
        QRect geometry;
        int stack; // rank in the stacking order, bottom first
    };

    // The answer fields in keyboard order, which is the order of the answer-field table. In
    // the kind-2 table neighbouring fields share their one-pixel borders; each kind-3 field
    // lies beside its caption.
    // clang-format off
    static constexpr FieldDesign Fields[] = {
        {"Feladat1EredmenyEdit00", 10, {639, 266, 102, 24}, 14},
        {"Feladat1EredmenyEdit01", 11, {639, 289, 102, 24}, 15},
        {"Feladat1EredmenyEdit10", 12, {740, 266, 102, 24}, 16},
        {"Feladat1EredmenyEdit11", 13, {740, 289, 102, 24}, 17},
        {"Feladat2EredmenyEdit00", 20, {536, 266, 82, 24}, 20},
        {"Feladat2EredmenyEdit01", 21, {536, 289, 82, 25}, 21},
        {"Feladat2EredmenyEdit02", 22, {536, 312, 82, 24}, 22},
        {"Feladat2EredmenyEdit03", 23, {536, 335, 82, 24}, 23},
        {"Feladat2EredmenyEdit04", 24, {536, 358, 82, 24}, 24},
        {"Feladat2EredmenyEdit10", 25, {617, 266, 82, 24}, 25},
        {"Feladat2EredmenyEdit11", 26, {617, 289, 82, 24}, 26},
        {"Feladat2EredmenyEdit12", 27, {617, 312, 82, 24}, 27},
        {"Feladat2EredmenyEdit13", 28, {617, 335, 82, 24}, 28},
        {"Feladat2EredmenyEdit14", 29, {617, 358, 82, 24}, 29},
        {"Feladat2EredmenyEdit20", 30, {698, 266, 82, 24}, 38},
        {"Feladat2EredmenyEdit21", 31, {698, 289, 82, 24}, 39},
        {"Feladat2EredmenyEdit22", 32, {698, 312, 82, 24}, 40},
        {"Feladat2EredmenyEdit23", 33, {698, 335, 82, 24}, 41},
        {"Feladat2EredmenyEdit24", 34, {698, 358, 82, 24}, 42},
        {"Feladat2EredmenyEditAtlVarIdo", 35, {520, 464, 82, 24}, 31},
        {"Feladat2EredmenyEditAtlVarIdoSzor", 36, {685, 464, 82, 24}, 33},
        {"Feladat2EredmenyEditAtlSor", 37, {520, 504, 82, 24}, 35},
        {"Feladat2EredmenyEditAtlSorSzor", 38, {685, 504, 82, 24}, 37},
        {"Feladat3EredmenyEdit00", 40, {750, 542, 82, 26}, 52},
        {"Feladat3EredmenyEdit01", 41, {750, 567, 82, 26}, 53},
        {"Feladat3EredmenyEdit02", 42, {750, 591, 82, 26}, 55},
    };
    // clang-format on

    // The controls of a kind of their own: the road picture beneath everything, the top
    // panel, the instruction text and the Next button.
    struct Placed {
        QRect geometry;
        int stack; // rank in the stacking order, bottom first
    };
    static constexpr Placed MainImagePlace{{-1, 144, 1024, 623}, 0};
    static constexpr Placed PanelPlace{{0, -1, 1016, 146}, 3};
    static constexpr Placed MemoPlace{{498, 7, 513, 73}, 10};
    static constexpr Placed NextButtonPlace{{856, 280, 129, 33}, 43};

    static constexpr bool FieldsFollowTheTable() {
        if (std::size(Fields) != AnswerFields.size()) {
            return false;
        }
        for (std::size_t i = 0; i < AnswerFields.size(); ++i) {
            if (Fields[i].tag != AnswerFields[i].tag) {
                return false;
            }
        }
        return true;
    }

    // Every control of the client area has a rank of its own, and the ranks run without a
    // gap from the bottom.
    static constexpr bool StackingIsOneOrder() {
        constexpr std::size_t count = std::size(Grids) + std::size(Fields) + 4;
        std::array<int, count> seen{};
        auto mark = [&](int stack) {
            if (stack >= 0 && static_cast<std::size_t>(stack) < count) {
                ++seen[static_cast<std::size_t>(stack)];
            }
        };
        for (const GridDesign& d : Grids) {
            mark(d.stack);
        }
        for (const FieldDesign& d : Fields) {
            mark(d.stack);
        }
        for (const Placed& d : {MainImagePlace, PanelPlace, MemoPlace, NextButtonPlace}) {
            mark(d.stack);
        }
        for (int n : seen) {
            if (n != 1) {
                return false;
            }
        }
        return true;
    }
};

bool IsEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

int MenuItemTag(const QAction* item) {
    return item->data().toInt();
}

TMainForm::TMainForm(ExerciseRun& run, QWidget* parent) : QMainWindow(parent), m_run(run) {
    // A fixed window with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(MsSansSerif(11));
    CreateMenu();
    CreateControls();
    RaiseInStackingOrder();
    SetTabOrder();
    Wire();
    WireRun();
    // The client area is the central widget; the menu bar sits above it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_accessCheck = new AccessCode::Checker(AccessCode::SystemSetting().digest, this);
    connect(m_accessCheck, &AccessCode::Checker::Matched, this, &TMainForm::AccessCodeMatched);
    Guarded([this] { FormCreate(); });
}

TMainForm::~TMainForm() {
    // QWidget's destructor deletes the fields after this part of the window is gone; the
    // focus that leaves a field on the way must not call a handler of it.
    for (TEditBox* field : m_answerFields) {
        field->OnEnter = nullptr;
        field->OnExit = nullptr;
        field->OnKeyDown = nullptr;
    }
}

void TMainForm::CreateMenu() {
    // Alt+H opens it; the caption still reads "Help".
    HelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    HelpKindGroup = new QActionGroup(this);
    HelpKindGroup->setExclusive(true);
    HelpKindGroup->setObjectName(QStringLiteral("HelpKindGroup"));
    auto radio = [this](const QString& caption, int tag) {
        QAction* item = HelpMenu->addAction(caption);
        item->setCheckable(true);
        item->setData(tag);
        HelpKindGroup->addAction(item);
        return item;
    };
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    N1feladat1 = radio(QStringLiteral("1.feladat"), 1);
    N2feladat1 = radio(QStringLiteral("2.feladat"), 2);
    N3feladat1 = radio(QStringLiteral("3.feladat"), 3);
    N1feladat1->setChecked(true);
    m_checkedHelpItem = N1feladat1;
    // Hidden and disabled until a practice run shows the window: a hidden, disabled item
    // is reached neither through the menu nor by a key.
    SolutionItem = HelpMenu->addAction(QString());
    SolutionItem->setData(0);
    SolutionItem->setVisible(false);
    SolutionItem->setEnabled(false);
    VideoHelp1 = HelpMenu->addAction(QStringLiteral("VideoHelp"));
    VideoHelp1->setData(0);
    VideoHelp1->setEnabled(false);
    N2 = HelpMenu->addSeparator();
    N2->setData(0);
    Afeladatrl1 = HelpMenu->addAction(QString::fromUtf8("A feladatról"));
    Afeladatrl1->setData(0);
    QFont bold = Afeladatrl1->font();
    bold.setBold(true);
    Afeladatrl1->setFont(bold);
    HelpMenu->setDefaultAction(Afeladatrl1);
    Rlunk1 = HelpMenu->addAction(QString::fromUtf8("Rólunk"));
    Rlunk1->setData(0);
    const std::pair<QAction*, const char*> names[] = {
        {N1feladat1, "N1feladat1"},     {N2feladat1, "N2feladat1"}, {N3feladat1, "N3feladat1"},
        {SolutionItem, "SolutionItem"}, {VideoHelp1, "VideoHelp1"}, {N2, "N2"},
        {Afeladatrl1, "Afeladatrl1"},   {Rlunk1, "Rlunk1"},
    };
    for (const auto& [item, name] : names) {
        item->setObjectName(QLatin1String(name));
    }
}

TEditBox* TMainForm::MakeAnswerField(int tag, const QRect& geometry) {
    auto* field = new TEditBox(centralWidget(), EditBorder::Flat);
    field->Tag = tag;
    field->setGeometry(geometry);
    field->setFont(Verdana(13));
    SetEditColour(field, Role(ColourRole::Highlight));
    SetEditTextColour(field, Role(ColourRole::CaptionText));
    field->setFocusPolicy(Qt::StrongFocus);
    field->SetBevelIsFocusMark(true);
    return field;
}

void TMainForm::CreateControls() {
    static_assert(Design::FieldsFollowTheTable(),
                  "one field for every entry of the answer-field table, in its order");
    static_assert(Design::StackingIsOneOrder(),
                  "every control of the client area has a rank of its own in the stacking");
    auto* client = new QWidget(this);
    client->setFixedSize(ClientWidth, ClientHeight);
    SetBackground(client, Role(ColourRole::ButtonFace));
    setCentralWidget(client);

    // The picture spans the whole width below the panel.
    MainImage = new QLabel(client);
    MainImage->setGeometry(Design::MainImagePlace.geometry);
    MainImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The top panel and its children (places relative to the panel).
    auto* panel = new TPanel(client);
    MainFormPanel1 = panel;
    panel->setGeometry(Design::PanelPlace.geometry);
    SetBackground(panel, Role(ColourRole::Highlight));

    const QColor white = FixedColour::White;
    HyLabel = MakeLabel(panel, QString(), Verdana(11), white);
    HyLabel->move(24, 32);
    HyLabel->adjustSize();
    panel->AutoSizeLabels.push_back(HyLabel);

    MistakeNumberLabel =
        MakeLabel(panel, QString::fromUtf8("Összesített hibázások száma:"), Verdana(13), white);
    MistakeNumberLabel->setGeometry(768, 104, 196, 16);
    panel->AutoSizeLabels.push_back(MistakeNumberLabel);

    HelpButton = new QToolButton(panel);
    HelpButton->setGeometry(671, 97, 35, 35);
    HelpButton->setAutoRaise(true); // the frame shows only under the mouse
    // Reached with Tab (after every other stop), pressed with Space.
    HelpButton->setFocusPolicy(Qt::TabFocus);
    HelpButton->setIcon(QIcon(HelpSymbol()));
    HelpButton->setIconSize(QSize(36, 36));

    BlokkText = MakeLabel(panel, QString::fromUtf8("Első feladatblokk"), Verdana(24), white);
    BlokkText->setGeometry(376, 98, 205, 33);
    BlokkText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    MistakeNumberEdit = new TEditBox(panel, EditBorder::Flat);
    MistakeNumberEdit->setGeometry(968, 102, 33, 22);
    MistakeNumberEdit->setReadOnly(true);
    MistakeNumberEdit->setFocusPolicy(Qt::NoFocus);
    MistakeNumberEdit->setText(QStringLiteral("0"));
    MistakeNumberEdit->setFont(Verdana(13));
    SetEditColour(MistakeNumberEdit, Role(ColourRole::InactiveCaption));
    SetEditTextColour(MistakeNumberEdit, white);

    FeladatCounterText = MakeLabel(panel, QStringLiteral("1. feladat"), Verdana(24), white);
    FeladatCounterText->setGeometry(48, 98, 116, 33);
    FeladatCounterText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    CheckEdit = new TEditBox(panel, EditBorder::Sunken);
    CheckEdit->setGeometry(192, 104, 161, 21);
    CheckEdit->setFont(MsSansSerif(11));
    SetEditColour(CheckEdit, Role(ColourRole::Window));
    auto* starStyle = new StarPasswordStyle;
    starStyle->setParent(CheckEdit);
    CheckEdit->setStyle(starStyle);
    CheckEdit->setEchoMode(QLineEdit::Password);
    CheckEdit->hide();

    MistakeEdit = new TEditBox(panel, EditBorder::Sunken);
    MistakeEdit->setGeometry(752, 81, 249, 21);
    MistakeEdit->setReadOnly(true);
    MistakeEdit->setFont(MsSansSerif(11));
    SetEditColour(MistakeEdit, Role(ColourRole::Window));
    MistakeEdit->hide();

    auto* timeCounter = new TCountdownEdit(panel);
    timeCounter->setGeometry(408, 8, 78, 20);
    timeCounter->setFont(CourierNew(13));
    timeCounter->setText(QStringLiteral("-00:00:00"));
    SetEditColour(timeCounter, Role(ColourRole::Highlight));
    SetEditTextColour(timeCounter, white);
    timeCounter->hide();
    TimeCounterEdit = timeCounter;

    // The grids, each painted by its cell painter.
    for (const Design::GridDesign& d : Design::Grids) {
        auto* grid = new TStringGrid(client, d.cols, d.rows, d.fixedRows, d.colWidth, d.rowHeight);
        grid->Tag = d.tag;
        grid->setGeometry(d.geometry);
        grid->SetLines(d.lines);
        const QFont font = Verdana(d.font.pixels, {.bold = d.font.bold});
        switch (d.look) {
        case Design::GridLook::Caption:
            grid->SetColor(FixedColour::White);
            grid->SetFixedColor(FixedColour::MediumGrey);
            grid->SetFont(font, Role(ColourRole::WindowText));
            break;
        case Design::GridLook::Data:
            grid->SetColor(Role(ColourRole::MenuHighlight));
            grid->SetFixedColor(Role(ColourRole::ButtonFace));
            grid->SetFont(font, Role(ColourRole::CaptionText));
            break;
        case Design::GridLook::Check:
            grid->SetColor(Role(ColourRole::MenuHighlight));
            grid->SetFixedColor(Role(ColourRole::GradientCaption));
            grid->SetFont(font, Role(ColourRole::CaptionText));
            break;
        }
        if (d.alignRight) {
            grid->OnDrawCell = [this](TStringGrid& g, int col, int row, const GridRect& r) {
                AlignRight(g, col, row, r);
            };
        } else {
            grid->OnDrawCell = [this](TStringGrid& g, int col, int row, const GridRect& r) {
                AlignCenter(g, col, row, r);
            };
        }
        grid->setObjectName(QLatin1String(d.name));
        this->*d.member = grid;
        m_grids.push_back(grid);
    }
    CheckGrid->hide();

    InstrukcioMemo = new QPlainTextEdit(client);
    InstrukcioMemo->setGeometry(Design::MemoPlace.geometry);
    InstrukcioMemo->setReadOnly(true);
    InstrukcioMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    InstrukcioMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    InstrukcioMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    InstrukcioMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    InstrukcioMemo->setFocusPolicy(Qt::ClickFocus); // not a tab stop, but Esc reaches it
    InstrukcioMemo->setFrameStyle(QFrame::Box | QFrame::Plain);
    InstrukcioMemo->setLineWidth(1);
    InstrukcioMemo->setFont(Verdana(13));
    InstrukcioMemo->document()->setDocumentMargin(2);
    {
        QPalette palette = InstrukcioMemo->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, Role(ColourRole::InactiveCaption));
            palette.setColor(group, QPalette::Text, FixedColour::White);
            palette.setColor(group, QPalette::WindowText, FixedColour::Black);
        }
        InstrukcioMemo->setPalette(palette);
    }

    for (std::size_t i = 0; i < m_answerFields.size(); ++i) {
        const Design::FieldDesign& d = Design::Fields[i];
        TEditBox* field = MakeAnswerField(d.tag, d.geometry);
        field->setObjectName(QLatin1String(d.name));
        m_answerFields[i] = field;
    }

    NextButton = new QPushButton(QString::fromUtf8("Következő feladat"), client);
    NextButton->setGeometry(Design::NextButtonPlace.geometry);
    NextButton->setFont(Verdana(13));
    NextButton->setEnabled(false);
    KeepDisabledTextReadable(NextButton);

    // Names as in the window design, so tests and later features find controls by name.
    const std::pair<QObject*, const char*> names[] = {
        {MainFormPanel1, "MainFormPanel1"},
        {HyLabel, "HyLabel"},
        {MistakeNumberLabel, "MistakeNumberLabel"},
        {HelpButton, "HelpButton"},
        {BlokkText, "BlokkText"},
        {MistakeNumberEdit, "MistakeNumberEdit"},
        {FeladatCounterText, "FeladatCounterText"},
        {CheckEdit, "CheckEdit"},
        {MistakeEdit, "MistakeEdit"},
        {TimeCounterEdit, "TimeCounterEdit"},
        {MainImage, "MainImage"},
        {InstrukcioMemo, "InstrukcioMemo"},
        {NextButton, "NextButton"},
    };
    for (const auto& [object, name] : names) {
        object->setObjectName(QLatin1String(name));
    }
}

// Overlapping controls cover each other in the order of their ranks in the design tables,
// the higher on top.
void TMainForm::RaiseInStackingOrder() {
    std::vector<std::pair<int, QWidget*>> ranked = {
        {Design::MainImagePlace.stack, MainImage},
        {Design::PanelPlace.stack, MainFormPanel1},
        {Design::MemoPlace.stack, InstrukcioMemo},
        {Design::NextButtonPlace.stack, NextButton},
    };
    for (const Design::GridDesign& d : Design::Grids) {
        ranked.emplace_back(d.stack, this->*d.member);
    }
    for (std::size_t i = 0; i < m_answerFields.size(); ++i) {
        ranked.emplace_back(Design::Fields[i].stack, m_answerFields[i]);
    }
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [stack, widget] : ranked) {
        widget->raise();
    }
}

// Answer fields by tag, the Next button, the panel's boxes, then the help button;
// everything else on the window is no tab stop (grids are disabled, the memo and the
// counter take no tab).
void TMainForm::SetTabOrder() {
    std::vector<QWidget*> chain(m_answerFields.begin(), m_answerFields.end());
    chain.push_back(NextButton);
    chain.push_back(MistakeEdit);
    chain.push_back(TimeCounterEdit);
    chain.push_back(CheckEdit);
    chain.push_back(HelpButton);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
}

void TMainForm::Wire() {
    for (TEditBox* field : m_answerFields) {
        field->OnEnter = [this, field] {
            Guarded([&] {
                // A field that lost the focus while the window was inactive (hidden or
                // left behind by a restart) never saw its focus-out: one frame at a time.
                for (TEditBox* other : m_answerFields) {
                    if (other != field && other->HasBevel()) {
                        EExit(other);
                    }
                }
                EEnter(field);
            });
        };
        field->OnExit = [this, field] { Guarded([&] { EExit(field); }); };
        field->OnKeyDown = [this, field](QKeyEvent* event) {
            // Enter held down is one confirmation: its repeats would count a mistake each
            // and could restart the block.
            if (!(KeyRepeat::IsRepeat(event) && IsEnterKey(event->key()))) {
                Guarded([&] { ValueTyped(field, event->key()); });
            }
            return false; // the field handles the key as well
        };
    }
    InstrukcioMemo->installEventFilter(this);
    NextButton->installEventFilter(this);
    connect(CheckEdit, &QLineEdit::textChanged, this,
            [this] { Guarded([this] { CheckEditChange(); }); });
    connect(NextButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { NextButtonClick(); }); });
    // Only the sequencer moves the check mark of the help items: a click puts it back.
    connect(HelpKindGroup, &QActionGroup::triggered, this, [this](QAction*) {
        if (m_checkedHelpItem != nullptr) {
            m_checkedHelpItem->setChecked(true);
        }
    });
    connect(HelpButton, &QToolButton::clicked, this,
            [this] { Guarded([this] { HelpButtonClick(HelpButton); }); });
    // F1 is the help button of the current task; F10 opens the menu, as on the desktop.
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    helpKey->setObjectName(QStringLiteral("HelpKey"));
    connect(helpKey, &QShortcut::activated, this,
            [this] { Guarded([this] { HelpButtonClick(HelpButton); }); });
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuKey->setObjectName(QStringLiteral("MenuKey"));
    connect(menuKey, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(HelpMenu->menuAction()); });
    for (QAction* item : {N1feladat1, N2feladat1, N3feladat1, Afeladatrl1, Rlunk1}) {
        connect(item, &QAction::triggered, this,
                [this, item] { Guarded([this, item] { HelpButtonClick(item); }); });
    }
    connect(SolutionItem, &QAction::triggered, this,
            [this] { Guarded([this] { SolutionItemClick(); }); });
    connect(VideoHelp1, &QAction::triggered, this,
            [this] { Guarded([this] { VideoHelp1Click(); }); });
}

void TMainForm::WireRun() {
    // The run's messages are boxes over this window.
    m_run.setPrompts(ExerciseRun::Prompts{
        [](const QString& text) { Dialogs::ShowSimple(text); },
        [this](const QString& text, const QString& caption) {
            return Dialogs::Show(this, Dialogs::Request{text, caption, Dialogs::Icon::Information,
                                                        Dialogs::Buttons::Ok}) ==
                   Dialogs::Answer::Ok;
        }});
    connect(&m_run, &ExerciseRun::scenarioChanged, this, &TMainForm::ShowScenario);
    connect(&m_run, &ExerciseRun::taskLoaded, this, &TMainForm::ShowTask);
    connect(&m_run, &ExerciseRun::taskLoaded, this, &TMainForm::ShowAccessibleTask);
    connect(&m_run, &ExerciseRun::fieldChanged, this, &TMainForm::ShowField);
    connect(&m_run, &ExerciseRun::fieldOpened, this, &TMainForm::OpenField);
    connect(&m_run, &ExerciseRun::answerRejected, this, [this](int tag) {
        if (TEditBox* field = AnswerField(tag)) {
            field->clear();
        }
    });
    connect(&m_run, &ExerciseRun::nextEnabledChanged, NextButton, &QPushButton::setEnabled);
    connect(&m_run, &ExerciseRun::mistakesChanged, this, &TMainForm::ShowMistakes);
    connect(&m_run, &ExerciseRun::blockCaptionChanged, this, &TMainForm::ShowBlockCaption);
    connect(&m_run, &ExerciseRun::countdownChanged, this, &TMainForm::ShowCountdown);
    connect(&m_run, &ExerciseRun::countdownLookChanged, this, &TMainForm::ShowCountdownLook);
    connect(&m_run, &ExerciseRun::countdownLookChanged, this, &TMainForm::ShowAccessibleCountdown);
    connect(&m_run, &ExerciseRun::greetingChanged, HyLabel, &QLabel::setText);
    // The practice-mode message floats over the window, beside its field.
    SlipNoteBox = new TSlipNote(centralWidget());
    connect(&m_run, &ExerciseRun::slipNoteChanged, this, &TMainForm::ShowSlipNote);
    connect(SlipNoteBox, &TSlipNote::solutionRequested, this, &TMainForm::SolutionStepClick);
    // A classroom run ends in the finish window, which takes this window's place.
    connect(&m_run, &ExerciseRun::runEnded, this, [this](const RunEnding& ending) {
        if (!ending.practice) {
            hide();
        }
    });
}

TEditBox* TMainForm::AnswerField(int tag) const {
    const auto* entry = FindAnswerField(tag);
    if (entry == nullptr) {
        return nullptr;
    }
    return m_answerFields[static_cast<std::size_t>(entry - AnswerFields.data())];
}

bool TMainForm::event(QEvent* event) {
    // Activated when the focus control is gone (the focused field was hidden while another
    // window was active): the first open field takes the keyboard before the window looks
    // for the next tab stop after the hidden field, which would be the help button.
    if (event->type() == QEvent::WindowActivate) {
        if (const QWidget* focused = focusWidget(); !focused || !focused->isVisible()) {
            FocusFirstOpenField();
        }
    }
    return QMainWindow::event(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QMainWindow::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == InstrukcioMemo) {
        Guarded([&] { InstrukcioMemoKeyDown(key->key()); });
    } else if (watched == NextButton && IsEnterKey(key->key())) {
        // The confirmed last answer hands the focus to the Next button, and Enter presses
        // the focused button as on the desktop; a held Enter presses it once.
        if (!KeyRepeat::IsRepeat(key)) {
            NextButton->click();
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::AlignCenter(TStringGrid& grid, int col, int row, const GridRect& rect) {
    PaintGridCell(2, col, row, false, rect, grid);
}

void TMainForm::AlignRight(TStringGrid& grid, int col, int row, const GridRect& rect) {
    PaintGridCell(1, col, row, true, rect, grid);
}

void TMainForm::EEnter(TEditBox* field) {
    field->SetBevel(true);
}

void TMainForm::EExit(TEditBox* field) {
    field->SetBevel(false);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // A failing handler leaves the window open.
    event->ignore();
    Guarded([&] { FormClose(event); });
}

void TMainForm::FormClose(QCloseEvent* event) {
    const Dialogs::Answer answer =
        Dialogs::Show(this, Dialogs::Request{Captions.Line(64), Captions.Line(65),
                                             Dialogs::Icon::Warning, Dialogs::Buttons::OkCancel});
    if (answer == Dialogs::Answer::Ok) {
        QuitRequest::Request();
        event->accept();
    } else {
        event->ignore();
    }
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    // The sign-in has decided the mode before it shows this window.
    UpdateSolutionItem();
    // The window opens in the first open field, never on the help button, which is the
    // last tab stop (the activation would otherwise give the keyboard to the first stop
    // it finds from the top panel).
    if (focusWidget() == nullptr || focusWidget() == HelpButton) {
        FocusFirstOpenField();
    }
    if (QScreen* screen = this->screen()) {
        // The frame the window manager gives it, as the sign-in window's until it has its
        // own; its title bar stays on the screen.
        QRect frame = geometry().marginsAdded(FrameEstimate(this));
        frame.moveCenter(screen->availableGeometry().center());
        MoveFrameTo(this, KeptOnScreen(frame, screen->availableGeometry()));
    }
}
