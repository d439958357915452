// SPDX-License-Identifier: GPL-3.0-or-later
#include "teaching/documents/help_document.h"

#include "teaching/documents/diagrams.h"
#include "teaching/documents/formula.h"
#include "teaching/documents/help_topics.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace HelpArt {

// The help window fits the text column to its width: the text must lie inside it.
static_assert(PageFrame::BodyWidth <= HelpTextColumnPoints &&
                  HelpTextColumnPoints <= PageFrame::Width &&
                  PageFrame::Width == HelpPageWidthPoints,
              "the help window's column must hold the documents' text");

namespace {

using HelpWork::Ratio;
using HelpWork::Tenths;
using HelpWork::Working;

constexpr int ObjectType = QTextFormat::UserObject + 1;
constexpr int KindProperty = QTextFormat::UserProperty + 1;
constexpr int ContentProperty = QTextFormat::UserProperty + 2;
constexpr double DisplayFormulaSize = 11.5;

enum class ObjectKind { Formula, Diagram };

[[noreturn]] void Fail(const QString& message) {
    throw std::runtime_error(("help document: " + message).toStdString());
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The leading digits of a value and an ellipsis when it goes on, cut, not rounded.
QString Digits(Ratio value, int decimals, char sep) {
    bool exact = false;
    const QString text = Q(HelpWork::FormatCut(value, decimals, sep, &exact));
    return exact ? text : text + QString::fromUtf8("…");
}

QString SqrtDigits(Ratio radicand, int decimals, char sep) {
    // Enough decimals to show, then cut: the shown digits only lead on to the rounding.
    const std::string more = HelpWork::FormatSqrtFixed(radicand, decimals + 3, sep);
    QString text = Q(more);
    text.chop(3);
    return text + QString::fromUtf8("…");
}

QString Signed(long long numerator, long long denominator, char sep) {
    const QString magnitude = Q(HelpWork::FormatExact({std::llabs(numerator), denominator}, sep));
    return numerator < 0 ? QString::fromUtf8("−") + magnitude : magnitude;
}

QString LongDouble(long double value, int decimals, char sep) {
    QString text = QString::number(static_cast<double>(value), 'f', decimals);
    text.replace(QLatin1Char('.'), QLatin1Char(sep));
    return text;
}

using ValueMap = std::map<QString, QString>;

// Every value the sources can name, as the document shows it.
ValueMap Values(const Working& w, char sep, bool hungarian) {
    ValueMap v;
    auto t = [sep](Tenths x) { return Q(HelpWork::FormatTenths(x, sep)); };
    v["class"] = QString::number(w.scenarioClass);
    v["tc"] = t(w.gap[1]);
    for (int k = 1; k <= 6; ++k) {
        v["A" + QString::number(k)] = t(w.gap[k]);
    }
    for (int n = 1; n <= 8; ++n) {
        v["C" + QString::number(n)] = t(w.cumulative[n]);
    }
    for (int i = 0; i <= 16; ++i) {
        v["M" + QString::number(i)] = t(w.main[i]);
    }
    for (int i = 1; i <= 16; ++i) {
        v["H" + QString::number(i)] = t(w.headway[i]);
    }
    for (int j = 1; j <= 5; ++j) {
        v["N" + QString::number(j)] = t(w.minor[j]);
    }

    // The answers to type are the texts that the help's check has passed through the
    // program's answer check (HelpWork::CompareWithModel).
    auto typed = [&w, sep](int tag) { return Q(HelpWork::TypedAnswer(w, tag, sep)); };

    // Kind 1, and the two usual slips beside it.
    v["t16"] = t(w.main[16]);
    v["t5"] = t(w.minor[5]);
    v["mainMean"] = typed(10);
    v["minorMean"] = typed(11);
    v["mainFlowDigits"] = Digits(w.mainFlow, 4, sep);
    v["minorFlowDigits"] = Digits(w.minorFlow, 4, sep);
    v["mainFlow"] = typed(12);
    v["minorFlow"] = typed(13);
    // The mean rounded to two decimals first, then divided: a value the check refuses.
    const long long meanHundredths = (200 * w.main[16] + 160) / 320;
    v["mainMeanRounded"] = Q(HelpWork::FormatFixed(w.mainMean, 2, sep));
    v["mainFlowFromRounded"] = Q(HelpWork::FormatFixed({360000, meanHundredths}, 2, sep));
    v["minorMeanShown"] = Q(HelpWork::FormatExact({w.minor[5] - w.minor[1], 40}, sep));

    // Kind 2: the main-road vehicles up to the one that closes the gap of the last entry.
    int relevant = 1;
    while (relevant < 16 && w.main[relevant] < w.period) {
        ++relevant;
    }
    QStringList arrivals;
    QStringList headways;
    for (int i = 1; i <= relevant; ++i) {
        arrivals << t(w.main[i]);
        headways << t(w.headway[i]);
    }
    v["relevantCount"] = QString::number(relevant);
    v["relevantMain"] = arrivals.join(QStringLiteral("; "));
    v["relevantHeadways"] = headways.join(QStringLiteral("; "));
    for (int p = 1; p <= 5; ++p) {
        const auto& x = w.vehicles[p];
        const QString n = QString::number(p);
        v["S" + n] = t(x.entryTime);
        v["D" + n] = t(x.exitTime);
        v["W" + n] = t(x.wait);
        v["Q" + n] = QString::number(x.queue);
        v["rank" + n] = QString::number(x.rank);
        v["gapUsed" + n] = t(x.gapUsed);
        v["dW" + n] = Signed(5 * x.wait - w.waitSum, 50, sep);
        v["dW2_" + n] = Q(HelpWork::FormatExact(w.waitDeviationSquare[p], sep));
        v["dQ" + n] = Signed(5LL * x.queue - w.queueSum, 5, sep);
        v["dQ2_" + n] = Q(HelpWork::FormatExact(w.queueDeviationSquare[p], sep));
    }
    v["waitSum"] = t(w.waitSum);
    v["meanWait"] = typed(35);
    v["waitSquares"] = Q(HelpWork::FormatExact(w.waitSquares, sep));
    v["waitVariance"] = Q(HelpWork::FormatExact(w.waitVariance, sep));
    v["waitDeviationDigits"] = SqrtDigits(w.waitVariance, 4, sep);
    v["waitDeviation"] = typed(36);
    v["waitDeviationFive"] =
        Q(HelpWork::FormatSqrtFixed({w.waitVariance.num * 4, w.waitVariance.den * 5}, 2, sep));
    v["queueSum"] = QString::number(w.queueSum);
    v["meanQueue"] = typed(37);
    v["queueSquares"] = Q(HelpWork::FormatExact(w.queueSquares, sep));
    v["queueVariance"] = Q(HelpWork::FormatExact(w.queueVariance, sep));
    v["queueDeviationDigits"] = SqrtDigits(w.queueVariance, 4, sep);
    v["queueDeviation"] = typed(38);

    // Kind 3.
    v["T"] = t(w.period);
    v["J"] = QString::number(w.lastMain);
    v["J1"] = QString::number(w.lastMain + 1);
    v["J.a"] = hungarian ? HungarianArticle(w.lastMain) : QStringLiteral("the");
    v["MJ"] = t(w.main[w.lastMain]);
    v["MJ1"] = w.lastMain < 16 ? t(w.main[w.lastMain + 1]) : QString();
    v["X"] = t(w.rest);
    v["restCount"] = QString::number(w.counts.front().vehicles);
    v["entries"] = QString::number(w.entries);
    v["capacityDigits"] = Digits(w.capacity, 4, sep);
    v["capacity"] = typed(41);
    v["minorFlowShown"] = Q(HelpWork::FormatExact({w.minorFlowHundredths, 100}, sep));
    v["saturationDigits"] = Digits(w.saturation, 4, sep);
    v["saturation"] = typed(42);

    // Beyond the exercise: the capacity formula.
    const long double q = 160.0L / w.main[16];
    v["qs"] = LongDouble(q, 5, sep);
    v["qtc"] = LongDouble(q * w.gap[1] / 10, 4, sep);
    v["qtf"] = LongDouble(q * w.gap[2] / 10, 4, sep);
    v["eqtc"] = LongDouble(std::exp(-q * w.gap[1] / 10), 4, sep);
    v["eqtf"] = LongDouble(std::exp(-q * w.gap[2] / 10), 4, sep);
    v["formulaCapacity"] = LongDouble(w.formulaCapacity, 1, sep);
    const long double counted = w.capacity.Value();
    v["formulaDifference"] =
        LongDouble(std::fabs(counted - w.formulaCapacity) / counted * 100, 1, sep);
    const long double tfMean = (w.gap[2] + w.gap[3] + w.gap[4] + w.gap[5] + w.gap[6]) / 50.0L;
    v["tfMean"] = LongDouble(tfMean, 2, sep);
    v["formulaCapacityMean"] =
        LongDouble(3600 * q * std::exp(-q * w.gap[1] / 10) / (1 - std::exp(-q * tfMean)), 1, sep);
    return v;
}

QString Phrase(const std::map<QString, QString>& phrases, const QString& key) {
    const auto it = phrases.find(key);
    if (it == phrases.end()) {
        Fail(QStringLiteral("no phrase \"%1\"").arg(key));
    }
    return it->second;
}

// Fills %name% from the map; %cat:N% from the catalogue; %% is a percent sign.
QString Expand(const QString& text, const ValueMap& values, const CaptionCatalogue* captions,
               bool escape) {
    static const QRegularExpression placeholder(QStringLiteral("%([A-Za-z0-9_.:]*)%"));
    QString result;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(last, match.capturedStart() - last);
        const QString key = match.captured(1);
        QString value;
        if (key.isEmpty()) {
            value = QStringLiteral("%");
        } else if (key.startsWith(QLatin1String("task:"))) {
            if (!captions) {
                Fail(QStringLiteral("catalogue line asked for in a phrase: ") + key);
            }
            value = captions->Substituted(21, key.mid(5).toInt());
        } else if (key.startsWith(QLatin1String("cat:"))) {
            if (!captions) {
                Fail(QStringLiteral("catalogue line asked for in a phrase: ") + key);
            }
            value = captions->Line(key.mid(4).toInt());
        } else {
            const auto found = values.find(key);
            if (found == values.end()) {
                Fail(QStringLiteral("no value \"%1\"").arg(key));
            }
            value = found->second;
        }
        result += escape ? value.toHtmlEscaped() : value;
        last = match.capturedEnd();
    }
    result += text.mid(last);
    return result;
}

// Inline symbols of the running text, $t_{c}$ or $\bar{h}$: letters italic, _ and ^
// lowered and raised, \bar{..} overlined, \rm{..} upright.
QString InlineGroup(const QString& text, qsizetype& pos, bool upright);

QString InlineArgument(const QString& text, qsizetype& pos, bool upright) {
    if (pos < text.size() && text[pos] == QLatin1Char('{')) {
        ++pos;
        QString inner = InlineGroup(text, pos, upright);
        ++pos; // the closing brace
        return inner;
    }
    if (pos < text.size()) {
        qsizetype one = 0;
        const QString single = text.mid(pos++, 1);
        return InlineGroup(single, one, upright);
    }
    return QString();
}

QString InlineGroup(const QString& text, qsizetype& pos, bool upright) {
    QString html;
    bool inItalic = false;
    auto closeItalic = [&] {
        if (inItalic) {
            html += QStringLiteral("</i>");
            inItalic = false;
        }
    };
    while (pos < text.size() && text[pos] != QLatin1Char('}')) {
        const QChar ch = text[pos];
        if (ch == QLatin1Char('_') || ch == QLatin1Char('^')) {
            closeItalic();
            ++pos;
            const QString tag =
                ch == QLatin1Char('_') ? QStringLiteral("sub") : QStringLiteral("sup");
            html += QStringLiteral("<%1>").arg(tag) + InlineArgument(text, pos, upright) +
                    QStringLiteral("</%1>").arg(tag);
        } else if (ch == QLatin1Char('\\')) {
            closeItalic();
            ++pos;
            QString command;
            while (pos < text.size() && text[pos].isLetter()) {
                command += text[pos++];
            }
            if (command == QLatin1String("bar")) {
                html += QStringLiteral("<span style=\"text-decoration: overline\">") +
                        InlineArgument(text, pos, upright) + QStringLiteral("</span>");
            } else if (command == QLatin1String("rm")) {
                html += InlineArgument(text, pos, true);
            } else {
                Fail(QStringLiteral("unknown inline command \\") + command);
            }
        } else if (!upright && ch.isLetter() && ch.unicode() < 0x250) {
            if (!inItalic) {
                html += QStringLiteral("<i>");
                inItalic = true;
            }
            html += ch;
            ++pos;
        } else {
            closeItalic();
            html += ch;
            ++pos;
        }
    }
    closeItalic();
    return html;
}

QString ConvertInlineMath(const QString& html) {
    QString result;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = html.indexOf(QLatin1Char('$'), pos);
        if (open < 0) {
            result += html.mid(pos);
            return result;
        }
        const qsizetype close = html.indexOf(QLatin1Char('$'), open + 1);
        if (close < 0) {
            Fail(QStringLiteral("an inline symbol is not closed with $"));
        }
        result += html.mid(pos, open - pos);
        const QString inner = html.mid(open + 1, close - open - 1);
        qsizetype at = 0;
        result += QStringLiteral("<span style=\"white-space: nowrap\">") +
                  InlineGroup(inner, at, false) + QStringLiteral("</span>");
        pos = close + 1;
    }
}

