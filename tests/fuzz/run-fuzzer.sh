#!/usr/bin/env bash
# Runs one fuzzer for a bounded time over fresh seeds and the inputs that once crashed it.
# Usage: run-fuzzer.sh <fuzzer> <seed writer> <picture|answer> <work folder> <seconds> <regression folder>
set -euo pipefail
fuzzer="$1" writer="$2" kind="$3" work="$4" seconds="$5" regressions="$6"

# The corpus starts afresh from the seeds; what crashed is kept beside it for a look.
rm -rf "$work"
mkdir -p "$work/seeds/picture" "$work/seeds/answer" "$work/corpus" "$work-crashes"
"$writer" "$work/seeds/picture" "$work/seeds/answer"

# Leaks are reported by the framework's own pools only at exit; the fuzzer looks for crashes.
# A crash's stack names its functions through the LLVM symbolizer (Debian package llvm-14).
symbolizer=/usr/bin/llvm-symbolizer-14
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:external_symbolizer_path=$symbolizer"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:external_symbolizer_path=$symbolizer"
"$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1 \
          -artifact_prefix="$work-crashes/" "$work/corpus" "$work/seeds/$kind" "$regressions"
