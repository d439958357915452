// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Every run other than English gets Hungarian, whose code is fixed below. The application object
// must already exist, as it owns and receives the translator.
bool InstallQtTranslations(RunLanguage run) {
    if (run == RunLanguage::English) {
        return true; // Qt's own texts are English
    }
    const QString language = QStringLiteral("hu");
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Kept for the whole run, as the application keeps its translators.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The locale, prefix and separator together form the name qtbase_hu. If loading or installing
    // fails, the translator is deleted at once rather than left with the application.
    if (!translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        qWarning("Qt's translation \"qtbase_%s\" is not in %s: Qt's standard buttons stay "
                 "English",
                 qPrintable(language), qPrintable(folder));
        return false;
    }
    return true;
}
