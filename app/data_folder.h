// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folder the program reads its data files from: res/ with the caption files and the
// pictures, and the help documents beside it. It is the working directory when that holds
// them; a program started from another folder (the repository's root, a desktop's home
// folder) takes the folder beside its executable instead (the build's stage folder), or,
// installed, the share folder that the launcher uses. The folder found becomes the working
// directory, so every file is still read relative to it.

#include <QString>
#include <QStringList>

struct DataFolderSearch {
    // The folder to read from; empty when none of the candidates has a res/ folder.
    QString folder;
    // The candidates, in the order they were looked at.
    QStringList lookedIn;
};

// The candidates in order: the working directory, the program's own folder, then the
// installed data folder relative to the program's folder; each once.
QStringList DataFolderCandidates(const QString& workingDirectory, const QString& programDirectory);

// The first candidate whose res/ holds the run's caption file and the exercise pictures
// (whose names do not depend on the language); else the first that has a res/ folder at all,
// whose missing files are then reported one by one as they are read; else none.
DataFolderSearch FindDataFolder(const QStringList& candidates, const QString& captionFile);

// The start-up's step: finds the folder for the run's arguments and makes it the working
// directory. When none holds res/, it says once, in the run's language, where it looked (a
// message box and the standard error) and stays where it was.
void EnterDataFolder(const QStringList& arguments);
