#!/usr/bin/env python3
"""Measures how large every picture is drawn in a 1067 x 600 window and writes the zooms the art
build rasterises the smaller art sizes at (assets/art_zooms.txt).

    tools/art_scales.py --build build/dev

Runs the scenes' art tests (front page with its menus, lessons, stores and an advertisement; the
duel; the archery game with every devil and weapon; the local-network and online scenes) at
1067 x 600 with TVM_ART_MEASURE set: each appends, per picture drawn, the zoom of its art that
draws it at one texture pixel per screen pixel (the full size being zoom 2). The largest over all
runs, with 5 % to spare and rounded up to a step of 0.05, is the picture's zoom for images@1x/, and
one and a half times it for images@1.5x/, each at most 2 (the full size: no art is sharper). So a
picture drawn smaller than its own size gets fewer pixels, and one drawn more than 5 % larger (a
stretched panel or landscape) more. Pictures that need exactly 1 and 1.5, or that no test draws, are left out of
the table and keep them. Rebuild afterwards (the
art build reads the table) and run the art tests again: they fail where a picture is drawn more
than 5 % beyond its texture.
"""
import argparse
import math
import os
import subprocess
import sys
import tempfile

TESTS = [
    ("frontend", "frontend_tests", "FrontPageArt"),
    ("duel", "duel_tests", "DuelArt"),
    ("archery", "archery_tests", "ArcheryArt"),
    ("lan", "lan_tests", "HostnetArt"),
    ("online", "online_tests", "RoomnetArt"),
]
SPARE = 1.05
# The full size's zoom, images/: no smaller art size needs more.
FULL_ZOOM = 2.0
STEP = 0.05
HEADER_END = "# name  zoom@1x  zoom@1.5x"


def rounded(zoom, cap):
    return min(cap, max(STEP, math.ceil(round(zoom * SPARE / STEP, 6)) * STEP))


def zoom_for(need, own):
    """The zoom for an art size whose own zoom is `own`, for a picture that needs `need` there."""
    zoom = rounded(need, FULL_ZOOM)
    # Drawn at most 5 % beyond its own size, a picture is as sharp as the art tests ask at its own
    # zoom: more pixels would be memory for nothing.
    if zoom > own and need <= own * SPARE:
        return own
    return zoom


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default="build/dev", help="a build folder with the tests built")
    ap.add_argument("--table", default=os.path.join(os.path.dirname(__file__), "..", "assets", "art_zooms.txt"))
    a = ap.parse_args()
    need = {}
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "drawn.txt")
        env = dict(os.environ, TVM_ART_MEASURE=out, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        for folder, binary, suite in TESTS:
            exe = os.path.join(a.build, "tests", folder, binary)
            if not os.access(exe, os.X_OK):
                sys.exit(f"no test program at {exe}: build the tests first")
            before = os.path.getsize(out) if os.path.exists(out) else 0
            r = subprocess.run([exe, f"--gtest_filter=Windows/{suite}.*/1067x600"], env=env, capture_output=True,
                               text=True)
            # A test that stopped before its measurement was written would leave pictures unmeasured,
            # and the table would give them too few pixels: nothing is written then.
            if (os.path.getsize(out) if os.path.exists(out) else 0) == before:
                sys.exit(f"{suite} measured nothing (it stopped early?); the table is left as it was:\n"
                         + r.stdout[-2000:])
            # Pictures still drawn blurred by the current art fail the test, yet are measured.
            print(f"{suite}: {'ok' if r.returncode == 0 else 'failed (measured all the same)'}")
        with open(out) as f:
            for line in f:
                name, zoom = line.split()
                need[name] = max(need.get(name, 0.0), float(zoom))
    with open(a.table) as f:
        text = f.read()
    if HEADER_END not in text:
        sys.exit(f"{a.table} lacks its header line \"{HEADER_END}\"")
    rows = []
    for name in sorted(need):
        z1, z15 = zoom_for(need[name], 1.0), zoom_for(need[name] * 1.5, 1.5)
        if (z1, z15) != (1.0, 1.5):
            rows.append(f"{name} {z1:g} {z15:g}")
    with open(a.table, "w") as f:
        f.write(text[: text.index(HEADER_END) + len(HEADER_END)] + "\n" + "".join(r + "\n" for r in rows))
    print(f"{len(need)} pictures drawn, {len(rows)} at zooms other than 1 and 1.5: {a.table}")


if __name__ == "__main__":
    main()
