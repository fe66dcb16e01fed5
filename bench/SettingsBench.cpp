// Latency of settings changes on a real file, as the frame thread sees it. A write happens on a
// button press in the middle of a frame, so the tail matters more than the mean.
//
// singleKeyWrite and groupTransaction time one call on the plain file store (every change durable on
// return) and on the game's background store (saved by its writer thread). frameWritingEverySetting
// runs 300 frames paced at 60 per second that each toggle "isSoundOn" and read it back, the case of a
// player hammering a toggle; its worst frame must stay under 1 ms. frontPageStart times the front
// page's first frame on a later start (the keep-list reset and the start counter) on each store, and
// frontPageSettings only the settings part of it.
// saveDelay times a write and the flush after it on the background store: how long a change sits
// in memory only, the most a kill can lose. frameBesideAnotherWindow runs frames paced at 60 per
// second that ask for the other window's changes (refresh) and add coins, while a second store on
// the same file adds coins 200 times a second: taking in another window's changes must not make
// a frame wait.

#include "frontend/FrontendScenes.h"
#include "frontend/StoredSettings.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/settings/BackgroundSettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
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

using OpenStore = std::function<std::unique_ptr<tvm::SettingsStore>(const std::string&)>;

std::unique_ptr<tvm::SettingsStore> openFile(const std::string& folder) { return tvm::SqliteSettingsStore::open(folder); }
std::unique_ptr<tvm::SettingsStore> openBackground(const std::string& folder) { return tvm::BackgroundSettingsStore::open(folder); }

void removeFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void report(benchmark::State& state, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) return;
    auto at = [&](double q) { return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = samples.back();
}

// Times body() once per iteration and reports the median, p99 and worst case in milliseconds;
// between() runs before each timed call, outside the timing.
template <typename Body, typename Between>
void runTimed(benchmark::State& state, const OpenStore& open, Body body, Between between) {
    tvm::Log::setConsole(false);
    const std::string folder = makeTempFolder();
    if (folder.empty()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    {
        auto store = open(folder);
        std::vector<double> samples;
        samples.reserve(static_cast<std::size_t>(state.max_iterations));
        std::int32_t value = 0;
        for (auto _ : state) {
            between();
            const auto start = std::chrono::steady_clock::now();
            body(*store, ++value);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(took.count());
            samples.push_back(took.count() * 1e3);
        }
        report(state, std::move(samples));
    }
    removeFolder(folder);
}

template <typename Body>
void runTimed(benchmark::State& state, const OpenStore& open, Body body) {
    runTimed(state, open, body, [] {});
}

void singleKeyWrite(benchmark::State& state, const OpenStore& open) {
    runTimed(state, open, [](tvm::SettingsStore& store, std::int32_t value) { store.write("myCoin", value); });
}

void groupTransaction(benchmark::State& state, const OpenStore& open) {
    std::vector<std::string> keys;
    for (int k = 0; k < kGroupSize; ++k) keys.push_back("key" + std::to_string(k));
    runTimed(state, open, [&](tvm::SettingsStore& store, std::int32_t value) {
        store.transaction([&] {
            for (const auto& key : keys) store.write(key, value);
        });
    });
}

// How long a change waits in memory before it is on disk: the most a kill can lose.
void saveDelay(benchmark::State& state, const OpenStore& open) {
    runTimed(state, open, [](tvm::SettingsStore& store, std::int32_t value) {
        store.write("myCoin", value);
        store.flush();
    });
}

// Frames paced at 60 per second; each toggles a setting and reads settings back, as a frame does.
void frameWritingEverySetting(benchmark::State& state, const OpenStore& open) {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    runTimed(
        state, open,
        [](tvm::SettingsStore& store, std::int32_t value) {
            store.write("isSoundOn", value & 1);
            benchmark::DoNotOptimize(store.read("isSoundOn"));
            benchmark::DoNotOptimize(store.read("myCoin"));
        },
        [&] {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        });
}

// Frames of one window while another window on the same file keeps saving.
void frameBesideAnotherWindow(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    tvm::Log::setConsole(false);
    const std::string folder = makeTempFolder();
    if (folder.empty()) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    {
        auto store = tvm::BackgroundSettingsStore::open(folder);
        auto other = tvm::BackgroundSettingsStore::open(folder);
        std::atomic<bool> stop{false};
        std::thread otherWindow([&] {
            while (!stop) {
                other->addSaturating("myCoin", 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            other->flush();
        });
        std::vector<double> samples;
        auto next = Clock::now();
        for (auto _ : state) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
            const auto start = Clock::now();
            store->refresh();
            store->addSaturating("myCoin", 1);
            benchmark::DoNotOptimize(store->read("myCoin"));
            benchmark::DoNotOptimize(store->revision());
            const std::chrono::duration<double> took = Clock::now() - start;
            state.SetIterationTime(took.count());
            samples.push_back(took.count() * 1e3);
        }
        stop = true;
        otherWindow.join();
        report(state, std::move(samples));
    }
    removeFolder(folder);
}

// Only the settings work of a later front-page start: the keep-list reset, then the start counter.
void frontPageSettings(benchmark::State& state, const OpenStore& open) {
    runTimed(state, open, [](tvm::SettingsStore& store, std::int32_t) {
        tvm::StoredSettings::resetKeepList(store);
        store.addSaturating("isAlreadyOpen", 1);
    });
}

// The front page's first frame on a later start: building the scene, the keep-list reset when its
// controller is created and the start counter when it starts.
void frontPageStart(benchmark::State& state, const OpenStore& open) {
    tvm::Log::setConsole(false);
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string folder = makeTempFolder();
        {
            auto store = open(folder);
            store->write("isAlreadyOpen", 1);
            store->flush();
            tvm::Engine engine;
            tvm::UiSystem ui(engine);
            tvm::NullAudioBackend audio(engine);
            engine.addSystem(&ui);
            engine.provide<tvm::AudioBackend>(&audio);
            engine.setSettings(store.get());
            engine.setRendering(false);
            tvm::FrontendScenes::registerAll(engine.scenes());
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            engine.loadSceneNow("FrontPage");
            engine.runFrame(1.0 / 60);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(took.count());
            samples.push_back(took.count() * 1e3);
            state.PauseTiming();
            engine.unloadScene();
            engine.provide<tvm::AudioBackend>(nullptr);
        }
        removeFolder(folder);
        state.ResumeTiming();
    }
    report(state, std::move(samples));
}

BENCHMARK_CAPTURE(singleKeyWrite, file, openFile)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(singleKeyWrite, background, openBackground)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(groupTransaction, file, openFile)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(groupTransaction, background, openBackground)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(saveDelay, background, openBackground)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameWritingEverySetting, file, openFile)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameWritingEverySetting, background, openBackground)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(frameBesideAnotherWindow)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frontPageSettings, file, openFile)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frontPageSettings, background, openBackground)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frontPageStart, file, openFile)->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frontPageStart, background, openBackground)->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
