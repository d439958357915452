// SPDX-License-Identifier: GPL-3.0-or-later
// The main window after its creation: places, tags and looks of its controls, the
// creation set-up, the first scenario in the grids, preparing an exercise kind, the
// focus frame and the close confirmation.

#include "main_form_test.h"

#include "ui/desktop_colours.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "session/quit_request.h"
#include "session/scenario_random.h"
#include "session/session_state.h"
#include "main_window/edit_box.h"
#include "main_window/main_form.h"
#include "run/exercise_run.h"
#include "main_window/string_grid.h"
#include "sim/answer_fields.h"
#include "sim/random_source.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

// Draws of a class-1 scenario that fits at the first attempt: main-road levels
// alternate between r = 1 (headway 21.3 s) and r = 51 (4.8 s); the minor road starts
// at 2 s and then comes every 3 s.
std::vector<int> ClassOneScript() {
    // One leading draw, sixteen main-road draws and six minor-road draws make 23 in total. A draw
    // is one less than the r it stands for, so 0 gives r = 1 and 50 gives r = 51.
    std::vector<int> draws{0};
    for (int i = 0; i < 16; ++i) {
        // Each pair adds 21.3 + 4.8 = 26.1 s, so the sixteenth main arrival falls at 8 * 26.1 =
        // 208.8 s, the figure scenarioCells expects in the last row.
        draws.push_back(i % 2 == 0 ? 0 : 50);
    }
    // The 0 is the start at 2 s and each 10 adds 3 s, which puts the five minor arrivals at 5, 8,
    // 11, 14 and 17 s.
    draws.insert(draws.end(), {0, 10, 10, 10, 10, 10});
    return draws;
}

// The colour an answer field is expected to have before it is confirmed; a confirmed one is
// simulated with green in loadExcResetsShownFields.
QColor Highlight() {
    return DesktopColour(ColourRole::Highlight);
}

} // namespace

// Qt Test runs the private slots as test cases, with init and cleanup around each data row, so
// rows share no window state. A typical case adjusts locale, stage or random script first, then
// calls Form() and inspects the result, because the creation set-up has already generated a
// scenario and prepared kind 1 by the time Form() returns. Controls are looked up by object name,
// answer fields also by tag, and expected texts are taken from the stage's catalogue by line
// number.
class TestMainForm : public MainFormTest {
    Q_OBJECT

private:
    // Non-owning handle to the source that init installed. A test that calls UseScript again and
    // drops the result leaves this pointing at the earlier source, so it must not be read after
    // that.
    ScriptedRandomSource* m_random = nullptr;

    // Gives the run the scripted draws and keeps a handle to them.
    ScriptedRandomSource* UseScript(std::vector<int> draws) {
        auto source = std::make_unique<ScriptedRandomSource>(std::move(draws));
        // The raw pointer has to be taken before the move, since the unique_ptr is null
        // afterwards. UseRandom receives the ownership, and the handle is good for as long as the
        // source is kept there.
        ScriptedRandomSource* handle = source.get();
        UseRandom(std::move(source));
        return handle;
    }

private slots:
    // Runs once before the first test, so the substitutes are in place before a window is created.
    void initTestCase() { InstallFontSubstitutes(); }

    // The script has to be installed before the test calls Form(), because creation already draws
    // the first scenario from it. The C locale gives the decimal point that the expected texts
    // use.
    void init() {
        QLocale::setDefault(QLocale::c());
        StartStage();
        m_random = UseScript(ClassOneScript());
    }

    // Qt Test calls this also when a failed check has returned early from the test, so the comma
    // locale of one scenarioCells row cannot leak into the next test.
    void cleanup() {
        EndStage();
        QLocale::setDefault(QLocale::c());
    }

