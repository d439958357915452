// SPDX-License-Identifier: GPL-3.0-or-later
// What the student does in the main window: answers checked on Enter with their colours,
// the fields each confirmed answer opens and the Next rule, the focus move, mistakes and
// the block restart at the limit, the Next button with the block changes, and the
// countdown's ticks.

#include "main_form_test.h"
#include "tests/support/box_deadline.h"

#include "ui/application_title.h"
#include "ui/desktop_colours.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "session/quit_request.h"
#include "session/scenario_random.h"
#include "session/session_state.h"
#include "finish_window/email_form.h"
#include "app/window_wiring.h"
#include "main_window/countdown.h"
#include "run/countdown.h"
#include "main_window/edit_box.h"
#include "main_window/main_form.h"
#include "run/exercise_run.h"
#include "main_window/string_grid.h"
#include "sim/random_source.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

using TagList = QList<int>;

QColor Highlight() {
    return DesktopColour(ColourRole::Highlight);
}

// The reference value of a tag, written so that it reads back as the same double.
QString Exact(const ExerciseRun& run, int tag) {
    return QString::number(run.expectedAnswers()[tag], 'g', 17);
}

std::set<int> EnabledTags(const TMainForm& form) {
    std::set<int> tags;
    for (const TEditBox* field : AnswerFieldsOf(form)) {
        if (field->isVisibleTo(&form) && field->isEnabled()) {
            tags.insert(field->Tag);
        }
    }
    return tags;
}

std::set<int> Range(int from, int to) {
    std::set<int> tags;
    for (int t = from; t <= to; ++t) {
        tags.insert(t);
    }
    return tags;
}

