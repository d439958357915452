// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main of a benchmark that builds the main window: the offscreen platform, the stage
// folder as the working directory (the window reads its texts and pictures from there, as
// at run time), every box answered OK and told on the standard error, then the benchmarks.

#include "catalogue/caption_catalogue.h"
#include "ui/dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include <cstdio>

inline int RunStageBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QDir::setCurrent(QStringLiteral(KALVOREN_STAGE_DIR));
    Dialogs::SetHandler([](const Dialogs::Request& request) {
        std::fprintf(stderr, "box: %s\n", qPrintable(request.text));
        return Dialogs::Answer::Ok;
    });
    if (!Captions.LoadFile(CaptionCatalogue::FileFor({}, QDir::currentPath()))) {
        std::fprintf(stderr, "no catalogue in the stage folder\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
