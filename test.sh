#!/usr/bin/env bash
# Installs what is missing, builds Korvane and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
# Many tests spend their time waiting on timers and sockets (the sync fault runs),
# so twice as many as there are cores keep every core busy.
ctest --test-dir build --output-on-failure --parallel "$(( 2 * $(nproc) ))" "$@"
