// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exercise run as data and rules, apart from any window: the task number and the kind
// it loads, which answer fields are open and how each was last answered, whether Next is
// on, the mistakes with their limits and the block restart, the block caption, the
// countdown's seconds and its beat, the scenario with its reference values, the classroom
// or practice start and the end of the run. It announces every change by a signal; the
// main window shows it and the finish window shows its end.
//
// A typed answer goes: enter(tag, text) -> (sim) CheckTypedAnswer -> the field's mark
// (fieldChanged), and either the fields it opens and the Next rule, or addMistake() -> at the
// kind's limit the restart notice, task 1 of the block (taskLoaded), the block caption and
// a new scenario (scenarioChanged). In a practice run a wrong or gold answer also leaves
// its message (slips/: the slip named, slipNoteChanged), which goes at the next key.
// advance() announces a new block, restarts the countdown and generates a scenario at tasks
// 4 and 7, loads the next task, or after the last task ends the run (runEnded).
//
// The run keeps its record (mode, identity, task, mistakes, times) to itself: an accepted
// sign-in hands it the student's name, code and start time (startClassroom). The catalogue
// it reads its texts from and the random source of its scenarios are given at its
// construction; it makes its first situation and loads task 1 before the windows that
// show it are made (prepareFirstTask), so no window's creation draws from the stream. Every rule
// that reads a catalogue line throws when the line does not exist and abandons the rest of the
// step, as every handler of the windows does.

#include "run/countdown.h"

#include "session/clock.h"
#include "session/session_state.h"
#include "sim/answer_fields.h"
#include "sim/answer_rules.h"
#include "sim/random_source.h"
#include "sim/scenario.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string_view>

class CaptionCatalogue;
class ExerciseRunTestAccess;

// The catalogue line that names a block (1 to 3) in its caption and its announcement.
constexpr int BlockNameLine(int block) {
    return 64 + 2 * block;
}

// How an answer field was last answered: its colour on the screen.
enum class AnswerMark {
    None,       // not yet, or a key since: the highlight colour
    Wrong,      // orange-red, its text erased
    Borderline, // gold
    Correct,    // green
};

// One answer field as the run sees it.
struct AnswerFieldState {
    bool open = false;      // enabled: it takes answers
    bool confirmed = false; // read-only since a correct answer (a key later keeps it so)
    AnswerMark mark = AnswerMark::None;
};

// What Enter in an answer field did.
struct AnswerResult {
    AnswerOutcome outcome = AnswerOutcome::Wrong;
    bool restarted = false; // the mistake reached its limit: the block begins again
};

// The message beside an answer field that a practice run marked wrong or gold: what the
// typed value is (the slip it comes from, or the kind of value it is not), how many more
// mistakes in the task restart the block, and the step of the worked solution to read. A
// classroom run never has one.
struct SlipNote {
    int tag = 0; // the field; 0 when there is no message
    QString message;
    QString mistakesLeft;
    QString solutionStep;    // the words of the link to the worked solution
    QString solutionStepKey; // the step it links to ("k2.step6"), of the field's tag
};

// The end of a run, as the finish window and the practice ending show it.
struct RunEnding {
    bool practice = false;
    QString mistakeSummary;
    QString timeText;       // the time taken since the accepted sign-in
    QString completionCode; // classroom only
};

// The colour of the countdown's display: none of its own before a classroom start, green
// while a block's time runs, red from zero on.
enum class CountdownColour { None, Green, Red };

class ExerciseRun : public QObject {
    Q_OBJECT

public:
    // The messages of the run that wait for the student. The main window installs boxes.
    struct Prompts {
        // The restart at the limit: a message with OK.
        std::function<void(const QString& text)> notice;
        // The announcement of a new block: true when it was confirmed with OK.
        std::function<bool(const QString& text, const QString& caption)> announce;
    };

    // The texts come from the catalogue; the scenarios are drawn from the random source
    // (none: a stream seeded from the clock at every generation).
    ExerciseRun(const CaptionCatalogue& captions, std::unique_ptr<RandomSource> random,
                QObject* parent = nullptr);
    ~ExerciseRun() override;

    void setPrompts(Prompts prompts) { m_prompts = std::move(prompts); }
    // Tests drive the seconds with a beat of their own; the run ticks on each beat.
    void setTicker(std::unique_ptr<CountdownTicker> ticker);

