// SPDX-License-Identifier: GPL-3.0-or-later
// The worked solution of practice mode, read as a student reads it: every value the task
// asks on its pages as it is to be typed, every sum and comparison it writes true, every
// wording of the gap acceptance and of the analysed period reached by some situation, the
// numbers with the grids' separator, and a situation the model cannot work refused.

#include "teaching/documents/help_document.h"
#include "teaching/documents/solution.h"
#include "teaching/documents/working.h"
#include "sim/cell_texts.h"
#include "sim/generation.h"
#include "sim/random_source.h"
#include "tests/sim/sim_fixtures.h"
#include "tests/teaching/documents/page_tokens.h"

#include <QBuffer>
#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

using HelpArt::Language;

Q_DECLARE_METATYPE(HelpArt::Language)

namespace {

struct Generated {
    Scenario scenario;
    ExpectedAnswerTable expected;
};

std::vector<Generated> Situations(std::uint64_t seed, int count) {
    EngineRandomSource random(seed);
    std::vector<Generated> all(static_cast<std::size_t>(count));
    for (Generated& g : all) {
        GenerateScenario(g.scenario, g.expected, random);
    }
    return all;
}

HelpArt::SolutionRequest Request(const Generated& g, int kind, Language language,
                                 const CaptionCatalogue& captions, char separator) {
    HelpArt::SolutionRequest request;
    request.scenario = &g.scenario;
    request.expected = &g.expected;
    request.kind = kind;
    request.language = language;
    request.captions = &captions;
    request.separator = separator;
    return request;
}

// The words and numbers of the document's pages, as a viewer reads them.
QStringList PdfTokens(const QByteArray& pdf, int* pages = nullptr) {
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (pages) {
        *pages = document.pageCount();
    }
    QStringList tokens;
    for (int page = 0; page < document.pageCount(); ++page) {
        tokens << PageTokens(document.getAllText(page).text());
    }
    return tokens;
}

// The source's running text: no phrases, tags or symbol markup; entities read.
QString PlainText(QString source) {
    static const QRegularExpression phrases(QStringLiteral("<!--phrases.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    source.remove(phrases);
    source.replace(tags, QStringLiteral(" "));
    source.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    source.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    source.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    source.replace(QStringLiteral("%%"), QStringLiteral("%"));
    source.remove(QLatin1Char('$'));
    return source.simplified();
}

// A time as the document writes it, in tenths.
long long TenthsIn(QString text) {
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return std::llround(text.toDouble() * 10);
}

// Every "a + b = c", "a − b = c" and every comparison between two times that the text
// writes; the faults found.
QStringList FalseStatements(const QString& text) {
    static const QString time = QStringLiteral("(\\d+[.,]\\d)(?![\\d])");
    static const QRegularExpression sum(time + QStringLiteral(" ([+−]) ") + time +
                                        QStringLiteral(" = ") + time);
    static const QRegularExpression comparison(time + QStringLiteral(" ([≤≥<>]) ") + time);
    QStringList faults;
    for (auto it = sum.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const long long a = TenthsIn(m.captured(1));
        const long long b = TenthsIn(m.captured(3));
        const long long c = TenthsIn(m.captured(4));
        if ((m.captured(2) == QStringLiteral("+") ? a + b : a - b) != c) {
            faults << m.captured(0);
        }
    }
    for (auto it = comparison.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const long long a = TenthsIn(m.captured(1));
        const long long b = TenthsIn(m.captured(3));
        const QString op = m.captured(2);
        const bool holds = op == QStringLiteral("≤")   ? a <= b
                           : op == QStringLiteral("≥") ? a >= b
                           : op == QStringLiteral("<") ? a < b
                                                       : a > b;
        if (!holds) {
            faults << m.captured(0);
        }
    }
    return faults;
}

// A scenario of class 4 (t_c 5.5, follow-ups 4.5, 3.9, 3.5, 3.2, 3.0) from its first
// main-road arrivals (the rest of the 16 come 20 s apart) and its five minor-road arrivals,
// worked by the model.
Generated Crafted(const std::vector<double>& main, const std::vector<double>& minor) {
    Generated g;
    g.scenario = Fixture(4, main, minor);
    Scenario& s = g.scenario;
    if (!SimulateGapAcceptance(s)) {
        throw std::runtime_error("the crafted situation does not fit");
    }
    DeriveReferenceResults(s, g.expected);
    return g;
}

} // namespace

class TestSolution : public QObject {
    Q_OBJECT

private slots:
    void everyValueToTypeIsOnItsPages_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<char>("separator");
        QTest::addColumn<int>("kind");
        for (const auto& [language, name] : {std::pair{Language::Hungarian, "Hungarian"},
                                             std::pair{Language::English, "English"}}) {
            for (char separator : {',', '.'}) {
                for (int kind = 1; kind <= 3; ++kind) {
                    QTest::addRow("%s, '%c', task %d", name, separator, kind)
                        << language << separator << kind;
                }
            }
        }
    }
    void everyValueToTypeIsOnItsPages() {
        QFETCH(Language, language);
        QFETCH(char, separator);
        QFETCH(int, kind);
        const CaptionCatalogue captions = HelpArt::LanguageCaptions(language);
        for (const Generated& g : Situations(29 + static_cast<std::uint64_t>(kind), 6)) {
            const HelpArt::SolutionRequest request =
                Request(g, kind, language, captions, separator);
            int pages = 0;
            const QStringList tokens = PdfTokens(HelpArt::SolutionPdf(request), &pages);
            QVERIFY(pages >= 1 && pages <= 3);
            const HelpArt::Situation worked = HelpArt::WorkedSituation(g.scenario, g.expected);
            for (int tag : AnswerTags) {
                if ((tag < 20 ? 1 : tag < 40 ? 2 : 3) != kind) {
                    continue;
                }
                QString typed = QString::fromStdString(HelpWork::TypedAnswer(worked.working, tag));
                typed.replace(QLatin1Char('.'), QLatin1Char(separator));
                QVERIFY2(tokens.contains(typed),
                         qPrintable(
                             QStringLiteral("tag %1: %2 is not on the pages").arg(tag).arg(typed)));
            }
            // The title names the task, with the catalogue's words.
            const QStringList title = captions.Substituted(21, kind).split(QLatin1Char(' '));
            QVERIFY(tokens.mid(0, 20).contains(title.last()));
            // No number with the other separator.
            static const QRegularExpression withPoint(QStringLiteral("^\\d+[.]\\d+$"));
            static const QRegularExpression withComma(QStringLiteral("^\\d+[,]\\d+$"));
            const QRegularExpression& otherNumber = separator == ',' ? withPoint : withComma;
            for (const QString& token : tokens) {
                QVERIFY2(!otherNumber.match(token).hasMatch(), qPrintable(token));
            }
        }
    }

    // The closing line (what to type) never begins a page by itself: on its page the
    // working before it comes first, over many situations of every kind in both languages,
    // and the document ends on the page where the content does. A diagram's caption stays
    // with its diagram likewise. With KALVOREN_SCREENSHOT_DIR set, the pages of the first
    // situation of each row are saved there.
    void theClosingLineStaysWithItsWorking_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<int>("kind");
        for (const auto& [language, name] : {std::pair{Language::Hungarian, "Hungarian"},
                                             std::pair{Language::English, "English"}}) {
            for (int kind = 1; kind <= 3; ++kind) {
                QTest::addRow("%s, task %d", name, kind) << language << kind;
            }
        }
    }
    void theClosingLineStaysWithItsWorking() {
        QFETCH(Language, language);
        QFETCH(int, kind);
        const CaptionCatalogue captions = HelpArt::LanguageCaptions(language);
        const auto words = HelpArt::SolutionTexts(language);
        const QStringList closing = PageTokens(words.at(QStringLiteral("type")));
        const QStringList caption = PageTokens(
            PlainText(words.at(QStringLiteral("k%1.diagram").arg(kind))).section(' ', 0, 2));
        const char separator = HelpArt::DecimalSeparator(language);
        std::map<int, int> pageCounts;
        int closingOnALaterPage = 0;
        const std::vector<Generated> situations =
            Situations(500 + static_cast<std::uint64_t>(kind), 150);
        for (const Generated& g : situations) {
            const HelpArt::SolutionDocument solution =
                HelpArt::SolutionLaidOut(Request(g, kind, language, captions, separator));
            QByteArray bytes = solution.pdf;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QPdfDocument document;
            document.load(&buffer);
            QCOMPARE(document.pageCount(), solution.pageCount);
            ++pageCounts[document.pageCount()];
            // Where a run of words begins on a page: its index among the page's words, the
            // body's words coming before the running head and the page number; -1 if absent.
            const auto at = [](const QStringList& page, const QStringList& run) {
                for (qsizetype i = 0; i + run.size() <= page.size(); ++i) {
                    if (page.mid(i, run.size()) == run) {
                        return static_cast<int>(i);
                    }
                }
                return -1;
            };
            int found = 0;
            for (int page = 0; page < document.pageCount(); ++page) {
                const QStringList tokens = PageTokens(document.getAllText(page).text());
                QVERIFY2(!tokens.isEmpty(), "an empty page");
                if (const int i = at(tokens, closing); i >= 0) {
                    ++found;
                    QVERIFY2(i > 0, qPrintable(QStringLiteral("page %1 of %2 begins with the "
                                                              "closing line")
                                                   .arg(page + 1)
                                                   .arg(document.pageCount())));
                    closingOnALaterPage += page > 0 ? 1 : 0;
                }
                if (at(tokens, caption) == 0) {
                    QFAIL(qPrintable(
                        QStringLiteral("page %1 begins with the diagram's caption").arg(page + 1)));
                }
            }
            QCOMPARE(found, 1);
            // With KALVOREN_SCREENSHOT_DIR set, the first document of the row, page by page,
            // for the eye.
            const QString directory = qEnvironmentVariable("KALVOREN_SCREENSHOT_DIR");
            if (!directory.isEmpty() && &g == &situations.front()) {
                for (int page = 0; page < document.pageCount(); ++page) {
                    const QImage image = document.render(page, QSize(827, 1170));
                    QVERIFY(image.save(QStringLiteral("%1/solution_%2_%3_page%4.png")
                                           .arg(directory, QTest::currentDataTag())
                                           .arg(kind)
                                           .arg(page + 1)
                                           .replace(QLatin1Char(' '), QLatin1Char('_'))
                                           .replace(QLatin1Char(','), QString())));
                }
            }
        }
        QString counts;
        for (const auto& [pages, n] : pageCounts) {
            counts += QStringLiteral(" %1 pages: %2;").arg(pages).arg(n);
        }
        qInfo("%s the closing line on a later page in %d", qPrintable(counts), closingOnALaterPage);
    }

