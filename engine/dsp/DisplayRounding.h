#pragma once

namespace engine {

// Round a measured value to a fixed number of significant digits, decade by
// decade (negative values and values below 0.01 take the finest rule). The
// arithmetic stays in doubles: NaN and infinities pass through unchanged.
double RoundTo5Significant(double value);
double RoundTo4Significant(double value);
double RoundTo3Significant(double value);
double RoundTo2Significant(double value);

}  // namespace engine
