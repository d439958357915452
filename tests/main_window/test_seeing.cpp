// SPDX-License-Identifier: GPL-3.0-or-later
// What a student who sees colours differently, or less sharply, needs of the windows: the
// three marks of an answer field told apart by their sign once the picture has lost its
// colours (grey) or its red-green difference (deuteranopia), every text at least 4.5 : 1
// against what lies behind it (3 : 1 for large text and for a disabled button), from the
// colours the windows set and from the pixels they draw, and the focus mark of an answer
// field at least two pixels wide and 3 : 1 against what it borders. Pictures of the marks
// go to the build folder, to be looked at.

#include "main_form_test.h"

#include "ui/application_title.h"
#include "ui/contrast.h"
#include "ui/desktop_colours.h"
#include "ui/focus_ring.h"
#include "ui/fonts.h"
#include "session/scenario_random.h"
#include "catalogue/caption_catalogue.h"
#include "finish_window/email_form.h"
#include "session/clock.h"
#include "main_window/edit_box.h"
#include "main_window/main_form.h"
#include "main_window/string_grid.h"
#include "run/exercise_run.h"
#include "sign_in_window/sign_in_form.h"
#include "sim/random_source.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <array>
#include <cmath>
#include <map>

namespace {

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int Encoded(double linear) {
    const double l = std::clamp(linear, 0.0, 1.0);
    const double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(c * 255));
}

// How the picture looks without colours, and to a deuteranope: Machado, Oliveira and
// Fernandes (2009), severity 1, applied in linear light.
enum class Sight { Grey, Deuteranopia };

QColor Seen(const QColor& colour, Sight sight) {
    const double r = Linear(colour.red());
    const double g = Linear(colour.green());
    const double b = Linear(colour.blue());
    if (sight == Sight::Grey) {
        const int y = Encoded(0.2126 * r + 0.7152 * g + 0.0722 * b);
        return {y, y, y};
    }
    return {Encoded(0.367322 * r + 0.860646 * g - 0.227968 * b),
            Encoded(0.280085 * r + 0.672501 * g + 0.047413 * b),
            Encoded(-0.011820 * r + 0.042940 * g + 0.968881 * b)};
}

QImage Seen(const QImage& image, Sight sight) {
    QImage seen = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            seen.setPixelColor(x, y, Seen(seen.pixelColor(x, y), sight));
        }
    }
    return seen;
}

// The pixels of the area that stand out from the fill at least 3 : 1: the sign as the eye
// can still find it.
QImage Ink(const QImage& image, const QRect& area, const QColor& fill) {
    QImage ink(area.size(), QImage::Format_Mono);
    ink.fill(0);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            if (Contrast::Ratio(image.pixelColor(area.x() + x, area.y() + y), fill) >= 3.0) {
                ink.setPixel(x, y, 1);
            }
        }
    }
    return ink;
}

int Count(const QImage& ink) {
    int n = 0;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            n += ink.pixelIndex(x, y);
        }
    }
    return n;
}

int Difference(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            n += a.pixelIndex(x, y) != b.pixelIndex(x, y) ? 1 : 0;
        }
    }
    return n;
}

QString ScreensFolder() {
    QString folder = QStringLiteral(KALVOREN_SCREENS_DIR);
    QDir().mkpath(folder);
    return folder;
}

// The colour most pixels of the picture have: what the text stands on.
QColor Ground(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y) | 0xff000000u];
        }
    }
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it->second > best->second) {
            best = it;
        }
    }
    return QColor::fromRgb(best->first);
}

// The strongest contrast of a pixel of the picture against its ground.
double DrawnContrast(const QImage& image) {
    const QColor ground = Ground(image);
    double best = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            best = std::max(best, Contrast::Ratio(image.pixelColor(x, y), ground));
        }
    }
    return best;
}

// Large text (24 px, or 19 px bold) may have 3 : 1, and so may a disabled control.
double Needed(const QWidget* widget, const QFont& font) {
    if (!widget->isEnabled()) {
        return 3.0;
    }
    const int px = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    return px >= 24 || (font.bold() && px >= 19) ? 3.0 : Contrast::Text;
}

