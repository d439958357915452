// SPDX-License-Identifier: GPL-3.0-or-later
// The caption catalogue: which file is chosen, how its bytes are cut into lines, what a
// missing file or line does, and that both shipped language files are complete and decode.

#include "catalogue/caption_catalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using ByteLines = QList<QByteArray>;

namespace {

// Lines the program never reads; the files may hold comments there.
const QList<int> kUnreadLines{0, 1, 19, 20, 27, 28, 29, 56, 57, 61, 62, 63, 78, 79, 80};
// The finish window's message has an empty second line by design.
constexpr int kEmptyMessageLine = 83;

QByteArray NumberedLines(int count, const QByteArray& lineEnd, bool finalLineEnd) {
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        text += "line " + QByteArray::number(i);
        if (i + 1 < count || finalLineEnd) {
            text += lineEnd;
        }
    }
    return text;
}

// The expected result for NumberedLines with the same count. It takes no line end argument because
// the split lines must come out alike whichever end is used.
ByteLines NumberedList(int count) {
    ByteLines lines;
    for (int i = 0; i < count; ++i) {
        lines << "line " + QByteArray::number(i);
    }
    return lines;
}

// Creates the file or truncates an existing one. False means that the open failed or fewer bytes
// were accepted than given. The file closes when the QFile goes out of scope, so a caller can read
// it back straight away. The folder has to exist already.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Tests that need only bytes or strings call the static functions SplitLines, FileFor, Decode and
// Encode directly. The loading tests write small files into a temporary folder of their own, and
// the last two pairs read the real language files from KALVOREN_RES_DIR. No state is kept in the
// class, so the tests do not depend on their order.
class TestCaptionCatalogue : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: it runs splitLines_data first and then calls splitLines
    // once for each row. Renaming one of a pair without the other breaks the link.
    void splitLines_data();
    void splitLines();
    void fileFor_data();
    void fileFor();
    void loadUsesCurrentDirectory();
    void missingFileLeavesEmptyCatalogue();
    void loadFileReplacesEarlierLines();
    void missingLineThrows();
    void substitutedReplacesEveryHash();
    void decodesCodePage1250_data();
    void decodesCodePage1250();
    void encodeRoundTrip();
    void shippedFiles_data();
    void shippedFiles();
    void hungarianKeepsWindowTexts_data();
    void hungarianKeepsWindowTexts();
};

