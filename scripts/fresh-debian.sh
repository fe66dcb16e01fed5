#!/usr/bin/env bash
# Proves that a newcomer on a brand-new Debian 12 gets a working game and a passing test suite from
# the README's two commands alone. Builds a minimal Debian 12 system (debootstrap's minbase: no
# compiler, nothing but the base packages) in a temporary folder, clones this repository into it
# (into /root, a folder other users cannot enter), then runs there:
#   ./scripts/play.sh --headless --frames 300 --data-dir /tmp/tvm-first-run
#   ./scripts/test.sh
# and reports pass or fail and the time of each. The first command installs every package the
# project needs from the Debian mirror this machine's apt uses; the second then needs no network
# and runs in a network namespace of its own, so its loopback tests meet nothing else on this
# machine. Needs root. Takes a while (tens of minutes); not part of CI.
#
#   sudo ./scripts/fresh-debian.sh [--keep] [--mirror URL] [--jobs N]
#
# --keep leaves the system in place afterwards (its folder is printed); by default it is removed.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

keep=0
mirror=""
jobs=$(nproc)
while [ $# -gt 0 ]; do
  case "$1" in
    --keep) keep=1 ;;
    --mirror) mirror=${2:?--mirror needs a URL}; shift ;;
    --jobs) jobs=${2:?--jobs needs a number}; shift ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-debian.sh needs root (debootstrap, chroot and namespaces): run it with sudo" >&2
  exit 2
fi
for tool in unshare chroot ip git; do
  command -v "$tool" >/dev/null || { echo "fresh-debian.sh needs $tool on this machine" >&2; exit 2; }
done
if ! command -v debootstrap >/dev/null; then
  echo "Installing debootstrap"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

# The mirror this machine's apt already uses for the main suite, unless one is given.
if [ -z "$mirror" ]; then
  mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null |
             sed -n -E '/security/d; /\[/d; s/^URIs: *//p; s/^deb +//p' | awk '{print $1; exit}' || true)
fi
if [ -z "$mirror" ]; then
  echo "no Debian mirror found in /etc/apt; give one with --mirror" >&2
  exit 2
fi

root=$(mktemp -d /var/tmp/tvm-fresh-debian-XXXXXX)
chmod 755 "$root"  # the new system's / as an installed one has it, so other users can reach /usr
cleanup() {
  # Nothing is mounted outside the private mount namespace below, so removing the folder is enough.
  if [ "$keep" -eq 1 ]; then
    echo "The system is kept in $root"
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT

now() { date +%s; }
elapsed() { local s=$(( $(now) - $1 )); printf '%dm%02ds' $((s / 60)) $((s % 60)); }

start=$(now)
echo "== Minimal Debian 12 (bookworm, minbase) from $mirror into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
  tail -20 "$root.debootstrap.log" >&2; rm -f "$root.debootstrap.log"; echo "FAIL: debootstrap" >&2; exit 1; }
rm -f "$root.debootstrap.log"
# Name resolution as this machine has it; the security suite as a real installation has it.
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp /etc/hosts "$root/etc/hosts"
if [ "${mirror%/debian}" != "$mirror" ]; then
  echo "deb ${mirror%/debian}/debian-security bookworm-security main" >>"$root/etc/apt/sources.list"
fi
echo "   ready in $(elapsed "$start")"

echo "== Clean clone of $(git -C "$repo" rev-parse --short HEAD) into /root/tovin-vs-murak"
git clone -q --no-hardlinks "$repo" "$root/root/tovin-vs-murak"
chmod 700 "$root/root"

# Runs a command line in the new system as its root user, with a private /proc, /dev and /tmp that
# vanish with the namespace. With "isolated", it also runs in a network namespace of its own whose
# only interface is its loopback.
in_system() {
  local net=$1
  shift
  local unshare_flags=(--mount --pid --fork)
  [ "$net" = isolated ] && unshare_flags+=(--net)
  NET=$net unshare "${unshare_flags[@]}" bash -c '
    set -e
    root=$1; shift
    [ "$NET" = isolated ] && ip link set lo up
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    exec chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 TERM=dumb \
      JOBS="$JOBS" /bin/bash -c "$1"
  ' fresh-debian "$root" "$@"
}
export JOBS=$jobs

status=0
step=$(now)
echo "== ./scripts/play.sh --headless --frames 300 --data-dir /tmp/tvm-first-run"
if in_system shared 'cd /root/tovin-vs-murak && ./scripts/play.sh --headless --frames 300 --data-dir /tmp/tvm-first-run'; then
  echo "PASS: play.sh ($(elapsed "$step"))"
else
  echo "FAIL: play.sh ($(elapsed "$step"))"
  status=1
fi

step=$(now)
echo "== ./scripts/test.sh (in a network namespace of its own)"
if [ "$status" -eq 0 ] && in_system isolated 'cd /root/tovin-vs-murak && ./scripts/test.sh'; then
  echo "PASS: test.sh ($(elapsed "$step"))"
else
  [ "$status" -eq 0 ] && echo "FAIL: test.sh ($(elapsed "$step"))"
  status=1
fi

if [ "$status" -eq 0 ]; then
  echo "PASS: a fresh Debian 12 builds, plays and passes every test ($(elapsed "$start") in all)"
else
  echo "FAIL: see above ($(elapsed "$start") in all)"
fi
exit "$status"