struct TextFailure {
    QString what;
    double drawn;
    double needed;
};

// Every shown text of the window, measured in the window's own picture.
std::vector<TextFailure> TextsBelowContrast(QWidget& window, QStringList* measured) {
    const QImage shot = window.grab().toImage();
    std::vector<TextFailure> failures;
    auto check = [&](const QString& what, const QWidget* widget, const QRect& local,
                     const QFont& font) {
        const QRect area(widget->mapTo(&window, local.topLeft()), local.size());
        const double drawn = DrawnContrast(shot.copy(area));
        const double needed = Needed(widget, font);
        measured->append(QStringLiteral("%1 %2 : 1").arg(what).arg(drawn, 0, 'f', 2));
        if (drawn < needed) {
            failures.push_back({what, drawn, needed});
        }
    };
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window)) {
            continue;
        }
        const QString name = widget->objectName();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (!label->text().isEmpty()) {
                check(name, label, label->contentsRect(), label->font());
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (!edit->text().isEmpty()) {
                check(name, edit, edit->rect().adjusted(3, 3, -3, -3), edit->font());
            }
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            if (!memo->toPlainText().isEmpty()) {
                check(name, memo, memo->viewport()->geometry(), memo->font());
            }
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            if (!button->text().isEmpty()) {
                check(name, button, button->rect().adjusted(4, 4, -4, -4), button->font());
            }
        } else if (auto* grid = qobject_cast<TStringGrid*>(widget)) {
            for (int row = 0; row < grid->VisibleRowCount(); ++row) {
                for (int col = 0; col < grid->VisibleColCount(); ++col) {
                    if (grid->Cell(col, row).trimmed().isEmpty()) {
                        continue;
                    }
                    const GridRect r = grid->CellRect(col, row);
                    // A grid is disabled but not greyed: its texts count as enabled ones.
                    const double drawn =
                        DrawnContrast(shot.copy(QRect(grid->mapTo(&window, QPoint(r.Left, r.Top)),
                                                      QSize(r.Width(), r.Height()))));
                    const QString what = QStringLiteral("%1 (%2, %3)").arg(name).arg(col).arg(row);
                    measured->append(QStringLiteral("%1 %2 : 1").arg(what).arg(drawn, 0, 'f', 2));
                    if (drawn < Contrast::Text) {
                        failures.push_back({what, drawn, Contrast::Text});
                    }
                }
            }
        }
    }
    return failures;
}

QString Report(const std::vector<TextFailure>& failures) {
    QStringList lines;
    for (const TextFailure& f : failures) {
        lines << QStringLiteral("%1: %2 : 1, needs %3")
                     .arg(f.what)
                     .arg(f.drawn, 0, 'f', 2)
                     .arg(f.needed);
    }
    return lines.join(QStringLiteral("; "));
}

} // namespace

class TestSeeing : public MainFormTest {
    Q_OBJECT

private:
    static void Answer(TEditBox* field, const QString& text) {
        field->selectAll();
        if (!text.isEmpty()) {
            QTest::keyClicks(field, text);
        }
        QTest::keyClick(field, Qt::Key_Return);
    }
    void AtTask(int task) {
        Record().TaskNumber = static_cast<std::int16_t>(task);
        Form().LoadExc(ExerciseKind(task));
    }
    void ShowActive() {
        Form().show();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
    }

private slots:
    void initTestCase() {
        InstallFontSubstitutes();
        FocusRing::Install();
    }

    void init() {
        QLocale::setDefault(QLocale::c());
        StartStage();
        UseRandom(std::make_unique<EngineRandomSource>(2024));
        SetApplicationTitle(QStringLiteral("Title of the program"));
    }

    void cleanup() { EndStage(); }

