// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the end of a run without any window: the mistake summary, the letters after
// the name's first blank, the completion code with its decoding, and the time text.

#include "completion_code/completion_code.h"
#include "completion_code/time_text.h"

#include <QLocale>
#include <QTest>

using Completion::MistakeArray;

// QTest stores the values of data rows through QMetaType, so the array type is declared to it
// before any column can hold one. The macro has to stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(MistakeArray)

namespace {
// All durations are in milliseconds. Being qint64, these constants make products such as 13 *
// kHour qint64 as well, which is the type of the column they are put into.
constexpr qint64 kSecond = 1000;
constexpr qint64 kMinute = 60 * kSecond;
constexpr qint64 kHour = 60 * kMinute;
} // namespace

// QTest pairs slots by name: it calls a slot ending in _data first, then runs the slot of the same
// name without the ending once for each row. Renaming one of a pair without the other leaves the
// test without its rows. miscopiedDigits has no such partner and makes its cases itself.
class TestCompletionCode : public QObject {
    Q_OBJECT

private slots:
    void mistakeSummary_data();
    void mistakeSummary();

    void secondWordLetters_data();
    void secondWordLetters();

    void completionCode_data();
    void completionCode();

    void decodingRejects_data();
    void decodingRejects();
    void miscopiedDigits();

    void codePage1250_data();
    void codePage1250();

    void durationText_data();
    void durationText();
    void durationInTheLocalesOwnFormat_data();
    void durationInTheLocalesOwnFormat();
};

void TestCompletionCode::mistakeSummary_data() {
    QTest::addColumn<QString>("line88");
    QTest::addColumn<QString>("line23");
    QTest::addColumn<MistakeArray>("mistakes");
    QTest::addColumn<QString>("summary");

    // The nine counters are taken in threes: 0,1,0 then 2,0,0 then 0,0,3 become 0-1-0, 2-0-0 and
    // 0-0-3.
    QTest::newRow("example") << "L88"
                             << "L23" << MistakeArray{0, 1, 0, 2, 0, 0, 0, 0, 3}
                             << "L881.L23 0-1-0; 2.L23 2-0-0; 3.L23 0-0-3.";
    QTest::newRow("Hungarian texts")
        << "Hibák száma feladatonként: "
        << "blokk" << MistakeArray{}
        << "Hibák száma feladatonként: 1.blokk 0-0-0; 2.blokk 0-0-0; 3.blokk 0-0-0.";
    QTest::newRow("highest counters") << "M: "
                                      << "block" << MistakeArray{9, 15, 5, 9, 15, 5, 9, 15, 5}
                                      << "M: 1.block 9-15-5; 2.block 9-15-5; 3.block 9-15-5.";
    // The summary field holds 200 characters: a long line 88 pushes the end out.
    const QString long88(180, u'x');
    QTest::newRow("cut to 200") << long88 << "block" << MistakeArray{1, 2, 3, 4, 5, 6, 7, 8, 9}
                                << long88 + "1.block 1-2-3; 2.blo";
    QTest::newRow("line 88 alone is too long")
        << QString(250, u'y') << "block" << MistakeArray{} << QString(200, u'y');
}

void TestCompletionCode::mistakeSummary() {
    QFETCH(QString, line88);
    QFETCH(QString, line23);
    QFETCH(MistakeArray, mistakes);
    QFETCH(QString, summary);
    QCOMPARE(Completion::MistakeSummary(line88, line23, mistakes), summary);
}

// The result is at most two characters, taken right after the first blank. A name without a blank
// is treated as if it began there, so its own first two letters come back; near the end of the
// name fewer than two, or none, are left.
void TestCompletionCode::secondWordLetters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("letters");
    QTest::newRow("two words") << "Abcd Efgh"
                               << "Ef";
    QTest::newRow("no blank: the name's first two") << "Abcdefg"
                                                    << "Ab";
    QTest::newRow("blank last") << "Abcdef "
                                << "";
    QTest::newRow("blank next to last") << "Abcde f"
                                        << "f";
    QTest::newRow("blank first") << " Abcdef"
                                 << "Ab";
    // Only the first blank counts as the separator. The second one is an ordinary character of the
    // result, so blanks must not be trimmed or merged before this step.
    QTest::newRow("two blanks") << "Ab  Cdef"
                                << " C";
    QTest::newRow("three words: after the first blank") << "Kovács Ábel Péter"
                                                        << "Áb";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCompletionCode::secondWordLetters() {
    QFETCH(QString, name);
    QFETCH(QString, letters);
    QCOMPARE(Completion::SecondWordLetters(name), letters);
}

