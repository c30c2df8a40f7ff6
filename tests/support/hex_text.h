// Hex-float text of doubles (printf's %a), to keep the inputs of a failing case bit-exact in messages.
#pragma once

#include <cstdio>
#include <string>

// "0x1.8p+1".
inline std::string Hex(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

// "a, b, c" of n doubles.
inline std::string Hex(const double* v, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    out += (i == 0 ? "" : ", ") + Hex(v[i]);
  }
  return out;
}

// "{a, b, c}" of n doubles.
inline std::string HexBraced(const double* v, int n) { return "{" + Hex(v, n) + "}"; }
