// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts in the run's language: the standard buttons of the message boxes (the quit
// confirmation's "Cancel" reads "Mégse" in a Hungarian run), the answer fields' context menu
// and the other words Qt writes itself. They come from Qt's translations folder (Debian's
// qt6-translations-l10n); the program's own texts come from its caption catalogue and its
// table of program texts.

#include "catalogue/program_texts.h"

// Installs Qt's translation for the run's language. English needs none. Returns false, with
// a warning on the standard error, when the translation cannot be loaded: Qt's words then
// stay English.
bool InstallQtTranslations(RunLanguage language);
