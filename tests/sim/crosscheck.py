#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Cross-check of the traffic model against a second, independent implementation.

kalvoren-tool prints the generated scenarios as JSON lines. This script rebuilds every stored
value from the scenario class and the drawn arrivals by the model's rules:

- the class table, the headway levels and the rounding of the drawn steps are evaluated as the
  rules fix them, in extended precision (each operation rounded to a 64-bit significand, as
  the x87 unit does), and give whole tenths of a second;
- from there on every time is exact (integer tenths here), every comparison and tie of the
  gap acceptance and of the counting of possible entries is decided exactly;
- every statistic is computed as an exact fraction, and the stored double must be the double
  nearest to it (square roots correctly rounded);
- the saturation uses the minor flow as exercise 3 shows it (rounded to two decimals).

Every field and every expected answer must agree bit for bit.

  crosscheck.py <tool> [--seed S] [--count N]   run the tool and check its output
  crosscheck.py --input scenarios.jsonl         check a saved run
  crosscheck.py --selftest [...]                check the arithmetic helpers first

Exit status 0 when everything agrees, 1 on any mismatch.
"""

import argparse
import json
import math
import subprocess
import sys
import time
from fractions import Fraction
from functools import lru_cache

# ---------------------------------------------------------------------------------------------
# Rounding: extended precision for the generation's own arithmetic, the nearest double for
# every stored value

EXT_BITS = 64  # x87 extended significand
DBL_BITS = 53


def exponent_of(n, d):
    """e with 2^e <= n/d < 2^(e+1), for positive integers n, d."""
    e = n.bit_length() - d.bit_length()
    if e >= 0:
        if n < (d << e):
            e -= 1
    elif (n << -e) < d:
        e -= 1
    return e


def round_bits(x, bits):
    """x (Fraction, int or float) rounded to `bits` significant bits, ties to even."""
    if not isinstance(x, Fraction):
        x = Fraction(x)
    n, d = x.numerator, x.denominator
    if n == 0:
        return Fraction(0)
    neg = n < 0
    if neg:
        n = -n
    shift = bits - 1 - exponent_of(n, d)
    if shift >= 0:
        q, r = divmod(n << shift, d)
    else:
        q, r = divmod(n, d << -shift)
    if 2 * r > d or (2 * r == d and q & 1):
        q += 1
    if neg:
        q = -q
    return Fraction(q, 1 << shift) if shift >= 0 else Fraction(q << -shift)


def ext(x):
    """Result of one extended-precision operation."""
    return round_bits(x, EXT_BITS)


def nearest(x):
    """The double nearest the exact value x, ties to even."""
    x = round_bits(x, DBL_BITS)
    return x.numerator / x.denominator  # exact: a power-of-two denominator, <= 53 bits


def sqrt_bits(x, bits):
    """Square root of a non-negative x, correctly rounded to `bits` significant bits."""
    x = Fraction(x)
    if x == 0:
        return Fraction(0)
    e = exponent_of(x.numerator, x.denominator) // 2  # 2^e <= sqrt(x) < 2^(e+1)
    s = bits - 1 - e
    y = x * Fraction(2) ** (2 * s)  # sqrt(y) = sqrt(x) * 2^s lies in [2^(bits-1), 2^bits)
    n, d = y.numerator, y.denominator
    m = math.isqrt(n // d)  # floor(sqrt(y))
    # m + 1/2 <= sqrt(y)  <=>  (2m + 1)^2 d <= 4 n
    lhs, rhs = (2 * m + 1) ** 2 * d, 4 * n
    if lhs < rhs or (lhs == rhs and m & 1):
        m += 1
    return Fraction(m) * Fraction(2) ** (-s)


def nearest_sqrt(x):
    """The double nearest the square root of the exact value x."""
    return nearest(sqrt_bits(x, DBL_BITS))


DECIMAL_FACTORS = {d: Fraction(float("1e-%d" % d)) for d in (1, 2, 4, 5)}


@lru_cache(maxsize=None)
def decimal_units(x, d):
    """The whole number of units 10^-d that the program's DecimalRound(x, d) gives: x as a
    double divided by the float64 nearest 10^-d in extended precision, rounded half to even."""
    q = ext(Fraction(nearest(Fraction(x))) / DECIMAL_FACTORS[d])
    return round(q)  # Fraction rounds half to even


def decimal_round(x, d):
    """DecimalRound(x, d) as a double: the units times the factor, through extended."""
    return nearest(ext(decimal_units(x, d) * DECIMAL_FACTORS[d]))


# ---------------------------------------------------------------------------------------------
# Scenario generation: gaps and arrival levels, in tenths of a second

FOLLOW_UP_FACTORS = [Fraction(82, 100), Fraction(71, 100), Fraction(63, 100), Fraction(58, 100),
                     Fraction(55, 100)]


@lru_cache(maxsize=None)
def critical_gaps(c):
    """[None, A1..A6] in tenths: A1 = 3.5 + 0.5 c, A_k = one decimal of A1 * f_k."""
    a1 = ext(Fraction(7, 2) + ext(Fraction(1, 2) * c))
    gaps = [None, int(a1 * 10)]
    for fk in FOLLOW_UP_FACTORS:
        product = nearest(ext(a1 * ext(fk)))  # the product as a double, then one decimal
        gaps.append(decimal_units(product, 1))
    return tuple(gaps)


@lru_cache(maxsize=None)
def cumulative_gaps(c):
    """[0..20] in tenths: each further vehicle adds A[min(n, 6)]."""
    a = critical_gaps(c)
    cum = [0]
    for n in range(1, 21):
        cum.append(cum[-1] + a[min(n, 6)])
    return tuple(cum)


def headway_product(c, r, log=math.log):
    scale = ext(ext(Fraction(c) / 5) + 4)
    return ext(Fraction(log(r / 100)) * scale)


@lru_cache(maxsize=None)
def headway_levels(c):
    """The headway 2 - u in tenths for the draws r = 1..100 (index r), u = one decimal of
    ln(r / 100) * (c / 5 + 4)."""
    return (None,) + tuple(20 - decimal_units(nearest(headway_product(c, r)), 1)
                           for r in range(1, 101))


@lru_cache(maxsize=None)
def minor_intervals(c):
    """The intervals 2 + one decimal of v / 10 in tenths, v = 0..10c+99."""
    return frozenset(20 + decimal_units(nearest(ext(Fraction(v, 10))), 1)
                     for v in range(10 * c + 100))


def gap_takes(c, gap):
    """How many minor-road vehicles a gap (tenths) takes: a gap as long as CumulativeGaps[n]
    takes n."""
    cum = cumulative_gaps(c)
    n = 0
    while n < 20 and gap >= cum[n + 1]:
        n += 1
    return n


def verify_headway_margins():
    """The decimal rounding of every headway product must stay clear of a tie by 4e-6, so that
    any double logarithm gives the same headways. Returns (ok, closest margin, c, r, product)."""
    ok = True
    closest = None
    for c in range(1, 6):
        for r in range(1, 101):
            p = headway_product(c, r)
            t = p * 10
            margin = abs(t - math.floor(t) - Fraction(1, 2)) / 10
            if closest is None or margin < closest[0]:
                closest = (margin, c, r, p)
            if margin < Fraction(4, 1000000):
                ok = False
            # neighbouring logarithms must not change the level either
            base = decimal_units(nearest(p), 1)
            for step in (math.inf, -math.inf):
                def near_log(x, s=step):
                    return math.nextafter(math.log(x), s)
                if decimal_units(nearest(headway_product(c, r, near_log)), 1) != base:
                    ok = False
    return ok, float(closest[0]), closest[1], closest[2], float(closest[3])


# ---------------------------------------------------------------------------------------------
# Gap acceptance, all in whole tenths


def simulate(A, M, H, N):
    """Minor-road vehicles 1..5 against the main-road stream. A[1..6], M[0..17], H[1..16],
    N[1..5] in tenths. Returns (fits, S, D, W, Q), lists indexed 1..5 (D from 0)."""
    S = [0] * 6
    D = [0] * 6
    W = [0] * 6
    Q = [0] * 6
    i, g = 1, 1
    for p in range(1, 6):
        while N[p] > M[i]:  # a main-road vehicle arriving with p has not passed yet
            i += 1
        if i > 16:
            return False, S, D, W, Q
        s = None
        if N[p] <= D[p - 1] and D[p - 1] + A[g + 1] <= M[i]:  # following, ending at M[i] fits
            s = D[p - 1]
            g += 1
        else:
            g = 1
        if N[p] > D[p - 1] and N[p] + A[g] <= M[i]:  # entry on arrival, ending at M[i] fits
            s = N[p]
        while s is None:
            i += 1
            if i > 16:
                return False, S, D, W, Q
            if H[i] >= A[g]:  # a gap as long as the critical gap is accepted
                s = M[i - 1]
        S[p] = s
        D[p] = s + A[g]
        W[p] = s - N[p]
        if W[p] == 0:
            Q[p] = 0
        else:  # vehicles that entered exactly at N[p] are not counted
            k = next(k for k in range(1, p + 1) if S[k] > N[p])
            Q[p] = p - k + 1
    return True, S, D, W, Q


# ---------------------------------------------------------------------------------------------
# Reference results: exact fractions, stored as the nearest double


def seconds(tenths):
    return Fraction(tenths, 10)


def reference_results(c, M, H, N, S, D, W, Q):
    """Statistics and the expected answers (dict tag -> value). Times in tenths."""
    r = {}
    e5 = D[5]
    if e5 < M[1]:
        J = 0  # everybody gone before the first main-road vehicle: only the remainder counts
    else:
        J = 1
        while not e5 < M[J + 1]:
            J += 1
    X = e5 - M[J]
    r["lastGapRemainder"] = nearest(seconds(X))
    pe = gap_takes(c, X) + sum(gap_takes(c, H[j]) for j in range(1, J + 1))
    r["possibleEntries"] = pe

    period = seconds(e5)
    capacity = pe * 3600 / period
    main_mean = seconds(M[16]) / 16
    minor_mean = seconds(N[5]) / 5
    minor_flow = 3600 / minor_mean
    r["capacity"] = nearest(capacity)
    r["mainMeanHeadway"] = nearest(main_mean)
    r["minorMeanInterval"] = nearest(minor_mean)
    r["mainFlow"] = nearest(3600 / main_mean)
    r["minorFlow"] = nearest(minor_flow)

    waits = [seconds(W[p]) for p in range(1, 6)]
    queues = [Fraction(Q[p]) for p in range(1, 6)]
    mean_wait = sum(waits) / 5
    mean_queue = sum(queues) / 5
    r["meanWait"] = nearest(mean_wait)
    r["meanQueue"] = nearest(mean_queue)
    r["waitDeviation"] = nearest_sqrt(sum((w - mean_wait) ** 2 for w in waits) / 4)
    r["queueDeviation"] = nearest_sqrt(sum((q - mean_queue) ** 2 for q in queues) / 4)

    # exercise 3 shows the minor flow at two decimals, a half rounded up as the students
    # round; the student divides that by the unrounded capacity
    shown_flow = Fraction(math.floor(minor_flow * 100 + Fraction(1, 2)), 100)
    r["shownMinorFlow"] = shown_flow
    r["saturation"] = nearest(shown_flow / capacity * 100)

    ans = {10: r["mainMeanHeadway"], 11: r["minorMeanInterval"], 12: r["mainFlow"],
           13: r["minorFlow"]}
    for p in range(1, 6):
        ans[19 + p] = nearest(seconds(S[p]))
        ans[24 + p] = nearest(seconds(W[p]))
        ans[29 + p] = float(Q[p])
    ans.update({35: r["meanWait"], 36: r["waitDeviation"], 37: r["meanQueue"],
                38: r["queueDeviation"], 40: float(pe), 41: r["capacity"],
                42: r["saturation"]})
    r["expectedAnswers"] = ans
    return r


# ---------------------------------------------------------------------------------------------
# Checking one scenario


def same_bits(a, b):
    """Equal as doubles, zero signs included."""
    return a == b and math.copysign(1.0, a) == math.copysign(1.0, b)


class Checker:
    def __init__(self, max_details=10):
        self.max_details = max_details
        self.mismatches = 0
        self.by_field = {}
        self.details = []

    def fail(self, scenario, field, index, expected, actual, note=""):
        self.mismatches += 1
        self.by_field[field] = self.by_field.get(field, 0) + 1
        if len(self.details) < self.max_details:
            self.details.append((scenario, field, index, expected, actual, note))

    def same(self, scenario, field, index, mine, theirs):
        """mine: the value by the rules; theirs: the tool's value."""
        if isinstance(theirs, bool) or not isinstance(theirs, (int, float)):
            self.fail(scenario, field, index, mine, theirs, "not a number")
        elif not same_bits(mine, theirs):
            self.fail(scenario, field, index, mine, theirs)

    def same_list(self, scenario, field, mine, theirs, first_index):
        if not isinstance(theirs, list) or len(theirs) != len(mine):
            self.fail(scenario, field, None, "%d values" % len(mine), theirs, "wrong length")
            return
        for k, (a, b) in enumerate(zip(mine, theirs)):
            self.same(scenario, field, first_index + k, a, b)

    def tenths(self, scenario, field, values):
        """The tool's printed times as whole tenths; each must be the double nearest such a
        time (so it prints as its decimal). None when any is not."""
        if not isinstance(values, list):
            self.fail(scenario, field, None, "a list", values)
            return None
        out = []
        for k, v in enumerate(values):
            if isinstance(v, bool) or not isinstance(v, (int, float)):
                self.fail(scenario, field, k, "a number", v)
                return None
            t = round(v * 10)
            if not same_bits(nearest(seconds(t)), float(v)):
                self.fail(scenario, field, k, "whole tenths of a second", v)
                return None
            out.append(t)
        return out


