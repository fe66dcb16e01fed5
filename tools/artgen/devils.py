#!/usr/bin/env python3
"""Writes the 35 devils of the archery scene, assets/art/devils/devil1.svg ... devil35.svg, and
their colliders, archery/DevilFigures.h, from one description per devil, so that every collider
follows the figure it belongs to.

Each devil is its own figure: a body shape, a colour scheme, horns, wings, eyes, mouth, arms,
tail and ornaments chosen per devil (never one sprite recoloured). The later devils, worth more
points, grow larger and fiercer; the last ones wear gold.

Conventions: 100 SVG px per world unit, SVG y grows downwards. Every picture is CANVAS x CANVAS
px with the devil's centre at the picture's centre, which is the devil object's position. The
collider is the convex hull of the body, head and horns (wings and tail are thin and left out,
as an arrow through a wing tip reads as a miss), cut down to at most eight corners.

Run from anywhere: python3 tools/artgen/devils.py
"""

import math
import os
import shutil
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "art", "devils")
HEADER = os.path.join(ROOT, "archery", "DevilFigures.h")
CANVAS = 180
C = CANVAS / 2
INK = "#2a1020"


def f1(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f"{f1(x)},{f1(y)}" for x, y in points)


def shade(hex_colour, k):
    """Lighter (k > 0) or darker (k < 0) version of a colour."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    if k >= 0:
        r, g, b = (int(c + (255 - c) * k) for c in (r, g, b))
    else:
        r, g, b = (int(c * (1 + k)) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


# ------------------------------------------------------------------ body outlines
# Each returns a list of outline points (clockwise in screen space) around (cx, cy).

def ellipse_points(cx, cy, rx, ry, n=36, wobble=0.0, lobes=0):
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + wobble * math.sin(lobes * a)
        out.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return out


def body_outline(kind, cx, cy, w, h):
    rx, ry = w / 2, h / 2
    if kind == "round":
        return ellipse_points(cx, cy, rx, ry)
    if kind == "blob":
        return ellipse_points(cx, cy, rx, ry, n=48, wobble=0.07, lobes=7)
    if kind == "spiky":
        out = []
        n = 28
        for i in range(n):
            a = 2 * math.pi * i / n
            k = 1.0 if i % 2 == 0 else 0.8
            out.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
        return out
    if kind == "egg":  # narrow top, broad bottom
        out = []
        for i in range(40):
            a = 2 * math.pi * i / 40
            s = math.sin(a)
            k = 1 + 0.22 * s  # wider where sin > 0 (lower half in screen space)
            out.append((cx + rx * k * math.cos(a) * (0.8 + 0.2 * (s > 0)), cy + ry * s))
        return out
    if kind == "pear":  # a broad belly under narrow shoulders
        out = []
        for i in range(40):
            a = 2 * math.pi * i / 40
            s = math.sin(a)
            k = 0.62 + 0.38 * (s + 1) / 2 + 0.25 * max(s, 0) ** 2
            out.append((cx + rx * k * math.cos(a), cy + ry * s))
        return out
    if kind == "shield":  # broad shoulders, pointed bottom
        return [(cx - rx, cy - ry * 0.75), (cx - rx * 0.7, cy - ry), (cx + rx * 0.7, cy - ry),
                (cx + rx, cy - ry * 0.75), (cx + rx * 0.85, cy + ry * 0.1), (cx + rx * 0.35, cy + ry * 0.7),
                (cx, cy + ry), (cx - rx * 0.35, cy + ry * 0.7), (cx - rx * 0.85, cy + ry * 0.1)]
    if kind == "box":  # a squat block with cut corners
        c = min(rx, ry) * 0.35
        return [(cx - rx + c, cy - ry), (cx + rx - c, cy - ry), (cx + rx, cy - ry + c), (cx + rx, cy + ry - c),
                (cx + rx - c, cy + ry), (cx - rx + c, cy + ry), (cx - rx, cy + ry - c), (cx - rx, cy - ry + c)]
    if kind == "ghost":  # round top, wavy skirt
        out = []
        for i in range(21):
            a = math.pi + math.pi * i / 20
            out.append((cx + rx * math.cos(a), cy - ry * 0.2 + ry * 0.8 * math.sin(a)))
        waves = 4
        for i in range(waves * 4 + 1):
            t = i / (waves * 4)
            x = cx + rx - 2 * rx * t
            y = cy + ry * 0.85 + ry * 0.15 * math.sin(t * waves * 2 * math.pi)
            out.append((x, y))
        return out
    if kind == "diamond":
        return [(cx, cy - ry), (cx + rx * 0.55, cy - ry * 0.55), (cx + rx, cy), (cx + rx * 0.55, cy + ry * 0.6),
                (cx, cy + ry), (cx - rx * 0.55, cy + ry * 0.6), (cx - rx, cy), (cx - rx * 0.55, cy - ry * 0.55)]
    if kind == "bean":  # a leaning kidney
        out = []
        for i in range(40):
            a = 2 * math.pi * i / 40
            x = rx * math.cos(a)
            y = ry * math.sin(a)
            x += -0.18 * rx * math.sin(2 * a) * (1 if y < 0 else 0.3)
            out.append((cx + x, cy + y))
        return out
    raise ValueError(kind)


def smooth_path(points):
    """A closed path through the points, rounded with quadratic curves between midpoints."""
    n = len(points)
    mids = [((points[i][0] + points[(i + 1) % n][0]) / 2, (points[i][1] + points[(i + 1) % n][1]) / 2)
            for i in range(n)]
    d = f"M{f1(mids[-1][0])},{f1(mids[-1][1])}"
    for i in range(n):
        d += f" Q{f1(points[i][0])},{f1(points[i][1])} {f1(mids[i][0])},{f1(mids[i][1])}"
    return d + " Z"


def sharp_path(points):
    return "M" + " L".join(f"{f1(x)},{f1(y)}" for x, y in points) + " Z"


SHARP = {"shield", "box", "diamond", "spiky"}


# ------------------------------------------------------------------ parts
def horns(kind, cx, top, w, colour, hull):
    """Horns rising from the top of the head; their points join the collider's hull."""
    if kind == "none":
        return ""
    out = []
    dark = shade(colour, -0.35)

    def horn(base_l, base_r, tip, ctrl):
        d = (f"M{f1(base_l[0])},{f1(base_l[1])} Q{f1(ctrl[0])},{f1(ctrl[1])} {f1(tip[0])},{f1(tip[1])} "
             f"Q{f1((ctrl[0] + base_r[0]) / 2)},{f1((ctrl[1] + base_r[1]) / 2 + 4)} {f1(base_r[0])},{f1(base_r[1])} Z")
        out.append(f'<path d="{d}" fill="{colour}" stroke="{dark}" stroke-width="2" stroke-linejoin="round"/>')
        hull.append(tip)

    for side in (-1, 1):
        bx = cx + side * w * 0.28
        if kind == "small":
            horn((bx - 6, top + 6), (bx + 6, top + 6), (bx + side * 8, top - 14), (bx + side * 2, top - 6))
        elif kind == "curved":
            horn((bx - 7, top + 6), (bx + 7, top + 6), (bx + side * 22, top - 22), (bx - side * 6, top - 16))
        elif kind == "long":
            horn((bx - 6, top + 6), (bx + 6, top + 6), (bx + side * 14, top - 42), (bx + side * 2, top - 20))
        elif kind == "ram":
            rx = bx + side * 10
            d = (f"M{f1(bx - side * 4)},{f1(top + 8)} C{f1(bx + side * 30)},{f1(top - 22)} {f1(rx + side * 26)},{f1(top + 22)} "
                 f"{f1(rx + side * 8)},{f1(top + 26)} C{f1(rx)},{f1(top + 27)} {f1(rx - side * 2)},{f1(top + 16)} "
                 f"{f1(rx + side * 8)},{f1(top + 14)} C{f1(rx + side * 10)},{f1(top + 2)} {f1(bx + side * 6)},{f1(top)} "
                 f"{f1(bx + side * 10)},{f1(top + 12)} Z")
            out.append(f'<path d="{d}" fill="{colour}" stroke="{dark}" stroke-width="2" stroke-linejoin="round"/>')
            for k in range(3):
                out.append(f'<path d="M{f1(bx + side * (8 + 6 * k))},{f1(top - 6 + 4 * k)} l{f1(side * 5)},{f1(6)}" '
                           f'stroke="{dark}" stroke-width="1.6" fill="none"/>')
            hull.extend([(rx + side * 24, top + 8), (bx + side * 14, top - 10)])
        elif kind == "spike":
            for dx, hgt in ((-8, 16), (0, 24), (8, 16)):
                x = bx + side * 2 + dx * 0.6
                horn((x - 4, top + 6), (x + 4, top + 6), (x + side * 3, top - hgt), (x, top - hgt / 2))
        elif kind == "antler":
            d = (f"M{f1(bx)},{f1(top + 6)} L{f1(bx + side * 6)},{f1(top - 18)} L{f1(bx + side * 20)},{f1(top - 30)} "
                 f"M{f1(bx + side * 6)},{f1(top - 18)} L{f1(bx - side * 4)},{f1(top - 34)} "
                 f"M{f1(bx + side * 12)},{f1(top - 24)} L{f1(bx + side * 14)},{f1(top - 40)}")
            out.append(f'<path d="{d}" fill="none" stroke="{dark}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')
            out.append(f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
            hull.extend([(bx + side * 20, top - 30), (bx + side * 14, top - 40)])
        elif kind == "triple":
            horn((bx - 6, top + 6), (bx + 6, top + 6), (bx + side * 16, top - 26), (bx + side * 2, top - 12))
    if kind == "triple":
        horn((cx - 6, top + 4), (cx + 6, top + 4), (cx, top - 34), (cx - 2, top - 16))
    if kind == "unicorn":
        out.clear()
        horn((cx - 8, top + 6), (cx + 8, top + 6), (cx + 4, top - 44), (cx - 4, top - 20))
        for k in range(4):
            y = top - 4 - 9 * k
            out.append(f'<path d="M{f1(cx - 6 + 1.3 * k)},{f1(y)} L{f1(cx + 6 - 0.6 * k)},{f1(y - 5)}" stroke="{dark}" stroke-width="1.5"/>')
    return "".join(out)


def wings(kind, cx, cy, w, h, colour):
    if kind == "none":
        return ""
    dark = shade(colour, -0.4)
    out = []
    for side in (-1, 1):
        sx = cx + side * w * 0.38
        sy = cy - h * 0.15
        if kind == "bat":
            tip = (sx + side * 58, sy - 34)
            p = [(sx, sy - 6), tip, (sx + side * 52, sy + 6), (sx + side * 38, sy - 2), (sx + side * 30, sy + 16),
                 (sx + side * 18, sy + 4), (sx + side * 6, sy + 20)]
            d = (f"M{f1(p[0][0])},{f1(p[0][1])} Q{f1(sx + side * 30)},{f1(sy - 40)} {f1(tip[0])},{f1(tip[1])} "
                 f"L{f1(p[2][0])},{f1(p[2][1])} Q{f1(sx + side * 44)},{f1(sy + 2)} {f1(p[3][0])},{f1(p[3][1])} "
                 f"Q{f1(sx + side * 36)},{f1(sy + 12)} {f1(p[4][0])},{f1(p[4][1])} "
                 f"Q{f1(sx + side * 22)},{f1(sy + 6)} {f1(p[5][0])},{f1(p[5][1])} "
                 f"Q{f1(sx + side * 12)},{f1(sy + 14)} {f1(p[6][0])},{f1(p[6][1])} Z")
            out.append(f'<path d="{d}" fill="{colour}" stroke="{dark}" stroke-width="2" stroke-linejoin="round"/>')
            for (x, y) in (p[2], p[4], p[6]):
                out.append(f'<path d="M{f1(sx)},{f1(sy - 4)} L{f1(x)},{f1(y)}" stroke="{dark}" stroke-width="1.5" opacity="0.7"/>')
        elif kind == "feather":
            for k in range(4):
                a = math.radians(-60 + 28 * k)
                ln = 48 - 6 * k
                ex, ey = sx + side * ln * math.cos(a), sy + ln * math.sin(a)
                out.append(f'<ellipse cx="{f1((sx + ex) / 2)}" cy="{f1((sy + ey) / 2)}" rx="{f1(ln / 2)}" ry="7" '
                           f'transform="rotate({f1(side * math.degrees(a) if side > 0 else 180 - math.degrees(a))} '
                           f'{f1((sx + ex) / 2)} {f1((sy + ey) / 2)})" fill="{shade(colour, 0.1 * k)}" stroke="{dark}" stroke-width="1.5"/>')
        elif kind == "tiny":
            d = (f"M{f1(sx)},{f1(sy)} Q{f1(sx + side * 16)},{f1(sy - 26)} {f1(sx + side * 28)},{f1(sy - 16)} "
                 f"Q{f1(sx + side * 20)},{f1(sy - 6)} {f1(sx + side * 24)},{f1(sy + 2)} Q{f1(sx + side * 12)},{f1(sy + 2)} {f1(sx)},{f1(sy + 8)} Z")
            out.append(f'<path d="{d}" fill="{colour}" stroke="{dark}" stroke-width="2" stroke-linejoin="round"/>')
        elif kind == "insect":
            for a, ln in ((-30, 46), (10, 36)):
                r = math.radians(a)
                ex, ey = sx + side * ln * math.cos(r), sy + ln * math.sin(r)
                ang = math.degrees(math.atan2(ey - sy, ex - sx))
                out.append(f'<ellipse cx="{f1((sx + ex) / 2)}" cy="{f1((sy + ey) / 2)}" rx="{f1(ln / 2)}" ry="10" '
                           f'transform="rotate({f1(ang)} {f1((sx + ex) / 2)} {f1((sy + ey) / 2)})" fill="{colour}" '
                           f'fill-opacity="0.55" stroke="{dark}" stroke-width="1.5"/>')
        elif kind == "flame":
            d = (f"M{f1(sx)},{f1(sy + 10)} Q{f1(sx + side * 20)},{f1(sy - 4)} {f1(sx + side * 30)},{f1(sy - 40)} "
                 f"Q{f1(sx + side * 34)},{f1(sy - 14)} {f1(sx + side * 48)},{f1(sy - 24)} "
                 f"Q{f1(sx + side * 44)},{f1(sy + 4)} {f1(sx + side * 56)},{f1(sy + 2)} "
                 f"Q{f1(sx + side * 34)},{f1(sy + 24)} {f1(sx)},{f1(sy + 22)} Z")
            out.append(f'<path d="{d}" fill="{colour}" stroke="{dark}" stroke-width="2" stroke-linejoin="round"/>')
            out.append(f'<path d="M{f1(sx + side * 6)},{f1(sy + 14)} Q{f1(sx + side * 24)},{f1(sy + 4)} {f1(sx + side * 28)},{f1(sy - 20)} '
                       f'Q{f1(sx + side * 32)},{f1(sy + 8)} {f1(sx + side * 42)},{f1(sy + 6)} Q{f1(sx + side * 28)},{f1(sy + 18)} '
                       f'{f1(sx + side * 6)},{f1(sy + 14)} Z" fill="#ffd35a" opacity="0.85"/>')
    return "".join(out)


def eyes(kind, colour, cx, ey, w, angry):
    out = []
    pupil = "#1a0a10"
    if kind == 1:
        r = w * 0.16
        out.append(f'<circle cx="{f1(cx)}" cy="{f1(ey)}" r="{f1(r)}" fill="#fff8e8" stroke="{INK}" stroke-width="2"/>')
        out.append(f'<circle cx="{f1(cx)}" cy="{f1(ey)}" r="{f1(r * 0.6)}" fill="{colour}"/>')
        out.append(f'<ellipse cx="{f1(cx)}" cy="{f1(ey)}" rx="{f1(r * 0.18)}" ry="{f1(r * 0.5)}" fill="{pupil}"/>')
        out.append(f'<circle cx="{f1(cx - r * 0.3)}" cy="{f1(ey - r * 0.35)}" r="{f1(r * 0.15)}" fill="#fff"/>')
        if angry:
            out.append(f'<path d="M{f1(cx - r * 1.3)},{f1(ey - r * 1.2)} L{f1(cx + r * 1.3)},{f1(ey - r * 1.2)}" '
                       f'stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
        return "".join(out)
    xs = [cx - w * 0.17, cx + w * 0.17] if kind == 2 else [cx - w * 0.22, cx, cx + w * 0.22]
    r = w * (0.1 if kind == 2 else 0.08)
    for i, x in enumerate(xs):
        y = ey - (r * 0.5 if kind == 3 and i == 1 else 0)
        out.append(f'<ellipse cx="{f1(x)}" cy="{f1(y)}" rx="{f1(r)}" ry="{f1(r * 0.85)}" fill="{colour}" stroke="{INK}" stroke-width="1.8"/>')
        out.append(f'<ellipse cx="{f1(x)}" cy="{f1(y)}" rx="{f1(r * 0.22)}" ry="{f1(r * 0.62)}" fill="{pupil}"/>')
        out.append(f'<circle cx="{f1(x - r * 0.35)}" cy="{f1(y - r * 0.35)}" r="{f1(r * 0.2)}" fill="#fff" opacity="0.9"/>')
        if angry:
            side = -1 if x < cx else 1
            if kind == 3 and i == 1:
                continue
            out.append(f'<path d="M{f1(x - side * r * 1.2)},{f1(y - r * 1.5)} L{f1(x + side * r * 1.1)},{f1(y - r * 0.9)}" '
                       f'stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>')
    return "".join(out)


def mouth(kind, cx, my, w, colour):
    out = []
    mw = w * 0.42
    if kind == "fangs":
        d = f"M{f1(cx - mw / 2)},{f1(my)} Q{f1(cx)},{f1(my + mw * 0.55)} {f1(cx + mw / 2)},{f1(my)} Z"
        out.append(f'<path d="{d}" fill="#5a0a16" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
        for s in (-1, 1):
            x = cx + s * mw * 0.25
            out.append(f'<path d="M{f1(x - 4)},{f1(my + 1)} L{f1(x)},{f1(my + 10)} L{f1(x + 4)},{f1(my + 1)} Z" fill="#fffbe8"/>')
    elif kind == "grin":
        d = (f"M{f1(cx - mw / 2)},{f1(my - 3)} Q{f1(cx)},{f1(my + mw * 0.5)} {f1(cx + mw / 2)},{f1(my - 3)} "
             f"Q{f1(cx)},{f1(my + mw * 0.18)} {f1(cx - mw / 2)},{f1(my - 3)} Z")
        out.append(f'<path d="{d}" fill="#fffbe8" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
        for k in range(1, 5):
            x = cx - mw / 2 + mw * k / 5
            out.append(f'<path d="M{f1(x)},{f1(my)} L{f1(x)},{f1(my + mw * 0.2)}" stroke="{INK}" stroke-width="1.2"/>')
    elif kind == "tusks":
        out.append(f'<path d="M{f1(cx - mw / 2)},{f1(my + 4)} Q{f1(cx)},{f1(my - 4)} {f1(cx + mw / 2)},{f1(my + 4)}" '
                   f'fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')
        for s in (-1, 1):
            x = cx + s * mw * 0.42
            out.append(f'<path d="M{f1(x - 4)},{f1(my + 4)} Q{f1(x + s * 2)},{f1(my - 14)} {f1(x + s * 7)},{f1(my - 16)} '
                       f'Q{f1(x + s * 4)},{f1(my - 4)} {f1(x + 4)},{f1(my + 3)} Z" fill="#fff3d0" stroke="{INK}" stroke-width="1.5"/>')
    elif kind == "roar":
        out.append(f'<ellipse cx="{f1(cx)}" cy="{f1(my + 5)}" rx="{f1(mw * 0.38)}" ry="{f1(mw * 0.3)}" fill="#4a0712" stroke="{INK}" stroke-width="2"/>')
        out.append(f'<ellipse cx="{f1(cx)}" cy="{f1(my + 9)}" rx="{f1(mw * 0.2)}" ry="{f1(mw * 0.1)}" fill="#e0505a"/>')
        for s in (-1, 1):
            x = cx + s * mw * 0.2
            out.append(f'<path d="M{f1(x - 3)},{f1(my - 2)} L{f1(x)},{f1(my + 6)} L{f1(x + 3)},{f1(my - 2)} Z" fill="#fffbe8"/>')
    elif kind == "smirk":
        out.append(f'<path d="M{f1(cx - mw / 2)},{f1(my)} Q{f1(cx)},{f1(my + 8)} {f1(cx + mw / 2)},{f1(my - 6)}" '
                   f'fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')
        out.append(f'<path d="M{f1(cx + mw * 0.25)},{f1(my)} L{f1(cx + mw * 0.32)},{f1(my + 8)} L{f1(cx + mw * 0.4)},{f1(my - 2)} Z" fill="#fffbe8"/>')
    return "".join(out)


def arms(kind, cx, cy, w, h, colour):
    if kind == "none":
        return ""
    dark = shade(colour, -0.35)
    out = []
    for side in (-1, 1):
        sx = cx + side * w * 0.46
        sy = cy + h * 0.05
        if kind == "claws":
            ex, ey = sx + side * 14, sy + 18
            out.append(f'<path d="M{f1(sx)},{f1(sy)} Q{f1(sx + side * 14)},{f1(sy + 2)} {f1(ex)},{f1(ey)}" '
                       f'fill="none" stroke="{dark}" stroke-width="8" stroke-linecap="round"/>')
            out.append(f'<path d="M{f1(sx)},{f1(sy)} Q{f1(sx + side * 14)},{f1(sy + 2)} {f1(ex)},{f1(ey)}" '
                       f'fill="none" stroke="{colour}" stroke-width="5" stroke-linecap="round"/>')
            for k in (-1, 0, 1):
                out.append(f'<path d="M{f1(ex + k * 3)},{f1(ey + 1)} l{f1(k * 3 + side)},{f1(6)}" stroke="#f8f0e0" stroke-width="2" stroke-linecap="round"/>')
        elif kind == "raised":
            ex, ey = sx + side * 16, sy - 24
            out.append(f'<path d="M{f1(sx)},{f1(sy)} Q{f1(sx + side * 18)},{f1(sy - 4)} {f1(ex)},{f1(ey)}" '
                       f'fill="none" stroke="{dark}" stroke-width="8" stroke-linecap="round"/>')
            out.append(f'<path d="M{f1(sx)},{f1(sy)} Q{f1(sx + side * 18)},{f1(sy - 4)} {f1(ex)},{f1(ey)}" '
                       f'fill="none" stroke="{colour}" stroke-width="5" stroke-linecap="round"/>')
            out.append(f'<circle cx="{f1(ex)}" cy="{f1(ey - 2)}" r="5" fill="{colour}" stroke="{dark}" stroke-width="2"/>')
    return "".join(out)


def tail(kind, cx, cy, w, h, colour):
    if kind == "none":
        return ""
    dark = shade(colour, -0.35)
    sx, sy = cx + w * 0.2, cy + h * 0.4
    ex, ey = cx + w * 0.55 + 22, cy + h * 0.55 + 6
    d = f"M{f1(sx)},{f1(sy)} C{f1(sx + 10)},{f1(sy + 26)} {f1(ex - 26)},{f1(ey + 14)} {f1(ex)},{f1(ey)}"
    out = [f'<path d="{d}" fill="none" stroke="{dark}" stroke-width="6" stroke-linecap="round"/>',
           f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="3.5" stroke-linecap="round"/>']
    if kind == "arrow":
        out.append(f'<path d="M{f1(ex - 6)},{f1(ey + 6)} L{f1(ex + 2)},{f1(ey - 12)} L{f1(ex + 10)},{f1(ey + 4)} Z" '
                   f'fill="{colour}" stroke="{dark}" stroke-width="2" stroke-linejoin="round"/>')
    elif kind == "flame":
        out.append(f'<path d="M{f1(ex - 4)},{f1(ey + 4)} Q{f1(ex - 6)},{f1(ey - 10)} {f1(ex + 4)},{f1(ey - 18)} '
                   f'Q{f1(ex + 2)},{f1(ey - 6)} {f1(ex + 10)},{f1(ey - 6)} Q{f1(ex + 10)},{f1(ey + 6)} {f1(ex - 4)},{f1(ey + 4)} Z" fill="#ff9a2a"/>')
    return "".join(out)


def pattern(kind, clip_id, cx, cy, w, h, colour):
    if kind == "none":
        return ""
    out = [f'<g clip-path="url(#{clip_id})">']
    if kind == "spots":
        for (dx, dy, r) in ((-0.25, 0.15, 0.08), (0.28, 0.05, 0.06), (0.12, 0.32, 0.07), (-0.1, -0.3, 0.05), (0.32, -0.22, 0.05)):
            out.append(f'<circle cx="{f1(cx + dx * w)}" cy="{f1(cy + dy * h)}" r="{f1(r * w)}" fill="{colour}" opacity="0.6"/>')
    elif kind == "stripes":
        for k in range(-3, 4):
            y = cy + k * h * 0.16
            out.append(f'<path d="M{f1(cx - w)},{f1(y + 6)} Q{f1(cx)},{f1(y - 6)} {f1(cx + w)},{f1(y + 6)}" stroke="{colour}" '
                       f'stroke-width="{f1(h * 0.05)}" fill="none" opacity="0.55"/>')
    elif kind == "scales":
        for row in range(6):
            for col in range(-4, 5):
                x = cx + col * w * 0.14 + (row % 2) * w * 0.07
                y = cy - h * 0.1 + row * h * 0.11
                out.append(f'<path d="M{f1(x - w * 0.06)},{f1(y)} Q{f1(x)},{f1(y + h * 0.09)} {f1(x + w * 0.06)},{f1(y)}" '
                           f'stroke="{colour}" stroke-width="1.4" fill="none" opacity="0.6"/>')
    elif kind == "runes":
        for (dx, dy) in ((-0.22, 0.18), (0.22, 0.18), (0, 0.33)):
            x, y = cx + dx * w, cy + dy * h
            out.append(f'<path d="M{f1(x - 5)},{f1(y - 5)} L{f1(x + 5)},{f1(y + 5)} M{f1(x + 5)},{f1(y - 5)} L{f1(x - 5)},{f1(y + 5)} '
                       f'M{f1(x)},{f1(y - 7)} L{f1(x)},{f1(y + 7)}" stroke="{colour}" stroke-width="2" stroke-linecap="round"/>')
    out.append("</g>")
    return "".join(out)


def ornament(kind, cx, top, bottom, w, colour):
    out = []
    if kind == "crown":
        y = top + 2
        p = [(cx - 18, y + 6), (cx - 20, y - 12), (cx - 9, y - 3), (cx, y - 18), (cx + 9, y - 3), (cx + 20, y - 12), (cx + 18, y + 6)]
        out.append(f'<polygon points="{pts(p)}" fill="#ffd34a" stroke="#8a5a10" stroke-width="2" stroke-linejoin="round"/>')
        for x in (cx - 10, cx, cx + 10):
            out.append(f'<circle cx="{f1(x)}" cy="{f1(y + 1)}" r="2.6" fill="#d8203a"/>')
    elif kind == "flamehair":
        d = (f"M{f1(cx - w * 0.3)},{f1(top + 8)} Q{f1(cx - w * 0.32)},{f1(top - 14)} {f1(cx - w * 0.16)},{f1(top - 22)} "
             f"Q{f1(cx - w * 0.12)},{f1(top - 8)} {f1(cx - w * 0.02)},{f1(top - 30)} Q{f1(cx + w * 0.06)},{f1(top - 10)} "
             f"{f1(cx + w * 0.18)},{f1(top - 24)} Q{f1(cx + w * 0.34)},{f1(top - 8)} {f1(cx + w * 0.3)},{f1(top + 8)} Z")
        out.append(f'<path d="{d}" fill="#ff7a1a" stroke="#a83a08" stroke-width="2" stroke-linejoin="round"/>')
        out.append(f'<path d="M{f1(cx - w * 0.16)},{f1(top + 6)} Q{f1(cx - w * 0.1)},{f1(top - 8)} {f1(cx - w * 0.02)},{f1(top - 16)} '
                   f'Q{f1(cx + w * 0.04)},{f1(top - 4)} {f1(cx + w * 0.16)},{f1(top + 6)} Z" fill="#ffd35a"/>')
    elif kind == "belt":
        y = bottom - (bottom - top) * 0.3
        out.append(f'<rect x="{f1(cx - w * 0.5)}" y="{f1(y)}" width="{f1(w)}" height="7" fill="#5a2a10" opacity="0.85"/>')
        out.append(f'<rect x="{f1(cx - 6)}" y="{f1(y - 1.5)}" width="12" height="10" rx="2" fill="#ffd34a" stroke="#8a5a10" stroke-width="1.5"/>')
    elif kind == "necklace":
        y = top + (bottom - top) * 0.55
        out.append(f'<path d="M{f1(cx - w * 0.32)},{f1(y - 6)} Q{f1(cx)},{f1(y + 12)} {f1(cx + w * 0.32)},{f1(y - 6)}" '
                   f'fill="none" stroke="#f4e6c8" stroke-width="2"/>')
        for k in range(5):
            t = (k + 1) / 6
            x = cx - w * 0.32 + w * 0.64 * t
            yy = y - 6 + 18 * t * (1 - t) * 2
            out.append(f'<path d="M{f1(x - 3)},{f1(yy)} L{f1(x)},{f1(yy + 8)} L{f1(x + 3)},{f1(yy)} Z" fill="#fff6e0" stroke="#8a6a40" stroke-width="1"/>')
    elif kind == "earrings":
        for s in (-1, 1):
            out.append(f'<circle cx="{f1(cx + s * w * 0.47)}" cy="{f1(top + (bottom - top) * 0.42)}" r="5" fill="none" '
                       f'stroke="#ffd34a" stroke-width="2.5"/>')
    elif kind == "halo":
        out.append(f'<ellipse cx="{f1(cx)}" cy="{f1(top - 8)}" rx="{f1(w * 0.34)}" ry="6" fill="none" stroke="#ffe27a" stroke-width="4"/>')
    return "".join(out)


def weapon(kind, cx, cy, w, h):
    if kind == "none":
        return ""
    x = cx - w * 0.5 - 10
    if kind == "trident":
        return (f'<path d="M{f1(x)},{f1(cy + h * 0.5)} L{f1(x)},{f1(cy - h * 0.55)}" stroke="#5a3214" stroke-width="4" stroke-linecap="round"/>'
                f'<path d="M{f1(x - 9)},{f1(cy - h * 0.5)} Q{f1(x - 9)},{f1(cy - h * 0.38)} {f1(x)},{f1(cy - h * 0.38)} '
                f'Q{f1(x + 9)},{f1(cy - h * 0.38)} {f1(x + 9)},{f1(cy - h * 0.5)} M{f1(x - 9)},{f1(cy - h * 0.5)} l-2,-10 '
                f'M{f1(x + 9)},{f1(cy - h * 0.5)} l2,-10 M{f1(x)},{f1(cy - h * 0.55)} l0,-12" stroke="#c8ccd8" stroke-width="3.5" '
                f'fill="none" stroke-linecap="round"/>')
    if kind == "club":
        return (f'<path d="M{f1(x + 2)},{f1(cy + h * 0.45)} L{f1(x - 4)},{f1(cy - h * 0.3)}" stroke="#6a3a16" stroke-width="6" stroke-linecap="round"/>'
                f'<ellipse cx="{f1(x - 5)}" cy="{f1(cy - h * 0.38)}" rx="9" ry="14" fill="#7a4a20" stroke="#3a1a08" stroke-width="2"/>'
                f'<path d="M{f1(x - 12)},{f1(cy - h * 0.42)} l-5,-2 M{f1(x + 2)},{f1(cy - h * 0.46)} l5,-3 M{f1(x - 8)},{f1(cy - h * 0.26)} l-5,3" '
                f'stroke="#e8e0d0" stroke-width="2.5" stroke-linecap="round"/>')
    return ""


# ------------------------------------------------------------------ the 35 devils
# (body, w, h, skin, belly, horn kind, horn colour, wings, wing colour, eyes, eye colour, angry,
#  mouth, arms, tail, pattern, ornament, weapon)
DEVILS = [
    ("round", 58, 58, "#e8453c", "#ffb0a0", "small", "#f4e6c8", "none", "", 2, "#ffe14a", False, "grin", "claws", "arrow", "none", "none", "none"),
    ("egg", 54, 66, "#3fae4a", "#b8f0a0", "curved", "#f0e0b0", "none", "", 1, "#ff5a3a", False, "fangs", "none", "arrow", "spots", "none", "none"),
    ("pear", 62, 64, "#8a4fd8", "#d8c0ff", "small", "#ffd34a", "tiny", "#5a2aa0", 2, "#7affd0", False, "smirk", "claws", "none", "none", "earrings", "none"),
    ("ghost", 60, 66, "#4ab8e8", "#d0f4ff", "spike", "#1a4a7a", "none", "", 2, "#ff3a6a", False, "roar", "raised", "none", "none", "none", "none"),
    ("box", 62, 54, "#f08a24", "#ffd8a0", "curved", "#5a2a10", "none", "", 3, "#3aff6a", False, "grin", "claws", "arrow", "stripes", "none", "none"),
    ("bean", 56, 64, "#d83a8a", "#ffc0e0", "long", "#2a1020", "bat", "#7a1a4a", 2, "#fff04a", True, "fangs", "none", "arrow", "none", "none", "none"),
    ("spiky", 64, 64, "#6a8a2a", "#d0e890", "none", "", "none", "", 1, "#ffb02a", True, "roar", "claws", "none", "none", "none", "none"),
    ("shield", 62, 64, "#2a6ad8", "#a0c8ff", "ram", "#e8d8b0", "none", "", 2, "#ffe14a", True, "tusks", "raised", "none", "none", "belt", "none"),
    ("round", 60, 60, "#20a898", "#a8f0e0", "antler", "#8a5a2a", "none", "", 3, "#ff4a4a", False, "smirk", "none", "arrow", "scales", "none", "none"),
    ("egg", 58, 68, "#c8a020", "#fff0a0", "triple", "#6a1a10", "tiny", "#8a6a10", 2, "#d02a2a", True, "fangs", "claws", "none", "none", "none", "none"),
    ("blob", 64, 60, "#9a2a2a", "#ff9a8a", "curved", "#1a0a10", "bat", "#4a1010", 2, "#ffe14a", True, "grin", "none", "arrow", "none", "none", "trident"),
    ("diamond", 64, 68, "#5a3ab8", "#c0b0ff", "unicorn", "#fff0c0", "none", "", 1, "#4affff", False, "smirk", "raised", "none", "runes", "none", "none"),
    ("pear", 64, 66, "#e85a1a", "#ffc890", "small", "#2a1020", "flame", "#ff5a1a", 2, "#fff04a", True, "roar", "claws", "flame", "none", "flamehair", "none"),
    ("ghost", 62, 68, "#7ad0a0", "#e0fff0", "none", "", "insect", "#bff0ff", 3, "#ff3aa0", False, "fangs", "none", "none", "none", "halo", "none"),
    ("box", 66, 58, "#6a4a2a", "#d8b890", "ram", "#f4e6c8", "none", "", 2, "#ff7a2a", True, "tusks", "claws", "arrow", "none", "necklace", "club"),
    ("shield", 62, 66, "#1a1a2a", "#5a5a7a", "long", "#d82a2a", "bat", "#2a2a4a", 2, "#ff2a2a", True, "fangs", "none", "arrow", "none", "none", "none"),
    ("spiky", 62, 62, "#ff4a8a", "#ffd0e0", "small", "#ffffff", "tiny", "#c02a6a", 2, "#2a8aff", False, "grin", "raised", "none", "none", "none", "none"),
    ("bean", 60, 68, "#3a7a3a", "#a8d890", "triple", "#e8d8b0", "none", "", 1, "#ffd02a", True, "tusks", "claws", "arrow", "scales", "none", "none"),
    ("round", 64, 62, "#4a9af0", "#ffffff", "curved", "#ffd34a", "feather", "#e8f4ff", 2, "#ff5a3a", False, "smirk", "none", "none", "none", "earrings", "none"),
    ("egg", 60, 70, "#b02ad8", "#f0b0ff", "antler", "#3a1a4a", "bat", "#6a1a8a", 3, "#aaff3a", True, "roar", "none", "arrow", "spots", "none", "none"),
    ("blob", 68, 64, "#e8c020", "#fff4b0", "spike", "#8a2a10", "flame", "#ff8a1a", 2, "#c02a2a", True, "fangs", "claws", "flame", "stripes", "none", "none"),
    ("diamond", 66, 70, "#2ab8c8", "#c0f8ff", "long", "#1a3a5a", "insect", "#d0fff8", 2, "#ff2a8a", True, "grin", "raised", "none", "none", "necklace", "none"),
    ("shield", 66, 68, "#c81a1a", "#ff9a8a", "ram", "#2a1a10", "bat", "#6a0a0a", 2, "#ffe14a", True, "tusks", "claws", "arrow", "none", "belt", "trident"),
    ("pear", 68, 70, "#5ad83a", "#e0ffc0", "unicorn", "#ffd34a", "feather", "#b0ff90", 1, "#ff3a3a", True, "roar", "claws", "none", "runes", "none", "none"),
    ("ghost", 66, 72, "#8a8ab0", "#e8e8ff", "triple", "#2a2a3a", "bat", "#4a4a6a", 3, "#ff6a1a", True, "fangs", "raised", "none", "none", "halo", "none"),
    ("box", 70, 62, "#a84a1a", "#f0b080", "antler", "#f4e6c8", "tiny", "#6a2a0a", 2, "#3affd0", True, "tusks", "claws", "arrow", "scales", "necklace", "club"),
    ("spiky", 68, 68, "#1a5ac8", "#90c0ff", "curved", "#ffd34a", "flame", "#3a8aff", 2, "#ffffff", True, "roar", "none", "flame", "none", "flamehair", "none"),
    ("round", 70, 68, "#f05a8a", "#ffe0ea", "long", "#5a0a2a", "insect", "#ffd0f0", 3, "#2aff8a", True, "grin", "raised", "arrow", "spots", "earrings", "none"),
    ("bean", 68, 72, "#2a2a2a", "#6a6a6a", "ram", "#ffd34a", "bat", "#1a1a1a", 1, "#ff2a2a", True, "fangs", "claws", "arrow", "runes", "belt", "none"),
    ("egg", 68, 74, "#ff8a1a", "#fff0a0", "spike", "#5a1a0a", "flame", "#ff3a1a", 2, "#2a2aff", True, "roar", "claws", "flame", "stripes", "flamehair", "trident"),
    ("diamond", 72, 74, "#6a1ab8", "#d8a0ff", "triple", "#ffd34a", "bat", "#3a0a7a", 3, "#ffe14a", True, "tusks", "raised", "arrow", "runes", "necklace", "none"),
    ("shield", 72, 72, "#0a8a6a", "#90f0d0", "antler", "#ffd34a", "feather", "#d0fff0", 2, "#ff3a6a", True, "fangs", "claws", "arrow", "scales", "crown", "none"),
    ("blob", 74, 70, "#d81a4a", "#ffb0c0", "curved", "#ffd34a", "bat", "#7a0a2a", 2, "#ffe14a", True, "roar", "claws", "flame", "none", "crown", "trident"),
    ("pear", 74, 76, "#3a1a5a", "#a080d0", "long", "#ffd34a", "flame", "#ff5a1a", 1, "#ffdd2a", True, "tusks", "raised", "flame", "runes", "crown", "club"),
    ("diamond", 78, 80, "#b8860b", "#fff0b0", "unicorn", "#fff6d0", "feather", "#ffe890", 3, "#ff1a1a", True, "roar", "claws", "arrow", "runes", "crown", "trident"),
]
assert len(DEVILS) == 35


def hull(points):
    p = sorted(set((round(x, 2), round(y, 2)) for x, y in points))
    if len(p) < 3:
        return p

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for q in p:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], q) <= 0:
            lower.pop()
        lower.append(q)
    for q in reversed(p):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], q) <= 0:
            upper.pop()
        upper.append(q)
    return lower[:-1] + upper[:-1]


def area(poly):
    return abs(sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
                   for i in range(len(poly)))) / 2


