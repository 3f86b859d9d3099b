#!/usr/bin/env bash
# Installs what is missing, builds Korvane and starts it. When the backend address
# is on this machine and nothing answers there yet, the loopback backend is started
# first (its sign-up codes appear in this console) and stopped when Korvane exits.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" build/CMakeCache.txt
}

backend_url="${KORVANE_BACKEND_URL:-$(cache_value KORVANE_BACKEND_URL_DEFAULT)}"
backend_key="${KORVANE_BACKEND_KEY:-$(cache_value KORVANE_BACKEND_KEY_DEFAULT)}"
export KORVANE_BACKEND_URL="$backend_url" KORVANE_BACKEND_KEY="$backend_key"

answers() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

backend_pid=""
stop_backend() {
    if [ -n "$backend_pid" ]; then
        kill "$backend_pid" 2>/dev/null || true
        wait "$backend_pid" 2>/dev/null || true
    fi
}
trap stop_backend EXIT

if [[ "$backend_url" =~ ^http://(127\.0\.0\.1|localhost):([0-9]+)/?$ ]]; then
    port="${BASH_REMATCH[2]}"
    if ! answers "$port"; then
        data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/korvane"
        mkdir -p "$data_dir"
        echo "Starting the local backend on port $port (data: $data_dir/local_backend.sqlite)."
        echo "Sign-up and recovery codes will be printed here."
        build/tools/local_backend/local_backend --port "$port" --data "$data_dir/local_backend.sqlite" \
            --anon-key "$backend_key" --dev-mailbox &
        backend_pid=$!
        for _ in $(seq 1 100); do
            answers "$port" && break
            kill -0 "$backend_pid" 2>/dev/null || { echo "The local backend did not start." >&2; exit 1; }
            sleep 0.1
        done
    fi
fi

build/src/korvane "$@"
