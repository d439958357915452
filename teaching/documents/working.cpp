// SPDX-License-Identifier: GPL-3.0-or-later
#include "teaching/documents/working.h"

#include "sim/answer_rules.h"
#include "sim/generation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace HelpWork {

namespace {

// Products of the exact fractions can pass 64 bits (a square root to 7 decimals).
__extension__ using Wide = __int128;

// Plain integer power, so scaling by it adds no rounding. d must not be negative, and 10^38 is the
// largest power of ten the 128-bit type holds.
Wide PowerOfTen(int d) {
    Wide p = 1;
    for (int i = 0; i < d; ++i) {
        p *= 10;
    }
    return p;
}

// The standard text functions do not take the 128-bit type, so the digits are peeled off from the
// right and put in front. It expects a value that is not negative.
std::string WideText(Wide value) {
    // Without this case zero would give an empty text, and 0.5 would print without its leading 0.
    if (value == 0) {
        return "0";
    }
    std::string text;
    while (value > 0) {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    }
    return text;
}

// k / 10^d as a decimal text with exactly d decimals.
std::string ScaledText(Wide k, int d, char sep) {
    const Wide unit = PowerOfTen(d);
    std::string text = WideText(k / unit);
    if (d > 0) {
        std::string fraction = WideText(k % unit);
        // The remainder loses its leading zeros as a number, so they are put back: k = 1205 with d
        // = 2 leaves 5, which becomes "05" and gives 12.05.
        fraction.insert(fraction.begin(), static_cast<std::size_t>(d) - fraction.size(), '0');
        text += sep;
        text += fraction;
    }
    return text;
}

// Turns a broken assumption about the situation or a number into an exception, so the working
// stops instead of going on with a wrong value.
void Require(bool condition, const char* what) {
    if (!condition) {
        throw std::runtime_error(std::string("worked example: ") + what);
    }
}

} // namespace

// Leaves the typed duration for a plain count of tenths of a second, the unit of all times below.
Tenths TenthsOf(::Tenths time) {
    return time.count();
}

std::string FormatTenths(Tenths t, char sep) {
    return ScaledText(t, 1, sep);
}

// Rounds half up in whole numbers, so a tie does not depend on binary fractions: 1/8 to two
// decimals is (200 + 8) / 16 = 13, hence 0.13.
std::string FormatFixed(Ratio value, int decimals, char sep) {
    Require(value.num >= 0 && value.den > 0, "negative or undefined value");
    const Wide scaled = static_cast<Wide>(value.num) * PowerOfTen(decimals);
    const Wide k = (2 * scaled + value.den) / (2 * static_cast<Wide>(value.den));
    return ScaledText(k, decimals, sep);
}

// Drops the further digits instead of rounding: 2/3 to two decimals gives 0.66. exact may be null;
// otherwise it tells whether nothing was cut off.
std::string FormatCut(Ratio value, int decimals, char sep, bool* exact) {
    Require(value.num >= 0 && value.den > 0, "negative or undefined value");
    const Wide scaled = static_cast<Wide>(value.num) * PowerOfTen(decimals);
    if (exact) {
        *exact = scaled % value.den == 0;
    }
    return ScaledText(scaled / value.den, decimals, sep);
}

// Takes the first number of decimals at which the division leaves no remainder, so no trailing
// zeros appear: 7/4 fails with 0 and 1 decimals and gives 1.75 with 2. A value such as 1/3 never
// divides and ends in the exception.
std::string FormatExact(Ratio value, char sep) {
    Require(value.num >= 0 && value.den > 0, "negative or undefined value");
    for (int d = 0; d <= 18; ++d) {
        const Wide scaled = static_cast<Wide>(value.num) * PowerOfTen(d);
        if (scaled % value.den == 0) {
            return ScaledText(scaled / value.den, d, sep);
        }
    }
    throw std::runtime_error("worked example: the value has no finite decimal form");
}

