#!/usr/bin/env bash
# The room relay benchmark, side by side in one run on this machine: our room server on one core
# (one thread) and on four (four threads), the bare TCP floor (one receive and one send per
# message), and the two reference relays of the peers folder (a raw WebSocket relay and a
# Socket.IO relay on Node, driven by their own load generator), all under the same load: N rooms
# x 2 clients, 60 small calls a second per client at a random phase, loopback only. Prints one
# JSON line per run, then each target's knee (the largest N whose p99 latency stays within
# 16.7 ms with no loss), the knees' ratios, and CPU per message against the floor at the same N.
#
#   bench/relay-compare.sh BENCH_BUILD_DIR PEERS_DIR [SECONDS] [ROOMS...]
# BENCH_BUILD_DIR: a release build with -DTVM_BUILD_BENCH=ON; PEERS_DIR: a writable copy of the
# peers folder with `npm install` done in it. SECONDS: the measured window of each run (5).
# ROOMS: the rising grid of N (by default a fine one from 25 to 3000). At each N every target
# still in the race runs once; a target leaves the race after two failures in a row, or at once
# when it fails badly (p99 over ten times the budget, or over 1% loss), so the run stays within
# about ten minutes. Servers run on cores 0-3 (one thread on core 0), load generators on the
# other cores. Every server it starts, it stops.
set -euo pipefail
build=$(realpath "$1")
peers=$(realpath "$2")
if [ ! -d "$peers/node_modules" ] || ! command -v node > /dev/null; then
    echo "no Node or no node_modules in $peers (npm install there first): the ws and sio relays are left out" >&2
    skip_node=1
fi
seconds=${3:-5}
shift 3 || shift $#
rooms=("$@")
[ ${#rooms[@]} -gt 0 ] || rooms=(25 50 75 100 150 200 250 300 400 500 600 750 1000 1250 1500 2000 2500 3000)
cores=$(nproc)
load="4-$((cores - 1))"
out=$(mktemp)
trap 'rm -f "$out" "$out.port" "$out.line"; kill $(jobs -p) 2>/dev/null || true' EXIT

wait_listening() {  # FILE
    for _ in $(seq 100); do grep -q listening "$1" 2>/dev/null && return 0; sleep 0.05; done
    return 1
}

stop_server() {  # PID: SIGTERM, and SIGKILL (said on stderr) if it has not ended within five seconds
    kill "$1" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$1" 2>/dev/null; then
        echo "server $1 did not stop on SIGTERM: killed" >&2
        kill -9 "$1" 2>/dev/null || true
    fi
    wait "$1" 2>/dev/null || true
}

ours() {  # LABEL THREADS CORES N
    # Every client comes from this machine's one address: the caps on connections are lifted.
    taskset -c "$3" "$build/server/tovin-room-server" --listen 127.0.0.1:0 --threads "$2" --app-id tovin-vs-murak \
        --max-connections 100000 --max-per-address 100000 > "$out.port" 2>/dev/null &
    local pid=$!
    wait_listening "$out.port" || true
    local port; port=$(sed -n 's/^listening .*://p' "$out.port")
    taskset -c "$load" timeout $((seconds + 90)) "$build/bench/room_loadgen" --label "$1" --port "$port" --rooms "$4" \
        --seconds "$seconds" --warmup 3 --threads 8 --server-pid "$pid" || true
    stop_server "$pid"
}

floor() {  # N
    taskset -c 0 "$build/bench/tcp_relay_floor" 0 > "$out.port" &
    local pid=$!
    wait_listening "$out.port" || true
    local port; port=$(sed -n 's/^listening .*://p' "$out.port")
    taskset -c "$load" timeout $((seconds + 90)) "$build/bench/room_loadgen" --raw --label floor --port "$port" \
        --rooms "$1" --seconds "$seconds" --warmup 3 --threads 8 --server-pid "$pid" || true
    stop_server "$pid"
}

free_port() {  # a loopback port nothing listens on now (the Node relays take theirs on the command line)
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

node_relay() {  # TARGET N
    local port script=ws_server.js
    port=$(free_port)
    [ "$1" = ws ] || script=sio_server.js
    (cd "$peers" && exec taskset -c 0 node "$script" "$port") > "$out.port" &
    local pid=$!
    wait_listening "$out.port" || true
    (cd "$peers" && taskset -c "$load" timeout $((seconds + 120)) node loadgen.js --target "$1" --port "$port" \
        --rooms "$2" --rate 60 --warmup 3 --duration "$seconds" --server-pid "$pid" --procs 6) || true
    stop_server "$pid"
}

# pass, fail (close to the budget) or out (far past it) for one JSON line. The peers' load
# generator counts arrivals inside its window by arrival time, so the messages in flight at the
# window's edges show as a few hundredths of a percent of loss or gain: up to 0.1% counts as none
# there. Ours counts every message sent inside the window and its arrival, so no loss means none.
verdict() {
    python3 -c '
import json, sys
r = json.loads(sys.argv[1])
slack = 0.0 if r["target"] in ("ours-1thread", "ours-4threads", "floor") else 0.1
p99, loss = r["lat_ms_p99"], r["loss_pct"]
if p99 <= 16.7 and loss <= slack:
    print("pass")
elif p99 > 167 or loss > 1.0:
    print("out")
else:
    print("fail")' "$1"
}

targets=(ours-1thread ours-4threads floor ws sio)
declare -A misses
for t in "${targets[@]}"; do misses[$t]=0; done
[ -z "${skip_node:-}" ] || { misses[ws]=2; misses[sio]=2; }

for n in "${rooms[@]}"; do
    for t in "${targets[@]}"; do
        [ "${misses[$t]}" -lt 2 ] || continue
        case $t in
            ours-1thread) ours ours-1thread 1 0 "$n" ;;
            ours-4threads) ours ours-4threads 4 0-3 "$n" ;;
            floor) floor "$n" ;;
            *) node_relay "$t" "$n" ;;
        esac > "$out.line"
        line=$(grep '^{' "$out.line" | tail -1 || true)
        if [ -z "$line" ]; then
            echo "{\"target\":\"$t\",\"rooms\":$n,\"error\":\"no result\"}" | tee -a "$out"
            misses[$t]=2
            continue
        fi
        echo "$line" | tee -a "$out"
        case $(verdict "$line") in
            pass) misses[$t]=0 ;;
            fail) misses[$t]=$((misses[$t] + 1)) ;;
            out) misses[$t]=2 ;;
        esac
    done