// The generated tables ------------------------------------------------------------------

class Tables {
public:
    Tables(const Working& w, const std::map<QString, QString>& phrases, char sep, bool hungarian)
        : m_w(w), m_phrases(phrases), m_sep(sep), m_hungarian(hungarian) {}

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
        Fail(QStringLiteral("no table \"%1\"").arg(name));
    }

private:
    QString T(Tenths x) const { return Q(HelpWork::FormatTenths(x, m_sep)); }
    QString P(const QString& key, const ValueMap& values = {}) const {
        return Expand(Phrase(m_phrases, key), values, nullptr, true);
    }
    // An italic symbol with a subscript, as in the running text.
    static QString Sym(const QString& letter, const QString& sub) {
        return QStringLiteral("<i>%1</i><sub>%2</sub>").arg(letter, sub);
    }
    QString Article(long long n) const {
        return m_hungarian ? HungarianArticle(n) : QStringLiteral("the");
    }

    static QString Open(const QString& cls = QStringLiteral("data")) {
        return QStringLiteral("<table class=\"%1\" width=\"100%\" cellspacing=\"0\" "
                              "cellpadding=\"2.5\" border=\"1\" style=\"border-collapse: collapse; "
                              "border-color: #a4acb6\">")
            .arg(cls);
    }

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
            ValueMap x;
            x["p"] = QString::number(p);
            x["prev"] = QString::number(p - 1);
            x["prev.a"] = Article(p - 1);
            x["ta"] = T(v.arrival);
            x["i"] = QString::number(v.nextMain);
            x["i.a"] = Article(v.nextMain);
            x["ti"] = T(v.nextMainTime);
            x["free"] = T(v.freeFrom);
            x["tc"] = T(m_w.gap[1]);
            x["end"] = T(v.queued ? v.followEnd : v.arrivalEnd);
            x["rank"] = QString::number(v.queued ? v.rankAhead + 1 : 1);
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
                const HelpWork::GapLook& taken = v.laterGaps.back();
                ValueMap y = x;
                y["k"] = QString::number(taken.closingVehicle);
                y["k.a"] = Article(taken.closingVehicle);
                y["hk"] = T(taken.length);
                y["k0"] = QString::number(taken.closingVehicle - 1);
                y["k0.a"] = Article(taken.closingVehicle - 1);
                y["tk0"] = T(m_w.main[taken.closingVehicle - 1]);
                decision += QLatin1Char(' ');
                if (!rejected.isEmpty()) {
                    y["list"] = QStringLiteral("@LIST@");
                    decision +=
                        P("step.rejected", y)
                            .replace(QStringLiteral("@LIST@"), rejected.join(QStringLiteral("; ")));
                    decision += QLatin1Char(' ');
                }
                decision += P("step.accepted", y);
            }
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
        const ValueMap values = Values(m_w, m_sep, m_hungarian);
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
            for (const QString& key :
                 {QStringLiteral("W"), QStringLiteral("dW"), QStringLiteral("dW2_"),
                  QStringLiteral("Q"), QStringLiteral("dQ"), QStringLiteral("dQ2_")}) {
                html += QStringLiteral("<td align=\"center\">%1</td>").arg(value(key + n));
            }
            html += QStringLiteral("</tr>");
        }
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
            if (gap.closingVehicle == 0) {
                name = QStringLiteral("<i>X</i>");
            } else {
                name = Sym(QStringLiteral("h"), QString::number(gap.closingVehicle));
            }
            // The largest cumulative gap that fits, and the next one that does not.
            QString fits;
            const int n = gap.vehicles;
            if (n > 0) {
                fits = Sym(QStringLiteral("τ"), QString::number(n)) + QStringLiteral(" = ") +
                       T(m_w.cumulative[n]) + QString::fromUtf8(" ≤ ") + T(gap.length);
            }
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