// The column names and types must match the QFETCH lines in splitLines, which look the values up
// by name at run time.
void TestCaptionCatalogue::splitLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ByteLines>("lines");

    QTest::newRow("LF") << QByteArray("a\nb\nc") << ByteLines{"a", "b", "c"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc") << ByteLines{"a", "b", "c"};
    QTest::newRow("CR alone") << QByteArray("a\rb\rc") << ByteLines{"a", "b", "c"};
    // All three line ends in one text: CR LF ends "a", LF ends "b", a lone CR ends "c", and the
    // closing CR LF ends "d" without adding a fifth, empty line.
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd\r\n") << ByteLines{"a", "b", "c", "d"};
    // Only CR followed by LF counts as one end. Here LF ends "a", then the CR ends an empty line,
    // and "b" is the third.
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << ByteLines{"a", "", "b"};
    // The first CR ends "a" by itself because no LF follows it directly. The second CR pairs with
    // the LF and ends an empty line.
    QTest::newRow("CR CR LF is two line ends") << QByteArray("a\r\r\nb") << ByteLines{"a", "", "b"};
    QTest::newRow("final LF makes no extra line") << QByteArray("a\nb\n") << ByteLines{"a", "b"};
    QTest::newRow("final CR LF makes no extra line")
        << QByteArray("a\r\nb\r\n") << ByteLines{"a", "b"};
    QTest::newRow("final CR makes no extra line") << QByteArray("a\rb\r") << ByteLines{"a", "b"};
    QTest::newRow("empty lines kept")
        << QByteArray("a\r\n\r\n\r\nb") << ByteLines{"a", "", "", "b"};
    QTest::newRow("empty first line") << QByteArray("\r\nb") << ByteLines{"", "b"};
    // The first CR LF ends "a" and the second ends an empty line, which counts. Just the nothing
    // after the last line end is not a line.
    QTest::newRow("empty last line before final end")
        << QByteArray("a\r\n\r\n") << ByteLines{"a", ""};
    QTest::newRow("only a line end") << QByteArray("\r\n") << ByteLines{""};
    // The lengths are given because a QByteArray built from a plain literal would stop at the NUL,
    // and the bytes after it would never reach SplitLines.
    QTest::newRow("NUL ends the text")
        << QByteArray("a\r\nb", 4) + QByteArray("\0c\r\nd", 5) << ByteLines{"a", "b"};
    QTest::newRow("NUL right after a line end")
        << QByteArray("a\r\n", 3) + QByteArray("\0b", 2) << ByteLines{"a"};
    // The CR has already ended "a" when the NUL stops the reading, so the LF behind the NUL
    // neither joins the CR nor starts a new line.
    QTest::newRow("NUL between CR and LF")
        << QByteArray("a\r", 2) + QByteArray("\0\nb", 3) << ByteLines{"a"};
    // No line end and no character comes before the NUL, so the result is an empty list, not a
    // list with one empty line.
    QTest::newRow("NUL first") << QByteArray("\0a\r\nb", 5) << ByteLines{};
    QTest::newRow("empty file") << QByteArray() << ByteLines{};
    // The three BOM bytes, the tab and the blanks must survive as content. Later checks rely on
    // blanks at the start and end of a line being kept.
    QTest::newRow("no trimming, no BOM handling")
        << QByteArray("\xEF\xBB\xBF a \t\r\n  ") << ByteLines{"\xEF\xBB\xBF a \t", "  "};
    // This row and the next hold the same 89 lines, numbered 0 to 88, and must give the same list
    // whether or not the last line is ended.
    QTest::newRow("89 lines, final line end")
        << NumberedLines(89, "\r\n", true) << NumberedList(89);
    QTest::newRow("89 lines, no final line end")
        << NumberedLines(89, "\r\n", false) << NumberedList(89);
    QTest::newRow("89 lines, LF only") << NumberedLines(89, "\n", true) << NumberedList(89);
}

void TestCaptionCatalogue::splitLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(ByteLines, lines);
    QCOMPARE(CaptionCatalogue::SplitLines(bytes), lines);
}

// Just the argument at index 1 is looked at, index 0 being the program name, and it has to equal
// "English" exactly. In the rows below, any other value, or none, selects the Hungarian file.
void TestCaptionCatalogue::fileFor_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("file");

    const QString hu = QStringLiteral("/home/student/run/res/captions_hu.txt");
    const QString en = QStringLiteral("/home/student/run/res/captions_en.txt");
    const QString dir = QStringLiteral("/home/student/run");
    QTest::newRow("no argument") << QStringList{"kalvoren"} << dir << hu;
    // An empty list has neither index 0 nor index 1, so FileFor has to check the length before it
    // looks at an argument.
    QTest::newRow("no program name either") << QStringList{} << dir << hu;
    QTest::newRow("English") << QStringList{"kalvoren", "English"} << dir << en;
    QTest::newRow("english") << QStringList{"kalvoren", "english"} << dir << hu;
    QTest::newRow("ENGLISH") << QStringList{"kalvoren", "ENGLISH"} << dir << hu;
    QTest::newRow("English2") << QStringList{"kalvoren", "English2"} << dir << hu;
    QTest::newRow("blank after English") << QStringList{"kalvoren", "English "} << dir << hu;
    QTest::newRow("empty first argument") << QStringList{"kalvoren", ""} << dir << hu;
    QTest::newRow("English with further arguments")
        << QStringList{"kalvoren", "English", "--seed", "5"} << dir << en;
    QTest::newRow("English only as second argument")
        << QStringList{"kalvoren", "--seed", "English"} << dir << hu;
    QTest::newRow("trailing separator dropped")
        << QStringList{"kalvoren", "English"} << QStringLiteral("/home/student/run/") << en;
    // The root path consists of its separator alone, and the result must still begin with a single
    // slash, not two.
    QTest::newRow("root directory")
        << QStringList{"kalvoren"} << QStringLiteral("/") << QStringLiteral("/res/captions_hu.txt");
}

