#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and the address and
# undefined-behaviour sanitizers in a build folder of their own, then runs
# each for a bounded time from its seed corpus. Fails on any crash, leak,
# timeout or sanitizer report.
#
#   FUZZ_SECONDS    seconds per target (default 60)
#   FUZZ_BUILD_DIR  build folder (default <repo>/build-fuzz)
#   FUZZ_WORK_DIR   where new corpus entries and crash inputs go
#                   (default <repo>/fuzz/corpus-run)
#   FUZZ_JOBS       parallel build jobs
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD_DIR:-$repo/build-fuzz}
work=${FUZZ_WORK_DIR:-$here/corpus-run}
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}

cxx=${CXX:-}
if [ -z "$cxx" ] || ! "$cxx" --version 2>/dev/null | grep -qi clang; then
  cxx=$(command -v clang++ || command -v clang++-14 || true)
fi
if [ -z "$cxx" ]; then
  echo "run-fuzzers.sh: clang++ not found (Debian: apt-get install clang-14 libclang-rt-14-dev)" >&2
  exit 1
fi

cmake -S "$repo" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVIK_FUZZ=ON -DTAVIK_BUILD_GUI=OFF -DTAVIK_BUILD_TESTS=OFF -DTAVIK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_entity_reader fuzz_bsp_loader fuzz_map_check fuzz_definitions

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:abort_on_error=1:print_stacktrace=1}

run() {
  local name=$1 max_len=$2
  local exe="$build/fuzz/fuzz_$name"
  local corpus="$work/$name" artifacts="$work/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  echo "== fuzz_$name for ${seconds}s"
  local log="$work/$name.log"
  # New inputs go to the work folder; the seed corpus in the tree stays as it is.
  if ! "$exe" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$here/corpus/$name" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "fuzz_$name failed; the input that did it is in $artifacts, the whole log in $log" >&2
    return 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$log" || true
}

status=0
run entity_reader 16384 || status=1
run bsp_loader 32768 || status=1
run map_check 16384 || status=1
run definitions 16384 || status=1
exit $status