// Formulas and diagrams inside the text ------------------------------------------------

class DocumentObjects : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    DocumentObjects(const Working& w, DiagramTexts texts) : m_w(w), m_texts(std::move(texts)) {}

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        const QString content = format.property(ContentProperty).toString();
        if (format.property(KindProperty).toInt() == int(ObjectKind::Formula)) {
            const Formula formula(content, DisplayFormulaSize);
            return QSizeF(formula.Width() + 2, formula.Height() + 6);
        }
        return QSizeF(PageFrame::BodyWidth - 2,
                      DiagramHeight(DiagramOf(content), 0, m_texts.scale));
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        const QString content = format.property(ContentProperty).toString();
        if (format.property(KindProperty).toInt() == int(ObjectKind::Formula)) {
            const Formula formula(content, DisplayFormulaSize);
            formula.Draw(*painter, QPointF(rect.left() + 1, rect.top() + 3 + formula.Ascent()),
                         QColor(20, 24, 30));
            return;
        }
        DrawDiagram(*painter, rect, DiagramOf(content), m_w, m_texts);
    }

    static Diagram DiagramOf(const QString& name) {
        if (name == QLatin1String("junction")) {
            return Diagram::Junction;
        }
        if (name == QLatin1String("arrivals")) {
            return Diagram::Arrivals;
        }
        if (name == QLatin1String("gaps")) {
            return Diagram::GapAcceptance;
        }
        if (name == QLatin1String("entries")) {
            return Diagram::PossibleEntries;
        }
        Fail(QStringLiteral("no diagram \"%1\"").arg(name));
    }

