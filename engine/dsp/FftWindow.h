#pragma once

#include <array>
#include <vector>

namespace engine {

// Codes of the analyzer's FFT windows, in the order of the FFT Window combo.
enum FftWindow : int {
    kWindowRectangular = 0,
    kWindowHamming = 1,
    kWindowHann = 2,
    kWindowBlackman = 3,
    kWindowBlackHarris1 = 4,  // four-term Nuttall, coefficients to four places
    kWindowBlackHarris2 = 5,  // cube of the Hann window, sin^6(theta / 2)
    kWindowBlackHarris3 = 6,  // four-term Blackman-Harris, -92 dB
};

// w(i) of window code 1..6 for a table of n >= 2 points, theta_i = 2 pi i / (n - 1),
// normalised so that the mean is close to 1. Code 0 (and any unknown code) gives 1.
double WindowValue(int window, int i, int n);

// The tables of windows 1..6 for each analyzer FFT size. Each table is built
// on its first Table() call (up to 512 kB), so only the tables in use cost
// memory and time. Not thread-safe: only the UI thread uses the tables.
class WindowTables {
public:
    static constexpr std::array<int, 5> kSizes{4096, 8192, 16384, 32768, 65536};

    // The n-point table of a window, or nullptr for code 0, an unknown code or
    // a size without a table.
    const double* Table(int window, int n) const;

    // Multiplies data[0..n-1] by the window. Code 0 and sizes without a table
    // leave the data unwindowed.
    void Apply(int window, double* data, int n) const;

private:
    static constexpr int kWindowCodes = 6;  // codes 1..6 have tables
    // Per code 1..6, then per size of kSizes; empty until first asked for.
    mutable std::array<std::vector<double>, kWindowCodes * kSizes.size()> m_tables;
};

}  // namespace engine
