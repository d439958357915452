// SPDX-License-Identifier: GPL-3.0-or-later
// The generated help documents read back as a reader's viewer reads them: their names,
// page count, each topic's heading at the top of its page, the worked example's numbers
// where the method is taught, proper Hungarian; and the generator's refusal of a text that
// does not fit its pages or names a value that does not exist.

#include "teaching/documents/help_document.h"
#include "teaching/documents/help_sources.h"
#include "teaching/documents/help_topics.h"
#include "tests/teaching/documents/page_tokens.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QtTest>

using HelpArt::Language;

// Test data columns carry their values by metatype, so Language is declared as one for addColumn
// and QFETCH. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(HelpArt::Language)

namespace {

// Pages are counted from 1 here, as in HelpPageTable and in the messages, while QPdfDocument
// counts from 0: page 1 is its index 0.
QString PageText(QPdfDocument& document, int page) {
    return document.getAllText(page - 1).text();
}

// The page on which each topic has to begin, entry k for topic k, in the form the HelpDocument
// constructor takes.
std::vector<int> TopicPages() {
    std::vector<int> pages;
    pages.reserve(HelpTopicCount);
    for (int k = 0; k < HelpTopicCount; ++k) {
        pages.push_back(HelpPageTable[k]);
    }
    return pages;
}

} // namespace

