// Deterministic elementary functions for sample synthesis.
//
// The committed module must be rebuilt byte for byte on any machine, so the
// synthesiser never calls the C library's transcendental functions (whose
// last bits differ between library versions). These use only +, -, *, /,
// floor and ldexp, which IEEE 754 rounds the same way everywhere (the target
// is built with floating-point contraction off, so no fused multiply-add
// changes a result).
#pragma once

#include <cmath>

namespace modc::det {

inline constexpr double pi = 3.14159265358979323846;
inline constexpr double two_pi = 6.28318530717958647692;
inline constexpr double ln2 = 0.69314718055994530942;

// e^x. Range reduction to |r| <= ln2 / 2, Taylor series, exact power of two.
inline double exp(double x) {
    if (x < -700.0) return 0.0;
    if (x > 700.0) x = 700.0;
    const double k = std::floor(x / ln2 + 0.5);
    const double r = x - k * ln2;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 18; ++n) {
        term = term * r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

// 2^x.
inline double exp2(double x) { return exp(x * ln2); }

// sin x. Reduction to [-pi/2, pi/2], Taylor series.
inline double sin(double x) {
    x -= two_pi * std::floor((x + pi) / two_pi);  // now in [-pi, pi)
    if (x > pi / 2) x = pi - x;
    if (x < -pi / 2) x = -pi - x;
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 12; ++n) {
        term = -term * x2 / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

inline double cos(double x) { return sin(x + pi / 2); }

inline double tan(double x) { return sin(x) / cos(x); }

inline double tanh(double x) {
    if (x > 20.0) return 1.0;
    if (x < -20.0) return -1.0;
    const double e = exp(2.0 * x);
    return (e - 1.0) / (e + 1.0);
}

}  // namespace modc::det
