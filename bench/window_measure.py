#!/usr/bin/env python3
"""Start-up, stutter and memory of the game in a window, side by side with an empty SDL window.

Run under a display, for example a virtual one:

    xvfb-run -a python3 bench/window_measure.py --build build/bench --runs 5

Each run starts bench/empty_window (the same window and renderer, drawing nothing), the game for
a duel, and the game for an archery game with weapons, one after the other, and reads:
  - start-up: from just before the process is started to its first presented frame;
  - frames over 16.7 ms of the duel, and of the archery game, after their first frame (every program
    runs with SDL_RENDER_VSYNC=0, so that a frame's time is its own work and drawing, not a wait for
    the display's refresh);
  - resident memory at the end: the game after the front page and then 20 seconds of a duel, the
    empty window after as many frames.
The archery game (--archery-frames, 15000 by default: four minutes of play; 0 leaves it out) is
played from a data folder where every weapon is bought at level 5, with shots timed to hit the
rising weapon icons, so that the discus, the lance and the mace are released and fight in it.
The medians over the runs are printed, with the game's figures against the empty window's.
"""

import argparse
import os
import re
import shutil
import sqlite3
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
SPLITS = r'Frames of scene "%s".*the longest: ' + SPLIT + r"; the frames over [0-9.]+ ms together: " + SPLIT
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


# The archery game: the front page, the archery menu, Play; then shots at the weapon icons that rise
# every minute (the same seed and frame time give the same game every time), released at these
# frames of the script from these pixels of Tovin's aiming zone.
ARCHERY_SHOTS = ((3840, 110, 250), (11052, 30, 250), (14652, 30, 250))


def archery_script(frames):
    lines = ["at 30 press buttonArcheryMenu", "at 60 press Arch_start"]
    for f, x, y in ARCHERY_SHOTS:
        if f + 2 <= frames:
            lines += ["at %d down %d %d" % (f, x, y), "at %d move %d %d" % (f + 1, x, y), "at %d up %d %d" % (f + 2, x, y)]
    return "\n".join(lines) + "\n"


def weapons_bought(game, data):
    """A data folder as a first start leaves it, with every weapon bought at level 5."""
    subprocess.run([game, "--headless", "--data-dir", data, "--frames", "2"], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    store = sqlite3.connect(os.path.join(data, "settings.sqlite"))
    with store:
        store.executemany("UPDATE settings SET value = 5 WHERE key = ?", [("Free_weapon%d" % i,) for i in range(1, 11)])
    store.close()


def scene_figures(text, scene):
    """(frames, over the budget, longest ms, images loaded while drawing, split of the longest, split of those
    over) of the last report of the scene in the log; None when the scene never ran."""
    found = [m for m in SCENE.finditer(text) if m.group(1) == scene]
    if not found:
        return None
    m = found[-1]
    split = re.search(SPLITS % scene, text)
    parts = [float(split.group(k + 1)) if split else -1 for k in range(2 * len(PARTS))]
    return int(m.group(2)), int(m.group(3)), float(m.group(4)), int(m.group(5) or -1), parts[:4], parts[4:]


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
    parser.add_argument("--archery-frames", type=int, default=15000,
                        help="frames of the archery game with weapons in each run (0: no archery game)")
    args = parser.parse_args()
    game = os.path.join(args.build, "app", "tovin-vs-murak")
    empty = os.path.join(args.build, "bench", "empty_window")
    for path in (game, empty):
        if not os.access(path, os.X_OK):
            sys.exit("%s is missing: build with -DTVM_BUILD_BENCH=ON" % path)
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit("No display: run under xvfb-run -a")

    rows = {"empty start": [], "game start": [], "empty rss": [], "game rss": [], "empty peak": [], "game peak": [],
            "slow": [], "worst": [], "duel frames": [], "late loads": [], "archery frames": [], "archery slow": [],
            "archery worst": []}
    for part in PARTS:
        for what in ("longest ", "over ", "archery longest ", "archery over "):
            rows[what + part] = []
    total = FRONT_FRAMES + DUEL_FRAMES
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "duel.txt")
        with open(script, "w") as f:
            f.write(duel_script())
        archery = os.path.join(tmp, "archery.txt")
        with open(archery, "w") as f:
            f.write(archery_script(args.archery_frames))
        armed = os.path.join(tmp, "armed")
        if args.archery_frames > 0:
            weapons_bought(game, armed)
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
            duel = scene_figures(text, "TovinVsMurak")
            if not duel:
                sys.exit("The game never reached the duel:\n" + text[-2000:])
            frames, slow, worst, late, longest, over = duel
            rows["duel frames"].append(frames)
            rows["slow"].append(slow)
            rows["worst"].append(worst)
            rows["late loads"].append(late)
            for k, part in enumerate(PARTS):
                rows["longest " + part].append(longest[k])
                rows["over " + part].append(over[k])
            print("run %d: start-up %.0f ms (empty %.0f), duel frames over 16.7 ms %d (longest %.1f ms, images "
                  "loaded while drawing %d), resident %.0f MB (empty %.0f)"
                  % (i + 1, rows["game start"][-1], rows["empty start"][-1], rows["slow"][-1], rows["worst"][-1],
                     rows["late loads"][-1], rows["game rss"][-1], rows["empty rss"][-1]))

            if args.archery_frames > 0:
                data = os.path.join(tmp, "archery%d" % i)
                shutil.copytree(armed, data)
                log = os.path.join(tmp, "archery%d.log" % i)
                _, text, _ = run([game, "--script", archery, "--frames", str(args.archery_frames), "--dt",
                                  "0.0166666667", "--seed", "7", "--data-dir", data, "--log", log], log)
                figures = scene_figures(text, "Archery")
                if not figures:
                    sys.exit("The game never reached the archery game:\n" + text[-2000:])
                frames, slow, worst, _, longest, over = figures
                rows["archery frames"].append(frames)
                rows["archery slow"].append(slow)
                rows["archery worst"].append(worst)
                for k, part in enumerate(PARTS):
                    rows["archery longest " + part].append(longest[k])
                    rows["archery over " + part].append(over[k])
                print("       archery frames over 16.7 ms %d of %d (longest %.1f ms: %s)"
                      % (slow, frames, worst, ", ".join("%s %.1f ms" % (p, longest[k]) for k, p in enumerate(PARTS))))

    med = {k: statistics.median(v) for k, v in rows.items() if v}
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
    if args.archery_frames > 0:
        print("archery frames over 16.7 ms after the first: %d of %d (longest %.1f ms; worst run %d, longest of any run "
              "%.1f ms)" % (med["archery slow"], med["archery frames"], med["archery worst"], max(rows["archery slow"]),
                            max(rows["archery worst"])))
        print("archery's longest frame: " + ", ".join("%s %.1f ms" % (p, med["archery longest " + p]) for p in PARTS) +
              "; its frames over 16.7 ms together: " +
              ", ".join("%s %.1f ms" % (p, med["archery over " + p]) for p in PARTS))
    print("resident memory, front page then duel: game %.0f MB, empty window %.0f MB: %.2fx"
          " (peaks %.0f and %.0f MB)" % (med["game rss"], med["empty rss"], med["game rss"] / med["empty rss"],
                                        med["game peak"], med["empty peak"]))


if __name__ == "__main__":
    main()
