// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the help documents, one per language, into the folder given on the command line:
// the worked situation comes from the traffic model, the texts from assets/help, and every
// help topic must begin on its page, or nothing is written and the build fails.

#include "teaching/documents/help_document.h"
#include "teaching/documents/help_sources.h"
#include "teaching/documents/help_topics.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <exception>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    // --draft writes the documents even when a page mark is out of place, and says where.
    const bool draft = args.removeAll(QStringLiteral("--draft")) > 0;
    if (args.size() != 1) {
        err << "usage: kalvoren-gen-help OUTPUT_DIR [--draft]\n";
        return 2;
    }
    const QDir out(args.at(0));
    if (!QDir().mkpath(out.path())) {
        err << "cannot create the output folder " << out.path() << "\n";
        return 1;
    }
    try {
        const HelpArt::Situation example = HelpArt::HelpExampleSituation();
        std::vector<int> topicPages;
        topicPages.reserve(HelpTopicCount);
        for (int k = 0; k < HelpTopicCount; ++k) {
            topicPages.push_back(HelpPageTable[k]);
        }
        for (HelpArt::Language language : HelpArt::Languages()) {
            const HelpArt::HelpSource source = HelpArt::LanguageHelpSource(language);
            QStringList problems;
            const HelpArt::HelpDocument document(source, example.working, topicPages,
                                                 draft ? &problems : nullptr);
            for (const QString& problem : problems) {
                err << HelpArt::HelpFileName(language) << ": " << problem << "\n";
            }
            const QString name = HelpArt::HelpFileName(language);
            // Written beside the target and renamed, so a failed run leaves no torn file.
            const QString target = out.filePath(name);
            const QString partial = target + QStringLiteral(".part");
            document.Write(partial, source.captions.Line(3));
            QFile::remove(target);
            if (!QFile::rename(partial, target)) {
                err << "cannot write " << target << "\n";
                return 1;
            }
        }
    } catch (const std::exception& error) {
        err << "kalvoren-gen-help: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
