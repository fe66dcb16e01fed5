#!/usr/bin/env python3
"""Floods a hosting game with messages it drops, and reports its memory and frame rate.

Starts the built game headless as the first player of a local-network duel, paced to the wall
clock at 60 frames a second, on free loopback ports. Once it hosts, a socket connects to it and
sends commands with a hash the game does not know, as fast as the game takes them, for the flood's
length. The game writes a snapshot every 30 frames; the time each one appears gives the frames drawn
per second, and /proc gives the game's resident memory.

    bench/lan_flood.py [--game build/test/app/tovin-vs-murak] [--seconds 10] [--log]
"""
import argparse
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time


def free_port(kind):
    s = socket.socket(socket.AF_INET, kind)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def packed(v):
    if v <= 240:
        return bytes([v])
    if v <= 2287:
        return bytes([241 + (v - 240) // 256, (v - 240) % 256])
    if v <= 67823:
        return bytes([249, (v - 2288) // 256, (v - 2288) % 256])
    if v <= 16777215:
        return bytes([250]) + v.to_bytes(3, "little")
    return bytes([251]) + v.to_bytes(4, "little")


def message(kind, body):
    return len(body).to_bytes(2, "little") + kind.to_bytes(2, "little") + body


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return 0.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default="build/test/app/tovin-vs-murak")
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--log", action="store_true", help="run the game with --log")
    a = ap.parse_args()

    work = tempfile.mkdtemp(prefix="lan-flood-")
    port, bport = free_port(socket.SOCK_STREAM), free_port(socket.SOCK_DGRAM)
    os.makedirs(f"{work}/data")
    with open(f"{work}/data/game-settings.json", "w") as f:
        f.write(f'{{"lan.port": {port}, "lan.broadcastPort": {bport}, '
                f'"lan.broadcastAddress": "127.255.255.255", "ads.provider": "none"}}\n')
    total = int((a.seconds + 6) * 60)
    with open(f"{work}/script", "w") as f:
        f.write("at 1 type nameInputField Ana\nat 2 press onStartServerButtonClick\n")
        for frame in range(30, total, 30):
            f.write(f"at {frame} dump {work}/f{frame}.json\n")
    args = [a.game, "--headless", "--realtime", "--dt", "0.0166666667", "--scene", "TvM_Hostnet",
            "--data-dir", f"{work}/data", "--script", f"{work}/script", "--frames", str(total)]
    if a.log:
        args += ["--log", f"{work}/game.log"]
    game = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    sock = None
    deadline = time.time() + 10
    while sock is None and time.time() < deadline:
        try:
            sock = socket.create_connection(("127.0.0.1", port), timeout=1)
        except OSError:
            time.sleep(0.05)
    if sock is None:
        game.kill()
        sys.exit("the game did not host")
    unknown = message(5, packed(0x12345678) + packed(1) + b"\x00" * 8) * 512
    sent = [0]
    stop = threading.Event()

    def flood():
        sock.settimeout(0.2)
        while not stop.is_set():
            try:
                sent[0] += sock.send(unknown)
            except socket.timeout:
                continue
            except OSError:
                return

    start = time.time()
    threading.Thread(target=flood, daemon=True).start()
    seen, peak = {}, 0.0
    for frame in range(30, total, 30):
        if os.path.exists(f"{work}/f{frame}.json"):
            seen[frame] = 0.0
    while time.time() - start < a.seconds:
        peak = max(peak, rss_mb(game.pid))
        for frame in range(30, total, 30):
            if frame not in seen and os.path.exists(f"{work}/f{frame}.json"):
                seen[frame] = time.time() - start
        time.sleep(0.05)
        if game.poll() is not None:
            break
    stop.set()
    end_rss = rss_mb(game.pid)
    # Snapshots already written when the flood began count as its start.
    for frame in range(30, total, 30):
        if frame not in seen and os.path.exists(f"{work}/f{frame}.json"):
            seen[frame] = time.time() - start
    before = max([f for f, t in seen.items() if t <= 0.05] or [0])
    during = max([f for f, t in seen.items() if t <= a.seconds] or [0])
    rate = (during - before) / a.seconds
    game.kill()
    game.wait()
    log_mb = os.path.getsize(f"{work}/game.log") / 2**20 if a.log and os.path.exists(f"{work}/game.log") else 0
    shutil.rmtree(work, ignore_errors=True)
    print(f"flood {a.seconds:.0f} s: {sent[0] / 2**20:.1f} MB sent, peak memory {peak:.0f} MB "
          f"(at the end {end_rss:.0f} MB), about {during - before} frames drawn, {rate:.1f} frames a second"
          + (f", log {log_mb:.1f} MB" if a.log else ""))


if __name__ == "__main__":
    main()
