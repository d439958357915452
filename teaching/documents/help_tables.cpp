// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of a worked situation that the help's sources place with [[table:NAME]]:
// the gaps, the cumulative gaps, the arrivals, the entry of each minor-road vehicle step
// by step, its results, the deviations, and the counts of the analysed period.
#include "teaching/documents/help_tables.h"

#include "teaching/documents/help_values.h"

#include <algorithm>
#include <vector>

namespace HelpArt {

namespace {

using HelpWork::Tenths;
using HelpWork::Working;

// Builds the HTML of one named table from an already computed working. helpTable makes a
// short-lived Tables object, whose Make picks the builder by name; the builders share small
// helpers for times, phrases, symbols and articles. The traffic results are read from the working,
// not worked out again here, so the tables show what was decided there. Captions and sentences
// come from the language's phrases, while symbols and numbers are put together in code.
constexpr const char* Document = "help document";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Keeps references to the working and the phrases, so an object must not outlive either of them.
// The builders are const and leave no state behind, so tables can be made in any order.
class Tables {
public:
    Tables(const Working& w, const std::map<QString, QString>& phrases, char sep, bool hungarian)
        : m_w(w), m_phrases(phrases), m_sep(sep), m_hungarian(hungarian) {}

    // Names must match exactly, including case. No return follows the last line, so failDocument
    // must not come back for an unknown name.
    QString Make(const QString& name) const {
        if (name == QLatin1String("gaps")) {
            return Gaps();
        }
        if (name == QLatin1String("cumulative")) {
            return Cumulative();
        }
        if (name == QLatin1String("arrivals")) {
            return Arrivals();
        }
        if (name == QLatin1String("steps")) {
            return Steps();
        }
        if (name == QLatin1String("results")) {
            return Results();
        }
        if (name == QLatin1String("deviations")) {
            return Deviations();
        }
        if (name == QLatin1String("counts")) {
            return Counts();
        }
        failDocument(Document, QStringLiteral("no table \"%1\"").arg(name));
    }

private:
    QString T(Tenths x) const { return Q(HelpWork::FormatTenths(x, m_sep)); }
    // Values are escaped for HTML as they go into the phrase, so plain text can be passed but
    // markup cannot; Steps works around this for its list of rejected gaps.
    QString P(const QString& key, const TextMap& values = {}) const {
        return filledPhrase(m_phrases, key, values, Document, ValueEscaping::Html);
    }
    // An italic symbol with a subscript, as in the running text.
    static QString Sym(const QString& letter, const QString& sub) {
        return QStringLiteral("<i>%1</i><sub>%2</sub>").arg(letter, sub);
    }
    // The Hungarian article depends on the number that follows it, so each number a sentence may
    // name needs an article of its own.
    QString Article(long long n) const {
        return m_hungarian ? HungarianArticle(n) : QStringLiteral("the");
    }

    // Leaves the table element open; each builder has to add its rows and the closing tag. The
    // percent sign in the width is followed by a quote, not a digit, so arg() leaves it alone.
    static QString Open(const QString& cls = QStringLiteral("data")) {
        return QStringLiteral("<table class=\"%1\" width=\"100%\" cellspacing=\"0\" "
                              "cellpadding=\"2.5\" border=\"1\" style=\"border-collapse: collapse; "
                              "border-color: %2\">")
            .arg(cls, PaperColour::TableRule.name());
    }

    // Ranks count from 1, and index 0 of the array is not shown. Steps quotes the same array: rank
    // 1 as "tc", the rank of a following vehicle as "tf".
    QString Gaps() const {
        QString html =
            Open() + QStringLiteral("<tr><th>") + P("table.gap.rank") + QStringLiteral("</th>");
        for (int k = 1; k <= 6; ++k) {
            html += QStringLiteral("<th>%1</th>").arg(k);
        }
        html += QStringLiteral("</tr><tr><th>") + P("table.gap.value") + QStringLiteral("</th>");
        for (int k = 1; k <= 6; ++k) {
            html += QStringLiteral("<td align=\"center\">%1</td>").arg(T(m_w.gap[k]));
        }
        return html + QStringLiteral("</tr></table>");
    }

    // Shows the first 8 values only, although Counts may quote the array up to index 20.
    QString Cumulative() const {
        QString html = Open() + QStringLiteral("<tr><th><i>n</i></th>");
        for (int n = 1; n <= 8; ++n) {
            html += QStringLiteral("<th>%1</th>").arg(n);
        }
        html += QStringLiteral("</tr><tr><th>") + Sym(QStringLiteral("τ"), QStringLiteral("n")) +
                QStringLiteral(" [s]</th>");
        for (int n = 1; n <= 8; ++n) {
            html += QStringLiteral("<td align=\"center\">%1</td>").arg(T(m_w.cumulative[n]));
        }
        return html + QStringLiteral("</tr></table>");
    }

