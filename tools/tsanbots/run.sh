#!/usr/bin/env bash
# Automated bot sessions on the embedded server, every program built with ThreadSanitizer: the first client runs the
# server inside itself, the others play on it. Fails on any ThreadSanitizer report or any program that ends badly.
#   tools/tsanbots/run.sh [SECONDS (600)] [CLIENTS (3)] [WORK FOLDER (a temporary one)]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-600}
clients=${2:-3}
work=${3:-$(mktemp -d -t vornith-tsanbots-XXXXXX)}
mkdir -p "$work"

cd "$root"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j 3 --target vornith
client="$root/build/tsan/src/app/vornith"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# Each process writes its reports to a file of its own; the run goes on after a report so that all are seen.
export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 log_path=$work/tsan"

pids=()
start_client() {
    local n=$1 extra=$2 run=$3
    mkdir -p "$work/client-$n"
    # shellcheck disable=SC2086
    "$client" --headless --bot-session $extra --port "$port" --profile "$work/client-$n/profile" \
        --log-file "$work/client-$n/client.log" --seconds "$run" >"$work/client-$n/client.out" 2>&1 &
    pids+=($!)
}

start_client 1 --embedded-server "$seconds"
for _ in $(seq 1 600); do
    grep -qs "Embedded server listening" "$work/client-1/client.log" && break
    sleep 0.1
done
grep -qs "Embedded server listening" "$work/client-1/client.log" || {
    echo "the embedded server did not start; see $work/client-1"
    exit 1
}
# The others end first, so that the server outlives every goodbye.
for n in $(seq 2 "$clients"); do start_client "$n" "" "$((seconds - 15))"; done

failed=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "client $((i + 1)) ended badly; see $work/client-$((i + 1))"
        failed=1
    fi
done

ended=$(cat "$work"/client-*/client.log | grep -c -- "----- GAME ENDED !" || true)
started=$(cat "$work"/client-*/client.log | grep -c -- "PlayMusicInternal ---> battle" || true)
disconnects=$(cat "$work"/client-*/client.log | grep -- "!!!) Disconnect" | grep -vc "app quit\|client destroyed" || true)
reports=$(cat "$work"/tsan.* 2>/dev/null | grep -c "WARNING: ThreadSanitizer" || true)
echo "$clients clients, $seconds s: $started match starts and $ended match ends seen by the clients," \
    "$disconnects disconnects, $reports ThreadSanitizer reports (work folder $work)"
[ "$reports" -eq 0 ] && [ "$failed" -eq 0 ]
