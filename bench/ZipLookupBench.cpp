// Reading every entry of an archive by name in random order: with the entry index, the time per
// lookup should not grow with the number of entries.
#include "platform/FileUtils.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace cocos2d;

namespace {

std::string entryName(int i) { return "sheet_" + std::to_string(i) + "_0000.png"; }

// An archive of `count` small deflated entries in a fresh temporary folder.
std::string makeArchive(int count) {
    char pattern[] = "/tmp/bw-bench-XXXXXX";
    std::string folder = ::mkdtemp(pattern);
    std::string path = folder + "/assets.dat";
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    std::string content(600, 'p');
    for (int i = 0; i < count; ++i) {
        zip_fileinfo info{};
        zipOpenNewFileInZip64(zip, entryName(i).c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
        content[i % content.size()] = static_cast<char>(i);
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return path;
}

void BM_ZipReadEveryEntryByName(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string path = makeArchive(count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(entryName(i));
    std::shuffle(names.begin(), names.end(), std::mt19937(42));
    FileUtils* files = FileUtils::getInstance();
    ssize_t size = 0;
    std::free(files->getFileDataFromZip(path, names[0], &size)); // the index is built once, outside the timing

    for (auto _ : state) {
        for (const std::string& name : names) {
            unsigned char* bytes = files->getFileDataFromZip(path, name, &size);
            benchmark::DoNotOptimize(bytes);
            std::free(bytes);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
    state.counters["per_lookup"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    FileUtils::destroyInstance();
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path(), error);
}

} // namespace

BENCHMARK(BM_ZipReadEveryEntryByName)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
