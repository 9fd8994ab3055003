#include <benchmark/benchmark.h>

#include "engine/core/World.h"

// The main of the benchmarks that run the game: its worlds read the program's content folder.
int main(int argc, char** argv) {
    engine::World::SetDefaultContentRoot(GEMRING_CONTENT_DIR);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
