// Latency of durable settings writes on a real file. A write happens on a button press in the middle
// of a frame, so the tail matters more than the mean: p99 should stay within 1 ms for one key and
// 2 ms for a 28-key change.

#include "platform/core/Log.h"
#include "platform/settings/SqliteSettingsStore.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kGroupSize = 28;
constexpr benchmark::IterationCount kSamples = 2000;

std::string makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvm-settings-bench-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

// Times body() once per iteration and reports the median, p99 and worst case in milliseconds.
template <typename Body>
void runTimed(benchmark::State& state, Body body) {
    const std::string folder = makeTempFolder();
    if (folder.empty()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    {
        auto store = tvm::SqliteSettingsStore::open(folder);
        if (store->inMemory()) state.SkipWithError("the store fell back to memory");
        std::vector<double> samples;
        samples.reserve(static_cast<std::size_t>(state.max_iterations));
        std::int32_t value = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            body(*store, ++value);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(took.count());
            samples.push_back(took.count() * 1e3);
        }
        std::sort(samples.begin(), samples.end());
        if (!samples.empty()) {
            auto at = [&](double q) { return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))]; };
            state.counters["p50_ms"] = at(0.50);
            state.counters["p99_ms"] = at(0.99);
            state.counters["max_ms"] = samples.back();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void singleKeyWrite(benchmark::State& state) {
    runTimed(state, [](tvm::SettingsStore& store, std::int32_t value) { store.write("myCoin", value); });
}

void groupTransaction(benchmark::State& state) {
    std::vector<std::string> keys;
    for (int k = 0; k < kGroupSize; ++k) keys.push_back("key" + std::to_string(k));
    runTimed(state, [&](tvm::SettingsStore& store, std::int32_t value) {
        store.transaction([&] {
            for (const auto& key : keys) store.write(key, value);
        });
    });
}

BENCHMARK(singleKeyWrite)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(groupTransaction)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