std::set<int> Union(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

QString Names(const std::set<int>& tags) {
    QStringList names;
    for (int t : tags) {
        names << QString::number(t);
    }
    return names.join(u' ');
}

// A character found in a picture: the columns and rows of its pixels in text colour.
struct Glyph {
    int left = 0, right = 0, top = 0, bottom = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The runs of columns inside the area that hold a pixel nearer the text colour than the
// ground, left to right.
std::vector<Glyph> Glyphs(const QImage& image, const QRect& area, const QColor& ground,
                          const QColor& ink) {
    auto isInk = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        auto d = [&c](const QColor& o) {
            return std::abs(c.red() - o.red()) + std::abs(c.green() - o.green()) +
                   std::abs(c.blue() - o.blue());
        };
        return d(ink) < d(ground);
    };
    std::vector<Glyph> glyphs;
    bool inGlyph = false;
    for (int x = area.left(); x <= area.right(); ++x) {
        int top = -1, bottom = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (isInk(x, y)) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        if (top < 0) {
            inGlyph = false;
            continue;
        }
        if (!inGlyph) {
            glyphs.push_back({x, x, top, bottom});
            inGlyph = true;
        }
        Glyph& g = glyphs.back();
        g.right = x;
        g.top = std::min(g.top, top);
        g.bottom = std::max(g.bottom, bottom);
    }
    return glyphs;
}

// The contrast ratio of two colours by the web's accessibility rule: relative luminances
// of the linearised sRGB components, (lighter + 0.05) / (darker + 0.05).
double Contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto linear = [](int component) {
            const double v = component / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestWorkflow : public MainFormTest {
    Q_OBJECT

private:
    // Types the text over the field's contents as a student would, then presses Enter.
    static void Answer(TEditBox* field, const QString& text) {
        field->selectAll();
        if (!text.isEmpty()) {
            QTest::keyClicks(field, text);
        }
        QTest::keyClick(field, Qt::Key_Return);
    }
    void Confirm(int tag) {
        TEditBox* field = Form().AnswerField(tag);
        QVERIFY2(field->isEnabled(), qPrintable(QStringLiteral("field %1 is closed").arg(tag)));
        field->setFocus(Qt::MouseFocusReason); // the student clicks into it
        Answer(field, Exact(Run(), tag));
        QVERIFY2(EditColour(field) == FixedColour::Green,
                 qPrintable(QStringLiteral("field %1 is not green").arg(tag)));
    }
    void WrongAnswer(int tag) { Answer(Form().AnswerField(tag), QStringLiteral("x")); }

    // The window at task t with the controls of its kind.
    void AtTask(int task) {
        Record().TaskNumber = static_cast<std::int16_t>(task);
        Form().LoadExc(ExerciseKind(task));
    }

    void ShowActive() {
        Form().show();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
    }

private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void init() {
        QLocale::setDefault(QLocale::c());
        StartStage();
        UseRandom(std::make_unique<EngineRandomSource>(2024));
        SetApplicationTitle(QStringLiteral("Title of the program"));
    }

    void cleanup() {
        EndStage();
        QLocale::setDefault(QLocale::c());
    }

    // --- Answer checking -------------------------------------------------------------

    // Enter judges the text against the reference: green and locked, gold with the text
    // kept, or orange-red and erased; the last two count a mistake.
    void outcomes_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("tag");
        QTest::addColumn<double>("reference");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("outcome");
        auto row = [](const char* name, const char* locale, int tag, double reference,
                      const char* typed, const char* outcome) {
            QTest::newRow(name) << locale << tag << reference << typed << outcome;
        };
        row("point", "C", 11, 1.5, "1.5", "correct");
        row("comma", "C", 11, 1.5, "1,5", "correct");
        row("comma and trailing blank", "C", 11, 1.5, "1,5 ", "wrong");
        row("leading blanks", "C", 11, 1.5, "  1.5", "correct");
        row("exponent", "C", 11, 150, "1.5e2", "correct");
        row("empty", "C", 11, 0, "", "wrong");
        row("blanks only", "C", 11, 0, "   ", "wrong");
        row("a lone point is 0", "C", 11, 0, ".", "correct");
        row("word", "C", 11, 1.5, "abc", "wrong");
        row("half above: correct", "C", 25, 2.345, "2.35", "correct");
        row("half below: borderline", "C", 25, 2.345, "2.34", "borderline");
        row("just inside", "C", 25, 2.345, "2.3449", "correct");
        row("below the tolerance", "C", 25, 2.345, "2.3399", "wrong");
        row("above the tolerance", "C", 25, 2.345, "2.3501", "wrong");
        row("zero reference, above", "C", 40, 0, "0.005", "correct");
        row("zero reference, below", "C", 40, 0, "-0.005", "borderline");
        row("tag 10, five decimals", "C", 10, 1.234567, "1.23457", "correct");
        row("tag 10, four decimals", "C", 10, 1.234567, "1.2346", "wrong");
        row("tag 12, four decimals", "C", 12, 1.234567, "1.2346", "correct");
        // The reading does not follow the user's locale.
        row("German locale, point", "de_DE", 11, 1.5, "1.5", "correct");
        row("Hungarian locale, point", "hu_HU", 11, 1.5, "1.5", "correct");
        row("Hungarian locale, comma", "hu_HU", 11, 1.5, "1,5", "correct");
        row("Hungarian locale, thousands", "hu_HU", 11, 1500, "1 500", "wrong");
    }
    void outcomes() {
        QFETCH(QString, locale);
        QFETCH(int, tag);
        QFETCH(double, reference);
        QFETCH(QString, typed);
        QFETCH(QString, outcome);
        QLocale::setDefault(QLocale(locale));
        AtTask(tag / 10 == 1 ? 1 : tag < 40 ? 2 : 3);
        TMainForm& form = Form();
        TEditBox* field = form.AnswerField(tag);
        field->setEnabled(true);
        ExerciseRunTestAccess::ExpectedAnswers(Run())[tag] = reference;

        Answer(field, typed);

        const bool correct = outcome == QLatin1String("correct");
        const bool borderline = outcome == QLatin1String("borderline");
        const QColor colour = correct      ? FixedColour::Green
                              : borderline ? FixedColour::Gold
                                           : FixedColour::OrangeRed;
        QCOMPARE(EditColour(field), colour);
        QCOMPARE(field->text(), correct || borderline ? typed : QString());
        QCOMPARE(field->isReadOnly(), correct);
        const int mistakes = correct ? 0 : 1;
        QCOMPARE(Record().MistakeCounts[Record().TaskNumber], std::int16_t(mistakes));
        QCOMPARE(Control<TEditBox>(form, "MistakeNumberEdit")->text(), QString::number(mistakes));
        QCOMPARE(Control<TEditBox>(form, "MistakeEdit")->text(),
                 correct ? QString() : QString::number(Record().TaskNumber));
        QVERIFY(m_dialogs->requests.empty());
    }

    // A number beyond the range of a double is reported; nothing else changes.
    void numberBeyondDoubleRange_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("huge") << "1e400";
        QTest::newRow("huge negative, comma") << "-12,5E999";
    }
    void numberBeyondDoubleRange() {
        QFETCH(QString, typed);
        TMainForm& form = Form();
        AtTask(1);
        TEditBox* field = form.AnswerField(11);
        Answer(field, typed);
        QCOMPARE(m_dialogs->requests.size(), std::size_t(1));
        QVERIFY(!m_dialogs->requests.front().text.isEmpty());
        QCOMPARE(m_dialogs->requests.front().caption, ApplicationTitle());
        QCOMPARE(field->text(), typed);
        QCOMPARE(EditColour(field), Highlight());
        QVERIFY(!field->isReadOnly());
        QCOMPARE(Record().MistakeCounts[1], std::int16_t(0));
        QCOMPARE(Control<TEditBox>(form, "MistakeNumberEdit")->text(), QStringLiteral("0"));
        QVERIFY(Control<TEditBox>(form, "MistakeEdit")->text().isEmpty());
        QVERIFY(!form.AnswerField(13)->isEnabled());
    }

    // Which fields each kind's confirmed answers open, and when the Next button comes.
    void unlockChain_data() {
        QTest::addColumn<int>("task");
        QTest::addColumn<TagList>("confirmed");
        QTest::addColumn<QString>("open"); // every enabled field afterwards
        QTest::addColumn<bool>("next");
        auto row = [](const char* name, int task, const TagList& confirmed,
                      const std::set<int>& open, bool next) {
            QTest::newRow(name) << task << confirmed << Names(open) << next;
        };
        row("kind 1: 10 opens 12", 1, {10}, {10, 11, 12}, false);
        row("kind 1: 11 opens 13", 1, {11}, {10, 11, 13}, false);
        row("kind 1: 12 while 13 is closed", 1, {10, 12}, {10, 11, 12}, false);
        row("kind 1: 12 while 13 is open", 1, {10, 11, 12}, Range(10, 13), false);
        row("kind 1: 13 after 12", 1, {10, 12, 11, 13}, Range(10, 13), true);
        row("kind 1: 12 after 13", 4, {11, 13, 10, 12}, Range(10, 13), true);
        row("kind 2: 20 opens a row", 2, {20}, {20, 21, 25, 30}, false);
        row("kind 2: the first column", 5, {20, 21, 22, 23, 24}, Range(20, 34), false);
        row("kind 2: the shortcut", 2, {20, 21, 22, 23, 24, 34, 37, 38},
            Union(Range(20, 34), {37, 38}), true);
        row("kind 2: waiting times only", 8, {20, 21, 22, 23, 24, 29, 35, 36}, Range(20, 36),
            false);
        row("kind 2: 36 while 38 is open", 2, {20, 21, 22, 23, 24, 34, 37, 29, 35, 36},
            Union(Range(20, 36), {37, 38}), false);
        row("kind 2: everything, 38 last", 2, {20, 21, 22, 23, 24, 29, 35, 36, 34, 37, 38},
            Range(20, 38), true);
        row("kind 2: the middle column opens nothing", 2, {20, 25, 30}, {20, 21, 25, 30}, false);
        row("kind 3: 40 opens 41", 3, {40}, {40, 41}, false);
        row("kind 3: 41 opens 42", 6, {40, 41}, {40, 41, 42}, false);
        row("kind 3: 42 names itself", 9, {40, 41, 42}, {40, 41, 42}, true);
    }
    void unlockChain() {
        QFETCH(int, task);
        QFETCH(TagList, confirmed);
        QFETCH(QString, open);
        QFETCH(bool, next);
        TMainForm& form = Form();
        AtTask(task);
        for (int tag : confirmed) {
            Confirm(tag);
            QVERIFY(form.AnswerField(tag)->isReadOnly());
        }
        QCOMPARE(Names(EnabledTags(form)), open);
        QCOMPARE(Control<QPushButton>(form, "NextButton")->isEnabled(), next);
        QVERIFY(m_dialogs->requests.empty());
        QCOMPARE(Record().MistakeCounts[task], std::int16_t(0));
    }

    // Confirming 36 enables Next only when 38 is green at that moment.
    void nextRuleOf36() {
        TMainForm& form = Form();
        AtTask(2);
        for (int tag : {20, 21, 22, 23, 24, 29, 35, 34, 37}) {
            Confirm(tag);
        }
        // 37 loses its green to an arrow key, so confirming 38 enables nothing ...
        QTest::keyClick(form.AnswerField(37), Qt::Key_Left);
        Confirm(38);
        QVERIFY(!Control<QPushButton>(form, "NextButton")->isEnabled());
        // ... and 36, which names 38, does.
        Confirm(36);
        QVERIFY(Control<QPushButton>(form, "NextButton")->isEnabled());
    }

    // After a confirmed answer the focus goes on in tab order to the next control that
    // is shown, enabled and a tab stop, wrapping round at the end.
    void focusMove_data() {
        QTest::addColumn<int>("task");
        QTest::addColumn<bool>("classroom");
        QTest::addColumn<TagList>("confirmed");
        QTest::addColumn<QString>("focus");
        auto row = [](const char* name, int task, bool classroom, const TagList& confirmed,
                      const char* focus) {
            QTest::newRow(name) << task << classroom << confirmed << focus;
        };
        row("10 to 11", 1, false, {10}, "Feladat1EredmenyEdit01");
        row("11 to the opened 12", 1, false, {10, 11}, "Feladat1EredmenyEdit10");
        row("12 to 13", 1, false, {10, 11, 12}, "Feladat1EredmenyEdit11");
        row("13 to the Next button", 1, false, {10, 11, 12, 13}, "NextButton");
        row("13 without Next wraps round to 10", 1, false, {11, 13}, "Feladat1EredmenyEdit00");
        // The countdown display is never a stop: classroom mode wraps round as practice does.
        row("13 without Next, classroom, wraps round to 10", 1, true, {11, 13},
            "Feladat1EredmenyEdit00");
        row("13 without Next, classroom, to the confirmed 10", 1, true, {10, 11, 13},
            "Feladat1EredmenyEdit00");
        row("20 to 21", 2, false, {20}, "Feladat2EredmenyEdit01");
        row("24 to 25", 2, false, {20, 21, 22, 23, 24}, "Feladat2EredmenyEdit10");
        row("38 to the Next button", 2, false, {20, 21, 22, 23, 24, 34, 37, 38}, "NextButton");
        row("42 to the Next button", 3, false, {40, 41, 42}, "NextButton");
    }
    void focusMove() {
        QFETCH(int, task);
        QFETCH(bool, classroom);
        QFETCH(TagList, confirmed);
        QFETCH(QString, focus);
        TMainForm& form = Form();
        if (classroom) {
            Control<QLineEdit>(form, "TimeCounterEdit")->show();
        }
        AtTask(task);
        ShowActive();
        for (int tag : confirmed) {
            Confirm(tag);
        }
        QVERIFY(QApplication::focusWidget() != nullptr);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    // A new task, and a restarted block, begin in the first open field, also in classroom
    // mode, where the countdown display would be the next tab stop.
    void focusAfterNextAndRestart_data() {
        QTest::addColumn<int>("task");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<QString>("focus");
        QTest::newRow("next kind") << 1 << false << "Feladat2EredmenyEdit00";
        QTest::newRow("kind 3") << 5 << false << "Feladat3EredmenyEdit00";
        QTest::newRow("next block") << 3 << false << "Feladat1EredmenyEdit00";
        QTest::newRow("restart from kind 3") << 6 << true << "Feladat1EredmenyEdit00";
        QTest::newRow("restart from kind 1") << 7 << true << "Feladat1EredmenyEdit00";
    }
    void focusAfterNextAndRestart() {
        QFETCH(int, task);
        QFETCH(bool, restart);
        QFETCH(QString, focus);
        TMainForm& form = Form();
        Control<QLineEdit>(form, "TimeCounterEdit")->show();
        AtTask(task);
        ShowActive();
        const int kind = ExerciseKind(task);
        if (restart) {
            const int tag = kind == 1 ? 11 : 40;
            form.AnswerField(tag)->setFocus();
            for (int i = 0; i < (kind == 1 ? 10 : 6); ++i) {
                WrongAnswer(tag);
            }
            QCOMPARE(Record().TaskNumber, std::int16_t(FirstTaskOfBlock(task)));
        } else {
            const TagList finals[3] = {
                {10, 12, 11, 13}, {20, 21, 22, 23, 24, 34, 37, 38}, {40, 41, 42}};
            for (int tag : finals[kind - 1]) {
                Confirm(tag);
            }
            QCOMPARE(QApplication::focusWidget(), Control<QPushButton>(form, "NextButton"));
            QTest::keyClick(Control<QPushButton>(form, "NextButton"), Qt::Key_Return);
            QCOMPARE(Record().TaskNumber, std::int16_t(task + 1));
        }
        QVERIFY(QApplication::focusWidget() != nullptr);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(static_cast<TEditBox*>(QApplication::focusWidget())->HasBevel(), true);
    }

    // Any other key than Enter, an arrow in a green field included, returns the highlight
    // colour; a named field must then be confirmed again for the Next button.
    void arrowKeyInGreenField() {
        TMainForm& form = Form();
        AtTask(1);
        Confirm(10);
        Confirm(12);
        Confirm(11);
        TEditBox* twelve = form.AnswerField(12);
        const QString text = twelve->text();
        QTest::keyClick(twelve, Qt::Key_Left);
        QCOMPARE(EditColour(twelve), Highlight());
        QVERIFY(twelve->isReadOnly());
        QCOMPARE(twelve->text(), text);
        Confirm(13);
        QVERIFY(!Control<QPushButton>(form, "NextButton")->isEnabled());
        QTest::keyClick(twelve, Qt::Key_Return);
        QCOMPARE(EditColour(twelve), FixedColour::Green);
        QVERIFY(Control<QPushButton>(form, "NextButton")->isEnabled());
        QCOMPARE(Record().MistakeCounts[1], std::int16_t(0));
    }

    // Enter in a green field runs the correct path again: the same fields open, the Next
    // rule applies and the focus moves on, and nothing is counted.
    void reconfirmGreenField() {
        TMainForm& form = Form();
        AtTask(2);
        ShowActive();
        TEditBox* twenty = form.AnswerField(20);
        Confirm(20);
        for (int tag : {21, 25, 30}) {
            form.AnswerField(tag)->setEnabled(false);
        }
        twenty->setFocus();
        QTest::keyClick(twenty, Qt::Key_Return);
        QCOMPARE(EditColour(twenty), FixedColour::Green);
        QCOMPARE(Names(EnabledTags(form)), Names({20, 21, 25, 30}));
        QCOMPARE(QApplication::focusWidget(), form.AnswerField(21));
        QCOMPARE(Record().MistakeCounts[2], std::int16_t(0));
        QCOMPARE(Control<TEditBox>(form, "MistakeNumberEdit")->text(), QStringLiteral("0"));
        QVERIFY(Control<TEditBox>(form, "MistakeEdit")->text().isEmpty());
    }

    // Enter again in a gold field without changing it is one more mistake.
    void goldFieldPressedAgain() {
        TMainForm& form = Form();
        AtTask(2);
        Confirm(20);
        ExerciseRunTestAccess::ExpectedAnswers(Run())[25] = 2.345;
        TEditBox* field = form.AnswerField(25);
        Answer(field, QStringLiteral("2.34"));
        QCOMPARE(EditColour(field), FixedColour::Gold);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(EditColour(field), FixedColour::Gold);
        QCOMPARE(field->text(), QStringLiteral("2.34"));
        QVERIFY(!field->isReadOnly());
        QCOMPARE(Record().MistakeCounts[2], std::int16_t(2));
        QCOMPARE(Control<TEditBox>(form, "MistakeEdit")->text(), QStringLiteral("2;2"));
        // Typing the right value after it turns it green.
        Answer(field, QStringLiteral("2.35"));
        QCOMPARE(EditColour(field), FixedColour::Green);
        QCOMPARE(Record().MistakeCounts[2], std::int16_t(2));
    }

    // Enter held down confirms once: its repeats neither count mistakes nor press the
    // Next button the focus has just moved to.
    void heldEnter() {
        TMainForm& form = Form();
        AtTask(1);
        ShowActive();
        auto press = [](QWidget* target, bool repeat) {
            QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                            repeat);
            QApplication::sendEvent(target, &event);
        };
        TEditBox* eleven = form.AnswerField(11);
        eleven->setFocus();
        QTest::keyClicks(eleven, QStringLiteral("abc"));
        press(eleven, false);
        for (int i = 0; i < 5; ++i) {
            press(eleven, true);
        }
        QCOMPARE(Record().MistakeCounts[1], std::int16_t(1));
        QCOMPARE(Control<TEditBox>(form, "MistakeEdit")->text(), QStringLiteral("1"));

        Confirm(10);
        Confirm(11);
        Confirm(12);
        TEditBox* thirteen = form.AnswerField(13);
        thirteen->setFocus();
        thirteen->selectAll();
        QTest::keyClicks(thirteen, Exact(Run(), 13));
        press(thirteen, false);
        QCOMPARE(QApplication::focusWidget(), Control<QPushButton>(form, "NextButton"));
        press(Control<QPushButton>(form, "NextButton"), true);
        QCOMPARE(Record().TaskNumber, std::int16_t(1));
        press(Control<QPushButton>(form, "NextButton"), false);
        QCOMPARE(Record().TaskNumber, std::int16_t(2));
    }

    // A box that a key press opened takes none of that key's auto-repeats and closes only
    // on a new press after the key was released: held Enter on the answer that restarts
    // the block, on the Next button that changes the block, and on the one that ends a
    // practice run. The keys come as the window system gives them: the opening press, its
    // repeats (each a release and a press marked as repeats, at one time, as X sends them;
    // or such a pair that the toolkit did not recognise, unmarked but at one time), the
    // release (which may also go to the blocked main window, never to the box), then a new
    // press, held again, whose repeats reach the main window once the box is closed. A box
    // opened by the mouse closes on the first press.
    void heldEnterOnABox_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("repeats");
        QTest::addColumn<bool>("releaseSeen");
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("restart, marked repeats") << "restart"
                                                 << "marked" << true << false;
        QTest::newRow("restart, unrecognised pairs") << "restart"
                                                     << "pairs" << true << false;
        QTest::newRow("restart, release lost") << "restart"
                                               << "marked" << false << false;
        QTest::newRow("block change, marked repeats") << "block"
                                                      << "marked" << true << false;
        QTest::newRow("block change, unrecognised pairs") << "block"
                                                          << "pairs" << true << false;
        QTest::newRow("practice end, marked repeats") << "end"
                                                      << "marked" << true << false;
        QTest::newRow("practice end, unrecognised pairs") << "end"
                                                          << "pairs" << true << false;
        QTest::newRow("practice end, release lost") << "end"
                                                    << "pairs" << false << false;
        QTest::newRow("block change by the mouse") << "block"
                                                   << "marked" << true << true;
    }
    void heldEnterOnABox() {
        QFETCH(QString, box);
        QFETCH(QString, repeats);
        QFETCH(bool, releaseSeen);
        QFETCH(bool, byMouse);
        m_dialogs.reset(); // the real boxes
        TMainForm& form = Form();
        TEMailForm finish;
        WireRunEnding(Run(), finish);
        int quits = 0;
        QuitRequest::SetHandler([&] { ++quits; });
        ShowActive();

        // The window system's time, in milliseconds, and a key as it delivers it to the
        // widget with the focus.
        ulong time = 1000;
        auto send = [&time](QEvent::Type type, bool marked, int advance = 40) {
            QWidget* target = QApplication::focusWidget();
            QVERIFY(target != nullptr);
            time += advance;
            QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), marked);
            event.setTimestamp(time);
            QApplication::sendEvent(target, &event);
        };
        auto repeat = [&] {
            const bool marked = repeats == QLatin1String("marked");
            send(QEvent::KeyRelease, marked);
            send(QEvent::KeyPress, marked, 0);
        };

        int task = 1;
        {
            // Nothing on the way to the box opens one.
            const BoxDeadline none(QStringLiteral("the step before the box is reached"), 0);
            if (box == QLatin1String("restart")) {
                AtTask(1);
                for (int i = 0; i < 9; ++i) {
                    WrongAnswer(10);
                }
                form.AnswerField(10)->setFocus();
                QTest::keyClicks(form.AnswerField(10), QStringLiteral("x"));
            } else {
                task = box == QLatin1String("block") ? 3 : 9;
                Record().IsPractice = true;
                AtTask(task);
                for (int tag : {40, 41, 42}) {
                    Confirm(tag);
                }
                QCOMPARE(QApplication::focusWidget(), Control<QPushButton>(form, "NextButton"));
            }
            QVERIFY(!none.Failed());
        }

        // Inside the box: repeats, the release, and the new press that closes it. The timer
        // belongs to this test: when the box never comes, nothing runs after it returns.
        int boxes = 0;
        bool closedByRepeat = false;
        bool openAfterRelease = false;
        const BoxDeadline deadline(QStringLiteral("the new Enter press that closes the box"), 3000);
        QTimer inTheBox;
        inTheBox.setSingleShot(true);
        QObject::connect(&inTheBox, &QTimer::timeout, &inTheBox, [&] {
            QMessageBox* shown = nullptr;
            QTRY_VERIFY2_WITH_TIMEOUT(
                (shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) &&
                    shown->isActiveWindow(),
                "the box, active, after the press of Enter", 2000);
            ++boxes;
            QVERIFY(shown->isAncestorOf(QApplication::focusWidget()));
            if (!byMouse) {
                for (int i = 0; i < 25 && !closedByRepeat; ++i) {
                    repeat();
                    QCoreApplication::processEvents();
                    closedByRepeat = !shown->isVisible();
                }
                if (releaseSeen) {
                    send(QEvent::KeyRelease, false);
                } else {
                    time += 40;
                }
                QCoreApplication::processEvents();
                openAfterRelease = shown->isVisible();
            }
            if (shown->isVisible()) {
                send(QEvent::KeyPress, false, 300);
            }
        });
        inTheBox.start(0);
        if (byMouse) {
            QTest::mouseClick(Control<QPushButton>(form, "NextButton"), Qt::LeftButton);
        } else {
            send(QEvent::KeyPress, false);
        }
        QVERIFY2(boxes == 1, "the box of the press of Enter did not open");
        QVERIFY2(!closedByRepeat, "an auto-repeat closed the box");
        QVERIFY(byMouse || openAfterRelease);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // The new press is held as well: its repeats reach the main window and count
        // nothing there.
        form.activateWindow(); // as the window manager gives the keyboard back
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(form.isAncestorOf(QApplication::focusWidget()));
        for (int i = 0; i < 25; ++i) {
            repeat();
        }
        send(QEvent::KeyRelease, false);
        QCoreApplication::processEvents();
        QObject::disconnect(&Run(), nullptr, &finish, nullptr);
        QuitRequest::SetHandler({});

        if (box == QLatin1String("restart")) {
            QCOMPARE(Record().TaskNumber, std::int16_t(1));
            QCOMPARE(Record().MistakeCounts[1], std::int16_t(0));
            QVERIFY(Control<TEditBox>(form, "MistakeEdit")->text().isEmpty());
        } else if (box == QLatin1String("block")) {
            QCOMPARE(Record().TaskNumber, std::int16_t(4));
            QCOMPARE(Record().MistakeCounts[4], std::int16_t(0));
        } else {
            QCOMPARE(quits, 1);
        }
        QCOMPARE(boxes, 1);
    }

    // --- Mistakes ---------------------------------------------------------------------

    void mistakeTotalsAndLog() {
        TMainForm& form = Form();
        Record().TaskNumber = 1;
        for (int i = 0; i < 3; ++i) {
            WrongAnswer(10);
        }
        form.NextButtonClick();
        QCOMPARE(Record().TaskNumber, std::int16_t(2));
        WrongAnswer(20);
        QCOMPARE(Control<TEditBox>(form, "MistakeNumberEdit")->text(), QStringLiteral("4"));
        QCOMPARE(Control<TEditBox>(form, "MistakeEdit")->text(), QStringLiteral("1;1;1;2"));
        // A new block starts its own total and log.
        form.NextButtonClick();
        form.NextButtonClick();
        QCOMPARE(Record().TaskNumber, std::int16_t(4));
        QCOMPARE(Control<TEditBox>(form, "MistakeNumberEdit")->text(), QStringLiteral("0"));
        QVERIFY(Control<TEditBox>(form, "MistakeEdit")->text().isEmpty());
        WrongAnswer(11);
        QCOMPARE(Control<TEditBox>(form, "MistakeNumberEdit")->text(), QStringLiteral("1"));
        QCOMPARE(Control<TEditBox>(form, "MistakeEdit")->text(), QStringLiteral("4"));
        // The counters of block 1 stay for the completion.
        QCOMPARE(Record().MistakeCounts[1], std::int16_t(3));
        QCOMPARE(Record().MistakeCounts[2], std::int16_t(1));
        QCOMPARE(Record().MistakeCounts[4], std::int16_t(1));
    }

    // The mistake that reaches the limit of its kind restarts the block: a message, the
    // first task of the block with kind 1, its caption and a new scenario, counters 0;
    // the other blocks' counters and the countdown are untouched.
    void mistakeLimit_data() {
        QTest::addColumn<int>("task");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("tag");
        QTest::newRow("kind 1, task 1") << 1 << 10 << 10;
        QTest::newRow("kind 2, task 2") << 2 << 16 << 20;
        QTest::newRow("kind 3, task 3") << 3 << 6 << 40;
        QTest::newRow("kind 2, task 5") << 5 << 16 << 20;
        QTest::newRow("kind 3, task 9") << 9 << 6 << 40;
        QTest::newRow("kind 1, task 7") << 7 << 10 << 11;
    }
    void mistakeLimit() {
        QFETCH(int, task);
        QFETCH(int, limit);
        QFETCH(int, tag);
        TMainForm& form = Form();
        const int first = FirstTaskOfBlock(task);
        for (int t = 1; t <= 9; ++t) {
            Record().MistakeCounts[t] = std::int16_t(t >= first && t < task ? 2 : 3);
        }
        AtTask(task);
        Control<QLabel>(form, "BlokkText")->setText(QStringLiteral("old caption"));
        Control<TEditBox>(form, "MistakeNumberEdit")->setText(QStringLiteral("4"));
        Record().RemainingSeconds = -75;
        Control<QLineEdit>(form, "TimeCounterEdit")->setText(countdownText(-75));
        SetEditColour(Control<QLineEdit>(form, "TimeCounterEdit"), FixedColour::OvertimeRed);
        CountdownTimer().start();
        Record().MistakeCounts[task] = 0;
        // A confirmed field of the task is reset by the restart too.
        if (ExerciseKind(task) == 1) {
            Confirm(tag == 10 ? 11 : 10);
        }

        for (int i = 1; i < limit; ++i) {
            WrongAnswer(tag);
        }
        QVERIFY(m_dialogs->requests.empty());
        QCOMPARE(Record().TaskNumber, std::int16_t(task));
        QCOMPARE(Record().MistakeCounts[task], std::int16_t(limit - 1));
        const int before = 2 * (task - first);
        QCOMPARE(Control<TEditBox>(form, "MistakeNumberEdit")->text(),
                 QString::number(before + limit - 1));
        const Scenario old = Run().scenario();

        // While the box is open nothing has changed yet.
        m_dialogs->onShow = [&](const Dialogs::Request&) {
            QCOMPARE(Record().TaskNumber, std::int16_t(task));
            QCOMPARE(Control<QLabel>(form, "BlokkText")->text(), QStringLiteral("old caption"));
        };
        WrongAnswer(tag);
        QCOMPARE(m_dialogs->requests.size(), std::size_t(1));
        const Dialogs::Request& box = m_dialogs->requests.front();
        QCOMPARE(box.text, Stage::Line(71));
        QCOMPARE(box.caption, ApplicationTitle());
        QCOMPARE(box.icon, Dialogs::Icon::None);
        QCOMPARE(box.buttons, Dialogs::Buttons::Ok);

        QCOMPARE(Record().TaskNumber, std::int16_t(first));
        for (int t = 1; t <= 9; ++t) {
            const bool inBlock = t >= first && t < first + 3;
            QCOMPARE(Record().MistakeCounts[t], std::int16_t(inBlock ? 0 : 3));
        }
        QCOMPARE(Control<TEditBox>(form, "MistakeNumberEdit")->text(), QStringLiteral("0"));
        QVERIFY(Control<TEditBox>(form, "MistakeEdit")->text().isEmpty());
        QCOMPARE(Control<QLabel>(form, "BlokkText")->text(),
                 Stage::Line(64 + 2 * BlockOf(first)) + " " + Stage::Line(22));
        QVERIFY(!(Run().scenario() == old));
        for (TEditBox* field : AnswerFieldsOf(form)) {
            const bool kindOne = field->Tag < 20;
            QCOMPARE(field->isVisibleTo(&form), kindOne);
            if (kindOne) {
                QCOMPARE(field->isEnabled(), field->Tag <= 11);
                QVERIFY(field->text().isEmpty());
                QCOMPARE(EditColour(field), Highlight());
                QVERIFY(!field->isReadOnly());
            }
        }
        QCOMPARE(Control<QLabel>(form, "FeladatCounterText")->text(), QStringLiteral("K1 f"));
        QVERIFY(Control<QAction>(form, "N1feladat1")->isChecked());
        QVERIFY(!Control<QPushButton>(form, "NextButton")->isEnabled());
        // The block's time runs on.
        QCOMPARE(Record().RemainingSeconds, std::int16_t(-75));
        QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->text(), QStringLiteral("+00:01:15"));
        QCOMPARE(EditColour(Control<QLineEdit>(form, "TimeCounterEdit")), FixedColour::OvertimeRed);
        QVERIFY(CountdownTimer().isActive());
    }

    // A restart whose kind-1 picture cannot be read still shows the block caption and
    // draws the new scenario; the missing picture is reported after the restart message.
    void restartWithoutPicture() {
        TMainForm& form = Form();
        AtTask(3);
        QVERIFY(QFile::remove(m_stage->PicturePath(1)));
        const Scenario old = Run().scenario();
        for (int i = 0; i < 6; ++i) {
            WrongAnswer(40);
        }
        QCOMPARE(m_dialogs->requests.size(), std::size_t(2));
        QCOMPARE(m_dialogs->requests[0].text, Stage::Line(71));
        QVERIFY(m_dialogs->requests[1].text.contains(QStringLiteral("Feladat1.bmp")));
        QCOMPARE(Record().TaskNumber, std::int16_t(1));
        QCOMPARE(Control<QLabel>(form, "BlokkText")->text(),
                 Stage::Line(66) + " " + Stage::Line(22));
        QVERIFY(!(Run().scenario() == old));
        QCOMPARE(Record().MistakeCounts[3], std::int16_t(0));
    }

    // Ten hours of a classroom block's countdown, the ticks given one by one as the timer
    // gives them, with a mistake every 1000 seconds (each tenth restarts the block) and a
    // block change near the end: after every tick the display reads the remaining time,
    // green while time is left and red from zero on; minutes are never carried into hours,
    // and the 16-bit counter stops at "+00:546:08" and stays there.
    void tenHoursOfTicks() {
        TMainForm& form = Form();
        Control<QLineEdit>(form, "TimeCounterEdit")->show();
        AtTask(1);
        int expected = BlockMinutes[1] * 60;
        Record().RemainingSeconds = std::int16_t(expected);
        Control<QLineEdit>(form, "TimeCounterEdit")->setText(countdownText(expected));
        SetEditColour(Control<QLineEdit>(form, "TimeCounterEdit"), FixedColour::Green);
        CountdownTimer().stop(); // the ticks are this test's own

        constexpr int kTicks = 10 * 3600;
        constexpr int kBlockChange = 35500;
        const std::map<int, QString> shown = {{1, "-00:34:59"},
                                              {2099, "-00:00:01"},
                                              {2100, "+00:00:00"},
                                              {2101, "+00:00:01"},
                                              {2100 + 3600, "+00:60:00"},
                                              {2100 + 6000, "+00:100:00"},
                                              {34867, "+00:546:07"},
                                              {34868, "+00:546:08"},
                                              {kBlockChange, "+00:546:08"},
                                              {kBlockChange + 1, "-00:29:59"},
                                              {kTicks, "-00:21:40"}};
        std::size_t boxes = 0;
        int mistakes = 0;
        int restarts = 0;
        for (int tick = 1; tick <= kTicks; ++tick) {
            if (tick == kBlockChange + 1) {
                AtTask(3);
                form.NextButtonClick();
                ++boxes;
                QCOMPARE(m_dialogs->requests.size(), boxes);
                QCOMPARE(m_dialogs->requests.back().text, Stage::Line(67));
                QCOMPARE(Record().TaskNumber, std::int16_t(4));
                expected = BlockMinutes[2] * 60;
                QCOMPARE(Record().RemainingSeconds, std::int16_t(expected));
                QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->text(),
                         QStringLiteral("-00:30:00"));
                QCOMPARE(EditColour(Control<QLineEdit>(form, "TimeCounterEdit")),
                         FixedColour::Green);
                QVERIFY(CountdownTimer().isActive());
                CountdownTimer().stop();
                mistakes = 0;
            }
            Run().tick();
            expected = std::max(expected - 1, -32768);
            QCOMPARE(Record().RemainingSeconds, std::int16_t(expected));
            if (Control<QLineEdit>(form, "TimeCounterEdit")->text() != countdownText(expected)) {
                QFAIL(qPrintable(QStringLiteral("tick %1: %2 shown for %3 seconds")
                                     .arg(tick)
                                     .arg(Control<QLineEdit>(form, "TimeCounterEdit")->text())
                                     .arg(expected)));
            }
            if (EditColour(Control<QLineEdit>(form, "TimeCounterEdit")) !=
                (expected > 0 ? FixedColour::Green : FixedColour::OvertimeRed)) {
                QFAIL(qPrintable(QStringLiteral("tick %1: the wrong colour").arg(tick)));
            }
            if (const auto it = shown.find(tick); it != shown.end()) {
                QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->text(), it->second);
            }

            if (tick % 1000 == 500) {
                const QString before = Control<QLineEdit>(form, "TimeCounterEdit")->text();
                const int task = Record().TaskNumber;
                WrongAnswer(10);
                ++mistakes;
                if (mistakes == 10) {
                    // The limit of kind 1: the block restarts at its first task, its time
                    // running on.
                    ++boxes;
                    ++restarts;
                    mistakes = 0;
                    QCOMPARE(m_dialogs->requests.size(), boxes);
                    QCOMPARE(m_dialogs->requests.back().text, Stage::Line(71));
                    QCOMPARE(Record().TaskNumber, std::int16_t(FirstTaskOfBlock(task)));
                }
                QCOMPARE(m_dialogs->requests.size(), boxes);
                QCOMPARE(Record().MistakeCounts[Record().TaskNumber], std::int16_t(mistakes));
                QCOMPARE(Record().RemainingSeconds, std::int16_t(expected));
                QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->text(), before);
                QCOMPARE(EditColour(Control<QLineEdit>(form, "TimeCounterEdit")),
                         expected > 0 ? FixedColour::Green : FixedColour::OvertimeRed);
                CountdownTimer().stop();
            }
        }
        QCOMPARE(restarts, 3);
        QCOMPARE(m_dialogs->requests.size(), std::size_t(4));
    }

    // The countdown keeps ticking while a real restart message is open.
    void countdownTicksUnderTheRestartMessage() {
        m_dialogs.reset(); // the real boxes
        Form();
        AtTask(3);
        Record().RemainingSeconds = 100;
        CountdownTimer().start();
        int ticksWhileOpen = -1;
        // The timer belongs to this test: when no box comes, nothing runs after it returns.
        QTimer answer;
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
            ticksWhileOpen = 100 - Record().RemainingSeconds;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });
        answer.start(1400);
        {
            const BoxDeadline deadline(QStringLiteral("the OK click at 1.4 s"), 3000);
            for (int i = 0; i < 6; ++i) {
                WrongAnswer(40);
            }
        }
        QVERIFY2(ticksWhileOpen >= 0, "no restart message at the sixth mistake");
        QVERIFY(ticksWhileOpen >= 1);
        QCOMPARE(Record().TaskNumber, std::int16_t(1));
    }

    // --- The Next button --------------------------------------------------------------

    // Within a block Next prepares the next kind on the same scenario; the countdown and
    // the mistakes are left alone.
    void nextWithinBlock_data() {
        QTest::addColumn<int>("task");
        for (int task : {1, 2, 4, 5, 7, 8}) {
            QTest::newRow(qPrintable(QStringLiteral("task %1").arg(task))) << task;
        }
    }
    void nextWithinBlock() {
        QFETCH(int, task);
        TMainForm& form = Form();
        AtTask(task);
        Record().MistakeCounts[task] = 2;
        Record().RemainingSeconds = 321;
        Control<TEditBox>(form, "MistakeEdit")->setText(QStringLiteral("1;1"));
        const Scenario old = Run().scenario();
        form.NextButtonClick();
        QVERIFY(m_dialogs->requests.empty());
        QCOMPARE(Record().TaskNumber, std::int16_t(task + 1));
        QVERIFY(Run().scenario() == old);
        QCOMPARE(Record().MistakeCounts[task], std::int16_t(2));
        QCOMPARE(Control<TEditBox>(form, "MistakeEdit")->text(), QStringLiteral("1;1"));
        QCOMPARE(Record().RemainingSeconds, std::int16_t(321));
        QVERIFY(!CountdownTimer().isActive());
        const int kind = ExerciseKind(task + 1);
        QCOMPARE(Control<QLabel>(form, "FeladatCounterText")->text(),
                 QStringLiteral("K%1 f").arg(kind));
        QVERIFY(form.AnswerField(kind == 2 ? 20 : 40)->isVisibleTo(&form));
        QCOMPARE(Control<QPushButton>(form, "NextButton")->text(),
                 Stage::Line(task + 1 == 9 ? 75 : 76));
        QVERIFY(!Control<QPushButton>(form, "NextButton")->isEnabled());
    }

    // After tasks 3 and 6 the next block is announced before anything changes; on OK it
    // gets its time and caption, then a green, restarted countdown and a new scenario.
    void blockTransition_data() {
        QTest::addColumn<int>("task");
        QTest::addColumn<bool>("practice");
        QTest::addColumn<int>("textLine");
        QTest::addColumn<int>("nameLine");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("display");
        QTest::newRow("block 2") << 3 << false << 67 << 68 << 1800 << "-00:30:00";
        QTest::newRow("block 3") << 6 << false << 69 << 70 << 1500 << "-00:25:00";
        QTest::newRow("block 3, practice") << 6 << true << 69 << 70 << 1500 << "-00:25:00";
    }
    void blockTransition() {
        QFETCH(int, task);
        QFETCH(bool, practice);
        QFETCH(int, textLine);
        QFETCH(int, nameLine);
        QFETCH(int, seconds);
        QFETCH(QString, display);
        TMainForm& form = Form();
        Record().IsPractice = practice;
        if (!practice) {
            Control<QLineEdit>(form, "TimeCounterEdit")->show();
        }
        AtTask(task);
        // The old block ended in overtime.
        Record().RemainingSeconds = -61;
        Control<QLineEdit>(form, "TimeCounterEdit")->setText(countdownText(-61));
        SetEditColour(Control<QLineEdit>(form, "TimeCounterEdit"), FixedColour::OvertimeRed);
        // Half a second into the running second, which the new block drops.
        CountdownTimer().start();
        QTest::qWait(500);
        Record().RemainingSeconds = -61;
        const QString oldCaption = Control<QLabel>(form, "BlokkText")->text();
        for (int t = 1; t <= 9; ++t) {
            Record().MistakeCounts[t] = 1;
        }
        const Scenario old = Run().scenario();

        m_dialogs->onShow = [&](const Dialogs::Request&) {
            QCOMPARE(Record().TaskNumber, std::int16_t(task));
            QCOMPARE(Control<QLabel>(form, "BlokkText")->text(), oldCaption);
            QCOMPARE(Record().RemainingSeconds, std::int16_t(-61));
            QVERIFY(Run().scenario() == old);
        };
        form.NextButtonClick();

        QCOMPARE(m_dialogs->requests.size(), std::size_t(1));
        const Dialogs::Request& box = m_dialogs->requests.front();
        QCOMPARE(box.text, Stage::Line(textLine));
        QCOMPARE(box.caption, Stage::Line(nameLine) + " " + Stage::Line(23));
        QCOMPARE(box.icon, Dialogs::Icon::Information);
        QCOMPARE(box.buttons, Dialogs::Buttons::Ok);

        QCOMPARE(Record().TaskNumber, std::int16_t(task + 1));
        QCOMPARE(Record().RemainingSeconds, std::int16_t(seconds));
        QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->text(), display);
        QCOMPARE(EditColour(Control<QLineEdit>(form, "TimeCounterEdit")), FixedColour::Green);
        QVERIFY(CountdownTimer().isActive());
        QVERIFY(CountdownTimer().remainingTime() > 600); // a full second from now
        QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->isVisibleTo(&form), !practice);
        QCOMPARE(Control<QLabel>(form, "BlokkText")->text(),
                 Stage::Line(nameLine) + " " + Stage::Line(22));
        QVERIFY(!(Run().scenario() == old));
        for (int t = 1; t <= 9; ++t) {
            const bool newBlock = t > task && t <= task + 3;
            QCOMPARE(Record().MistakeCounts[t], std::int16_t(newBlock ? 0 : 1));
        }
        QCOMPARE(Control<QLabel>(form, "FeladatCounterText")->text(), QStringLiteral("K1 f"));
        QVERIFY(form.AnswerField(10)->isVisibleTo(&form));
        QVERIFY(!form.AnswerField(40)->isVisibleTo(&form));
        QVERIFY(Control<QAction>(form, "N1feladat1")->isChecked());

        // The first tick of the new block.
        Run().tick();
        QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->text(), countdownText(seconds - 1));
        QCOMPARE(EditColour(Control<QLineEdit>(form, "TimeCounterEdit")), FixedColour::Green);
    }

    // On the last task Next hands the run over and changes nothing here.
    void nextOnTheLastTask() {
        TMainForm& form = Form();
        AtTask(9);
        QCOMPARE(Control<QPushButton>(form, "NextButton")->text(), Stage::Line(75));
        const Scenario old = Run().scenario();
        // The run ends: a practice run shows its summary and asks to quit; no block
        // message, no new scenario, and the task number stays.
        TEMailForm finish;
        WireRunEnding(Run(), finish);
        int quits = 0;
        QuitRequest::SetHandler([&] { ++quits; });
        Record().IsPractice = true;
        form.NextButtonClick();
        QObject::disconnect(&Run(), nullptr, &finish, nullptr);
        QuitRequest::SetHandler({});
        QCOMPARE(Record().TaskNumber, std::int16_t(9));
        QCOMPARE(m_dialogs->requests.size(), std::size_t(1));
        QVERIFY(m_dialogs->requests[0].text.startsWith(Stage::Line(88)));
        QCOMPARE(quits, 1);
        QVERIFY(Run().scenario() == old);
        m_dialogs->requests.clear();
        // A restart from task 9 shows the ordinary caption again.
        for (int i = 0; i < 6; ++i) {
            WrongAnswer(40);
        }
        QCOMPARE(Record().TaskNumber, std::int16_t(7));
        QCOMPARE(Control<QPushButton>(form, "NextButton")->text(), Stage::Line(76));
    }

    // The whole run's path through the tasks by confirming every task's final fields.
    void nineTasksByTheKeyboard() {
        TMainForm& form = Form();
        Record().TaskNumber = 1;
        ShowActive();
        const TagList finals[3] = {
            {10, 12, 11, 13}, {20, 21, 22, 23, 24, 34, 37, 38}, {40, 41, 42}};
        for (int task = 1; task <= 9; ++task) {
            QCOMPARE(Record().TaskNumber, std::int16_t(task));
            for (int tag : finals[ExerciseKind(task) - 1]) {
                Confirm(tag);
            }
            QVERIFY(Control<QPushButton>(form, "NextButton")->isEnabled());
            QCOMPARE(QApplication::focusWidget(), Control<QPushButton>(form, "NextButton"));
            if (task < 9) {
                QTest::keyClick(Control<QPushButton>(form, "NextButton"),
                                task % 2 == 0 ? Qt::Key_Space : Qt::Key_Return);
            }
        }
        QCOMPARE(m_dialogs->requests.size(), std::size_t(2));
        QCOMPARE(Control<QLabel>(form, "BlokkText")->text(),
                 Stage::Line(70) + " " + Stage::Line(22));
        for (int t = 1; t <= 9; ++t) {
            QCOMPARE(Record().MistakeCounts[t], std::int16_t(0));
        }
    }

    // --- The countdown ----------------------------------------------------------------

    void countdownTicks_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("red");
        QTest::newRow("first tick of block 1") << 2100 << 1 << 2099 << "-00:34:59" << false;
        QTest::newRow("to one minute") << 61 << 1 << 60 << "-00:01:00" << false;
        QTest::newRow("one second left") << 2 << 1 << 1 << "-00:00:01" << false;
        QTest::newRow("the tick that reaches zero") << 1 << 1 << 0 << "+00:00:00" << true;
        QTest::newRow("first second of overtime") << 1 << 2 << -1 << "+00:00:01" << true;
        QTest::newRow("100 minutes of overtime") << -5999 << 1 << -6000 << "+00:100:00" << true;
        QTest::newRow("to the floor") << -32767 << 1 << -32768 << "+00:546:08" << true;
        QTest::newRow("at the floor") << -32768 << 1 << -32768 << "+00:546:08" << true;
        QTest::newRow("stays at the floor") << -32766 << 5 << -32768 << "+00:546:08" << true;
    }
    void countdownTicks() {
        QFETCH(int, start);
        QFETCH(int, ticks);
        QFETCH(int, value);
        QFETCH(QString, display);
        QFETCH(bool, red);
        TMainForm& form = Form();
        Record().RemainingSeconds = static_cast<std::int16_t>(start);
        SetEditColour(Control<QLineEdit>(form, "TimeCounterEdit"), FixedColour::Green);
        for (int i = 0; i < ticks; ++i) {
            Run().tick();
        }
        QVERIFY(m_dialogs->requests.empty());
        QCOMPARE(int(Record().RemainingSeconds), value);
        QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->text(), display);
        QCOMPARE(EditColour(Control<QLineEdit>(form, "TimeCounterEdit")),
                 red ? FixedColour::OvertimeRed : FixedColour::Green);
    }

    // Every text the countdown can show is drawn whole, sign first, inside its bevel: the
    // glyphs are found in the grabbed pixels as runs of columns with text colour, one run
    // per character, none cut at the edge of the text area, each as tall as the same
    // character drawn here in the box's font.
    void countdownDrawnWhole_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("display");
        QTest::newRow("start of block 1") << 2100 << "-00:35:00";
        QTest::newRow("one second left") << 1 << "-00:00:01";
        QTest::newRow("zero") << 0 << "+00:00:00";
        QTest::newRow("99 minutes over") << -5999 << "+00:99:59";
        QTest::newRow("100 minutes over") << -6000 << "+00:100:00";
        QTest::newRow("three-digit minutes") << -11111 << "+00:185:11";
        QTest::newRow("the floor") << -32768 << "+00:546:08";
    }
    void countdownDrawnWhole() {
        QFETCH(int, seconds);
        QFETCH(QString, display);
        TMainForm& form = Form();
        auto* clock = qobject_cast<TEditBox*>(Control<QLineEdit>(form, "TimeCounterEdit"));
        QVERIFY(clock != nullptr);
        Control<QLineEdit>(form, "TimeCounterEdit")->show();
        ShowActive();
        Record().RemainingSeconds = static_cast<std::int16_t>(std::max(seconds + 1, -32768));
        SetEditColour(Control<QLineEdit>(form, "TimeCounterEdit"), FixedColour::Green);
        Run().tick();
        QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->text(), display);
        QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->geometry(), QRect(408, 8, 78, 20));

        const QImage shown = Control<QLineEdit>(form, "TimeCounterEdit")->grab().toImage();
        // A picture to look at, outside the source tree.
        if (const QString shots = qEnvironmentVariable("KALVOREN_SHOTS_DIR"); !shots.isEmpty()) {
            QDir().mkpath(shots);
            QVERIFY(shown.scaled(shown.size() * 4)
                        .save(shots + QStringLiteral("/countdown_%1.png").arg(seconds)));
        }
        const QRect area = clock->TextArea();
        const QColor ground = EditColour(Control<QLineEdit>(form, "TimeCounterEdit"));
        const QColor ink = Control<QLineEdit>(form, "TimeCounterEdit")
                               ->palette()
                               .color(QPalette::Active, QPalette::Text);
        const std::vector<Glyph> glyphs = Glyphs(shown, area, ground, ink);
        QCOMPARE(int(glyphs.size()), display.size());
        QVERIFY2(glyphs.front().left > area.left() && glyphs.back().right < area.right(),
                 "the text touches the edge of its area: it is cut");

        // The same text drawn here, in the box's own face and size, without closer spacing.
        QImage own(200, area.height(), QImage::Format_RGB32);
        own.fill(ground);
        {
            QPainter painter(&own);
            painter.setFont(Control<QLineEdit>(form, "TimeCounterEdit")->font());
            painter.setPen(ink);
            painter.drawText(own.rect().adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             display);
        }
        const std::vector<Glyph> expected = Glyphs(own, own.rect(), ground, ink);
        QCOMPARE(expected.size(), glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            QVERIFY2(std::abs(glyphs[i].height() - expected[i].height()) <= 1 &&
                         std::abs(glyphs[i].width() - expected[i].width()) <= 1,
                     qPrintable(QStringLiteral("character %1 of %2 is %3 x %4, not %5 x %6")
                                    .arg(i + 1)
                                    .arg(display)
                                    .arg(glyphs[i].width())
                                    .arg(glyphs[i].height())
                                    .arg(expected[i].width())
                                    .arg(expected[i].height())));
        }
        // The sign: a cross for overtime, a flat dash while time is left.
        QCOMPARE(glyphs.front().height() > 3, display.startsWith(u'+'));
        // The usual nine characters keep the places of the face's own spacing.
        if (display.size() == 9) {
            for (std::size_t i = 1; i < glyphs.size(); ++i) {
                QVERIFY(std::abs((glyphs[i].left - glyphs[0].left) -
                                 (expected[i].left - expected[0].left)) <= 1);
            }
        }
    }

    // The countdown display takes no input: the keyboard never goes there (the focus moves
    // past it to the lowest open field, as in practice mode), a click does not focus it,
    // and keys given to it change nothing.
    void countdownTakesNoInput() {
        TMainForm& form = Form();
        Control<QLineEdit>(form, "TimeCounterEdit")->show();
        AtTask(1);
        ShowActive();
        Record().RemainingSeconds = 2040;
        Run().tick();
        const QString time = Control<QLineEdit>(form, "TimeCounterEdit")->text();
        QVERIFY(Control<QLineEdit>(form, "TimeCounterEdit")->isReadOnly());
        QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->focusPolicy(), Qt::NoFocus);

        Confirm(11);
        Confirm(13);
        QCOMPARE(QApplication::focusWidget(), form.AnswerField(10));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("589"));
        QCOMPARE(form.AnswerField(10)->text(), QStringLiteral("589"));
        QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->text(), time);

        QTest::mouseClick(Control<QLineEdit>(form, "TimeCounterEdit"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), form.AnswerField(10));
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != Control<QLineEdit>(form, "TimeCounterEdit"));
        }
        QTest::keyClicks(Control<QLineEdit>(form, "TimeCounterEdit"), QStringLiteral("12"));
        QTest::keyClick(Control<QLineEdit>(form, "TimeCounterEdit"), Qt::Key_Backspace);
        QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->text(), time);
    }

    // A borderline answer keeps its text to be corrected: drawn dark on the gold, so that it
    // can be read (at least 4.5 : 1 by the web's contrast rule, from the palette and from
    // the drawn pixels). The field colours stay; a wrong field writes dark too, the highlight
    // and green keep their white text.
    void borderlineTextCanBeRead_data() {
        QTest::addColumn<int>("task");
        QTest::addColumn<int>("tag");
        QTest::newRow("kind 1") << 1 << 11;
        QTest::newRow("kind 2") << 2 << 20;
        QTest::newRow("kind 3") << 3 << 40;
    }
    void borderlineTextCanBeRead() {
        QFETCH(int, task);
        QFETCH(int, tag);
        TMainForm& form = Form();
        AtTask(task);
        ShowActive();
        ExerciseRunTestAccess::ExpectedAnswers(Run())[tag] = 2.345;
        TEditBox* field = form.AnswerField(tag);
        field->setFocus();
        const QColor white = DesktopColour(ColourRole::CaptionText);
        auto text = [field](QPalette::ColorGroup group) {
            return field->palette().color(group, QPalette::Text);
        };
        QCOMPARE(text(QPalette::Active), white);

        Answer(field, QStringLiteral("2.34"));
        QCOMPARE(EditColour(field), FixedColour::Gold);
        QCOMPARE(field->text(), QStringLiteral("2.34"));
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            QCOMPARE(field->palette().color(group, QPalette::Base), FixedColour::Gold);
            QVERIFY2(
                Contrast(text(group), FixedColour::Gold) >= 4.5,
                qPrintable(QStringLiteral("%1 : 1").arg(Contrast(text(group), FixedColour::Gold))));
        }
        // White, as before, gives 1.4 : 1.
        QVERIFY(Contrast(white, FixedColour::Gold) < 1.5);
        // The drawn text: its strongest pixel against the gold.
        field->deselect();
        const QImage shown = field->grab().toImage();
        double best = 0;
        const QRect area = field->TextArea();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                best = std::max(best, Contrast(shown.pixelColor(x, y), FixedColour::Gold));
            }
        }
        QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("drawn text %1 : 1").arg(best)));

        // Another key returns the highlight with the white text; a wrong answer and a
        // correct one keep it white.
        QTest::keyClick(field, Qt::Key_Left);
        QCOMPARE(EditColour(field), Highlight());
        QCOMPARE(text(QPalette::Active), white);
        Answer(field, QStringLiteral("2.34"));
        QCOMPARE(text(QPalette::Active), FixedColour::Black);
        // White on the orange-red would be 3.4 : 1: a wrong field writes dark as well.
        Answer(field, QStringLiteral("7"));
        QCOMPARE(EditColour(field), FixedColour::OrangeRed);
        QCOMPARE(text(QPalette::Active), FixedColour::Black);
        Answer(field, QStringLiteral("2.34"));
        Answer(field, QStringLiteral("2.35"));
        QCOMPARE(EditColour(field), FixedColour::Green);
        QCOMPARE(text(QPalette::Active), white);
        // A restart of the block resets a gold field with its text colour.
        field->setReadOnly(false);
        Answer(field, QStringLiteral("2.34"));
        form.LoadExc(ExerciseKind(task));
        QCOMPARE(EditColour(field), Highlight());
        QCOMPARE(text(QPalette::Active), white);
    }

    // The timer drives the ticks once a second.
    void timerDrivesTheTicks() {
        TMainForm& form = Form();
        Record().RemainingSeconds = 10;
        CountdownTimer().start();
        QTRY_COMPARE_WITH_TIMEOUT(int(Record().RemainingSeconds), 9, 3000);
        QCOMPARE(Control<QLineEdit>(form, "TimeCounterEdit")->text(), QStringLiteral("-00:00:09"));
    }
};

QTEST_MAIN(TestWorkflow)
#include "test_workflow.moc"