    // The colours of the marks stay; each also draws its sign, which stands out from its
    // fill in grey and to a deuteranope, and the three signs differ in shape. Without the
    // signs, green and orange-red come out nearly alike to a deuteranope.
    void marksDifferWithoutColour_data() {
        QTest::addColumn<int>("task");
        QTest::addColumn<int>("tag");
        QTest::newRow("kind 1") << 1 << 11;
        QTest::newRow("kind 2") << 2 << 20;
        QTest::newRow("kind 3") << 3 << 40;
    }
    void marksDifferWithoutColour() {
        QFETCH(int, task);
        QFETCH(int, tag);
        TMainForm& form = Form();
        AtTask(task);
        ShowActive();
        ExerciseRunTestAccess::ExpectedAnswers(Run())[tag] = 2.345;
        TEditBox* field = form.AnswerField(tag);
        field->setFocus();

        struct Shown {
            const char* name;
            QString typed;
            QColor fill;
            FieldMark mark;
            QImage picture;
            QRect sign;
        };
        std::array<Shown, 3> marks{{
            {"wrong", QStringLiteral("7"), FixedColour::OrangeRed, FieldMark::Wrong, {}, {}},
            {"borderline",
             QStringLiteral("2.34"),
             FixedColour::Gold,
             FieldMark::Borderline,
             {},
             {}},
            {"correct", QStringLiteral("2.35"), FixedColour::Green, FieldMark::Correct, {}, {}},
        }};
        for (Shown& shown : marks) {
            Answer(field, shown.typed);
            QCOMPARE(EditColour(field), shown.fill);
            QCOMPARE(field->Mark(), shown.mark);
            field->deselect();
            shown.picture = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
            shown.sign = field->MarkArea();
            QVERIFY(!shown.sign.isEmpty());
            QVERIFY(field->TextArea().contains(shown.sign));
            // The text keeps clear of the sign.
            const int textEnd = field->TextArea().left() +
                                field->fontMetrics().horizontalAdvance(field->text()) + 1;
            QVERIFY2(field->text().isEmpty() || textEnd < shown.sign.left(), shown.name);
        }

        // One picture: the three marks as drawn, in grey and as a deuteranope sees them.
        const QSize size = marks[0].picture.size();
        QImage sheet(QSize((size.width() + 8) * 3 + 8, (size.height() + 8) * 3 + 8),
                     QImage::Format_RGB32);
        sheet.fill(Qt::white);
        {
            QPainter painter(&sheet);
            for (int m = 0; m < 3; ++m) {
                const QPoint at(8 + m * (size.width() + 8), 8);
                painter.drawImage(at, marks[m].picture);
                painter.drawImage(at + QPoint(0, size.height() + 8),
                                  Seen(marks[m].picture, Sight::Grey));
                painter.drawImage(at + QPoint(0, 2 * (size.height() + 8)),
                                  Seen(marks[m].picture, Sight::Deuteranopia));
            }
        }
        const QString path = ScreensFolder() + QStringLiteral("/marks-kind%1.png").arg(task);
        QVERIFY(sheet.save(path));

        for (Sight sight : {Sight::Grey, Sight::Deuteranopia}) {
            const char* sightName = sight == Sight::Grey ? "grey" : "deuteranopia";
            std::array<QImage, 3> ink;
            for (int m = 0; m < 3; ++m) {
                const QImage seen = Seen(marks[m].picture, sight);
                ink[m] = Ink(seen, marks[m].sign, Seen(marks[m].fill, sight));
                QVERIFY2(Count(ink[m]) >= 20,
                         qPrintable(QStringLiteral("%1 in %2: %3 pixels of its sign stand out")
                                        .arg(QLatin1String(marks[m].name), QLatin1String(sightName))
                                        .arg(Count(ink[m]))));
            }
            for (int a = 0; a < 3; ++a) {
                for (int b = a + 1; b < 3; ++b) {
                    const int apart = Difference(ink[a], ink[b]);
                    QVERIFY2(apart >= 25, qPrintable(QStringLiteral("%1 and %2 in %3: the signs "
                                                                    "differ in %4 pixels")
                                                         .arg(QLatin1String(marks[a].name),
                                                              QLatin1String(marks[b].name),
                                                              QLatin1String(sightName))
                                                         .arg(apart)));
                }
            }
        }
        // What the signs are there for: the wrong and the correct fill alone, olive and
        // dark yellow to a deuteranope (1.9 : 1) and two greys in grey (1.5 : 1), are less
        // apart than the 3 : 1 a mark needs.
        for (Sight sight : {Sight::Grey, Sight::Deuteranopia}) {
            QVERIFY(Contrast::Ratio(Seen(FixedColour::Green, sight),
                                    Seen(FixedColour::OrangeRed, sight)) < 2.0);
        }

        // Another key takes the mark away with the colour.
        QTest::keyClick(field, Qt::Key_Left);
        QCOMPARE(field->Mark(), FieldMark::None);
        QVERIFY(field->MarkArea().isEmpty());
    }

