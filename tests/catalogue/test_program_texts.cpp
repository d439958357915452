// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own texts: every one stands in both languages, with the same blanks to fill
// in, in letters that the windows' code page holds; the run's language is that of the
// catalogue, decided by the first argument alone.

#include "catalogue/caption_catalogue.h"
#include "catalogue/program_texts.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QSet<QString> Placeholders(const QString& text) {
    QSet<QString> found;
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        found.insert(match.captured());
    }
    return found;
}

} // namespace

class TestProgramTexts : public QObject {
    Q_OBJECT

private slots:
    void everyTextInBothLanguages() {
        QCOMPARE(AllProgramTexts().size(), ProgramTextCount);
        for (int i = 0; i < ProgramTextCount; ++i) {
            const auto id = static_cast<ProgramText>(i);
            QCOMPARE(AllProgramTexts().count(id), 1);
            const QString hungarian = Text(id, RunLanguage::Hungarian);
            const QString english = Text(id, RunLanguage::English);
            const QByteArray which = QByteArray::number(i) + ": " + english.toUtf8();
            QVERIFY2(!hungarian.isEmpty() && !english.isEmpty(), which.constData());
            QVERIFY2(hungarian != english, which.constData());
            // A reason can be filled into either language alike.
            QVERIFY2(Placeholders(hungarian) == Placeholders(english), which.constData());
            // Shown in windows whose fonts use the Central European character set.
            QVERIFY2(CaptionCatalogue::Decode(CaptionCatalogue::Encode(hungarian)) == hungarian,
                     which.constData());
            QVERIFY2(CaptionCatalogue::Decode(CaptionCatalogue::Encode(english)) == english,
                     which.constData());
        }
    }

    // The run's language, as the catalogue's: exactly "English" first.
    void languageOfTheArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("english");
        QTest::newRow("none") << QStringList{"kalvoren"} << false;
        QTest::newRow("English") << QStringList{"kalvoren", "English"} << true;
        QTest::newRow("English, then a seed")
            << QStringList{"kalvoren", "English", "--seed", "5"} << true;
        QTest::newRow("English after a seed")
            << QStringList{"kalvoren", "--seed", "5", "English"} << false;
        QTest::newRow("lower case") << QStringList{"kalvoren", "english"} << false;
        QTest::newRow("Hungarian") << QStringList{"kalvoren", "Hungarian"} << false;
    }
    void languageOfTheArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, english);
        const RunLanguage expected = english ? RunLanguage::English : RunLanguage::Hungarian;
        QCOMPARE(LanguageOf(arguments), expected);
        // Loading the catalogue sets it, found or not.
        QTemporaryDir empty;
        QVERIFY(QDir::setCurrent(empty.path()));
        SetRunLanguage(english ? RunLanguage::Hungarian : RunLanguage::English);
        CaptionCatalogue catalogue;
        QVERIFY(!catalogue.Load(arguments));
        QCOMPARE(CurrentRunLanguage(), expected);
        QCOMPARE(Text(ProgramText::UnknownError),
                 english ? QStringLiteral("Unknown error.") : QStringLiteral("Ismeretlen hiba."));
        // A missing line is told in that language too.
        try {
            catalogue.Line(2);
            QFAIL("line 2 of an empty catalogue");
        } catch (const std::out_of_range& error) {
            QCOMPARE(QString::fromLocal8Bit(error.what()),
                     english ? QStringLiteral("Caption line 2 does not exist (the caption "
                                              "catalogue holds 0 lines).")
                             : QStringLiteral("A feliratok 2. sora nem létezik (a feliratfájl 0 "
                                              "sort tartalmaz)."));
        }
        SetRunLanguage(RunLanguage::Hungarian);
    }
};

QTEST_GUILESS_MAIN(TestProgramTexts)
#include "test_program_texts.moc"