    // Both rows run over the same 16 main-road indices, so a column pairs the time of vehicle i
    // with its headway.
    QString Arrivals() const {
        QString html = Open(QStringLiteral("data compact"));
        html += QStringLiteral("<tr><th><i>i</i></th>");
        for (int i = 1; i <= 16; ++i) {
            html += QStringLiteral("<th>%1</th>").arg(i);
        }
        html += QStringLiteral("</tr><tr><th>") + Sym(QStringLiteral("t"), QStringLiteral("i")) +
                QStringLiteral("</th>");
        for (int i = 1; i <= 16; ++i) {
            html += QStringLiteral("<td align=\"center\">%1</td>").arg(T(m_w.main[i]));
        }
        html += QStringLiteral("</tr><tr><th>") + Sym(QStringLiteral("h"), QStringLiteral("i")) +
                QStringLiteral("</th>");
        for (int i = 1; i <= 16; ++i) {
            html += QStringLiteral("<td align=\"center\">%1</td>").arg(T(m_w.headway[i]));
        }
        return html + QStringLiteral("</tr></table>");
    }

    // One row per minor-road vehicle: how its entry is decided.
    QString Steps() const {
        QString html = Open();
        html += QStringLiteral("<tr><th width=\"9%\">%1</th><th width=\"7%\">%2</th>"
                               "<th>%3</th><th width=\"9%\">%4</th><th width=\"10%\">%5</th></tr>")
                    .arg(P("table.vehicle"), Sym(QStringLiteral("t"), QStringLiteral("a")),
                         P("table.decision"), Sym(QStringLiteral("t"), QStringLiteral("e")),
                         P("table.release"));
        for (int p = 1; p <= 5; ++p) {
            const HelpWork::VehicleWorking& v = m_w.vehicles[p];
            TextMap x;
            x["p"] = QString::number(p);
            x["prev"] = QString::number(p - 1);
            x["prev.a"] = Article(p - 1);
            x["ta"] = T(v.arrival);
            x["i"] = QString::number(v.nextMain);
            x["i.a"] = Article(v.nextMain);
            x["ti"] = T(v.nextMainTime);
            x["free"] = T(v.freeFrom);
            x["tc"] = T(m_w.gap[1]);
            // The end of the gap being tested depends on the case: followEnd for a queued vehicle,
            // arrivalEnd for one that finds no queue.
            x["end"] = T(v.queued ? v.followEnd : v.arrivalEnd);
            x["rank"] = QString::number(v.queued ? v.rankAhead + 1 : 1);
            // The rank ahead plus one is this vehicle's own rank: with rankAhead 2 it is third and
            // gets gap[3]. The index stops at 6, the last rank in the gap table, so rankAhead 7
            // would still read gap[6].
            x["tf"] = T(m_w.gap[std::min(6, v.rankAhead + 1)]);
            QString decision;
            // Who is in front, and whether it is queued behind that vehicle.
            if (p == 1) {
                decision = P("step.first", x);
            } else if (v.queued) {
                decision = P("step.queued", x);
            } else {
                decision = P("step.free", x);
            }
            decision += QLatin1Char(' ');
            // Each branch has one sentence for success and one for failure. The failure sentence
            // also covers Entry::LaterGap, and the block below then carries the explanation on.
            if (v.queued) {
                decision +=
                    P(v.entry == HelpWork::Entry::Following ? "step.follows" : "step.cannotfollow",
                      x);
            } else {
                decision += P(
                    v.entry == HelpWork::Entry::OnArrival ? "step.onarrival" : "step.restshort", x);
            }
            if (v.entry == HelpWork::Entry::LaterGap) {
                QStringList rejected;
                for (const HelpWork::GapLook& look : v.laterGaps) {
                    if (!look.accepted) {
                        rejected << Sym(QStringLiteral("h"), QString::number(look.closingVehicle)) +
                                        QStringLiteral(" = ") + T(look.length);
                    }
                }
                // The last look is taken as the accepted gap, so a vehicle with Entry::LaterGap
                // must have at least one look and its search must end with the gap it used.
                const HelpWork::GapLook& taken = v.laterGaps.back();
                TextMap y = x;
                y["k"] = QString::number(taken.closingVehicle);
                y["k.a"] = Article(taken.closingVehicle);
                y["hk"] = T(taken.length);
                // A gap is named by the vehicle that closes it and begins when the one before
                // passes. With closing vehicle 7, "hk" is the length of that gap, "k0" is 6 and
                // "tk0" is main[6].
                y["k0"] = QString::number(taken.closingVehicle - 1);
                y["k0.a"] = Article(taken.closingVehicle - 1);
                y["tk0"] = T(m_w.main[taken.closingVehicle - 1]);
                decision += QLatin1Char(' ');
                if (!rejected.isEmpty()) {
                    // The list already holds italic and subscript tags, which escaping would turn
                    // into visible text. A plain marker goes through P in its place and is
                    // exchanged for the list afterwards.
                    y["list"] = QStringLiteral("@LIST@");
                    decision +=
                        P("step.rejected", y)
                            .replace(QStringLiteral("@LIST@"), rejected.join(QStringLiteral("; ")));
                    decision += QLatin1Char(' ');
                }
                decision += P("step.accepted", y);
            }
            // The last four values go in with one arg() call, which fills them in a single pass,
            // so a percent sign and digit inside the decision text is not taken for a placeholder.
            html += QStringLiteral("<tr><td align=\"center\">%1.</td><td align=\"center\">%2</td>"
                                   "<td>%3</td><td align=\"center\"><b>%4</b></td>"
                                   "<td align=\"center\">%5</td></tr>")
                        .arg(p)
                        .arg(T(v.arrival), decision, T(v.entryTime), T(v.exitTime));
        }
        return html + QStringLiteral("</table>");
    }