    // The focus mark of an answer field: inside its border a white and a black edge, each a
    // pixel, at least 3 : 1 against the border, against each other and against every fill a
    // field can have; the text area is two pixels smaller on each side, as before.
    void focusMarkStandsOut() {
        TMainForm& form = Form();
        AtTask(2);
        ShowActive();
        ExerciseRunTestAccess::ExpectedAnswers(Run())[20] = 2.345;
        TEditBox* field = form.AnswerField(20);
        field->setFocus();
        QVERIFY(field->HasBevel());
        for (const QString& typed :
             {QString(), QStringLiteral("7"), QStringLiteral("2.34"), QStringLiteral("2.35")}) {
            if (!typed.isEmpty()) {
                Answer(field, typed);
            }
            field->setFocus(); // a correct answer has moved it on
            QVERIFY(field->HasBevel());
            field->deselect();
            const QImage shot = field->grab().toImage();
            const QColor fill = EditColour(field);
            const int y = field->height() / 2;
            const QColor border = shot.pixelColor(0, y);
            const QColor outer = shot.pixelColor(1, y);
            const QColor inner = shot.pixelColor(2, y);
            const QColor inside = shot.pixelColor(3, y);
            QCOMPARE(inside, fill);
            const QString where = QStringLiteral("on %1").arg(fill.name());
            QVERIFY2(Contrast::Ratio(outer, border) >= 3, qPrintable(where));
            QVERIFY2(Contrast::Ratio(outer, inner) >= 3, qPrintable(where));
            QVERIFY2(Contrast::Ratio(inner, fill) >= 3, qPrintable(where));
            // Against the same pixels without the focus.
            QVERIFY2(std::max(Contrast::Ratio(outer, fill), Contrast::Ratio(inner, fill)) >= 3,
                     qPrintable(where));
            QCOMPARE(shot.pixelColor(field->width() - 3, y), inner);
            QCOMPARE(shot.pixelColor(field->width() / 2, 1), outer);
            QCOMPARE(shot.pixelColor(field->width() / 2, field->height() - 3), inner);
        }
        // The countdown keeps the toolkit's flat bevel: it is no focus mark.
        auto* countdown = Control<TEditBox>(form, "TimeCounterEdit");
        QVERIFY(countdown->HasBevel());
        QVERIFY(!countdown->BevelIsFocusMark());
    }

