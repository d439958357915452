// SPDX-License-Identifier: GPL-3.0-or-later
// The values of a worked situation that the help's sources name (%name%), as the
// documents write them.
#include "teaching/documents/help_values.h"

#include <cmath>
#include <cstdlib>

namespace HelpArt {

using HelpWork::Ratio;
using HelpWork::Tenths;
using HelpWork::Working;

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Formats the absolute value and puts the minus sign U+2212 in front itself, so the text carries
// the typographic sign and not a hyphen. The sign is read from the numerator alone, so the
// denominator has to be positive: -7 and 50 give the minus sign followed by 7/50 as FormatExact
// writes it. Zero gets no sign.
QString Signed(long long numerator, long long denominator, char sep) {
    const QString magnitude = Q(HelpWork::FormatExact({std::llabs(numerator), denominator}, sep));
    return numerator < 0 ? QString::fromUtf8("−") + magnitude : magnitude;
}

// QString::number writes a point whatever the locale, and no thousands separators in the 'f' form,
// so replacing the point changes just the decimal separator. The value is narrowed to double
// before it is rounded.
QString LongDouble(long double value, int decimals, char sep) {
    QString text = QString::number(static_cast<double>(value), 'f', decimals);
    text.replace(QLatin1Char('.'), QLatin1Char(sep));
    return text;
}

} // namespace

// FormatCut reports through its last argument whether the cut digits are already the whole value;
// the ellipsis is added when they are not.
QString leadingDigits(Ratio value, int decimals, char sep) {
    bool exact = false;
    const QString text = Q(HelpWork::FormatCut(value, decimals, sep, &exact));
    return exact ? text : text + QString::fromUtf8("…");
}

// Unlike leadingDigits, this adds the ellipsis without testing whether the root ends. Ask for at
// least one decimal: with none, removing three digits would leave the separator at the end of the
// text.
QString sqrtLeadingDigits(Ratio radicand, int decimals, char sep) {
    // Enough decimals to show, then cut: the shown digits only lead on to the rounding.
    const std::string more = HelpWork::FormatSqrtFixed(radicand, decimals + 3, sep);
    QString text = Q(more);
    // Relies on FormatSqrtFixed having written exactly decimals + 3 decimals. Whatever rounding it
    // does falls on the last of them, so the chop normally leaves digits that are cut and not
    // rounded.
    text.chop(3);
    return text + QString::fromUtf8("…");
}