private:
    const Working& m_w;
    DiagramTexts m_texts;
};

// Lengths in px are points here: the documents are laid out at 72 dots per inch.
const char* const StyleSheet = R"(
p { margin-top: 0px; margin-bottom: 4px; line-height: 116%; }
p.h1 { font-family: "Liberation Sans"; font-size: 16pt; font-weight: bold; color: #1f3a60;
       margin-top: 0px; margin-bottom: 6px; line-height: 100%; }
p.h2 { font-family: "Liberation Sans"; font-size: 11.5pt; font-weight: bold; color: #1f3a60;
       margin-top: 8px; margin-bottom: 3px; line-height: 100%; }
p.h3 { font-family: "Liberation Sans"; font-size: 10pt; font-weight: bold; color: #2c3440;
       margin-top: 6px; margin-bottom: 2px; line-height: 100%; }
p.lead { font-size: 10pt; color: #3b4450; margin-bottom: 8px; }
p.formula { margin-top: 3px; margin-bottom: 4px; line-height: 100%; }
p.diagram { margin-top: 6px; margin-bottom: 2px; line-height: 100%; }
p.caption { font-family: "Liberation Sans"; font-size: 7.5pt; color: #5a6470; margin-bottom: 6px;
            line-height: 112%; }
p.title { font-family: "Liberation Sans"; font-size: 26pt; font-weight: bold; color: #000080;
          margin-bottom: 0px; line-height: 100%; }
p.subtitle { font-family: "Liberation Sans"; font-size: 11pt; color: #800000;
             margin-bottom: 8px; }
table.data { font-family: "Liberation Sans"; font-size: 8pt; border-color: #9aa3ad;
             border-style: solid; border-collapse: collapse; margin-top: 2px; margin-bottom: 7px; }
table.compact { font-size: 7.2pt; }
th { background-color: #e3e8ef; font-weight: bold; }
tr.sum td { background-color: #f1efe8; }
table.box { background-color: #f4f1ea; border-color: #d8d2c4; border-style: solid;
            border-collapse: collapse; margin-top: 4px; margin-bottom: 7px; }
td p { margin-bottom: 0px; line-height: 100%; }
ul { margin-top: 0px; margin-bottom: 2px; }
ol { margin-top: 0px; margin-bottom: 4px; }
li { margin-bottom: 2px; line-height: 114%; }
)";

// Thin single lines between the cells: the HTML reader leaves the borders doubled.
void CollapseTableBorders(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat format = table->format();
            if (format.border() > 0) {
                const QBrush line(format.borderBrush().color().isValid() &&
                                          format.borderBrush().style() != Qt::NoBrush
                                      ? format.borderBrush().color()
                                      : QColor(164, 172, 182));
                format.setBorderCollapse(true);
                format.setBorder(0.6);
                format.setBorderBrush(line);
                format.setCellSpacing(0);
                format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                table->setFormat(format);
                for (int row = 0; row < table->rows(); ++row) {
                    for (int column = 0; column < table->columns(); ++column) {
                        QTextTableCell cell = table->cellAt(row, column);
                        QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                        // Each cell draws its right and lower edge; the table its frame.
                        cellFormat.setLeftBorder(0);
                        cellFormat.setTopBorder(0);
                        cellFormat.setRightBorder(0.6);
                        cellFormat.setBottomBorder(0.6);
                        cellFormat.setBorderBrush(line);
                        cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                        cell.setFormat(cellFormat);
                    }
                }
            }
        }
        CollapseTableBorders(child);
    }
}

