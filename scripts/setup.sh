#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and test, only those missing.
# Besides the libraries, the programs the tests and the README's examples call come from here:
# xvfb-run and xauth (window tests), redis-server (the room registry), clang with its runtime
# (fuzzing), protoc (the room protocol), rsvg-convert (the art), sqlite3 (the README's examples);
# ip, vde_switch with wirefilter, and nft (the network fault tests); setpriv comes with util-linux,
# part of every Debian system.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin fonts-dejavu-core
  xvfb xauth sqlite3
  libwebp-dev
  libasio-dev libssl-dev protobuf-compiler libprotobuf-dev libhiredis-dev redis-server clang libclang-rt-14-dev
  iproute2 vde2 nftables
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These packages are missing: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}) or install sudo, then run this again." >&2
    exit 1
  fi
  sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