// Rounds the root without trusting floating point: the long double root is just a first guess, and
// the integer inequality decides. For the root of 2 with two decimals the bound is 80000; k = 141
// gives 281^2 = 78961 and fits, 142 gives 283^2 = 80089 and does not, so the text is 1.41.
std::string FormatSqrtFixed(Ratio radicand, int decimals, char sep) {
    Require(radicand.num >= 0 && radicand.den > 0, "negative or undefined radicand");
    const Wide a = radicand.num;
    const Wide b = radicand.den;
    const Wide bound = 4 * PowerOfTen(2 * decimals) * a;
    // k = floor(10^d * sqrt(a / b) + 1/2): the largest k with (2k - 1)^2 * b <= 4 * 10^2d * a.
    auto fits = [&](Wide k) { return k == 0 || (2 * k - 1) * (2 * k - 1) * b <= bound; };
    Wide k = static_cast<Wide>(std::floor(
        std::sqrt(radicand.Value()) * static_cast<long double>(PowerOfTen(decimals)) + 0.5L));
    // The guess may be off in either direction, so it is first lowered until it fits and then
    // raised while the next one still fits. Zero always fits, which ends the way down.
    while (k > 0 && !fits(k)) {
        --k;
    }
    while (fits(k + 1)) {
        ++k;
    }
    return ScaledText(k, decimals, sep);
}

// Reads a decimal text as a whole number of hundredths, with point or comma: "12,5" gives 1250. A
// sign, a space, a second separator or a third decimal throws.
long long ParseHundredths(const std::string& text) {
    long long whole = 0;
    long long fraction = 0;
    int fractionDigits = 0;
    bool point = false;
    bool digits = false;
    for (char ch : text) {
        if (ch == '.' || ch == ',') {
            Require(!point, "two decimal separators");
            point = true;
        } else if (ch >= '0' && ch <= '9') {
            digits = true;
            if (point) {
                Require(++fractionDigits <= 2, "more than two decimals");
                fraction = fraction * 10 + (ch - '0');
            } else {
                whole = whole * 10 + (ch - '0');
            }
        } else {
            throw std::runtime_error("worked example: not a number: " + text);
        }
    }
    Require(digits, "empty number");
    // Fills up missing decimals, so one digit after the separator counts as tenths and none as
    // zero.
    while (fractionDigits++ < 2) {
        fraction *= 10;
    }
    return whole * 100 + fraction;
}

namespace {
// Kind 3: the gaps up to the end of the period, the rest of the last one first.
void CountPeriod(Working& w, Tenths period) {
    const auto& M = w.main;
    const auto& H = w.headway;
    w.period = period;
    w.lastMain = 0;
    // The bound of 16 keeps the index inside the table when the period outlasts the last main-road
    // vehicle.
    while (w.lastMain < 16 && M[w.lastMain + 1] <= w.period) {
        ++w.lastMain; // a main-road vehicle exactly at the end still belongs to the period
    }
    w.rest = w.period - M[w.lastMain];
    // ties counts the places where two times are exactly equal, so that the result hangs on which
    // side equality falls.
    w.ties += w.lastMain > 0 && w.rest == 0;
    auto vehiclesIn = [&w](Tenths length) {
        int n = 0;
        // The largest n whose cumulative gap still fits in the length; an exact fit counts.
        while (n < 20 && w.cumulative[n + 1] <= length) {
            ++n;
        }
        return n;
    };
    w.counts.clear();
    w.counts.push_back({0, M[w.lastMain], w.period, w.rest, vehiclesIn(w.rest)});
    for (int j = 1; j <= w.lastMain; ++j) {
        w.counts.push_back({j, M[j - 1], M[j], H[j], vehiclesIn(H[j])});
    }
    w.entries = 0;
    for (const GapCount& c : w.counts) {
        w.entries += c.vehicles;
    }
    // Entries per hour: the period is in tenths, so an hour is 36000. The lower limits of 1 keep
    // both fractions defined when there is no entry or no period; WorkThrough rejects such a
    // result afterwards.
    w.capacity = {36000LL * std::max(w.entries, 1), std::max<Tenths>(w.period, 1)};
    // Flow over capacity in percent: the hundredths of the flow supply the factor 100. With a flow
    // of 300.00, a period of 600 tenths and 10 entries, the capacity is 600 an hour and this is
    // 30000 * 600 / 360000 = 50.
    w.saturation = {w.minorFlowHundredths * w.period, 36000LL * std::max(w.entries, 1)};
}
} // namespace

