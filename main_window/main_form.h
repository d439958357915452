// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the exercise tables, the answer fields, the instruction and the
// navigation. It shows the run (run/exercise_run.h) and passes the student's keys and
// clicks to it; the rules of the tasks, the mistakes and the countdown are the run's. One
// class; its implementation is split by concern across main_window/:
//   main_form.cpp        the design tables (each control's place, stacking and keyboard
//                        order), the controls, wiring, focus frame, closing
//   main_form_setup.cpp  FormCreate: the catalogue's texts
//   data_gen.cpp         DataGen: the run's new scenario into the grids
//   sequencer.cpp        LoadExc, NextButtonClick: a loaded task and the block caption shown
//   answer_checking.cpp  ValueTyped, GetECol: keys of the answer fields, their marks shown
//   mistakes.cpp         the mistake counter and log shown
//   countdown.cpp        the countdown's display
//   instructor_view.cpp  InstrukcioMemoKeyDown, CheckEditChange and the access code
//   grid_painting.cpp    the cell painters
//   accessible_texts.cpp what a screen reader says of the controls
//   help_request.cpp     HelpButtonClick: the help button and the help menu; the worked
//                        solution of practice mode
//   slip_note.cpp        the practice-mode message beside a wrong or gold answer
//
// A key in an answer field goes: ValueTyped -> ExerciseRun::enter (or keyTyped) -> the
// run's signals -> ShowField, ShowMistakes, ShowTask... -> and back here the focus move.
// The Next button goes NextButtonClick -> ExerciseRun::advance -> the run's
// signals, and the focus to the new task's first open field.

#include "sim/answer_fields.h"
#include "ui/window_placement.h"

#include <QByteArray>
#include <QColor>
#include <QMainWindow>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class ExerciseRun;
class TEditBox;
class TSlipNote;
class TStringGrid;
struct GridRect;
enum class GridLines;
enum class ScenarioTable;

// What the help button and the help menu ask of the help windows. The program's top gives
// them; a main window without them reports a click instead of following it.
struct HelpWindows {
    // The help document at the path, at the page of topic 0..3, under the title.
    std::function<void(const QString& title, const QString& path, int topic)> showTopic;
    // The about window over the main window, which it locks.
    std::function<void()> showAbout;
    // The worked solution's menu item in the catalogue's language; empty when it has none.
    std::function<QString()> solutionMenuText;
    // The worked solution of the situation on the screen for exercise kind 1..3, at its first
    // page, or with a step named ("k2.step6", as the slips name it, of the field with the
    // tag) at the page where that step begins.
    std::function<void(int kind, const QString& step, int tag)> showSolution;
};

