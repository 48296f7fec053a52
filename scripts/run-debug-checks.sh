#!/usr/bin/env bash
# Builds the panel and editor tests with the framework's own checks on (a Debug build) and runs
# them; fails when a test fails, the framework reports a failed check, or objects leak at exit.
# Slow to build, so not part of scripts/run-tests.sh: run it after changing the editor or panel.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

build="$root/build/debug"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DDRELLOW_BUILD_TESTS=ON -DDRELLOW_SANITIZER_TESTS=OFF \
      -DDRELLOW_BUILD_BENCHMARKS=OFF -DDRELLOW_UNITY_BUILD=ON
cmake --build "$build" --target drellow_product_ui_tests drellow_editor_tests --parallel "$(nproc)"

status=0
for name in drellow_product_ui_tests drellow_editor_tests; do
    log="$build/$name.log"
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$build/tests/$name" > "$log" 2>&1 || status=1
    if grep -E "JUCE Assertion failure|Leaked objects detected" "$log"; then
        echo "$name: the framework reported the lines above (whole output in $log)"
        status=1
    fi
done
exit "$status"