def reduce_to(poly, n):
    """Drops the corner whose loss costs the least area until n corners are left."""
    poly = list(poly)
    while len(poly) > n:
        best, cost = 0, None
        for i in range(len(poly)):
            a, b, c = poly[i - 1], poly[i], poly[(i + 1) % len(poly)]
            loss = area([a, b, c])
            if cost is None or loss < cost:
                best, cost = i, loss
        poly.pop(best)
    return poly


def devil(number, figure):
    (body, w, h, skin, belly, horn_kind, horn_colour, wing_kind, wing_colour, eye_kind, eye_colour, angry,
     mouth_kind, arm_kind, tail_kind, pattern_kind, ornament_kind, weapon_kind) = figure
    cx, cy = C, C + 10
    outline = body_outline(body, cx, cy, w, h)
    top = min(y for _, y in outline)
    bottom = max(y for _, y in outline)
    uid = f"d{number}"
    path = sharp_path(outline) if body in SHARP else smooth_path(outline)
    dark = shade(skin, -0.45)
    hull_points = list(outline)

    defs = (f'<radialGradient id="{uid}skin" cx="0.4" cy="0.35" r="0.7">'
            f'<stop offset="0" stop-color="{shade(skin, 0.3)}"/><stop offset="0.6" stop-color="{skin}"/>'
            f'<stop offset="1" stop-color="{shade(skin, -0.3)}"/></radialGradient>'
            f'<clipPath id="{uid}clip"><path d="{path}"/></clipPath>')
    parts = []
    parts.append(f'<ellipse cx="{f1(cx)}" cy="{f1(bottom + 6)}" rx="{f1(w * 0.35)}" ry="4" fill="#000" opacity="0.18"/>')
    parts.append(tail(tail_kind, cx, cy, w, h, skin))
    parts.append(wings(wing_kind, cx, cy, w, h, wing_colour or skin))
    parts.append(weapon(weapon_kind, cx, cy, w, h))
    parts.append(arms(arm_kind, cx, cy, w, h, skin))
    horn_svg = horns(horn_kind, cx, top + 4, w, horn_colour or skin, hull_points)
    if ornament_kind == "flamehair":
        parts.append(ornament("flamehair", cx, top + 4, bottom, w, skin))
        hull_points.append((cx - w * 0.02, top - 26))
    parts.append(f'<path d="{path}" fill="url(#{uid}skin)" stroke="{dark}" stroke-width="3" stroke-linejoin="round"/>')
    # Belly: a lighter oval over the lower half.
    parts.append(f'<g clip-path="url(#{uid}clip)"><ellipse cx="{f1(cx)}" cy="{f1(cy + h * 0.28)}" rx="{f1(w * 0.3)}" '
                 f'ry="{f1(h * 0.26)}" fill="{belly}" opacity="0.75"/></g>')
    parts.append(pattern(pattern_kind, f"{uid}clip", cx, cy, w, h, shade(skin, -0.35)))
    parts.append(horn_svg)
    if ornament_kind in ("crown", "halo"):
        parts.append(ornament(ornament_kind, cx, top - 2, bottom, w, skin))
        hull_points.append((cx, top - 20))
    ey = cy - h * 0.16
    parts.append(eyes(eye_kind, eye_colour, cx, ey, w, angry))
    parts.append(mouth(mouth_kind, cx, cy + h * 0.06, w, skin))
    if ornament_kind in ("belt", "necklace", "earrings"):
        parts.append(ornament(ornament_kind, cx, top, bottom, w, skin))
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{CANVAS}" height="{CANVAS}" viewBox="0 0 {CANVAS} {CANVAS}">\n'
           f"<defs>{defs}</defs>\n" + "\n".join(p for p in parts if p) + "\n</svg>\n")
    with open(os.path.join(OUT, f"devil{number}.svg"), "w") as f:
        f.write(svg)

    poly = reduce_to(hull(hull_points), 8)
    # Screen px around the picture's centre to world units, y up; counter-clockwise in world space.
    world = [((x - C) / 100, (C - y) / 100) for x, y in poly]
    world.reverse() if signed_area(world) < 0 else None
    return world


