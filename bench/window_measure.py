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
import json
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
ARCHERY_SHOTS = ((3750, 190, 50), (10870, 190, 50), (14470, 190, 50))
# A snapshot this many frames after each shot tells which weapon it released.
WEAPON_SEEN_AFTER = 240


def archery_script(frames, folder):
    lines = ["at 30 press buttonArcheryMenu", "at 60 press Arch_start"]
    for k, (f, x, y) in enumerate(ARCHERY_SHOTS):
        if f + WEAPON_SEEN_AFTER <= frames:
            lines += ["at %d down %d %d" % (f, x, y), "at %d move %d %d" % (f + 1, x, y), "at %d up %d %d" % (f + 2, x, y),
                      "at %d dump %s" % (f + WEAPON_SEEN_AFTER, os.path.join(folder, "shot%d.json" % k))]
    return "\n".join(lines) + "\n"


def weapons_released(folder):
    """The weapons at work in the snapshots taken after the shots (their components' names)."""
    found = []
    for k in range(len(ARCHERY_SHOTS)):
        path = os.path.join(folder, "shot%d.json" % k)
        if not os.path.exists(path):
            continue
        with open(path) as f:
            snapshot = json.load(f)
        for o in snapshot["objects"]:
            for c in o.get("components", {}):
                if re.fullmatch(r"W\d+_\w+", c) and o["name"].endswith("(copy)") and c not in found:
                    found.append(c)
    return found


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


def measure_game(game, tmp, script, archery, armed, archery_frames, label, rows, i):
    """One run of a game: the front page and the duel, then (when asked) the archery game; adds its figures to
    rows under its label and returns a line that says them."""
    def add(key, value):
        rows.setdefault(label + " " + key, []).append(value)

    def add_scene(prefix, figures):
        frames, slow, worst, late, longest, over = figures
        for key, value in (("frames", frames), ("slow", slow), ("worst", worst), ("late loads", late)):
            add(prefix + key, value)
        for k, part in enumerate(PARTS):
            add(prefix + "longest " + part, longest[k])
            add(prefix + "over " + part, over[k])
        return figures

    data = os.path.join(tmp, "%s-data%d" % (label, i))
    log = os.path.join(tmp, "%s-game%d.log" % (label, i))
    total = FRONT_FRAMES + DUEL_FRAMES
    ms, text, peak = run([game, "--script", script, "--frames", str(total), "--dt", "0.0166666667", "--seed", "7",
                          "--data-dir", data, "--log", log], log)
    add("start", ms)
    add("rss", float(RSS.search(text).group(1)))
    add("peak", peak)
    front = scene_figures(text, "FrontPage")
    duel = scene_figures(text, "TovinVsMurak")
    if not duel or not front:
        sys.exit("The game never reached the duel:\n" + text[-2000:])
    add("front worst", front[2])
    add("front longest game", front[4][0])
    _, slow, worst, late, _, _ = add_scene("", duel)
    line = ("%s: start-up %.0f ms, front page's longest frame %.1f ms (game %.1f), duel frames over 16.7 ms %d "
            "(longest %.1f ms, images loaded while drawing %d), resident %.0f MB"
            % (label, ms, front[2], front[4][0], slow, worst, late, rows[label + " rss"][-1]))
    if archery_frames > 0:
        data = os.path.join(tmp, "%s-archery%d" % (label, i))
        shutil.copytree(armed, data)
        log = os.path.join(tmp, "%s-archery%d.log" % (label, i))
        shots = os.path.join(tmp, "%s-shots%d" % (label, i))
        os.makedirs(shots)
        with open(archery, "w") as f:
            f.write(archery_script(archery_frames, shots))
        _, text, _ = run([game, "--script", archery, "--frames", str(archery_frames), "--dt", "0.0166666667",
                          "--seed", "7", "--data-dir", data, "--log", log], log)
        figures = scene_figures(text, "Archery")
        if not figures:
            sys.exit("The game never reached the archery game:\n" + text[-2000:])
        frames, slow, worst, _, longest, _ = add_scene("archery ", figures)
        line += ("\n    archery frames over 16.7 ms %d of %d (longest %.1f ms: %s), weapons released: %s"
                 % (slow, frames, worst, ", ".join("%s %.1f ms" % (p, longest[k]) for k, p in enumerate(PARTS)),
                    ", ".join(weapons_released(shots)) or "none"))
    return line


