#!/usr/bin/env python3
"""Writes the heroes' pictures: the duel's body, idle, flinch and bow frames, the arrows, the
power-arrow buttons, the front page's portraits, and the hit effects.

Every figure, bow and arrow is drawn from the one design of each hero in heroes.py. The duel
places every body frame, bow frame and arrow by fixed world points, so the poses are solved from
those points instead of being drawn by hand: for each elevation the bow hand must land exactly on
the grip point the scene uses, and the leaning torso and both arms are worked out backwards from
it. Names of the frames are fixed (tovin_body00..65, tovin_rope1..10, tovin_stable1..10, ...):
the scenes refer to them.

Run from anywhere: python3 tools/archer_art.py
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from heroes import (  # noqa: E402
    ARROW_H,
    ARROW_W,
    BODY_H,
    BODY_W,
    BOW_H,
    BOW_W,
    FULL_DRAW,
    MURAK,
    MURAK_BOW_X,
    MURAK_BOW_Y,
    TORSO,
    TOVIN,
    TOVIN_BOW_X,
    TOVIN_BOW_Y,
    add,
    arm,
    arrow_defs,
    arrow_file,
    arrow_parts,
    bow_frame,
    bow_shape,
    figure,
    hip_pivot,
    mirror_wrap,
    mul,
    n,
    pts,
    smooth_leans,
    solve_pose,
    sub,
    svg_doc,
    to_world,
)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ARCHER_DIR = os.path.join(ROOT, "assets", "art", "archers")
EFFECT_DIR = os.path.join(ROOT, "assets", "art", "effects")
FRONT_DIR = os.path.join(ROOT, "assets", "art", "frontpage")

def write(folder, name, text):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".svg"), "w", encoding="ascii") as f:
        f.write(text)


# A light edge round each figure, so that a hero reads on every theme, Murak's black and dark red
# against the darkest temples and the moonlit night too: the figure's shape grown by a few pixels,
# in a warm pale light, behind it.
RIM_DEFS = ('<filter id="rim" x="-5%" y="-5%" width="110%" height="110%" color-interpolation-filters="sRGB">'
            '<feMorphology in="SourceAlpha" operator="dilate" radius="2.6" result="grown"/>'
            '<feFlood flood-color="#fff2d2" flood-opacity="0.75"/>'
            '<feComposite in2="grown" operator="in" result="edge"/>'
            '<feMerge><feMergeNode in="edge"/><feMergeNode in="SourceGraphic"/></feMerge></filter>\n')


def figure_doc(st, body):
    """A figure's picture: its body, mirrored for Murak, with the light edge round it."""
    return svg_doc(BODY_W, BODY_H, f'<g filter="url(#rim)">\n{mirror_wrap(st, body, BODY_W)}</g>\n', RIM_DEFS)


def body_frames(st, bx_table, by_table, is_murak):
    if is_murak:
        hx = [BODY_W - (x - 4.7) * 100 for x in bx_table]
    else:
        hx = [(x + 7.3) * 100 for x in bx_table]
    hy = [(-0.7 - y) * 100 for y in by_table]
    hip = hip_pivot(hx, hy)
    # The grip table is hand-measured and slightly uneven; solving each frame exactly makes the
    # torso jitter between neighbouring frames, so the lean follows a smooth fit through zero
    # and the bow arm alone absorbs the unevenness.
    exact = [solve_pose((hx[k], hy[k]), 5 * k, hip)["lean"] for k in range(14)]
    leans = smooth_leans(exact)
    report = []
    for k in range(14):
        theta = 5 * k
        hand = (hx[k], hy[k])
        lean = leans[k]
        th = math.radians(theta)
        u = (math.cos(th), -math.sin(th))
        nrm = (math.sin(th), math.cos(th))
        string_hand = sub(hand, mul(u, FULL_DRAW))
        rear_elbow = sub(sub(string_hand, mul(u, 30)), mul(nrm, 4))
        tilt = lean + 0.35 * (theta - lean)
        shoulder = to_world(hip, lean, (0, -TORSO))
        body = figure(st, hip, lean, tilt, (0, -TORSO), hand, string_hand, rear_elbow=rear_elbow)
        name = f"{st['name']}_body{theta:02d}"
        write(ARCHER_DIR, name, figure_doc(st, body))
        reach = math.hypot(*sub(hand, shoulder))
        report.append((name, theta, lean, reach, hand))
    return hip, report


