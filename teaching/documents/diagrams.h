// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The diagrams of the help documents and the class sheets, drawn to scale from a worked
// situation: a time axis in seconds with the main-road vehicles and their gaps, and
// according to the diagram the minor-road arrivals, the waits, the critical and follow-up
// gaps of every entry, or the vehicles that each gap of the analysed period could take.
// Coordinates are points; the painter may be a PDF writer or an image.

#include "teaching/documents/markup.h"
#include "teaching/documents/working.h"
#include "catalogue/caption_catalogue.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace HelpArt {

enum class Diagram {
    Junction,        // the junction from above: the priority rule and a gap
    Arrivals,        // kind 1: arrivals counted from time 0 on both roads
    GapAcceptance,   // kind 2: arrivals, waits, entries with their t_c and t_f
    PossibleEntries, // kind 3: the vehicles each gap of the period could take
};

// The smallest size of a word or number in a diagram, in points; the subscripts of a
// formula are smaller by the formula's script scale. The help window opens at a zoom at
// which even those are at least 9 pixels high.
inline constexpr double SmallestLabelPoints = 7.8;

// The words a diagram writes, in the document's language.
struct DiagramTexts {
    QString mainRoad;
    QString minorRoad;
    QString time;     // axis caption, e.g. "t [s]"
    QString vehicles; // caption of the vehicles a gap takes, "%1" for the count
    QString queue;    // caption of a queue length, "%1" for the length
    QString arrival;  // legend: arrival of a minor-road vehicle
    QString entry;    // legend: entry into the main road
    QString waiting;  // legend: waiting
    QString period;   // the analysed period, "%1" for its length
    QString rest;     // the rest of the last gap, "%1" for its length
    char separator = '.';
    // The diagram drawn larger by this factor, its texts, marks and lines alike: laid out
    // as at the width divided by it, so that it still fills the given width. The worked
    // solution's window opens at a smaller zoom than the help's; its diagrams are drawn
    // larger so that their texts read as large there.
    double scale = 1;
};

// The words of the diagrams: the roads' names from the catalogue, the rest from the
// document's phrases ("diagram.time" ...); fails, naming the document, for a missing one.
DiagramTexts diagramTexts(const TextMap& phrases, const CaptionCatalogue& captions, char separator,
                          const char* document);

// The scale of the worked solution's diagrams: at the zoom its window opens at, their
// smallest texts (the subscripts) are at least 9 pixels high at 96 dpi.
inline constexpr double SolutionDiagramScale = 1.38;

// The height a diagram needs at the given width, drawn at the given scale (DiagramTexts).
double DiagramHeight(Diagram diagram, double width, double scale = 1);

void DrawDiagram(QPainter& painter, const QRectF& area, Diagram diagram, const HelpWork::Working& w,
                 const DiagramTexts& texts);

} // namespace HelpArt