void TestCaptionCatalogue::fileFor() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, directory);
    QFETCH(QString, file);
    QCOMPARE(CaptionCatalogue::FileFor(arguments, directory), file);
}

// Load is given only the arguments, so the test must change the current directory to steer it to
// the temporary files. That setting belongs to the whole process and would leak into later tests
// if it were not put back.
void TestCaptionCatalogue::loadUsesCurrentDirectory() {
    QTemporaryDir run;
    QVERIFY(run.isValid());
    QVERIFY(QDir(run.path()).mkdir(QStringLiteral("res")));
    QVERIFY(WriteFile(run.filePath(QStringLiteral("res/captions_hu.txt")), "hu0\r\nhu1\r\n"));
    // The English file has three lines and the Hungarian two, with different text and line ends,
    // so the counts and contents below show which one was read.
    QVERIFY(WriteFile(run.filePath(QStringLiteral("res/captions_en.txt")), "en0\nen1\nen2"));

    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(run.path()));
    // Results are collected in variables and checked only after the directory is restored. A
    // failing QVERIFY leaves the function at once and would skip the restoring line.
    CaptionCatalogue catalogue;
    const bool english = catalogue.Load({"kalvoren", "English"});
    // Bytes throws for a missing line, and an exception here would also skip the restoring. The
    // count is tested first, so a failed load shows up as an empty value in the comparison below.
    const QByteArray englishLine = catalogue.Count() > 2 ? catalogue.Bytes(2) : QByteArray();
    // The lower-case word selects the Hungarian file. Loading into the same object also shows that
    // the second load replaces the three English lines, since the count must be 2 and not 5.
    const bool hungarian = catalogue.Load({"kalvoren", "english"});
    const int hungarianCount = catalogue.Count();
    QDir::setCurrent(before);

    QVERIFY(english);
    QCOMPARE(englishLine, QByteArray("en2"));
    QVERIFY(hungarian);
    QCOMPARE(hungarianCount, 2);
    QCOMPARE(catalogue.Bytes(1), QByteArray("hu1"));
}

// The temporary folder stays empty, so there is no res folder to find. The load must report this
// by returning false, and the exception comes only when a line is asked for.
void TestCaptionCatalogue::missingFileLeavesEmptyCatalogue() {
    QTemporaryDir run;
    QVERIFY(run.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(run.path()));
    CaptionCatalogue catalogue;
    const bool loaded = catalogue.Load({"kalvoren"});
    QDir::setCurrent(before);

    QVERIFY(!loaded);
    QCOMPARE(catalogue.Count(), 0);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, catalogue.Bytes(2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, catalogue.Line(3));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, catalogue.Substituted(21, 1));
}

void TestCaptionCatalogue::loadFileReplacesEarlierLines() {
    QTemporaryDir run;
    QVERIFY(run.isValid());
    const QString path = run.filePath(QStringLiteral("captions.txt"));
    QVERIFY(WriteFile(path, "a\r\nb\r\nc\r\n"));
    CaptionCatalogue catalogue;
    QVERIFY(catalogue.LoadFile(path));
    // Three lines have to be present first, otherwise the count of 0 after the failed load would
    // prove nothing.
    QCOMPARE(catalogue.Count(), 3);

    // A failed load must not leave the lines of an earlier file behind.
    QVERIFY(!catalogue.LoadFile(run.filePath(QStringLiteral("absent.txt"))));
    QCOMPARE(catalogue.Count(), 0);
    // A directory is no catalogue file.
    QVERIFY(!catalogue.LoadFile(run.path()));
    QCOMPARE(catalogue.Count(), 0);
}

