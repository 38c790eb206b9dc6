#include "base/float_math.h"

#include <cstdint>
#include <cstring>

namespace {

// pi/2 = halfPi1 + halfPi2 + halfPi2Rest; the first two have 33 significant
// bits, so k times either is exact for |k| < 2^20.
constexpr double halfPi1 = 1.57079632673412561417e+00;
constexpr double halfPi2 = 6.07710050630396597660e-11;
constexpr double halfPi2Rest = 2.02226624879595063154e-21;
constexpr double twoOverPi = 6.36619772367581382433e-01;
constexpr double halfPi = 1.57079632679489655800e+00;
constexpr double quarterPi = 7.85398163397448278999e-01;
constexpr double tanEighthPi = 4.14213562373095034e-01;
constexpr double tanThreeEighthsPi = 2.41421356237309492e+00;
// Below this |x| the three-part reduction is exact enough (k < 2^19).
constexpr double shortReductionLimit = 524288.0;

// The first 288 bits of 2/pi after the binary point.
constexpr std::uint32_t twoOverPiBits[] = {0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599,
                                           0x3c439041, 0xfe5163ab, 0xdebbc561, 0xb7246e3a};
constexpr int twoOverPiBitCount = 32 * static_cast<int>(sizeof twoOverPiBits / sizeof twoOverPiBits[0]);

__extension__ typedef unsigned __int128 Bits128;

// Bit i of 2/pi after the binary point (i >= 1); 0 before the point.
unsigned twoOverPiBit(int i) {
  if (i < 1 || i > twoOverPiBitCount) return 0;
  return (twoOverPiBits[(i - 1) / 32] >> (31 - (i - 1) % 32)) & 1u;
}

// sin r and cos r for |r| <= pi/4 by their Taylor series, ended where the
// next term is far below a float's last bit.
double sineSeries(double r) {
  constexpr double c[] = {-1.0 / 1307674368000.0, 1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0,
                          -1.0 / 5040.0,          1.0 / 120.0,        -1.0 / 6.0,        1.0};
  const double r2 = r * r;
  double sum = 0.0;
  for (double k : c) sum = sum * r2 + k;
  return sum * r;
}

double cosineSeries(double r) {
  constexpr double c[] = {1.0 / 20922789888000.0,
                          -1.0 / 87178291200.0,
                          1.0 / 479001600.0,
                          -1.0 / 3628800.0,
                          1.0 / 40320.0,
                          -1.0 / 720.0,
                          1.0 / 24.0,
                          -1.0 / 2.0,
                          1.0};
  const double r2 = r * r;
  double sum = 0.0;
  for (double k : c) sum = sum * r2 + k;
  return sum;
}

// x = quarter * pi/2 + r with |r| <= pi/4 (a hair more at the rounding edge).
struct Reduced {
  std::int64_t quarter;
  double r;
};

Reduced reduceShort(double x) {
  if (x >= -quarterPi && x <= quarterPi) return {0, x};
  const double t = x * twoOverPi;
  const auto k = static_cast<std::int64_t>(t < 0 ? t - 0.5 : t + 0.5);
  const double kd = static_cast<double>(k);
  return {k, ((x - kd * halfPi1) - kd * halfPi2) - kd * halfPi2Rest};
}

// A large float is m * 2^e with m < 2^24, so x * 2/pi mod 4 needs only the
// 128 bits of 2/pi from bit e-1 on: the ones before give multiples of 4, the
// ones after less than 2^-100 of a quarter turn.
Reduced reduceLong(float x) {
  std::uint32_t raw;
  std::memcpy(&raw, &x, sizeof raw);
  const int e = static_cast<int>((raw >> 23) & 0xff) - 150; // normal here: x >= 2^19
  const std::uint64_t m = (raw & 0x7fffffu) | 0x800000u;
  Bits128 window = 0;
  for (int i = e - 1; i < e - 1 + 128; ++i) window = (window << 1) | twoOverPiBit(i);
  const Bits128 product = window * m; // mod 2^128: x * 2/pi mod 4, 126 bits after the point
  std::int64_t quarter = static_cast<std::int64_t>(product >> 126);
  const Bits128 fraction = product << 2;
  // Nearest quarter: the fraction's top bits as a signed count of 2^-64 turns.
  const auto high = static_cast<std::int64_t>(static_cast<std::uint64_t>(fraction >> 64));
  const auto low = static_cast<std::uint64_t>(fraction);
  if (high < 0) ++quarter;
  const double turns = static_cast<double>(high) * 0x1p-64 + static_cast<double>(low) * 0x1p-128;
  double r = turns * halfPi;
  if ((raw >> 31) != 0) {
    quarter = -quarter;
    r = -r;
  }
  return {quarter, r};
}

// sin of x shifted by `shift` quarter turns: cos x is sin(x + pi/2).
float sineShifted(float x, int shift) {
  const double d = x;
  if (d != d || d - d != 0.0) return x - x; // NaN for NaN and the infinities
  const bool isShort = d > -shortReductionLimit && d < shortReductionLimit;
  const Reduced red = isShort ? reduceShort(d) : reduceLong(x);
  switch ((red.quarter + shift) & 3) {
  case 0: return static_cast<float>(sineSeries(red.r));
  case 1: return static_cast<float>(cosineSeries(red.r));
  case 2: return static_cast<float>(-sineSeries(red.r));
  default: return static_cast<float>(-cosineSeries(red.r));
  }
}

// atan t for |t| <= tan(pi/8), by its series to the term below a float's last bit.
double arcTangentSeries(double t) {
  const double t2 = t * t;
  double sum = 0.0;
  for (int n = 31; n >= 1; n -= 2) sum = sum * t2 + ((n & 2) != 0 ? -1.0 : 1.0) / n;
  return sum * t;
}

} // namespace

float sineOf(float x) { return sineShifted(x, 0); }

float cosineOf(float x) { return sineShifted(x, 1); }

float arcTangentOf(float x) {
  const double d = x < 0 ? -static_cast<double>(x) : static_cast<double>(x);
  double a;
  if (d > tanThreeEighthsPi) {
    a = halfPi - arcTangentSeries(1.0 / d); // 1/inf is 0: atan of infinity is pi/2
  } else if (d > tanEighthPi) {
    a = quarterPi + arcTangentSeries((d - 1.0) / (d + 1.0));
  } else {
    a = arcTangentSeries(d); // keeps NaN, and the sign of zero
  }
  return static_cast<float>(x < 0 ? -a : a);
}
