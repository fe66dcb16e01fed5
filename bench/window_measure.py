#!/usr/bin/env python3
"""Start-up, stutter and memory of the game in a window, side by side with an empty SDL window.

Run under a display, for example a virtual one:

    xvfb-run -a python3 bench/window_measure.py --build build/bench --runs 5

Each run starts bench/empty_window (the same window and renderer, drawing nothing) and the game,
one after the other, and reads:
  - start-up: from just before the process is started to its first presented frame;
  - frames over 16.7 ms of the duel after its first frame (both programs run with SDL_RENDER_VSYNC=0,
    so that a frame's time is its own work and drawing, not a wait for the display's refresh);
  - resident memory at the end: the game after the front page and then 20 seconds of a duel, the
    empty window after as many frames.
The medians over the runs are printed, with the game's figures against the empty window's.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

FIRST = re.compile(r"First frame presented at steady clock ([0-9.]+) ms")
RSS = re.compile(r"Resident memory ([0-9.]+) MB")
SCENE = re.compile(r'Frames of scene "([^"]*)": (\d+), (\d+) over [0-9.]+ ms after the first, the longest ([0-9.]+) ms'
                   r'(?:, (\d+) images loaded while drawing)?')
# Where the time of the longest frame, and of all the frames over the budget together, went.
SPLIT = r"game ([0-9.]+) ms, loading images ([0-9.]+) ms, drawing ([0-9.]+) ms, presenting ([0-9.]+) ms"
SPLITS = re.compile(r'Frames of scene "TovinVsMurak".*the longest: ' + SPLIT + r"; the frames over [0-9.]+ ms together: "
                    + SPLIT)
PARTS = ("game", "loading", "drawing", "presenting")

FRONT_FRAMES = 120
DUEL_FRAMES = 1200


def duel_script():
    """The front page for two seconds, the duel menu, then a duel against the computer with a shot
    every four seconds."""
    lines = ["at 60 press buttonTovinVsMurakMenu", "at %d press TvM_singlePlayer" % FRONT_FRAMES]
    for f in range(FRONT_FRAMES + 60, FRONT_FRAMES + DUEL_FRAMES - 10, 240):
        lines.append("at %d down 108 100" % f)
        lines.append("at %d up 108 100" % (f + 20))
    return "\n".join(lines) + "\n"


def run(command, log_path=None):
    """Runs a command; returns (start-up ms, its output or log text, peak resident MB seen)."""
    # Without the wait for the display's refresh a frame's time is its own work.
    env = dict(os.environ, SDL_RENDER_VSYNC="0")
    start = time.monotonic() * 1000
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
    peak = 0.0
    while proc.poll() is None:
        try:
            with open("/proc/%d/status" % proc.pid) as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        peak = max(peak, int(line.split()[1]) / 1024)
        except OSError:
            pass
        time.sleep(0.01)
    output = proc.stdout.read()
    if proc.returncode != 0:
        sys.exit("%s failed (%d):\n%s" % (command[0], proc.returncode, output))
    text = open(log_path).read() if log_path else output
    first = FIRST.search(text)
    if not first:
        sys.exit("%s reported no first frame:\n%s" % (command[0], text[-2000:]))
    return float(first.group(1)) - start, text, peak


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/bench", help="build tree with app/ and bench/ (default build/bench)")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    game = os.path.join(args.build, "app", "tovin-vs-murak")
    empty = os.path.join(args.build, "bench", "empty_window")
    for path in (game, empty):
        if not os.access(path, os.X_OK):
            sys.exit("%s is missing: build with -DTVM_BUILD_BENCH=ON" % path)
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit("No display: run under xvfb-run -a")

    rows = {"empty start": [], "game start": [], "empty rss": [], "game rss": [], "empty peak": [], "game peak": [],
            "slow": [], "worst": [], "duel frames": [], "late loads": []}
    for part in PARTS:
        rows["longest " + part] = []
        rows["over " + part] = []
    total = FRONT_FRAMES + DUEL_FRAMES
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "duel.txt")
        with open(script, "w") as f:
            f.write(duel_script())
        for i in range(args.runs):
            ms, text, peak = run([empty, "--frames", str(total)])
            rows["empty start"].append(ms)
            rows["empty rss"].append(float(RSS.search(text).group(1)))
            rows["empty peak"].append(peak)

            data = os.path.join(tmp, "data%d" % i)
            log = os.path.join(tmp, "game%d.log" % i)
            ms, text, peak = run([game, "--script", script, "--frames", str(total), "--dt", "0.0166666667",
                                  "--seed", "7", "--data-dir", data, "--log", log], log)
            rows["game start"].append(ms)
            rows["game rss"].append(float(RSS.search(text).group(1)))
            rows["game peak"].append(peak)
            duel = [m for m in SCENE.finditer(text) if m.group(1) == "TovinVsMurak"]
            if not duel:
                sys.exit("The game never reached the duel:\n" + text[-2000:])
            rows["duel frames"].append(int(duel[-1].group(2)))
            rows["slow"].append(int(duel[-1].group(3)))
            rows["worst"].append(float(duel[-1].group(4)))
            rows["late loads"].append(int(duel[-1].group(5) or -1))
            split = SPLITS.search(text)
            for k, part in enumerate(PARTS):
                rows["longest " + part].append(float(split.group(k + 1)) if split else -1)
                rows["over " + part].append(float(split.group(k + 5)) if split else -1)
            print("run %d: start-up %.0f ms (empty %.0f), duel frames over 16.7 ms %d (longest %.1f ms, images "
                  "loaded while drawing %d), resident %.0f MB (empty %.0f)"
                  % (i + 1, rows["game start"][-1], rows["empty start"][-1], rows["slow"][-1], rows["worst"][-1],
                     rows["late loads"][-1], rows["game rss"][-1], rows["empty rss"][-1]))

    med = {k: statistics.median(v) for k, v in rows.items()}
    print()
    print("median of %d runs" % args.runs)
    print("first presented frame: game %.0f ms, empty window %.0f ms: %.2fx"
          % (med["game start"], med["empty start"], med["game start"] / med["empty start"]))
    print("duel frames over 16.7 ms after the first: %d of %d (longest %.1f ms; worst run %d); images loaded"
          " while drawing after the first frame: %d (-1: not reported)"
          % (med["slow"], med["duel frames"], med["worst"], max(rows["slow"]), max(rows["late loads"])))
    print("the duel's longest frame: " + ", ".join("%s %.1f ms" % (p, med["longest " + p]) for p in PARTS) +
          "; its frames over 16.7 ms together: " + ", ".join("%s %.1f ms" % (p, med["over " + p]) for p in PARTS)
          + " (-1: not reported)")
    print("resident memory, front page then duel: game %.0f MB, empty window %.0f MB: %.2fx"
          " (peaks %.0f and %.0f MB)" % (med["game rss"], med["empty rss"], med["game rss"] / med["empty rss"],
                                        med["game peak"], med["empty peak"]))


if __name__ == "__main__":
    main()
