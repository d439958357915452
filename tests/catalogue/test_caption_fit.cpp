// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of both language files must fit the control that shows it, measured in the
// control's own font. A translation that runs past its cell fails here, not on screen.

#include "ui/fonts.h"
#include "catalogue/caption_catalogue.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <QTextLayout>

namespace {

// A caption as the window composes it from catalogue lines.
enum class Compose {
    Line,          // the line as it stands
    BlockCaption,  // the line, a blank, line 22 (BlokkText)
    EachExercise,  // the line with "#" replaced by 1, 2 and 3 in turn
    Greeting,      // the line, a blank, a long name, a blank, a Neptun code, "!"
    WrappedInMemo, // the line word-wrapped in InstrukcioMemo
};

// Room inside the controls: a grid cell loses its one-pixel line and a couple of pixels of
// air on each side; a right-aligned cell also its three-pixel right margin.
int Centred(int columnWidth) {
    return columnWidth - 4;
}
int RightAligned(int columnWidth) {
    return columnWidth - 6;
}

// InstrukcioMemo: 513 x 73 with a flat one-pixel border and the edit control's inner margins.
constexpr int kMemoTextWidth = 513 - 2 - 6;
constexpr int kMemoTextHeight = 73 - 2 - 2;

struct Fit {
    const char* control;
    int line;
    Compose compose;
    int pixels;
    FontSpec spec;
    int room; // width in pixels the text may take
};

constexpr FontSpec kPlain{};
constexpr FontSpec kBold{true, false, false};
constexpr FontSpec kBoldItalic{true, true, false};
constexpr FontSpec kBoldUnderlined{true, false, true};

const Fit kFits[] = {
    // Sign-in window: the centred labels share a 400-pixel band.
    {"QuilLabel1", 7, Compose::Line, 11, kBoldItalic, 396},
    {"QuilLabel2", 8, Compose::Line, 11, kBoldItalic, 396},
    {"TitleLabel1", 9, Compose::Line, 11, kBoldUnderlined, 396},
    {"Label1", 10, Compose::Line, 11, kBold, 396},
    {"Label2", 11, Compose::Line, 11, kBold, 396},
    {"GroupBox1", 12, Compose::Line, 11, kPlain, 353 - 16},
    {"GyakorlasLabel", 13, Compose::Line, 11, kPlain, 184 - 40 - 4},
    {"OraigyakorlatLabel", 14, Compose::Line, 11, kPlain, 353 - 208 - 5},
    {"KerjukLabel", 15, Compose::Line, 11, kPlain, 396},
    {"Nev1Label", 16, Compose::Line, 11, kPlain, 146},
    {"NeptunKodLabel", 17, Compose::Line, 11, kPlain, 146},
    // Main window, top panel.
    {"HyLabel, classroom", 4, Compose::Greeting, 11, kPlain, 498 - 24 - 4},
    {"HyLabel, practice", 5, Compose::Line, 11, kPlain, 498 - 24 - 4},
    {"MistakeNumberLabel", 18, Compose::Line, 13, kPlain, 964 - 768},
    {"FeladatCounterText", 21, Compose::EachExercise, 24, kPlain, 116 - 2},
    {"BlokkText, block 1", 66, Compose::BlockCaption, 24, kPlain, 205 - 2},
    {"BlokkText, block 2", 68, Compose::BlockCaption, 24, kPlain, 205 - 2},
    {"BlokkText, block 3", 70, Compose::BlockCaption, 24, kPlain, 205 - 2},
    {"InstrukcioMemo, kind 1", 58, Compose::WrappedInMemo, 13, kPlain, kMemoTextWidth},
    {"InstrukcioMemo, kind 2", 59, Compose::WrappedInMemo, 13, kPlain, kMemoTextWidth},
    {"InstrukcioMemo, kind 3", 60, Compose::WrappedInMemo, 13, kPlain, kMemoTextWidth},
    {"NextButton, task 9", 75, Compose::Line, 13, kPlain, 129 - 8},
    {"NextButton, tasks 1-8", 76, Compose::Line, 13, kPlain, 129 - 8},
    // Scenario grids.
    {"StringGrid1", 24, Compose::Line, 13, kBold, Centred(200)},
    {"StringGrid2 (0,0), MellekErkIdoGrid", 30, Compose::Line, 11, kPlain, Centred(100)},
    {"StringGrid2 (1,0)", 31, Compose::Line, 11, kPlain, Centred(100)},
    {"StringGrid2 row 1, MellekErkIdoGrid", 26, Compose::Line, 11, kPlain, Centred(100)},
    {"MellekTitleGrid", 25, Compose::Line, 13, kBold, Centred(100)},
    // Exercise kind 1.
    {"Feladat1FeliratGridTop (0,0)", 32, Compose::Line, 11, kBold, Centred(100)},
    {"Feladat1FeliratGridTop (0,1)", 33, Compose::Line, 11, kBold, Centred(100)},
    {"Feladat1FeliratGridTop (0,2)", 34, Compose::Line, 11, kBold, Centred(100)},
    {"Feladat1FeliratGridTop (1,0)", 35, Compose::Line, 11, kBold, Centred(100)},
    {"Feladat1FeliratGridTop (1,1)", 36, Compose::Line, 11, kBold, Centred(100)},
    {"Feladat1FeliratGridTop (1,2)", 37, Compose::Line, 11, kBold, Centred(100)},
    {"Feladat1FeliratGridLeft (0,0)", 24, Compose::Line, 11, kBold, RightAligned(103)},
    {"Feladat1FeliratGridLeft (0,1)", 25, Compose::Line, 11, kBold, RightAligned(103)},
    // Exercise kind 2.
    {"Feladat2EredmenyFeliratGridTop", 25, Compose::Line, 13, kBold, Centred(244)},
    {"Feladat2EredmenyFeliratGrid3as (0,0)", 39, Compose::Line, 11, kPlain, Centred(80)},
    {"Feladat2EredmenyFeliratGrid3as (0,1)", 40, Compose::Line, 11, kPlain, Centred(80)},
    {"Feladat2EredmenyFeliratGrid3as (1,0)", 41, Compose::Line, 11, kPlain, Centred(80)},
    {"Feladat2EredmenyFeliratGrid3as (1,1)", 42, Compose::Line, 11, kPlain, Centred(80)},
    {"Feladat2EredmenyFeliratGrid3as (2,0)", 43, Compose::Line, 11, kPlain, Centred(80)},
    {"HataridokozFeliratGrid", 38, Compose::Line, 12, kBold, RightAligned(175)},
    {"AtlagosVarakidoFeliratGrid", 44, Compose::Line, 12, kBold, RightAligned(175)},
    {"AtlVarIdoSzorFeliratGrid", 45, Compose::Line, 12, kBold, RightAligned(84)},
    {"AtlagosSorhosszFeliratGrid", 46, Compose::Line, 12, kBold, RightAligned(175)},
    {"AtlSorSzorFeliratGrid", 47, Compose::Line, 12, kBold, RightAligned(84)},
    // Exercise kind 3.
    {"Feladat3Felirat1Grid", 25, Compose::Line, 13, kBold, Centred(321)},
    {"Feladat3Felirat2Grid (0,0)", 48, Compose::Line, 11, kPlain, Centred(159)},
    {"Feladat3Felirat2Grid (0,1)", 49, Compose::Line, 11, kPlain, Centred(159)},
    {"Feladat3Felirat2Grid (1,0)", 50, Compose::Line, 11, kPlain, Centred(159)},
    {"Feladat3Felirat2Grid (1,1)", 51, Compose::Line, 11, kPlain, Centred(159)},
    {"Feladat3Felirat4Grid", 52, Compose::Line, 11, kBold, Centred(479)},
    {"Feladat3Felirat7Grid", 53, Compose::Line, 13, kPlain, RightAligned(391)},
    {"Feladat3Felirat8Grid", 54, Compose::Line, 13, kPlain, RightAligned(391)},
    {"Feladat3Felirat9Grid", 55, Compose::Line, 13, kPlain, RightAligned(391)},
    // Finish window: the message lines are not wrapped, the time follows at x = 280.
    {"EmailSzoveg line 1", 82, Compose::Line, 11, kPlain, 561 - 8},
    {"EmailSzoveg line 3", 84, Compose::Line, 11, kPlain, 561 - 8},
    {"EmailSzoveg line 4", 85, Compose::Line, 11, kPlain, 561 - 8},
    {"SumTimeLabel1", 86, Compose::Line, 11, kPlain, 280 - 16 - 4},
    {"ExitButton", 87, Compose::Line, 11, kPlain, 154 - 8},
};

// Height the memo's text takes when wrapped at the memo's width.
int WrappedHeight(const QFont& font, const QString& text, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const QFontMetrics metrics(font);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines * metrics.lineSpacing();
}

} // namespace

class TestCaptionFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fits_data();
    void fits();

private:
    CaptionCatalogue m_hungarian;
    CaptionCatalogue m_english;
};

void TestCaptionFit::initTestCase() {
    InstallFontSubstitutes();
    // Measuring in some narrow fallback face would let everything pass.
    const QString family = QFontInfo(Verdana(13)).family();
    QVERIFY2(family == QLatin1String("Verdana") || family == QLatin1String("DejaVu Sans"),
             qPrintable(family));
    QVERIFY(m_hungarian.LoadFile(QStringLiteral(KALVOREN_RES_DIR "/captions_hu.txt")));
    QVERIFY(m_english.LoadFile(QStringLiteral(KALVOREN_RES_DIR "/captions_en.txt")));
}

void TestCaptionFit::fits_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("index");
    for (bool english : {false, true}) {
        for (int i = 0; i < static_cast<int>(std::size(kFits)); ++i) {
            QTest::addRow("%s, line %d, %s", english ? "en" : "hu", kFits[i].line, kFits[i].control)
                << english << i;
        }
    }
}

void TestCaptionFit::fits() {
    QFETCH(bool, english);
    QFETCH(int, index);
    const Fit& fit = kFits[index];
    const CaptionCatalogue& catalogue = english ? m_english : m_hungarian;
    const QFont font = Verdana(fit.pixels, fit.spec);
    const QFontMetrics metrics(font);

    QStringList texts;
    switch (fit.compose) {
    case Compose::Line:
    case Compose::WrappedInMemo:
        texts << catalogue.Line(fit.line);
        break;
    case Compose::BlockCaption:
        texts << catalogue.Line(fit.line) + QLatin1Char(' ') + catalogue.Line(22);
        break;
    case Compose::EachExercise:
        for (int kind = 1; kind <= 3; ++kind) {
            texts << catalogue.Substituted(fit.line, kind);
        }
        break;
    case Compose::Greeting:
        // A long but ordinary name: 28 characters with accented capitals.
        texts << catalogue.Line(fit.line) + QStringLiteral(" Őrszigeti-Kovács Erzsébet W WWWWWW!");
        break;
    }

    for (const QString& text : std::as_const(texts)) {
        if (fit.compose == Compose::WrappedInMemo) {
            const int height = WrappedHeight(font, text, fit.room);
            QVERIFY2(height <= kMemoTextHeight,
                     qPrintable(QStringLiteral("\"%1\" wraps to %2 px, the memo shows %3 px")
                                    .arg(text)
                                    .arg(height)
                                    .arg(kMemoTextHeight)));
            continue;
        }
        const int width = metrics.horizontalAdvance(text);
        QVERIFY2(
            width <= fit.room,
            qPrintable(
                QStringLiteral("\"%1\" is %2 px, room %3 px").arg(text).arg(width).arg(fit.room)));
    }
}

QTEST_MAIN(TestCaptionFit)
#include "test_caption_fit.moc"
