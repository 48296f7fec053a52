#!/usr/bin/env bash
# Installs the Debian packages that building and testing Drellow needs (only those missing).
set -euo pipefail

packages=(juce-modules-source cmake g++ make pkgconf libgtest-dev libbenchmark-dev
          xvfb xauth fonts-dejavu-core fontconfig-config)
packages+=($(cat "$(dirname "$0")/extra-packages.txt" 2>/dev/null || true))

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