def signed_area(poly):
    return sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
               for i in range(len(poly))) / 2


def main():
    os.makedirs(OUT, exist_ok=True)
    outlines = [devil(i + 1, figure) for i, figure in enumerate(DEVILS)]
    rows = []
    for n, poly in enumerate(outlines, start=1):
        corners = ", ".join(f"{{{x:.2f}f, {y:.2f}f}}" for x, y in poly)
        rows.append(f"    {{{len(poly)}, {{{{{corners}}}}}}},  // devil{n}")
    skins = []
    for n, figure in enumerate(DEVILS, start=1):
        c = figure[3].lstrip("#")
        skins.append(f"    Color::rgb255({int(c[0:2], 16)}, {int(c[2:4], 16)}, {int(c[4:6], 16)}),  // devil{n}")
    header = f"""#pragma once
// The outline of each devil's figure as its collider: a convex polygon of at most eight corners in
// world units around the devil's position (counter-clockwise). Written by tools/artgen/devils.py
// together with the pictures assets/art/devils/devil1.svg ... devil35.svg; edit the script, not
// this file, so that a collider always follows its picture.

#include <array>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"

namespace tvm {{

struct DevilFigures {{
    /// Side of each devil's square picture, world units.
    static constexpr float kPictureSize = {CANVAS / 100:.2f}f;
    struct Outline {{
        int count = 0;
        std::array<Vec2, 8> corners{{}};
    }};
    /// Devil index 0..34 (template "devil" + (index + 1)).
    static constexpr std::array<Outline, {len(outlines)}> outline{{{{
{chr(10).join(rows)}
    }}}};
    /// Each devil's skin colour, for what it leaves behind when it dies.
    static constexpr std::array<Color, {len(outlines)}> skin{{{{
{chr(10).join(skins)}
    }}}};
}};

}}  // namespace tvm
"""
    with open(HEADER, "w") as f:
        f.write(header)
    # The header follows the project's layout when the formatter is at hand.
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", HEADER], check=True)


if __name__ == "__main__":
    main()
