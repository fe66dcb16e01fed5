#!/usr/bin/env bash
# The room relay benchmark, side by side in one run on this machine: our room server on one core
# (one thread) and on four (four threads), the bare TCP floor (one receive and one send per
# message), and the two reference relays of the peers folder (a raw WebSocket relay and a
# Socket.IO relay on Node), all under the same load: N rooms x 2 clients, 60 small calls a second
# per client at a random phase, loopback only. Prints one JSON line per run, then each target's
# knee: the largest N whose p99 latency stays within 16.7 ms with no loss.
#
#   bench/relay-compare.sh BENCH_BUILD_DIR PEERS_DIR [SECONDS] [ROOMS...]
# BENCH_BUILD_DIR: a release build with -DTVM_BUILD_BENCH=ON; PEERS_DIR: a writable copy of the
# peers folder with `npm install` done in it. Every server it starts, it stops.
set -euo pipefail
build=$(realpath "$1")
peers=$(realpath "$2")
seconds=${3:-8}
shift 3 || true
rooms=("$@")
[ ${#rooms[@]} -gt 0 ] || rooms=(100 250 500 1000 1500 2000 3000)
cores=$(nproc)
load="4-$((cores - 1))"
out=$(mktemp)
trap 'rm -f "$out"; kill $(jobs -p) 2>/dev/null || true' EXIT

ours() {  # LABEL THREADS CORES N
  taskset -c "$3" "$build/server/tovin-room-server" --listen 127.0.0.1:0 --threads "$2" --app-id tovin-vs-murak \
    > "$out.port" 2>/dev/null &
  local pid=$!
  for _ in $(seq 100); do grep -q listening "$out.port" 2>/dev/null && break; sleep 0.05; done
  local port; port=$(sed -n 's/^listening .*://p' "$out.port")
  taskset -c "$load" "$build/bench/room_loadgen" --label "$1" --port "$port" --rooms "$4" --seconds "$seconds" \
    --warmup 3 --threads 8 --server-pid "$pid" || true
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

floor() {  # N
  taskset -c 0 "$build/bench/tcp_relay_floor" 0 > "$out.port" &
  local pid=$!
  for _ in $(seq 100); do grep -q listening "$out.port" 2>/dev/null && break; sleep 0.05; done
  local port; port=$(sed -n 's/^listening .*://p' "$out.port")
  taskset -c "$load" "$build/bench/room_loadgen" --raw --label floor --port "$port" --rooms "$1" \
    --seconds "$seconds" --warmup 3 --threads 8 --server-pid "$pid" || true
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

node_relay() {  # TARGET N
  local port=9301 script=ws_server.js
  [ "$1" = ws ] || { port=9302; script=sio_server.js; }
  (cd "$peers" && exec taskset -c 0 node "$script" "$port") &
  local pid=$!
  sleep 1
  (cd "$peers" && taskset -c "$load" timeout $((seconds + 120)) node loadgen.js --target "$1" --port "$port" \
    --rooms "$2" --rate 60 --warmup 3 --duration "$seconds" --server-pid "$pid" --procs 6) || true
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

for n in "${rooms[@]}"; do
  ours ours-1thread 1 0 "$n" | tee -a "$out"
  ours ours-4threads 4 0-3 "$n" | tee -a "$out"
  floor "$n" | tee -a "$out"
  node_relay ws "$n" | tee -a "$out"
  node_relay sio "$n" | tee -a "$out"
done

echo "knees (largest N with p99 <= 16.7 ms and no loss):"
python3 - "$out" <<'PY'
import json, sys
knee = {}
for line in open(sys.argv[1]):
    line = line.strip()
    if not line.startswith('{'):
        continue
    r = json.loads(line)
    ok = r['lat_ms_p99'] <= 16.7 and r['loss_pct'] <= 0.0
    if ok:
        knee[r['target']] = max(knee.get(r['target'], 0), r['rooms'])
    knee.setdefault(r['target'], 0)
for t, n in knee.items():
    print(f"  {t}: {n}")
PY