// With 89 lines the valid numbers are 0 to 88, so 89 and -1 are the nearest ones outside on either
// side.
void TestCaptionCatalogue::missingLineThrows() {
    QTemporaryDir run;
    QVERIFY(run.isValid());
    const QString path = run.filePath(QStringLiteral("captions.txt"));
    QVERIFY(WriteFile(path, NumberedLines(89, "\r\n", false)));
    CaptionCatalogue catalogue;
    QVERIFY(catalogue.LoadFile(path));
    QCOMPARE(catalogue.Count(), 89);
    QCOMPARE(catalogue.Line(88), QStringLiteral("line 88"));
    QCOMPARE(catalogue.Line(0), QStringLiteral("line 0"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, catalogue.Line(89));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, catalogue.Bytes(-1));

    // The error box shows the message, so it has to say which line was missing.
    try {
        catalogue.Bytes(120);
        // Reached only when Bytes returned normally, so a missing exception fails the test instead
        // of passing unnoticed.
        QFAIL("line 120 should not exist");
    } catch (const std::out_of_range& error) {
        QVERIFY2(QByteArray(error.what()).contains("120"), error.what());
    }
}

void TestCaptionCatalogue::substitutedReplacesEveryHash() {
    QTemporaryDir run;
    QVERIFY(run.isValid());
    const QString path = run.filePath(QStringLiteral("captions.txt"));
    // In code page 1250 the last line's bytes FA, 67 and F3 are "ú", "g" and "ó". That line shows
    // that Substituted decodes the text as well as filling in the number.
    QVERIFY(WriteFile(path, "#. feladat\r\n#. feladat (#/3)\r\nnincs jel\r\n"
                            "S\xFA\x67\xF3 - #. feladat\r\n"));
    CaptionCatalogue catalogue;
    QVERIFY(catalogue.LoadFile(path));
    QCOMPARE(catalogue.Substituted(0, 1), QStringLiteral("1. feladat"));
    // Both placeholders take the number while the literal 3 stays: "#. feladat (#/3)" with 3
    // becomes "3. feladat (3/3)".
    QCOMPARE(catalogue.Substituted(1, 3), QStringLiteral("3. feladat (3/3)"));
    QCOMPARE(catalogue.Substituted(2, 2), QStringLiteral("nincs jel"));
    QCOMPARE(catalogue.Substituted(3, 2), QStringLiteral("Súgó - 2. feladat"));
    // The stored bytes keep their placeholders for the next user.
    QCOMPARE(catalogue.Bytes(1), QByteArray("#. feladat (#/3)"));
}

// Each row is checked in both directions, so it must be a pair in which the bytes give the text
// and the text gives exactly those bytes.
void TestCaptionCatalogue::decodesCodePage1250_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Latin-1 has "õ" at F5 and "û" at FB, so these rows fail if the bytes are decoded as Latin-1
    // instead of code page 1250.
    QTest::newRow("o double acute") << QByteArray("\xF5") << QStringLiteral("ő");
    QTest::newRow("u double acute") << QByteArray("\xFB") << QStringLiteral("ű");
    QTest::newRow("capital O double acute") << QByteArray("\xD5") << QStringLiteral("Ő");
    QTest::newRow("capital U double acute") << QByteArray("\xDB") << QStringLiteral("Ű");
    QTest::newRow("the name filter's 18 letters")
        << QByteArray("\xC1\xC9\xCD\xD3\xD5\xD6\xDA\xDB\xDC\xE1\xE9\xED\xF3\xF5\xF6\xFA\xFB\xFC")
        << QStringLiteral("ÁÉÍÓŐÖÚŰÜáéíóőöúűü");
    QTest::newRow("word") << QByteArray("Ford\xEDt\xE1s \xE9s t\xFBr\xE9s")
                          << QStringLiteral("Fordítás és tűrés");
    QTest::newRow("not Latin-1: 0x8A is S caron") << QByteArray("\x8A") << QStringLiteral("Š");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestCaptionCatalogue::decodesCodePage1250() {
    // Checked first so that a missing converter is reported as such and not as a puzzling
    // difference in the text.
    QVERIFY(CaptionCatalogue::ConverterAvailable());
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(CaptionCatalogue::Decode(bytes), text);
    QCOMPARE(CaptionCatalogue::Encode(text), bytes);
}

