// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own texts: what it says beyond the caption catalogue (why a file cannot be
// used, what the help viewer shows in place of a document it cannot open, what the help
// window shows without its viewer, where the data files were looked for, why the access
// code file is not used). Each stands here once, in Hungarian and in English; the run's
// language picks one. The texts that the window designs fix (the design captions, "File
// load error." of the catalogue loading, the headings of the instructor grid) stay where
// they are and are not translated.

#include <QString>
#include <QStringList>

enum class RunLanguage { Hungarian, English };

// The language of a run started with these arguments (arguments[0] is the program): English
// when the first argument is exactly "English", as for the catalogue, else Hungarian.
RunLanguage LanguageOf(const QStringList& arguments);

// The run's language; Hungarian until it is set. The catalogue's loading for the program's
// arguments sets it, and so does the start-up before anything is said.
RunLanguage CurrentRunLanguage();
void SetRunLanguage(RunLanguage language);

enum class ProgramText {
    // Boxes of the error guard; %1 is a file's path, a number or a count as named.
    CannotOpenFile,     // %1 path
    PictureUnreadable,  // %1 path
    CaptionLineMissing, // %1 line number, %2 lines held
    ArithmeticOverflow, // %1 the value
    UnknownError,
    WindowsNotCreated, // a handler reached before the start-up made the window it needs
    // The start-up: no candidate folder holds the program's data; %1 the folders, one a line.
    DataFolderMissing,
    // The help viewer in place of a document it cannot show.
    HelpFileLoadError,
    HelpFileNotFound,
    HelpNotPdf,
    HelpProtected,
    HelpCannotOpen,
    // The help window when its viewer module cannot be loaded: the heading, the line before
    // the one place looked at, and the reason for a file that is not the module.
    HelpViewerMissing,
    HelpViewerLookedIn,
    HelpViewerNotModule,
    // The access code file, on the standard error; %1 its path.
    AccessFileLocked,     // %1 the reason below: the sentence that ends each of them
    AccessFileUnreadable, // %1 path, %2 the system's reason
    AccessFileSymbolicLink,
    AccessFileNotRegular,
    AccessFileOwner,    // %1 path, %2 the owner's user id
    AccessFileWritable, // %1 path, %2 the mode in octal
    AccessFolderUnsafe, // %1 the folder, %2 the owner's user id, %3 the mode in octal
    AccessFileMalformed,
    AccessFileUnchecked, // %1 path: a system where the owner cannot be checked
    AccessFolderLink,    // %1 the folder of the file
    AccessFolderNotFolder,
    AccessFolderOwner,    // %1 the folder, %2 the owner's user id
    AccessOtherNamespace, // %1 the first line of the process's user id map
    // The viewer module, or a folder above it, that is not the program's own: %1 its path,
    // %2 the owner's user id, %3 the mode in octal.
    HelpViewerUntrusted,
    HelpViewerSymbolicLink, // %1 the module's path
};
inline constexpr int ProgramTextCount = static_cast<int>(ProgramText::HelpViewerSymbolicLink) + 1;

// Every text, for tests that go through the whole table.
const QList<ProgramText>& AllProgramTexts();

QString Text(ProgramText text, RunLanguage language);
// In the run's language.
QString Text(ProgramText text);