ANSWER_TAGS = list(range(10, 14)) + list(range(20, 39)) + list(range(40, 43))


def times(tenths_list):
    return [nearest(seconds(t)) for t in tenths_list]


def check_scenario(obj, ck):
    sid = obj.get("index")
    c = obj.get("scenarioClass")
    if c not in (1, 2, 3, 4, 5):
        ck.fail(sid, "scenarioClass", None, "1..5", c)
        return
    A = critical_gaps(c)
    cum = cumulative_gaps(c)
    ck.same_list(sid, "criticalGaps", times(A[1:]), obj.get("criticalGaps"), 1)
    ck.same_list(sid, "cumulativeGaps", times(cum), obj.get("cumulativeGaps"), 0)

    # Main-road arrivals: each step must be one of the class's 100 headway levels.
    M = ck.tenths(sid, "mainArrivals", obj.get("mainArrivals"))
    Hl = ck.tenths(sid, "mainHeadways", obj.get("mainHeadways"))
    if M is None or Hl is None or len(M) != 18 or len(Hl) != 16:
        ck.fail(sid, "mainArrivals", None, "18 + 16 whole tenths", (M, Hl), "wrong length")
        return
    H = [None] + Hl
    if M[0] != 0:
        ck.fail(sid, "mainArrivals", 0, 0, M[0])
    if M[17] != 2000:
        ck.fail(sid, "mainArrivals", 17, 200, M[17] / 10)
    levels = set(headway_levels(c)[1:])
    for i in range(1, 17):
        if M[i] - M[i - 1] not in levels:
            ck.fail(sid, "mainArrivals", i, "a headway level after %s" % (M[i - 1] / 10),
                    M[i] / 10, "no draw r in 1..100 gives this step")
        if H[i] != M[i] - M[i - 1]:
            ck.fail(sid, "mainHeadways", i, (M[i] - M[i - 1]) / 10, H[i] / 10)

    # Minor-road arrivals: offset and five intervals of 2 s plus v/10, v in 0..10c+99.
    N = ck.tenths(sid, "minorArrivals", obj.get("minorArrivals"))
    if N is None or len(N) != 6:
        ck.fail(sid, "minorArrivals", None, "6 whole tenths", N, "wrong length")
        return
    steps = minor_intervals(c)
    for j in range(6):
        step = N[j] - (N[j - 1] if j else 0)
        if step not in steps:
            ck.fail(sid, "minorArrivals", j, "a step of 2 s plus v/10, v in 0..%d"
                    % (10 * c + 99), N[j] / 10, "no draw gives this step")

    fits, S, D, W, Q = simulate(A, M, H, N)
    if not fits:
        ck.fail(sid, "fits", None, "the tool's attempt fits", "does not fit here")
        return
    ck.same_list(sid, "entryTimes", times(S[1:]), obj.get("entryTimes"), 1)
    ck.same_list(sid, "exitTimes", times(D), obj.get("exitTimes"), 0)
    ck.same_list(sid, "waitTimes", times(W[1:]), obj.get("waitTimes"), 1)
    ck.same_list(sid, "queueLengths", [float(q) for q in Q[1:]], obj.get("queueLengths"), 1)

    ref = reference_results(c, M, H, N, S, D, W, Q)
    for key in ("mainMeanHeadway", "minorMeanInterval", "mainFlow", "minorFlow", "meanWait",
                "meanQueue", "waitDeviation", "queueDeviation", "lastGapRemainder",
                "possibleEntries", "capacity", "saturation"):
        ck.same(sid, key, None, ref[key], obj.get(key))
    theirs = obj.get("expectedAnswers")
    if not isinstance(theirs, dict):
        ck.fail(sid, "expectedAnswers", None, "an object", theirs)
        return
    extra = sorted(set(theirs) - {str(t) for t in ANSWER_TAGS})
    if extra:
        ck.fail(sid, "expectedAnswers", extra, "tags 10-13, 20-38, 40-42", "extra tags")
    for tag in ANSWER_TAGS:
        if str(tag) not in theirs:
            ck.fail(sid, "expectedAnswers", tag, ref["expectedAnswers"][tag], "missing")
        else:
            ck.same(sid, "expectedAnswers", tag, ref["expectedAnswers"][tag], theirs[str(tag)])


