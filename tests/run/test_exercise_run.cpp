// SPDX-License-Identifier: GPL-3.0-or-later
// The run's rules without a window: the fields each kind opens and the ones a correct
// answer opens, the Next rule, the mistakes with their limits and the block restart, the
// Next button with the block changes, the countdown's seconds and colour, the classroom
// and practice start, and the end of the run.

#include "run/exercise_run.h"

#include "session/clock.h"
#include "session/scenario_random.h"
#include "session/session_state.h"
#include "tests/support/run_access.h"
#include "catalogue/caption_catalogue.h"
#include "completion_code/time_text.h"
#include "sim/random_source.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <set>

namespace {

using TagSet = std::set<int>;
using IntList = QList<int>;

// A beat that only ticks when the test says so.
class ManualTicker final : public CountdownTicker {
public:
    void start() override {
        running = true;
        ++starts;
    }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }

    bool running = false;
    int starts = 0;
};

// Line n of the test catalogue reads "C<n>".
QString Line(int n) {
    return QStringLiteral("C%1").arg(n);
}

TagSet OpenTags(const ExerciseRun& run, int kind) {
    TagSet tags;
    for (const AnswerField& field : AnswerFields) {
        if (field.kind == kind && run.fieldState(field.tag).open) {
            tags.insert(field.tag);
        }
    }
    return tags;
}

TagSet CorrectTags(const ExerciseRun& run, int kind) {
    TagSet tags;
    for (const AnswerField& field : AnswerFields) {
        if (field.kind == kind && run.fieldState(field.tag).mark == AnswerMark::Correct) {
            tags.insert(field.tag);
        }
    }
    return tags;
}

TagSet Tags(const IntList& list) {
    return TagSet(list.begin(), list.end());
}

// Every reference 1.5: "1.5" is right, "1.495" borderline, "9" wrong.
constexpr double Reference = 1.5;

} // namespace

