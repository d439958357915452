// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/program_texts.h"

namespace {

// Keeps a fixed table of messages, one row per id with a Hungarian and an English wording, and
// hands out the wording for a language as a QString. A lookup scans the table for the id and
// converts the chosen UTF-16 literal; its %1, %2 and %3 markers stay in the result for the caller
// to fill. The language is either passed in or taken from this one variable, shared by the whole
// process, so it has to be set before the first message that should follow the program's
// arguments. Until then lookups without a language give Hungarian.
RunLanguage g_language = RunLanguage::Hungarian;

// One row of the table. The rows are filled by position and both wordings have the same type, so
// swapping them still compiles and only shows up as the wrong language on screen. The pointers
// refer to string literals, which live as long as the program and are never freed. Both wordings
// of a row need the same markers, since the caller fills them without knowing which one it got.
struct Entry {
    ProgramText id;
    const char16_t* hungarian;
    const char16_t* english;
};

// clang-format off
const Entry kTexts[] = {
    {ProgramText::CannotOpenFile,
     u"A(z) \"%1\" fájl nem nyitható meg.",
     u"Cannot open file \"%1\"."},
    {ProgramText::PictureUnreadable,
     u"A(z) \"%1\" kép nem olvasható.",
     u"The picture \"%1\" cannot be read."},
    {ProgramText::CaptionLineMissing,
     u"A feliratok %1. sora nem létezik (a feliratfájl %2 sort tartalmaz).",
     u"Caption line %1 does not exist (the caption catalogue holds %2 lines)."},
    {ProgramText::ArithmeticOverflow,
     u"Aritmetikai túlcsordulás (%1)",
     u"Arithmetic overflow (%1)"},
    {ProgramText::UnknownError,
     u"Ismeretlen hiba.",
     u"Unknown error."},
    {ProgramText::WindowsNotCreated,
     u"Egy ablak, amelyre ennek a lépésnek szüksége van, még nem jött létre.",
     u"A window that this step needs has not been created yet."},
    {ProgramText::DataFolderMissing,
     u"A program adatfájljai (a res mappa a feliratokkal és a képekkel) nem találhatók. "
     u"A program ezekben a mappákban kereste őket:\n%1",
     u"The program's data files (the folder res with the captions and the pictures) were "
     u"not found. The program looked for them in these folders:\n%1"},
    {ProgramText::HelpFileLoadError,
     u"Fájlbetöltési hiba.",
     u"File load error."},
    {ProgramText::HelpFileNotFound,
     u"A fájl nem létezik, vagy nem olvasható.",
     u"The file does not exist or cannot be read."},
    {ProgramText::HelpNotPdf,
     u"A fájl nem PDF-dokumentum, vagy sérült.",
     u"The file is not a PDF document, or it is damaged."},
    {ProgramText::HelpProtected,
     u"A dokumentum védett, ezért nem jeleníthető meg.",
     u"The document is protected and cannot be shown."},
    {ProgramText::HelpCannotOpen,
     u"A dokumentum nem nyitható meg.",
     u"The document cannot be opened."},
    {ProgramText::HelpViewerMissing,
     u"A súgó megjelenítője nem tölthető be.",
     u"The help viewer cannot be loaded."},
    {ProgramText::HelpViewerLookedIn,
     u"A program a megjelenítő modulját csak itt keresi:",
     u"The program looks for the viewer's module here only:"},
    {ProgramText::HelpViewerNotModule,
     u"A fájl nem a súgó megjelenítőjének modulja.",
     u"The file is not the module of the help viewer."},
    {ProgramText::AccessFileLocked,
     u"%1 Az oktatói nézet zárva marad: egyetlen kód sem nyitja meg.",
     u"%1 The instructor view stays locked: no code opens it."},
    {ProgramText::AccessFileUnreadable,
     u"A(z) %1 hozzáférésikód-fájl nem olvasható (%2).",
     u"The access code file %1 cannot be read (%2)."},
    {ProgramText::AccessFileSymbolicLink,
     u"A(z) %1 hozzáférésikód-fájl szimbolikus hivatkozás; csak valódi fájl használható.",
     u"The access code file %1 is a symbolic link; only a plain file is used."},
    {ProgramText::AccessFileNotRegular,
     u"A(z) %1 hozzáférésikód-fájl nem közönséges fájl.",
     u"The access code file %1 is not a regular file."},
    {ProgramText::AccessFileOwner,
     u"A(z) %1 hozzáférésikód-fájl tulajdonosa a(z) %2 azonosítójú felhasználó, nem a root.",
     u"The access code file %1 is owned by user %2, not by root."},
    {ProgramText::AccessFileWritable,
     u"A(z) %1 hozzáférésikód-fájlt a rooton kívül mások is írhatják (jogai: %2).",
     u"The access code file %1 can be written by others than root (mode %2)."},
    {ProgramText::AccessFolderUnsafe,
     u"A hozzáférésikód-fájlt tartalmazó %1 mappa nem a root tulajdona, vagy mások is "
     u"írhatják (tulajdonos: %2, jogai: %3).",
     u"The folder %1 that holds the access code file is not owned by root or can be "
     u"written by others (owner %2, mode %3)."},
    {ProgramText::AccessFileMalformed,
     u"A(z) %1 hozzáférésikód-fájl első sora sem érvényes Argon2id-kivonat "
     u"($argon2id$v=19$m=…,t=…,p=1$só$kivonat), sem 64 hexadecimális jegyből álló SHA-256 "
     u"kivonat.",
     u"The first line of the access code file %1 is neither a valid Argon2id digest "
     u"($argon2id$v=19$m=…,t=…,p=1$salt$hash) nor a SHA-256 digest of 64 hexadecimal "
     u"digits."},
    {ProgramText::AccessFileUnchecked,
     u"A(z) %1 hozzáférésikód-fájl tulajdonosa ezen a rendszeren nem ellenőrizhető.",
     u"The owner of the access code file %1 cannot be checked on this system."},
    {ProgramText::AccessFolderLink,
     u"A hozzáférésikód-fájl %1 mappája szimbolikus hivatkozás; csak valódi mappa használható.",
     u"The folder %1 of the access code file is a symbolic link; only a real folder is used."},
    {ProgramText::AccessFolderNotFolder,
     u"A hozzáférésikód-fájl %1 mappája nem mappa.",
     u"The folder %1 of the access code file is not a folder."},
    {ProgramText::AccessFolderOwner,
     u"A hozzáférésikód-fájl %1 mappájának tulajdonosa a(z) %2 azonosítójú felhasználó, "
     u"nem a root.",
     u"The folder %1 of the access code file is owned by user %2, not by root."},
    {ProgramText::AccessOtherNamespace,
     u"A program saját felhasználói névtérben fut (felhasználóazonosító-leképezés: %1), nem a "
     u"rendszerében; ott a hozzáférésikód-fájl nem megbízható.",
     u"The program runs in a user namespace of its own (user id map %1), not in the "
     u"system's; no access code file can be trusted there."},
    {ProgramText::HelpViewerUntrusted,
     u"A(z) %1 nem a program sajátja: a root tulajdonának kell lennie, és senki más nem "
     u"írhatja (tulajdonos: %2, jogai: %3).",
     u"%1 is not the program's own: it must be owned by root and writable by nobody else "
     u"(owner %2, mode %3)."},
    {ProgramText::HelpViewerSymbolicLink,
     u"A(z) %1 szimbolikus hivatkozás; csak valódi fájl tölthető be.",
     u"%1 is a symbolic link; only a plain file is loaded."},
};
// clang-format on

const Entry& Find(ProgramText text) {
    // The search goes by id and not by position, so the rows need not follow the order of the
    // enum. If an id stood in two rows, the first would win.
    for (const Entry& entry : kTexts) {
        if (entry.id == text) {
            // A reference into the constant table, so it stays valid after the return.
            return entry;
        }
    }
    // Every id has its entry (the table test goes through them all).
    return kTexts[0];
}

} // namespace

