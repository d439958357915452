// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of kalvoren-tool verify in English and in Hungarian.

#include "verify_texts.h"

#include <QByteArray>
#include <QtGlobal>

namespace VerifyTexts {
namespace {

// The one piece of state behind the texts. SetLanguage writes it, Tr reads it afresh on each call
// to pick a column of the table, and the table itself holds both languages and doesn't change with
// it. It lives in the unnamed namespace, so code elsewhere reaches it through SetLanguage and
// CurrentLanguage. The constant initial value means that Tr works even when nothing has chosen a
// language yet.
Language g_language = Language::English;

using T = Text;

} // namespace

// One row a text: English, then Hungarian, with the same placeholders. Built on first use,
// not before main.
const QList<Entry>& Table() {
    // The position of a row is its key: Tr uses the numeric value of a Text as the index, so
    // RosterLabel is row 0, Line row 1 and Row row 2. A new text goes at the same place in the
    // enum and here; one out of step shifts the rows after it. QString::arg fills the lowest
    // placeholder number first, wherever it stands, so Hungarian may order its words freely. But a
    // row lacking %2 would put the second value at %3. Literals split over lines are joined as
    // they stand, so the blank at the end of a piece must stay.
    static const QList<Entry> table{
        // the class list
        {T::RosterLabel, u"roster %1", u"névsor %1"},
        {T::Line, u"line %1", u"%1. sor"},
        {T::Row, u"row %1", u"%1. sor"},
        {T::ListedUnreadable, u"%1; in the report as an unreadable list line",
         u"%1; a jelentésben olvashatatlan sorként"},
        {T::NoNeptunColumn, u"no Neptun code (6 letters or digits)",
         u"nincs Neptun-kód (6 betű vagy számjegy)"},
        {T::NoNameBeside, u"no name beside the Neptun code", u"nincs név a Neptun-kód mellett"},
        {T::NoNeptunCode, u"no Neptun code", u"nincs Neptun-kód"},
        {T::NotANeptunCode, u"'%1' is not a Neptun code (6 letters or digits)",
         u"'%1' nem Neptun-kód (6 betű vagy számjegy)"},
        {T::NeptunLostZeros,
         u"'%1' is a number, not a Neptun code: a spreadsheet may have dropped its leading zeros "
         u"(%2?); format the column as text and type the code again",
         u"'%1' szám, nem Neptun-kód: a táblázatkezelő elhagyhatta a kezdő nullákat (%2?); "
         u"formázza szövegként az oszlopot, és írja be újra a kódot"},
        {T::NeptunExponent,
         u"'%1' is a number in exponent form, not a Neptun code: a spreadsheet read a code such as "
         u"1E0123 as a number; format the column as text and type the code again",
         u"'%1' kitevős alakú szám, nem Neptun-kód: a táblázatkezelő számként olvasott be egy "
         u"1E0123-hoz hasonló kódot; formázza szövegként az oszlopot, és írja be újra a kódot"},
        {T::NameEmpty, u"the name is empty", u"a név üres"},
        {T::Again, u"%1 (%2) again, as on %3; counted once",
         u"%1 (%2) ismét, mint fent (%3); egyszer számolva"},
        {T::AlsoAnothers, u"the Neptun code %1 is also %2's, on %3; still used",
         u"%1: ez a Neptun-kód %2 hallgatóé is (%3); így is használva"},
        {T::CannotTakeName,
         u"the sign-in cannot take the name '%1' as written (%2); %3; still used",
         u"a bejelentkezés nem fogadja el a(z) '%1' nevet így leírva (%2); %3; így is használva"},
        {T::MatchedOnWhatItHas, u"matched on the characters it has",
         u"a meglévő karakterei szerint párosítva"},
        {T::MatchedAsTyped, u"matched as typed '%1'", u"így beírva párosítva: '%1'"},
        {T::MatchedAsTypedEither, u"matched as typed '%1' or '%2'",
         u"így beírva párosítva: '%1' vagy '%2'"},
        {T::HoldsNoStudents, u"holds no students", u"nem tartalmaz hallgatót"},
        {T::NotUtf8, u"is not UTF-8 text; read as code page 1250 (Windows Central European)",
         u"nem UTF-8 szöveg; 1250-es kódlapként (Windows közép-európai) olvasva"},
        {T::OldExcel, u"it is an old Excel (.xls) file; save it as .xlsx or CSV",
         u"ez régi Excel-fájl (.xls); mentse .xlsx vagy CSV formában"},
        {T::NotText, u"it is %1, neither a spreadsheet (.xlsx, .ods) nor text",
         u"ez %1, se nem táblázat (.xlsx, .ods), se nem szöveg"},
        {T::QuoteNeverClosed, u"a quote that is never closed; read as a plain character",
         u"be nem zárt idézőjel; közönséges karakterként olvasva"},
        {T::BadUtf8Mark, u"has a UTF-8 mark, but bytes that are not UTF-8; they are read as U+FFFD",
         u"UTF-8 jelöléssel kezdődik, de nem UTF-8 bájtokat is tartalmaz; ezek U+FFFD-ként "
         u"olvasva"},
        {T::TooManyLines, u"it has more than %1 lines; is it a class list?",
         u"több mint %1 sorból áll; biztosan névsor?"},
        {T::SheetCannotUnpack, u"its part %1 cannot be unpacked", u"a(z) %1 része nem bontható ki"},
        {T::SheetUnpacksTooLarge, u"it unpacks to more than %1 MiB; is it a class list?",
         u"kibontva több mint %1 MiB; biztosan névsor?"},
        {T::SheetPartDamaged, u"its part %1 is damaged", u"a(z) %1 része sérült"},
        {T::SheetNotXml, u"its part %1 is not well-formed XML (line %2: %3)",
         u"a(z) %1 része nem szabályos XML (%2. sor: %3)"},
        {T::SheetMissing, u"its first sheet (%1) is missing", u"hiányzik az első munkalapja (%1)"},
        {T::SheetTooManyRows, u"it has more than %1 rows; is it a class list?",
         u"több mint %1 sora van; biztosan névsor?"},
        {T::ContentMissing, u"its content.xml is missing", u"hiányzik a content.xml része"},
        {T::DamagedZip, u"it is a damaged zip archive, no readable .xlsx or .ods file",
         u"sérült zip-archívum, nem olvasható .xlsx- vagy .ods-fájl"},
        {T::ZipNoSheet, u"it is a zip archive, but neither an .xlsx nor an .ods spreadsheet",
         u"zip-archívum, de se nem .xlsx-, se nem .ods-munkafüzet"},
        // what the sign-in cannot take of a name
        {T::AHyphen, u"a hyphen", u"kötőjel"},
        {T::AnApostrophe, u"an apostrophe", u"aposztróf"},
        {T::TheLetter, u"the letter %1 outside the 18 accented letters",
         u"a 18 ékezetes betűn kívüli %1 betű"},
        {T::TheLetters, u"the letters %1 outside the 18 accented letters",
         u"a 18 ékezetes betűn kívüli %1 betűk"},
        {T::TheCharacter, u"the character %1", u"a(z) %1 karakter"},
        {T::TheCharacters, u"the characters %1", u"a(z) %1 karakterek"},
        {T::NoKeyGives, u", which no key of the name field gives",
         u", amelyet a névmező egyik billentyűje sem ad"},
        {T::FewerThanSeven,
         u"fewer than the 7 characters the sign-in takes, so the student typed more",
         u"kevesebb a bejelentkezéskor kért 7 karakternél, tehát a hallgató többet írt be"},
        // the report
        {T::HeadingLine, u"Line", u"Sor"},
        {T::HeadingName, u"Name", u"Név"},
        {T::HeadingNeptun, u"Neptun", u"Neptun"},
        {T::HeadingNeptunCode, u"Neptun code", u"Neptun-kód"},
        {T::HeadingStatus, u"Status", u"Állapot"},
        {T::HeadingCode, u"Code", u"Kód"},
        {T::HeadingSource, u"Source", u"Forrás"},
        {T::HeadingMistakes, u"Mistakes of tasks 1-9", u"Hibák, 1-9. feladat"},
        {T::HeadingBlocks, u"Blocks", u"Blokkok"},
        {T::HeadingNote, u"Note", u"Megjegyzés"},
        {T::HeadingValid, u"Valid", u"Érvényes"},
        {T::HeadingReason, u"Reason", u"Indok"},
        {T::HeadingAfterBlank, u"After blank", u"Szóköz után"},
        {T::HeadingCheck, u"Check", u"Ellenőrzés"},
        {T::HeadingTask, u"Task %1", u"%1. feladat"},
        {T::HeadingBlock, u"Block %1", u"%1. blokk"},
        {T::SheetName, u"Report", u"Jelentés"},
        {T::Yes, u"yes", u"igen"},
        {T::No, u"no", u"nem"},
        {T::Valid, u"valid", u"érvényes"},
        {T::Invalid, u"INVALID: %1", u"ÉRVÉNYTELEN: %1"},
        {T::StatusOk, u"ok", u"rendben"},
        {T::StatusNoCode, u"no code", u"nincs kód"},
        {T::StatusSeveralCodes, u"several codes", u"több kód"},
        {T::StatusInvalidCode, u"invalid code", u"érvénytelen kód"},
        {T::StatusShared, u"shared", u"közös"},
        {T::StatusNoStudent, u"no student", u"nincs hallgató"},
        {T::StatusUnreadable, u"unreadable list line", u"olvashatatlan sor"},
        {T::Arg, u"arg %1", u"%1. argumentum"},
        {T::StandardInput, u"standard input", u"a szabványos bemenet"},
        {T::GivenTimes, u"%1 given %2 times", u"%1: %2 alkalommal megadva"},
        {T::AlsoThoseOf, u"the code's six characters are also those of %1",
         u"a kód hat karaktere ezeké is: %1"},
        {T::InvalidBecause, u"invalid: %1", u"érvénytelen: %1"},
        {T::CaseDiffers, u"letter case differs from the list",
         u"a kis- és nagybetűk eltérnek a névsortól"},
        {T::MatchedTyped, u"matched as typed '%1'", u"így beírva párosítva: '%1'"},
        {T::GivenNameFirst, u"matched with the given name first, as typed '%1'",
         u"keresztnévvel elöl párosítva, így beírva: '%1'"},
        {T::SignInCannotTake, u"the sign-in cannot take the name as written: %1",
         u"a bejelentkezés nem fogadja el a nevet így leírva: %1"},
        {T::Carries, u"carries %1", u"tartalma: %1"},
        {T::CouldBe, u"could be the code of %1", u"ők adhatták: %1"},
        // the codes
        {T::CodeLength, u"has %1 characters, a completion code has %2",
         u"%1 karakterből áll, a befejezési kód %2 karakteres"},
        {T::CodeNotHex, u"character %1 (%2) is not a hexadecimal digit",
         u"a kód %1. karaktere (%2) nem hexadecimális számjegy"},
        {T::PieceNameStart, u"the name's first character", u"a név első karaktere"},
        {T::PieceNameSecond, u"the name's second character", u"a név második karaktere"},
        {T::PieceAfterBlankFirst, u"the first character after the name's first blank",
         u"a név első szóköze utáni első karakter"},
        {T::PieceAfterBlankSecond, u"the second character after the name's first blank",
         u"a név első szóköze utáni második karakter"},
        {T::PieceNeptunFirst, u"the Neptun code's first character", u"a Neptun-kód első karaktere"},
        {T::PieceNeptunSecond, u"the Neptun code's second character",
         u"a Neptun-kód második karaktere"},
        {T::PieceMissing, u"%1 (positions %2-%3) is missing (00)",
         u"%1 (%2-%3. hely) hiányzik (00)"},
        {T::PieceNotTaken,
         u"%1 (positions %2-%3) has the code %4 (%5), which the %6 field does not take",
         u"%1 (%2-%3. hely) kódja %4 (%5), amelyet a(z) %6 mező nem fogad el"},
        {T::FieldName, u"name", u"név"},
        {T::FieldNeptun, u"Neptun code", u"Neptun-kód"},
        {T::NoCharacter, u"no character", u"nincs ilyen karakter"},
        {T::ABlank, u"a blank", u"szóköz"},
        {T::TooManyMistakes, u"task %1 shows %2 mistakes; an exercise of kind %3 allows at most %4",
         u"a(z) %1. feladat %2 hibát mutat; a(z) %3. típusú feladat legfeljebb %4 hibát enged"},
        // refusals
        {T::CannotRead, u"cannot read %1: %2", u"%1 nem olvasható: %2"},
        {T::ItIsAFolder, u"it is a folder", u"ez egy mappa"},
        {T::NoSuchFolder, u"no such folder", u"nincs ilyen mappa"},
        {T::TooLarge, u"%1 is larger than %2 MiB; is it a class list?",
         u"%1 nagyobb %2 MiB-nál; biztosan névsor?"},
        {T::CannotReadClassList, u"cannot read the class list %1: %2",
         u"a(z) %1 névsor nem olvasható: %2"},
        {T::CannotWrite, u"cannot write %1: %2", u"%1 nem írható: %2"},
        {T::OutputIsInput, u"--output %1 is the input %2 itself; nothing was written",
         u"a --output %1 maga a(z) %2 bemenet; semmi sem íródott"},
        {T::NoCodes,
         u"no codes given: name them, or read them with --codes FILE (see kalvoren-tool verify "
         u"--help)",
         u"nincs megadva kód: sorolja fel őket, vagy olvassa be a --codes FÁJL kapcsolóval (lásd "
         u"kalvoren-tool verify --help)"},
        {T::ExcelGone,
         u"--excel is gone: a spreadsheet reads codes of digits as numbers and changes them; write "
         u"the report with --output report.xlsx",
         u"a --excel megszűnt: a táblázatkezelő a számjegyekből álló kódokat számként olvassa és "
         u"megváltoztatja; írja a jelentést a --output jelentes.xlsx kapcsolóval"},
        {T::OutputWithFormat, u"--output writes an .xlsx file; --format is for standard output",
         u"a --output .xlsx fájlt ír; a --format a szabványos kimenetre vonatkozik"},
        {T::FormatValues, u"--format is table, csv or json, not '%1'",
         u"a --format értéke table, csv vagy json, nem '%1'"},
        {T::OutputXlsx, u"--output writes a spreadsheet: its name ends in .xlsx, not '%1'",
         u"a --output táblázatot ír: a neve .xlsx-re végződik, nem '%1'"},
        {T::LanguageValues, u"--language is hu or en, not '%1'",
         u"a --language értéke hu vagy en, nem '%1'"},
        {T::VerifyFailed, u"verify failed: %1", u"az ellenőrzés megszakadt: %1"},
        {T::UnknownOption, u"unknown option '%1' (see kalvoren-tool verify --help)",
         u"ismeretlen kapcsoló: '%1' (lásd kalvoren-tool verify --help)"},
        {T::MissingValue, u"option %1 needs a value", u"a(z) %1 kapcsolónak értéket kell adni"},
        {T::GivenTwice, u"%1 may be given once", u"a(z) %1 csak egyszer adható meg"},
        {T::UnexpectedArgument, u"unexpected argument '%1' (see kalvoren-tool verify --help)",
         u"váratlan argumentum: '%1' (lásd kalvoren-tool verify --help)"},
        // the class figures
        {T::FiguresTitle, u"The class", u"Az osztály"},
        {T::FiguresStudents,
         u"%1 students: %2 ok, %3 no code, %4 invalid code, %5 several codes, %6 shared, "
         u"%7 unreadable list lines",
         u"%1 hallgató: %2 rendben, %3 kód nélkül, %4 érvénytelen kóddal, %5 több kóddal, "
         u"%6 közös kóddal, %7 olvashatatlan sor"},
        {T::FiguresTask, u"Task", u"Feladat"},
        {T::FiguresMean, u"Mean mistakes", u"Átlagos hiba"},
        {T::FiguresDistribution, u"Students, %1 mistakes", u"Hallgatók, %1 hiba"},
        {T::FiguresChartTitle, u"Mean mistakes per task", u"Átlagos hibaszám feladatonként"},
        {T::FiguresSheetName, u"Class", u"Osztály"},
        {T::FiguresMistakes, u"Mistakes", u"Hibák"},
        {T::FiguresCount, u"The mistakes of the %1 students whose status is ok:",
         u"A rendben állapotú %1 hallgató hibái:"},
    };
    // A reference to the static list, so a call copies no rows. Tr may therefore hold on to a
    // reference to a single entry, and the string pointers in it stay valid because they point at
    // literals.
    return table;
}

// Affects the texts fetched after the call. Strings that Tr has already returned keep their
// language, and so does a message built from them, such as the problem that TypedNames hands back.
// The language therefore has to be set before the first text is fetched, or one output can mix
// English and Hungarian.
void SetLanguage(Language language) {
    // A plain assignment with no lock or atomic, so it must not run while another thread is in Tr
    // or CurrentLanguage.
    g_language = language;
}

// Tells what is in force now, which is the last value set or the initial one. It doesn't look at
// the environment; that is left to LocaleLanguage.
Language CurrentLanguage() {
    return g_language;
}

// Works out a language from the environment and returns it without storing it: the texts change
// once the result is passed to SetLanguage. With LC_ALL unset, LC_MESSAGES "hu_HU.UTF-8" and LANG
// "en_US.UTF-8", the loop passes over LC_ALL, stops at LC_MESSAGES and returns Hungarian, and LANG
// is not read.
Language LocaleLanguage() {
    // The order is the precedence POSIX gives these variables for messages: the override for all
    // categories, then the message category, then the general default. Changing the order would
    // change which one wins when they disagree.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // qgetenv gives an empty array for a variable that isn't set, so unset and set-but-empty
        // look the same here.
        const QByteArray value = qgetenv(name);
        // An empty value passes the choice on to the next variable, as POSIX has it, and doesn't
        // count as a request for English.
        if (!value.isEmpty()) {
            // The first variable with a value decides, even when it doesn't name Hungarian: LC_ALL
            // "C" with LANG "hu_HU.UTF-8" gives English. Only the start is compared, so "hu",
            // "hu_HU" and "hu_HU.UTF-8" all match whatever territory or encoding follows. The
            // comparison is case-sensitive, so "HU" gives English.
            return value.startsWith("hu") ? Language::Hungarian : Language::English;
        }
    }
    // Reached when all three are unset or empty. The result is then the same language that
    // g_language starts with.
    return Language::English;
}

