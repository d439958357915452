#!/usr/bin/env python3
"""Cross-check of the traffic model against a second, independent implementation.

kalvoren-tool prints the generated scenarios as JSON lines. This script rebuilds every stored
value from the scenario class and the drawn arrivals with exact rational arithmetic that mimics
the x87 unit: each operation is rounded to a 64-bit significand, a store rounds again to float32
(24 bits) or float64 (53 bits). Every field and every expected answer must agree bit for bit.

  crosscheck.py <tool> [--seed S] [--count N]   run the tool and check its output
  crosscheck.py --input scenarios.jsonl         check a saved run
  crosscheck.py --selftest [...]                check the arithmetic helpers first

Exit status 0 when everything agrees, 1 on any mismatch.
"""

import argparse
import json
import math
import struct
import subprocess
import sys
import time
from fractions import Fraction
from functools import lru_cache

# ---------------------------------------------------------------------------------------------
# Rounding and extended-precision arithmetic

EXT_BITS = 64  # x87 extended significand
DBL_BITS = 53
FLT_BITS = 24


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


def _store(x, bits):
    x = round_bits(x, bits)
    return x.numerator / x.denominator  # exact: a power-of-two denominator, <= 53 bits


def f32(x):
    """Store into a float32 field (value returned widened to a Python float)."""
    return _store(x, FLT_BITS)


def f64(x):
    """Store into a float64 field."""
    return _store(x, DBL_BITS)