QFont BodyFont() {
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSizeF(10);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The document's XMP metadata: its title, the program that wrote it, and its licence,
// which is the program's.
QByteArray DocumentMetadata(const QString& title) {
    const QString xmp =
        QStringLiteral(
            "<?xpacket begin='\uFEFF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
            "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
            "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
            "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
            " xmlns:xmp='http://ns.adobe.com/xap/1.0/'"
            " xmlns:xmpRights='http://ns.adobe.com/xap/1.0/rights/'>\n"
            "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
            "<dc:rights><rdf:Alt><rdf:li xml:lang='x-default'>%2</rdf:li></rdf:Alt></dc:rights>\n"
            "<xmpRights:Marked>True</xmpRights:Marked>\n"
            "<xmpRights:WebStatement>https://www.gnu.org/licenses/gpl-3.0.html"
            "</xmpRights:WebStatement>\n"
            "<xmp:CreatorTool>Kalvoren %3</xmp:CreatorTool>\n"
            "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>")
            .arg(title.toHtmlEscaped(),
                 QStringLiteral("GNU General Public License, version 3 or later "
                                "(GPL-3.0-or-later)"),
                 QStringLiteral(KALVOREN_VERSION));
    return xmp.toUtf8();
}

} // namespace

std::map<QString, QString> ReadPhrases(const QString& sourceText) {
    std::map<QString, QString> phrases;
    const qsizetype start = sourceText.indexOf(QLatin1String("<!--phrases"));
    if (start < 0) {
        return phrases;
    }
    const qsizetype end = sourceText.indexOf(QLatin1String("-->"), start);
    const QString block = sourceText.mid(start + 11, end - start - 11);
    for (const QString& raw : block.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const qsizetype equals = line.indexOf(QLatin1String(" = "));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || equals < 0) {
            continue;
        }
        phrases[line.left(equals).trimmed()] = line.mid(equals + 3).trimmed();
    }
    return phrases;
}

