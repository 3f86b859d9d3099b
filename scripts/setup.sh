#!/usr/bin/env bash
# Installs the Debian packages Korvane needs (only the missing ones) and configures
# and builds the tree in ./build. Used by run.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++ ccache pkg-config mold
    qt6-base-dev qt6-httpserver-dev libgl-dev
    libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
    qcoro-qt6-dev qtkeychain-qt6-dev libxcb1-dev
    qt6-translations-l10n
    fonts-roboto xvfb dbus-daemon
    libx11-6 libxtst6  # the X display journeys press keys and click through XTEST
    openbox  # the window manager of the desktop journey
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

build_type="${KORVANE_BUILD_TYPE:-RelWithDebInfo}"
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type"
fi
cmake --build build --parallel "$(nproc)"