def ext_sqrt(x):
    """Square root of a non-negative x, correctly rounded to 64 significant bits."""
    x = Fraction(x)
    if x == 0:
        return Fraction(0)
    e = exponent_of(x.numerator, x.denominator) // 2  # 2^e <= sqrt(x) < 2^(e+1)
    s = EXT_BITS - 1 - e
    y = x * Fraction(2) ** (2 * s)  # sqrt(y) = sqrt(x) * 2^s lies in [2^63, 2^64)
    n, d = y.numerator, y.denominator
    m = math.isqrt(n // d)  # floor(sqrt(y))
    # m + 1/2 <= sqrt(y)  <=>  (2m + 1)^2 d <= 4 n
    lhs, rhs = (2 * m + 1) ** 2 * d, 4 * n
    if lhs < rhs or (lhs == rhs and m & 1):
        m += 1
    return Fraction(m) * Fraction(2) ** (-s)


DECIMAL_FACTORS = {d: Fraction(float("1e-%d" % d)) for d in (1, 2, 4, 5)}


@lru_cache(maxsize=None)
def _decimal_round_exact(x, d):
    f = DECIMAL_FACTORS[d]
    q = ext(Fraction(x) / f)
    k = round(q)  # Fraction rounds half to even
    return f64(ext(k * f))


def decimal_round(x, d):
    """Round to d decimals the way the program does: through the float64 nearest 10^-d."""
    return _decimal_round_exact(f64(x), d)


# ---------------------------------------------------------------------------------------------
# Scenario generation: gaps and arrival levels

FOLLOW_UP_FACTORS = [Fraction(82, 100), Fraction(71, 100), Fraction(63, 100), Fraction(58, 100),
                     Fraction(55, 100)]


@lru_cache(maxsize=None)
def critical_gaps(c):
    """[None, A1..A6] as float32 values."""
    a1 = f32(ext(Fraction(7, 2) + ext(Fraction(1, 2) * c)))
    gaps = [None, a1]
    for fk in FOLLOW_UP_FACTORS:
        gaps.append(f32(decimal_round(ext(Fraction(a1) * ext(fk)), 1)))
    return tuple(gaps)


@lru_cache(maxsize=None)
def cumulative_gaps(c):
    a = critical_gaps(c)
    cum = [0.0]
    for n in range(1, 21):
        cum.append(f32(ext(Fraction(cum[-1]) + Fraction(a[min(n, 6)]))))
    return tuple(cum)


def headway_product(c, r, log=math.log):
    scale = ext(ext(Fraction(c) / 5) + 4)
    return ext(Fraction(log(r / 100)) * scale)


@lru_cache(maxsize=None)
def headway_levels(c):
    """u for the draws r = 1..100 (index r)."""
    return (None,) + tuple(decimal_round(headway_product(c, r), 1) for r in range(1, 101))


@lru_cache(maxsize=None)
def main_candidates(c):
    """Distinct u values of the class, keyed by round(10 * (2 - u)) (headway in tenths)."""
    by_tenths = {}
    for r in range(1, 101):
        u = headway_levels(c)[r]
        by_tenths.setdefault(round(10 * (2 - u)), set()).add(u)
    return by_tenths


@lru_cache(maxsize=None)
def main_step(prev, u):
    return f32(ext(ext(Fraction(prev) + 2) - Fraction(u)))


@lru_cache(maxsize=None)
def minor_interval(v):
    return decimal_round(ext(Fraction(v, 10)), 1)


@lru_cache(maxsize=None)
def minor_offset(v):
    return f32(ext(Fraction(minor_interval(v)) + 2))


@lru_cache(maxsize=None)
def minor_step(prev, v):
    return f32(ext(ext(Fraction(prev) + 2) + Fraction(minor_interval(v))))


@lru_cache(maxsize=None)
def difference32(a, b):
    return f32(ext(Fraction(a) - Fraction(b)))


@lru_cache(maxsize=None)
def exact_sum(a, b):
    return ext(Fraction(a) + Fraction(b))


@lru_cache(maxsize=None)
def sum32(a, b):
    return f32(exact_sum(a, b))


@lru_cache(maxsize=None)
def quotient64(a, b):
    return f64(ext(Fraction(a) / Fraction(b)))


@lru_cache(maxsize=None)
def mean_step32(mean, value):
    """One step of a float32 running mean of five values."""
    return f32(ext(Fraction(mean) + ext(Fraction(value) / 5)))


@lru_cache(maxsize=None)
def square_step64(total, value, mean):
    d = ext(Fraction(value) - Fraction(mean))
    return f64(ext(Fraction(total) + ext(d * d)))


@lru_cache(maxsize=None)
def deviation64(total):
    return f64(ext_sqrt(ext(Fraction(total) / 4)))


@lru_cache(maxsize=None)
def saturation64(flow, capacity):
    return f64(ext(ext(Fraction(flow) / Fraction(capacity)) * 100))


@lru_cache(maxsize=None)
def gap_takes(c, gap):
    """How many minor-road vehicles a gap takes: a gap as long as CumulativeGaps[n] takes n."""
    cum = cumulative_gaps(c)
    n = 0
    while n < 20 and decimal_round(ext(Fraction(gap) - Fraction(cum[n + 1])), 1) >= 0:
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
            base = decimal_round(p, 1)
            for step in (math.inf, -math.inf):
                def near_log(x, s=step):
                    return math.nextafter(math.log(x), s)
                if decimal_round(headway_product(c, r, near_log), 1) != base:
                    ok = False
    return ok, float(closest[0]), closest[1], closest[2], float(closest[3])


# ---------------------------------------------------------------------------------------------
# Gap acceptance


def simulate(A, M, H, N):
    """Minor-road vehicles 1..5 against the main-road stream. A[1..6], M[0..17], H[1..16],
    N[1..5] are stored float32 values. Returns (fits, S, D, W, Q), lists indexed 1..5
    (D from 0)."""
    S = [0.0] * 6
    D = [0.0] * 6
    W = [0.0] * 6
    Q = [0] * 6
    i, g = 1, 1
    plus = exact_sum
    for p in range(1, 6):
        while N[p] > M[i]:
            i += 1
        if i > 16:
            return False, S, D, W, Q
        s = None
        if N[p] <= D[p - 1] and plus(D[p - 1], A[g + 1]) <= M[i]:
            s = D[p - 1]
            g += 1
        else:
            g = 1
        if N[p] > D[p - 1] and plus(N[p], A[g]) <= M[i]:
            s = N[p]
        while s is None:
            i += 1
            if i > 16:
                return False, S, D, W, Q
            if H[i] >= A[g]:
                s = M[i - 1]
        S[p] = s
        D[p] = sum32(s, A[g])
        W[p] = difference32(s, N[p])
        if W[p] == 0:
            Q[p] = 0
        else:
            k = next(k for k in range(1, p + 1) if S[k] > N[p])
            Q[p] = p - k + 1
    return True, S, D, W, Q


# ---------------------------------------------------------------------------------------------
# Reference results


def reference_results(c, M, H, N, S, D, W, Q):
    """Statistics and the expected answers (dict tag -> value)."""
    r = {}
    e5 = D[5]
    if e5 < M[1]:
        J = 0  # everybody gone before the first main-road vehicle: only the remainder counts
    else:
        J = 1
        while not e5 < M[J + 1]:
            J += 1
    X = difference32(e5, M[J])
    r["lastGapRemainder"] = X
    pe = gap_takes(c, X) + sum(gap_takes(c, H[j]) for j in range(1, J + 1))
    r["possibleEntries"] = pe
    r["capacity"] = quotient64(pe * 3600, e5)
    r["mainMeanHeadway"] = quotient64(M[16], 16)
    r["minorMeanInterval"] = quotient64(N[5], 5)
    r["mainFlow"] = quotient64(3600, r["mainMeanHeadway"])
    r["minorFlow"] = quotient64(3600, r["minorMeanInterval"])
    mw = mq = 0.0
    for p in range(1, 6):
        mw = mean_step32(mw, W[p])
        mq = mean_step32(mq, Q[p])
    sw = sq = 0.0
    for p in range(1, 6):
        sw = square_step64(sw, W[p], mw)
        sq = square_step64(sq, Q[p], mq)
    r["meanWait"] = mw
    r["meanQueue"] = mq
    r["waitDeviation"] = deviation64(sw)
    r["queueDeviation"] = deviation64(sq)
    r["saturation"] = saturation64(r["minorFlow"], r["capacity"])

    ans = {10: r["mainMeanHeadway"], 11: r["minorMeanInterval"], 12: r["mainFlow"],
           13: r["minorFlow"]}
    for p in range(1, 6):
        ans[19 + p] = decimal_round(S[p], 4)
        ans[24 + p] = decimal_round(W[p], 4)
        ans[29 + p] = float(Q[p])
    ans.update({35: mw, 36: r["waitDeviation"], 37: mq, 38: r["queueDeviation"],
                40: float(pe), 41: r["capacity"], 42: r["saturation"]})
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
        """mine: the emulated value; theirs: the tool's value."""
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


ANSWER_TAGS = list(range(10, 14)) + list(range(20, 39)) + list(range(40, 43))


def check_scenario(obj, ck):
    sid = obj.get("index")
    c = obj.get("scenarioClass")
    if c not in (1, 2, 3, 4, 5):
        ck.fail(sid, "scenarioClass", None, "1..5", c)
        return
    A = critical_gaps(c)
    cum = cumulative_gaps(c)
    ck.same_list(sid, "criticalGaps", list(A[1:]), obj.get("criticalGaps"), 1)
    ck.same_list(sid, "cumulativeGaps", list(cum), obj.get("cumulativeGaps"), 0)

    # Main-road arrivals: each step must be one of the class's 100 headway levels.
    M = obj.get("mainArrivals")
    Hl = obj.get("mainHeadways")
    if not (isinstance(M, list) and len(M) == 18 and isinstance(Hl, list) and len(Hl) == 16):
        ck.fail(sid, "mainArrivals", None, "18 + 16 values", (M, Hl), "wrong length")
        return
    M = [float(v) for v in M]
    H = [None] + [float(v) for v in Hl]
    ck.same(sid, "mainArrivals", 0, 0.0, M[0])
    ck.same(sid, "mainArrivals", 17, 200.0, M[17])
    levels = main_candidates(c)
    for i in range(1, 17):
        tenths = round(10 * (M[i] - M[i - 1]))
        hit = any(main_step(M[i - 1], u) == M[i]
                  for t in (tenths - 1, tenths, tenths + 1) for u in levels.get(t, ()))
        if not hit:
            ck.fail(sid, "mainArrivals", i, "a headway level after %r" % M[i - 1], M[i],
                    "no draw r in 1..100 reaches it")
        ck.same(sid, "mainHeadways", i, difference32(M[i], M[i - 1]), H[i])

    # Minor-road arrivals: offset and five intervals of 2 s plus v/10, v in 0..10c+99.
    N = obj.get("minorArrivals")
    if not (isinstance(N, list) and len(N) == 6):
        ck.fail(sid, "minorArrivals", None, "6 values", N, "wrong length")
        return
    N = [float(v) for v in N]
    vmax = 10 * c + 99
    for j in range(6):
        if j == 0:
            guess = round(10 * (N[0] - 2))
            reach = lambda v: minor_offset(v)  # noqa: E731
        else:
            guess = round(10 * (N[j] - N[j - 1] - 2))
            reach = lambda v, prev=N[j - 1]: minor_step(prev, v)  # noqa: E731
        if not any(0 <= v <= vmax and reach(v) == N[j] for v in (guess - 1, guess, guess + 1)):
            ck.fail(sid, "minorArrivals", j, "reachable with v in 0..%d" % vmax, N[j],
                    "no draw reaches it")

    fits, S, D, W, Q = simulate(A, M, H, N)
    if not fits:
        ck.fail(sid, "fits", None, "the tool's attempt fits", "does not fit here")
        return
    ck.same_list(sid, "entryTimes", S[1:], obj.get("entryTimes"), 1)
    ck.same_list(sid, "exitTimes", D, obj.get("exitTimes"), 0)
    ck.same_list(sid, "waitTimes", W[1:], obj.get("waitTimes"), 1)
    ck.same_list(sid, "queueLengths", Q[1:], obj.get("queueLengths"), 1)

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

    # float32 rounding against the C cast done by struct, including halfway cases
    import random
    rnd = random.Random(5)
    samples = [rnd.uniform(-300, 300) for _ in range(2000)]
    samples += [1 + 2.0 ** -24, 1 + 3 * 2.0 ** -24, 1 + 2.0 ** -24 + 2.0 ** -40, 0.1, 3.7]
    for v in samples:
        expect(f32(v) == struct.unpack("<f", struct.pack("<f", v))[0], "f32(%r)" % v)
    # 64-bit rounding: halfway goes to even, just above goes up
    one = Fraction(1)
    expect(ext(one + Fraction(1, 2 ** 64)) == one, "ext tie to even (down)")
    expect(ext(one + Fraction(3, 2 ** 64)) == one + Fraction(2, 2 ** 63), "ext tie to even (up)")
    expect(ext(one + Fraction(1, 2 ** 64) + Fraction(1, 2 ** 100)) == one + Fraction(1, 2 ** 63),
           "ext above tie")
    expect(ext(Fraction(1, 3)) * 3 != 1 and abs(ext(Fraction(1, 3)) - Fraction(1, 3))
           < Fraction(1, 2 ** 65), "ext(1/3)")
    # double rounding through extended can differ from a direct rounding to double
    x = 1 + Fraction(1, 2 ** 53) + Fraction(1, 2 ** 70)
    expect(f64(x) == 1 + 2.0 ** -52 and f64(ext(x)) == 1.0, "double rounding via extended")
    # square root
    for v in (2, 3, 10, Fraction(1, 7), Fraction(123456789, 1000), 4, Fraction(9, 4)):
        s = ext_sqrt(v)
        ulp = Fraction(2) ** (exponent_of(s.numerator, s.denominator) - 63)
        expect((s - ulp / 2) ** 2 <= v <= (s + ulp / 2) ** 2, "ext_sqrt(%s)" % v)
    expect(ext_sqrt(4) == 2 and ext_sqrt(Fraction(9, 4)) == Fraction(3, 2), "exact roots")
    expect(f64(ext_sqrt(2)) == math.sqrt(2), "sqrt(2)")

    def shown(v, d):
        """The value as a grid shows it: rounded, then 15 significant digits."""
        return float("%.15g" % decimal_round(v, d))

    # decimal rounding, with its ties decided by the float64 factor
    expect(decimal_round(3.55, 1) == 3.5, "DecimalRound(3.55, 1)")
    expect(decimal_round(0.0, 4) == 0.0 and decimal_round(2.0, 1) == 2.0, "DecimalRound whole")
    expect(decimal_round(652.8497409326425, 2) == 652.85, "DecimalRound(652.849.., 2)")
    expect(decimal_round(-1e-7, 1) == 0.0, "DecimalRound of float32 noise below zero")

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
        want = [f32(Fraction(t)) for t in table[c].split()]
        expect(list(critical_gaps(c)[1:]) == want, "critical gaps of class %d" % c)
        got = [shown(v, 4) for v in cumulative_gaps(c)[1:9]]
        expect(got == [float(t) for t in cum_table[c].split()], "cumulative gaps class %d" % c)
        cum = cumulative_gaps(c)
        expect(shown(cum[7] - cum[6], 4) == shown(critical_gaps(c)[6], 4),
               "seventh step of class %d" % c)
    expect(critical_gaps(3)[1:] == (5.0, f32(Fraction("4.1")), 3.5, f32(Fraction("3.1")),
                                    f32(Fraction("2.9")), f32(Fraction("2.7"))),
           "class 3: ties round down")
    # headway levels: r = 100 is exactly 2 s, r = 1 the longest headway of the class
    longest = {1: 21.3, 2: 22.3, 3: 23.2, 4: 24.1, 5: 25.0}
    for c in range(1, 6):
        expect(main_step(0.0, headway_levels(c)[100]) == 2.0, "r = 100, class %d" % c)
        expect(shown(main_step(0.0, headway_levels(c)[1]), 4) == longest[c],
               "r = 1, class %d" % c)

    # the worked example: class 2
    c = 2
    A = critical_gaps(c)
    cum = cumulative_gaps(c)
    heads = [3.5, 5.5, 8.7, 3.4, 3.3, 16.2] + [6.6] * 9 + [6.8]
    M = [0.0]
    for h in heads:
        M.append(main_step(M[-1], decimal_round(2 - h, 1)))
    M.append(200.0)
    H = [None] + [difference32(M[i], M[i - 1]) for i in range(1, 17)]
    N = [minor_offset(0)]
    for v in (61, 8, 12, 24, 99):
        N.append(minor_step(N[-1], v))
    d1 = lambda v: shown(v, 4)  # noqa: E731
    expect([d1(v) for v in M[1:7]] == [3.5, 9.0, 17.7, 21.1, 24.4, 40.6], "example M")
    expect(d1(M[16]) == 106.8 and M[16] != 106.8, "example M[16] carries float32 noise")
    expect([d1(v) for v in N[1:]] == [10.1, 12.9, 16.1, 20.5, 32.4], "example N")
    fits, S, D, W, Q = simulate(A, M, H, N)
    expect(fits, "example fits")
    expect([d1(v) for v in S[1:]] == [10.1, 24.4, 28.9, 32.6, 35.8], "example S")
    expect([d1(v) for v in D[1:]] == [14.6, 28.9, 32.6, 35.8, 38.6], "example D")
    expect([d1(v) for v in W[1:]] == [0, 11.5, 12.8, 12.1, 3.4], "example W")
    expect(Q[1:] == [0, 1, 2, 3, 2], "example Q")
    r = reference_results(c, M, H, N, S, D, W, Q)
    a = r["expectedAnswers"]
    expect(d1(r["lastGapRemainder"]) == 14.2 and r["possibleEntries"] == 7, "example X, entries")
    expect(shown(r["capacity"], 2) == 652.85, "example capacity")
    expect(shown(r["mainMeanHeadway"], 5) == 6.675 and r["mainMeanHeadway"] != 6.675,
           "example main mean headway")
    expect(shown(r["minorMeanInterval"], 2) == 6.48, "example minor interval")
    expect(shown(r["mainFlow"], 2) == 539.33, "example main flow")
    expect(shown(r["minorFlow"], 2) == 555.56, "example minor flow")
    expect(shown(r["saturation"], 2) == 85.1, "example saturation")
    expect(shown(r["meanWait"], 2) == 7.96, "example mean wait")
    expect(shown(r["waitDeviation"], 4) == 5.8577, "example wait deviation")
    expect(shown(r["meanQueue"], 2) == 1.6, "example mean queue")
    expect(shown(r["queueDeviation"], 4) == 1.1402, "example queue deviation")
    expect([float("%.15g" % a[t]) for t in range(20, 25)] == [10.1, 24.4, 28.9, 32.6, 35.8],
           "example tags 20-24")
    expect([a[t] for t in range(30, 35)] == [0, 1, 2, 3, 2] and a[40] == 7, "example tags 30+")

    # a vehicle arriving as a main-road vehicle passes cannot enter on arrival; with a long
    # enough next gap it enters at that moment with no wait and no queue
    Mt = [0.0, 10.0, 20.0] + [20.0 + 10 * k for k in range(1, 15)] + [200.0]
    Ht = [None] + [difference32(Mt[i], Mt[i - 1]) for i in range(1, 17)]
    Nt = [0.0, 10.0, 30.5, 50.5, 70.5, 90.5]
    fits, S, D, W, Q = simulate(A, Mt, Ht, Nt)
    expect(fits and S[1] == 10.0 and W[1] == 0 and Q[1] == 0, "arrival at a main-road vehicle")
    # exactly the critical gap left: entry on arrival
    Nt2 = [0.0, 5.5, 30.5, 50.5, 70.5, 90.5]
    fits, S, D, W, Q = simulate(A, Mt, Ht, Nt2)
    expect(fits and S[1] == 5.5, "critical gap left exactly")
    # everything done before the first main-road vehicle: only the remainder counts
    Mz = [0.0] + [60.0 + 2 * k for k in range(16)] + [200.0]
    Hz = [None] + [difference32(Mz[i], Mz[i - 1]) for i in range(1, 17)]
    Nz = [0.0, 4.0, 10.0, 16.0, 22.0, 28.0]
    fits, S, D, W, Q = simulate(A, Mz, Hz, Nz)
    expect(fits and D[5] < Mz[1], "all served before the first main-road vehicle")
    rz = reference_results(c, Mz, Hz, Nz, S, D, W, Q)
    # 32.5 s left: class 2 takes 11 vehicles (31.8 s), and the first headway is not counted
    expect(rz["lastGapRemainder"] == D[5] and rz["possibleEntries"] == 11, "remainder alone")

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