QString HungarianArticle(long long number) {
    // "az" where the number is read beginning with a vowel: egy, öt, ötven, ötszáz, ezer.
    long long n = std::llabs(number);
    if (n >= 1000 && n < 2000) {
        return QStringLiteral("az");
    }
    while (n >= 1000) {
        n /= 1000; // read from its leading group of three digits
    }
    const bool vowel = n == 1 || n == 5 || (n >= 50 && n <= 59) || (n >= 500 && n <= 599);
    return vowel ? QStringLiteral("az") : QStringLiteral("a");
}

namespace {

// The page (from 1) on which a line of a block lies; a line that would cross a page's end
// was moved to the next page's top by the layout.
int PageOfLine(const QTextDocument& doc, const QTextBlock& block, int line, bool bottom) {
    const QTextLayout* lines = block.layout();
    const double top = doc.documentLayout()->blockBoundingRect(block).top();
    const QTextLine text = lines->lineAt(line);
    const double y = bottom ? top + text.rect().bottom() - 0.5 : top + text.y() + 0.5;
    return static_cast<int>(y / doc.pageSize().height()) + 1;
}

// The number of blocks before a block that it is kept with: N of its mark "keepN".
int KeptWith(const QTextBlock& block) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        for (const QString& name : it.fragment().charFormat().anchorNames()) {
            if (name.startsWith(QLatin1String("keep"))) {
                return name.mid(4).toInt();
            }
        }
    }
    return 0;
}

bool HasLines(const QTextBlock& block) {
    return block.layout() && block.layout()->lineCount() > 0;
}

} // namespace

HelpDocument::HelpDocument(const HelpSource& source, const Working& working,
                           const std::vector<int>& topicPages, QStringList* problems)
    : m_document(std::make_unique<QTextDocument>()), m_phrases(ReadPhrases(source.text)) {
    LayOut(source, working);
    for (int k = 0; k < 4; ++k) {
        m_topicTitles << Phrase(m_phrases, QStringLiteral("topic%1").arg(k));
    }
    Check(topicPages, problems);
}

HelpDocument::HelpDocument(const HelpSource& source, const Working& working,
                           const QString& runningTitle)
    : m_document(std::make_unique<QTextDocument>()), m_phrases(ReadPhrases(source.text)) {
    LayOut(source, working);
    KeepWithPrevious();
    m_topicTitles << runningTitle;
    // The pages the content reaches: the spacing after the last line may begin a page of
    // its own, which is not written.
    QTextDocument& doc = *m_document;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    double bottom = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (block.length() > 1 && lines && lines->lineCount() > 0) {
            const double top = layout->blockBoundingRect(block).top();
            bottom = std::max(bottom, top + lines->lineAt(lines->lineCount() - 1).rect().bottom());
        }
    }
    m_pageCount = std::max(1, static_cast<int>(std::ceil(bottom / doc.pageSize().height() - 1e-9)));
    m_topicOfPage.assign(static_cast<std::size_t>(m_pageCount) + 1, 0);
    // Each mark lies on the page of the first line of its paragraph.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            for (const QString& name : it.fragment().charFormat().anchorNames()) {
                m_marks[name] = HasLines(block) ? PageOfLine(doc, block, 0, false) : 1;
            }
        }
    }
}

