#!/usr/bin/env python3
"""Screenshots of every scene of the game at several window sizes, taken with the scripted headless
run mode: the front page and its menus, both lessons, the three stores (and the next devil's
flash), the quit question, a rewarded advertisement, the local-network screen, the duel
(standing, aiming, a hit, paused, the quit question, the game over), the archery game (shooting,
paused, the quit question, the game over), and a duel resized mid-aim. Each state starts from a
fresh data folder with coins, sound and wind on. Pointer positions are given on the 1067 x 600
virtual screen and placed in each window by the screen-shape rule.

    tools/screenshots.py --build build/dev --out /tmp/shots --sizes 1067x600,2400x1080,3200x1080

Writes OUT/<state>-<W>x<H>.png (the resized duel: OUT/resize-mid-duel.png) and prints one line per
run; exits non-zero when a run failed. Needs the sqlite3 command.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

SETTINGS = (
    "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID; "
    "INSERT INTO settings VALUES('isSoundOn',1),('isAlreadyOpen',3),('isWindOn',{wind}),('isForBeginner',0),"
    "('isDoublePlayer',0),('Free_devil',19),('Free_weapon1',1),('Free_weapon2',1),('Free_weapon3',1),"
    "('Theme0',1),('myCoin',1250);"
)


def duel_win():
    """Tovin's four hits against the expert with the wind off: three power arrows, then a plain one."""
    s, f = [f"at 1 wait TovinVsMurak TovinVsMurak.tovinTurn true within 60"], 1
    powers = ["tovinarrow3_pressed", "tovinarrow2_pressed", "tovinarrow1_pressed", None]
    for r, power in enumerate(powers):
        if power:
            s.append(f"at {f + 1} press {power}")
        s += [f"at {f + 2} down 108 100", f"at {f + 3} up 108 100"]
        if r < 3:
            s.append(f"at {f + 4} wait TovinVsMurak TovinVsMurak.murakTurn true within 60")
            s.append(f"at {f + 5} wait TovinVsMurak TovinVsMurak.tovinTurn true within 60")
            f += 5
    s.append(f"at {f + 4} wait QuitAndPause QuitAndPause.whereIam inGameOverPanel within 60")
    # The game over waits for the interstitial card to close itself.
    return s + [f"at {f + 400} screenshot {{out}}"]


def archery_over():
    points = [(30, 285), (60, 250), (45, 265), (80, 220), (30, 270), (100, 180)]
    s = []
    for i in range(45):
        f, (x, y) = 30 + i * 150, points[i % 6]
        s += [f"at {f} down {x} {y}", f"at {f + 1} up {x} {y}"]
    return s + ["at 6800 wait QuitPauseGameover QuitPauseGameover.whereIam inGameOverPanel within 120",
                "at 6860 screenshot {out}"]


# state: (extra options, wind on, script lines)
STATES = {
    "front": ("", 1, ["at 20 screenshot {out}"]),
    "duel-menu": ("", 1, ["at 5 press buttonTovinVsMurakMenu", "at 20 screenshot {out}"]),
    "two-players": ("", 1, ["at 5 press buttonTovinVsMurakMenu", "at 8 press TvM_doublePlayer",
                            "at 20 screenshot {out}"]),
    "archery-menu": ("", 1, ["at 5 press buttonArcheryMenu", "at 20 screenshot {out}"]),
    "duel-lesson": ("", 1, ["at 5 press buttonTovinVsMurakMenu", "at 8 press buttonTVM_HTP",
                            "at 100 screenshot {out}"]),
    "archery-lesson": ("", 1, ["at 5 press buttonArcheryMenu", "at 8 press Button_archery_HTP",
                               "at 100 screenshot {out}"]),
    "weapon-store": ("", 1, ["at 5 press buttonArcheryMenu", "at 8 press Weapon_store_button",
                             "at 20 screenshot {out}"]),
    "devil-store": ("", 1, ["at 5 press buttonArcheryMenu", "at 8 press Devil_store_button",
                            "at 20 screenshot {out}"]),
    # The next devil to buy just after its first flash (every 1.5 s from the store's opening).
    "devil-store-flash": ("", 1, ["at 5 press buttonArcheryMenu", "at 8 press Devil_store_button",
                                  "at 102 screenshot {out}"]),
    "theme-store": ("", 1, ["at 5 press buttonArcheryMenu", "at 8 press Theme_store_button",
                            "at 20 screenshot {out}"]),
    "quit-question": ("", 1, ["at 5 press quitButton", "at 20 screenshot {out}"]),
    "rewarded-ad": ("", 1, ["at 5 wait Button_WatchAd visible within 30", "at 6 press ShowRewardBasedAd",
                            "at 60 screenshot {out}"]),
    "local-network": ("", 1, ["at 5 press buttonTovinVsMurakMenu", "at 8 press TvM_doublePlayer",
                              "at 11 press TvM_doublePlayerWifi", "at 40 screenshot {out}"]),
    "duel": ("--scene TovinVsMurak", 1, ["at 30 screenshot {out}"]),
    "duel-aim": ("--scene TovinVsMurak", 1, ["at 30 down 150 150", "at 40 move 100 120", "at 50 screenshot {out}"]),
    "duel-hit": ("--scene TovinVsMurak", 0, ["at 2 press tovinarrow3_pressed", "at 3 down 108 100",
                                             "at 4 up 108 100",
                                             "at 5 wait TovinVsMurak TovinVsMurak.murakTurn true within 60",
                                             "at 6 screenshot {out}"]),
    "duel-pause": ("--scene TovinVsMurak", 1, ["at 30 press pauseButtonPressed", "at 60 screenshot {out}"]),
    "duel-quit": ("--scene TovinVsMurak", 1, ["at 30 press quitButtonPressed", "at 60 screenshot {out}"]),
    "duel-game-over": ("--scene TovinVsMurak", 0, duel_win()),
    "archery": ("--scene Archery", 1, ["at 400 down 60 250", "at 401 up 60 250", "at 410 screenshot {out}"]),
    "archery-pause": ("--scene Archery", 1, ["at 100 press pauseButtonPressed", "at 200 screenshot {out}"]),
    "archery-quit": ("--scene Archery", 1, ["at 100 press quitButtonPressed", "at 130 screenshot {out}"]),
    "archery-game-over": ("--scene Archery", 1, archery_over()),
}