// The 21 digits are six characters of two hexadecimal digits each in code page 1250, with the nine
// counters of one digit each set between them. In order: name 1, task 1, name 2, tasks 2 and 3,
// after-blank 1, task 4, after-blank 2, tasks 5 and 6, Neptun 1, task 7, Neptun 2, tasks 8 and 9.
void TestCompletionCode::completionCode_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("neptun");
    QTest::addColumn<MistakeArray>("mistakes");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("nameStart");
    QTest::addColumn<QString>("secondWord");

    // Split into its 15 pieces the code reads 41 0 62 1 0 45 2 66 0 0 58 0 31 0 3: A, b, E, f, X
    // and 1 as character codes, with the counters 0 1 0 2 0 0 0 0 3 between them.
    QTest::newRow("example") << "Abcd Efgh"
                             << "X1Y2Z3" << MistakeArray{0, 1, 0, 2, 0, 0, 0, 0, 3}
                             << "410621045266005803103"
                             << "Ab"
                             << "Ef";
    QTest::newRow("no blank: pieces 6 and 8 repeat 1 and 3")
        << "Abcdefg"
        << "ABC123" << MistakeArray{} << "410620041062004104200"
        << "Ab"
        << "Ab";
    // A character that does not exist is written as 00, which keeps each later piece at its fixed
    // position. Here it reads 41 1 62 2 3 00 4 00 5 0 51 0 57 1 2, and the decoder turns the two
    // 00 pieces into an empty second word.
    QTest::newRow("final blank: pieces 6 and 8 are 00")
        << "Abcdef "
        << "QWE987" << MistakeArray{1, 2, 3, 4, 5, 0, 0, 1, 2} << "411622300400505105712"
        << "Ab"
        << "";
    // With a single letter after the blank, only the second of the two after-blank pieces is 00:
    // 66, then task 4, then 00.
    QTest::newRow("blank next to last") << "Abcde f"
                                        << "MNO456" << MistakeArray{} << "410620066000004D04E00"
                                        << "Ab"
                                        << "f";
    // A blank is a character like the others here: it gives 20 as the first piece, and decoding
    // must return it in the name's start, not trim it.
    QTest::newRow("leading blank: code 20 first")
        << " Abcdef"
        << "Z9Y8X7" << MistakeArray{0, 0, 1, 0, 0, 1, 0, 0, 1} << "200410141062015A03901"
        << " A"
        << "Ab";
    QTest::newRow("two blanks") << "Ab  Cdef"
                                << "R2D2C3" << MistakeArray{1, 0, 0, 0, 0, 0, 0, 0, 0}
                                << "411620020043005203200"
                                << "Ab"
                                << " C";
    // The accented letters are single bytes of code page 1250, not Unicode values: ő is U+0151,
    // which would not fit into two digits, but its byte there is F5.
    QTest::newRow("accented: É C9, ő F5")
        << "Éva őrsi"
        << "AB12CD" << MistakeArray{3, 0, 0, 0, 7, 0, 0, 0, 5} << "C937600F5072704104205"
        << "Év"
        << "őr";
    QTest::newRow("accented capitals") << "Ödön Űrhajós"
                                       << "AE0000" << MistakeArray{} << "D606400DB072004104500"
                                       << "Öd"
                                       << "Űr";
    // These are the largest counters the decoder accepts for the kinds 1, 2 and 3. 15 is also the
    // most that one hexadecimal digit can hold, so kind 2 has no value above its limit to refuse.
    QTest::newRow("highest counters 9, F, 5")
        << "Kiss Anna"
        << "KA0001" << MistakeArray{9, 15, 5, 9, 15, 5, 9, 15, 5} << "4B969F54196EF54B941F5"
        << "Ki"
        << "An";
}

