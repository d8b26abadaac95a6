/*
 * Times reading and writing one integer in a progress store that lives on disk. Each benchmark
 * builds its own BenchStore before the timed loop and drops it afterwards, so neither the filling
 * nor the removal is counted.
 */
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A store in a fresh temp directory, filled like a well-played save, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gb-store-bench-XXXXXX").string();
        // mkdtemp writes the real name over the X's in this string, so `pattern` must be a mutable
        // copy and is read only afterwards.
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        store_ = gb::ProgressStore::open(dir_, log_, [] { return std::string("20261223-054312"); });
        for (int i = 1; i <= 111; ++i) store_->setInt("ArenaLvlNum" + std::to_string(i), i % 4);
        for (int i = 0; i < 12; ++i) store_->setInt("HeadPrefs" + std::to_string(i), 1);
        store_->setInt("GlobalCoinsCount", 1000);
    }
    ~BenchStore() {
        // The store goes before the directory it was opened on is deleted.
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    gb::ProgressStore& store() { return *store_; }

private:
    std::filesystem::path dir_;
    gb::Log log_{gb::LogLevel::Off};
    std::unique_ptr<gb::ProgressStore> store_;
};

void BM_StoreRead(benchmark::State& state) {
    BenchStore bench;
    const gb::ProgressStore& store = bench.store();
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("GlobalCoinsCount"));
}
BENCHMARK(BM_StoreRead);

void BM_StoreWrite(benchmark::State& state) {
    BenchStore bench;
    gb::ProgressStore& store = bench.store();
    // The first write is 1 over the stored 1000, and the thousandth replaces 999, so even that one
    // is a change.
    std::int32_t coins = 0;
    // A new value every time: an unchanged value would skip the disk.
    for (auto _ : state) store.setInt("GlobalCoinsCount", ++coins);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreWrite);

}  // namespace