    void windowGeometry() {
        TMainForm& form = Form();
        // The size of the client area is fixed before the window is shown; the menu bar's height
        // is added on top of it further down, and is read from the bar because it depends on style
        // and font.
        QCOMPARE(form.centralWidget()->size(), QSize(1016, 722));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The menu bar lies above the client area, and nothing can resize the window.
        QCOMPARE(form.centralWidget()->geometry().topLeft(), QPoint(0, form.menuBar()->height()));
        // Equal minimum and maximum sizes are what makes the window unresizable, whatever the
        // window manager offers.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.size(), QSize(1016, 722 + form.menuBar()->height()));
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QCOMPARE(Control<QWidget>(form, "MainFormPanel1")->geometry(), QRect(0, -1, 1016, 146));
        // The picture label is larger than the client area: it reaches to x = 1023 and y = 767
        // against 1016 by 722, so its right and bottom edges are clipped. It also starts one pixel
        // row above the lower edge of the panel, which ends at 145.
        QCOMPARE(Control<QLabel>(form, "MainImage")->geometry(), QRect(-1, 144, 1024, 623));
        QCOMPARE(Control<QPlainTextEdit>(form, "InstrukcioMemo")->geometry(),
                 QRect(498, 7, 513, 73));
        QCOMPARE(Control<QPushButton>(form, "NextButton")->geometry(), QRect(856, 280, 129, 33));
        QCOMPARE(Control<TEditBox>(form, "MistakeNumberEdit")->geometry(), QRect(968, 102, 33, 22));
        QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->geometry(), QRect(408, 8, 78, 20));
        QCOMPARE(Control<TEditBox>(form, "CheckEdit")->geometry(), QRect(192, 104, 161, 21));
        QCOMPARE(Control<TEditBox>(form, "MistakeEdit")->geometry(), QRect(752, 81, 249, 21));
        QCOMPARE(Control<QToolButton>(form, "HelpButton")->geometry(), QRect(671, 97, 35, 35));
        QCOMPARE(Control<QLabel>(form, "BlokkText")->geometry(), QRect(376, 98, 205, 33));
        QCOMPARE(Control<QLabel>(form, "FeladatCounterText")->geometry(), QRect(48, 98, 116, 33));
        // For these two labels the position is pinned but not the size.
        QCOMPARE(Control<QLabel>(form, "HyLabel")->pos(), QPoint(24, 32));
        QCOMPARE(Control<QLabel>(form, "MistakeNumberLabel")->pos(), QPoint(768, 104));
        // Comparing with the catalogue line checks which line is used, independent of its wording.
        QCOMPARE(form.windowTitle(), Stage::Line(3));
    }

    void answerFieldPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QRect>("geometry");
        // A geometry is written as x, y, width, height, relative to the central widget.
        auto row = [](const char* name, int tag, QRect r) {
            QTest::newRow(name) << name << tag << r;
        };
        // The two digits at the end of a name are column, then row: Edit01 lies below Edit00,
        // Edit10 to its right. The fields are 24 high at a step of 23, so neighbours overlap by
        // one pixel and their borders coincide.
        row("Feladat1EredmenyEdit00", 10, {639, 266, 102, 24});
        row("Feladat1EredmenyEdit01", 11, {639, 289, 102, 24});
        row("Feladat1EredmenyEdit10", 12, {740, 266, 102, 24});
        row("Feladat1EredmenyEdit11", 13, {740, 289, 102, 24});
        // Kind 2 runs from tag 20 to 38 and so takes up the thirties too; that is why kind 3
        // starts at 40. loadExc depends on this numbering.
        row("Feladat2EredmenyEdit00", 20, {536, 266, 82, 24});
        // One pixel taller than its neighbours: it ends at 314 and overlaps the field below, which
        // starts at 312, by two pixels.
        row("Feladat2EredmenyEdit01", 21, {536, 289, 82, 25});
        row("Feladat2EredmenyEdit02", 22, {536, 312, 82, 24});
        row("Feladat2EredmenyEdit03", 23, {536, 335, 82, 24});
        row("Feladat2EredmenyEdit04", 24, {536, 358, 82, 24});
        row("Feladat2EredmenyEdit10", 25, {617, 266, 82, 24});
        row("Feladat2EredmenyEdit11", 26, {617, 289, 82, 24});
        row("Feladat2EredmenyEdit12", 27, {617, 312, 82, 24});
        row("Feladat2EredmenyEdit13", 28, {617, 335, 82, 24});
        row("Feladat2EredmenyEdit14", 29, {617, 358, 82, 24});
        row("Feladat2EredmenyEdit20", 30, {698, 266, 82, 24});
        row("Feladat2EredmenyEdit21", 31, {698, 289, 82, 24});
        row("Feladat2EredmenyEdit22", 32, {698, 312, 82, 24});
        row("Feladat2EredmenyEdit23", 33, {698, 335, 82, 24});
        row("Feladat2EredmenyEdit24", 34, {698, 358, 82, 24});
        row("Feladat2EredmenyEditAtlVarIdo", 35, {520, 464, 82, 24});
        row("Feladat2EredmenyEditAtlVarIdoSzor", 36, {685, 464, 82, 24});
        row("Feladat2EredmenyEditAtlSor", 37, {520, 504, 82, 24});
        row("Feladat2EredmenyEditAtlSorSzor", 38, {685, 504, 82, 24});
        // The steps here are 25 and then 24 at a height of 26, matching the three title grids to
        // their left, which have the same tops and heights.
        row("Feladat3EredmenyEdit00", 40, {750, 542, 82, 26});
        row("Feladat3EredmenyEdit01", 41, {750, 567, 82, 26});
        row("Feladat3EredmenyEdit02", 42, {750, 591, 82, 26});
    }
    void answerFieldPlaces() {
        QFETCH(QString, name);
        QFETCH(int, tag);
        QFETCH(QRect, geometry);
        TMainForm& form = Form();
        auto* field = form.findChild<TEditBox*>(name);
        QVERIFY(field != nullptr);
        QCOMPARE(field->Tag, tag);
        // The lookup by tag and the lookup by object name must lead to the same control; the other
        // tests rely on AnswerField(tag) for this.
        QCOMPARE(form.AnswerField(tag), field);
        // The expected rectangles are in the coordinates of the central widget, so a field placed
        // in a nested panel would fail here before its geometry is compared.
        QCOMPARE(field->parentWidget(), form.centralWidget());
        QCOMPARE(field->geometry(), geometry);
        QCOMPARE(field->Border(), EditBorder::Flat);
        QCOMPARE(field->font().pixelSize(), 13);
        QCOMPARE(EditColour(field), Highlight());
    }

    void gridPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QRect>("geometry");
        // The grid's measures are packed into one list so that a row stays readable; gridPlaces
        // reads them back by index in this order.
        QTest::addColumn<QList<int>>("shape"); // columns, rows, fixed rows, width, height
        QTest::addColumn<int>("lines");
        using L = GridLines;
        auto row = [](const char* name, int tag, QRect r, const QList<int>& shape, L lines) {
            // The line style travels as a plain int, and gridPlaces casts the grid's own value in
            // the same way before comparing.
            QTest::newRow(name) << name << tag << r << shape << int(lines);
        };
        // Here the grid is 26 high with rows of 24, so just the first of the 16 rows fits. Row and
        // fixed-row counts are pinned although they do not show on screen.
        row("StringGrid1", 0, {80, 192, 202, 26}, {1, 16, 2, 200, 24}, L::Horizontal);
        row("StringGrid2", 0, {80, 216, 202, 51}, {2, 3, 2, 100, 24}, L::Vertical);
        row("FoiranyAdatokGrid", 0, {80, 266, 202, 369}, {2, 16, 0, 100, 22}, L::All);
        row("MellekTitleGrid", 0, {360, 192, 102, 26}, {1, 16, 2, 100, 24}, L::Horizontal);
        row("MellekErkIdoGrid", 0, {360, 216, 102, 51}, {1, 3, 2, 100, 24}, L::Vertical);
        row("MellekAdatokGrid", 0, {360, 266, 102, 116}, {1, 5, 0, 100, 22}, L::All);
        // The size follows from the shape: 4 columns of 60 plus 3 dividing lines plus 2 for the
        // frame is 245, and 11 rows of 22 plus 10 lines plus 2 is 254. Changing one of these
        // values means changing the rectangle as well.
        row("CheckGrid", 0, {750, 400, 245, 254}, {4, 11, 1, 60, 22}, L::All);
        // From here on the tag is the exercise kind the grid belongs to. Grids with tag 0, above,
        // do not depend on the kind.
        row("Feladat1FeliratGridTop", 1, {639, 192, 203, 75}, {2, 4, 3, 100, 24}, L::Vertical);
        // The height of 47 holds two rows of 22 with one line and the frame; the other two of the
        // four rows lie outside.
        row("Feladat1FeliratGridLeft", 1, {535, 266, 105, 47}, {1, 4, 2, 103, 22}, L::All);
        row("Feladat2EredmenyFeliratGridTop", 2, {536, 192, 244, 26}, {1, 16, 2, 244, 24},
            L::Horizontal);
        row("Feladat2EredmenyFeliratGrid3as", 2, {536, 216, 244, 51}, {3, 3, 2, 80, 24},
            L::Vertical);
        row("HataridokozFeliratGrid", 2, {344, 424, 177, 24}, {1, 16, 2, 175, 22}, L::Horizontal);
        row("HataridokozGrid", 2, {520, 424, 247, 24}, {6, 1, 0, 40, 22}, L::All);
        row("AtlagosVarakidoFeliratGrid", 2, {344, 464, 177, 24}, {1, 16, 2, 175, 24},
            L::Horizontal);
        row("AtlVarIdoSzorFeliratGrid", 2, {601, 464, 85, 24}, {1, 16, 2, 84, 24}, L::Horizontal);
        row("AtlagosSorhosszFeliratGrid", 2, {344, 504, 177, 24}, {1, 16, 2, 175, 24},
            L::Horizontal);
        row("AtlSorSzorFeliratGrid", 2, {601, 504, 85, 24}, {1, 16, 2, 84, 24}, L::Horizontal);
        row("Feladat3Felirat1Grid", 3, {520, 192, 321, 26}, {1, 16, 2, 321, 24}, L::Horizontal);
        row("Feladat3Felirat2Grid", 3, {520, 216, 321, 51}, {2, 3, 2, 159, 24}, L::Vertical);
        row("Feladat3Felirat3Grid", 3, {520, 266, 321, 24}, {2, 1, 0, 159, 22}, L::All);
        row("Feladat3Felirat4Grid", 3, {360, 416, 481, 25}, {2, 3, 2, 479, 25}, L::Vertical);
        row("Feladat3Felirat5Grid", 3, {360, 440, 481, 25}, {8, 3, 2, 59, 25}, L::Vertical);
        row("Feladat3Felirat6Grid", 3, {360, 464, 481, 24}, {8, 1, 0, 59, 22}, L::All);
        row("Feladat3Felirat7Grid", 3, {360, 542, 391, 26}, {1, 16, 2, 391, 24}, L::Horizontal);
        row("Feladat3Felirat8Grid", 3, {360, 567, 391, 26}, {1, 16, 2, 391, 24}, L::Horizontal);
        row("Feladat3Felirat9Grid", 3, {360, 591, 391, 26}, {1, 16, 2, 391, 24}, L::Horizontal);
    }
    void gridPlaces() {
        QFETCH(QString, name);
        QFETCH(int, tag);
        QFETCH(QRect, geometry);
        QFETCH(QList<int>, shape);
        QFETCH(int, lines);
        TMainForm& form = Form();
        auto* grid = form.findChild<TStringGrid*>(name);
        QVERIFY(grid != nullptr);
        QCOMPARE(grid->Tag, tag);
        QCOMPARE(grid->geometry(), geometry);
        QCOMPARE(grid->ColCount(), shape[0]);
        QCOMPARE(grid->RowCount(), shape[1]);
        QCOMPARE(grid->FixedRows(), shape[2]);
        QCOMPARE(grid->DefaultColWidth(), shape[3]);
        QCOMPARE(grid->DefaultRowHeight(), shape[4]);
        QCOMPARE(int(grid->Lines()), lines);
        // The grids are for display: they take no focus and are disabled, so they stay out of the
        // tab order and a click cannot select a cell.
        QCOMPARE(grid->focusPolicy(), Qt::NoFocus);
        QVERIFY(!grid->isEnabled());
        // Cell colours come from this handler, so a grid without one would miss its looks even
        // with the right texts.
        QVERIFY(grid->OnDrawCell);
    }

    void gridCount() {
        TMainForm& form = Form();
        // gridPlaces and answerFieldPlaces have 26 rows each; the totals here catch a control that
        // was added to the window without a row in those tables.
        QCOMPARE(GridsOf(form).size(), std::size_t(26));
        QCOMPARE(AnswerFieldsOf(form).size(), std::size_t(26));
        // Strictly rising tags prove that no tag occurs twice, without collecting them in a set.
        int lastTag = 0;
        for (TEditBox* field : AnswerFieldsOf(form)) {
            QVERIFY(field->Tag > lastTag);
            lastTag = field->Tag;
        }
        // The window's fields are those of the answer-field table, each once.
        const std::vector<TEditBox*> fields = AnswerFieldsOf(form);
        // Compared position by position, so the helper's order and the table's order have to
        // agree, not just the sets of tags.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            QCOMPARE(fields[i]->Tag, AnswerFields[i].tag);
        }
    }

    void stateAfterCreation() {
        TMainForm& form = Form();
        // A set-up that ran through reports nothing; shortCatalogue covers the case where it
        // stops.
        QVERIFY(m_dialogs->requests.empty());
        for (TEditBox* field : AnswerFieldsOf(form)) {
            const bool kindOne = field->Tag < 20;
            // The window is not shown in this test, so isVisible() would be false throughout.
            // isVisibleTo(&form) tells whether the control would appear once the window does.
            QCOMPARE(field->isVisibleTo(&form), kindOne);
            if (kindOne) {
                // Of the four kind-1 fields 10 to 13, the two in the first column are open from
                // the start; 12 and 13 are shown but still closed.
                QCOMPARE(field->isEnabled(), field->Tag <= 11);
                QVERIFY(field->text().isEmpty());
                QVERIFY(!field->isReadOnly());
            }
        }
        for (TStringGrid* grid : GridsOf(form)) {
            // Grids with tag 0 are left out here; the one among them that must be hidden,
            // CheckGrid, is tested in the next loop.
            if (grid->Tag != 0) {
                QCOMPARE(grid->isVisibleTo(&form), grid->Tag == 1);
            }
        }
        // The element type is spelled out because the pointers are of different classes and a bare
        // braced list would not deduce a common one. QVERIFY2 prints the object name, as the line
        // number alone would not tell which control failed.
        for (QWidget* hidden : std::initializer_list<QWidget*>{
                 Control<TStringGrid>(form, "CheckGrid"), Control<TEditBox>(form, "CheckEdit"),
                 Control<TEditBox>(form, "MistakeEdit"),
                 Control<QLineEdit>(form, "TimeCounterEdit")}) {
            QVERIFY2(!hidden->isVisibleTo(&form), qPrintable(hidden->objectName()));
        }
        QVERIFY(Control<QAction>(form, "N1feladat1")->isChecked());
        QVERIFY(!Control<QAction>(form, "N2feladat1")->isChecked());
        QVERIFY(!Control<QPushButton>(form, "NextButton")->isEnabled());
        QCOMPARE(Control<QPushButton>(form, "NextButton")->text(), Stage::Line(76));
        QCOMPARE(Control<QLabel>(form, "BlokkText")->text(),
                 Stage::Line(66) + " " + Stage::Line(22));
        QCOMPARE(Control<QLabel>(form, "FeladatCounterText")->text(), QStringLiteral("K1 f"));
        QCOMPARE(Control<QPlainTextEdit>(form, "InstrukcioMemo")->toPlainText(), Stage::Line(58));
        QCOMPARE(Control<QLabel>(form, "MistakeNumberLabel")->text(), Stage::Line(18));
        QCOMPARE(Control<TEditBox>(form, "MistakeNumberEdit")->text(), QStringLiteral("0"));
        QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->text(), QStringLiteral("-00:00:00"));
        // The countdown is set to one tick per second but does not run yet, so the hidden time box
        // keeps its initial text.
        QVERIFY(!CountdownTimer().isActive());
        QCOMPARE(CountdownTimer().interval(), 1000);
        QVERIFY(!Control<QLabel>(form, "MainImage")->pixmap().isNull());
        // The pixmap keeps the 40 by 30 of the stage's picture file; it is not scaled up to the
        // 1024 by 623 label.
        QCOMPARE(Control<QLabel>(form, "MainImage")->pixmap().size(), QSize(40, 30));
        // The texts set at creation.
        QCOMPARE(Control<TStringGrid>(form, "StringGrid2")->Cell(1, 1), Stage::Line(26));
        QCOMPARE(Control<TStringGrid>(form, "Feladat1FeliratGridTop")->Cell(1, 2), Stage::Line(37));
        QCOMPARE(Control<TStringGrid>(form, "Feladat2EredmenyFeliratGrid3as")->Cell(2, 0),
                 Stage::Line(43));
        // The third column has a text in its first row alone; the cell beneath must stay empty.
        QVERIFY(Control<TStringGrid>(form, "Feladat2EredmenyFeliratGrid3as")->Cell(2, 1).isEmpty());
        QCOMPARE(Control<TStringGrid>(form, "Feladat3Felirat9Grid")->Cell(0, 0), Stage::Line(55));
        // The two trailing blanks are part of the expected text.
        QCOMPARE(Control<TStringGrid>(form, "CheckGrid")->Cell(1, 0), QString::fromUtf8("M vár  "));
        QCOMPARE(Control<TStringGrid>(form, "CheckGrid")->Cell(2, 6),
                 QString::fromUtf8("átl, szór"));
        QCOMPARE(Control<QAction>(form, "N3feladat1")->text(), QStringLiteral("K3 f"));
        QCOMPARE(Control<QAction>(form, "Afeladatrl1")->text(), Stage::Line(73));
        QCOMPARE(Control<QAction>(form, "Rlunk1")->text(), Stage::Line(77));
        QVERIFY(!Control<QAction>(form, "VideoHelp1")->isEnabled());
        QCOMPARE(Control<QMenu>(form, "HelpMenu")->defaultAction(),
                 Control<QAction>(form, "Afeladatrl1"));
        QVERIFY(Control<QAction>(form, "N2")->isSeparator());
        QCOMPARE(Control<TEditBox>(form, "CheckEdit")->echoMode(), QLineEdit::Password);
        // The echo mode hides the input but does not fix the character shown for it; that comes
        // from the style, which may answer differently per widget, hence the box itself is passed
        // along.
        QCOMPARE(Control<TEditBox>(form, "CheckEdit")
                     ->style()
                     ->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                 Control<TEditBox>(form, "CheckEdit")),
                 int('*'));
    }

    // The instructor grid marks its sub-headings like its header row; numbers keep the
    // cell colour.
    void instructorGridColours() {
        TMainForm& form = Form();
        // CheckGrid is hidden after creation and is shown explicitly; grab() then renders it
        // although the window itself is not on screen.
        Control<TStringGrid>(form, "CheckGrid")->show();
        const QImage image = Control<TStringGrid>(form, "CheckGrid")->grab().toImage();
        auto corner = [&](int col, int row) {
            const GridRect cell = Control<TStringGrid>(form, "CheckGrid")->CellRect(col, row);
            // Samples the first pixel inside the cell's border. The corner is used so that the
            // background is read, not a glyph of the cell's text.
            return image.pixelColor(cell.Left + TStringGrid::BorderWidth,
                                    cell.Top + TStringGrid::BorderWidth);
        };
        const QColor fixed = DesktopColour(ColourRole::GradientCaption);
        const QColor cell = DesktopColour(ColourRole::MenuHighlight);
        QCOMPARE(corner(0, 0), fixed);
        // Row 6 is not a fixed row, as the grid has one fixed row, so its heading colour must come
        // from the drawing code.
        QCOMPARE(corner(1, 6), fixed);
        QCOMPARE(corner(3, 6), fixed);
        QCOMPARE(corner(0, 7), cell);
        // An empty cell among the numbers must not be taken for a sub-heading.
        QCOMPARE(corner(1, 9), cell); // empty
        QCOMPARE(corner(2, 10), cell);
    }

    // The first scenario is generated at creation and lands in the right cells.
    void scenarioCells_data() {
        // The locale is a column of its own because the decimal separator in the cells depends on
        // it; scenarioCells sets it before creating the window.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        auto row = [](const char* tag, const char* locale, const char* grid, int col, int r,
                      const char* text) {
            QTest::newRow(tag) << locale << grid << col << r << text;
        };
        row("critical gap", "C", "HataridokozGrid", 0, 0, "4");
        row("last follow-up gap", "C", "HataridokozGrid", 5, 0, "2.2");
        row("number 8", "C", "Feladat3Felirat5Grid", 7, 0, "8");
        row("cumulative gap 8", "C", "Feladat3Felirat6Grid", 7, 0, "21.5");
        row("first main arrival", "C", "FoiranyAdatokGrid", 0, 0, "21.3");
        // The main-road grid holds the running arrival time in column 0 and the headway in column
        // 1: 21.3 + 4.8 = 26.1 in the second row, with 4.8 beside it.
        row("second main arrival", "C", "FoiranyAdatokGrid", 0, 1, "26.1");
        row("second headway", "C", "FoiranyAdatokGrid", 1, 1, "4.8");
        row("last main arrival", "C", "FoiranyAdatokGrid", 0, 15, "208.8");
        row("first minor arrival", "C", "MellekAdatokGrid", 0, 0, "5");
        row("last minor arrival", "C", "MellekAdatokGrid", 0, 4, "17");
        row("instructor: critical gap", "C", "CheckGrid", 1, 10, "4");
        row("instructor: follow-up gap", "C", "CheckGrid", 2, 10, "3.3");
        row("instructor: [1,9] empty", "C", "CheckGrid", 1, 9, "");
        row("instructor: [2,9] empty", "C", "CheckGrid", 2, 9, "");
        row("instructor: possible entries", "C", "CheckGrid", 3, 8, "7");
        row("kind 3: exit time", "C", "Feladat3Felirat3Grid", 0, 0, "19.9");
        // The minor flow agrees with five arrivals in 17 s scaled to an hour: 3600 * 5 / 17 =
        // 1058.82, rounded to two decimals.
        row("kind 3: minor flow", "C", "Feladat3Felirat3Grid", 1, 0, "1058.82");
        row("comma locale: arrival", "hu_HU", "FoiranyAdatokGrid", 0, 0, "21,3");
        // The decimal separator changes with the locale, but the number is written without a
        // thousands separator in both.
        row("comma locale: flow", "hu_HU", "Feladat3Felirat3Grid", 1, 0, "1058,82");
    }
    void scenarioCells() {
        QFETCH(QString, locale);
        QFETCH(QString, grid);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, text);
        // Must come before Form(): the cells are filled with finished text during creation.
        QLocale::setDefault(QLocale(locale));
        TMainForm& form = Form();
        // Exactly 23 draws used means the scenario was accepted at the first attempt. A second
        // attempt would draw more, and the expected cell values would no longer belong to this
        // script.
        QCOMPARE(m_random->used(), ClassOneScript().size());
        QCOMPARE(Run().scenario().ScenarioClass, 1);
        QCOMPARE(form.findChild<TStringGrid*>(grid)->Cell(col, row), text);
    }

    void dataGenResetsTheBlock_data() {
        QTest::addColumn<int>("taskNumber");
        QTest::addColumn<int>("firstTask");
        // Task 0 is the state before sign-in and is treated like the first block, tasks 1 to 3.
        QTest::newRow("before sign-in") << 0 << 1;
        QTest::newRow("block 2") << 5 << 4;
        QTest::newRow("block 3") << 9 << 7;
    }
    void dataGenResetsTheBlock() {
        QFETCH(int, taskNumber);
        QFETCH(int, firstTask);
        TMainForm& form = Form();
        for (int t = 1; t <= 9; ++t) {
            // Every task gets the same non-zero count, so a reset that reaches too far shows up as
            // clearly as one that is missing. The tasks are counted from 1.
            Record().MistakeCounts[t] = 4;
        }
        Record().TaskNumber = static_cast<std::int16_t>(taskNumber);
        Control<TEditBox>(form, "MistakeNumberEdit")->setText(QStringLiteral("4"));
        Control<TEditBox>(form, "MistakeEdit")->setText(QStringLiteral("1;2;"));
        // Creation has used up the first script, so DataGen needs a new one for its scenario.
        UseScript(ClassOneScript());
        form.DataGen();
        for (int t = 1; t <= 9; ++t) {
            // With task 5 the block is 4 to 6: those counts drop to 0, while tasks 1 to 3 and 7 to
            // 9 keep their 4.
            const bool inBlock = t >= firstTask && t < firstTask + 3;
            QCOMPARE(Record().MistakeCounts[t], std::int16_t(inBlock ? 0 : 4));
        }
        QCOMPARE(Control<TEditBox>(form, "MistakeNumberEdit")->text(), QStringLiteral("0"));
        QVERIFY(Control<TEditBox>(form, "MistakeEdit")->text().isEmpty());
    }

    // Which answer fields are shown and open, by tag, for kinds 2 and 3.
    void loadExc_data() {
        // Kind 1 is in the table too, as a return from kind 2; the state right after creation is
        // the subject of stateAfterCreation.
        QTest::addColumn<int>("kind");
        QTest::newRow("kind 2") << 2;
        QTest::newRow("kind 3") << 3;
        QTest::newRow("kind 1 again") << 1;
    }
    void loadExc() {
        QFETCH(int, kind);
        TMainForm& form = Form();
        // A new window already shows kind 1. Going through kind 2 first makes the kind-1 row a
        // real change, and lets the kind-2 row prepare the same kind twice.
        form.LoadExc(2);
        form.LoadExc(kind);
        // Tag ranges per kind: 10 to 19, 20 to 39 and 40 to 49. Kind 3 is moved up by ten because
        // kind 2 also occupies the thirties.
        const int lo = kind * 10 + (kind == 3 ? 10 : 0);
        const int hi = kind == 2 ? 39 : lo + 9;
        // The last tag that is open at the start: kind 1 opens 10 and 11, kinds 2 and 3 open their
        // first field, 20 or 40.
        const int open = kind == 1 ? 11 : lo;
        for (TEditBox* field : AnswerFieldsOf(form)) {
            const bool shown = field->Tag >= lo && field->Tag <= hi;
            QVERIFY2(field->isVisibleTo(&form) == shown, qPrintable(field->objectName()));
            if (shown) {
                QCOMPARE(field->isEnabled(), field->Tag >= lo && field->Tag <= open);
            }
        }
        for (TStringGrid* grid : GridsOf(form)) {
            if (grid->Tag != 0) {
                QCOMPARE(grid->isVisibleTo(&form), grid->Tag == kind);
            } else {
                // Grids with tag 0 stay visible for each kind, apart from the instructor grid,
                // which preparing a kind must not bring up.
                QCOMPARE(grid->isVisibleTo(&form), grid != Control<TStringGrid>(form, "CheckGrid"));
            }
        }
        for (QAction* item : HelpKindItemsOf(form)) {
            QCOMPARE(item->isChecked(), MenuItemTag(item) == kind);
        }
        QCOMPARE(Control<QLabel>(form, "FeladatCounterText")->text(),
                 QStringLiteral("K%1 f").arg(kind));
        QCOMPARE(Control<QPlainTextEdit>(form, "InstrukcioMemo")->toPlainText(),
                 Stage::Line(57 + kind));
        // The stage's pictures are told apart by colour: kind 2, for example, must show (20, 40,
        // 60). This proves that the right file was loaded, not merely some picture.
        QCOMPARE(Control<QLabel>(form, "MainImage")->pixmap().toImage().pixelColor(0, 0),
                 QColor(10 * kind, 20 * kind, 30 * kind));
        QVERIFY(!Control<QPushButton>(form, "NextButton")->isEnabled());
        QVERIFY(!Control<TEditBox>(form, "MistakeEdit")->isVisibleTo(&form));
    }

    // A field confirmed in an earlier attempt is open again after preparing its kind.
    void loadExcResetsShownFields() {
        TMainForm& form = Form();
        // The field is put by hand into the state of a confirmed answer: text, read-only and
        // green, with the following field and the Next button opened. Preparing the same kind
        // again has to undo each of these.
        form.LoadExc(2);
        TEditBox* field = form.AnswerField(20);
        field->setText(QStringLiteral("12.5"));
        field->setReadOnly(true);
        SetEditColour(field, FixedColour::Green);
        form.AnswerField(21)->setEnabled(true);
        Control<QPushButton>(form, "NextButton")->setEnabled(true);
        form.LoadExc(2);
        QVERIFY(field->text().isEmpty());
        QVERIFY(!field->isReadOnly());
        QCOMPARE(EditColour(field), Highlight());
        QVERIFY(field->isEnabled());
        // Field 21 was opened above; a fresh attempt starts with field 20 as the single open one.
        QVERIFY(!form.AnswerField(21)->isEnabled());
        QVERIFY(!Control<QPushButton>(form, "NextButton")->isEnabled());
    }

    void nextCaptionOnTheLastTask_data() {
        QTest::addColumn<int>("taskNumber");
        QTest::addColumn<int>("line");
        QTest::newRow("task 9") << 9 << 75;
        QTest::newRow("task 7") << 7 << 76;
    }
    void nextCaptionOnTheLastTask() {
        QFETCH(int, taskNumber);
        QFETCH(int, line);
        TMainForm& form = Form();
        // The caption is chosen while the kind is prepared, so the task number has to be in the
        // record before LoadExc is called.
        Record().TaskNumber = static_cast<std::int16_t>(taskNumber);
        form.LoadExc(ExerciseKind(taskNumber));
        QCOMPARE(Control<QPushButton>(form, "NextButton")->text(), Stage::Line(line));
    }

    // Without its picture the task still gets its instruction and a closed Next button;
    // the failure is reported, naming the file, and the caller goes on.
    void missingPicture() {
        TMainForm& form = Form();
        // Next is closed after creation anyway; opening it first makes the check below show that
        // LoadExc closes it even when the picture fails.
        Control<QPushButton>(form, "NextButton")->setEnabled(true);
        // Removing the file after creation is enough, because the picture of a kind is read when
        // that kind is prepared.
        QVERIFY(QFile::remove(m_stage->PicturePath(2)));
        form.LoadExc(2);
        QCOMPARE(m_dialogs->requests.size(), std::size_t(1));
        QVERIFY(m_dialogs->requests.front().text.contains(QStringLiteral("res/Feladat2.bmp")));
        QCOMPARE(Control<QPlainTextEdit>(form, "InstrukcioMemo")->toPlainText(), Stage::Line(59));
        QCOMPARE(Control<QPushButton>(form, "NextButton")->text(), Stage::Line(76));
        QVERIFY(!Control<QPushButton>(form, "NextButton")->isEnabled());
        QVERIFY(form.AnswerField(20)->isVisibleTo(&form));
        // The picture of the previous kind must not stay behind under the new instruction.
        QVERIFY(Control<QLabel>(form, "MainImage")->pixmap().isNull());
    }

    // Choosing another help item leaves the check mark where the sequencer put it.
    void helpItemsKeepTheirMark() {
        TMainForm& form = Form();
        // A checkable QAction changes its own mark when triggered, so the window has to put it
        // back. That is why both items are checked: the old mark must return and the new one must
        // go.
        Control<QAction>(form, "N2feladat1")->trigger();
        QVERIFY(Control<QAction>(form, "N1feladat1")->isChecked());
        QVERIFY(!Control<QAction>(form, "N2feladat1")->isChecked());
        // The mark moves with the kind that is prepared, here to the third item, and a later
        // trigger must leave it there.
        form.LoadExc(3);
        Control<QAction>(form, "N1feladat1")->trigger();
        QVERIFY(Control<QAction>(form, "N3feladat1")->isChecked());
        QVERIFY(!Control<QAction>(form, "N1feladat1")->isChecked());
    }

    void focusFrame() {
        TMainForm& form = Form();
        form.show();
        // Being exposed is not enough here: hasFocus() is true only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        TEditBox* first = form.AnswerField(10);
        TEditBox* second = form.AnswerField(11);
        // The window opens with the focus in the first field.
        QVERIFY(first->hasFocus());
        QVERIFY(first->HasBevel());
        QVERIFY(!second->HasBevel());
        // The text area of the unfocused field serves as reference. The field measures 102 by 24,
        // so one pixel of border on each side leaves 100 by 22.
        const QRect plain = second->TextArea();
        QCOMPARE(plain, second->rect().adjusted(1, 1, -1, -1)); // inside the flat border
        QTest::mouseClick(second, Qt::LeftButton);
        QVERIFY(second->hasFocus());
        QVERIFY(second->HasBevel());
        // The frame takes two more pixels on each side, leaving 96 by 18 for the text. The area
        // must return to its former size once the frame is gone, which is checked after the tab
        // round.
        QCOMPARE(second->TextArea(), plain.adjusted(2, 2, -2, -2));
        QVERIFY(!first->HasBevel());
        QTest::keyClick(second, Qt::Key_Tab);
        // Disabled fields are skipped, so is the closed Next button: the help button, then
        // round to field 10.
        QVERIFY(Control<QToolButton>(form, "HelpButton")->hasFocus());
        QVERIFY(!second->HasBevel());
        // The key goes to whatever has the focus, as QTest delivers it to the widget it is given
        // and not to the focus widget.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(first->hasFocus());
        QVERIFY(first->HasBevel());
        QVERIFY(!second->HasBevel());
        QCOMPARE(second->TextArea(), plain);
        // A disabled field never shows the frame.
        TEditBox* closed = form.AnswerField(12);
        // Qt does not hand the focus to a disabled widget, so the request has no effect and field
        // 10 keeps the focus.
        closed->setFocus();
        QVERIFY(!closed->HasBevel());
        // A click on a grid neither focuses nor selects anything.
        QTest::mouseClick(Control<TStringGrid>(form, "FoiranyAdatokGrid"), Qt::LeftButton);
        QVERIFY(first->hasFocus());
    }

    // The frame follows focus moves between the window's controls only: the help menu
    // opening, or another window becoming active, leaves it where it is.
    void focusFrameIgnoresPopupsAndOtherWindows() {
        // The field does receive focus-out events for popups and inactive windows, so the frame
        // cannot simply follow hasFocus(). The test goes through a popup, the menu bar's keyboard
        // mode and a second window, then a real move.
        TMainForm& form = Form();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        TEditBox* field = form.AnswerField(11);
        field->setFocus();
        QVERIFY(field->HasBevel());

        // The field is told it lost the focus to the popup, and got it back.
        struct FocusSpy : QObject {
            QList<Qt::FocusReason> outs;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::FocusOut) {
                    outs << static_cast<QFocusEvent*>(event)->reason();
                }
                // False passes the event on, so the field still handles it and the spy merely
                // records.
                return false;
            }
        } spy;
        field->installEventFilter(&spy);
        Control<QMenu>(form, "HelpMenu")->popup(form.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(Control<QMenu>(form, "HelpMenu")));
        // Exactly one focus-out with the popup reason proves that the event did arrive; without
        // this check the unchanged frame below could mean that nothing had happened.
        QCOMPARE(spy.outs, QList<Qt::FocusReason>{Qt::PopupFocusReason});
        QVERIFY(field->HasBevel());
        Control<QMenu>(form, "HelpMenu")->close();
        QTRY_VERIFY(!Control<QMenu>(form, "HelpMenu")->isVisible());
        QVERIFY(field->hasFocus());
        QVERIFY(field->HasBevel());

        // Opened from the menu bar and closed with Esc, the menu leaves the menu bar in
        // keyboard mode with the focus; a second Esc gives it back to the field.
        QMenuBar* bar = form.menuBar();
        // The click goes to the middle of the menu's entry in the bar, computed from its action,
        // so it does not depend on style or caption width.
        QTest::mouseClick(
            bar, Qt::LeftButton, {},
            bar->actionGeometry(Control<QMenu>(form, "HelpMenu")->menuAction()).center());
        QTRY_VERIFY(Control<QMenu>(form, "HelpMenu")->isVisible());
        QVERIFY(field->HasBevel());
        QTest::keyClick(Control<QMenu>(form, "HelpMenu"), Qt::Key_Escape);
        QTRY_VERIFY(!Control<QMenu>(form, "HelpMenu")->isVisible());
        // The field has no focus at this point, yet it must still carry the frame, since the menu
        // bar is not one of the controls the frame moves between.
        QCOMPARE(QApplication::focusWidget(), bar);
        QVERIFY(field->HasBevel());
        QTest::keyClick(bar, Qt::Key_Escape);
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(field->HasBevel());
        // Ends the recording before the second window comes in. If a check above returns early,
        // the spy's destructor detaches it instead.
        field->removeEventFilter(&spy);

        QWidget other;
        other.setWindowTitle(QStringLiteral("another window"));
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!field->hasFocus());
        // Focus and frame part ways here: the focus is gone with the activation, the frame marks
        // where it will come back.
        QVERIFY(field->HasBevel());
        other.close();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(field->hasFocus());
        QVERIFY(field->HasBevel());
        // Losing and regaining the activation must not leave a second frame behind.
        for (TEditBox* f : AnswerFieldsOf(form)) {
            QCOMPARE(f->HasBevel(), f == field);
        }

        // A move inside the window still moves the frame.
        form.AnswerField(10)->setFocus(Qt::MouseFocusReason);
        QVERIFY(!field->HasBevel());
        QVERIFY(form.AnswerField(10)->HasBevel());
    }

    // The focus control changed while the window was inactive (a restart behind a
    // message box): one frame, on the control that has the focus when the window is back.
    void focusFrameAfterAChangeBehindAnotherWindow() {
        TMainForm& form = Form();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Kind 3 opens field 40, which can then take the focus and the frame.
        form.LoadExc(3);
        TEditBox* field = form.AnswerField(40);
        field->setFocus();
        QVERIFY(field->HasBevel());
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        form.LoadExc(1); // hides field 40 while the window is inactive
        other.close();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Which field receives the focus is left open; it has to be an answer field, and the loop
        // then requires the single frame to be on that one and no longer on field 40.
        TEditBox* focused = qobject_cast<TEditBox*>(QApplication::focusWidget());
        QVERIFY(focused != nullptr);
        for (TEditBox* f : AnswerFieldsOf(form)) {
            QCOMPARE(f->HasBevel(), f == focused);
        }
    }

    void tabOrderReachesTheInstructorBoxes() {
        TMainForm& form = Form();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // After creation CheckEdit is hidden and Next is closed, and Tab skips both. They are
        // opened here so that the full round can be walked: 11, Next, CheckEdit, help button, 10.
        Control<TEditBox>(form, "CheckEdit")->show();
        Control<QPushButton>(form, "NextButton")->setEnabled(true);
        form.AnswerField(11)->setFocus();
        QTest::keyClick(form.AnswerField(11), Qt::Key_Tab);
        QVERIFY(Control<QPushButton>(form, "NextButton")->hasFocus());
        QTest::keyClick(Control<QPushButton>(form, "NextButton"), Qt::Key_Tab);
        QVERIFY(Control<TEditBox>(form, "CheckEdit")->hasFocus());
        // The help button is the last stop, then round to the first open field.
        QTest::keyClick(Control<TEditBox>(form, "CheckEdit"), Qt::Key_Tab);
        QVERIFY(Control<QToolButton>(form, "HelpButton")->hasFocus());
        QTest::keyClick(Control<QToolButton>(form, "HelpButton"), Qt::Key_Tab);
        QVERIFY(form.AnswerField(10)->hasFocus());
        // One step backwards from the first open field must land on the last stop, so the ring
        // closes in both directions.
        QTest::keyClick(form.AnswerField(10), Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(Control<QToolButton>(form, "HelpButton")->hasFocus());
    }

    void formClose_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK closes") << true;
        QTest::newRow("Cancel keeps the window") << false;
    }
    void formClose() {
        QFETCH(bool, ok);
        TMainForm& form = Form();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // This recorder supplies the answer to the confirmation and collects its requests, so they
        // are read from it and not from m_dialogs.
        Recorder answers(ok ? Dialogs::Answer::Ok : Dialogs::Answer::Cancel);
        int quits = 0;
        // Counts the quit requests in place of ending the test program. The handler refers to a
        // local counter and is taken out again right after the close has been tried.
        QuitRequest::SetHandler([&quits] { ++quits; });
        // close() returns whether the window accepted the close event, which must match the answer
        // given.
        QCOMPARE(form.close(), ok);
        QuitRequest::SetHandler({});
        QCOMPARE(form.isVisible(), !ok);
        QCOMPARE(quits, ok ? 1 : 0); // OK ends the program, Cancel leaves the run as it is
        QCOMPARE(answers.requests.size(), std::size_t(1));
        const Dialogs::Request& box = answers.requests.front();
        QCOMPARE(box.text, Stage::Line(64));
        QCOMPARE(box.caption, Stage::Line(65));
        QCOMPARE(box.icon, Dialogs::Icon::Warning);
        QCOMPARE(box.buttons, Dialogs::Buttons::OkCancel);
    }

    // A catalogue without the lines of the set-up: it stops there, reports it, and neither
    // generates a scenario nor shows kind 1.
    void shortCatalogue() {
        // The old stage is destroyed before the new one is built. Assigning directly would
        // construct the new one first and then run the old one's destructor after it.
        m_stage.reset();
        m_stage = std::make_unique<Stage>(Stage::Options{.lines = 40});
        TMainForm& form = Form(false);
        QCOMPARE(m_dialogs->requests.size(), std::size_t(1));
        QCOMPARE(form.windowTitle(), Stage::Line(3));
        // The label still has the text it was built with, as the set-up stopped before it reached
        // the block caption.
        QCOMPARE(Control<QLabel>(form, "BlokkText")->text(),
                 QString::fromUtf8("Első feladatblokk"));
        QCOMPARE(Control<QLabel>(form, "MainImage")->geometry(), QRect(-1, 144, 1024, 623));
        // Neither a draw nor a reseed: the random source has not been touched, which is stricter
        // than finding the grid empty.
        QCOMPARE(m_random->used(), std::size_t(0));
        QCOMPARE(m_random->reseeds(), 0);
        QVERIFY(Control<TStringGrid>(form, "FoiranyAdatokGrid")->Cell(0, 0).isEmpty());
        QVERIFY(Control<QPlainTextEdit>(form, "InstrukcioMemo")->toPlainText().isEmpty());
    }

    void closeWithShortCatalogueStaysOpen() {
        TMainForm& form = Form();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Cleared after creation, so the window itself is complete and just the lines of the
        // closing question, 64 and 65, are gone.
        Captions.Clear();
        // Without its question the window must not close as if it had been confirmed; it refuses
        // and shows the error instead.
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        QCOMPARE(m_dialogs->requests.size(), std::size_t(1)); // the error box
    }

    // Later controls cover earlier ones.
    void stackingOrder() {
        TMainForm& form = Form();
        // Qt paints siblings in the order of the parent's child list, so a higher index lies on
        // top. Creating the controls in another order, or calling raise() on one, changes what
        // these checks see.
        const QObjectList& children = form.centralWidget()->children();
        auto index = [&](QObject* o) { return children.indexOf(o); };
        QVERIFY(index(Control<QLabel>(form, "MainImage")) <
                index(Control<TStringGrid>(form, "CheckGrid")));
        QVERIFY(index(Control<TStringGrid>(form, "CheckGrid")) <
                index(Control<TStringGrid>(form, "HataridokozFeliratGrid")));
        QVERIFY(index(Control<QWidget>(form, "MainFormPanel1")) <
                index(Control<QPlainTextEdit>(form, "InstrukcioMemo")));
        QVERIFY(index(form.AnswerField(29)) <
                index(Control<TStringGrid>(form, "AtlagosVarakidoFeliratGrid")));
        QVERIFY(index(form.AnswerField(38)) < index(form.AnswerField(30)));
        QVERIFY(index(form.AnswerField(34)) < index(Control<QPushButton>(form, "NextButton")));
        QVERIFY(index(Control<TStringGrid>(form, "Feladat3Felirat8Grid")) <
                index(form.AnswerField(40)));
        QVERIFY(index(form.AnswerField(41)) <
                index(Control<TStringGrid>(form, "Feladat3Felirat9Grid")));
        form.LoadExc(3);
        // Column 750 belongs both to the title grid at x = 360 with width 391 and to field 40,
        // which starts there. childAt returns the topmost visible child, so kind 3 has to be
        // prepared first.
        QCOMPARE(form.centralWidget()->childAt(750, 550), form.AnswerField(40));
        // The instructor grid lies beneath the kind-2 controls over its area.
        form.LoadExc(2);
        Control<TStringGrid>(form, "CheckGrid")->show();
        // At x = 760 the two grids overlap, since one ends at 766 and the instructor grid starts
        // at 750, and the kind-2 grid must win. At x = 900 the instructor grid is the upper one,
        // with the picture behind it.
        QCOMPARE(form.centralWidget()->childAt(760, 430),
                 Control<TStringGrid>(form, "HataridokozGrid"));
        QCOMPARE(form.centralWidget()->childAt(900, 430), Control<TStringGrid>(form, "CheckGrid"));
    }
};

// Creates the application object that widgets need and runs the slots. The generated .moc file has
// to be included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestMainForm)
#include "test_main_form.moc"
