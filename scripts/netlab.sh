#!/usr/bin/env bash
# A small network of hosts for tests, each host a Linux network namespace of its own, joined by veth
# pairs on a bridge that lives in a namespace of its own too: nothing of the machine's own
# interfaces, addresses or routes is touched, and the hosts reach only each other's addresses.
# Faults between a host and the rest: delay and jitter (vde_switch and wirefilter: a host given a
# delay reaches the bridge through a pair of switches instead of its veth), random loss and a full
# cut (nftables inside the host's namespace). Needs root, iproute2, vde2 and nftables.
#
#   netlab.sh up LAB HOST...            make the lab: host i gets 10.213.0.i/24 (i from 1), in order
#   netlab.sh addr LAB HOST              print a host's address
#   netlab.sh ns LAB HOST                print a host's namespace (for ip netns exec)
#   netlab.sh delay LAB HOST MS JITTER   each way on the host's link: MS +- JITTER ms, uniformly
#   netlab.sh loss LAB HOST PERCENT      drop this share of the host's packets, each way (0: none)
#   netlab.sh cut LAB HOST on|off        drop every packet of the host, each way, or stop doing so
#   netlab.sh down LAB                   stop the lab's programs and remove its namespaces
#   netlab.sh sweep                      take down the labs whose owning process is gone
#
# LAB is a short name of letters and digits ending in the number of the process that owns the lab
# (for example t12345x0), so that labs of concurrent runs never meet and sweep can tell a lab
# that its test left behind.
set -euo pipefail

die() {
  echo "netlab: $*" >&2
  exit 1
}

lab_ok() { [[ "$1" =~ ^[a-z][a-z0-9]{0,10}$ ]] || die "bad lab name '$1'"; }
host_ok() { [[ "$1" =~ ^[a-z][a-z0-9]{0,5}$ ]] || die "bad host name '$1'"; }
ns_of() { echo "tvm-$1-$2"; }
bridge_ns() { echo "tvm-$1-br"; }
state_dir() { echo "/tmp/tvm-netlab-$1"; }
in_ns() {
  local ns=$1
  shift
  ip netns exec "$ns" "$@"
}