    QString Results() const {
        QString html = Open();
        html +=
            QStringLiteral("<tr><th>%1</th><th>%2</th><th>%3</th><th>%4</th><th>%5</th>"
                           "<th>%6</th></tr>")
                .arg(P("table.vehicle"),
                     Sym(QStringLiteral("t"), QStringLiteral("a")) + QStringLiteral(" [s]"),
                     Sym(QStringLiteral("t"), QStringLiteral("e")) + QStringLiteral(" [s]"),
                     QStringLiteral("<i>w</i> = ") + Sym(QStringLiteral("t"), QStringLiteral("e")) +
                         QString::fromUtf8(" − ") + Sym(QStringLiteral("t"), QStringLiteral("a")) +
                         QStringLiteral(" [s]"),
                     QStringLiteral("<i>L</i>"), P("table.queueof"));
        for (int p = 1; p <= 5; ++p) {
            const HelpWork::VehicleWorking& v = m_w.vehicles[p];
            QStringList waiting;
            for (int k : v.notYetEntered) {
                waiting << QString::number(k) + QLatin1Char('.');
            }
            QString who;
            // The wait decides this cell, not the list: a vehicle with zero wait gets the no-wait
            // phrase whatever the list holds. Otherwise vehicles 2 and 3 appear as "2., 3.".
            if (v.wait == 0) {
                who = P("table.nowait");
            } else {
                who = waiting.join(QStringLiteral(", "));
            }
            html += QStringLiteral("<tr><td align=\"center\">%1.</td><td align=\"center\">%2</td>"
                                   "<td align=\"center\">%3</td><td align=\"center\">%4</td>"
                                   "<td align=\"center\"><b>%5</b></td><td>%6</td></tr>")
                        .arg(p)
                        .arg(T(v.arrival), T(v.entryTime), T(v.wait))
                        .arg(v.queue)
                        .arg(who);
        }
        return html + QStringLiteral("</table>");
    }

