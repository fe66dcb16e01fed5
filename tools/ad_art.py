#!/usr/bin/env python3
"""Writes the house advertisements' art: the card's wooden frame, its title ribbon, its close
button, and one picture per promoted mode, drawn from the game's own backgrounds and the heroes'
portraits (which come from the heroes' one design, see heroes.py and archer_art.py).

Pictures are 640 x 260; the frame is 760 x 480 like the card; the ribbon 460 x 64; the close
button 64 x 64. Run after archer_art.py: python3 tools/ad_art.py
"""

import math
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ART = os.path.join(ROOT, "assets", "art")
OUT = os.path.join(ART, "ads")
PIC_W, PIC_H = 640, 260


def write(name, w, h, body, defs=""):
    os.makedirs(OUT, exist_ok=True)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
           + (f"<defs>\n{defs}</defs>\n" if defs else "") + body + "</svg>\n")
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="ascii") as f:
        f.write(svg)


def nested(folder, name, x, y, w, h, view=None, prefix=""):
    """Another art file drawn inside the box (x, y, w, h); its ids get a prefix so that two
    embedded pictures never share a gradient."""
    with open(os.path.join(ART, folder, name + ".svg"), encoding="ascii") as f:
        text = f.read()
    head, body = text.split(">", 1)
    body = body.rsplit("</svg>", 1)[0]
    vb = view or re.search(r'viewBox="([^"]+)"', head).group(1)
    if prefix:
        body = re.sub(r'id="([^"]+)"', rf'id="{prefix}\1"', body)
        body = re.sub(r'url\(#([^)]+)\)', rf'url(#{prefix}\1)', body)
    return (f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="{vb}" '
            f'preserveAspectRatio="xMidYMax meet">\n{body}</svg>\n')


def background(theme):
    # The lower part of the duel's field: sky, scenery, both banks and the river.
    return nested("duel", f"duel_bg{theme}", 0, 0, PIC_W, PIC_H, view="0 65 2300 935",
                  prefix=f"bg{theme}")


def hero(name, x, h, y_bottom=PIC_H - 6):
    w = h * 210 / 232
    return nested("frontpage", f"front_{name}", x - w / 2, y_bottom - h, w, h, prefix=name)


def devil(cx, cy, s, skin, horn):
    """A horned devil rising out of the water: head and shoulders, bright and readable."""
    out = [f'<g transform="translate({cx} {cy}) scale({s})">']
    out.append('<ellipse cx="0" cy="34" rx="40" ry="8" fill="#ffffff" opacity="0.35"/>')
    out.append(f'<path d="M -34,34 C -34,8 -22,-2 0,-2 C 22,-2 34,8 34,34 Z" fill="{skin}" '
               'stroke="#2a0a14" stroke-width="3"/>')
    out.append(f'<path d="M -14,-26 C -26,-34 -30,-48 -24,-60 C -20,-46 -12,-40 -4,-36 Z" fill="{horn}" '
               'stroke="#2a0a14" stroke-width="2.5"/>')
    out.append(f'<path d="M 14,-26 C 26,-34 30,-48 24,-60 C 20,-46 12,-40 4,-36 Z" fill="{horn}" '
               'stroke="#2a0a14" stroke-width="2.5"/>')
    out.append(f'<circle cx="0" cy="-16" r="24" fill="{skin}" stroke="#2a0a14" stroke-width="3"/>')
    out.append('<path d="M -14,-22 L -4,-17 L -14,-13 Z M 14,-22 L 4,-17 L 14,-13 Z" fill="#fff36a" '
               'stroke="#2a0a14" stroke-width="1.5"/>')
    out.append('<path d="M -10,-4 Q 0,4 10,-4" fill="#3a0a12" stroke="#2a0a14" stroke-width="2"/>')
    out.append('<path d="M -7,-3 L -5,2 L -3,-2 Z M 7,-3 L 5,2 L 3,-2 Z" fill="#ffffff"/>')
    out.append("</g>")
    return "".join(out)


