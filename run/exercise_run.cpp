// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/exercise_run.h"

#include "session/clock.h"
#include "session/scenario_random.h"
#include "catalogue/caption_catalogue.h"
#include "completion_code/completion_code.h"
#include "completion_code/time_text.h"
#include "sim/generation.h"
#include "slips/slip_check.h"
#include "slips/slip_message.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

std::size_t IndexOf(int tag) {
    // AnswerFieldOf throws for a tag no field carries.
    return static_cast<std::size_t>(&AnswerFieldOf(tag) - AnswerFields.data());
}

Completion::MistakeArray MistakesOf(const SessionState& session) {
    Completion::MistakeArray mistakes{};
    for (int task = 1; task <= LastTask; ++task) {
        mistakes[task - 1] = session.MistakeCounts[task];
    }
    return mistakes;
}

} // namespace

ExerciseRun::ExerciseRun(const CaptionCatalogue& captions, std::unique_ptr<RandomSource> random,
                         QObject* parent)
    : QObject(parent), m_captions(captions),
      m_random(random ? std::move(random) : std::make_unique<EngineRandomSource>()),
      m_ticker(std::make_unique<TimerTicker>(this, [this] { tick(); })) {}

ExerciseRun::~ExerciseRun() = default;

void ExerciseRun::setTicker(std::unique_ptr<CountdownTicker> ticker) {
    m_ticker = std::move(ticker);
}

int ExerciseRun::taskNumber() const {
    return m_session.TaskNumber;
}

bool ExerciseRun::isPractice() const {
    return m_session.IsPractice;
}

const AnswerFieldState& ExerciseRun::fieldState(int tag) const {
    return m_fields[IndexOf(tag)];
}

AnswerFieldState& ExerciseRun::fieldAt(int tag) {
    return m_fields[IndexOf(tag)];
}

int ExerciseRun::blockMistakes() const {
    // The later tasks of the block are 0 while an earlier one runs, so this is the block's
    // total so far.
    const int task = m_session.TaskNumber;
    int total = 0;
    for (int t = FirstTaskOfBlock(task); t <= task; ++t) {
        total += m_session.MistakeCounts[t];
    }
    return total;
}

int ExerciseRun::remainingSeconds() const {
    return m_session.RemainingSeconds;
}

QString ExerciseRun::countdownDisplay() const {
    return countdownText(m_session.RemainingSeconds);
}

void ExerciseRun::newScenario() {
    // A new scenario starts the block's mistake counting afresh, before anything is drawn.
    resetBlockMistakes();
    clearSlipNote(); // it speaks of the situation that goes
    GenerateScenario(m_scenario, m_expected, *m_random);
    emit scenarioChanged();
}

void ExerciseRun::resetBlockMistakes() {
    // Each block's counters hold only the mistakes of its last attempt.
    const int first = FirstTaskOfBlock(m_session.TaskNumber);
    for (int task = first; task < first + 3; ++task) {
        m_session.MistakeCounts[task] = 0;
    }
    m_mistakeLog.clear();
    emit mistakesChanged();
}

void ExerciseRun::loadKind(int k) {
    clearSlipNote();
    m_loadedKind = k;
    // A field of another kind keeps its state until its kind is loaded again.
    for (std::size_t i = 0; i < AnswerFields.size(); ++i) {
        if (AnswerFields[i].kind == k) {
            m_fields[i] =
                AnswerFieldState{OpenWhenLoaded(AnswerFields[i].tag), false, AnswerMark::None};
        }
    }
    m_nextEnabled = false;
    emit taskLoaded(k);
}