void TestCompletionCode::completionCode() {
    QFETCH(QString, name);
    QFETCH(QString, neptun);
    QFETCH(MistakeArray, mistakes);
    QFETCH(QString, code);
    QFETCH(QString, nameStart);
    QFETCH(QString, secondWord);

    // The builder is given the second word's letters ready made, so this line also ties it to
    // SecondWordLetters: a change in how the blank is found shows up in the codes expected here.
    const QString built = Completion::BuildCompletionCode(name, Completion::SecondWordLetters(name),
                                                          neptun, mistakes);
    QCOMPARE(built, code);
    QCOMPARE(built.size(), Completion::CodeLength);

    // The instructor's decoding gives back what the code carries, in either letter case.
    for (const QString& written : {code, code.toLower()}) {
        const Completion::DecodedCode decoded = Completion::DecodeCompletionCode(written);
        QVERIFY2(decoded.valid, qPrintable(decoded.reason));
        QVERIFY(decoded.reason.isEmpty());
        QCOMPARE(decoded.nameStart, nameStart);
        QCOMPARE(decoded.secondWord, secondWord);
        QCOMPARE(decoded.neptunStart, neptun.left(2));
        QCOMPARE(decoded.mistakes, mistakes);
        // Each block's total is the sum of its three counters. In the first row the blocks 0,1,0
        // and 2,0,0 and 0,0,3 give 1, 2 and 3.
        for (std::size_t b = 0; b < 3; ++b) {
            QCOMPARE(decoded.blockTotals[b],
                     mistakes[b * 3] + mistakes[b * 3 + 1] + mistakes[b * 3 + 2]);
        }
        // The identity read from the digits must equal the one computed from the full name and
        // Neptun code, since that is how a code can be matched to a person although it carries
        // only six characters.
        QVERIFY(decoded.identity == Completion::IdentityOf(name, neptun));
    }
}