    // Every other control that takes the focus (the sign-in's radio buttons, fields and OK,
    // the finish window's button) gets the ring round it: a black edge two pixels wide
    // outside a white one, at least 3 : 1 against the window round it and against each
    // other; it goes with the focus. An answer field draws its own and gets none.
    void focusRingRoundOtherControls() {
        TSignInForm signIn;
        signIn.show();
        QVERIFY(QTest::qWaitForWindowActive(&signIn));
        QTest::mouseClick(Control<QWidget>(signIn, "OraigyakorlatRButton"), Qt::LeftButton);
        QStringList seen;
        auto expectRing = [&](QWidget& window, QWidget* control) {
            control->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY2_WITH_TIMEOUT(FocusRing::RingOf(control) != nullptr,
                                      qPrintable(control->objectName()), 2000);
            const QImage shot = window.grab().toImage();
            // Round the control, or over its edge where a neighbour lies close.
            const QWidget* ring = FocusRing::RingOf(control);
            const bool over = ring->geometry() == control->geometry();
            const QRect r = QRect(control->mapTo(&window, QPoint()), control->size())
                                .adjusted(over ? 3 : 0, over ? 3 : 0, over ? -3 : 0, over ? -3 : 0);
            const int y = r.center().y();
            const int x = r.center().x();
            const QString name = control->objectName();
            // Left, right, top and bottom: white next to the control, then two of black.
            const std::pair<QPoint, QPoint> steps[] = {{{r.left() - 1, y}, {-1, 0}},
                                                       {{r.right() + 1, y}, {1, 0}},
                                                       {{x, r.top() - 1}, {0, -1}},
                                                       {{x, r.bottom() + 1}, {0, 1}}};
            for (const auto& [start, step] : steps) {
                QCOMPARE(shot.pixelColor(start), QColor(Qt::white));
                QCOMPARE(shot.pixelColor(start + step), QColor(Qt::black));
                QCOMPARE(shot.pixelColor(start + 2 * step), QColor(Qt::black));
                const QColor outside = shot.pixelColor(start + 3 * step);
                QVERIFY2(Contrast::Ratio(outside, Qt::black) >= 3.0,
                         qPrintable(QStringLiteral("%1: %2 round it").arg(name, outside.name())));
                // Nothing of a neighbour is covered: an outer ring lies on the window's
                // own ground.
                if (!over) {
                    QCOMPARE(outside, shot.pixelColor(start + 4 * step));
                }
            }
            QVERIFY(shot.copy(r.adjusted(-12, -12, 12, 12))
                        .scaled((r.size() + QSize(24, 24)) * 3)
                        .save(ScreensFolder() + QStringLiteral("/focus-%1.png").arg(name)));
            seen << name;
        };
        for (const char* name : {"GyakorlasRButton", "OraigyakorlatRButton", "Nev1Text",
                                 "NeptunKodText", "OkButton"}) {
            expectRing(signIn, Control<QWidget>(signIn, name));
        }
        QCOMPARE(seen.size(), 5);
        // The name field's label ends two pixels before it: the ring lies over the field.
        QWidget* nameField = Control<QWidget>(signIn, "Nev1Text");
        nameField->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(FocusRing::RingOf(nameField) != nullptr, 2000);
        QCOMPARE(FocusRing::RingOf(nameField)->geometry(), nameField->geometry());
        QWidget* okButton = Control<QWidget>(signIn, "OkButton");
        okButton->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(FocusRing::RingOf(okButton) != nullptr, 2000);
        QCOMPARE(FocusRing::RingOf(okButton)->geometry(),
                 okButton->geometry().adjusted(-3, -3, 3, 3));
        // The focus leaves the window's controls: no ring.
        QWidget* ok = Control<QWidget>(signIn, "OkButton");
        ok->clearFocus();
        QTRY_VERIFY_WITH_TIMEOUT(FocusRing::RingOf(ok) == nullptr, 2000);

        TEMailForm finish;
        finish.ShowEnding(RunEnding{false, QStringLiteral("1. feladat: 0"),
                                    QStringLiteral("01:02:03"),
                                    QStringLiteral("4B49414E4E4130000000")});
        QVERIFY(QTest::qWaitForWindowActive(&finish));
        expectRing(finish, Control<QWidget>(finish, "ExitButton"));

        // An answer field keeps its own mark.
        TMainForm& form = Form();
        ShowActive();
        TEditBox* field = form.AnswerField(10);
        field->setFocus(Qt::TabFocusReason);
        QVERIFY(field->HasBevel());
        QVERIFY(FocusRing::RingOf(field) == nullptr);
    }

