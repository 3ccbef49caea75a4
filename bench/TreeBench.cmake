# SPDX-License-Identifier: GPL-3.0-or-later
# The entity tree benchmark (tavik_bench_tree) needs the Qt layer and
# Google Benchmark; bench/run-benchmarks.sh builds and runs it.
find_package(benchmark QUIET)
if(TARGET tavik_views AND benchmark_FOUND)
  add_executable(tavik_bench_tree ${CMAKE_CURRENT_LIST_DIR}/TreeBench.cpp)
  target_link_libraries(tavik_bench_tree PRIVATE tavik_views tavik_bench_support tavik_warnings benchmark::benchmark)
  target_include_directories(tavik_bench_tree PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(tavik_bench_tree PRIVATE TAVIK_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
endif()
