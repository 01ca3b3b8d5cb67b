// One result line of a benchmark program, read by bench/run.sh into its table:
//   ROW <id> <what> <ours> <reference> <unit> <goal>
// with tabs between the fields. The goal is "ratio<=N" (ours over the reference), "max<=N" or
// "min>=N" (ours alone, in the unit); the reference is "-" when there is none.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline void printRow(const std::string& id, const std::string& what, double ours, double reference,
                     const std::string& unit, const std::string& goal) {
    char ref[32] = "-";
    if (reference > 0) std::snprintf(ref, sizeof ref, "%.6g", reference);
    std::printf("ROW\t%s\t%s\t%.6g\t%s\t%s\t%s\n", id.c_str(), what.c_str(), ours, ref, unit.c_str(), goal.c_str());
    std::fflush(stdout);
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median of the samples (sorted in place).
inline double median(std::vector<double>& samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace bench