    // The colours the main window sets for its texts, and the colours its desktop roles
    // come in, give every text its contrast (the instruction, the countdown in green and
    // red, the answer fields in every state, the grids, the top panel).
    void mainWindowColoursGiveContrast() {
        const QColor white = DesktopColour(ColourRole::CaptionText);
        struct Pair {
            const char* what;
            QColor text, ground;
            double needed;
        };
        const Pair pairs[] = {
            {"instruction", FixedColour::White, DesktopColour(ColourRole::InactiveCaption), 4.5},
            {"mistake counter", FixedColour::White, DesktopColour(ColourRole::InactiveCaption),
             4.5},
            {"countdown, time left", FixedColour::White, FixedColour::Green, 4.5},
            {"countdown, overtime", FixedColour::White, FixedColour::OvertimeRed, 4.5},
            {"top panel", FixedColour::White, DesktopColour(ColourRole::Highlight), 4.5},
            {"answer field, untouched", white, DesktopColour(ColourRole::Highlight), 4.5},
            {"answer field, correct", white, FixedColour::Green, 4.5},
            {"answer field, wrong", FixedColour::Black, FixedColour::OrangeRed, 4.5},
            {"answer field, borderline", FixedColour::Black, FixedColour::Gold, 4.5},
            {"data grid", white, DesktopColour(ColourRole::MenuHighlight), 4.5},
            {"instructor grid header", white, DesktopColour(ColourRole::GradientCaption), 4.5},
            {"caption grid", DesktopColour(ColourRole::WindowText), FixedColour::MediumGrey, 4.5},
            {"caption grid cell", DesktopColour(ColourRole::WindowText), FixedColour::White, 4.5},
        };
        for (const Pair& p : pairs) {
            const double ratio = Contrast::Ratio(p.text, p.ground);
            QVERIFY2(ratio >= p.needed,
                     qPrintable(QStringLiteral("%1: %2 on %3, %4 : 1")
                                    .arg(QLatin1String(p.what), p.text.name(), p.ground.name())
                                    .arg(ratio)));
        }
        // The least change: one step lighter would fall short.
        QVERIFY(Contrast::Ratio(FixedColour::White, QColor(239, 0, 0)) < 4.5);
        QVERIFY(Contrast::Ratio(FixedColour::White, QColor(119, 119, 119)) < 4.5);
        QCOMPARE(Contrast::Behind(QColor(128, 128, 128), FixedColour::White),
                 QColor(118, 118, 118));
        QCOMPARE(Contrast::Behind(QColor(255, 0, 0), FixedColour::White), QColor(238, 0, 0));
        // A colour that passes stays as it is; text darker than its ground lightens it.
        QCOMPARE(Contrast::Behind(QColor(0, 0, 128), FixedColour::White), QColor(0, 0, 128));
        QVERIFY(Contrast::Ratio(FixedColour::Black,
                                Contrast::Behind(QColor(60, 60, 60), FixedColour::Black)) >= 4.5);

        // The grids' own colours, as set.
        for (TStringGrid* grid : GridsOf(Form())) {
            QVERIFY2(Contrast::Ratio(grid->FontColor(), grid->Color()) >= 4.5,
                     qPrintable(grid->objectName()));
            if (grid->FixedRows() > 0) {
                QVERIFY2(Contrast::Ratio(grid->FontColor(), grid->FixedColor()) >= 4.5,
                         qPrintable(grid->objectName()));
            }
        }
        // The disabled Next button, by the style's colours, at 3 : 1.
        auto* next = Control<QPushButton>(Form(), "NextButton");
        QVERIFY(!next->isEnabled());
        const QPalette& palette = next->palette();
        QVERIFY(Contrast::Ratio(palette.color(QPalette::Disabled, QPalette::ButtonText),
                                palette.color(QPalette::Disabled, QPalette::Button)) >= 3.0);
        QVERIFY(Contrast::Ratio(palette.color(QPalette::Active, QPalette::ButtonText),
                                palette.color(QPalette::Active, QPalette::Button)) >= 4.5);
    }