namespace {
// The data of the situation as the screen shows it, in tenths, and kind 1.
Working DataOf(const Scenario& s, const std::string& shownMinorFlow) {
    Working w;
    w.scenarioClass = s.ScenarioClass;
    for (int k = 1; k <= 6; ++k) {
        w.gap[k] = TenthsOf(s.CriticalGaps[k]);
    }
    for (int n = 0; n <= 20; ++n) {
        w.cumulative[n] = TenthsOf(s.CumulativeGaps[n]);
    }
    for (int i = 0; i <= 16; ++i) {
        w.main[i] = TenthsOf(s.MainArrivals[i]);
    }
    for (int i = 1; i <= 16; ++i) {
        w.headway[i] = w.main[i] - w.main[i - 1];
    }
    for (int j = 0; j <= 5; ++j) {
        w.minor[j] = TenthsOf(s.MinorArrivals[j]);
    }
    // The denominators join the number of vehicles with the ten tenths of a second: 16 * 10 and 5
    // * 10. If the last main-road arrival is at 1200 tenths, the mean is 7.5 s and the flow 576000
    // / 1200 = 480 an hour.
    w.mainMean = {w.main[16], 160};
    w.minorMean = {w.minor[5], 50};
    w.mainFlow = {Tenths{3600} * 160, w.main[16]};
    w.minorFlow = {Tenths{3600} * 50, w.minor[5]};
    w.shownMinorFlow = shownMinorFlow;
    w.minorFlowHundredths = ParseHundredths(shownMinorFlow);
    return w;
}
} // namespace