# ---------------------------------------------------------------------------------------------
# Self-test of the helpers


def selftest():
    problems = []

    def expect(cond, what):
        if not cond:
            problems.append(what)

    # rounding to 53 bits against Python's own correctly rounded int / int division
    import random
    rnd = random.Random(5)
    for _ in range(2000):
        n, d = rnd.randrange(1, 10 ** 12), rnd.randrange(1, 10 ** 6)
        expect(nearest(Fraction(n, d)) == n / d, "nearest(%d/%d)" % (n, d))
    expect(nearest(Fraction(1) + Fraction(1, 2 ** 53)) == 1.0, "nearest: tie to even (down)")
    expect(nearest(Fraction(1) + Fraction(3, 2 ** 53)) == 1 + 2.0 ** -51, "nearest: tie up")
    # 64-bit rounding: halfway goes to even, just above goes up
    one = Fraction(1)
    expect(ext(one + Fraction(1, 2 ** 64)) == one, "ext tie to even (down)")
    expect(ext(one + Fraction(3, 2 ** 64)) == one + Fraction(2, 2 ** 63), "ext tie to even (up)")
    expect(ext(one + Fraction(1, 2 ** 64) + Fraction(1, 2 ** 100)) == one + Fraction(1, 2 ** 63),
           "ext above tie")
    # square roots: within half a unit, exact where exact, and rounded once
    for v in (2, 3, 10, Fraction(1, 7), Fraction(123456789, 1000), 4, Fraction(9, 4)):
        for bits in (53, 64):
            s = sqrt_bits(v, bits)
            ulp = Fraction(2) ** (exponent_of(s.numerator, s.denominator) - bits + 1)
            expect((s - ulp / 2) ** 2 <= v <= (s + ulp / 2) ** 2, "sqrt_bits(%s, %d)" % (v, bits))
    expect(nearest_sqrt(4) == 2 and nearest_sqrt(Fraction(9, 4)) == 1.5, "exact roots")
    expect(nearest_sqrt(2) == math.sqrt(2), "sqrt(2)")
    # the root of the double nearest 27/2000 is one unit off the root of 27/2000
    expect(nearest_sqrt(Fraction(27, 2000)) == 0.11618950038622251
           and math.sqrt(27 / 2000) != 0.11618950038622251, "27/2000 rounded once")

    def shown(v, d):
        """The value as a grid shows it: rounded, then 15 significant digits."""
        return float("%.15g" % decimal_round(v, d))

    # decimal rounding, with its ties decided by the float64 factor
    expect(decimal_round(3.55, 1) == 3.5, "DecimalRound(3.55, 1)")
    expect(decimal_round(0.0, 4) == 0.0 and decimal_round(2.0, 1) == 2.0, "DecimalRound whole")
    expect(decimal_round(652.8497409326425, 2) == 652.85, "DecimalRound(652.849.., 2)")
    expect(decimal_units(703.125, 2) == 70312, "DecimalRound(703.125, 2) falls below the tie")

    # gap tables of all five classes
    table = {1: "4.0 3.3 2.8 2.5 2.3 2.2", 2: "4.5 3.7 3.2 2.8 2.6 2.5",
             3: "5.0 4.1 3.5 3.1 2.9 2.7", 4: "5.5 4.5 3.9 3.5 3.2 3.0",
             5: "6.0 4.9 4.3 3.8 3.5 3.3"}
    cum_table = {1: "4.0 7.3 10.1 12.6 14.9 17.1 19.3 21.5",
                 2: "4.5 8.2 11.4 14.2 16.8 19.3 21.8 24.3",
                 3: "5.0 9.1 12.6 15.7 18.6 21.3 24.0 26.7",
                 4: "5.5 10.0 13.9 17.4 20.6 23.6 26.6 29.6",
                 5: "6.0 10.9 15.2 19.0 22.5 25.8 29.1 32.4"}
    for c in range(1, 6):
        want = [round(Fraction(t) * 10) for t in table[c].split()]
        expect(list(critical_gaps(c)[1:]) == want, "critical gaps of class %d" % c)
        want = [round(Fraction(t) * 10) for t in cum_table[c].split()]
        expect(list(cumulative_gaps(c)[1:9]) == want, "cumulative gaps class %d" % c)
    expect(critical_gaps(3)[1:] == (50, 41, 35, 31, 29, 27), "class 3: ties round down")
    # headway levels: r = 100 is exactly 2 s, r = 1 the longest headway of the class
    longest = {1: 213, 2: 223, 3: 232, 4: 241, 5: 250}
    for c in range(1, 6):
        expect(headway_levels(c)[100] == 20, "r = 100, class %d" % c)
        expect(headway_levels(c)[1] == longest[c], "r = 1, class %d" % c)
        expect(min(minor_intervals(c)) == 20 and max(minor_intervals(c)) == 20 + 10 * c + 99,
               "minor intervals of class %d" % c)

    # the worked example: class 2
    c = 2
    A = critical_gaps(c)
    heads = [35, 55, 87, 34, 33, 162] + [66] * 9 + [68]
    M = [0]
    for h in heads:
        M.append(M[-1] + h)
    M.append(2000)
    H = [None] + [M[i] - M[i - 1] for i in range(1, 17)]
    N = [20]
    for v in (61, 8, 12, 24, 99):
        N.append(N[-1] + 20 + v)
    expect(M[1:7] == [35, 90, 177, 211, 244, 406] and M[16] == 1068, "example M")
    expect(N[1:] == [101, 129, 161, 205, 324], "example N")
    fits, S, D, W, Q = simulate(A, M, H, N)
    expect(fits, "example fits")
    expect(S[1:] == [101, 244, 289, 326, 358], "example S")
    expect(D[1:] == [146, 289, 326, 358, 386], "example D")
    expect(W[1:] == [0, 115, 128, 121, 34], "example W")
    expect(Q[1:] == [0, 1, 2, 3, 2], "example Q")
    r = reference_results(c, M, H, N, S, D, W, Q)
    a = r["expectedAnswers"]
    expect(r["lastGapRemainder"] == 14.2 and r["possibleEntries"] == 7, "example X, entries")
    expect(r["capacity"] == 7 * 36000 / 386 and shown(r["capacity"], 2) == 652.85,
           "example capacity")
    expect(r["mainMeanHeadway"] == 6.675, "example main mean headway, exactly")
    expect(r["minorMeanInterval"] == 6.48, "example minor interval")
    expect(shown(r["mainFlow"], 2) == 539.33, "example main flow")
    expect(shown(r["minorFlow"], 2) == 555.56, "example minor flow")
    expect(r["shownMinorFlow"] == Fraction("555.56"), "example minor flow as shown")
    expect(r["saturation"] == nearest(Fraction("555.56") * Fraction("38.6") / (7 * 3600) * 100)
           and shown(r["saturation"], 2) == 85.1, "example saturation from the shown flow")
    expect(r["meanWait"] == 7.96, "example mean wait")
    expect(shown(r["waitDeviation"], 4) == 5.8577, "example wait deviation")
    expect(r["meanQueue"] == 1.6, "example mean queue")
    expect(shown(r["queueDeviation"], 4) == 1.1402, "example queue deviation")
    expect([a[t] for t in range(20, 25)] == [10.1, 24.4, 28.9, 32.6, 35.8], "example tags 20-24")
    expect([a[t] for t in range(30, 35)] == [0, 1, 2, 3, 2] and a[40] == 7, "example tags 30+")

    # ties at times that are no binary fractions, decided on the times as shown
    # class 5: vehicle 1 leaves at 26.1, the follow-up 4.9 ends at the main vehicle at 31.0
    A5 = critical_gaps(5)
    Mt = [0, 50, 100, 150, 195, 310] + [310 + 115 * k for k in range(1, 12)] + [2000]
    Ht = [None] + [Mt[i] - Mt[i - 1] for i in range(1, 17)]
    fits, S, D, W, Q = simulate(A5, Mt, Ht, [0, 201, 240, 320, 400, 480])
    expect(fits and D[1] == 261 and S[2] == 261 and Q[2] == 1, "following accepted at 31.0")
    # class 1: arrival at 14.3, critical gap 4.0, next main vehicle at 18.3
    A1 = critical_gaps(1)
    Mt = [0, 40, 90, 140, 183] + [183 + 100 * k for k in range(1, 13)] + [2000]
    Ht = [None] + [Mt[i] - Mt[i - 1] for i in range(1, 17)]
    fits, S, D, W, Q = simulate(A1, Mt, Ht, [0, 143, 213, 283, 353, 423])
    expect(fits and S[1] == 143 and W[1] == 0 and Q[1] == 0, "entry on arrival at 14.3")
    # arrival exactly as a main-road vehicle passes: it enters then, no wait, no queue
    Mt = [0, 100, 200] + [200 + 100 * k for k in range(1, 15)] + [2000]
    Ht = [None] + [Mt[i] - Mt[i - 1] for i in range(1, 17)]
    fits, S, D, W, Q = simulate(A, Mt, Ht, [0, 100, 305, 505, 705, 905])
    expect(fits and S[1] == 100 and W[1] == 0 and Q[1] == 0, "arrival at a main-road vehicle")
    # everything done before the first main-road vehicle: only the remainder counts
    Mz = [0] + [600 + 20 * k for k in range(16)] + [2000]
    Hz = [None] + [Mz[i] - Mz[i - 1] for i in range(1, 17)]
    Nz = [0, 40, 100, 160, 220, 280]
    fits, S, D, W, Q = simulate(A, Mz, Hz, Nz)
    expect(fits and D[5] < Mz[1], "all served before the first main-road vehicle")
    rz = reference_results(c, Mz, Hz, Nz, S, D, W, Q)
    # 32.5 s left: class 2 takes 11 vehicles (31.8 s), and the first headway is not counted
    expect(rz["lastGapRemainder"] == D[5] / 10 and rz["possibleEntries"] == 11,
           "remainder alone")
    # exact flows: 121.7 s over 16 vehicles, 25.6 s over 5, 10 entries in 51.2 s
    expect(nearest(3600 / (seconds(1217) / 16)) == 576000 / 1217, "flow from 7.60625")
    expect(nearest(3600 / (seconds(256) / 5)) == 703.125, "flow from 5.12")
    expect(nearest(10 * 3600 / seconds(512)) == 703.125, "capacity 10 in 51.2 s")

    ok, margin, mc, mr, prod = verify_headway_margins()
    expect(ok, "a headway product lies within 4e-6 of a rounding tie")
    expect((mc, mr) == (2, 77), "closest headway product to a tie is class 2, r = 77")

    if problems:
        for p in problems:
            print("selftest FAILED: %s" % p)
        return False
    print("selftest passed; closest headway product to a tie: class %d, r = %d, %.9f "
          "(%.3g away)" % (mc, mr, prod, margin))
    return True


