// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The finish window of a classroom run: the congratulation, the completion code that the
// student writes down, the time taken and the exit button. Created hidden at start-up;
// the end of the run fills and shows it. The only way out is the exit button: the window
// has no title-bar buttons and refuses to be closed otherwise, so the code stays on the
// screen until the student says it has been written down (only the end of the desktop
// session closes it, and ends the program with it).

#include <QWidget>

class QCloseEvent;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
struct RunEnding;

class TEMailForm : public QWidget {
    Q_OBJECT

public:
    explicit TEMailForm(QWidget* parent = nullptr);

    static constexpr int ClientWidth = 593;
    static constexpr int ClientHeight = 213;
    // With a fixed single frame: 4 pixels each side and the 23-pixel title bar.
    static constexpr int OuterWidth = ClientWidth + 8;
    static constexpr int OuterHeight = ClientHeight + 27;

    void ExitButtonClick();
    // The end of the run: the mistake summary into the record; in a classroom run then this
    // window with the completion code and the time, shown centred (the practice ending is
    // the program's top's).
    void ShowEnding(const RunEnding& ending);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void Wire();

    // The controls, under the names of the window's design, which are their object names.
    QFrame* EMailPanel = nullptr;
    QPlainTextEdit* EmailSzoveg = nullptr;
    QLabel* AimCodeLabel = nullptr;
    QLabel* SumTimeLabel1 = nullptr;
    QLabel* SumTimeLabel2 = nullptr;
    QPushButton* ExitButton = nullptr;
    // The run record: a hidden line log of the end of the run that nothing reads back.
    QPlainTextEdit* EMailMemo = nullptr;
};
