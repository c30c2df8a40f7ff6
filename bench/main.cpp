// Benchmarks of the predicates against naive doubles and CGAL. Not a test: run it by hand.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