AnswerResult ExerciseRun::enter(int tag, std::string_view text) {
    // A number beyond the range of a double throws here: the field, its mark and the
    // counters stay as they were.
    const AnswerOutcome outcome = CheckTypedAnswer(tag, text, m_expected[tag]);
    AnswerFieldState& state = fieldAt(tag);
    // Enter is the next key after the last message.
    clearSlipNote();

    if (outcome != AnswerOutcome::Correct) {
        // Read before the text is erased; the message counts nothing of its own.
        SlipNote note = noteOf(tag, text);
        if (outcome == AnswerOutcome::Wrong) {
            state.mark = AnswerMark::Wrong;
            emit fieldChanged(tag);
            emit answerRejected(tag);
        } else {
            state.mark = AnswerMark::Borderline;
            emit fieldChanged(tag);
        }
        // A restart may reset the field: nothing touches it after this, and its restart
        // notice says all there is to say.
        const bool restarted = addMistake();
        if (!restarted && note.tag != 0) {
            const int task = m_session.TaskNumber;
            const int left = MistakeLimits[static_cast<std::size_t>(ExerciseKind(task))] -
                             m_session.MistakeCounts[task];
            const auto language = SlipLanguageOfSuffix(m_captions.Line(2));
            note.mistakesLeft = MistakesLeftSentence(left, *language);
            m_slipNote = note;
            emit slipNoteChanged();
        }
        return {outcome, restarted};
    }

    state.mark = AnswerMark::Correct;
    state.confirmed = true;
    emit fieldChanged(tag);
    const ::AnswerField& rule = AnswerFieldOf(tag);
    for (const int opened : rule.opens) {
        if (opened != 0) {
            openField(opened);
        }
    }
    if (rule.nextWith > 0 && fieldState(rule.nextWith).mark == AnswerMark::Correct) {
        m_nextEnabled = true;
        emit nextEnabledChanged(true);
    }
    return {outcome, false};
}

void ExerciseRun::clearSlipNote() {
    if (m_slipNote.tag != 0) {
        m_slipNote = SlipNote{};
        emit slipNoteChanged();
    }
}

SlipNote ExerciseRun::noteOf(int tag, std::string_view text) const {
    // A classroom run shows and keeps no message: it marks and counts as it always did.
    if (!m_session.IsPractice) {
        return {};
    }
    const auto language = SlipLanguageOfSuffix(m_captions.Line(2));
    if (!language) {
        return {}; // a catalogue in a language the slips have no words in
    }
    const Diagnosis diagnosis = Diagnose(tag, text, m_scenario, m_expected);
    SlipNote note;
    note.tag = tag;
    note.message = SlipSentences(
        diagnosis, tag, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
        *language);
    note.solutionStep = SolutionLinkText(diagnosis, tag, *language);
    note.solutionStepKey = SolutionStepKey(diagnosis, tag);
    return note;
}

void ExerciseRun::openField(int tag) {
    fieldAt(tag).open = true;
    emit fieldOpened(tag);
}

void ExerciseRun::keyTyped(int tag) {
    clearSlipNote();
    AnswerFieldState& state = fieldAt(tag);
    state.mark = AnswerMark::None;
    emit fieldChanged(tag);
}

bool ExerciseRun::addMistake() {
    const int task = m_session.TaskNumber;
    CheckedAdd(m_session.MistakeCounts[task], 1);
    if (!m_mistakeLog.isEmpty()) {
        m_mistakeLog += QLatin1Char(';');
    }
    m_mistakeLog += QString::number(task);
    emit mistakesChanged();

    // At its kind's limit the task restarts the block.
    if (m_session.MistakeCounts[task] !=
        MistakeLimits[static_cast<std::size_t>(ExerciseKind(task))]) {
        return false;
    }
    // Back to the first task of the block, on a fresh scenario; the block's time runs on.
    const QString notice = m_captions.Line(71);
    if (m_prompts.notice) {
        m_prompts.notice(notice);
    }
    m_session.TaskNumber = static_cast<std::int16_t>(FirstTaskOfBlock(task));
    loadKind(1);
    setCaptionBlock(BlockOf(m_session.TaskNumber));
    newScenario();
    return true;
}

void ExerciseRun::setCaptionBlock(int block) {
    m_captionBlock = block;
    emit blockCaptionChanged(block);
}

void ExerciseRun::setBlockTime(int block) {
    m_session.RemainingSeconds = Checked16(static_cast<long long>(BlockMinutes[block]) * 60);
    emit countdownChanged();
}

void ExerciseRun::setCountdownColour(CountdownColour colour) {
    if (m_countdownColour != colour) {
        m_countdownColour = colour;
        emit countdownLookChanged();
    }
}

