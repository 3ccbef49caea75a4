#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing on Debian 12, builds Tavik, then either opens
# the editor on a sample map ("run") or runs every test ("test").
set -euo pipefail

mode=${1:-run}
case "$mode" in
  run|test) ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

here=$(cd "$(dirname "$0")" && pwd)
build=${TAVIK_BUILD_DIR:-$here/build}
jobs=$(nproc 2>/dev/null || echo 2)

# Debian packages, and why they are here, are listed in README.md.
packages=(build-essential cmake pkg-config qt6-base-dev libgl-dev libgtest-dev libgraphviz-dev nlohmann-json3-dev)
if [ "$mode" = test ]; then
  packages+=(clang-14 libclang-rt-14-dev llvm-14 clang-format xvfb xauth xdotool libbenchmark-dev strace
    desktop-file-utils appstream libglib2.0-bin shared-mime-info man-db groff-base dpkg-dev lintian)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; fi
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$mode" = test ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIK_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
  # Formatting always; clang-tidy's checks where it is installed.
  "$here/.ci/style" "$build"
  if [ -x "$here/fuzz/run-fuzzers.sh" ]; then
    "$here/fuzz/run-fuzzers.sh"
  fi
  # The Debian package, and what Debian's checker says of it.
  if command -v cpack >/dev/null && command -v lintian >/dev/null; then
    rm -f "$build"/tavik_*.deb
    (cd "$build" && cpack -G DEB)
    lintian --fail-on error --tag-display-limit 0 "$build"/tavik_*.deb
  fi
  echo "All tests passed."
  exit 0
fi

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIK_BUILD_TESTS=OFF -DTAVIK_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"
sample="$here/resources/samples/1popahs1xs.map"
if [ -x "$build/src/app/tavik" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to open the editor on; rendering it to tavik-screenshot.png instead."
    QT_QPA_PLATFORM=offscreen exec "$build/src/app/tavik" --screenshot "$here/tavik-screenshot.png" "$sample"
  fi
  exec "$build/src/app/tavik" "$sample"
fi
exec "$build/src/tavik-ent" list "$sample"
