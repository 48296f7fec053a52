#!/usr/bin/env bash
# Builds the plug-in, the tests (plain and with sanitizers) and runs every test with CTest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-dependencies.sh"

build="$root/build/tests"
jobs="$(nproc)"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDRELLOW_BUILD_TESTS=ON -DDRELLOW_SANITIZER_TESTS=ON -DDRELLOW_BUILD_BENCHMARKS=OFF \
      -DDRELLOW_QUICK_BUILD=ON -DDRELLOW_UNITY_BUILD=ON -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG"
cmake --build "$build" --parallel "$jobs"

# Tests run headless; the few that open a window get a virtual display. Sanitizer reports name
# the functions through the LLVM symbolizer (Debian package llvm-14).
symbolizer=/usr/bin/llvm-symbolizer-14
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:external_symbolizer_path=$symbolizer"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:external_symbolizer_path=$symbolizer"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 external_symbolizer_path=$symbolizer"
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure --parallel "$jobs"