# ---------------------------------------------------------------------------------------------
# Idle figures
# ---------------------------------------------------------------------------------------------

IDLE_BOW_TURN = 12.0   # degrees the resting bow leans forward from upright


def idle_figure(st, hip, is_murak):
    shoulder = add(hip, (0, -TORSO))
    hand = add(shoulder, (27, 25))
    elbow = add(shoulder, (4, 25))
    rear_hand = add(shoulder, (-9, 45))
    rear_elbow = add(shoulder, (-10, 23))
    limbs, top, bot = bow_shape(st, 0.0)
    # Upright bow with its string toward the body, grip in the hand, leaning slightly forward.
    bow = (f'<g transform="translate({n(hand[0])} {n(hand[1])}) rotate({n(IDLE_BOW_TURN)})">\n'
           f'<line x1="{n(top[0])}" y1="{n(top[1])}" x2="{n(bot[0])}" y2="{n(bot[1])}" '
           f'stroke="{st["bow_outline"]}" stroke-width="2.3" opacity="0.55"/>\n'
           f'<line x1="{n(top[0])}" y1="{n(top[1])}" x2="{n(bot[0])}" y2="{n(bot[1])}" '
           f'stroke="{st["string"]}" stroke-width="1.3"/>\n{limbs}</g>\n')
    body = figure(st, hip, -1.5, -4, (0, -TORSO), hand, rear_hand, bow_elbow=elbow,
                  rear_elbow=rear_elbow, extra_front=bow)
    name = f"{st['name']}_idle"
    write(ARCHER_DIR, name, figure_doc(st, body))


FLINCH_BOW_TURN = 58.0  # degrees the dropped bow swings forward in the flinch
FLINCH_LEAN = 24.0      # degrees the torso is thrown back


def flinch_figure(st, hip):
    """Struck: torso thrown back, head snapped back, the bow arm flung down and forward and the
    string hand clutching the chest. Same size and feet as the idle figure, shown in its place."""
    lean = FLINCH_LEAN
    shoulder = to_world(hip, lean, (0, -TORSO))
    hand = add(shoulder, (36, 30))
    elbow = add(shoulder, (17, 20))
    rear_hand = to_world(hip, lean, (14, -24))
    rear_elbow = to_world(hip, lean, (-6, -14))
    limbs, top, bot = bow_shape(st, 0.0)
    bow = (f'<g transform="translate({n(hand[0])} {n(hand[1])}) rotate({n(FLINCH_BOW_TURN)})">\n'
           f'<line x1="{n(top[0])}" y1="{n(top[1])}" x2="{n(bot[0])}" y2="{n(bot[1])}" '
           f'stroke="{st["bow_outline"]}" stroke-width="2.3" opacity="0.55"/>\n'
           f'<line x1="{n(top[0])}" y1="{n(top[1])}" x2="{n(bot[0])}" y2="{n(bot[1])}" '
           f'stroke="{st["string"]}" stroke-width="1.3"/>\n{limbs}</g>\n')
    body = figure(st, hip, lean, lean + 16, (0, -TORSO), hand, rear_hand, bow_elbow=elbow,
                  rear_elbow=rear_elbow, extra_front=bow)
    write(ARCHER_DIR, f"{st['name']}_flinch", figure_doc(st, body))


# ---------------------------------------------------------------------------------------------
# Front page portraits: the duel figure at full draw with its bow, cropped and enlarged
# ---------------------------------------------------------------------------------------------

PORTRAIT_FRAME = 2       # body frame (10 degrees of elevation)
PORTRAIT_DRAW = 9        # drawn-bow frame
PORTRAIT_BOX = (40, 70, 210, 232)  # crop of the 260 x 300 sprite: x, y, width, height
PORTRAIT_ROTATION = [0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65]


