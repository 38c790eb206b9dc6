// Sine, cosine and arc tangent of floats with the same bits on every machine,
// compiler and C library: the rules feed them into positions and chances, and a
// recorded match must play back the same wherever it runs. Each is computed in
// double with only + - * / (which IEEE 754 rounds the same everywhere) and
// rounded once to float; every finite argument is reduced exactly.
// NaN gives NaN; sine and cosine of an infinity give NaN, arcTangentOf(+-inf)
// gives +-pi/2; sineOf and arcTangentOf keep the sign of zero.
#pragma once

float sineOf(float x);
float cosineOf(float x);
float arcTangentOf(float x);