def flying_arrow(x0, y0, x1, y1, colour="#ffb020"):
    ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
    ln = math.hypot(x1 - x0, y1 - y0)
    return (f'<g transform="translate({x0} {y0}) rotate({ang:.1f})">'
            f'<path d="M 0,0 L {ln - 60:.0f},-5 L {ln - 60:.0f},5 Z" fill="{colour}" opacity="0.45"/>'
            f'<line x1="{ln - 70:.0f}" y1="0" x2="{ln - 8:.0f}" y2="0" stroke="#3b2410" stroke-width="4"/>'
            f'<path d="M {ln:.0f},0 L {ln - 16:.0f},-7 L {ln - 12:.0f},0 L {ln - 16:.0f},7 Z" fill="#ffe36a" '
            f'stroke="#7a4a16" stroke-width="1.5"/>'
            f'<path d="M {ln - 70:.0f},0 L {ln - 78:.0f},-7 L {ln - 62:.0f},0 L {ln - 78:.0f},7 Z" '
            f'fill="#3f7fe0" stroke="#1a2340" stroke-width="1"/></g>')


def emblem_vs(cx, cy):
    return (f'<g transform="translate({cx} {cy})">'
            '<path d="M 0,-46 L 12,-14 L 46,-14 L 18,6 L 28,40 L 0,20 L -28,40 L -18,6 L -46,-14 '
            'L -12,-14 Z" fill="#f2c14e" stroke="#6b3a12" stroke-width="4" stroke-linejoin="round"/>'
            '<text x="0" y="12" font-family="DejaVu Sans" font-weight="bold" font-size="30" '
            'text-anchor="middle" fill="#7a1a10" stroke="#fff1b8" stroke-width="1">VS</text></g>')


def emblem_globe(cx, cy):
    out = [f'<g transform="translate({cx} {cy})">',
           '<circle r="44" fill="#3a8ae0" stroke="#10305e" stroke-width="4"/>',
           '<path d="M -20,-30 C -6,-36 8,-28 6,-16 C 4,-6 -14,-8 -16,4 C -18,16 -30,8 -36,-4 '
           'C -38,-16 -30,-26 -20,-30 Z M 16,4 C 28,0 38,10 34,22 C 28,34 14,38 10,26 C 8,16 8,8 16,4 Z" '
           'fill="#5ec46a" stroke="#1e5a2a" stroke-width="2"/>']
    for ry in (16, 32):
        out.append(f'<ellipse rx="44" ry="{ry}" fill="none" stroke="#d8ecff" stroke-width="1.5" opacity="0.7"/>')
    out.append('<ellipse rx="18" ry="44" fill="none" stroke="#d8ecff" stroke-width="1.5" opacity="0.7"/>')
    out.append('<circle r="44" fill="none" stroke="#f2c14e" stroke-width="3"/></g>')
    return "".join(out)


def emblem_wifi(cx, cy):
    out = [f'<g transform="translate({cx} {cy})">',
           '<circle r="46" fill="#2a1a3a" stroke="#f2c14e" stroke-width="4"/>']
    for r in (14, 26, 38):
        out.append(f'<path d="M {-r * 0.8:.1f},{14 - r * 0.6:.1f} A {r} {r} 0 0 1 {r * 0.8:.1f},'
                   f'{14 - r * 0.6:.1f}" fill="none" stroke="#7fd7ff" stroke-width="7" stroke-linecap="round"/>')
    out.append('<circle cx="0" cy="18" r="6" fill="#7fd7ff"/></g>')
    return "".join(out)


def sparkle(x, y, r, colour="#fff6c0"):
    return (f'<path d="M {x},{y - r} L {x + r * 0.25},{y - r * 0.25} L {x + r},{y} '
            f'L {x + r * 0.25},{y + r * 0.25} L {x},{y + r} L {x - r * 0.25},{y + r * 0.25} '
            f'L {x - r},{y} L {x - r * 0.25},{y - r * 0.25} Z" fill="{colour}"/>')


def pictures():
    # Archery: Tovin alone on the snowy bank, devils rising from the river, an arrow in flight.
    s = background(4)
    s += devil(262, 226, 0.5, "#d8324a", "#f2e2b8")
    s += devil(330, 206, 0.62, "#7a3ad0", "#ffd36a")
    s += devil(402, 228, 0.52, "#2f9a5a", "#f2e2b8")
    s += flying_arrow(190, 118, 312, 160)
    s += hero("tovin", 110, 210)
    write("ad_archery", PIC_W, PIC_H, s)

    # The duel on one screen: the two heroes face each other across the river.
    s = background(0) + hero("tovin", 120, 210) + hero("murak", 520, 210) + emblem_vs(320, 120)
    write("ad_duel", PIC_W, PIC_H, s)

    # Online: the heroes across the world.
    s = background(6) + hero("tovin", 120, 210) + hero("murak", 520, 210) + emblem_globe(320, 118)
    for x, y, r in ((250, 60, 7), (392, 74, 5), (300, 190, 4), (360, 40, 4)):
        s += sparkle(x, y, r)
    write("ad_online", PIC_W, PIC_H, s)

    # Local network: the heroes a room apart.
    s = background(2) + hero("tovin", 120, 210) + hero("murak", 520, 210) + emblem_wifi(320, 118)
    write("ad_network", PIC_W, PIC_H, s)


