#!/usr/bin/env python3
"""Writes the archery scene's own pictures into assets/art/archery/: the arrow icons of the arrow
row (interface art, in virtual-screen pixels), the light behind a bonus coin and the six frames of
the fire splash a burnt devil leaves (world art, 100 px per world unit).

Run from anywhere: python3 tools/artgen/archery.py
"""

import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "art", "archery")


def f1(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def save(name, w, h, body, defs=""):
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
           + (f"<defs>{defs}</defs>\n" if defs else "") + body + "\n</svg>\n")
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg)


def arrow_icon():
    """An upright arrow, 16 x 48: steel head at the top, gold shaft, blue fletching."""
    body = ('<path d="M8,46 L8,10" stroke="#3a2410" stroke-width="4.2" stroke-linecap="round"/>'
            '<path d="M8,46 L8,10" stroke="#e0b050" stroke-width="2.4" stroke-linecap="round"/>'
            '<path d="M8,1 L13,12 L8,10 L3,12 Z" fill="#d8dce8" stroke="#2a2a3a" stroke-width="1.2" stroke-linejoin="round"/>'
            '<path d="M8,36 L2.5,42 L2.5,47 L8,42 L13.5,47 L13.5,42 Z" fill="#2a6ad8" stroke="#12305e" stroke-width="1" stroke-linejoin="round"/>')
    save("arrow_icon", 16, 48, body)


def bonus_light():
    """A soft golden sunburst, 200 x 200, turned and pulsed behind the counting coin."""
    defs = ('<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#fff8c0" stop-opacity="0.95"/>'
            '<stop offset="0.35" stop-color="#ffd84a" stop-opacity="0.6"/>'
            '<stop offset="1" stop-color="#ff9a1a" stop-opacity="0"/></radialGradient>')
    rays = []
    for k in range(16):
        a = 2 * math.pi * k / 16
        w = 0.09
        p = [(100, 100), (100 + 98 * math.cos(a - w), 100 + 98 * math.sin(a - w)),
             (100 + 98 * math.cos(a + w), 100 + 98 * math.sin(a + w))]
        rays.append(f'<polygon points="{" ".join(f"{f1(x)},{f1(y)}" for x, y in p)}" fill="#ffe27a" '
                    f'opacity="{0.55 if k % 2 == 0 else 0.3}"/>')
    body = "".join(rays) + '<circle cx="100" cy="100" r="100" fill="url(#glow)"/>'
    save("bonus_light", 200, 200, body, defs)


def bonus_badge():
    """The plate the bonus amount counts up on, 160 x 160: a dark red disc in a gold ring."""
    defs = ('<radialGradient id="plate" cx="0.45" cy="0.35" r="0.7">'
            '<stop offset="0" stop-color="#a8283a"/><stop offset="1" stop-color="#4a0a18"/></radialGradient>'
            '<linearGradient id="ring" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#fff0a8"/><stop offset="0.5" stop-color="#e0a83c"/>'
            '<stop offset="1" stop-color="#8a5514"/></linearGradient>')
    body = ('<circle cx="80" cy="84" r="74" fill="#000" opacity="0.3"/>'
            '<circle cx="80" cy="80" r="74" fill="url(#ring)" stroke="#5a300c" stroke-width="3"/>'
            '<circle cx="80" cy="80" r="62" fill="url(#plate)" stroke="#5a300c" stroke-width="2"/>'
            '<path d="M30,62 Q80,36 130,62" fill="none" stroke="#ffffff" stroke-opacity="0.18" stroke-width="8" '
            'stroke-linecap="round"/>')
    save("bonus_badge", 160, 160, body, defs)


def fire_spot(i, rng):
    """Frame i (1..6) of a fire splash, 100 x 100: a flare that grows, then burns down to embers."""
    t = (i - 1) / 5
    grow = min(1.0, 0.45 + t * 1.3)
    fade = 1.0 if t < 0.6 else 1.0 - (t - 0.6) * 2.0
    parts = []
    for k in range(9):
        a = 2 * math.pi * k / 9 + rng.uniform(-0.2, 0.2)
        ln = (26 + rng.uniform(0, 16)) * grow
        base = 9 * grow
        tip = (50 + ln * math.cos(a), 50 + ln * math.sin(a) - 8 * t)
        l = (50 + base * math.cos(a - 0.5), 50 + base * math.sin(a - 0.5))
        r = (50 + base * math.cos(a + 0.5), 50 + base * math.sin(a + 0.5))
        parts.append(f'<path d="M{f1(l[0])},{f1(l[1])} Q{f1((l[0] + tip[0]) / 2 + 3)},{f1((l[1] + tip[1]) / 2)} '
                     f'{f1(tip[0])},{f1(tip[1])} Q{f1((r[0] + tip[0]) / 2 - 3)},{f1((r[1] + tip[1]) / 2)} '
                     f'{f1(r[0])},{f1(r[1])} Z" fill="#ff6a1a"/>')
    parts.append(f'<circle cx="50" cy="50" r="{f1(18 * grow)}" fill="#ffb02a"/>')
    parts.append(f'<circle cx="50" cy="50" r="{f1(10 * grow)}" fill="#fff0a0"/>')
    for k in range(6):
        a = rng.uniform(0, 2 * math.pi)
        d = (20 + 28 * t) * rng.uniform(0.7, 1.2)
        parts.append(f'<circle cx="{f1(50 + d * math.cos(a))}" cy="{f1(50 + d * math.sin(a) - 10 * t)}" '
                     f'r="{f1(2.5 + rng.uniform(0, 2))}" fill="#ffd35a"/>')
    smoke = f'<circle cx="50" cy="{f1(44 - 20 * t)}" r="{f1(12 + 22 * t)}" fill="#3a3030" opacity="{f1(0.45 * t)}"/>'
    save(f"firespot{i}", 100, 100, smoke + f'<g opacity="{f1(max(fade, 0.1))}">' + "".join(parts) + "</g>")


def burst():
    """What a killed devil bursts into, drawn white and tinted with the devil's skin: a shard, 40 x 24,
    pointing right (its flight), and the ring of the blast at its widest, 260 x 260."""
    defs = ('<radialGradient id="sh" cx="0.65" cy="0.45" r="0.7"><stop offset="0" stop-color="#ffffff"/>'
            '<stop offset="0.7" stop-color="#e6e6e6"/><stop offset="1" stop-color="#b0b0b0"/></radialGradient>')
    body = ('<path d="M2,12 Q14,1 30,3 Q39,7 39,12 Q39,17 30,21 Q14,23 2,12 Z" fill="url(#sh)" stroke="#505050" '
            'stroke-opacity="0.7" stroke-width="1.5"/>'
            '<path d="M16,8 Q26,6 33,9" fill="none" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>')
    save("burst_shard", 40, 24, body, defs)
    defs = ('<radialGradient id="rg"><stop offset="0.55" stop-color="#ffffff" stop-opacity="0"/>'
            '<stop offset="0.8" stop-color="#ffffff" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    save("burst_ring", 260, 260, '<circle cx="130" cy="130" r="130" fill="url(#rg)"/>', defs)


def main():
    os.makedirs(OUT, exist_ok=True)
    arrow_icon()
    burst()
    bonus_light()
    bonus_badge()
    rng = random.Random(7)
    for i in range(1, 7):
        fire_spot(i, rng)


if __name__ == "__main__":
    main()