class TestExerciseRun : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<ExerciseRun> m_run;
    ManualTicker* m_ticker = nullptr;
    QStringList m_notices;
    QList<QPair<QString, QString>> m_announcements;
    bool m_confirm = true;

    ExerciseRun& Run() { return *m_run; }
    // The record the run keeps.
    SessionState& Record() { return ExerciseRunTestAccess::Record(*m_run); }

    // The run at the start of the task, with its kind loaded and every reference 1.5.
    void AtTask(int task) {
        Record().TaskNumber = static_cast<std::int16_t>(task);
        m_run->loadKind(ExerciseKind(task));
        for (int tag : AnswerTags) {
            ExerciseRunTestAccess::ExpectedAnswers(*m_run)[tag] = Reference;
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QFile file(m_dir.filePath(QStringLiteral("captions.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int n = 0; n < 89; ++n) {
            file.write("C" + QByteArray::number(n) + "\r\n");
        }
        file.close();
        QVERIFY(Captions.LoadFile(file.fileName()));
    }

    void init() {
        m_run = std::make_unique<ExerciseRun>(Captions, std::make_unique<EngineRandomSource>(11));
        auto ticker = std::make_unique<ManualTicker>();
        m_ticker = ticker.get();
        m_run->setTicker(std::move(ticker));
        m_notices.clear();
        m_announcements.clear();
        m_confirm = true;
        m_run->setPrompts(ExerciseRun::Prompts{[this](const QString& text) { m_notices << text; },
                                               [this](const QString& text, const QString& caption) {
                                                   m_announcements.append({text, caption});
                                                   return m_confirm;
                                               }});
        m_run->newScenario();
    }

    void cleanup() {
        m_run.reset();
        Clock::SetFixedSteady(std::nullopt);
        KeepFixedSeedInClassroom(false);
    }

    void cleanupTestCase() { Captions.Clear(); }

    // A loaded kind opens its first fields only, unanswered, with Next off; the fields of
    // the other kinds keep what they had.
    void loadOpensTheFirstFields_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<IntList>("open");
        QTest::addColumn<IntList>("answered"); // before the kind is loaded again: Next on
        QTest::newRow("kind 1") << 1 << IntList{10, 11} << IntList{10, 11, 12, 13};
        QTest::newRow("kind 2") << 2 << IntList{20}
                                << IntList{20, 21, 22, 23, 24, 29, 34, 35, 36, 37, 38};
        QTest::newRow("kind 3") << 3 << IntList{40} << IntList{40, 41, 42};
    }
    void loadOpensTheFirstFields() {
        QFETCH(int, kind);
        QFETCH(IntList, open);
        QFETCH(IntList, answered);
        const int other = kind % 3 + 1;
        AtTask(other == 1 ? 1 : other == 2 ? 2 : 3);
        const int firstOfOther = other == 1 ? 10 : other == 2 ? 20 : 40;
        QCOMPARE(Run().enter(firstOfOther, "1.5").outcome, AnswerOutcome::Correct);
        // A finished task of this kind, then the kind is loaded again.
        AtTask(kind);
        for (int tag : answered) {
            QCOMPARE(Run().enter(tag, "1.5").outcome, AnswerOutcome::Correct);
        }
        QVERIFY(Run().isNextEnabled());
        QSignalSpy loaded(m_run.get(), &ExerciseRun::taskLoaded);
        Run().loadKind(kind);

        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded[0][0].toInt(), kind);
        QCOMPARE(Run().loadedKind(), kind);
        QCOMPARE(OpenTags(Run(), kind), Tags(open));
        QVERIFY(CorrectTags(Run(), kind).empty());
        for (int tag : AnswerTags) {
            if (AnswerFieldOf(tag).kind == kind) {
                QVERIFY(!Run().fieldState(tag).confirmed);
            }
        }
        QVERIFY(!Run().isNextEnabled());
        QCOMPARE(CorrectTags(Run(), other), TagSet{firstOfOther});
    }

    // Correct answers open the fields the table gives them; Next comes on with the pair
    // its rule names, and nothing turns it off within the task. "k" is another key in
    // the field, "w" a wrong answer.
    void answersOpenFieldsAndNext_data() {
        QTest::addColumn<int>("task");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<IntList>("open");
        QTest::addColumn<bool>("next");

        QTest::newRow("kind 1, headway") << 1 << QStringList{"10"} << IntList{10, 11, 12} << false;
        QTest::newRow("kind 1, both means")
            << 1 << QStringList{"10", "11"} << IntList{10, 11, 12, 13} << false;
        QTest::newRow("kind 1, one flow")
            << 1 << QStringList{"10", "11", "12"} << IntList{10, 11, 12, 13} << false;
        QTest::newRow("kind 1, both flows")
            << 1 << QStringList{"10", "11", "12", "13"} << IntList{10, 11, 12, 13} << true;
        QTest::newRow("kind 1, flows the other way")
            << 1 << QStringList{"10", "11", "13", "12"} << IntList{10, 11, 12, 13} << true;
        QTest::newRow("kind 1, a key in one flow first")
            << 1 << QStringList{"10", "11", "12", "k12", "13"} << IntList{10, 11, 12, 13} << false;
        QTest::newRow("kind 1, a key after Next")
            << 1 << QStringList{"10", "11", "12", "13", "k12"} << IntList{10, 11, 12, 13} << true;
        QTest::newRow("kind 1, wrong first") << 1 << QStringList{"w10"} << IntList{10, 11} << false;
        QTest::newRow("kind 2, first entry")
            << 2 << QStringList{"20"} << IntList{20, 21, 25, 30} << false;
        QTest::newRow("kind 2, all entries")
            << 5 << QStringList{"20", "21", "22", "23", "24"}
            << IntList{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34} << false;
        QTest::newRow("kind 2, the statistics")
            << 8 << QStringList{"20", "21", "22", "23", "24", "29", "34", "35", "37", "36", "38"}
            << IntList{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38}
            << true;
        QTest::newRow("kind 2, deviations without the queue's")
            << 2 << QStringList{"20", "21", "22", "23", "24", "29", "34", "35", "36", "37"}
            << IntList{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38}
            << false;
        QTest::newRow("kind 3, two")
            << 3 << QStringList{"40", "41"} << IntList{40, 41, 42} << false;
        QTest::newRow("kind 3, saturation")
            << 9 << QStringList{"40", "41", "42"} << IntList{40, 41, 42} << true;
        QTest::newRow("kind 3, borderline saturation")
            << 6 << QStringList{"40", "41", "b42"} << IntList{40, 41, 42} << false;
    }
    void answersOpenFieldsAndNext() {
        QFETCH(int, task);
        QFETCH(QStringList, steps);
        QFETCH(IntList, open);
        QFETCH(bool, next);
        AtTask(task);
        for (const QString& step : steps) {
            if (step.startsWith(u'k')) {
                Run().keyTyped(QStringView(step).mid(1).toInt());
            } else if (step.startsWith(u'w')) {
                QCOMPARE(Run().enter(QStringView(step).mid(1).toInt(), "9").outcome,
                         AnswerOutcome::Wrong);
            } else if (step.startsWith(u'b')) {
                QCOMPARE(Run().enter(QStringView(step).mid(1).toInt(), "1.495").outcome,
                         AnswerOutcome::Borderline);
            } else {
                QCOMPARE(Run().enter(step.toInt(), "1.5").outcome, AnswerOutcome::Correct);
            }
        }
        QCOMPARE(OpenTags(Run(), ExerciseKind(task)), Tags(open));
        QCOMPARE(Run().isNextEnabled(), next);
    }

    // The marks of a field: a correct answer locks it, a key returns it to no mark and
    // keeps the lock, a wrong answer asks for its text to be erased.
    void marksOfAField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("keyAfter");
        QTest::addColumn<int>("mark");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("rejected");
        QTest::newRow("correct") << "1.5" << false << int(AnswerMark::Correct) << true << false;
        QTest::newRow("correct, then a key")
            << "1.5" << true << int(AnswerMark::None) << true << false;
        QTest::newRow("borderline")
            << "1.495" << false << int(AnswerMark::Borderline) << false << false;
        QTest::newRow("wrong") << "9" << false << int(AnswerMark::Wrong) << false << true;
        QTest::newRow("no number") << "abc" << false << int(AnswerMark::Wrong) << false << true;
        QTest::newRow("wrong, then a key") << "9" << true << int(AnswerMark::None) << false << true;
    }
    void marksOfAField() {
        QFETCH(QString, typed);
        QFETCH(bool, keyAfter);
        QFETCH(int, mark);
        QFETCH(bool, confirmed);
        QFETCH(bool, rejected);
        AtTask(1);
        QSignalSpy changed(m_run.get(), &ExerciseRun::fieldChanged);
        QSignalSpy erased(m_run.get(), &ExerciseRun::answerRejected);
        Run().enter(11, typed.toStdString());
        if (keyAfter) {
            Run().keyTyped(11);
        }
        QCOMPARE(int(Run().fieldState(11).mark), mark);
        QCOMPARE(Run().fieldState(11).confirmed, confirmed);
        QCOMPARE(erased.count(), rejected ? 1 : 0);
        QVERIFY(changed.count() >= 1);
        QCOMPARE(changed[0][0].toInt(), 11);
    }

    // Each wrong or borderline answer counts in its task; the block's total and the log
    // of tasks follow; the one that reaches the kind's limit (10, 16, 6) restarts the
    // block at its first task on a new scenario, with the block's counters at zero, the
    // other blocks' kept and the block's time running on.
    void mistakesAndTheLimit_data() {
        QTest::addColumn<int>("task");
        QTest::addColumn<int>("earlier"); // mistakes of each earlier task of the block
        QTest::addColumn<int>("mistakes");
        QTest::addColumn<bool>("borderline");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<int>("taskAfter");

        QTest::newRow("task 1, 9 of 10") << 1 << 0 << 9 << false << false << 1;
        QTest::newRow("task 1, the 10th") << 1 << 0 << 10 << false << true << 1;
        QTest::newRow("task 1, borderline 10th") << 1 << 0 << 10 << true << true << 1;
        QTest::newRow("task 2, 15 of 16") << 2 << 3 << 15 << false << false << 2;
        QTest::newRow("task 2, the 16th") << 2 << 3 << 16 << false << true << 1;
        QTest::newRow("task 3, 5 of 6") << 3 << 2 << 5 << false << false << 3;
        QTest::newRow("task 3, the 6th") << 3 << 2 << 6 << true << true << 1;
        QTest::newRow("task 4, the 10th") << 4 << 0 << 10 << false << true << 4;
        QTest::newRow("task 5, the 16th") << 5 << 1 << 16 << false << true << 4;
        QTest::newRow("task 6, the 6th") << 6 << 4 << 6 << false << true << 4;
        QTest::newRow("task 8, the 16th") << 8 << 2 << 16 << false << true << 7;
        QTest::newRow("task 9, 5 of 6") << 9 << 0 << 5 << false << false << 9;
        QTest::newRow("task 9, the 6th") << 9 << 0 << 6 << false << true << 7;
    }
    void mistakesAndTheLimit() {
        QFETCH(int, task);
        QFETCH(int, earlier);
        QFETCH(int, mistakes);
        QFETCH(bool, borderline);
        QFETCH(bool, restart);
        QFETCH(int, taskAfter);
        const int first = FirstTaskOfBlock(task);
        for (int t = 1; t <= 9; ++t) {
            Record().MistakeCounts[t] = std::int16_t(t < first ? 7 : t < task ? earlier : 0);
        }
        Record().RemainingSeconds = -75;
        AtTask(task);
        const Scenario before = Run().scenario();
        QSignalSpy captions(m_run.get(), &ExerciseRun::blockCaptionChanged);
        QSignalSpy loaded(m_run.get(), &ExerciseRun::taskLoaded);
        const int field = ExerciseKind(task) == 1 ? 11 : ExerciseKind(task) == 2 ? 20 : 40;

        QString log;
        bool restarted = false;
        for (int i = 1; i <= mistakes; ++i) {
            const AnswerResult result =
                Run().enter(field, i == mistakes && borderline ? "1.495" : "9");
            restarted = result.restarted;
            QCOMPARE(restarted, restart && i == mistakes);
            if (!restarted) {
                log += (log.isEmpty() ? QString() : QStringLiteral(";")) + QString::number(task);
                QCOMPARE(Run().mistakeLog(), log);
                QCOMPARE(Run().blockMistakes(), (task - first) * earlier + i);
            }
        }

        QCOMPARE(int(Record().TaskNumber), taskAfter);
        QCOMPARE(Record().RemainingSeconds, std::int16_t(-75));
        for (int t = 1; t < first; ++t) {
            QCOMPARE(Record().MistakeCounts[t], std::int16_t(7));
        }
        if (restart) {
            QCOMPARE(m_notices, QStringList{Line(71)});
            for (int t = first; t < first + 3; ++t) {
                QCOMPARE(Record().MistakeCounts[t], std::int16_t(0));
            }
            QCOMPARE(Run().blockMistakes(), 0);
            QVERIFY(Run().mistakeLog().isEmpty());
            QVERIFY(!(Run().scenario() == before));
            QCOMPARE(loaded.count(), 1);
            QCOMPARE(loaded[0][0].toInt(), 1);
            QCOMPARE(Run().loadedKind(), 1);
            QCOMPARE(captions.count(), 1);
            QCOMPARE(Run().captionBlock(), BlockOf(task));
        } else {
            QVERIFY(m_notices.isEmpty());
            QCOMPARE(Record().MistakeCounts[task], std::int16_t(mistakes));
            QVERIFY(Run().scenario() == before);
            QCOMPARE(loaded.count(), 0);
        }
    }

    // A practice run leaves the message of a wrong or gold answer, in the catalogue's
    // language, and takes it away at the next key; a classroom run marks and counts the
    // same answers exactly alike and never has a message.
    void slipNotes_data() {
        QTest::addColumn<bool>("practice");
        QTest::addColumn<QByteArray>("suffix");
        QTest::newRow("practice, English") << true << QByteArray("_en");
        QTest::newRow("practice, Hungarian") << true << QByteArray("_hu");
        QTest::newRow("classroom, English") << false << QByteArray("_en");
        QTest::newRow("classroom, Hungarian") << false << QByteArray("_hu");
        QTest::newRow("practice, a catalogue of another language") << true << QByteArray("_de");
    }
    void slipNotes() {
        QFETCH(bool, practice);
        QFETCH(QByteArray, suffix);
        QFile file(m_dir.filePath(QStringLiteral("captions-") + QString::fromLatin1(suffix)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int n = 0; n < 89; ++n) {
            file.write((n == 2 ? suffix : "C" + QByteArray::number(n)) + "\r\n");
        }
        file.close();
        QVERIFY(Captions.LoadFile(file.fileName()));
        Record().IsPractice = practice;
        AtTask(1);
        QSignalSpy notes(m_run.get(), &ExerciseRun::slipNoteChanged);
        const bool shown = practice && suffix != "_de";
        const bool english = suffix == "_en";

        QCOMPARE(Run().enter(11, "abc").outcome, AnswerOutcome::Wrong);
        QCOMPARE(Record().MistakeCounts[1], std::int16_t(1));
        const SlipNote& note = Run().slipNote();
        QCOMPARE(note.tag, shown ? 11 : 0);
        if (shown) {
            QVERIFY2(note.message.startsWith(english ? QStringLiteral("“abc” is not a number")
                                                     : QStringLiteral("„abc” nem szám")),
                     qPrintable(note.message));
            QCOMPARE(note.mistakesLeft,
                     english ? QStringLiteral("9 more mistakes in this task restart the block.")
                             : QStringLiteral("Még 9 hiba ebben a feladatban, és a blokk elölről "
                                              "kezdődik."));
            QCOMPARE(note.solutionStep, english ? QStringLiteral("Worked solution: the minor road")
                                                : QStringLiteral("Kidolgozott megoldás: a "
                                                                 "mellékirány"));
        } else {
            QVERIFY(note.message.isEmpty() && note.mistakesLeft.isEmpty() &&
                    note.solutionStep.isEmpty());
        }
        // The next key takes it away and counts nothing.
        Run().keyTyped(11);
        QCOMPARE(Run().slipNote().tag, 0);
        QCOMPARE(Record().MistakeCounts[1], std::int16_t(1));
        // A gold answer has its message too; Enter with a right one takes it away.
        QCOMPARE(Run().enter(11, "1.495").outcome, AnswerOutcome::Borderline);
        QCOMPARE(Run().slipNote().tag, shown ? 11 : 0);
        if (shown) {
            QVERIFY(Run().slipNote().message.contains(english ? QStringLiteral("half a unit below")
                                                              : QStringLiteral("fél egységgel")));
            QVERIFY(Run().slipNote().mistakesLeft.contains(QLatin1Char('8')));
        }
        QCOMPARE(Run().enter(11, "1.5").outcome, AnswerOutcome::Correct);
        QCOMPARE(Run().slipNote().tag, 0);
        // The last mistake but one says one more restarts; the one that restarts the block
        // leaves no message, its restart notice speaks.
        for (int i = 3; i <= 9; ++i) {
            Run().enter(10, "9");
        }
        QCOMPARE(Record().MistakeCounts[1], std::int16_t(9));
        if (shown) {
            QCOMPARE(Run().slipNote().tag, 10);
            QCOMPARE(Run().slipNote().mistakesLeft,
                     english ? QStringLiteral("One more mistake in this task restarts the block.")
                             : QStringLiteral("Még egy hiba ebben a feladatban, és a blokk "
                                              "elölről kezdődik."));
        }
        QVERIFY(Run().enter(10, "9").restarted);
        QCOMPARE(Run().slipNote().tag, 0);
        QCOMPARE(m_notices, QStringList{Line(71)});
        if (!shown) {
            QCOMPARE(notes.count(), 0);
        }
        QVERIFY(Captions.LoadFile(m_dir.filePath(QStringLiteral("captions.txt"))));
    }

    // Next: on to the next task of the block; after tasks 3 and 6 the next block is
    // announced and, once confirmed, its time and caption set; tasks 4 and 7 restart the
    // countdown and bring a new scenario; after task 9 the run ends where it stands.
    void nextButton_data() {
        QTest::addColumn<int>("task");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("taskAfter");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("captionBlock");
        QTest::addColumn<bool>("newScenario");
        QTest::addColumn<bool>("ended");

        QTest::newRow("task 1") << 1 << true << 2 << -61 << 1 << false << false;
        QTest::newRow("task 2") << 2 << true << 3 << -61 << 1 << false << false;
        QTest::newRow("task 3") << 3 << true << 4 << 1800 << 2 << true << false;
        QTest::newRow("task 3, not confirmed") << 3 << false << 4 << -61 << 1 << true << false;
        QTest::newRow("task 5") << 5 << true << 6 << -61 << 1 << false << false;
        QTest::newRow("task 6") << 6 << true << 7 << 1500 << 3 << true << false;
        QTest::newRow("task 8") << 8 << true << 9 << -61 << 1 << false << false;
        QTest::newRow("task 9") << 9 << true << 9 << -61 << 1 << false << true;
    }
    void nextButton() {
        QFETCH(int, task);
        QFETCH(bool, confirm);
        QFETCH(int, taskAfter);
        QFETCH(int, seconds);
        QFETCH(int, captionBlock);
        QFETCH(bool, newScenario);
        QFETCH(bool, ended);
        m_confirm = confirm;
        Record().IsPractice = true;
        AtTask(task);
        Record().MistakeCounts[task] = 2;
        Record().RemainingSeconds = -61;
        const Scenario before = Run().scenario();
        QSignalSpy endings(m_run.get(), &ExerciseRun::runEnded);
        QSignalSpy loaded(m_run.get(), &ExerciseRun::taskLoaded);

        QCOMPARE(Run().advance(), ended);

        QCOMPARE(int(Record().TaskNumber), taskAfter);
        QCOMPARE(Run().remainingSeconds(), seconds);
        QCOMPARE(Run().captionBlock(), captionBlock);
        QCOMPARE(!(Run().scenario() == before), newScenario);
        QCOMPARE(endings.count(), ended ? 1 : 0);
        QCOMPARE(m_announcements.size(), task == 3 || task == 6 ? 1 : 0);
        if (task == 3 || task == 6) {
            const int block = BlockOf(task) + 1;
            QCOMPARE(m_announcements[0].first, Line(block == 2 ? 67 : 69));
            QCOMPARE(m_announcements[0].second, Line(64 + 2 * block) + u' ' + Line(23));
        }
        // The new block's countdown restarts: green, its running second dropped.
        QCOMPARE(m_ticker->starts, newScenario ? 1 : 0);
        if (newScenario) {
            QCOMPARE(Run().countdownColour(), CountdownColour::Green);
            for (int t = taskAfter; t < taskAfter + 3; ++t) {
                QCOMPARE(Record().MistakeCounts[t], std::int16_t(0));
            }
        }
        // The finished task keeps its mistakes, and the next task is loaded.
        QCOMPARE(Record().MistakeCounts[task], std::int16_t(2));
        if (!ended) {
            QCOMPARE(loaded.count(), 1);
            QCOMPARE(Run().loadedKind(), ExerciseKind(taskAfter));
            QVERIFY(!Run().isNextEnabled());
        } else {
            QCOMPARE(loaded.count(), 0);
        }
    }

    // One tick a second less; the display's text follows, red from zero on, and the
    // 16-bit seconds stay at their floor.
    void countdownTicks_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::newRow("a block's start") << 2100 << 1 << 2099 << "-00:34:59" << false;
        QTest::newRow("a minute") << 2100 << 60 << 2040 << "-00:34:00" << false;
        QTest::newRow("the last second") << 2 << 1 << 1 << "-00:00:01" << false;
        QTest::newRow("zero") << 1 << 1 << 0 << "+00:00:00" << true;
        QTest::newRow("overtime") << 1 << 76 << -75 << "+00:01:15" << true;
        QTest::newRow("a hundred minutes over") << -5999 << 1 << -6000 << "+00:100:00" << true;
        QTest::newRow("the floor") << -32767 << 3 << -32768 << "+00:546:08" << true;
    }
    void countdownTicks() {
        QFETCH(int, start);
        QFETCH(int, ticks);
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QFETCH(bool, red);
        Record().RemainingSeconds = std::int16_t(start);
        QSignalSpy changed(m_run.get(), &ExerciseRun::countdownChanged);
        for (int i = 0; i < ticks; ++i) {
            Run().tick();
        }
        QCOMPARE(changed.count(), ticks);
        QCOMPARE(Run().remainingSeconds(), seconds);
        QCOMPARE(Run().countdownDisplay(), text);
        QCOMPARE(Run().countdownColour() == CountdownColour::Red, red);
    }

    // Red stays red for the rest of the block; the next block's start turns it green.
    void overtimeStaysRedUntilTheNextBlock() {
        Record().IsPractice = false;
        Run().startClassroom(QStringLiteral("Kiss Bela"), QStringLiteral("ABC123"), Clock::Now());
        Record().RemainingSeconds = 1;
        Run().tick();
        QCOMPARE(Run().countdownColour(), CountdownColour::Red);
        AtTask(2);
        Run().advance();
        QCOMPARE(Run().countdownColour(), CountdownColour::Red);
        Run().advance(); // task 3 -> 4
        QCOMPARE(int(Record().TaskNumber), 4);
        QCOMPARE(Run().countdownColour(), CountdownColour::Green);
        QCOMPARE(Run().countdownDisplay(), QStringLiteral("-00:30:00"));
    }

    // An accepted sign-in: classroom with its shown countdown of 35 minutes and the
    // greeting with the name and the code, or practice with its greeting and no identity.
    // The main window is asked to show before task 1 begins.
    void theStart_data() {
        QTest::addColumn<bool>("classroom");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("classroom") << true << "C4 Kiss Bela ABC123!";
        QTest::newRow("practice") << false << "C5";
    }
    void theStart() {
        QFETCH(bool, classroom);
        QFETCH(QString, greeting);
        Record().StudentName = QStringLiteral("Kiss Bela");
        Record().NeptunCode = QStringLiteral("ABC123");
        int taskAtStart = -1;
        // The connection ends with this test function, before the local it writes.
        const QObject scope;
        connect(m_run.get(), &ExerciseRun::started, &scope, [&] {
            taskAtStart = Record().TaskNumber; // clazy:exclude=lambda-in-connect
        });
        QSignalSpy greetings(m_run.get(), &ExerciseRun::greetingChanged);
        if (classroom) {
            Run().startClassroom(QStringLiteral("Kiss Bela"), QStringLiteral("ABC123"),
                                 Clock::Now());
        } else {
            Run().startPractice(Clock::Now());
        }
        QCOMPARE(taskAtStart, 0);
        QCOMPARE(int(Record().TaskNumber), 1);
        QCOMPARE(Record().IsPractice, !classroom);
        QCOMPARE(Run().greeting(), greeting);
        QCOMPARE(greetings.count(), 1);
        QCOMPARE(Run().isCountdownShown(), classroom);
        QCOMPARE(m_ticker->running, classroom);
        if (classroom) {
            QCOMPARE(Run().remainingSeconds(), 2100);
            QCOMPARE(Run().countdownDisplay(), QStringLiteral("-00:35:00"));
            QCOMPARE(Run().countdownColour(), CountdownColour::Green);
            QCOMPARE(Record().StudentName.text(), QStringLiteral("Kiss Bela"));
        } else {
            QCOMPARE(Run().countdownColour(), CountdownColour::None);
            QVERIFY(Record().StudentName.isEmpty());
            QVERIFY(Record().NeptunCode.isEmpty());
        }
    }

    // A graded run never comes from a known seed: a classroom start replaces a fixed
    // stream and the scenario drawn from it, unless the build keeps the seed.
    void classroomDropsAFixedSeed_data() {
        QTest::addColumn<bool>("classroom");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("classroom") << true << false << true;
        QTest::newRow("classroom, seed kept") << true << true << false;
        QTest::newRow("practice") << false << false << false;
    }
    void classroomDropsAFixedSeed() {
        QFETCH(bool, classroom);
        QFETCH(bool, keep);
        QFETCH(bool, replaced);
        KeepFixedSeedInClassroom(keep);
        ExerciseRunTestAccess::SetRandom(Run(), std::make_unique<EngineRandomSource>(7));
        Run().newScenario();
        const Scenario seeded = Run().scenario();
        QSignalSpy scenarios(m_run.get(), &ExerciseRun::scenarioChanged);
        if (classroom) {
            Run().startClassroom(QStringLiteral("Kiss Bela"), QStringLiteral("ABC123"),
                                 Clock::Now());
        } else {
            Run().startPractice(Clock::Now());
        }
        QCOMPARE(scenarios.count(), replaced ? 1 : 0);
        QCOMPARE(!(Run().scenario() == seeded), replaced);
    }

    // The end: the mistake summary and the time since the sign-in on the steady clock; a
    // classroom run also stops its countdown and makes the completion code.
    void theEnd_data() {
        QTest::addColumn<bool>("practice");
        QTest::newRow("practice") << true;
        QTest::newRow("classroom") << false;
    }
    void theEnd() {
        QFETCH(bool, practice);
        Record().StudentName = QStringLiteral("Abcd Efgh");
        Record().NeptunCode = QStringLiteral("X1Y2Z3");
        Clock::SetFixedSteady(1'000'000);
        if (practice) {
            Run().startPractice(Clock::Now());
        } else {
            Run().startClassroom(QStringLiteral("Abcd Efgh"), QStringLiteral("X1Y2Z3"),
                                 Clock::Now());
        }
        Record().SteadyStart = 1'000'000;
        const int mistakes[9] = {0, 1, 0, 2, 0, 0, 0, 0, 3};
        for (int t = 1; t <= 9; ++t) {
            Record().MistakeCounts[t] = std::int16_t(mistakes[t - 1]);
        }
        AtTask(9);
        Clock::SetFixedSteady(1'000'000 + 2'537'000);
        QSignalSpy endings(m_run.get(), &ExerciseRun::runEnded);
        m_ticker->running = true;

        QVERIFY(Run().advance());

        QCOMPARE(endings.count(), 1);
        const auto ending = endings[0][0].value<RunEnding>();
        const QString summary = QStringLiteral("C881.C23 0-1-0; 2.C23 2-0-0; 3.C23 0-0-3.");
        QCOMPARE(ending.practice, practice);
        QCOMPARE(ending.mistakeSummary, summary);
        QCOMPARE(Record().MistakeSummary.text(), summary);
        // 42 minutes 17 seconds, in the form the finish window shows.
        QCOMPARE(ending.timeText, Completion::DurationText(2'537'000));
        QCOMPARE(Record().ElapsedTime, 2'537'000 / 86400000.0);
        QCOMPARE(m_ticker->running, practice);
        QCOMPARE(ending.completionCode.isEmpty(), practice);
        QCOMPARE(Record().CompletionCode.text(), ending.completionCode);
        if (!practice) {
            QCOMPARE(Record().SecondWordLetters.text(), QStringLiteral("Ef"));
            QCOMPARE(ending.completionCode, QStringLiteral("410621045266005803103"));
        }
        QCOMPARE(int(Record().TaskNumber), 9);
    }
};

QTEST_GUILESS_MAIN(TestExerciseRun)
#include "test_exercise_run.moc"