// The rows come in two groups. Where readable is false, the length or a digit is wrong; where it
// is true, the digits could be read but a counter or a character is one that no run gives. The
// reason is compared word for word, so rewording a message means changing its row.
void TestCompletionCode::decodingRejects_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("reason");

    QTest::newRow("empty") << "" << false << "has 0 characters, a completion code has 21";
    QTest::newRow("one digit short")
        << "41062104526600580310" << false << "has 20 characters, a completion code has 21";
    QTest::newRow("one digit more")
        << "4106210452660058031033" << false << "has 22 characters, a completion code has 21";
    // Both faults are told, joined by "; ", and the stray blank is named by its place counted from
    // 1. The blank is not skipped, so a code written in groups is refused.
    QTest::newRow("blank inside")
        << "4106 21045266005803103" << false
        << "has 22 characters, a completion code has 21; character 5 (a blank) is not a "
           "hexadecimal digit";
    QTest::newRow("letter O for 0")
        << "41O621045266005803103" << false << "character 3 ('O') is not a hexadecimal digit";
    // A character that cannot be printed is shown by its code point alone, unlike the quoted 'O'
    // above.
    QTest::newRow("control character") << QString("41062104526600580310") + QChar(7) << false
                                       << "character 21 (U+0007) is not a hexadecimal digit";
    // U+0663 is a digit to Unicode, so a test such as QChar::isDigit would let it through; only
    // the hexadecimal digits of ASCII count.
    QTest::newRow("Arabic-Indic digit") << QString("41062104526600580310") + QChar(0x0663) << false
                                        << "character 21 ('٣') is not a hexadecimal digit";
    // The kind of a task is its place within its block: tasks 1, 4 and 7 are kind 1, and 3, 6 and
    // 9 kind 3. The third digit is task 1, and A is 10, one above the limit of 9.
    QTest::newRow("kind 1 above 9") << "41A621045266005803103" << true
                                    << "task 1 shows 10 mistakes; an exercise of kind 1 allows at "
                                       "most 9";
    QTest::newRow("kind 3 above 5") << "410621645266005803103" << true
                                    << "task 3 shows 6 mistakes; an exercise of kind 3 allows at "
                                       "most 5";
    // Checking goes on after the first bad counter, so the reason lists every one found, in task
    // order. F is 15, which only kind 2 may have.
    QTest::newRow("tasks 7 and 9 too high")
        << "4106210452660058F310F" << true
        << "task 7 shows 15 mistakes; an exercise of kind 1 allows at most 9; task 9 shows 15 "
           "mistakes; an exercise of kind 3 allows at most 5";
    // 00 means no character. That is accepted in the pieces after the blank, as for a name ending
    // in one, but this piece must be filled.
    QTest::newRow("no first name character")
        << "000621045266005803103" << true
        << "the name's first character (positions 1-2) is missing (00)";
    QTest::newRow("no Neptun second character")
        << "410621045266005800003" << true
        << "the Neptun code's second character (positions 18-19) is missing (00)";
    // The letters after the blank are filled from the left, so the builder can give 66 then 00, or
    // 00 twice, but not 00 followed by a letter as here.
    QTest::newRow("second after-blank letter without the first")
        << "410621000266005803103" << true
        << "the first character after the name's first blank (positions 8-9) is missing (00)";
    QTest::newRow("control code in the name")
        << "1F0621045266005803103" << true
        << "the name's first character (positions 1-2) has the code 1F (U+001F), which the name "
           "field does not take";
    QTest::newRow("code 81, unassigned in code page 1250")
        << "410621045266005808103" << true
        << "the Neptun code's second character (positions 18-19) has the code 81 (U+0081), "
           "which the Neptun code field does not take";
    // One digit miscopied: characters code page 1250 holds but no sign-in field gives.
    QTest::newRow("a colon in the Neptun code")
        << "410621045266005803A03" << true
        << "the Neptun code's second character (positions 18-19) has the code 3A (':'), which "
           "the Neptun code field does not take";
    QTest::newRow("a small letter in the Neptun code")
        << "410621045266007803103" << true
        << "the Neptun code's first character (positions 15-16) has the code 78 ('x'), which the "
           "Neptun code field does not take";
    QTest::newRow("a caron for the name's first letter")
        << "A10621045266005803103" << true
        << "the name's first character (positions 1-2) has the code A1 ('ˇ'), which the name "
           "field does not take";
    QTest::newRow("a digit after the blank")
        << "410621035266005803103" << true
        << "the first character after the name's first blank (positions 8-9) has the code 35 "
           "('5'), which the name field does not take";
    // Code page 1250 has this letter, so being in the code page is not enough: the decoder holds
    // the name to the letters its field takes.
    QTest::newRow("a Czech letter, outside the 18")
        << "4106210452F8005803103" << true
        << "the second character after the name's first blank (positions 11-12) has the code F8 "
           "('ř'), which the name field does not take";
    QTest::newRow("an accented letter in the Neptun code")
        << "41062104526600C103103" << true
        << "the Neptun code's first character (positions 15-16) has the code C1 ('Á'), which "
           "the Neptun code field does not take";
}

void TestCompletionCode::decodingRejects() {
    QFETCH(QString, code);
    QFETCH(bool, readable);
    QFETCH(QString, reason);
    const Completion::DecodedCode decoded = Completion::DecodeCompletionCode(code);
    QVERIFY(!decoded.valid);
    // Keeps apart a code that could not be read at all from one that was read and found
    // impossible.
    QCOMPARE(decoded.readable, readable);
    QCOMPARE(decoded.reason, reason);
}

