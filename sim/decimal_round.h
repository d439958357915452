#pragma once

// Rounds x to d decimal places (d = 1, 2, 4 or 5): the quotient by the double nearest to
// 10^-d is formed in extended precision, rounded half to even, and multiplied back.
// The factor is not exactly 10^-d, so a decimal tie can go either way; this decides it.
double DecimalRound(double x, int d);