def portrait(st, bx_table, by_table, is_murak):
    k = PORTRAIT_FRAME
    figure_x = 6.0 if is_murak else -6.0
    gx = (bx_table[k] - figure_x) * 100 + BODY_W / 2
    gy = BODY_H / 2 - (by_table[k] + 2.2) * 100
    turn = PORTRAIT_ROTATION[k] * (-1 if is_murak else 1)
    with open(os.path.join(ARCHER_DIR, f"{st['name']}_body{5 * k:02d}.svg"), encoding="ascii") as f:
        body_svg = f.read()
    # The portrait stands on its own card, not on a landscape: no light edge.
    body = body_svg.split(">", 1)[1].rsplit("</svg>", 1)[0].replace(' filter="url(#rim)"', "")
    bow = (f'<g transform="rotate({n(-turn)} {n(gx)} {n(gy)}) translate({n(gx - BOW_W / 2)} '
           f'{n(gy - BOW_H / 2)})">\n{bow_frame(st, PORTRAIT_DRAW, True)}</g>\n')
    x, y, w, h = PORTRAIT_BOX
    if is_murak:
        x = BODY_W - x - w
    shadow = (f'<ellipse cx="{n(BODY_W / 2 + (8 if is_murak else -8))}" cy="297" rx="62" ry="6" '
              f'fill="#000000" opacity="0.28"/>\n')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w * 2}" height="{h * 2}" '
           f'viewBox="{x} {y} {w} {h}">\n{shadow}{body}{bow}</svg>\n')
    write(FRONT_DIR, f"front_{st['name']}", svg)


# ---------------------------------------------------------------------------------------------
# Power-arrow buttons (interface art, 96 x 96)
# ---------------------------------------------------------------------------------------------

def button(st, power, used=False):
    uid = "b"
    if used:
        defs = ('<radialGradient id="disc" cx="0.4" cy="0.35" r="0.7"><stop offset="0" '
                'stop-color="#9a9a9a"/><stop offset="1" stop-color="#555558"/></radialGradient>\n')
        body = ('<circle cx="48" cy="48" r="44" fill="url(#disc)" stroke="#3a3a3c" '
                'stroke-width="3"/>\n<circle cx="48" cy="48" r="38" fill="none" stroke="#b4b4b4" '
                'stroke-width="2" opacity="0.6"/>\n'
                '<g transform="translate(48 48) rotate(-35) scale(0.72) translate(-55 -9)" '
                'opacity="0.55">\n'
                '<line x1="2" y1="9" x2="92" y2="9" stroke="#3a3a3c" stroke-width="4" '
                'stroke-linecap="round"/>\n'
                '<path d="M 3,9 L 8,2.5 L 24,2.5 L 27,9 L 24,15.5 L 8,15.5 Z" fill="#8a8a8a" '
                'stroke="#3a3a3c" stroke-width="1.2"/>\n'
                '<path d="M 110,9 L 90,2 L 95,9 L 90,16 Z" fill="#c8c8c8" stroke="#3a3a3c" '
                'stroke-width="1.4"/>\n</g>\n'
                '<path d="M 24,72 L 72,24" stroke="#3a3a3c" stroke-width="5" '
                'stroke-linecap="round" opacity="0.7"/>\n')
        return svg_doc(96, 96, body, defs)
    t = st["name"] == "tovin"
    inner_c, outer_c = ("#3b78d8", "#142a5e") if t else ("#c2262e", "#2a0a0c")
    rim = "#f2c14e" if t else "#1a1a1e"
    rim2 = "#b8862a" if t else "#d8262e"
    defs = (f'<radialGradient id="disc" cx="0.4" cy="0.35" r="0.75"><stop offset="0" '
            f'stop-color="{inner_c}"/><stop offset="1" stop-color="{outer_c}"/></radialGradient>\n'
            + arrow_defs(st, uid))
    turn = -35 if t else 35
    arrow = arrow_parts(st, power, uid)
    if not t:
        arrow = f'<g transform="translate(110 0) scale(-1 1)">\n{arrow}</g>\n'
    pips = ""
    for i in range(power):
        x = 48 + (i - (power - 1) / 2) * 12
        pip, pip_edge = (rim, rim2) if t else ("#ff6a5a", "#1a1a1e")
        pips += (f'<circle cx="{n(x)}" cy="80" r="4" fill="{pip}" stroke="{pip_edge}" '
                 f'stroke-width="1.5"/>\n')
    body = (f'<circle cx="48" cy="48" r="44" fill="url(#disc)" stroke="{rim}" stroke-width="4"/>\n'
            f'<circle cx="48" cy="48" r="39" fill="none" stroke="{rim2}" stroke-width="1.5"/>\n'
            f'<ellipse cx="44" cy="30" rx="26" ry="12" fill="#ffffff" opacity="0.12"/>\n'
            f'<g transform="translate(48 46) rotate({turn}) scale(0.74) translate(-55 -9)">\n'
            f'{arrow}</g>\n{pips}')
    return svg_doc(96, 96, body, defs)


# ---------------------------------------------------------------------------------------------
# Effects (drawn at 100 x 100 and enlarged, impact point at the centre)
# ---------------------------------------------------------------------------------------------