void ExerciseRun::restartCountdown() {
    setCountdownColour(CountdownColour::Green);
    // In practice mode the beat first starts here; its display stays hidden.
    m_ticker->start();
}

bool ExerciseRun::advance() {
    // After tasks 3 and 6 the next block is announced; its time and caption are set once
    // the box is confirmed, while the old block's time ticks on beneath the box.
    const int task = m_session.TaskNumber;
    if (task == 3 || task == 6) {
        const int block = BlockOf(task) + 1;
        const int messageLine = block == 2 ? 67 : 69;
        const QString text = m_captions.Line(messageLine);
        const QString caption =
            m_captions.Line(BlockNameLine(block)) + QLatin1Char(' ') + m_captions.Line(23);
        if (!m_prompts.announce || m_prompts.announce(text, caption)) {
            setBlockTime(block);
            setCaptionBlock(block);
        }
    }
    if (isLastTask()) {
        endRun();
        return true;
    }
    CheckedAdd(m_session.TaskNumber, 1);
    if (m_session.TaskNumber == 4 || m_session.TaskNumber == 7) {
        restartCountdown();
        newScenario();
    }
    loadKind(ExerciseKind(m_session.TaskNumber));
    return false;
}

void ExerciseRun::tick() {
    m_session.RemainingSeconds = countdownStep(m_session.RemainingSeconds);
    // Nothing turns it green again within the block.
    emit countdownChanged();
    if (m_session.RemainingSeconds <= 0) {
        setCountdownColour(CountdownColour::Red);
    }
}

void ExerciseRun::startClassroom(const QString& name, const QString& neptunCode,
                                 const Clock::Moment& start) {
    m_session.IsPractice = false;
    m_session.StudentName = name;
    m_session.NeptunCode = neptunCode;
    setBlockTime(1);
    m_countdownColour = CountdownColour::Green;
    m_countdownShown = true;
    emit countdownLookChanged();
    m_ticker->start();
    m_greeting = m_captions.Line(4) + u' ' + m_session.StudentName.text() + u' ' +
                 m_session.NeptunCode.text() + u'!';
    emit greetingChanged(m_greeting);
    // A graded run never comes from a known seed: the seeded scenario, never seen, is
    // replaced before the main window shows, and every later one is drawn from the clock.
    if (ClassroomDropsSeed(*m_random)) {
        m_random = std::make_unique<EngineRandomSource>();
        newScenario();
    }
    beginRun(start);
}

void ExerciseRun::startPractice(const Clock::Moment& start) {
    m_session.IsPractice = true;
    m_greeting = m_captions.Line(5);
    emit greetingChanged(m_greeting);
    m_session.StudentName.clear();
    m_session.NeptunCode.clear();
    beginRun(start);
}

void ExerciseRun::beginRun(const Clock::Moment& start) {
    m_session.StartTime = start.timeOfDay;
    m_session.SteadyStart = start.steady;
    emit started();
    m_session.TaskNumber = 1;
}

void ExerciseRun::prepareFirstTask() {
    newScenario();
    loadKind(1);
}

void ExerciseRun::endRun() {
    RunEnding ending;
    ending.practice = m_session.IsPractice;
    m_session.MistakeSummary =
        Completion::MistakeSummary(m_captions.Line(88), m_captions.Line(23), MistakesOf(m_session));
    ending.mistakeSummary = m_session.MistakeSummary;
    // Measured on the steady clock: a run across midnight, or one during which the
    // system time was changed, still shows how long it really took.
    const std::int64_t elapsed = Clock::SteadyMilliseconds() - m_session.SteadyStart;
    m_session.ElapsedTime = static_cast<double>(elapsed) / 86400000.0;
    ending.timeText = Completion::DurationText(elapsed);
    if (!ending.practice) {
        m_ticker->stop();
        m_session.SecondWordLetters = Completion::SecondWordLetters(m_session.StudentName);
        m_session.CompletionCode =
            Completion::BuildCompletionCode(m_session.StudentName, m_session.SecondWordLetters,
                                            m_session.NeptunCode, MistakesOf(m_session));
        ending.completionCode = m_session.CompletionCode;
    }
    emit runEnded(ending);
}