void TestCaptionCatalogue::encodeRoundTrip() {
    // Every byte that code page 1250 defines comes back unchanged.
    QByteArray all;
    // Of the 224 codes from 20 to FF hexadecimal, six are skipped below, which leaves 218 bytes to
    // convert.
    for (int code = 0x20; code < 0x100; ++code) {
        if (code == 0x7F || code == 0x81 || code == 0x83 || code == 0x88 || code == 0x90 ||
            code == 0x98) {
            continue; // DEL and the five codes the code page leaves undefined
        }
        all.append(static_cast<char>(code));
    }
    const QString text = CaptionCatalogue::Decode(all);
    // One byte must give one UTF-16 unit. The size check catches dropped or merged bytes, and the
    // next one catches bytes that were replaced because they could not be decoded.
    QCOMPARE(text.size(), all.size());
    QVERIFY(!text.contains(QChar::ReplacementCharacter));
    QCOMPARE(CaptionCatalogue::Encode(text), all);

    // The completion code takes the codes of a typed name.
    QCOMPARE(CaptionCatalogue::Encode(QStringLiteral("Éva Őri")).toHex().toUpper(),
             QByteArray("C9766120D57269"));
}

void TestCaptionCatalogue::shippedFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("Hungarian") << QStringLiteral(KALVOREN_RES_DIR "/captions_hu.txt")
                               << QStringLiteral("_hu");
    QTest::newRow("English") << QStringLiteral(KALVOREN_RES_DIR "/captions_en.txt")
                             << QStringLiteral("_en");
}

// Looks at the raw bytes first, since a stray NUL or control would distort what the catalogue
// later shows, and then loads the same file through CaptionCatalogue to check single lines.
void TestCaptionCatalogue::shippedFiles() {
    QFETCH(QString, file);
    QFETCH(QString, suffix);

    QFile raw(file);
    QVERIFY2(raw.open(QIODevice::ReadOnly), qPrintable(file));
    const QByteArray bytes = raw.readAll();
    QVERIFY2(!bytes.contains('\0'), "a NUL byte would cut the catalogue short");
    // Every byte is a character of code page 1250 that shows: no controls besides the
    // line ends, none of the undefined codes (which decode to C1 controls).
    const QString decoded = CaptionCatalogue::Decode(bytes);
    // The decoded position doubles as the byte offset because the code page has one byte per
    // character. That is why the failure message can take the offending byte from bytes.at(i).
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const char16_t c = decoded.at(i).unicode();
        const bool lineEnd = c == u'\r' || c == u'\n';
        // A tab is below 20 hexadecimal and counts as a control too, so a file with tabs fails
        // here.
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        QVERIFY2(
            lineEnd || (!control && c != 0xFFFD),
            qPrintable(QStringLiteral("byte %1 at offset %2")
                           .arg(static_cast<unsigned char>(bytes.at(i)), 2, 16, QLatin1Char('0'))
                           .arg(i)));
    }
    QCOMPARE(CaptionCatalogue::Encode(decoded), bytes);

    CaptionCatalogue catalogue;
    QVERIFY(catalogue.LoadFile(file));
    QVERIFY2(catalogue.Count() >= 89, qPrintable(QString::number(catalogue.Count())));
    // This also catches two language files that were swapped, which the checks for filled lines
    // would not notice.
    QCOMPARE(catalogue.Line(2), suffix);
    for (int line = 2; line <= 88; ++line) {
        if (kUnreadLines.contains(line)) {
            continue;
        }
        if (line == kEmptyMessageLine) {
            QVERIFY2(catalogue.Bytes(line).isEmpty(), "the message's second line is empty");
            continue;
        }
        // Trimming first means that a line made only of blanks counts as empty as well.
        QVERIFY2(!catalogue.Bytes(line).trimmed().isEmpty(),
                 qPrintable(QStringLiteral("line %1 is empty").arg(line)));
    }
    // The words a screen reader says that no heading holds (main_window/accessible_texts.h).
    QVERIFY2(catalogue.Count() >= 96, qPrintable(QString::number(catalogue.Count())));
    for (int line = 89; line <= 95; ++line) {
        QVERIFY2(!catalogue.Line(line).trimmed().isEmpty(),
                 qPrintable(QStringLiteral("line %1 is empty").arg(line)));
    }
    // These three captions need their placeholder: a translation that loses the "#" would still
    // load, but Substituted would have nowhere to put the number.
    QVERIFY(catalogue.Line(89).contains(QLatin1Char('#')));
    QVERIFY(catalogue.Line(21).contains(QLatin1Char('#')));
    QVERIFY(catalogue.Line(72).contains(QLatin1Char('#')));
    // The finish window's message starts with the blanks that centre its first line and
    // its last line keeps its final blank.
    QVERIFY(catalogue.Line(82).startsWith(QString(35, QLatin1Char(' '))));
    // Index 35 is the 36th character. Together with the check above, this fixes the indent at
    // exactly 35 blanks, where a longer one would pass the first check alone.
    QVERIFY(catalogue.Line(82).at(35) != QLatin1Char(' '));
    QVERIFY(catalogue.Line(85).endsWith(QLatin1Char(' ')));
    // Block captions are "ordinal blank word": neither part may bring its own blank.
    for (int line : {22, 23, 66, 68, 70}) {
        QCOMPARE(catalogue.Line(line), catalogue.Line(line).trimmed());
    }
}