// Every one-digit miscopy of a real code: the decoder takes one as valid only when each of
// its characters is one the sign-in's fields give (as a student can type them), and it
// refuses those that carry any other.
void TestCompletionCode::miscopiedDigits() {
    // Built from a real name so that each kind of piece is present: 4B 1 6F 2 0 41 0 6E 3 0 41 0
    // 42 0 1. The letters "An" are what SecondWordLetters would give for this name.
    const QString code =
        Completion::BuildCompletionCode(QStringLiteral("Kovács Anna"), QStringLiteral("An"),
                                        QStringLiteral("ABC123"), {1, 2, 0, 0, 3, 0, 0, 0, 1});
    // The blank at the front belongs to the set, since a name may have one among the characters
    // the code carries.
    const QString nameLetters =
        QStringLiteral(" ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÁÉÍÓŐÖÚŰÜáéíóőöúűü");
    const QString neptunLetters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    int miscopies = 0;
    int valid = 0;
    for (int i = 0; i < code.size(); ++i) {
        for (const QChar digit : QStringView(u"0123456789ABCDEF")) {
            // Skips the digit already there, leaving 15 wrong ones for each place. The builder
            // writes capital digits; with small ones this comparison would miss the letters, and
            // the count checked at the end would no longer hold.
            if (digit == code[i]) {
                continue;
            }
            // A fresh copy for each try, so exactly one digit differs from the real code.
            QString copy = code;
            copy[i] = digit;
            ++miscopies;
            const Completion::DecodedCode d = Completion::DecodeCompletionCode(copy);
            if (!d.valid) {
                QVERIFY(!d.reason.isEmpty());
                continue;
            }
            // A valid miscopy is no failure in itself: 4B turned into 4C gives L for K, which the
            // decoder cannot tell from a real name. What is checked is that each decoded character
            // is one its field takes.
            ++valid;
            for (const QChar c : d.nameStart + d.secondWord) {
                QVERIFY2(nameLetters.contains(c), qPrintable(copy));
            }
            for (const QChar c : d.neptunStart) {
                QVERIFY2(neptunLetters.contains(c), qPrintable(copy));
            }
        }
    }
    // 21 places with 15 wrong digits each make 315 tries; a smaller number would mean that some
    // were skipped.
    QCOMPARE(miscopies, 21 * 15);
    // Some miscopies still give characters a student can have typed: the class list tells
    // those apart. The counters' miscopies within the kinds' limits stay valid too.
    QVERIFY(valid > 0 && valid < miscopies);
}

// A single character outside the code page is enough to fail the whole text: in the Greek row only
// the Ω is foreign. The Czech and Polish row passes although the decoder refuses ř in a name,
// because this check asks only about the code page.
void TestCompletionCode::codePage1250_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("Hungarian") << "Őry Ütő Ábel" << true;
    QTest::newRow("Czech and Polish") << "Dvořák Łukasz" << true;
    QTest::newRow("Greek") << "Ωmega Ab" << false;
    QTest::newRow("Cyrillic") << "Иван Петров" << false;
    // The emoji lies above U+FFFF, so the QString holds it as two surrogate units, and neither may
    // be taken for a character that fits.
    QTest::newRow("emoji") << QString("Kiss ") + QString::fromUcs4(U"\U0001F600") << false;
}

void TestCompletionCode::codePage1250() {
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QCOMPARE(Completion::FitsCodePage1250(text), fits);
}