done

python3 - "$out" <<'PY'
import json, sys
runs = [json.loads(l) for l in open(sys.argv[1]) if l.startswith('{')]
runs = [r for r in runs if 'error' not in r]
def ok(r):
    slack = 0.0 if r['target'] in ('ours-1thread', 'ours-4threads', 'floor') else 0.1
    return r['lat_ms_p99'] <= 16.7 and r['loss_pct'] <= slack
order = ['ours-1thread', 'ours-4threads', 'floor', 'ws', 'sio']
knee = {t: 0 for t in order}
for r in runs:
    if ok(r):
        knee[r['target']] = max(knee[r['target']], r['rooms'])
print("knees (largest N with p99 <= 16.7 ms and no loss):")
for t in order:
    print(f"  {t:14s} {knee[t]:5d}")
def ratio(a, b):
    return f"{knee[a] / knee[b]:.1f}x" if knee[b] else "n/a (0)"
print(f"  ours-1thread / sio: {ratio('ours-1thread', 'sio')} (goal 10x), / ws: {ratio('ours-1thread', 'ws')} (goal 4x)")
print(f"  ours-4threads / ours-1thread: {ratio('ours-4threads', 'ours-1thread')} (goal 3x)")
print(f"  ours-1thread / floor: {ratio('ours-1thread', 'floor')} (goal: at least 0.9x)")
by = {(r['target'], r['rooms']): r for r in runs}
print("CPU per relayed message (us) against the floor at the same N (goals: one thread within 1.15x, four within 1.3x):")
print("      N  ours-1thread  floor  ratio  |  ours-4threads  ratio")
for n in sorted({r['rooms'] for r in runs}):
    f = by.get(('floor', n))
    o1 = by.get(('ours-1thread', n))
    o4 = by.get(('ours-4threads', n))
    if not f or not (o1 or o4):
        continue
    fc = f['server_cpu_ms_per_1k_msgs']
    def cell(o):
        if not o:
            return f"{'-':>12s}  {'-':>5s}"
        c = o['server_cpu_ms_per_1k_msgs']
        return f"{c:12.2f}  {c / fc:4.2f}x"
    print(f"  {n:5d}  {cell(o1)[:12]}  {fc:5.2f}  {cell(o1)[14:]}  |  {cell(o4)[:12]}   {cell(o4)[14:]}")
for t in ('ours-1thread', 'ours-4threads'):
    mine = [r for r in runs if r['target'] == t]
    if mine:
        r = max(mine, key=lambda r: r['rooms'])
        print(f"memory per connection, {t} at N={r['rooms']}: {r['server_kb_per_connection']:.2f} KB (goal: at most 8 KB)")
PY