def write_effect(name, i, parts, scale):
    """An effect frame drawn at 100 x 100 and enlarged `scale` times, so that it reads at every
    screen size; the impact point stays at the centre."""
    size = round(100 * scale)
    body = f'<g transform="scale({n(scale)})">\n{"".join(parts)}</g>\n'
    write(EFFECT_DIR, f"{name}{i + 1}", svg_doc(size, size, body))


def blood_frames():
    rnd = random.Random(7)
    drops = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(0.55, 1.0), rnd.uniform(2.2, 4.6))
             for _ in range(16)]
    grow = [0.25, 0.5, 0.72, 0.88, 0.98, 1.05]
    fade = [1, 1, 1, 0.85, 0.55, 0.25]
    for i in range(6):
        g = grow[i]
        parts = [f'<g opacity="{fade[i]}">\n']
        core = 13 * (1.0 - 0.12 * i) if i < 3 else 11 - 2 * (i - 2)
        if i < 4:
            star = []
            for j in range(16):
                a = j * math.pi / 8
                r = core * (1.45 if j % 2 == 0 else 0.75)
                star.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
            parts.append(f'<polygon points="{pts(star)}" fill="#a40e18"/>\n')
            parts.append(f'<circle cx="50" cy="50" r="{n(core * 0.6)}" fill="#d8202a"/>\n')
        for a, sp, r in drops:
            dist = 13 + 26 * sp * g
            x = 50 + dist * math.cos(a)
            y = 50 + dist * math.sin(a) + 5 * g * g
            rr = r * (1.0 if i < 3 else 1.0 - 0.15 * (i - 2))
            tail = (x - math.cos(a) * rr * 2.2, y - math.sin(a) * rr * 2.2)
            parts.append(f'<path d="M {n(tail[0])},{n(tail[1])} L {n(x + math.sin(a) * rr * 0.8)},'
                         f'{n(y - math.cos(a) * rr * 0.8)} L {n(x - math.sin(a) * rr * 0.8)},'
                         f'{n(y + math.cos(a) * rr * 0.8)} Z" fill="#8e0a14"/>\n')
            parts.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(rr)}" fill="#c4141e"/>\n')
            parts.append(f'<circle cx="{n(x - rr * 0.3)}" cy="{n(y - rr * 0.3)}" r="{n(rr * 0.35)}" '
                         f'fill="#ff6a6a" opacity="0.8"/>\n')
        parts.append("</g>\n")
        write_effect("blood", i, parts, 2.2)


def splash_frames():
    rnd = random.Random(11)
    drops = []
    for j in range(14):
        side = -1 if j % 2 else 1
        drops.append((side * rnd.uniform(0.4, 1.0), rnd.uniform(0.6, 1.0), rnd.uniform(1.6, 3.2)))
    height = [12, 30, 42, 38, 24, 8]
    spread = [8, 13, 17, 20, 22, 24]
    opac = [1, 1, 1, 0.9, 0.7, 0.45]
    for i in range(6):
        h, w = height[i], spread[i]
        parts = [f'<g opacity="{opac[i]}">\n']
        # Ripple ring on the surface.
        rw = 10 + 7 * i
        parts.append(f'<ellipse cx="50" cy="51" rx="{rw}" ry="{n(2.5 + 0.6 * i)}" fill="none" '
                     f'stroke="#dff4ff" stroke-width="{n(2.4 - 0.25 * i)}"/>\n')
        # Crown of the splash: jagged sheet rising from the surface.
        tips = [(-w, 0.45), (-w * 0.62, 0.8), (-w * 0.25, 1.0), (w * 0.2, 0.92), (w * 0.6, 0.78),
                (w, 0.42)]
        d = f"M {n(50 - w - 5)},51 "
        for k, (dx, f) in enumerate(tips):
            x = 50 + dx
            y = 51 - h * f
            inner_x = x + (w * 0.2 if k < len(tips) - 1 else 4)
            d += f"L {n(x)},{n(y)} L {n(inner_x)},{n(51 - h * f * 0.55)} "
        d += f"L {n(50 + w + 5)},51 Z"
        parts.append(f'<path d="{d}" fill="#7cc4f0" stroke="#3a86c8" stroke-width="1.3" '
                     f'stroke-linejoin="round"/>\n')
        inner = d.replace("M ", "M ", 1)
        parts.append(f'<path d="{inner}" fill="#e8f8ff" opacity="0.55" '
                     f'transform="translate(50 51) scale(0.6 0.75) translate(-50 -51)"/>\n')
        # Flung droplets on parabolas.
        tt = (i + 1) / 6
        for vx, vy, r in drops:
            x = 50 + vx * (10 + 34 * tt)
            y = 51 - (vy * 95 * tt - 70 * tt * tt)
            if y > 53:
                continue
            parts.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(r)}" fill="#bfe6ff" '
                         f'stroke="#3a86c8" stroke-width="0.8"/>\n')
        # Foam at the base.
        parts.append(f'<ellipse cx="50" cy="51" rx="{n(w + 4)}" ry="3.2" fill="#ffffff" '
                     f'opacity="0.9"/>\n')
        parts.append("</g>\n")
        write_effect("splash", i, parts, 3.0)


