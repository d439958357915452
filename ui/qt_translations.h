#pragma once
// Qt's own texts in the run's language: the standard buttons of the message boxes (the quit
// confirmation's "Cancel" reads "Mégse" in a Hungarian run) and the other words Qt writes
// itself. They come from Qt's translations folder (Debian's qt6-translations-l10n); the
// program's own texts come from its caption catalogue.

#include <QStringList>

// Installs Qt's translation for the language the arguments choose, by the catalogue's rule
// (CaptionCatalogue::LanguageFor). English needs none. Returns false, with a warning on the
// standard error, when the translation cannot be loaded: Qt's words then stay English.
bool InstallQtTranslations(const QStringList& arguments);