    QString Deviations() const {
        // The numbers come from the same value map as those in the running text, already
        // formatted, so table and text cannot differ in rounding.
        const TextMap values = helpValues(m_w, m_sep, m_hungarian);
        // A key missing from the map makes at() throw std::out_of_range, so helpValues must supply
        // every name used below.
        auto value = [&values](const QString& key) { return values.at(key); };
        QString html = Open();
        const QString w = QStringLiteral("<i>w</i>");
        const QString wbar =
            QStringLiteral("<span style=\"text-decoration: overline\"><i>w</i></span>");
        const QString l = QStringLiteral("<i>L</i>");
        const QString lbar =
            QStringLiteral("<span style=\"text-decoration: overline\"><i>L</i></span>");
        html += QStringLiteral("<tr><th>%1</th><th>%2</th><th>%3</th><th>%4</th><th>%5</th>"
                               "<th>%6</th><th>%7</th></tr>")
                    .arg(P("table.vehicle"), w + QStringLiteral(" [s]"),
                         w + QString::fromUtf8(" − ") + wbar,
                         QStringLiteral("(") + w + QString::fromUtf8(" − ") + wbar +
                             QStringLiteral(")<sup>2</sup>"),
                         l, l + QString::fromUtf8(" − ") + lbar,
                         QStringLiteral("(") + l + QString::fromUtf8(" − ") + lbar +
                             QStringLiteral(")<sup>2</sup>"));
        for (int p = 1; p <= 5; ++p) {
            const QString n = QString::number(p);
            html += QStringLiteral("<tr><td align=\"center\">%1.</td>").arg(p);
            // Keys are a prefix plus the vehicle number: for vehicle 3 they are W3, dW3, dW2_3,
            // Q3, dQ3 and dQ2_3. The underscore keeps the 2 of the square apart from the vehicle
            // number.
            for (const QString& key :
                 {QStringLiteral("W"), QStringLiteral("dW"), QStringLiteral("dW2_"),
                  QStringLiteral("Q"), QStringLiteral("dQ"), QStringLiteral("dQ2_")}) {
                html += QStringLiteral("<td align=\"center\">%1</td>").arg(value(key + n));
            }
            html += QStringLiteral("</tr>");
        }
        // The two columns of plain deviations stay empty here; only the values and their squares
        // have totals.
        html += QStringLiteral("<tr class=\"sum\"><td align=\"center\">Σ</td>"
                               "<td align=\"center\">%1</td><td></td><td align=\"center\">%2</td>"
                               "<td align=\"center\">%3</td><td></td>"
                               "<td align=\"center\">%4</td></tr>")
                    .arg(value("waitSum"), value("waitSquares"), value("queueSum"),
                         value("queueSquares"));
        return html + QStringLiteral("</table>");
    }

    QString Counts() const {
        QString html = Open();
        html += QStringLiteral("<tr><th>%1</th><th>%2</th><th>%3</th><th>%4</th><th>%5</th></tr>")
                    .arg(P("table.gap"), P("table.interval"), P("table.length"), P("table.fits"),
                         QStringLiteral("<i>n</i><sub>j</sub>"));
        // In time order: the whole gaps, then the rest of the last one.
        std::vector<HelpWork::GapCount> ordered(m_w.counts.begin() + 1, m_w.counts.end());
        ordered.push_back(m_w.counts.front());
        for (const HelpWork::GapCount& gap : ordered) {
            QString name;
            // Zero means that no vehicle closes this stretch, so it is called X instead of getting
            // an h with an index.
            if (gap.closingVehicle == 0) {
                name = QStringLiteral("<i>X</i>");
            } else {
                name = Sym(QStringLiteral("h"), QString::number(gap.closingVehicle));
            }
            // The largest cumulative gap that fits, and the next one that does not.
            QString fits;
            // The signs are printed, not tested, so the count in the working must already make
            // them true. With n = 3 the cell shows τ3 ≤ the length and τ4 > the length; with n = 0
            // only the second part remains, τ1 > the length.
            const int n = gap.vehicles;
            if (n > 0) {
                fits = Sym(QStringLiteral("τ"), QString::number(n)) + QStringLiteral(" = ") +
                       T(m_w.cumulative[n]) + QString::fromUtf8(" ≤ ") + T(gap.length);
            }
            // At 20 the second part is left out, so cumulative[21] is never read.
            if (n < 20) {
                if (!fits.isEmpty()) {
                    fits += QStringLiteral(", ");
                }
                fits += Sym(QStringLiteral("τ"), QString::number(n + 1)) + QStringLiteral(" = ") +
                        T(m_w.cumulative[n + 1]) + QStringLiteral(" &gt; ") + T(gap.length);
            }
            html += QStringLiteral("<tr><td align=\"center\">%1</td><td align=\"center\">%2 – "
                                   "%3</td><td align=\"center\">%4</td><td>%5</td>"
                                   "<td align=\"center\"><b>%6</b></td></tr>")
                        .arg(name, T(gap.from), T(gap.to), T(gap.length), fits)
                        .arg(gap.vehicles);
        }
        // The total is the working's own entries figure and is not added up from the rows above.
        // The caption spans the first four columns to keep the number under the counts.
        html += QStringLiteral("<tr class=\"sum\"><td colspan=\"4\" align=\"right\">%1</td>"
                               "<td align=\"center\"><b>%2</b></td></tr>")
                    .arg(P("table.total"))
                    .arg(m_w.entries);
        return html + QStringLiteral("</table>");
    }

    const Working& m_w;
    const std::map<QString, QString>& m_phrases;
    char m_sep;
    bool m_hungarian;
};

} // namespace

// The object lives only for this call, which keeps its references to the arguments valid. The
// phrases must hold each key that the chosen table asks for.
QString helpTable(const QString& name, const Working& working, const TextMap& phrases,
                  char separator, bool hungarian) {
    return Tables(working, phrases, separator, hungarian).Make(name);
}

} // namespace HelpArt
