// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text that kalvoren-tool verify writes for people, in English and in Hungarian, in
// one table: the report's headings and statuses, its notes, the warnings about the class
// list and the reasons of a refusal. The JSON keys and the CSV header are no texts of this
// table: they stay the same in both languages. Placeholders are %1, %2, ... and are filled
// with one QString::arg call, so that a name holding "%1" is quoted as it stands.

#include <QList>
#include <QString>

namespace VerifyTexts {

enum class Language { English, Hungarian };

enum class Text {
    // the class list
    RosterLabel,
    Line,
    Row,
    ListedUnreadable,
    NoNeptunColumn,
    NoNameBeside,
    NoNeptunCode,
    NotANeptunCode,
    NeptunLostZeros,
    NeptunExponent,
    NameEmpty,
    Again,
    AlsoAnothers,
    CannotTakeName,
    MatchedOnWhatItHas,
    MatchedAsTyped,
    MatchedAsTypedEither,
    HoldsNoStudents,
    NotUtf8,
    OldExcel,
    NotText,
    QuoteNeverClosed,
    BadUtf8Mark,
    TooManyLines,
    SheetCannotUnpack,
    SheetUnpacksTooLarge,
    SheetPartDamaged,
    SheetNotXml,
    SheetMissing,
    SheetTooManyRows,
    ContentMissing,
    DamagedZip,
    ZipNoSheet,
    // what the sign-in cannot take of a name
    AHyphen,
    AnApostrophe,
    TheLetter,
    TheLetters,
    TheCharacter,
    TheCharacters,
    NoKeyGives,
    FewerThanSeven,
    // the report
    HeadingLine,
    HeadingName,
    HeadingNeptun,
    HeadingNeptunCode,
    HeadingStatus,
    HeadingCode,
    HeadingSource,
    HeadingMistakes,
    HeadingBlocks,
    HeadingNote,
    HeadingValid,
    HeadingReason,
    HeadingAfterBlank,
    HeadingCheck,
    HeadingTask,
    HeadingBlock,
    SheetName,
    Yes,
    No,
    Valid,
    Invalid,
    StatusOk,
    StatusNoCode,
    StatusSeveralCodes,
    StatusInvalidCode,
    StatusShared,
    StatusNoStudent,
    StatusUnreadable,
    Arg,
    StandardInput,
    GivenTimes,
    AlsoThoseOf,
    InvalidBecause,
    CaseDiffers,
    MatchedTyped,
    GivenNameFirst,
    SignInCannotTake,
    Carries,
    CouldBe,
    // the codes
    CodeLength,
    CodeNotHex,
    PieceNameStart,
    PieceNameSecond,
    PieceAfterBlankFirst,
    PieceAfterBlankSecond,
    PieceNeptunFirst,
    PieceNeptunSecond,
    PieceMissing,
    PieceNotTaken,
    FieldName,
    FieldNeptun,
    NoCharacter,
    ABlank,
    TooManyMistakes,
    // refusals
    CannotRead,
    ItIsAFolder,
    NoSuchFolder,
    TooLarge,
    CannotReadClassList,
    CannotWrite,
    OutputIsInput,
    NoCodes,
    ExcelGone,
    OutputWithFormat,
    FormatValues,
    OutputXlsx,
    LanguageValues,
    VerifyFailed,
    UnknownOption,
    MissingValue,
    GivenTwice,
    UnexpectedArgument,
    // the class figures
    FiguresTitle,
    FiguresStudents,
    FiguresTask,
    FiguresMean,
    FiguresDistribution,
    FiguresChartTitle,
    FiguresSheetName,
    FiguresMistakes,
    FiguresCount,
};

struct Entry {
    Text id;
    const char16_t* english;
    const char16_t* hungarian;
};

// The whole table, in the order of Text.
const QList<Entry>& Table();

// The language of verify's texts: English until it is set.
void SetLanguage(Language language);
Language CurrentLanguage();
// The language the locale asks for: LC_ALL, else LC_MESSAGES, else LANG; Hungarian when it
// starts with "hu", else English.
Language LocaleLanguage();

// A text in the current language.
QString Tr(Text id);

} // namespace VerifyTexts
