#!/usr/bin/env bash
# Builds Drellow.vst3 (Release) and installs it into ~/.vst3, where Linux VST3 hosts look for it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-dependencies.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DDRELLOW_BUILD_TESTS=OFF -DDRELLOW_BUILD_BENCHMARKS=OFF -DDRELLOW_LTO=ON
cmake --build "$build" --target Drellow_VST3 --parallel "$(nproc)"

bundle="$(find "$build" -type d -name Drellow.vst3 -path '*VST3*' | head -n 1)"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Drellow.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed Drellow.vst3 to $HOME/.vst3/Drellow.vst3"