def frame():
    defs = ('<linearGradient id="wood" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#9a5b2a"/>'
            '<stop offset="0.5" stop-color="#6e3b18"/><stop offset="1" stop-color="#4a250d"/></linearGradient>\n'
            '<radialGradient id="parch" cx="0.5" cy="0.45" r="0.75"><stop offset="0" stop-color="#fff4d6"/>'
            '<stop offset="0.7" stop-color="#f5dfb0"/><stop offset="1" stop-color="#e2c085"/></radialGradient>\n'
            '<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff0b0"/>'
            '<stop offset="0.5" stop-color="#e0a83c"/><stop offset="1" stop-color="#8a5514"/></linearGradient>\n')
    s = ('<rect x="2" y="2" width="756" height="476" rx="26" fill="url(#wood)" stroke="#2e1606" stroke-width="4"/>\n'
         '<rect x="16" y="16" width="728" height="448" rx="18" fill="url(#parch)" stroke="#6b3a12" stroke-width="3"/>\n'
         '<rect x="22" y="22" width="716" height="436" rx="14" fill="none" stroke="url(#gold)" stroke-width="3"/>\n')
    # Rivets in three corners; the fourth holds the close button.
    for x, y in ((30, 30), (30, 450), (730, 450)):
        s += (f'<circle cx="{x}" cy="{y}" r="7" fill="url(#gold)" stroke="#5a3210" stroke-width="2"/>'
              f'<circle cx="{x - 2}" cy="{y - 2}" r="2" fill="#fff6d0"/>\n')
    # The picture's gold mount: a picture of 640 x 260 sits at (60, 70).
    s += '<rect x="52" y="62" width="656" height="276" rx="8" fill="url(#gold)" stroke="#5a3210" stroke-width="3"/>\n'
    s += '<rect x="58" y="68" width="644" height="264" rx="4" fill="#2a1a10"/>\n'
    write("ad_card_frame", 760, 480, s, defs)

    defs = ('<linearGradient id="rib" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#e0553f"/>'
            '<stop offset="1" stop-color="#8a1a14"/></linearGradient>\n')
    s = ('<path d="M 40,16 L 4,16 L 22,38 L 4,60 L 56,60 Z" fill="#6a1a10" stroke="#3a0c06" stroke-width="3"/>\n'
         '<path d="M 420,16 L 456,16 L 438,38 L 456,60 L 404,60 Z" fill="#6a1a10" stroke="#3a0c06" stroke-width="3"/>\n'
         '<path d="M 36,6 Q 230,0 424,6 L 424,54 Q 230,48 36,54 Z" fill="url(#rib)" stroke="#3a0c06" stroke-width="3"/>\n'
         '<path d="M 44,12 Q 230,6 416,12" fill="none" stroke="#ffd2b8" stroke-width="2" opacity="0.6"/>\n')
    write("ad_ribbon", 460, 64, s, defs)

    defs = ('<radialGradient id="red" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#ff8a6a"/>'
            '<stop offset="1" stop-color="#a82a20"/></radialGradient>\n')
    s = ('<circle cx="32" cy="34" r="28" fill="#000" opacity="0.3"/>\n'
         '<circle cx="32" cy="32" r="28" fill="url(#red)" stroke="#f2c14e" stroke-width="4"/>\n'
         '<circle cx="32" cy="32" r="23" fill="none" stroke="#5a1010" stroke-width="1.5" opacity="0.6"/>\n'
         '<path d="M 21,21 L 43,43 M 43,21 L 21,43" stroke="#4e0e0c" stroke-width="9" stroke-linecap="round"/>\n'
         '<path d="M 21,21 L 43,43 M 43,21 L 21,43" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>\n')
    write("ad_close", 64, 64, s, defs)


if __name__ == "__main__":
    frame()
    pictures()