// The size is checked first because at(1) must not be called on a shorter list. Only the first
// argument after the program counts: {"tool", "English"} gives English, {"tool", "x", "English"}
// gives Hungarian. FileFor picks the caption file through this same function, which keeps captions
// and messages in one language.
RunLanguage LanguageOf(const QStringList& arguments) {
    // The comparison is exact: "english" or "ENGLISH" get the Hungarian texts.
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("English")
               ? RunLanguage::English
               : RunLanguage::Hungarian;
}

RunLanguage CurrentRunLanguage() {
    return g_language;
}

// Affects later lookups only; a QString already returned keeps its language.
// CaptionCatalogue::Load calls this before it opens the file, so the language is set even when
// loading fails, while LoadFile alone leaves it unchanged.
void SetRunLanguage(RunLanguage language) {
    g_language = language;
}

// The list is taken from the table's rows, not from the enum: an id without a row is missing here,
// and a doubled row appears twice. It can therefore differ in length from ProgramTextCount, which
// is computed from the last enumerator.
const QList<ProgramText>& AllProgramTexts() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QList<ProgramText> all = [] {
        QList<ProgramText> list;
        for (const Entry& entry : kTexts) {
            list << entry.id;
        }
        return list;
    }();
    return all;
}

QString Text(ProgramText text, RunLanguage language) {
    const Entry& entry = Find(text);
    return QString::fromUtf16(language == RunLanguage::English ? entry.english : entry.hungarian);
}

QString Text(ProgramText text) {
    // The language is read at each call, so a change through SetRunLanguage shows from the next
    // lookup on.
    return Text(text, g_language);
}
