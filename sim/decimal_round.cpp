/*
 * Counts how many decimal units fit in the value, in extended precision, then scales that whole
 * number back to a double.
 */
#include "sim/decimal_round.h"

#include <cmath>
#include <stdexcept>

namespace {
double Factor(int d) {
    switch (d) {
    case 1:
        return 0.1;
    case 2:
        return 0.01;
    case 3:
        return 0.001;
    case 4:
        return 0.0001;
    case 5:
        return 0.00001;
    }
    throw std::invalid_argument("DecimalRound: unsupported number of decimals");
}
} // namespace

double DecimalRound(double x, int d) {
    // The double 0.1 lies slightly above a tenth, so 0.25 with d = 1 divides to just under 2.5 and
    // gives 0.2.
    const long double f = Factor(d);
    // rintl rounds half to even in the default rounding mode.
    const long double n = std::rint(static_cast<long double>(x) / f);
    return static_cast<double>(n * f);
}