void HelpDocument::LayOut(const HelpSource& source, const Working& working) {
    const ValueMap values = Values(working, source.separator, source.hungarian);

    // The source without its phrases, with the tables and then the values filled in.
    QString html = source.text;
    const qsizetype phrasesAt = html.indexOf(QLatin1String("<!--phrases"));
    if (phrasesAt >= 0) {
        html.remove(phrasesAt, html.indexOf(QLatin1String("-->"), phrasesAt) + 3 - phrasesAt);
    }
    const Tables tables(working, m_phrases, source.separator, source.hungarian);
    static const QRegularExpression tableMark(QStringLiteral("\\[\\[table:([a-z]+)\\]\\]"));
    QString withTables;
    qsizetype last = 0;
    for (auto it = tableMark.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        withTables += html.mid(last, match.capturedStart() - last);
        withTables += tables.Make(match.captured(1));
        last = match.capturedEnd();
    }
    withTables += html.mid(last);
    html = ConvertInlineMath(Expand(withTables, values, &source.captions, true));

    DiagramTexts texts;
    texts.mainRoad = source.captions.Line(24);
    texts.minorRoad = source.captions.Line(25);
    texts.time = Phrase(m_phrases, QStringLiteral("diagram.time"));
    texts.vehicles = Phrase(m_phrases, QStringLiteral("diagram.vehicles"));
    texts.queue = Phrase(m_phrases, QStringLiteral("diagram.queue"));
    texts.arrival = Phrase(m_phrases, QStringLiteral("diagram.arrival"));
    texts.entry = Phrase(m_phrases, QStringLiteral("diagram.entry"));
    texts.waiting = Phrase(m_phrases, QStringLiteral("diagram.waiting"));
    texts.period = Phrase(m_phrases, QStringLiteral("diagram.period"));
    texts.rest = Phrase(m_phrases, QStringLiteral("diagram.rest"));
    texts.separator = source.separator;
    texts.scale = source.diagramScale;
    auto objects = std::make_unique<DocumentObjects>(working, texts);

    QTextDocument& doc = *m_document;
    // Laid out for a PDF page at 72 dots per inch, the device it is written to.
    m_layoutDevice = std::make_unique<QPdfWriter>(&m_layoutBuffer);
    m_layoutDevice->setResolution(72);
    m_layoutDevice->setPageSize(QPageSize(QPageSize::A4));
    doc.documentLayout()->setPaintDevice(m_layoutDevice.get());
    doc.setUseDesignMetrics(true);
    doc.setDocumentMargin(0);
    doc.setDefaultFont(BodyFont());
    doc.setDefaultStyleSheet(QString::fromLatin1(StyleSheet));
    doc.setPageSize(QSizeF(PageFrame::BodyWidth, PageFrame::BodyHeight));
    doc.documentLayout()->registerHandler(ObjectType, objects.get());
    doc.setHtml(html);

    // The changes below are one edit: the layout follows them once, not at each cell.
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    // Formulas and diagrams take the place of their marks.
    static const QRegularExpression objectMark(QStringLiteral("\\[\\[(math|diagram):(.*?)\\]\\]"));
    for (QTextCursor found = doc.find(objectMark); !found.isNull();
         found = doc.find(objectMark, found)) {
        const QRegularExpressionMatch match = objectMark.match(found.selectedText());
        QTextCharFormat format;
        format.setObjectType(ObjectType);
        format.setProperty(KindProperty,
                           int(match.captured(1) == QLatin1String("math") ? ObjectKind::Formula
                                                                          : ObjectKind::Diagram));
        format.setProperty(ContentProperty, match.captured(2));
        if (match.captured(1) == QLatin1String("math")) {
            Formula(match.captured(2), DisplayFormulaSize); // fails here on bad markup
        } else {
            DocumentObjects::DiagramOf(match.captured(2));
        }
        found.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }
    m_objects = std::move(objects);
    CollapseTableBorders(doc.rootFrame());
    edit.endEditBlock();
    // The insertions above relaid only their own blocks: lay the whole text out afresh.
    doc.markContentsDirty(0, doc.characterCount());
}

void HelpDocument::KeepWithPrevious() {
    QTextDocument& doc = *m_document;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int count = KeptWith(block);
        if (count <= 0 || !HasLines(block)) {
            continue;
        }
        // The first of the blocks it goes with: the text's own paragraphs before it, not
        // the cells of a table.
        QTextBlock first = block;
        for (int k = 0; k < count; ++k) {
            const QTextBlock before = first.previous();
            if (!before.isValid() || doc.frameAt(before.position()) != doc.rootFrame() ||
                !HasLines(before)) {
                break;
            }
            first = before;
        }
        if (first == block) {
            continue;
        }
        // The whole block, to its last line: a caption of two lines is not split from its
        // diagram by a page's end either.
        const int page = PageOfLine(doc, block, block.layout()->lineCount() - 1, true);
        const QTextBlock previous = block.previous();
        const int previousPage =
            PageOfLine(doc, previous, previous.layout()->lineCount() - 1, true);
        // Already together, or the group already begins its page (it is taller than one).
        const double firstTop =
            doc.documentLayout()->blockBoundingRect(first).top() + first.layout()->lineAt(0).y();
        const double pageHeight = doc.pageSize().height();
        if (page == previousPage ||
            firstTop - std::floor(firstTop / pageHeight + 1e-9) * pageHeight < 1 ||
            first.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            continue;
        }
        QTextCursor cursor(first);
        QTextBlockFormat format = first.blockFormat();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
    }
}

HelpDocument::~HelpDocument() = default;

int HelpDocument::PageCount() const {
    return m_pageCount > 0 ? m_pageCount : m_document->pageCount();
}

