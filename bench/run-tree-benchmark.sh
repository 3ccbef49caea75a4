#!/usr/bin/env bash
# Builds the entity tree benchmark in Release (with the Qt layer) and runs
# it on the offscreen platform; it prints the figures and the ratios that
# BENCHMARKS.md records under "Entity tree".
#
#   bench/run-tree-benchmark.sh [flags for tavik_bench_tree, e.g. --benchmark_repetitions=5]
#
# TAVIK_TREE_BENCH_BUILD_DIR chooses the build directory (default: build-bench-tree).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVIK_TREE_BENCH_BUILD_DIR:-$here/build-bench-tree}
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVIK_BUILD_BENCH=ON -DTAVIK_BUILD_GUI=ON \
  -DTAVIK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target tavik_bench_tree
echo "nproc: $(nproc)"
echo "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "commit: $(git -C "$here" rev-parse --short HEAD)"
QT_QPA_PLATFORM=offscreen "$build/bench/tavik_bench_tree" --benchmark_color=false "$@"