def dust_frames():
    rnd = random.Random(5)
    puffs = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(0.3, 1.0), rnd.uniform(7, 12))
             for _ in range(9)]
    shards = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(0.6, 1.0), rnd.uniform(2.5, 4.5),
               rnd.uniform(0, 360)) for _ in range(10)]
    grow = [0.2, 0.45, 0.65, 0.8, 0.92, 1.0]
    fade = [1, 1, 0.9, 0.75, 0.5, 0.25]
    cols = ["#9a8670", "#b4a288", "#cdbda2", "#8a7660"]
    for i in range(6):
        g = grow[i]
        parts = [f'<g opacity="{fade[i]}">\n']
        for j, (a, sp, r) in enumerate(puffs):
            dist = 6 + 22 * sp * g
            x = 50 + dist * math.cos(a)
            y = 50 + dist * math.sin(a) * 0.8 - 6 * g
            rr = r * (0.5 + 0.7 * g)
            parts.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(rr)}" fill="{cols[j % 4]}"/>\n')
            parts.append(f'<circle cx="{n(x - rr * 0.25)}" cy="{n(y - rr * 0.3)}" '
                         f'r="{n(rr * 0.55)}" fill="#e2d6c0" opacity="0.55"/>\n')
        if i < 2:
            parts.append(f'<circle cx="50" cy="50" r="{8 + 5 * i}" fill="#fff4dc" opacity="0.8"/>\n')
        for a, sp, s, spin in shards:
            dist = 9 + 30 * sp * g
            x = 50 + dist * math.cos(a)
            y = 50 + dist * math.sin(a) + 6 * g * g
            parts.append(f'<polygon points="{n(-s)},{n(-s * 0.6)} {n(s)},{n(-s * 0.3)} '
                         f'{n(s * 0.4)},{n(s * 0.8)}" fill="#6b5a48" stroke="#3e3226" '
                         f'stroke-width="0.8" transform="translate({n(x)} {n(y)}) '
                         f'rotate({n(spin + 70 * i)})"/>\n')
        parts.append("</g>\n")
        write_effect("dust", i, parts, 2.8)


def main():
    for st, bx, by, is_murak in ((TOVIN, TOVIN_BOW_X, TOVIN_BOW_Y, False),
                                 (MURAK, MURAK_BOW_X, MURAK_BOW_Y, True)):
        hip, report = body_frames(st, bx, by, is_murak)
        for name, theta, lean, reach, hand in report:
            print(f"{name}: lean {lean:5.1f} deg, reach {reach:5.1f} px, hand "
                  f"({hand[0]:.1f}, {hand[1]:.1f})")
        idle_figure(st, hip, is_murak)
        flinch_figure(st, hip)
        for f in range(1, 11):
            write(ARCHER_DIR, f"{st['name']}_rope{f}", svg_doc(BOW_W, BOW_H, bow_frame(st, f, True)))
            write(ARCHER_DIR, f"{st['name']}_stable{f}",
                  svg_doc(BOW_W, BOW_H, bow_frame(st, f, False)))
        write(ARCHER_DIR, f"{st['name']}_arrow", arrow_file(st, 0))
        for p in (1, 2, 3):
            write(ARCHER_DIR, f"{st['name']}_arrow_power{p}", arrow_file(st, p))
            write(ARCHER_DIR, f"power_button_{st['name']}{p}", button(st, p))
        portrait(st, bx, by, is_murak)
    write(ARCHER_DIR, "power_button_used", button(TOVIN, 0, used=True))
    blood_frames()
    splash_frames()
    dust_frames()


if __name__ == "__main__":
    main()