// Derives the whole working from the arrivals and gaps alone, without reading the model's entry,
// exit or waiting times, so that CompareWithModel sets two separate results side by side. The
// vehicles must be taken in order, as each one starts from the exit of the one ahead.
Working WorkThrough(const Scenario& s, const std::string& shownMinorFlow) {
    Working w = DataOf(s, shownMinorFlow);
    const auto& A = w.gap;
    const auto& M = w.main;
    const auto& H = w.headway;
    const auto& N = w.minor;

    // Kind 2: the vehicles one after the other; i and the rank g carry over.
    int i = 1;
    int g = 1;
    Tenths exitAhead = 0; // D[0]
    for (int p = 1; p <= 5; ++p) {
        VehicleWorking& v = w.vehicles[p];
        v.p = p;
        v.arrival = N[p];
        // i only moves forward. After a later gap it stays on the main-road vehicle that closes
        // that gap, so the next vehicle is tested against the same gap first.
        while (i <= 16 && N[p] > M[i]) {
            ++i; // a main-road vehicle arriving exactly with it has not passed yet
        }
        w.ties += i <= 16 && N[p] == M[i];
        Require(i <= 16, "a minor-road vehicle arrives after the last main-road vehicle");
        v.nextMain = i;
        v.nextMainTime = M[i];
        v.freeFrom = exitAhead;
        v.rankAhead = g;
        // A vehicle arriving at the very moment the one ahead leaves still counts as queued, and
        // so may follow it with the next rank.
        v.queued = N[p] <= exitAhead;
        w.ties += N[p] == exitAhead;
        bool decided = false;
        if (v.queued) {
            // The rank rises by at most one per vehicle, so g + 1 stays within the six gaps.
            v.followEnd = exitAhead + A[g + 1];
            w.ties += v.followEnd == M[i];
            if (v.followEnd <= M[i]) {
                v.entry = Entry::Following;
                v.entryTime = exitAhead;
                ++g;
                decided = true;
            }
        }
        // Whoever does not follow directly opens a new gap as its first vehicle.
        if (!decided) {
            g = 1;
        }
        if (!v.queued) {
            v.arrivalEnd = N[p] + A[1];
            w.ties += v.arrivalEnd == M[i];
            if (v.arrivalEnd <= M[i]) {
                v.entry = Entry::OnArrival;
                v.entryTime = N[p];
                decided = true;
            }
        }
        // From here whole headways are tested against the first gap. Arriving at 100 with A[1] =
        // 60 and main-road vehicles at 140, 190 and 260, a vehicle cannot go before 140, refuses
        // the 50 and takes the 70: it enters at 190, leaves at 250 and waits 90 tenths.
        while (!decided) {
            ++i;
            Require(i <= 16, "no acceptable gap before the last main-road vehicle");
            const bool accepted = H[i] >= A[1];
            w.ties += H[i] == A[1];
            v.laterGaps.push_back({i, H[i], accepted});
            if (accepted) {
                v.entry = Entry::LaterGap;
                v.entryTime = M[i - 1];
                decided = true;
            }
        }
        v.rank = g;
        v.gapUsed = A[g];
        v.exitTime = v.entryTime + A[g];
        v.wait = v.entryTime - v.arrival;
        exitAhead = v.exitTime;
    }
    // The queue is counted in a second pass, once the entry times are known.
    for (int p = 1; p <= 5; ++p) {
        VehicleWorking& v = w.vehicles[p];
        // k runs up to p itself, so a waiting vehicle is part of its own queue.
        for (int k = 1; k <= p; ++k) {
            // A vehicle that enters exactly as p arrives has already gone.
            w.ties += k < p && w.vehicles[k].entryTime == v.arrival;
            if (w.vehicles[k].entryTime > v.arrival) {
                v.notYetEntered.push_back(k);
            }
        }
        v.queue = v.wait == 0 ? 0 : static_cast<int>(v.notYetEntered.size());
        w.waitSum += v.wait;
        w.queueSum += v.queue;
    }
    w.meanWait = {w.waitSum, 50};
    w.meanQueue = {w.queueSum, 5};
    long long waitSquares = 0;  // of 5w - sum, in (tenths / 5)^2
    long long queueSquares = 0; // of 5q - sum, in (1 / 5)^2
    for (int p = 1; p <= 5; ++p) {
        // Multiplying by 5 avoids the fraction in the mean. The result is in fiftieths of a
        // second, hence the 2500 under its square.
        const long long dw = 5 * w.vehicles[p].wait - w.waitSum;
        const long long dq = 5LL * w.vehicles[p].queue - w.queueSum;
        w.waitDeviationSquare[p] = {dw * dw, 2500};
        w.queueDeviationSquare[p] = {dq * dq, 25};
        waitSquares += dw * dw;
        queueSquares += dq * dq;
    }
    w.waitSquares = {waitSquares, 2500};
    w.queueSquares = {queueSquares, 25};
    // The sum of squares divided by 4, one less than the number of vehicles: 2500 * 4, and 25 * 4
    // for the queue. Waits of 0, 9, 6, 0 and 0 s have mean 3 and squares adding up to 72, so the
    // variance is 18.
    w.waitVariance = {waitSquares, 10000};
    w.queueVariance = {queueSquares, 100};

    // Kind 3, with the minor-road flow as shown over the unrounded capacity.
    CountPeriod(w, w.vehicles[5].exitTime);
    // CountPeriod hides a zero behind its lower limits, so it has to be caught here.
    Require(w.entries > 0 && w.period > 0, "no possible entry in the period");

    // The standard formula with the main-road flow q in vehicles per second.
    const long double q = 160.0L / M[16];
    const long double tc = A[1] / 10.0L;
    const long double tf = A[2] / 10.0L;
    w.formulaCapacity = 3600 * q * std::exp(-q * tc) / (1 - std::exp(-q * tf));
    return w;
}

// Takes the vehicles' times and queues from the model instead of deriving them, then counts the
// period in the same way. The sums, means and variances of kind 2 are not filled in here.
Working ModelWorking(const Scenario& s, const std::string& shownMinorFlow) {
    Working w = DataOf(s, shownMinorFlow);
    for (int p = 1; p <= 5; ++p) {
        VehicleWorking& v = w.vehicles[p];
        v.p = p;
        v.arrival = w.minor[p];
        v.entryTime = TenthsOf(s.EntryTimes[p]);
        v.exitTime = TenthsOf(s.ExitTimes[p]);
        v.wait = TenthsOf(s.WaitTimes[p]);
        v.queue = s.QueueLengths[p];
        for (int k = 1; k <= 6; ++k) {
            // The model gives no rank here, so it is found from the time between entry and exit;
            // with equal gaps the lowest rank wins.
            if (w.gap[k] == v.exitTime - v.entryTime) {
                v.rank = k;
                v.gapUsed = w.gap[k];
                break;
            }
        }
    }
    CountPeriod(w, w.vehicles[5].exitTime);
    return w;
}

