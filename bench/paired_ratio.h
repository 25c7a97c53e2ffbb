#pragma once
// Two pieces of work timed in turn in every iteration, so that both share whatever else the
// machine is doing; the counters give each one's mean and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

struct PairedRatio {
  double measured = 0;  // seconds, summed over the iterations
  double baseline = 0;

  template <class F>
  static double Seconds(F&& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }

  // `unit` scales a mean from seconds (1e6 for microseconds).
  void Report(benchmark::State& state, const std::string& measuredName, const std::string& baselineName,
              double unit) const {
    const double n = static_cast<double>(state.iterations());
    state.counters[measuredName] = measured / n * unit;
    state.counters[baselineName] = baseline / n * unit;
    state.counters["ratio"] = measured / baseline;
  }
};