void HelpDocument::Check(const std::vector<int>& topicPages, QStringList* problems) {
    auto problem = [problems](const QString& text) {
        if (!problems) {
            Fail(text);
        }
        problems->append(text);
    };
    QTextDocument& doc = *m_document;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const double pageHeight = doc.pageSize().height();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A block that a page break moved lies exactly at its page's top.
        const int page =
            static_cast<int>((layout->blockBoundingRect(block).top() + 0.5) / pageHeight) + 1;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            for (const QString& name : it.fragment().charFormat().anchorNames()) {
                m_marks[name] = page;
            }
        }
    }
    int lastPage = 0;
    for (const auto& [name, page] : m_marks) {
        if (name.size() > 1 && name[0] == QLatin1Char('p') && name.mid(1).toInt() > 0) {
            const int planned = name.mid(1).toInt();
            if (page != planned) {
                problem(QStringLiteral("the part that begins page %1 lies on page %2: shorten the "
                                       "text before it or move the page break")
                            .arg(planned)
                            .arg(page));
            }
            lastPage = std::max(lastPage, planned);
        }
    }
    if (lastPage != doc.pageCount()) {
        problem(QStringLiteral("the document runs to %1 pages, its last page mark is %2")
                    .arg(doc.pageCount())
                    .arg(lastPage));
    }
    m_topicOfPage.assign(static_cast<std::size_t>(doc.pageCount()) + 1, 0);
    for (int k = 0; k < static_cast<int>(topicPages.size()); ++k) {
        const auto it = m_marks.find(QStringLiteral("topic%1").arg(k));
        if (it == m_marks.end() || it->second != topicPages[static_cast<std::size_t>(k)]) {
            problem(QStringLiteral("help topic %1 does not begin on page %2")
                        .arg(k)
                        .arg(topicPages[static_cast<std::size_t>(k)]));
            if (it == m_marks.end()) {
                continue;
            }
        }
        for (int page = it->second; page <= doc.pageCount(); ++page) {
            m_topicOfPage[static_cast<std::size_t>(page)] = k;
        }
    }
}

void HelpDocument::Write(const QString& path, const QString& title) const {
    QPdfWriter writer(path);
    Paint(writer, title, path);
}

void HelpDocument::Write(QIODevice& device, const QString& title) const {
    QPdfWriter writer(&device);
    Paint(writer, title, QStringLiteral("the document"));
}

void HelpDocument::Paint(QPdfWriter& writer, const QString& title, const QString& name) const {
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Kalvoren"));
    writer.setDocumentXmpMetadata(DocumentMetadata(title));
    QPainter painter;
    if (!painter.begin(&writer)) {
        Fail(QStringLiteral("cannot write \"%1\"").arg(name));
    }
    QTextDocument& doc = *m_document;
    const double pageHeight = doc.pageSize().height();
    const QString left = Phrase(m_phrases, QStringLiteral("header.left"));
    const QString footer = Phrase(m_phrases, QStringLiteral("footer.page"));
    for (int page = 1; page <= PageCount(); ++page) {
        if (page > 1) {
            writer.newPage();
        }
        painter.save();
        painter.translate(PageFrame::Left, PageFrame::Top - (page - 1) * pageHeight);
        const QRectF clip(0, (page - 1) * pageHeight, PageFrame::BodyWidth, pageHeight);
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, QColor(20, 24, 30));
        doc.documentLayout()->draw(&painter, context);
        painter.restore();

        // The running head and the page number.
        QFont small(QStringLiteral("Liberation Sans"));
        small.setPointSizeF(7.5);
        painter.setFont(small);
        painter.setPen(QColor(90, 100, 112));
        const double headY = PageFrame::Top - 24;
        painter.drawText(QRectF(PageFrame::Left, headY - 10, PageFrame::BodyWidth, 12),
                         Qt::AlignLeft | Qt::AlignBottom, left);
        painter.drawText(QRectF(PageFrame::Left, headY - 10, PageFrame::BodyWidth, 12),
                         Qt::AlignRight | Qt::AlignBottom,
                         m_topicTitles.value(m_topicOfPage[static_cast<std::size_t>(page)]));
        painter.setPen(QPen(QColor(180, 186, 194), 0.5));
        painter.drawLine(QPointF(PageFrame::Left, headY + 4),
                         QPointF(PageFrame::Width - PageFrame::Right, headY + 4));
        painter.setPen(QColor(90, 100, 112));
        QString number = footer;
        number.replace(QLatin1String("%n%"), QString::number(page));
        number.replace(QLatin1String("%count%"), QString::number(PageCount()));
        painter.drawText(QRectF(PageFrame::Left, PageFrame::Height - PageFrame::Bottom + 22,
                                PageFrame::BodyWidth, 12),
                         Qt::AlignHCenter | Qt::AlignTop, number);
    }
    if (!painter.end()) {
        Fail(QStringLiteral("cannot finish \"%1\"").arg(name));
    }
}

} // namespace HelpArt

#include "help_document.moc"