def summary(label, med, rows, archery_frames):
    def m(key):
        return med[label + " " + key]

    print("%s: first presented frame %.0f ms: %.2fx the empty window's" % (label, m("start"), m("start") / med["empty start"]))
    print("%s: the front page's longest frame after its first %.1f ms (the game's own work %.1f ms)"
          % (label, m("front worst"), m("front longest game")))
    print("%s: duel frames over 16.7 ms after the first: %d of %d (longest %.1f ms; worst run %d); images loaded"
          " while drawing after the first frame: %d (-1: not reported)"
          % (label, m("slow"), m("frames"), m("worst"), max(rows[label + " slow"]), max(rows[label + " late loads"])))
    print("%s: the duel's longest frame: " % label + ", ".join("%s %.1f ms" % (p, m("longest " + p)) for p in PARTS) +
          "; its frames over 16.7 ms together: " + ", ".join("%s %.1f ms" % (p, m("over " + p)) for p in PARTS)
          + " (-1: not reported)")
    if archery_frames > 0:
        print("%s: archery frames over 16.7 ms after the first: %d of %d (longest %.1f ms; worst run %d, longest of "
              "any run %.1f ms)" % (label, m("archery slow"), m("archery frames"), m("archery worst"),
                                     max(rows[label + " archery slow"]), max(rows[label + " archery worst"])))
        print("%s: archery's longest frame: " % label +
              ", ".join("%s %.1f ms" % (p, m("archery longest " + p)) for p in PARTS) +
              "; its frames over 16.7 ms together: " + ", ".join("%s %.1f ms" % (p, m("archery over " + p)) for p in PARTS))
    print("%s: resident memory, front page then duel: %.0f MB, empty window %.0f MB: %.2fx (peaks %.0f and %.0f MB)"
          % (label, m("rss"), med["empty rss"], m("rss") / med["empty rss"], m("peak"), med["empty peak"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/bench", help="build tree with app/ and bench/ (default build/bench)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--archery-frames", type=int, default=15000,
                        help="frames of the archery game with weapons in each run (0: no archery game)")
    parser.add_argument("--before", metavar="BUILD",
                        help="another build tree whose game is measured in the same runs, after ours in odd runs and "
                             "before it in even ones (to compare a change with what it changes)")
    args = parser.parse_args()
    games = [("game", os.path.join(args.build, "app", "tovin-vs-murak"))]
    if args.before:
        games.append(("before", os.path.join(args.before, "app", "tovin-vs-murak")))
    empty = os.path.join(args.build, "bench", "empty_window")
    for path in [empty] + [g for _, g in games]:
        if not os.access(path, os.X_OK):
            sys.exit("%s is missing: build with -DTVM_BUILD_BENCH=ON" % path)
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit("No display: run under xvfb-run -a")

    rows = {"empty start": [], "empty rss": [], "empty peak": []}
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "duel.txt")
        with open(script, "w") as f:
            f.write(duel_script())
        archery = os.path.join(tmp, "archery.txt")
        armed = os.path.join(tmp, "armed")
        if args.archery_frames > 0:
            weapons_bought(games[0][1], armed)
        for i in range(args.runs):
            ms, text, peak = run([empty, "--frames", str(FRONT_FRAMES + DUEL_FRAMES)])
            rows["empty start"].append(ms)
            rows["empty rss"].append(float(RSS.search(text).group(1)))
            rows["empty peak"].append(peak)
            print("run %d: empty window: start-up %.0f ms, resident %.0f MB" % (i + 1, ms, rows["empty rss"][-1]))
            # The game run right after the empty window starts measurably later than the next one (by
            # about 10 ms on a loaded machine): with --before, the two builds take turns going first.
            for label, game in games if i % 2 == 0 else reversed(games):
                print("    " + measure_game(game, tmp, script, archery, armed, args.archery_frames, label, rows, i))
            sys.stdout.flush()

    med = {k: statistics.median(v) for k, v in rows.items() if v}
    print()
    print("median of %d runs; empty window: first presented frame %.0f ms, resident %.0f MB"
          % (args.runs, med["empty start"], med["empty rss"]))
    for label, _ in games:
        summary(label, med, rows, args.archery_frames)


if __name__ == "__main__":
    main()
