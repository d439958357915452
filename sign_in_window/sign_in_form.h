// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sign-in window: the title of the exercise, the choice between practice and
// classroom mode, and in classroom mode the student's name and Neptun code. Its creation
// loads the caption catalogue, because it is the first window created.

#include "session/clock.h"

#include <QWidget>

#include <functional>

class ExerciseRun;
class FilteredLineEdit;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;

class TSignInForm : public QWidget {
    Q_OBJECT

public:
    // An accepted OK hands the run the student's name and Neptun code and the moment of
    // the click.
    explicit TSignInForm(QWidget* parent = nullptr);

    // The window's outer size; its client area is what the two panels fill.
    static constexpr int OuterWidth = 418;
    static constexpr int OuterHeight = 591;
    static constexpr int ClientWidth = 410;
    static constexpr int ClientHeight = 564;

    void FormCreate();
    // Placement 1: right edge at x = 150; any other: centred in the window's 400-pixel band.
    void LabMiddle(QLabel* label, int line, int placement);

    void GyakorlasRButtonMouseDown();
    void OraigyakorlatRButtonMouseDown();
    void Nev1TextKeyPress(QChar& key);
    void NeptunKodTextKeyPress(QChar& key);
    void OkButtonClick();

    // What the fields hold: the name and the Neptun code that OK hands to a classroom run.
    QString StudentName() const;
    QString NeptunCode() const;
    // The moment of the last OK; the run is timed from the accepted one.
    const Clock::Moment& StartTime() const { return m_startTime; }

    // The left edge that centres a label of the given width: (418 - w - 18) / 2, halves
    // to the even neighbour.
    static int CentredLeft(int labelWidth);

    // The program's top builds the hidden windows; the sign-in asks for them through this
    // before anything that needs the main window runs. The request must be idempotent.
    void SetHiddenWindowsRequest(std::function<void()> request) {
        m_hiddenWindowsRequest = std::move(request);
    }

    // The run that an accepted sign-in starts; the program's top gives it before the window
    // takes any input.
    void SetRun(ExerciseRun& run) { m_run = &run; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void Wire();
    // Space or an arrow key on a mode button: true when it chose a mode.
    bool ModeKey(QRadioButton* button, QKeyEvent* event);

    // The controls, under the names of the window's design, which are their object names.
    QFrame* HyPanel = nullptr;
    QLabel* QuilLabel1 = nullptr;
    QLabel* QuilLabel2 = nullptr;
    QLabel* TitleLabel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* TitleImage = nullptr;
    QFrame* SignInPanel = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* GyakorlasRButton = nullptr;
    QLabel* GyakorlasLabel = nullptr;
    QRadioButton* OraigyakorlatRButton = nullptr;
    QLabel* OraigyakorlatLabel = nullptr;
    QLabel* KerjukLabel = nullptr;
    QLabel* Nev1Label = nullptr;
    QLabel* NeptunKodLabel = nullptr;
    FilteredLineEdit* Nev1Text = nullptr;
    FilteredLineEdit* NeptunKodText = nullptr;
    QPushButton* OkButton = nullptr;

    Clock::Moment m_startTime;
    std::function<void()> m_hiddenWindowsRequest;
    ExerciseRun* m_run = nullptr;
};
