#!/usr/bin/env bash
# Installs what is missing, builds Korvane and starts it on a local database file.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
exec build/src/korvane "$@"