    // --- What the windows show.
    int taskNumber() const;
    // The task whose Next ends the run.
    bool isLastTask() const { return m_session.TaskNumber >= LastTask; }
    bool isPractice() const;
    // The exercise kind whose fields are shown (0 before the first load).
    int loadedKind() const { return m_loadedKind; }
    const AnswerFieldState& fieldState(int tag) const;
    bool isNextEnabled() const { return m_nextEnabled; }
    // The mistakes of the current block so far and the log of the tasks they were made in.
    int blockMistakes() const;
    const QString& mistakeLog() const { return m_mistakeLog; }
    // The block whose caption the top panel shows.
    int captionBlock() const { return m_captionBlock; }
    // The greeting of the top panel once a run has started.
    const QString& greeting() const { return m_greeting; }
    int remainingSeconds() const;
    QString countdownDisplay() const;
    CountdownColour countdownColour() const { return m_countdownColour; }
    // The display is shown in a classroom run only.
    bool isCountdownShown() const { return m_countdownShown; }
    const Scenario& scenario() const { return m_scenario; }
    // The practice-mode message of the last answer; its tag is 0 when there is none.
    const SlipNote& slipNote() const { return m_slipNote; }
    const ExpectedAnswerTable& expectedAnswers() const { return m_expected; }

    // --- The rules.
    // A new scenario: the block's mistake counting starts afresh, then the scenario and
    // its reference values are drawn from the scenario random stream.
    // the design's DataGen
    void newScenario();
    // Loads exercise kind k: its fields open as the table says, unanswered; Next is off.
    // the design's LoadExc
    void loadKind(int k);
    // Enter in the answer field with the tag, with its text. In a practice run a wrong or
    // gold answer that does not restart the block leaves its message (slipNote()).
    // the design's answer-field KeyPress, on Enter
    AnswerResult enter(int tag, std::string_view text);
    // Any other key in the field: back to the highlight colour; text and lock stay; the
    // message of the last answer goes.
    // the design's answer-field KeyPress, any other key
    void keyTyped(int tag);
    // One mistake in the current task; the one that reaches the limit restarts the block.
    // True when it did.
    // the design's Mistake
    bool addMistake();
    // The Next button. True when the run ended.
    // the design's NextButtonClick
    bool advance();
    // One second of the countdown.
    // the design's TimeCounterTimerTimer
    void tick();
    // The first situation and task 1, before the sign-in: the program's start-up asks for
    // them before it makes the main window, which shows them.
    void prepareFirstTask();
    // An accepted sign-in at the given moment: the classroom run of the student with its
    // countdown, or the anonymous practice run; then the start is announced (the main
    // window shows).
    // the design's OkButtonClick, classroom mode
    void startClassroom(const QString& name, const QString& neptunCode, const Clock::Moment& start);
    // the design's OkButtonClick, practice mode
    void startPractice(const Clock::Moment& start);
    // The end of the run, from Next on the last task: the mistake summary and the time
    // taken since the accepted sign-in; in a classroom run the countdown stops and the
    // completion code is made. Then runEnded.
    // the design's EndOfRun
    void endRun();

signals:
    void scenarioChanged();
    void taskLoaded(int kind);
    // The field's mark or lock.
    void fieldChanged(int tag);
    // A correct answer opened the field.
    void fieldOpened(int tag);
    // A wrong answer: the field's text is erased.
    void answerRejected(int tag);
    void nextEnabledChanged(bool enabled);
    void mistakesChanged();
    void blockCaptionChanged(int block);
    // The seconds, and with them the display's text.
    void countdownChanged();
    // The display's colour or its visibility.
    void countdownLookChanged();
    void greetingChanged(const QString& greeting);
    // An accepted sign-in, just before task 1 begins: the main window shows.
    void started();
    void runEnded(const RunEnding& ending);
    // The practice-mode message came or went.
    void slipNoteChanged();

private:
    // Tests reach the record, the reference values and the random source through it.
    friend class ExerciseRunTestAccess;

    AnswerFieldState& fieldAt(int tag);
    // Opens the answer field with the tag; its mark and lock stay.
    // the design's SetEEnb
    void openField(int tag);
    void resetBlockMistakes();
    void setCaptionBlock(int block);
    void setBlockTime(int block);
    void restartCountdown();
    void setCountdownColour(CountdownColour colour);
    void beginRun(const Clock::Moment& start);
    void clearSlipNote();
    // The message of a wrong or gold answer in a practice run, before it is counted.
    SlipNote noteOf(int tag, std::string_view text) const;

    const CaptionCatalogue& m_captions;
    std::unique_ptr<RandomSource> m_random;
    SessionState m_session;
    Prompts m_prompts;
    std::unique_ptr<CountdownTicker> m_ticker;
    Scenario m_scenario;
    ExpectedAnswerTable m_expected{};
    std::array<AnswerFieldState, AnswerFieldCount> m_fields{};
    int m_loadedKind = 0;
    bool m_nextEnabled = false;
    QString m_mistakeLog;
    int m_captionBlock = 1;
    QString m_greeting;
    CountdownColour m_countdownColour = CountdownColour::None;
    bool m_countdownShown = false;
    SlipNote m_slipNote;
};
