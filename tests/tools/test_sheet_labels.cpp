// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the class sheets fits the box the sheet draws it into, on every page of
// many situations in both languages: no caption, heading, cell or note is cut off on
// paper, and texts that share a box (the title and the situation at the top) do not run
// into each other.

#include "teaching/documents/class_sheet.h"
#include "sim/generation.h"
#include "sim/random_source.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QtTest>

#include <map>

using HelpArt::Language;

Q_DECLARE_METATYPE(HelpArt::Language)

class TestSheetLabels : public QObject {
    Q_OBJECT

private slots:
    void everyLabelFitsItsBox_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("Hungarian") << Language::Hungarian;
        QTest::newRow("English") << Language::English;
    }
    void everyLabelFitsItsBox() {
        QFETCH(Language, language);
        std::vector<HelpArt::SheetSituation> situations;
        EngineRandomSource random(7);
        for (int k = 1; k <= 40; ++k) {
            HelpArt::SheetSituation situation;
            situation.index = k;
            GenerateScenario(situation.scenario, situation.expected, random);
            situations.push_back(situation);
        }
        QByteArray pdf;
        QBuffer out(&pdf);
        QVERIFY(out.open(QIODevice::WriteOnly));
        std::vector<HelpArt::SheetLabel> labels;
        HelpArt::WriteClassSheets(out, situations, language, 18446744073709551615ULL, &labels);
        QVERIFY(pdf.startsWith("%PDF"));

        // Every page has its labels, the longest seed included.
        std::map<int, int> perPage;
        for (const HelpArt::SheetLabel& label : labels) {
            ++perPage[label.page];
        }
        QCOMPARE(static_cast<int>(perPage.size()), 80);

        const double slack = 0.01; // points
        std::map<std::tuple<int, double, double, double, double>, std::pair<int, double>> shared;
        for (const HelpArt::SheetLabel& label : labels) {
            const QSizeF size = HelpArt::SheetTextSize(label.text, label.font, label.box.width());
            const QString where =
                QStringLiteral("page %1: \"%2\" needs %3 x %4 pt, its box is %5 x %6")
                    .arg(label.page)
                    .arg(label.text)
                    .arg(size.width(), 0, 'f', 1)
                    .arg(size.height(), 0, 'f', 1)
                    .arg(label.box.width(), 0, 'f', 1)
                    .arg(label.box.height(), 0, 'f', 1);
            QVERIFY2(size.width() <= label.box.width() + slack, qPrintable(where));
            QVERIFY2(size.height() <= label.box.height() + slack, qPrintable(where));
            // Texts in one box stand side by side on one line.
            const auto key = std::make_tuple(label.page, label.box.x(), label.box.y(),
                                             label.box.width(), label.box.height());
            ++shared[key].first;
            shared[key].second += size.width();
        }
        for (const auto& [key, texts] : shared) {
            const auto& [count, width] = texts;
            if (count < 2) {
                continue;
            }
            QVERIFY2(width + 8 <= std::get<3>(key) + slack,
                     qPrintable(QStringLiteral("page %1: texts sharing a box of %2 pt need %3 pt")
                                    .arg(std::get<0>(key))
                                    .arg(std::get<3>(key))
                                    .arg(width)));
        }
    }

    // A box too small for its text is found: the check is not blind.
    void aTextTooLongForItsBoxIsFound() {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(7.8);
        const QString text = QStringLiteral("Az utolsó időköz maradéka [s]");
        const QSizeF one = HelpArt::SheetTextSize(text, font, 200);
        const QSizeF narrow = HelpArt::SheetTextSize(text, font, 80);
        QVERIFY(one.height() < 14);
        QVERIFY(narrow.height() > 14); // two lines do not fit a one-line box
        QVERIFY(HelpArt::SheetTextSize(QStringLiteral("Degree-of-saturation"), font, 20).width() >
                20);
    }
};

QTEST_MAIN(TestSheetLabels)
#include "test_sheet_labels.moc"
