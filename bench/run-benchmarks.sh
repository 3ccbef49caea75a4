#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in Release in their own build directory, makes the
# large maps when they are missing or older than their generator, and runs
# every benchmark, printing the figures that BENCHMARKS.md records.
#
#   bench/run-benchmarks.sh [extra flags for tavik_bench, e.g. --benchmark_repetitions=11]
#
# TAVIK_BENCH_BUILD_DIR chooses the build directory (default: build-bench).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVIK_BENCH_BUILD_DIR:-$here/build-bench}
data=$here/bench/data
# The machine may be shared: at most six build jobs.
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6

echo "== Build ($build, Release)"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAVIK_BUILD_BENCH=ON -DTAVIK_BUILD_GUI=ON -DTAVIK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs"

genmap=$build/bench/tavik_bench_genmap
mkdir -p "$data"
# Two maps of the same real content: world brushes merged into the one
# worldspawn (they go through the hull file), or kept apart in func_group
# entities (they stay in memory with their entities).
declare -A world=([big.map]=merge [big-groups.map]=group)
for name in big.map big-groups.map; do
  if [ ! -f "$data/$name" ] || [ "$genmap" -nt "$data/$name" ]; then
    echo "== Generating $data/$name"
    "$genmap" "$data/$name" --world "${world[$name]}"
  fi
done

# Entity files of the other shape: many small entities and no brushes, a
# real compiled map's entities repeated to 10 and 100 MiB.
for mib in 10 100; do
  name=dense-$mib.ent
  if [ ! -f "$data/$name" ] || [ "$genmap" -nt "$data/$name" ]; then
    echo "== Generating $data/$name"
    "$genmap" "$data/$name" --min-mib "$mib" --entities-of "$here/tests/fixtures/base1-test.bsp"
  fi
done

echo "== Machine"
echo "nproc: $(nproc)"
echo "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "load average: $(cut -d" " -f1-3 /proc/loadavg)"
echo "memory: $(free -m | awk '/^Mem:/{print $2 " MiB"}')"
echo "commit: $(git -C "$here" rev-parse --short HEAD)$(git -C "$here" diff --quiet HEAD -- src bench || echo ' (with uncommitted changes)')"

echo "== Entity reader and writer"
status=0
"$build/bench/tavik_bench" "$@" "$data/big.map" "$data/big-groups.map" "$data/dense-10.ent" "$data/dense-100.ent" ||
  status=$?

# Other benchmarks built beside these are run too, each printing its own
# figures; the window ones draw on the offscreen platform.
export QT_QPA_PLATFORM=offscreen
for exe in "$build"/bench/tavik_bench_*; do
  case "$(basename "$exe")" in
    tavik_bench_genmap) continue ;;
    tavik_bench_copy)
      echo "== tavik_bench_copy"
      "$exe" "$data/big-groups.map" "$here/tests/fixtures/base1-test.bsp" || status=$?
      continue ;;
    tavik_bench_readonly)
      for name in big.map big-groups.map; do
        echo "== tavik_bench_readonly $name"
        "$exe" "$data/$name" "$here/tests/fixtures/base1-test.bsp" || status=$?
      done
      continue ;;
    tavik_bench_editor)
      echo "== tavik_bench_editor"
      "$exe" "$data/big.map" "$data/big-groups.map" || status=$?
      continue ;;
  esac
  [ -x "$exe" ] || continue
  echo "== $(basename "$exe")"
  "$exe" || status=$?
done
exit $status
