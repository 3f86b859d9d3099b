#!/usr/bin/env bash
# Builds the screenshot tool and renders the kit and the registered screens in the dark
# and the light theme at 1280×800 and 390×844 into OUT_DIR, printing each file's path.
#   scripts/screenshots.sh OUT_DIR [--accent #RRGGBB] [--only NAME]
# With QT_SCALE_FACTOR=2 in the environment the pictures are rendered at 2x.
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 OUT_DIR [--accent #RRGGBB] [--only NAME]" >&2
    exit 2
fi
out_dir="$1"
shift
cd "$(dirname "$0")/.."

if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${KORVANE_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build build --target korvane_screenshots --parallel "${KORVANE_JOBS:-4}" >/dev/null

mkdir -p "$out_dir"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
fi
for theme in dark light; do
    QT_QPA_PLATFORM=offscreen build/tools/screenshots/korvane_screenshots "$out_dir" --theme "$theme" "$@"
done
