// Reading a 1 MB map-like property list into a ValueMap, beside tinyxml2's bare parse of the same
// bytes: the conversion into Values should cost at most half again the parse.
#include "platform/PropertyList.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <chrono>
#include <string>

using namespace cocos2d;

namespace {

// A room map as the builder writes them: tile layers of integers, objects with positions and
// properties, some text.
const std::string& mapText() {
    static const std::string text = [] {
        ValueMap map;
        map["width"] = Value(200);
        map["height"] = Value(60);
        map["name"] = Value("Forest clearing");
        ValueVector layers;
        for (int l = 0; l < 4; ++l) {
            ValueVector tiles;
            for (int i = 0; i < 200 * 60 / 4; ++i) tiles.emplace_back((i * 7 + l) % 97);
            layers.emplace_back(ValueMap{{"name", Value("layer" + std::to_string(l))}, {"tiles", Value(std::move(tiles))}});
        }
        map["layers"] = Value(std::move(layers));
        ValueVector objects;
        for (int i = 0; objects.size() < 2300; ++i) {
            ValueMap object{{"type", Value(i % 3 ? "enemy" : "chest")},
                            {"x", Value(i * 16.5)},
                            {"y", Value(i % 60 * 8.25)},
                            {"flipped", Value(i % 2 == 0)},
                            {"properties", Value(ValueMap{{"speed", Value(1.25 + i % 4)},
                                                          {"dialog", Value("Text of object number " + std::to_string(i))},
                                                          {"drops", Value(ValueVector{Value(i), Value(i + 1)})}})}};
            objects.emplace_back(std::move(object));
        }
        map["objects"] = Value(std::move(objects));
        return PropertyList::write(map);
    }();
    return text;
}

// One untimed parse first, so neither benchmark pays for growing the heap.
void warmUp(const std::string& text) {
    tinyxml2::XMLDocument doc;
    doc.Parse(text.data(), text.size());
    ValueMap map = PropertyList::readMap(text.data(), text.size(), "bench");
    benchmark::DoNotOptimize(map);
}

void BM_ReadValueMap(benchmark::State& state) {
    const std::string& text = mapText();
    warmUp(text);
    for (auto _ : state) {
        ValueMap map = PropertyList::readMap(text.data(), text.size(), "bench");
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_Tinyxml2BareParse(benchmark::State& state) {
    const std::string& text = mapText();
    warmUp(text);
    for (auto _ : state) {
        tinyxml2::XMLDocument doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.RootElement());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// Both reads in each iteration, one after the other, so a busy machine slows them alike; the
// counter is the goal's figure (read time over bare parse time).
void BM_ReadOverBareParse(benchmark::State& state) {
    const std::string& text = mapText();
    warmUp(text);
    using Clock = std::chrono::steady_clock;
    double parseSeconds = 0;
    double readSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        {
            tinyxml2::XMLDocument doc;
            doc.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(doc.RootElement());
        }
        auto parsed = Clock::now();
        {
            ValueMap map = PropertyList::readMap(text.data(), text.size(), "bench");
            benchmark::DoNotOptimize(map);
        }
        auto read = Clock::now();
        parseSeconds += std::chrono::duration<double>(parsed - start).count();
        readSeconds += std::chrono::duration<double>(read - parsed).count();
        state.SetIterationTime(std::chrono::duration<double>(read - start).count());
    }
    state.counters["read_over_parse"] = readSeconds / parseSeconds;
}

} // namespace

BENCHMARK(BM_ReadOverBareParse)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tinyxml2BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadValueMap)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