    // The drawn texts of the main window, measured in its picture, at each task: before
    // sign-in, in a classroom run with the countdown green and then red, with the
    // instructor grid shown, and with fields in every mark.
    void mainWindowTextsDrawnWithContrast_data() {
        QTest::addColumn<int>("task");
        QTest::newRow("kind 1") << 1;
        QTest::newRow("kind 2") << 2;
        QTest::newRow("kind 3") << 3;
    }
    void mainWindowTextsDrawnWithContrast() {
        QFETCH(int, task);
        TMainForm& form = Form();
        Run().startClassroom(QString(), QString(), Clock::Now());
        AtTask(task);
        ShowActive();
        // Fields in all three marks.
        const std::vector<TEditBox*> fields = [&] {
            std::vector<TEditBox*> open;
            for (TEditBox* field : AnswerFieldsOf(form)) {
                if (field->isVisibleTo(&form) && field->isEnabled()) {
                    open.push_back(field);
                }
            }
            return open;
        }();
        QVERIFY(!fields.empty());
        ExerciseRunTestAccess::ExpectedAnswers(Run())[fields[0]->Tag] = 2.345;
        fields[0]->setFocus();
        Answer(fields[0], QStringLiteral("2.34"));
        if (fields.size() > 1) {
            ExerciseRunTestAccess::ExpectedAnswers(Run())[fields[1]->Tag] = 2.345;
            fields[1]->setFocus();
            Answer(fields[1], QStringLiteral("2.35"));
        }
        QStringList measured;
        std::vector<TextFailure> failures = TextsBelowContrast(form, &measured);
        QVERIFY2(failures.empty(), qPrintable(Report(failures)));
        QVERIFY(measured.filter(QStringLiteral("TimeCounterEdit")).size() == 1);
        QVERIFY(measured.filter(QStringLiteral("InstrukcioMemo")).size() == 1);
        QVERIFY(measured.filter(QStringLiteral("NextButton")).size() == 1);
        QVERIFY(
            form.grab().save(ScreensFolder() + QStringLiteral("/contrast-kind%1.png").arg(task)));

        // The countdown into overtime: red.
        for (int i = 0; i < 2100; ++i) {
            Run().tick();
        }
        QCOMPARE(EditColour(Control<QLineEdit>(form, "TimeCounterEdit")), FixedColour::OvertimeRed);
        measured.clear();
        failures = TextsBelowContrast(form, &measured);
        QVERIFY2(failures.empty(), qPrintable(Report(failures)));
    }

    // The sign-in window in both its modes and the finish window, measured the same way.
    void otherWindowsTextsDrawnWithContrast() {
        TSignInForm signIn;
        signIn.show();
        QVERIFY(QTest::qWaitForWindowExposed(&signIn));
        QStringList measured;
        std::vector<TextFailure> failures = TextsBelowContrast(signIn, &measured);
        QVERIFY2(failures.empty(), qPrintable(Report(failures)));
        QVERIFY(measured.size() >= 10);
        // Classroom mode: the fields open in the highlight colour with white text.
        auto* classroom = Control<QWidget>(signIn, "OraigyakorlatRButton");
        QTest::mouseClick(classroom, Qt::LeftButton);
        auto* name = Control<QLineEdit>(signIn, "Nev1Text");
        QVERIFY(name->isEnabled());
        QTest::keyClicks(name, QStringLiteral("Kiss Anna"));
        measured.clear();
        failures = TextsBelowContrast(signIn, &measured);
        QVERIFY2(failures.empty(), qPrintable(Report(failures)));
        QVERIFY(measured.filter(QStringLiteral("Nev1Text")).size() == 1);
        QVERIFY(measured.filter(QStringLiteral("KerjukLabel")).size() == 1);

        TEMailForm finish;
        finish.ShowEnding(RunEnding{false, QStringLiteral("1. feladat: 0"),
                                    QStringLiteral("01:02:03"),
                                    QStringLiteral("4B49414E4E4130000000")});
        QVERIFY(QTest::qWaitForWindowExposed(&finish));
        measured.clear();
        failures = TextsBelowContrast(finish, &measured);
        QVERIFY2(failures.empty(), qPrintable(Report(failures)));
        QVERIFY(measured.filter(QStringLiteral("AimCodeLabel")).size() == 1);
    }
};

QTEST_MAIN(TestSeeing)
#include "test_seeing.moc"