// The reading tests open the finished documents in the current directory, so the program has to
// run where they lie. Each test loads its own copy, and none depends on another having run. A slot
// ending in _data fills the table for the test of the same name, which then runs once per row.
class TestHelpDocuments : public QObject {
    Q_OBJECT

private slots:
    void pagesAndTopicHeadings_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("Hungarian") << Language::Hungarian;
        QTest::newRow("English") << Language::English;
    }
    void pagesAndTopicHeadings() {
        QFETCH(Language, language);
        const CaptionCatalogue captions = HelpArt::LanguageCaptions(language);
        const QString name = HelpArt::HelpFileName(language);
        QCOMPARE(name, QStringLiteral("Help") + captions.Line(2) + QStringLiteral(".pdf"));
        QPdfDocument document;
        QCOMPARE(document.load(QDir::currentPath() + QLatin1Char('/') + name),
                 QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 9);

        // Topic 0 opens the first page after the document's title; topics 1 to 3 are
        // the first words of their pages.
        static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2029}]+"));
        // A run of breaks counts as one, U+2029 (the paragraph separator) among them, so blank
        // lines between paragraphs add no entries.
        QStringList first = PageText(document, HelpPageTable[0]).split(lineBreaks);
        for (QString& line : first) {
            line = line.trimmed();
        }
        QVERIFY(first.size() > 4);
        // The list's contains compares whole entries, so the heading has to be a line of its own
        // among the first eight, not just words within a sentence. That is why the lines were
        // trimmed first.
        QVERIFY2(first.mid(0, 8).contains(captions.Line(73)),
                 qPrintable(first.mid(0, 8).join('|')));
        for (int k = 1; k <= 3; ++k) {
            const QString heading = captions.Substituted(21, k);
            const QString text = PageText(document, HelpPageTable[k]);
            QVERIFY2(
                text.startsWith(heading),
                qPrintable(
                    QStringLiteral("page %1 begins: %2").arg(HelpPageTable[k]).arg(text.left(60))));
            // It begins there, and not on the page before.
            QVERIFY(!PageText(document, HelpPageTable[k] - 1).startsWith(heading));
        }
    }

    // The documents carry the program's licence in their metadata, as the copyright file says.
    void licenceInTheMetadata_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("Hungarian") << Language::Hungarian;
        QTest::newRow("English") << Language::English;
    }
    void licenceInTheMetadata() {
        QFETCH(Language, language);
        QFile file(QDir::currentPath() + QLatin1Char('/') + HelpArt::HelpFileName(language));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The metadata is looked for in the raw bytes, so it is found only if the XMP packet lies
        // uncompressed in the file.
        const QByteArray bytes = file.readAll();
        const qsizetype begin = bytes.indexOf("<x:xmpmeta");
        const qsizetype end = bytes.indexOf("</x:xmpmeta>");
        // A missing closing tag gives end = -1, which the second comparison catches too.
        QVERIFY(begin >= 0 && end > begin);
        const QString xmp = QString::fromUtf8(bytes.mid(begin, end - begin));
        QVERIFY2(xmp.contains(QStringLiteral("<dc:rights><rdf:Alt><rdf:li xml:lang='x-default'>"
                                             "GNU General Public License, version 3 or later "
                                             "(GPL-3.0-or-later)</rdf:li>")),
                 qPrintable(xmp));
        QVERIFY(xmp.contains(QStringLiteral("<xmpRights:Marked>True</xmpRights:Marked>")));
        // The packet is XML, so the caption is escaped before it is looked for; a plain "&" would
        // never match.
        QVERIFY(xmp.contains(HelpArt::LanguageCaptions(language).Line(3).toHtmlEscaped()));
        QVERIFY(xmp.contains(QStringLiteral("<xmp:CreatorTool>Kalvoren " KALVOREN_VERSION)));
    }

    void workedExampleWhereTheMethodIsTaught_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("Hungarian") << Language::Hungarian;
        QTest::newRow("English") << Language::English;
    }
    void workedExampleWhereTheMethodIsTaught() {
        QFETCH(Language, language);
        const HelpArt::Situation example = HelpArt::HelpExampleSituation();
        const char sep = HelpArt::DecimalSeparator(language);
        QPdfDocument document;
        QCOMPARE(document.load(HelpArt::HelpFileName(language)), QPdfDocument::Error::None);
        // Every answer of a kind, as the student is to type it, on the topic's pages.
        const struct {
            // Both ends are included, and pages count from 1.
            int firstPage, lastPage;
            std::vector<int> tags;
        } kinds[] = {
            {3, 3, {10, 11, 12, 13}},
            {4, 6, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 35, 36, 37, 38}},
            {7, 9, {40, 41, 42}},
        };
        for (const auto& kind : kinds) {
            // Collected afresh for each kind: an answer printed only on another kind's pages does
            // not count.
            QStringList tokens;
            for (int page = kind.firstPage; page <= kind.lastPage; ++page) {
                tokens << PageTokens(PageText(document, page));
            }
            for (int tag : kind.tags) {
                // The typed answer comes with a decimal point; it takes the language's separator
                // before the comparison with the page.
                QString typed = QString::fromStdString(HelpWork::TypedAnswer(example.working, tag));
                typed.replace(QLatin1Char('.'), QLatin1Char(sep));
                // Whole tokens are compared, so "12.5" is not found in "112.5", while "12.5." at
                // the end of a sentence has already lost its full stop in PageTokens.
                QVERIFY2(tokens.contains(typed),
                         qPrintable(QStringLiteral("tag %1: %2 not on pages "
                                                   "%3-%4")
                                        .arg(tag)
                                        .arg(typed)
                                        .arg(kind.firstPage)
                                        .arg(kind.lastPage)));
            }
        }
    }

    void hungarianReadsAsHungarian() {
        QPdfDocument document;
        QCOMPARE(document.load(HelpArt::HelpFileName(Language::Hungarian)),
                 QPdfDocument::Error::None);
        QString all;
        QString worked;
        for (int page = 1; page <= document.pageCount(); ++page) {
            all += PageText(document, page) + QLatin1Char(' ');
            // The worked examples' text is kept apart, from page 3 on, for the decimal point check
            // below.
            if (page >= 3) {
                worked += PageText(document, page) + QLatin1Char(' ');
            }
        }
        // Line ends and runs of blanks become single spaces, so a phrase such as "követési idő" is
        // found even when the page breaks it over two lines.
        all = all.simplified();
        for (const char* word :
             {"határidőköz", "követési idő", "forgalomnagyság", "telítettség", "várakozási",
              "sorhossz", "szórás", "kerekítve", "Kidolgozott példa", "jármű/óra"}) {
            QVERIFY2(all.contains(QString::fromUtf8(word)), word);
        }
        // No English, and no decimal point in the numbers of the worked examples.
        QVERIFY(!all.contains(QStringLiteral("veh/h")));
        // A digit is needed on both sides, so a full stop after a number is not taken for a
        // decimal point.
        static const QRegularExpression decimalPoint(QStringLiteral("\\d\\.\\d"));
        QVERIFY(!worked.contains(decimalPoint));
    }

    void aTextThatDoesNotFitItsPagesIsRefused() {
        HelpArt::HelpSource source = HelpArt::LanguageHelpSource(Language::English);
        const HelpArt::Situation example = HelpArt::HelpExampleSituation();
        // A paragraph too many before the help of task 2 pushes it off its page.
        QString filler = QStringLiteral("<p>");
        // 120 sentences of 48 characters, 5760 in all.
        for (int i = 0; i < 120; ++i) {
            filler += QStringLiteral("An extra sentence that makes the page too long. ");
        }
        filler += QStringLiteral("</p>");
        // The filler goes in just before the paragraph that opens topic 2. That paragraph's own
        // page break stays behind the filler, so the overflow of the page before moves the heading
        // past page 4. The mark has to match the source to the letter.
        const qsizetype at = source.text.indexOf(QStringLiteral(
            "<p class=\"h1\" style=\"page-break-before: always\"><a name=\"topic2\">"));
        QVERIFY(at > 0);
        source.text.insert(at, filler);
        QStringList problems;
        // Given a list, the constructor reports its problems there and does not throw; the same
        // source without a list throws.
        HelpArt::HelpDocument drafted(source, example.working, TopicPages(), &problems);
        QVERIFY(
            problems.join('\n').contains(QStringLiteral("help topic 2 does not begin on page 4")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 HelpArt::HelpDocument(source, example.working, TopicPages()));
    }

    void anUnknownValueIsRefused() {
        HelpArt::HelpSource source = HelpArt::LanguageHelpSource(Language::Hungarian);
        // Were the name %mainFlow% no longer in the source, nothing would be replaced and no
        // exception would come, so this test also fails when the placeholder is renamed.
        source.text.replace(QStringLiteral("%mainFlow%"), QStringLiteral("%mainFlowRounded%"));
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            HelpArt::HelpDocument(source, HelpArt::HelpExampleSituation().working, TopicPages()));
    }

    // The article follows the spoken number, "az" before a vowel: egy, öt, ötven, ezer, but tíz,
    // tizenegy, kettőezer. The first digit alone does not decide it: 1 and 1000 take "az", 10, 11
    // and 16 take "a".
    void hungarianArticles_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("article");
        QTest::newRow("1") << 1 << "az";
        QTest::newRow("2") << 2 << "a";
        QTest::newRow("5") << 5 << "az";
        QTest::newRow("10") << 10 << "a";
        QTest::newRow("11") << 11 << "a";
        QTest::newRow("16") << 16 << "a";
        QTest::newRow("50") << 50 << "az";
        QTest::newRow("55") << 55 << "az";
        QTest::newRow("500") << 500 << "az";
        QTest::newRow("1000") << 1000 << "az";
        QTest::newRow("5000") << 5000 << "az";
        QTest::newRow("2000") << 2000 << "a";
    }
    void hungarianArticles() {
        QFETCH(int, number);
        QFETCH(QString, article);
        QCOMPARE(HelpArt::HungarianArticle(number), article);
    }
};

// The test class is declared in this source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestHelpDocuments)
#include "test_help_documents.moc"