namespace AccessCode {
class Checker;
}

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(ExerciseRun& run, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Colour of the answer field with the tag; an invalid colour, which never equals
    // green, when no field carries it.
    QColor GetECol(int tag) const;
    void FormClose(QCloseEvent* event);
    // The run's new scenario.
    void DataGen();
    void FormCreate();
    // Key-down handler of the instruction text (a Qt key code): Esc drives the
    // instructor view.
    void InstrukcioMemoKeyDown(int key);
    void NextButtonClick();
    // The run loads exercise kind k.
    void LoadExc(int k);
    // Text-changed handler of the access-code box.
    void CheckEditChange();
    // A check of the box's text found the code: the grid and the mistake list show.
    void AccessCodeMatched();
    void AlignCenter(TStringGrid& grid, int col, int row, const GridRect& rect);
    void AlignRight(TStringGrid& grid, int col, int row, const GridRect& rect);
    void EEnter(TEditBox* field);
    void EExit(TEditBox* field);
    // Key-down handler of every answer field (a Qt key code); the key goes on to the
    // field either way.
    void ValueTyped(TEditBox* Sender, int Key);

    // The digest the access code is compared with, read from the system's access code file
    // when the window is created (see access_code.h); empty when the view is locked.
    const QByteArray& AccessCodeDigest() const;
    // Whether a check of a text of the access-code box has not yet given its answer: the
    // checks run off the window's thread, and the view opens when one finds the code.
    bool AccessCheckPending() const;
    void SetHelpWindows(HelpWindows windows) { m_helpWindows = std::move(windows); }
    // The help button and the help menu's items: sender tells them apart.
    void HelpButtonClick(QObject* sender);
    void VideoHelp1Click();
    // Practice mode only: the help window shows the current situation worked through for
    // the loaded exercise kind. Counts nothing and changes nothing of the run; in a
    // classroom run it does nothing.
    void SolutionItemClick();
    // The slip note's link: the worked solution at the step it names for the field.
    void SolutionStepClick(const QString& step, int tag);

    // Where the loaded task's tables, fields, buttons and the road picture lie on the
    // screen: what a window beside the task must leave uncovered.
    TaskLayout TaskOnScreen() const;

    // The answer field with the tag; null for a tag no field carries.
    TEditBox* AnswerField(int tag) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, named as in the window design (their object names).
    // The greeting, the help button and menu, the countdown and the mistake log.
    QLabel* HyLabel = nullptr;
    QToolButton* HelpButton = nullptr;
    QLineEdit* TimeCounterEdit = nullptr;
    TEditBox* MistakeEdit = nullptr;
    TStringGrid* FoiranyAdatokGrid = nullptr;
    TStringGrid* MellekAdatokGrid = nullptr;
    QMenu* HelpMenu = nullptr;
    QAction* N1feladat1 = nullptr;
    QAction* N2feladat1 = nullptr;
    QAction* N3feladat1 = nullptr;
    // The worked solution of the situation: shown and enabled in a practice run only.
    QAction* SolutionItem = nullptr;
    QAction* VideoHelp1 = nullptr;
    QAction* Rlunk1 = nullptr;
    // Top panel and its children.
    QWidget* MainFormPanel1 = nullptr;
    QLabel* MistakeNumberLabel = nullptr;
    QLabel* BlokkText = nullptr;
    TEditBox* MistakeNumberEdit = nullptr;
    QLabel* FeladatCounterText = nullptr;
    TEditBox* CheckEdit = nullptr;

    // Controls of no exercise kind.
    QLabel* MainImage = nullptr;
    QPlainTextEdit* InstrukcioMemo = nullptr;
    QPushButton* NextButton = nullptr;

    // Grids.
    TStringGrid* StringGrid1 = nullptr;
    TStringGrid* StringGrid2 = nullptr;
    TStringGrid* MellekTitleGrid = nullptr;
    TStringGrid* MellekErkIdoGrid = nullptr;
    TStringGrid* CheckGrid = nullptr;
    TStringGrid* Feladat1FeliratGridTop = nullptr;
    TStringGrid* Feladat1FeliratGridLeft = nullptr;
    TStringGrid* Feladat2EredmenyFeliratGridTop = nullptr;
    TStringGrid* Feladat2EredmenyFeliratGrid3as = nullptr;
    TStringGrid* HataridokozFeliratGrid = nullptr;
    TStringGrid* HataridokozGrid = nullptr;
    TStringGrid* AtlagosVarakidoFeliratGrid = nullptr;
    TStringGrid* AtlVarIdoSzorFeliratGrid = nullptr;
    TStringGrid* AtlagosSorhosszFeliratGrid = nullptr;
    TStringGrid* AtlSorSzorFeliratGrid = nullptr;
    TStringGrid* Feladat3Felirat1Grid = nullptr;
    TStringGrid* Feladat3Felirat2Grid = nullptr;
    TStringGrid* Feladat3Felirat3Grid = nullptr;
    TStringGrid* Feladat3Felirat4Grid = nullptr;
    TStringGrid* Feladat3Felirat5Grid = nullptr;
    TStringGrid* Feladat3Felirat6Grid = nullptr;
    TStringGrid* Feladat3Felirat7Grid = nullptr;
    TStringGrid* Feladat3Felirat8Grid = nullptr;
    TStringGrid* Feladat3Felirat9Grid = nullptr;

    // The menu.
    QActionGroup* HelpKindGroup = nullptr;
    QAction* N2 = nullptr;
    QAction* Afeladatrl1 = nullptr;

    // The design tables the controls are made from, with their places, their stacking and
    // (for the answer fields) their keyboard order (main_form.cpp).
    struct Design;

    void CreateControls();
    void CreateMenu();
    // Offers the worked solution when the run is a practice run and its texts exist in the
    // catalogue's language; hides and disables it otherwise.
    void UpdateSolutionItem();
    void Wire();
    void SetTabOrder();
    void RaiseInStackingOrder();
    TEditBox* MakeAnswerField(int tag, const QRect& geometry);
    // What the run announces, shown.
    void WireRun();
    // What the run holds when the window is made: its situation, mistakes and task.
    void ShowRun();
    void ShowScenario();
    // The grid that the generation's name stands for.
    TStringGrid* ScenarioGridOf(ScenarioTable grid) const;
    void ShowTask(int k);
    // The mark of an answer field: its colour and its lock.
    void ShowField(int tag);
    void OpenField(int tag);
    void ShowMistakes();
    // The caption of block 1, 2 or 3 in BlokkText.
    void ShowBlockCaption(int block);
    void ShowCountdown();
    void ShowCountdownLook();
    // Accessible names and descriptions (accessible_texts.cpp): set at creation, the help
    // button's with the loaded kind, the countdown's with its state.
    void SetAccessibleTexts();
    void ShowAccessibleTask(int kind);
    void ShowAccessibleCountdown();
    // The keyboard focus to the open answer field with the lowest tag.
    void FocusFirstOpenField();
    // The run's practice-mode message beside its field, or none.
    void ShowSlipNote();

    ExerciseRun& m_run;
    HelpWindows m_helpWindows;
    // The practice-mode message; hidden and empty in a classroom run.
    TSlipNote* SlipNoteBox = nullptr;

    // The answer fields, indexed like the answer-field table (sim/answer_fields.h): in
    // ascending order of tag, which is their keyboard order.
    std::array<TEditBox*, AnswerFieldCount> m_answerFields{};
    std::vector<TStringGrid*> m_grids;
    // The help item the sequencer checked; a click on another one puts the mark back.
    QAction* m_checkedHelpItem = nullptr;
    AccessCode::Checker* m_accessCheck = nullptr;
};

// Enter on the main keyboard or the keypad.
bool IsEnterKey(int key);

// Tag of a help menu item (0 for items of no exercise kind).
int MenuItemTag(const QAction* item);

// The decimal separator of the numbers in the grids: the user's, or the point where the
// user's cannot be written as a single byte.
char LocaleDecimalSeparator();
