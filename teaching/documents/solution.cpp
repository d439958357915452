// SPDX-License-Identifier: GPL-3.0-or-later
#include "teaching/documents/solution.h"

#include "teaching/documents/diagrams.h"
#include "teaching/documents/help_document.h"
#include "teaching/documents/help_values.h"
#include "teaching/documents/markup.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>

namespace HelpArt {

namespace {

using HelpWork::Entry;
using HelpWork::Ratio;
using HelpWork::Tenths;
using HelpWork::VehicleWorking;
using HelpWork::Working;
using Words = TextMap;

// Passed to each phrase lookup here as the document's name, so a failure says that the solution,
// not the help, lacks the phrase.
constexpr const char* Document = "worked solution";

[[noreturn]] void Fail(const QString& message) {
    failDocument(Document, message);
}

// Gives the ending of the built-in texts' names, as in help_hu.html and solution_en.txt. It has no
// underscore, unlike the suffix that LanguageOfSuffix accepts.
QString Suffix(Language language) {
    return language == Language::Hungarian ? QStringLiteral("hu") : QStringLiteral("en");
}

// Reads a text built into the program through Qt's resource system. A missing one fails here,
// because an empty text would show up later as a missing phrase and hide the cause.
QString Resource(const QString& name) {
    QFile file(QStringLiteral(":/kalvoren/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("missing built-in text ") + name);
    }
    return QString::fromUtf8(file.readAll());
}

// The gap in which a vehicle entered: the main-road vehicle that closes it.
int GapOfEntry(const VehicleWorking& v) {
    // For an entry in a later gap the last look is the accepted one, so laterGaps must not be
    // empty then. Otherwise the vehicle entered in the gap it arrived in, which nextMain closes.
    return v.entry == Entry::LaterGap ? v.laterGaps.back().closingVehicle : v.nextMain;
}

// Writes the solution's body as HTML with marks left in it: [[table:..]], [[math:..]] and
// [[diagram:..]] for the layout to replace, dollar signs around inline symbols, and named anchors
// at the steps. It holds references to the working, the words and the catalogue, so all three must
// outlive it. Its methods are const and build their text from these alone, so the order in which
// sections are composed does not affect their content.
class Composer {
public:
    Composer(const Working& w, const Words& words, const CaptionCatalogue& captions, char sep,
             bool hungarian)
        : m_w(w), m_words(words), m_captions(captions), m_sep(sep), m_hungarian(hungarian) {}

    // Puts the title and the two leads first and then the part for the kind. SituationWorking has
    // already refused a kind outside 1 to 3; the default case keeps the same rule for a direct
    // call.
    QString Compose(int kind) const {
        QString html = QStringLiteral("<html><body>");
        html += QStringLiteral("<p class=\"h1\">%1</p>")
                    .arg(Say("title", {{"task", m_captions.Substituted(21, kind)}}));
        html += QStringLiteral("<p class=\"lead\">%1</p>").arg(m_captions.Line(57 + kind));
        html += Paragraph(Word("lead"));
        switch (kind) {
        case 1:
            html += KindOne();
            break;
        case 2:
            html += KindTwo();
            break;
        case 3:
            html += KindThree();
            break;
        default:
            Fail(QStringLiteral("no exercise kind %1").arg(kind));
        }
        return html + QStringLiteral("</body></html>");
    }

private:
    using Values = TextMap;

    QString T(Tenths t) const { return QString::fromStdString(HelpWork::FormatTenths(t, m_sep)); }
    // The value unrounded, for the steps that later steps calculate with; Digits and Typed are for
    // the end of a calculation.
    QString Exact(Ratio r) const { return QString::fromStdString(HelpWork::FormatExact(r, m_sep)); }
    // What the student types into the field with the tag: the text the answer check is
    // shown to accept, rounded to the field's decimals.
    QString Typed(int tag) const {
        return QString::fromStdString(HelpWork::TypedAnswer(m_w, tag, m_sep));
    }
    // The leading digits, cut, and an ellipsis when the value goes on.
    QString Digits(Ratio r) const { return leadingDigits(r, 4, m_sep); }
    QString SqrtDigits(Ratio radicand) const { return sqrtLeadingDigits(radicand, 4, m_sep); }
    static QString Bold(const QString& text) { return QStringLiteral("<b>%1</b>").arg(text); }
    static QString Paragraph(const QString& text) { return QStringLiteral("<p>%1</p>").arg(text); }
    // The mark is handed on unrendered, so the math must already have its numbers in it.
    static QString Formula(const QString& math) {
        return QStringLiteral("<p class=\"formula\" align=\"center\">[[math:%1]]</p>").arg(math);
    }
    static QString Formulas(const QString& first, const QString& second) {
        return QStringLiteral("<p class=\"formula\" align=\"center\">[[math:%1]]&nbsp;&nbsp;&nbsp;"
                              "&nbsp;[[math:%2]]</p>")
            .arg(first, second);
    }
    static QString Heading(const QString& text, const QString& step = QString()) {
        return QStringLiteral("<p class=\"h2\">%1</p>").arg(Marked(text, step));
    }
    // The text, where a step begins, with that step's mark (SolutionStepMark).
    static QString Marked(const QString& text, const QString& step) {
        // The anchor is what makes a step findable: HelpDocument reports the page of each mark,
        // and SolutionLaidOut collects those whose names begin with "step:".
        return step.isEmpty() ? text : QStringLiteral("<a name=\"%1\">%2</a>").arg(step, text);
    }
    // Builds names such as step:k1.main or step:k2.entry.3; a vehicle of 0 means that the step
    // belongs to no single vehicle. SolutionStepMark builds the same names for the lookup, so the
    // two have to change together.
    static QString Step(const char* key, int vehicle = 0) {
        return QStringLiteral("step:") + QLatin1String(key) +
               (vehicle > 0 ? QStringLiteral(".%1").arg(vehicle) : QString());
    }
    // The anchor around the caption is not a step. Its name lacks the "step:" prefix, so it does
    // not get into stepPages.
    QString Diagram(const char* name, const char* caption) const {
        return QStringLiteral("<p class=\"diagram\">[[diagram:%1]]</p><p class=\"caption\"><a "
                              "name=\"keep1\">%2</a></p>")
            .arg(QLatin1String(name), Word(caption));
    }
    static QString List(const QStringList& items) {
        QString html = QStringLiteral("<ul>");
        for (const QString& item : items) {
            html += QStringLiteral("<li>%1</li>").arg(item);
        }
        return html + QStringLiteral("</ul>");
    }

    QString Word(const QString& key) const { return phraseOf(m_words, key, Document); }
    // The text with its %name% filled in; a name without a value is refused.
    QString Say(const QString& key, const Values& values = {}) const {
        return filledPhrase(m_words, key, values, Document);
    }
    // The article before a number, lower case and capitalised; empty in English.
    void Article(Values& values, const QString& name, long long number) const {
        // Both keys are set in English too, to empty texts, so a phrase that names them is filled
        // in without failing. In Hungarian, for 5 the name p yields p.a = "az" and p.A = "Az".
        const QString article = m_hungarian ? HungarianArticle(number) : QString();
        values[name + QStringLiteral(".a")] = article;
        values[name + QStringLiteral(".A")] =
            article.isEmpty() ? article : article.left(1).toUpper() + article.mid(1);
    }
    // "2, 3 and 4" in English, "2., 3. és 4." in Hungarian.
    QString Enumeration(const std::vector<int>& numbers) const {
        QStringList items;
        for (int n : numbers) {
            items << QString::number(n) + (m_hungarian ? QStringLiteral(".") : QString());
        }
        // A single number stands alone and an empty list gives an empty text. Without this return,
        // takeLast would fail on an empty list, and a lone number would come out with "and" in
        // front of it.
        if (items.size() < 2) {
            return items.join(QString());
        }
        const QString last = items.takeLast();
        return items.join(QStringLiteral(", ")) + QLatin1Char(' ') + Word("and") +
               QLatin1Char(' ') + last;
    }
    // The gap a vehicle of the given rank needs: t_c for the first, t_fn for the n-th.
    QString NeedSymbol(int rank) const {
        return rank == 1 ? QStringLiteral("$t_{c}$") : QStringLiteral("$t_{f%1}$").arg(rank);
    }
    QString Type(const QString& values) const {
        // The closing line stays with the formulas it sums up.
        return QStringLiteral("<p><a name=\"keep2\"><b>%1</b></a> %2</p>")
            .arg(Word("type"), values);
    }
    // Set upright, because letters in a formula would otherwise be taken for symbols.
    QString Unit() const { return QStringLiteral("\\rm{%1}").arg(Word("unit.flow")); }

    // Kind 1 -----------------------------------------------------------------------------
    QString KindOne() const {
        // The names of the two roads become subscripts of the formulas, so they come from the
        // phrases and follow the language.
        const QString main = Word("main");
        const QString minor = Word("minor");
        QString html = QStringLiteral("[[table:arrivals]]");
        html += Heading(Word("k1.main"), Step("k1.main"));
        html += Paragraph(Say("k1.main.mean", {{"t16", T(m_w.main[16])}}));
        // Arrival times count from zero, so the sixteenth arrival time is also the sum of the
        // sixteen headways, and dividing it by 16 gives their mean: 128.0 s gives 8 s.
        html += Formula(QStringLiteral("\\bar{h}_{\\rm{%1}} = \\frac{%2}{16} = %3\\,\\rm{s}")
                            .arg(main, T(m_w.main[16]), Exact(m_w.mainMean)));
        html += Paragraph(Word("k1.main.flow"));
        // Divides by the exact mean, not by the rounded one typed into the field, since rounding
        // in between can change the last decimals of the flow. A mean of 8 s gives 3600 / 8 = 450.
        // The chain shows the cut digits first and then the rounded answer.
        html +=
            Formula(QStringLiteral("q_{\\rm{%1}} = \\frac{3600}{%2} = %3 ≈ %4\\;%5")
                        .arg(main, Exact(m_w.mainMean), Digits(m_w.mainFlow), Typed(12), Unit()));
        html += Heading(Word("k1.minor"), Step("k1.minor"));
        html += Paragraph(Say("k1.minor.mean", {{"t5", T(m_w.minor[5])}}));
        html += Formula(QStringLiteral("\\bar{h}_{\\rm{%1}} = \\frac{%2}{5} = %3\\,\\rm{s}")
                            .arg(minor, T(m_w.minor[5]), Exact(m_w.minorMean)));
        html += Paragraph(Word("k1.minor.flow"));
        html += Formula(
            QStringLiteral("q_{\\rm{%1}} = \\frac{3600}{%2} = %3 ≈ %4\\;%5")
                .arg(minor, Exact(m_w.minorMean), Digits(m_w.minorFlow), Typed(13), Unit()));
        // The tags 10 to 13 are the four answer fields of this kind; the values in bold are the
        // very texts the answer check accepts.
        html += Type(Say("k1.type", {{"mainMean", Bold(Typed(10))},
                                     {"minorMean", Bold(Typed(11))},
                                     {"mainFlow", Bold(Typed(12))},
                                     {"minorFlow", Bold(Typed(13))}}));
        html += Diagram("arrivals", "k1.diagram");
        return html;
    }

    // Kind 2 -----------------------------------------------------------------------------
    QString KindTwo() const {
        // Index 1 is the gap that the first vehicle to enter needs and 2 to 6 are the follow-up
        // gaps; index 0 is not used here.
        const auto& A = m_w.gap;
        QStringList followUps;
        for (int k = 2; k <= 6; ++k) {
            followUps << T(A[k]);
        }
        QStringList arrivals;
        for (int p = 1; p <= 5; ++p) {
            arrivals << T(m_w.minor[p]);
        }
        QString html = Paragraph(
            Say("k2.data", {{"tc", T(A[1])}, {"tf", followUps.join(QStringLiteral("; "))}}));
        html += QStringLiteral("[[table:gaps]]");
        html += Paragraph(Say("k2.arrivals", {{"list", arrivals.join(QStringLiteral("; "))}}));
        // Vehicles are told in order of arrival because each one's steps build on the one in
        // front: whether it queued, and from when it could follow.
        for (int p = 1; p <= 5; ++p) {
            html += Vehicle(p);
        }
        html += Diagram("gaps", "k2.diagram");

        html += Heading(Word("k2.results"));
        html += Paragraph(Word("k2.results.text"));
        html += QStringLiteral("[[table:results]]");
        html += Heading(Word("k2.statistics"), Step("k2.statistics"));
        html += Paragraph(Word("k2.statistics.text"));
        html += QStringLiteral("[[table:deviations]]");
        const QString waitSum = T(m_w.waitSum);
        // The mean divides by the five vehicles, but the variance divides the sum of squares by 4,
        // one less than their number. Waits of 1, 2, 3, 4 and 5 s have the mean 3, squares adding
        // up to 10, a variance of 2.5 and a deviation of 1.5811…, which is then rounded for the
        // field.
        html += Formulas(
            QStringLiteral("\\bar{w} = \\frac{%1}{5} = %2\\,\\rm{s}")
                .arg(waitSum, Exact(m_w.meanWait)),
            QStringLiteral("s_{w} = \\sqrt{\\frac{%1}{4}} = \\sqrt{%2} = %3 ≈ %4\\,\\rm{s}")
                .arg(Exact(m_w.waitSquares), Exact(m_w.waitVariance), SqrtDigits(m_w.waitVariance),
                     Typed(36)));
        // The same calculation for the queue lengths, which are counts and so carry no unit.
        html += Formulas(QStringLiteral("\\bar{L} = \\frac{%1}{5} = %2")
                             .arg(QString::number(m_w.queueSum), Exact(m_w.meanQueue)),
                         QStringLiteral("s_{L} = \\sqrt{\\frac{%1}{4}} = \\sqrt{%2} = %3 ≈ %4")
                             .arg(Exact(m_w.queueSquares), Exact(m_w.queueVariance),
                                  SqrtDigits(m_w.queueVariance), Typed(38)));
        html += Type(Say("k2.type", {{"meanWait", Bold(Typed(35))},
                                     {"waitDeviation", Bold(Typed(36))},
                                     {"meanQueue", Bold(Typed(37))},
                                     {"queueDeviation", Bold(Typed(38))}}));
        return html;
    }

    // How minor-road vehicle p enters, by the numbered steps of the help: 1 queued or not,
    // then 2 following or 3 entry on arrival, 4 waiting for a gap where they fail, 5 from
    // when it can be followed, 6 its wait and queue.
    QString Vehicle(int p) const {
        const auto& A = m_w.gap;
        const auto& M = m_w.main;
        const VehicleWorking& v = m_w.vehicles[static_cast<std::size_t>(p)];
        // Holds the values common to the vehicle's steps. Each step that needs more works on a
        // copy, so that a name such as i or end from one step cannot slip into the phrase of
        // another; a phrase that names it by mistake fails instead.
        Values x;
        x["p"] = QString::number(p);
        Article(x, QStringLiteral("p"), p);
        x["prev"] = QString::number(p - 1);
        Article(x, QStringLiteral("prev"), p - 1);
        x["ta"] = T(v.arrival);
        x["te"] = T(v.entryTime);
        x["tc"] = T(A[1]);
        x["free"] = T(v.freeFrom);
        QStringList steps;

        // The first vehicle has nobody in front, so it gets a sentence of its own rather than the
        // one for a vehicle that did not queue.
        if (p == 1) {
            steps << Say("k2.step1.first", x);
        } else {
            steps << Say(v.queued ? "k2.step1.queued" : "k2.step1.notqueued", x);
        }
        if (v.queued) {
            // The gap in which the vehicle in front entered: the arrival has not moved past
            // the main-road vehicle that closes it.
            const int gap = GapOfEntry(m_w.vehicles[static_cast<std::size_t>(p - 1)]);
            // The sentences below describe one gap for both vehicles, so they would be wrong if
            // the two differed. If vehicle 1 entered in the gap closed by main-road vehicle 4, a
            // queued vehicle 2 must have nextMain 4 as well; anything else stops the document.
            if (gap != v.nextMain) {
                Fail(QStringLiteral("vehicle %1 is queued outside the gap of the one in front")
                         .arg(p));
            }
            // rankAhead counts the vehicles already entered in this gap, so with two ahead this
            // one would be the third and need A[3].
            const int rank = v.rankAhead + 1;
            Values y = x;
            y["i"] = QString::number(gap);
            Article(y, QStringLiteral("i"), gap);
            y["i1"] = QString::number(gap + 1);
            y["ti"] = T(M[gap]);
            y["rank"] = QString::number(rank);
            // The last entry of the gap table is A[6]; the limit keeps a higher rank on it instead
            // of reading past the end.
            y["tf"] = T(A[std::min(6, rank)]);
            y["end"] = T(v.followEnd);
            // One list item made of two sentences: the calculation, then its outcome. The outcome
            // is taken from the entry already worked out and is not compared again here. When it
            // does not fit, step 4 follows.
            steps << Say("k2.step2", y) + QLatin1Char(' ') +
                         Say(v.entry == Entry::Following ? "k2.step2.fits" : "k2.step2.short", y);
        } else {
            // A vehicle that did not queue is measured against the main-road vehicle that comes
            // next after its arrival, and step 3 takes the place of step 2 in the list.
            Values y = x;
            y["i"] = QString::number(v.nextMain);
            Article(y, QStringLiteral("i"), v.nextMain);
            y["i1"] = QString::number(v.nextMain + 1);
            y["ti"] = T(v.nextMainTime);
            y["end"] = T(v.arrivalEnd);
            QString step = Say("k2.step3", y);
            // Arrival at the same tenth of a second as the main-road vehicle gets an extra
            // sentence. The times are whole tenths, so this comparison is exact.
            if (v.arrival == v.nextMainTime) {
                step += QLatin1Char(' ') + Say("k2.step3.tie", y);
            }
            steps << step + QLatin1Char(' ') +
                         Say(v.entry == Entry::OnArrival ? "k2.step3.fits" : "k2.step3.short", y);
        }
        // Reached from either branch above: a vehicle whose follow-up or entry on arrival failed
        // waits for a later gap. The looks are kept in order, the refused ones first and the
        // accepted one last.
        if (v.entry == Entry::LaterGap) {
            QString step = Say("k2.step4", x);
            QStringList rejected;
            for (const HelpWork::GapLook& look : v.laterGaps) {
                if (!look.accepted) {
                    rejected << QStringLiteral("$h_{%1}$ = %2")
                                    .arg(look.closingVehicle)
                                    .arg(T(look.length));
                }
            }
            // When the first later gap was already long enough there is nothing to list, and the
            // sentence about refused gaps is left out.
            if (!rejected.isEmpty()) {
                Values y = x;
                y["list"] = rejected.join(QStringLiteral("; "));
                step += QLatin1Char(' ') + Say("k2.step4.rejected", y);
            }
            const HelpWork::GapLook& taken = v.laterGaps.back();
            Values y = x;
            y["k"] = QString::number(taken.closingVehicle);
            y["hk"] = T(taken.length);
            // Gap k lies between main-road vehicles k - 1 and k. If vehicle 7 closes the accepted
            // gap, the text names vehicle 6 and its time as the start of the gap.
            y["k0"] = QString::number(taken.closingVehicle - 1);
            Article(y, QStringLiteral("k0"), taken.closingVehicle - 1);
            y["tk0"] = T(M[taken.closingVehicle - 1]);
            steps << step + QLatin1Char(' ') + Say("k2.step4.accepted", y);
        }

        // From when the next one can follow it.
        Values y = x;
        y["rank"] = QString::number(v.rank);
        // The rank indexes the gap table directly here, so it must lie between 1 and 6.
        y["need"] = T(A[v.rank]);
        // Replaces the meaning of this name for the last two steps: in x it is the time from which
        // this vehicle was free to go, here the time from which the next one can follow it.
        y["free"] = T(v.exitTime);
        steps << Say(v.rank == 1 ? "k2.step5.first" : "k2.step5.follow", y);

        // Its wait and its queue.
        y["w"] = T(v.wait);
        QString result = Say("k2.step6", y);
        // Without a wait there is no queue to list, so the list and the length are set only in the
        // other branch.
        if (v.wait == 0) {
            result += QLatin1Char(' ') + Say("k2.step6.nowait", y);
        } else {
            y["list"] = Enumeration(v.notYetEntered);
            y["L"] = QString::number(v.queue);
            result += QLatin1Char(' ') + Say("k2.step6.queue", y);
            // Names each earlier vehicle that enters at the very moment this one arrives. If
            // vehicle 1 enters at 12.4 s and vehicle 2 arrives at 12.4 s, vehicle 2 gets this
            // sentence with k = 1, because the reader could otherwise doubt whether vehicle 1
            // still belongs to the queue.
            for (int k = 1; k < p; ++k) {
                if (m_w.vehicles[static_cast<std::size_t>(k)].entryTime == v.arrival) {
                    Values z = y;
                    z["k"] = QString::number(k);
                    Article(z, QStringLiteral("k"), k);
                    result += QLatin1Char(' ') + Say("k2.step6.gone", z);
                }
            }
        }
        steps << result;

        // Where the steps that the slips name begin: 2 (following, or the entry on arrival)
        // and 6 (the wait and the queue).
        steps[1] = Marked(steps[1], Step("k2.step2", p));
        steps.back() = Marked(steps.back(), Step("k2.step6", p));
        return QStringLiteral("<p class=\"h3\">%1</p>")
                   .arg(Marked(Say("k2.vehicle", x), Step("k2.entry", p))) +
               List(steps);
    }

    // Kind 3 -----------------------------------------------------------------------------
    QString KindThree() const {
        // The fifth minor-road vehicle is the last, and its entry and the gap it needs explain the
        // length of the period.
        const VehicleWorking& last = m_w.vehicles[5];
        // The number of the last main-road vehicle within the period, from 0 when there is none to
        // 16 when all of them are.
        const int J = m_w.lastMain;
        Values x;
        x["te"] = T(last.entryTime);
        x["rank"] = QString::number(last.rank);
        x["need"] = T(m_w.gap[static_cast<std::size_t>(last.rank)]);
        x["T"] = T(m_w.period);
        x["X"] = T(m_w.rest);
        x["J"] = QString::number(J);
        Article(x, QStringLiteral("J"), J);
        x["tJ"] = T(m_w.main[static_cast<std::size_t>(J)]);
        x["t1"] = T(m_w.main[1]);
        // With all sixteen inside the period there is no next arrival, and main has no entry 17 to
        // read.
        x["tJ1"] = J < 16 ? T(m_w.main[static_cast<std::size_t>(J) + 1]) : QString();
        // For J = 0 the name gaps is left unset, so the phrase k3.none must not use it. From 3
        // upwards the list is shortened to its first and last headway.
        switch (J) {
        case 0:
            break;
        case 1:
            x["gaps"] = QStringLiteral("$h_{1}$");
            break;
        case 2:
            x["gaps"] = QStringLiteral("$h_{1}$, $h_{2}$");
            break;
        default:
            x["gaps"] = QStringLiteral("$h_{1}$ … $h_{%1}$").arg(J);
        }
        QString html = Paragraph(Say(last.rank == 1 ? "k3.period.first" : "k3.period.follow", x));
        // The order of the tests matters. J = 0 has no last vehicle to compare, and J = 16 takes
        // its own phrase even when that vehicle falls exactly on the end of the period; the tie is
        // looked at for 1 to 15.
        const char* gaps = J == 0                                                ? "k3.none"
                           : J == 16                                             ? "k3.last.all"
                           : m_w.main[static_cast<std::size_t>(J)] == m_w.period ? "k3.last.tie"
                                                                                 : "k3.last";
        html += Paragraph(Marked(Say(gaps, x), Step("k3.gaps")));
        // The phrase quotes the row's name from the catalogue, so the solution and the program use
        // the same words for it.
        html += Paragraph(Say("k3.cumulative", {{"row", m_captions.Line(52)}}));
        html += QStringLiteral("[[table:cumulative]]");
        html += Paragraph(Marked(Word("k3.counts"), Step("k3.counts")));
        html += QStringLiteral("[[table:counts]]");
        html += Diagram("entries", "k3.diagram");

        const QString n = QString::number(m_w.entries);
        html += Paragraph(
            Marked(Say("k3.capacity", {{"n", n}, {"T", T(m_w.period)}}), Step("k3.capacity")));
        // n entries in T seconds, scaled to an hour: 5 entries in 40.0 s give 18000 / 40 = 450.
        html +=
            Formula(QStringLiteral("C = \\frac{n · 3600}{T} = \\frac{%1 · 3600}{%2} = %3 ≈ %4\\;%5")
                        .arg(n, T(m_w.period), Digits(m_w.capacity), Typed(41), Unit()));
        // The flow is carried in whole hundredths, so dividing by 100 gives the two-decimal figure
        // that the next formula calculates with.
        const QString flow = Exact({m_w.minorFlowHundredths, 100});
        html += Paragraph(Marked(Say("k3.saturation", {{"q", flow}}), Step("k3.saturation")));
        // A flow of 225 against a capacity of 450 gives 50. The capacity is shown by its leading
        // digits, not by the rounded answer. The percent sign before the brace is no place marker
        // for arg, as no digit follows it; Source doubles it afterwards so that the layout prints
        // one.
        html += Formula(QStringLiteral("x = \\frac{%1}{%2} · 100 = %3 ≈ %4\\,\\rm{%}")
                            .arg(flow, Digits(m_w.capacity), Digits(m_w.saturation), Typed(42)));
        html += Type(
            Say("k3.type",
                {{"n", Bold(n)}, {"capacity", Bold(Typed(41))}, {"saturation", Bold(Typed(42))}}));
        return html;
    }

    const Working& m_w;
    const Words& m_words;
    const CaptionCatalogue& m_captions;
    char m_sep;
    bool m_hungarian;
};

// Joins two sets of words: the solution's own go into the body through the Composer, while the
// help's go in front of it as a phrases comment for the tables, diagrams and page frame. If title
// is given, it receives the help's title for this kind.
HelpSource Source(const SolutionRequest& request, const Working& working, QString* title) {
    if (!request.scenario || !request.expected || !request.captions) {
        Fail(QStringLiteral("no situation or catalogue"));
    }
    const Words words = SolutionTexts(request.language);
    const bool hungarian = request.language == Language::Hungarian;
    const Composer composer(working, words, *request.captions, request.separator, hungarian);
    QString body = composer.Compose(request.kind);
    // The layout fills %name% of the help's values; this text has none left.
    body.replace(QLatin1Char('%'), QStringLiteral("%%"));

    // The words of the tables, the diagrams and the page frame are the help's own; the
    // running head names this solution.
    Words phrases =
        ReadPhrases(Resource(QStringLiteral("help_%1.html").arg(Suffix(request.language))));
    // The one phrase of the help that is replaced. It has to happen before the block is written
    // out, and a solution text without this key throws from at.
    phrases[QStringLiteral("header.left")] = words.at(QStringLiteral("header.left"));
    if (title) {
        *title = phrases[QStringLiteral("topic%1").arg(request.kind)];
    }
    // Writes the map back in the form that ReadPhrases reads. This works because the phrases came
    // from there: each is a single trimmed line, and none contains the closing mark of the
    // comment.
    QString block = QStringLiteral("<!--phrases\n");
    for (const auto& [key, text] : phrases) {
        block += key + QStringLiteral(" = ") + text + QLatin1Char('\n');
    }
    block += QStringLiteral("-->\n");

    HelpSource source;
    source.text = block + body;
    source.captions = *request.captions;
    source.separator = request.separator;
    source.hungarian = hungarian;
    source.diagramScale = SolutionDiagramScale;
    return source;
}

// Checks the request before anything is worked out, since both pointers are dereferenced in the
// last line. The catalogue is not needed for the working and is checked in Source.
Working SituationWorking(const SolutionRequest& request) {
    if (!request.scenario || !request.expected) {
        Fail(QStringLiteral("no situation"));
    }
    if (request.kind < 1 || request.kind > 3) {
        Fail(QStringLiteral("no exercise kind %1").arg(request.kind));
    }
    return WorkedSituation(*request.scenario, *request.expected).working;
}

} // namespace

// Accepts exactly "_hu" and "_en"; anything else, an empty suffix included, gives no language
// rather than a default.
std::optional<Language> LanguageOfSuffix(const QString& suffix) {
    if (suffix == QLatin1String("_hu")) {
        return Language::Hungarian;
    }
    if (suffix == QLatin1String("_en")) {
        return Language::English;
    }
    return std::nullopt;
}

// The file holds bare "key = text" lines, so it is wrapped in a phrases comment to be read by the
// same parser as the help. The line break before the closing mark keeps that mark off the last
// phrase. The file is read and parsed again at each call.
std::map<QString, QString> SolutionTexts(Language language) {
    const QString text = Resource(QStringLiteral("solution_%1.txt").arg(Suffix(language)));
    return ReadPhrases(QStringLiteral("<!--phrases\n") + text + QStringLiteral("\n-->"));
}

QString SolutionSource(const SolutionRequest& request) {
    const Working working = SituationWorking(request);
    return Source(request, working, nullptr).text;
}

// Works the situation out once and uses it for both the source and the layout, so the text and the
// tables show the same numbers. Failures on the way come out as exceptions and no partial document
// is returned.
SolutionDocument SolutionLaidOut(const SolutionRequest& request) {
    const Working working = SituationWorking(request);
    QString runningTitle;
    const HelpSource source = Source(request, working, &runningTitle);
    const HelpDocument document(source, working, runningTitle);
    SolutionDocument result;
    // The buffer writes straight into result.pdf, so result is declared before it and must stay in
    // place while the document is written.
    QBuffer buffer(&result.pdf);
    buffer.open(QIODevice::WriteOnly);
    const QString caption = SolutionTexts(request.language).at(QStringLiteral("caption"));
    // The # in the caption stands for the number of the exercise kind.
    document.Write(buffer,
                   QString(caption).replace(QLatin1Char('#'), QString::number(request.kind)));
    result.pageCount = document.PageCount();
    // Marks of other kinds, such as the keep anchors, are left out, so stepPages holds nothing but
    // names that PageOf can ask for.
    for (const auto& [name, page] : document.Marks()) {
        if (name.startsWith(QLatin1String("step:"))) {
            result.stepPages[name] = page;
        }
    }
    return result;
}

// Does the whole layout and drops the page numbers; a caller that needs both should call
// SolutionLaidOut once.
QByteArray SolutionPdf(const SolutionRequest& request) {
    return SolutionLaidOut(request).pdf;
}

QString SolutionStepMark(const QString& step, int tag) {
    // The vehicle of a field of the kind-2 table: entry times 20-24, waits 25-29, queues 30-34.
    int vehicle = 0;
    if (tag >= 20 && tag <= 34) {
        // Each of the three blocks has five fields in vehicle order, so the remainder picks the
        // vehicle: tag 27 gives 7 % 5 + 1 = 3.
        vehicle = (tag - 20) % 5 + 1;
    }
    // The three steps that Composer::Vehicle marks once for each vehicle. For other steps the tag
    // is ignored. For these, a tag outside 20 to 34 gives a name without a number, which no anchor
    // carries.
    const bool perVehicle = step == QLatin1String("k2.entry") ||
                            step == QLatin1String("k2.step2") || step == QLatin1String("k2.step6");
    return QStringLiteral("step:") + step +
           (perVehicle && vehicle > 0 ? QStringLiteral(".%1").arg(vehicle) : QString());
}

// A step that has no mark in this document opens the first page instead of failing.
int SolutionDocument::PageOf(const QString& step, int tag) const {
    const auto it = stepPages.find(SolutionStepMark(step, tag));
    return it == stepPages.end() ? 1 : it->second;
}

} // namespace HelpArt