def placed(line, w, h):
    """A pointer event's virtual point placed in a w x h window (scaled to fit, centred)."""
    p = line.split()
    if len(p) == 5 and p[2] in ("down", "move", "up"):
        s = min(w / 1067, h / 600)
        ox, oy = (w - 1067 * s) / 2, (h - 600 * s) / 2
        return f"at {p[1]} {p[2]} {ox + float(p[3]) * s:.1f} {oy + float(p[4]) * s:.1f}"
    return line


def run(game, work, name, size, options, wind, lines, out, resize=None):
    data = os.path.join(work, f"data-{name}-{size}")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    subprocess.run(["sqlite3", os.path.join(data, "settings.sqlite"), SETTINGS.format(wind=wind)], check=True)
    w, h = resize or tuple(int(v) for v in size.split("x"))
    script = os.path.join(work, f"{name}-{size}.txt")
    with open(script, "w") as f:
        f.write("\n".join(placed(l.format(out=out), w, h) for l in lines) + "\n")
    r = subprocess.run([game, "--headless", "--seed", "5", "--size", size, "--data-dir", data, "--script", script]
                       + options.split(), capture_output=True, text=True, timeout=900)
    print(f"{name} {size}: {'ok' if r.returncode == 0 else 'exit ' + str(r.returncode) + ' ' + r.stderr.strip()[-200:]}",
          flush=True)
    return r.returncode == 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default="build/dev", help="the build folder (holds app/tovin-vs-murak)")
    ap.add_argument("--out", required=True, help="folder for the PNGs")
    ap.add_argument("--sizes", default="1067x600,2400x1080,3200x1080", help="window sizes, WxH,WxH,...")
    ap.add_argument("--only", default="", help="states to take, comma-separated (default: all)")
    a = ap.parse_args()
    game = os.path.join(a.build, "app", "tovin-vs-murak")
    if not os.access(game, os.X_OK):
        sys.exit(f"no game at {game}")
    os.makedirs(a.out, exist_ok=True)
    only = set(filter(None, a.only.split(",")))
    ok = True
    with tempfile.TemporaryDirectory() as work:
        for name, (options, wind, lines) in STATES.items():
            if only and name not in only:
                continue
            for size in a.sizes.split(","):
                ok &= run(game, work, name, size, options, wind, lines, os.path.join(a.out, f"{name}-{size}.png"))
        if not only or "resize-mid-duel" in only:
            # A 1067 x 600 window doubled to 2400 x 1080 mid-duel; the aim is pressed after the resize.
            lines = ["at 30 resize 2400 1080", "at 31 down 60 60", "at 40 move 20 40", "at 50 screenshot {out}"]
            ok &= run(game, work, "resize-mid-duel", "1067x600", "--scene TovinVsMurak", 1, lines,
                      os.path.join(a.out, "resize-mid-duel.png"), resize=(2400, 1080))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