// The format is a clock format as locales give it. Hours, minutes and seconds are filled in, the
// number of letters setting the padding; the time zone, AM/PM and fractions are dropped along with
// the blanks, brackets or dot that belong to them.
void TestCompletionCode::durationText_data() {
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    const qint64 halfHour = 30 * kMinute + 5 * kSecond;
    QTest::newRow("C") << halfHour << "HH:mm:ss t"
                       << "C"
                       << "00:30:05";
    QTest::newRow("Hungarian") << halfHour << "H:mm:ss t"
                               << "hu_HU"
                               << "0:30:05";
    // A duration is no time of day: no "12:30:05 AM".
    QTest::newRow("12-hour clock, AM/PM dropped") << halfHour << "h:mm:ss AP t"
                                                  << "en_US"
                                                  << "0:30:05";
    // A small h would mean a 12-hour clock for a time of day, showing 1; for a duration the full
    // 13 hours are shown.
    QTest::newRow("12-hour clock, afternoon hours") << 13 * kHour << "h:mm:ss AP t"
                                                    << "en_US"
                                                    << "13:00:00";
    // Cut, not rounded: 1999 ms is one second, though only 1 ms short of two. The value is cast
    // because QTest matches a row's values to the column by exact type, and a plain literal is an
    // int.
    QTest::newRow("fractions dropped") << qint64(1999) << "H:mm:ss t"
                                       << "hu_HU"
                                       << "0:00:01";
    QTest::newRow("fractions in the format") << halfHour + 999 << "HH:mm:ss.zzz"
                                             << "C"
                                             << "00:30:05";
    // 26 hours must not wrap to 2, as they would if the duration were turned into a QTime, which
    // holds less than 24 hours.
    QTest::newRow("over a day: hours go on")
        << 26 * kHour + 3 * kMinute + 10 * kSecond << "H:mm:ss t"
        << "hu_HU"
        << "26:03:10";
    QTest::newRow("exactly a day") << 24 * kHour << "HH:mm:ss t"
                                   << "de_DE"
                                   << "24:00:00";
    QTest::newRow("time zone first") << halfHour << "t HH:mm:ss"
                                     << "C"
                                     << "00:30:05";
    QTest::newRow("time zone in brackets") << halfHour << "H:mm:ss (t)"
                                           << "C"
                                           << "0:30:05";
    // The digits are those of the locale given, while the colons come from the format.
    QTest::newRow("Persian digits") << halfHour << "H:mm:ss (t)"
                                    << "fa_IR"
                                    << "۰:۳۰:۰۵";
    // Text that is not a field stays where it is, even without quotes. Single m and s are not
    // padded, hence 5 and not 05, and the blank left behind by the dropped AP goes too.
    QTest::newRow("units and AM/PM first") << halfHour << "AP h시 m분 s초 t"
                                           << "ko_KR"
                                           << "0시 30분 5초";
    QTest::newRow("quoted unit") << halfHour << "H:mm:ss 'ч'. t"
                                 << "bg_BG"
                                 << "0:30:05 ч.";
    // Letters inside quotes are text, so the quoted h, min and s must not be read as fields; the
    // quotes themselves do not appear.
    QTest::newRow("quoted units between fields") << halfHour << "HH 'h' mm 'min' ss 's' t"
                                                 << "fr_CA"
                                                 << "00 h 30 min 05 s";
    // Two single quotes in a row stand for one quote character in a Qt format, not for an empty
    // quoted text.
    QTest::newRow("quoted quote") << halfHour << "H''mm''ss t"
                                  << "C"
                                  << "0'30'05";
    // An empty format falls back to the shape H:mm:ss, so the student still sees a time.
    QTest::newRow("no usable format") << halfHour << ""
                                      << "C"
                                      << "0:30:05";
    QTest::newRow("nothing taken") << qint64(0) << "HH:mm:ss t"
                                   << "C"
                                   << "00:00:00";
    // A locale writes a number such as 1234 with a separator, "1,234" in en_US, which would be
    // misleading in a time.
    QTest::newRow("many hours, no group separator") << 1234 * kHour << "H:mm:ss t"
                                                    << "en_US"
                                                    << "1234:00:00";
}

void TestCompletionCode::durationText() {
    QFETCH(qint64, milliseconds);
    QFETCH(QString, format);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QCOMPARE(Completion::DurationText(milliseconds, format, QLocale(locale)), text);
}

// The expected texts follow the locale data that Qt carries: one hour digit for hu_HU and en_US,
// two for de_DE and en_GB.
void TestCompletionCode::durationInTheLocalesOwnFormat_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("Hungarian") << "hu_HU"
                               << "1:02:03";
    QTest::newRow("German") << "de_DE"
                            << "01:02:03";
    QTest::newRow("US English") << "en_US"
                                << "1:02:03";
    QTest::newRow("British English") << "en_GB"
                                     << "01:02:03";
}

void TestCompletionCode::durationInTheLocalesOwnFormat() {
    QFETCH(QString, locale);
    QFETCH(QString, text);
    // A default-constructed QLocale is a copy of the current default, kept here to be put back.
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    // Called with the time alone, DurationText takes format and digits from the default locale, so
    // that must be set before this call.
    const QString shown = Completion::DurationText(kHour + 2 * kMinute + 3 * kSecond);
    // Restored before the comparison, because a failing QCOMPARE returns from the function at once
    // and would leave the changed default to the rows after it.
    QLocale::setDefault(previous);
    QCOMPARE(shown, text);
}

// The guiless main creates only a QCoreApplication, so these tests run on a machine without a
// display.
QTEST_GUILESS_MAIN(TestCompletionCode)
#include "test_completion_code.moc"