// Returns the text with its placeholders still in it; the caller fills them. TypedNames, for one,
// calls Tr(Text::TheLetter).arg(foreign), which with "ñ" gives "the letter ñ outside the 18
// accented letters" in English. The result is a new string on each call, so filling it leaves the
// table untouched.
QString Tr(Text id) {
    // The enumerators of Text have no values of their own, so they count up from 0 and the cast
    // gives the row directly, with no search. This needs a row for every enumerator, since at()
    // requires an index inside the list. The first call made also builds the table.
    const Entry& entry = Table().at(static_cast<qsizetype>(id));
    // Catches a table out of step with the enum: were the rows of Line and Row swapped,
    // Tr(Text::Line) would otherwise quietly return "row %1". It checks just the row asked for, so
    // a misplaced row shows up once its text is used, and Q_ASSERT is compiled out when
    // QT_NO_DEBUG is defined, as in release builds.
    Q_ASSERT(entry.id == id);
    // Without a length, fromUtf16 reads up to the terminating zero that each literal carries, and
    // it copies the characters, so the returned string doesn't depend on the table. A language
    // other than Hungarian falls to the English column, so a third one would need its own field in
    // Entry and its own case here.
    return QString::fromUtf16(g_language == Language::Hungarian ? entry.hungarian : entry.english);
}

} // namespace VerifyTexts