// The keys are a contract with the source texts: filledIn fails on a name that is missing here, so
// a key can be renamed or dropped only together with the texts that name it. Times are whole
// tenths of a second throughout, which is where the factors of 10 in the divisions below come
// from.
TextMap helpValues(const Working& w, char sep, bool hungarian) {
    TextMap v;
    auto t = [sep](Tenths x) { return Q(HelpWork::FormatTenths(x, sep)); };
    v["class"] = QString::number(w.scenarioClass);
    v["tc"] = t(w.gap[1]);
    for (int k = 1; k <= 6; ++k) {
        v["A" + QString::number(k)] = t(w.gap[k]);
    }
    for (int n = 1; n <= 8; ++n) {
        v["C" + QString::number(n)] = t(w.cumulative[n]);
    }
    // Starts at 0, unlike the headways: lastMain may be 0, and MJ then reads main[0].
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
    v["mainFlowDigits"] = leadingDigits(w.mainFlow, 4, sep);
    v["minorFlowDigits"] = leadingDigits(w.minorFlow, 4, sep);
    v["mainFlow"] = typed(12);
    v["minorFlow"] = typed(13);
    // The mean rounded to two decimals first, then divided: a value the check refuses.
    const long long meanHundredths = (200 * w.main[16] + 160) / 320;
    v["mainMeanRounded"] = Q(HelpWork::FormatFixed(w.mainMean, 2, sep));
    // 360000 is 3600 in hundredths, to match meanHundredths. With main[16] = 1234 the mean is
    // 7.7125 s, (246800 + 160) / 320 gives 771, and 360000 / 771 is 466.93, where the unrounded
    // mean gives 466.77.
    v["mainFlowFromRounded"] = Q(HelpWork::FormatFixed({360000, meanHundredths}, 2, sep));
    // Divides the time from the first to the fifth arrival by its four headways, 40 being 4 times
    // ten tenths. Arrivals at 50 and 450 give 400 / 40 = 10 s, while the exercise's own mean, 45.0
    // s over five, is 9 s.
    v["minorMeanShown"] = Q(HelpWork::FormatExact({w.minor[5] - w.minor[1], 40}, sep));

    // Kind 2: the main-road vehicles up to the one that closes the gap of the last entry.
    int relevant = 1;
    // Stops on the first vehicle at or after the end of the period, so that one is counted too:
    // with a period of 300 and arrivals 120, 280, 330 the result is 3. If all sixteen come earlier
    // it stays at 16, inside the array.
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
        // The deviation from the mean, kept as an exact fraction: wait / 10 - waitSum / 50 is (5 *
        // wait - waitSum) / 50. A wait of 30 with a sum of 50 gives 100 / 50 = 2 s. Queues are
        // plain counts, so their denominator below is 5.
        v["dW" + n] = Signed(5 * x.wait - w.waitSum, 50, sep);
        v["dW2_" + n] = Q(HelpWork::FormatExact(w.waitDeviationSquare[p], sep));
        v["dQ" + n] = Signed(5LL * x.queue - w.queueSum, 5, sep);
        v["dQ2_" + n] = Q(HelpWork::FormatExact(w.queueDeviationSquare[p], sep));
    }
    v["waitSum"] = t(w.waitSum);
    v["meanWait"] = typed(35);
    v["waitSquares"] = Q(HelpWork::FormatExact(w.waitSquares, sep));
    v["waitVariance"] = Q(HelpWork::FormatExact(w.waitVariance, sep));
    v["waitDeviationDigits"] = sqrtLeadingDigits(w.waitVariance, 4, sep);
    v["waitDeviation"] = typed(36);
    // The variance is the sum of squares over 4; times 4/5 it becomes the sum over 5, the
    // deviation with the divisor n instead of n - 1. A sum of 40 gives a variance of 10 and here
    // the root of 8.
    v["waitDeviationFive"] =
        Q(HelpWork::FormatSqrtFixed({w.waitVariance.num * 4, w.waitVariance.den * 5}, 2, sep));
    v["queueSum"] = QString::number(w.queueSum);
    v["meanQueue"] = typed(37);
    v["queueSquares"] = Q(HelpWork::FormatExact(w.queueSquares, sep));
    v["queueVariance"] = Q(HelpWork::FormatExact(w.queueVariance, sep));
    v["queueDeviationDigits"] = sqrtLeadingDigits(w.queueVariance, 4, sep);
    v["queueDeviation"] = typed(38);

    // Kind 3.
    v["T"] = t(w.period);
    v["J"] = QString::number(w.lastMain);
    v["J1"] = QString::number(w.lastMain + 1);
    v["J.a"] = hungarian ? HungarianArticle(w.lastMain) : QStringLiteral("the");
    v["MJ"] = t(w.main[w.lastMain]);
    // After the sixteenth vehicle there is no next one to read. The key is still set, to an empty
    // text, so that filledIn finds it.
    v["MJ1"] = w.lastMain < 16 ? t(w.main[w.lastMain + 1]) : QString();
    v["X"] = t(w.rest);
    v["restCount"] = QString::number(w.counts.front().vehicles);
    v["entries"] = QString::number(w.entries);
    v["capacityDigits"] = leadingDigits(w.capacity, 4, sep);
    v["capacity"] = typed(41);
    v["minorFlowShown"] = Q(HelpWork::FormatExact({w.minorFlowHundredths, 100}, sep));
    v["saturationDigits"] = leadingDigits(w.saturation, 4, sep);
    v["saturation"] = typed(42);

    // Beyond the exercise: the capacity formula.
    const long double q = 160.0L / w.main[16];
    // Sixteen vehicles in main[16] tenths of a second make 160 / main[16] vehicles per second, so
    // main[16] must not be zero. For 1280 that is 0.125, and a gap[1] of 60 then makes qtc 0.125 *
    // 60 / 10 = 0.75.
    v["qs"] = LongDouble(q, 5, sep);
    v["qtc"] = LongDouble(q * w.gap[1] / 10, 4, sep);
    v["qtf"] = LongDouble(q * w.gap[2] / 10, 4, sep);
    v["eqtc"] = LongDouble(std::exp(-q * w.gap[1] / 10), 4, sep);
    v["eqtf"] = LongDouble(std::exp(-q * w.gap[2] / 10), 4, sep);
    v["formulaCapacity"] = LongDouble(w.formulaCapacity, 1, sep);
    const long double counted = w.capacity.Value();
    // The difference in percent of the counted capacity, which must therefore be above zero: 500
    // counted against 450 by the formula gives 10.
    v["formulaDifference"] =
        LongDouble(std::fabs(counted - w.formulaCapacity) / counted * 100, 1, sep);
    const long double tfMean = (w.gap[2] + w.gap[3] + w.gap[4] + w.gap[5] + w.gap[6]) / 50.0L;
    // Five follow-up gaps in tenths divided by 50 give their mean in seconds: a sum of 110 gives
    // 2.2.
    v["tfMean"] = LongDouble(tfMean, 2, sep);
    // gap[1] is divided by ten here but tfMean is not, being in seconds already. With q = 0.125,
    // gap[1] = 60 and tfMean = 2.2 this is 450 * 0.4724 / 0.2404, about 884.1 vehicles an hour.
    v["formulaCapacityMean"] =
        LongDouble(3600 * q * std::exp(-q * w.gap[1] / 10) / (1 - std::exp(-q * tfMean)), 1, sep);
    return v;
}

} // namespace HelpArt