    // Each page's text holds only what is seen on it: a paragraph that the keep-together
    // rule moves to the next page's top is not also in the text of the page before, where
    // a viewer's search, copying and a screen reader would find it a page early. No line of
    // a page's text lies between the end of its body and its page number, where nothing is
    // seen.
    // With KALVOREN_SCREENSHOT_DIR set, each row's document is saved there.
    void eachPageHoldsOnlyTheTextSeenOnIt_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("seed");
        for (const auto& [language, name] : {std::pair{Language::Hungarian, "Hungarian"},
                                             std::pair{Language::English, "English"}}) {
            for (int kind = 1; kind <= 3; ++kind) {
                for (const int seed : {24, 7, 91, 503}) {
                    QTest::addRow("%s, task %d, seed %d", name, kind, seed)
                        << language << kind << seed;
                }
            }
        }
    }
    void eachPageHoldsOnlyTheTextSeenOnIt() {
        QFETCH(Language, language);
        QFETCH(int, kind);
        QFETCH(int, seed);
        const CaptionCatalogue captions = HelpArt::LanguageCaptions(language);
        const Generated g = Situations(static_cast<std::uint64_t>(seed), 1).front();
        const HelpArt::SolutionDocument solution = HelpArt::SolutionLaidOut(
            Request(g, kind, language, captions, HelpArt::DecimalSeparator(language)));
        const QString directory = qEnvironmentVariable("KALVOREN_SCREENSHOT_DIR");
        if (!directory.isEmpty()) {
            QFile file(QStringLiteral("%1/solution_%2.pdf")
                           .arg(directory, QString::fromLatin1(QTest::currentDataTag()))
                           .replace(QLatin1Char(' '), QLatin1Char('_'))
                           .replace(QLatin1Char(','), QString()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(solution.pdf);
        }
        QByteArray bytes = solution.pdf;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        QCOMPARE(document.pageCount(), solution.pageCount);
        // Below the body lies only the page number, 22 points under the body's end.
        const double bodyEnd = HelpArt::PageFrame::Top + HelpArt::PageFrame::BodyHeight;
        for (int page = 0; page < document.pageCount(); ++page) {
            const QString text = document.getAllText(page).text();
            const QPdfSelection all = document.getSelectionAtIndex(page, 0, int(text.size()));
            for (const QPolygonF& line : all.bounds()) {
                const QRectF box = line.boundingRect();
                QVERIFY2(box.top() < bodyEnd - 0.5 || box.top() > bodyEnd + 20,
                         qPrintable(QStringLiteral("page %1's text holds words at %2 pt, below "
                                                   "its body, where they are not seen")
                                        .arg(page + 1)
                                        .arg(box.top())));
            }
        }
    }

    // Over many situations in both languages: every statement is true, and every way a
    // vehicle can enter and every form of the analysed period is written somewhere.
    void everyStepIsTrueAndEveryWordingIsReached_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("Hungarian") << Language::Hungarian;
        QTest::newRow("English") << Language::English;
    }
    void everyStepIsTrueAndEveryWordingIsReached() {
        QFETCH(Language, language);
        const CaptionCatalogue captions = HelpArt::LanguageCaptions(language);
        const std::map<QString, QString> words = HelpArt::SolutionTexts(language);
        // A wording is written when every piece of its text between its values is.
        static const QRegularExpression value(QStringLiteral("%[A-Za-z0-9_.]+%"));
        auto written = [&words](const QString& text, const char* key) {
            const QString phrase = PlainText(words.at(QLatin1String(key)));
            for (QString piece : phrase.split(value)) {
                piece = piece.trimmed();
                if (piece.size() >= 4 && !text.contains(piece)) {
                    return false;
                }
            }
            return true;
        };
        const char* const wordings[] = {
            "k2.step1.first",    "k2.step1.queued", "k2.step1.notqueued", "k2.step2",
            "k2.step2.fits",     "k2.step2.short",  "k2.step3",           "k2.step3.tie",
            "k2.step3.fits",     "k2.step3.short",  "k2.step4",           "k2.step4.rejected",
            "k2.step4.accepted", "k2.step5.first",  "k2.step5.follow",    "k2.step6",
            "k2.step6.nowait",   "k2.step6.queue",  "k2.step6.gone",      "k3.period.first",
            "k3.period.follow",  "k3.last",         "k3.last.tie",        "k3.none"};
        std::map<QString, int> reached;
        std::vector<Generated> all = Situations(2026, 800);
        // The equal times and the edges of the period, made on purpose.
        all.push_back(Crafted({10, 30}, {10, 11, 12, 13, 14}));         // t_a = t_i
        all.push_back(Crafted({60}, {1, 2, 3, 4, 5}));                  // no main-road vehicle by T
        all.push_back(Crafted({10, 20, 30.5}, {21, 25.5, 27, 28, 29})); // an entry at an arrival
        for (const Generated& g : all) {
            for (int kind = 2; kind <= 3; ++kind) {
                const HelpArt::SolutionRequest request = Request(
                    g, kind, language, captions, language == Language::Hungarian ? ',' : '.');
                const QString text = PlainText(HelpArt::SolutionSource(request));
                const QStringList faults = FalseStatements(text);
                QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(" | "))));
                for (const char* key : wordings) {
                    reached[QLatin1String(key)] += written(text, key) ? 1 : 0;
                }
            }
        }
        for (const char* key : wordings) {
            QVERIFY2(reached[QLatin1String(key)] > 0, key);
        }
    }

    // The sentences of a tie come exactly where the model has one: counted over many
    // situations, each as often as the model's data has its equal times. A vehicle not
    // queued that arrives together with a main-road vehicle; a waiting vehicle that arrives
    // exactly when one in front enters; a main-road vehicle exactly at the period's end.
    void theTieSentencesComeWhereTheModelHasTheirTies_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("Hungarian") << Language::Hungarian;
        QTest::newRow("English") << Language::English;
    }
    void theTieSentencesComeWhereTheModelHasTheirTies() {
        QFETCH(Language, language);
        const CaptionCatalogue captions = HelpArt::LanguageCaptions(language);
        const std::map<QString, QString> words = HelpArt::SolutionTexts(language);
        static const QRegularExpression value(QStringLiteral("%[A-Za-z0-9_.]+%"));
        // The longest piece of a wording between its values that no other wording holds.
        auto markOf = [&](const char* key) {
            QString mark;
            for (QString piece : PlainText(words.at(QLatin1String(key))).split(value)) {
                piece = piece.trimmed();
                bool own = piece.size() > mark.size();
                for (auto it = words.cbegin(); own && it != words.cend(); ++it) {
                    own = it->first == QLatin1String(key) || !PlainText(it->second).contains(piece);
                }
                if (own) {
                    mark = piece;
                }
            }
            return mark;
        };
        struct Tie {
            const char* key;
            int kind;
            QString mark;
            int model = 0;
        };
        std::array<Tie, 3> ties{
            {{"k2.step3.tie", 2, {}}, {"k2.step6.gone", 2, {}}, {"k3.last.tie", 3, {}}}};
        for (Tie& tie : ties) {
            tie.mark = markOf(tie.key);
            QVERIFY2(tie.mark.size() >= 8, tie.key);
        }
        std::vector<Generated> all = Situations(2026, 800);
        all.push_back(Crafted({10, 30}, {10, 11, 12, 13, 14}));
        all.push_back(Crafted({10, 20, 30.5}, {21, 25.5, 27, 28, 29}));
        for (std::size_t n = 0; n < all.size(); ++n) {
            const Generated& g = all[n];
            const Scenario& s = g.scenario;
            const Tenths period = s.ExitTimes[5];
            int last = 0; // J
            std::array<int, 3> model{};
            for (int i = 1; i <= 16; ++i) {
                last += s.MainArrivals[i] <= period ? 1 : 0;
            }
            model[2] = last > 0 && last < 16 && s.MainArrivals[last] == period ? 1 : 0;
            for (int p = 1; p <= 5; ++p) {
                const Tenths arrival = s.MinorArrivals[p];
                const bool queued = arrival <= s.ExitTimes[p - 1];
                for (int i = 1; i <= 16 && !queued; ++i) {
                    model[0] += s.MainArrivals[i] == arrival ? 1 : 0;
                }
                for (int k = 1; k < p && s.WaitTimes[p].count() != 0; ++k) {
                    model[1] += s.EntryTimes[k] == arrival ? 1 : 0;
                }
            }
            std::array<QString, 4> text;
            for (int kind = 2; kind <= 3; ++kind) {
                text[static_cast<std::size_t>(kind)] = PlainText(HelpArt::SolutionSource(Request(
                    g, kind, language, captions, language == Language::Hungarian ? ',' : '.')));
            }
            for (std::size_t t = 0; t < ties.size(); ++t) {
                Tie& tie = ties[t];
                const auto written =
                    static_cast<int>(text[static_cast<std::size_t>(tie.kind)].count(tie.mark));
                QVERIFY2(
                    written == model[t],
                    qPrintable(QStringLiteral(
                                   "%1 written %2 times, the model has %3 such "
                                   "ties (situation %4: the 800 of seed 2026, then the crafted)")
                                   .arg(QLatin1String(tie.key))
                                   .arg(written)
                                   .arg(model[t])
                                   .arg(n)));
                tie.model += model[t];
            }
        }
        for (const Tie& tie : ties) {
            QVERIFY2(tie.model > 0, tie.key); // the situations hold every kind of tie
        }
    }

    // A queued vehicle is tested against the gap in which the vehicle in front entered:
    // in seed 11's first situation vehicle 4 follows vehicle 3 in the gap up to 49.9 s.
    void aQueuedVehicleIsTestedAgainstTheGapOfTheOneInFront() {
        const Generated g = Situations(11, 1)[0];
        const CaptionCatalogue captions = HelpArt::LanguageCaptions(Language::English);
        const QString text =
            PlainText(HelpArt::SolutionSource(Request(g, 2, Language::English, captions, '.')));
        const qsizetype vehicle4 = text.indexOf(QStringLiteral("Vehicle 4, arriving at"));
        const qsizetype vehicle5 = text.indexOf(QStringLiteral("Vehicle 5, arriving at"));
        QVERIFY(vehicle4 > 0 && vehicle5 > vehicle4);
        const QString steps = text.mid(vehicle4, vehicle5 - vehicle4);
        QVERIFY2(steps.contains(QStringLiteral("it is queued")), qPrintable(steps));
        QVERIFY2(steps.contains(QStringLiteral("It tries the gap in which vehicle 3 entered, "
                                               "closed by main-road vehicle 8")),
                 qPrintable(steps));
        QVERIFY2(steps.contains(QStringLiteral("46.6 + 3.3 = 49.9 ≤ 49.9")), qPrintable(steps));
        QVERIFY2(steps.contains(QStringLiteral("t_{e} = 46.6 s")), qPrintable(steps));
        QCOMPARE(g.scenario.EntryTimes[4].count(), 466);
    }

    void theLanguageFollowsTheCatalogueSuffix() {
        QCOMPARE(HelpArt::LanguageOfSuffix(QStringLiteral("_hu")), Language::Hungarian);
        QCOMPARE(HelpArt::LanguageOfSuffix(QStringLiteral("_en")), Language::English);
        QVERIFY(!HelpArt::LanguageOfSuffix(QStringLiteral("_de")));
        QVERIFY(!HelpArt::LanguageOfSuffix(QString()));
        for (Language language : HelpArt::Languages()) {
            const auto words = HelpArt::SolutionTexts(language);
            QVERIFY(!words.at(QStringLiteral("menu")).isEmpty());
            QVERIFY(words.at(QStringLiteral("caption")).contains(QLatin1Char('#')));
        }
    }

    void aSituationTheModelDisagreesWithIsRefused() {
        Generated g = Situations(5, 1)[0];
        const CaptionCatalogue captions = HelpArt::LanguageCaptions(Language::English);
        g.scenario.EntryTimes[3] = g.scenario.EntryTimes[3] + ::Tenths(1);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, HelpArt::SolutionPdf(Request(
                                                         g, 2, Language::English, captions, '.')));
        g = Situations(5, 1)[0];
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, HelpArt::SolutionPdf(Request(
                                                         g, 4, Language::English, captions, '.')));
    }
};

QTEST_MAIN(TestSolution)
#include "test_solution.moc"