up() {
  local lab=$1
  shift
  lab_ok "$lab"
  [ $# -ge 1 ] || die "up needs at least one host"
  local dir br i=1
  dir=$(state_dir "$lab")
  br=$(bridge_ns "$lab")
  mkdir -p "$dir"
  ip netns add "$br"
  in_ns "$br" ip link add br0 type bridge
  in_ns "$br" ip link set br0 up
  in_ns "$br" ip link set lo up
  for host in "$@"; do
    host_ok "$host"
    local ns
    ns=$(ns_of "$lab" "$host")
    ip netns add "$ns"
    # Made inside the bridge's namespace, then one end moved to the host's: the pair never
    # appears among the machine's own interfaces.
    in_ns "$br" ip link add "v-$host" type veth peer name eth0
    in_ns "$br" ip link set eth0 netns "$ns"
    in_ns "$br" ip link set "v-$host" master br0 up
    in_ns "$ns" ip link set lo up
    in_ns "$ns" ip addr add "10.213.0.$i/24" broadcast 10.213.0.255 dev eth0
    in_ns "$ns" ip link set eth0 up
    echo "$host 10.213.0.$i" >>"$dir/hosts"
    i=$((i + 1))
  done
}

addr() {
  local dir
  dir=$(state_dir "$1")
  awk -v h="$2" '$1 == h { print $2 }' "$dir/hosts"
}

wait_link() {
  local ns=$1 link=$2 n=0
  until in_ns "$ns" ip link show "$link" >/dev/null 2>&1; do
    n=$((n + 1))
    [ $n -lt 100 ] || die "$link did not appear in $ns"
    sleep 0.02
  done
}

delay() {
  local lab=$1 host=$2 ms=$3 jitter=$4 dir br ns address
  lab_ok "$lab"
  host_ok "$host"
  [[ "$ms" =~ ^[0-9]+$ && "$jitter" =~ ^[0-9]+$ ]] || die "delay needs whole milliseconds"
  dir=$(state_dir "$lab")
  br=$(bridge_ns "$lab")
  ns=$(ns_of "$lab" "$host")
  address=$(addr "$lab" "$host")
  [ ! -e "$dir/$host-a.ctl" ] || die "$host already has a delay"
  # The host's traffic leaves its veth for a tap of a switch in its own namespace; a second
  # switch's tap stands for it on the bridge, and the wirefilter between the two switches holds
  # every frame back, each way.
  in_ns "$ns" vde_switch -s "$dir/$host-a.ctl" -t vd0 -d -p "$dir/$host-a.pid"
  in_ns "$br" vde_switch -s "$dir/$host-b.ctl" -t "t-$host" -d -p "$dir/$host-b.pid"
  wait_link "$ns" vd0
  wait_link "$br" "t-$host"
  in_ns "$br" ip link set "t-$host" master br0 up
  in_ns "$ns" ip addr flush dev eth0
  in_ns "$ns" ip link set eth0 down
  in_ns "$ns" ip addr add "$address/24" broadcast 10.213.0.255 dev vd0
  in_ns "$ns" ip link set vd0 up
  wirefilter -v "$dir/$host-a.ctl:$dir/$host-b.ctl" -d "${ms}+${jitter}U" --daemon --pidfile "$dir/$host-w.pid"
}

loss() {
  local lab=$1 host=$2 percent=$3 ns
  lab_ok "$lab"
  host_ok "$host"
  [[ "$percent" =~ ^[0-9]+$ && "$percent" -le 100 ]] || die "loss needs a whole percentage"
  ns=$(ns_of "$lab" "$host")
  in_ns "$ns" nft delete table inet tvm_loss 2>/dev/null || true
  [ "$percent" -gt 0 ] || return 0
  in_ns "$ns" nft -f - <<END
table inet tvm_loss {
  chain in { type filter hook input priority 0; iifname != "lo" numgen random mod 100 < $percent drop; }
  chain out { type filter hook output priority 0; oifname != "lo" numgen random mod 100 < $percent drop; }
}
END
}

cut() {
  local lab=$1 host=$2 how=$3 ns
  lab_ok "$lab"
  host_ok "$host"
  ns=$(ns_of "$lab" "$host")
  in_ns "$ns" nft delete table inet tvm_cut 2>/dev/null || true
  case "$how" in
    off) return 0 ;;
    on) ;;
    *) die "cut needs on or off" ;;
  esac
  in_ns "$ns" nft -f - <<END
table inet tvm_cut {
  chain in { type filter hook input priority -10; iifname != "lo" drop; }
  chain out { type filter hook output priority -10; oifname != "lo" drop; }
}
END
}

down() {
  local lab=$1 dir
  lab_ok "$lab"
  dir=$(state_dir "$lab")
  if [ -d "$dir" ]; then
    for pidfile in "$dir"/*.pid; do
      [ -e "$pidfile" ] || continue
      kill "$(cat "$pidfile")" 2>/dev/null || true
    done
  fi
  for ns in $(ip netns list | awk '{ print $1 }' | grep -E "^tvm-$lab-" || true); do
    # Whatever still runs inside (a game, a server) goes with its namespace.
    for pid in $(ip netns pids "$ns" 2>/dev/null || true); do kill -9 "$pid" 2>/dev/null || true; done
    ip netns delete "$ns" 2>/dev/null || true
  done
  rm -rf "$dir"
}

sweep() {
  for lab in $(ip netns list | awk '{ print $1 }' | sed -n -E 's/^tvm-([a-z][a-z0-9]*)-br$/\1/p'); do
    local pid
    pid=$(echo "$lab" | sed -n -E 's/^[a-z]+([0-9]+)x[0-9]+$/\1/p')
    [ -n "$pid" ] || continue
    if ! kill -0 "$pid" 2>/dev/null; then down "$lab"; fi
  done
}

[ $# -ge 1 ] || die "usage: netlab.sh up|addr|ns|delay|loss|cut|down|sweep ..."
command=$1
shift
case "$command" in
  up) up "$@" ;;
  addr) addr "$@" ;;
  ns) ns_of "$@" ;;
  delay) delay "$@" ;;
  loss) loss "$@" ;;
  cut) cut "$@" ;;
  down) down "$@" ;;
  sweep) sweep ;;
  *) die "unknown command '$command'" ;;
esac