// Writes the answer to one field as a student would type it. Means are given in full, flows and
// deviations rounded to the decimals of the field.
std::string TypedAnswer(const Working& w, int tag, char sep) {
    const int decimals = AnswerFieldOf(tag).decimals;
    if (tag == 10) {
        return FormatExact(w.mainMean, sep); // all decimals: at most four, within the five
    }
    if (tag == 11) {
        return FormatExact(w.minorMean, sep);
    }
    if (tag == 12) {
        return FormatFixed(w.mainFlow, decimals, sep);
    }
    if (tag == 13) {
        return FormatFixed(w.minorFlow, decimals, sep);
    }
    // Each block of five tags belongs to vehicles 1 to 5 in order, so tag 23 is the entry of
    // vehicle 4.
    if (tag >= 20 && tag <= 24) {
        return FormatTenths(w.vehicles[tag - 19].entryTime, sep);
    }
    if (tag >= 25 && tag <= 29) {
        return FormatTenths(w.vehicles[tag - 24].wait, sep);
    }
    if (tag >= 30 && tag <= 34) {
        return std::to_string(w.vehicles[tag - 29].queue);
    }
    switch (tag) {
    case 35:
        return FormatExact(w.meanWait, sep); // tenths over 5: at most two decimals
    case 36:
        return FormatSqrtFixed(w.waitVariance, decimals, sep);
    case 37:
        return FormatExact(w.meanQueue, sep); // whole numbers over 5: at most one decimal
    case 38:
        return FormatSqrtFixed(w.queueVariance, decimals, sep);
    case 40:
        return std::to_string(w.entries);
    case 41:
        return FormatFixed(w.capacity, decimals, sep);
    case 42:
        return FormatFixed(w.saturation, decimals, sep);
    default:
        throw std::invalid_argument("no answer field carries tag " + std::to_string(tag));
    }
}

// Collects every difference instead of stopping at the first; an empty list means agreement. Times
// are compared as whole tenths, without tolerance.
std::vector<std::string> CompareTimesWithModel(const Working& w, const Scenario& s) {
    std::vector<std::string> faults;
    auto same = [&faults](const std::string& what, long long mine, long long model) {
        if (mine != model) {
            faults.push_back(what + ": worked " + std::to_string(mine) + ", model " +
                             std::to_string(model));
        }
    };
    for (int p = 1; p <= 5; ++p) {
        const VehicleWorking& v = w.vehicles[p];
        const std::string name = "vehicle " + std::to_string(p);
        same(name + " entry", v.entryTime, TenthsOf(s.EntryTimes[p]));
        same(name + " exit", v.exitTime, TenthsOf(s.ExitTimes[p]));
        same(name + " wait", v.wait, TenthsOf(s.WaitTimes[p]));
        same(name + " queue", v.queue, s.QueueLengths[p]);
    }
    same("rest of the last gap", w.rest, TenthsOf(s.LastGapRemainder));
    same("possible entries", w.entries, s.PossibleEntries);
    return faults;
}

std::vector<std::string> CompareWithModel(const Working& w, const Scenario& s,
                                          const ExpectedAnswerTable& expected) {
    std::vector<std::string> faults = CompareTimesWithModel(w, s);
    for (int tag : AnswerTags) {
        const std::string typed = TypedAnswer(w, tag);
        // The typed text goes through the check used for answers, so the rounding of the text is
        // judged by the field's own rule, not by equality with the reference.
        if (CheckTypedAnswer(tag, typed, expected[tag]) != AnswerOutcome::Correct) {
            faults.push_back("tag " + std::to_string(tag) + ": typed " + typed +
                             " is not accepted for the reference " + std::to_string(expected[tag]));
        }
    }
    return faults;
}

} // namespace HelpWork