void TestCaptionCatalogue::hungarianKeepsWindowTexts_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    // The windows carry these Hungarian texts in their design; the Hungarian file repeats them.
    const QList<std::pair<int, QString>> texts{
        {3, QStringLiteral("Kalvoren - Számítógépes feladat")},
        {6, QStringLiteral("Bejelentkezés")},
        {9, QStringLiteral("A közúti járműforgalom szimulációja")},
        {10, QStringLiteral("Jogszabállyal irányított csomópont")},
        {11, QStringLiteral("forgalomlebonyolódásának vizsgálata")},
        {12, QStringLiteral(" Válassza ki a feladat típusát! ")},
        {13, QStringLiteral("Gyakorlás")},
        {14, QStringLiteral("Tantermi gyakorlat")},
        {15, QStringLiteral("Kérjük, adja meg nevét és Neptun-kódját!")},
        {16, QStringLiteral("Név:")},
        {17, QStringLiteral("Neptun-kód:")},
        {18, QStringLiteral("Összesített hibázások száma:")},
        {21, QStringLiteral("#. feladat")},
        {58, QStringLiteral("Ebben a feladatban az átlagos követési időköz-értékeket kerekítés "
                            "nélkül, minden tizedesjeggyel, a forgalomnagyságokat pedig – a "
                            "kerekítetlen követési időközökből számolva – 2 tizedesre kerekítve "
                            "kell megadni.")},
        {66, QStringLiteral("Első")},
        {73, QStringLiteral("A feladatról")},
        {76, QStringLiteral("Következő feladat")},
        {77, QStringLiteral("Rólunk")},
        {81, QStringLiteral("Feladat befejezése")},
        {82, QString(35, QLatin1Char(' ')) +
                 QStringLiteral("Gratulálunk! Sikeresen megoldotta a feladatot.")},
        {83, QString()},
        {84, QStringLiteral("Kérjük, hogy a panelen látható számsort MINDENKÉPPEN írja le!")},
        {85, QStringLiteral("Ezzel a kóddal tudja igazolni oktatójának, hogy a feladatot "
                            "sikeresen megoldotta. ")},
        {86, QStringLiteral("A feladat megoldása ennyi időt vett igénybe:")},
        {87, QStringLiteral("A kódot leírtam, kilépek")},
    };
    for (const auto& [line, text] : texts) {
        QTest::addRow("line %d", line) << line << text;
    }
}

void TestCaptionCatalogue::hungarianKeepsWindowTexts() {
    QFETCH(int, line);
    QFETCH(QString, text);
    CaptionCatalogue catalogue;
    QVERIFY(catalogue.LoadFile(QStringLiteral(KALVOREN_RES_DIR "/captions_hu.txt")));
    QCOMPARE(catalogue.Line(line), text);
}

// Sets up a QCoreApplication without the GUI part, so these tests run without a display. The moc
// file is included afterwards because the Q_OBJECT class is defined in this source file and has no
// header.
QTEST_GUILESS_MAIN(TestCaptionCatalogue)
#include "test_caption_catalogue.moc"