# ---------------------------------------------------------------------------------------------


def main(argv):
    ap = argparse.ArgumentParser(description="Cross-check kalvoren-tool's traffic model.")
    ap.add_argument("tool", nargs="?", help="path of kalvoren-tool")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=1000)
    ap.add_argument("--input", help="JSON lines file instead of running the tool")
    ap.add_argument("--selftest", action="store_true", help="check the helpers first")
    ap.add_argument("--details", type=int, default=10, help="mismatches shown in detail")
    args = ap.parse_args(argv)

    if args.selftest and not selftest():
        return 1
    if not args.tool and not args.input:
        if args.selftest:
            return 0
        ap.error("give the tool path or --input")

    started = time.monotonic()
    if args.input:
        with open(args.input, encoding="utf-8") as fh:
            lines = fh.read().splitlines()
        source = args.input
    else:
        cmd = [args.tool, "scenario", "--seed", str(args.seed), "--count", str(args.count),
               "--format", "json"]
        run = subprocess.run(cmd, capture_output=True, text=True)
        if run.returncode != 0:
            print("tool failed (%d): %s" % (run.returncode, run.stderr.strip()))
            return 1
        lines = run.stdout.splitlines()
        source = "seed %d" % args.seed
        if len(lines) != args.count:
            print("tool printed %d lines, expected %d" % (len(lines), args.count))
            return 1

    ck = Checker(args.details)
    classes = {c: 0 for c in range(1, 6)}
    retried = 0
    max_attempts = 0
    total = 0
    for n, line in enumerate(lines, 1):
        if not line.strip():
            continue
        try:
            obj = json.loads(line)
        except ValueError as err:
            ck.fail(None, "json", n, "a JSON object", line[:60], str(err))
            continue
        total += 1
        if obj.get("scenarioClass") in classes:
            classes[obj["scenarioClass"]] += 1
        attempts = obj.get("attempts", 0)
        if not isinstance(attempts, int) or attempts < 1:
            ck.fail(obj.get("index"), "attempts", None, ">= 1", attempts)
        else:
            retried += attempts > 1
            max_attempts = max(max_attempts, attempts)
        if obj.get("index") != total:
            ck.fail(obj.get("index"), "index", None, total, obj.get("index"))
        check_scenario(obj, ck)
    elapsed = time.monotonic() - started

    print("%d scenarios (%s) checked in %.1f s" % (total, source, elapsed))
    print("classes: " + ", ".join("%d: %d (%.2f%%)" % (c, k, 100.0 * k / max(total, 1))
                                  for c, k in classes.items()))
    print("scenarios that needed more than one attempt: %d (%.2f%%), most attempts: %d"
          % (retried, 100.0 * retried / max(total, 1), max_attempts))
    status = 0
    if total >= 1000:
        # 1.5 points at 20000 scenarios is about five standard deviations; scale it for others
        tol = 0.015 * max(1.0, math.sqrt(20000.0 / total))
        skewed = [c for c, k in classes.items() if abs(k / total - 0.2) > tol]
        if skewed:
            print("class distribution FAILED: classes %s outside 20%% +- %.2f%%"
                  % (skewed, 100 * tol))
            status = 1
    if total == 0:
        print("no scenarios read")
        status = 1
    if ck.mismatches:
        print("%d MISMATCHES: %s" % (ck.mismatches, ", ".join(
            "%s %d" % kv for kv in sorted(ck.by_field.items()))))
        for sid, field, index, mine, theirs, note in ck.details:
            print("  scenario %s %s[%s]: expected %r (%s), tool %r (%s)%s" % (
                sid, field, index, mine,
                float(mine).hex() if isinstance(mine, (int, float)) else "-", theirs,
                float(theirs).hex() if isinstance(theirs, (int, float)) else "-",
                " " + note if note else ""))
        status = 1
    elif total:
        print("all fields and expected answers agree bit for bit")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
