import os, math, random
from ui import lg, rg, star

OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                   "assets", "art", "duel")
os.makedirs(OUT, exist_ok=True)


def save(name, w, h, body, defs="", vb=None):
    vb = vb or f"0 0 {w} {h}"
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{vb}">\n'
           + (f"<defs>\n{defs}\n</defs>\n" if defs else "") + body + "\n</svg>\n")
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg)


# Field geometry in viewBox px: world x -> (x+11.5)*100, world y -> (5-y)*100
BANK_TOP = 870     # world y -3.7
WATER_TOP = 930    # world y -4.3
LEFT_EDGE = 720    # world x -4.3
RIGHT_EDGE = 1580  # world x +4.3
VW, VH = 2300, 1000
# Painted beyond the 16:9 field, above and below, for taller screens (4:3 shows 1.7 units more each
# way, 5:4 2.1): more sky over it, the riverbed and the banks' earth under it.
EXT = 220
# What the extension is painted with, noted by sky(), water() and banks() for bg().
THEME = {}


def f1(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def ridge(y0, amp, seed, color, step=90, bottom=945, x0=-50, x1=2350, extra=""):
    r = random.Random(seed)
    pts = []
    x = x0
    while x <= x1 + step:
        pts.append((x, y0 - r.random() * amp))
        x += step
    d = f"M{x0},{bottom} L{f1(pts[0][0])},{f1(pts[0][1])}"
    for i in range(1, len(pts) - 1):
        mx = (pts[i][0] + pts[i + 1][0]) / 2
        my = (pts[i][1] + pts[i + 1][1]) / 2
        d += f" Q{f1(pts[i][0])},{f1(pts[i][1])} {f1(mx)},{f1(my)}"
    d += f" L{x1},{bottom} Z"
    return f'<path d="{d}" fill="{color}"{extra}/>'


def peaks(base, heights, color, snow=None, seed=1, bottom=945):
    """Sharp mountain range; heights is a list of (x, peak_y)."""
    d = f"M-50,{bottom} L-50,{base}"
    caps = ""
    for (x, y) in heights:
        d += f" L{x-120},{base - (base - y) * 0.25:.0f} L{x},{y} L{x+120},{base - (base - y) * 0.3:.0f}"
        if snow:
            h = base - y
            sx = h * 0.45
            caps += (f'<path d="M{x},{y} L{x+sx*0.55:.0f},{y+h*0.22:.0f} L{x+sx*0.25:.0f},{y+h*0.18:.0f} '
                     f'L{x:.0f},{y+h*0.27:.0f} L{x-sx*0.3:.0f},{y+h*0.17:.0f} L{x-sx*0.55:.0f},{y+h*0.24:.0f} Z" fill="{snow}"/>')
    d += f" L2350,{base} L2350,{bottom} Z"
    return f'<path d="{d}" fill="{color}" stroke-linejoin="round"/>' + caps


def tower(x, base, h, w, color):
    t = base - h
    d = (f'M{x-w*0.5:.0f},{base-h*0.26:.0f} C{x-w*0.55:.0f},{t+h*0.3:.0f} {x-w*0.25:.0f},{t+h*0.12:.0f} {x:.0f},{t+h*0.08:.0f} '
         f'C{x+w*0.25:.0f},{t+h*0.12:.0f} {x+w*0.55:.0f},{t+h*0.3:.0f} {x+w*0.5:.0f},{base-h*0.26:.0f} Z')
    ribs = "".join(f'<path d="M{x-w*0.6:.0f},{base-h*(0.3+k*0.09):.0f} H{x+w*0.6:.0f}"/>' for k in range(6))
    cid = f"tw{len(GLOWS)}"
    GLOWS.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath>')
    return (f'<path d="{d}" fill="{color}"/>'
            f'<g clip-path="url(#{cid})" stroke="#ffffff" stroke-opacity="0.09" stroke-width="{max(2, h*0.018):.1f}">{ribs}</g>'
            f'<ellipse cx="{x:.0f}" cy="{t+h*0.08:.0f}" rx="{w*0.22:.0f}" ry="{h*0.025:.1f}" fill="{color}"/>'
            f'<path d="M{x-w*0.06:.1f},{t+h*0.07:.0f} L{x:.0f},{t:.0f} L{x+w*0.06:.1f},{t+h*0.07:.0f} Z" fill="{color}"/>')


def shikhara(x, base, h, color, lit=None):
    """Curved temple tower with a porch; x is the centre, base the ground line."""
    w = h * 0.42
    t = base - h
    s = tower(x - w * 0.42, base - h * 0.1, h * 0.55, w * 0.6, color) + tower(x + w * 0.42, base - h * 0.1, h * 0.55, w * 0.6, color)
    s += (f'<g fill="{color}">'
         f'<rect x="{x-w*0.75:.0f}" y="{base-h*0.28:.0f}" width="{w*1.5:.0f}" height="{h*0.28:.0f}"/>'
         f'<path d="M{x-w*1.25:.0f},{base:.0f} L{x-w*1.25:.0f},{base-h*0.14:.0f} L{x-w*0.9:.0f},{base-h*0.24:.0f} '
         f'L{x-w*0.55:.0f},{base-h*0.14:.0f} L{x-w*0.55:.0f},{base:.0f} Z"/>'
         f'<path d="M{x+w*1.25:.0f},{base:.0f} L{x+w*1.25:.0f},{base-h*0.14:.0f} L{x+w*0.9:.0f},{base-h*0.24:.0f} '
         f'L{x+w*0.55:.0f},{base-h*0.14:.0f} L{x+w*0.55:.0f},{base:.0f} Z"/>'
         f'<rect x="{x-w*1.3:.0f}" y="{base-h*0.03:.0f}" width="{w*2.6:.0f}" height="{h*0.05:.0f}"/>'
         '</g>')
    s += tower(x, base, h, w, color)
    if lit:
        s += (f'<path d="M{x-w*0.15:.1f},{base:.0f} V{base-h*0.14:.0f} Q{x:.0f},{base-h*0.2:.0f} {x+w*0.15:.1f},{base-h*0.14:.0f} V{base:.0f} Z" fill="{lit}"/>'
              f'<rect x="{x-w*0.98:.0f}" y="{base-h*0.11:.0f}" width="{w*0.14:.1f}" height="{h*0.06:.0f}" fill="{lit}"/>'
              f'<rect x="{x+w*0.84:.0f}" y="{base-h*0.11:.0f}" width="{w*0.14:.1f}" height="{h*0.06:.0f}" fill="{lit}"/>')
    return s


def stupa(x, base, h, color, broken=False):
    r = h * 0.32
    s = (f'<g fill="{color}">'
         f'<rect x="{x-r*1.25:.0f}" y="{base-h*0.12:.0f}" width="{r*2.5:.0f}" height="{h*0.12:.0f}"/>'
         f'<path d="M{x-r:.0f},{base-h*0.12:.0f} A{r:.0f},{r:.0f} 0 0 1 {x+r:.0f},{base-h*0.12:.0f} Z"/>'
         f'<rect x="{x-r*0.3:.0f}" y="{base-h*0.12-r-h*0.08:.0f}" width="{r*0.6:.0f}" height="{h*0.09:.0f}"/>')
    if not broken:
        s += f'<path d="M{x-r*0.18:.0f},{base-h*0.12-r-h*0.07:.0f} L{x:.0f},{base-h:.0f} L{x+r*0.18:.0f},{base-h*0.12-r-h*0.07:.0f} Z"/>'
    return s + "</g>"


def palm(x, base, h, color, lean=1):
    tx, ty = x + lean * h * 0.18, base - h
    s = f'<path d="M{x-5},{base} Q{x+lean*h*0.02},{base-h*0.5} {tx-3},{ty} L{tx+3},{ty} Q{x+lean*h*0.06},{base-h*0.5} {x+5},{base} Z" fill="{color}"/>'
    for a in (-160, -130, -100, -60, -30, -5, 20):
        ra = math.radians(a)
        ex, ey = tx + math.cos(ra) * h * 0.38, ty + math.sin(ra) * h * 0.2 + h * 0.1
        mx, my = tx + math.cos(ra) * h * 0.2, ty + math.sin(ra) * h * 0.25 - h * 0.03
        s += f'<path d="M{tx:.0f},{ty:.0f} Q{mx:.0f},{my:.0f} {ex:.0f},{ey:.0f} Q{mx:.0f},{my+h*0.12:.0f} {tx:.0f},{ty+8:.0f} Z" fill="{color}"/>'
    return s


def pine(x, base, h, color, snow=None):
    w = h * 0.36
    s = f'<rect x="{x-h*0.025:.1f}" y="{base-h*0.15:.0f}" width="{h*0.05:.1f}" height="{h*0.15:.0f}" fill="{color}"/>'
    for i in range(3):
        tb = base - h * 0.1 - i * h * 0.26
        tw = w * (1 - i * 0.25)
        tt = tb - h * 0.42
        s += f'<path d="M{x-tw:.0f},{tb:.0f} L{x:.0f},{tt:.0f} L{x+tw:.0f},{tb:.0f} Z" fill="{color}"/>'
        if snow:
            s += (f'<path d="M{x-tw*0.45:.0f},{tt+h*0.2:.0f} L{x:.0f},{tt:.0f} L{x+tw*0.45:.0f},{tt+h*0.2:.0f} '
                  f'L{x+tw*0.15:.0f},{tt+h*0.15:.0f} L{x:.0f},{tt+h*0.2:.0f} L{x-tw*0.2:.0f},{tt+h*0.15:.0f} Z" fill="{snow}"/>')
    return s


def cloud(x, y, s, color, op=1.0):
    return (f'<g fill="{color}" opacity="{op}">'
            f'<ellipse cx="{x}" cy="{y}" rx="{110*s:.0f}" ry="{28*s:.0f}"/>'
            f'<ellipse cx="{x-45*s:.0f}" cy="{y-14*s:.0f}" rx="{50*s:.0f}" ry="{30*s:.0f}"/>'
            f'<ellipse cx="{x+25*s:.0f}" cy="{y-24*s:.0f}" rx="{58*s:.0f}" ry="{38*s:.0f}"/>'
            '</g>')


def stars(n, seed, ymax, color="#fff"):
    r = random.Random(seed)
    out = f'<g fill="{color}">'
    for _ in range(n):
        x, y = r.uniform(0, VW), r.uniform(0, ymax) ** 1.0
        rad = r.choice((1.2, 1.6, 2, 2.6, 3.4))
        op = r.uniform(0.4, 1)
        out += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rad}" opacity="{op:.2f}"/>'
    return out + "</g>"


def banks(top, grass, earth1, earth2, stone, edge_dark, grass_hi=None, snow=False):
    """The two banks; their flat tops sit exactly on BANK_TOP so the scene's colliders match."""
    THEME.update(banks=(earth2, stone, edge_dark))
    defs = lg("earth", [(0, earth1), (1, earth2)])
    r = random.Random(7)
    pebbles = ""
    for side in (0, 1):
        for _ in range(16):
            x = r.uniform(20, 700)
            x = x if side == 0 else VW - x
            y = r.uniform(900, 990)
            rx, ry = r.uniform(10, 26), r.uniform(6, 12)
            pebbles += f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rx:.0f}" ry="{ry:.0f}" fill="{stone}" opacity="0.55"/>'
    L = (f'<path d="M-2,{BANK_TOP} H{LEFT_EDGE} L{LEFT_EDGE+4},{WATER_TOP} L{LEFT_EDGE+14},1002 H-2 Z" fill="url(#earth)"/>'
         f'<path d="M{LEFT_EDGE-16},{BANK_TOP+18} L{LEFT_EDGE},{BANK_TOP} L{LEFT_EDGE+4},{WATER_TOP} L{LEFT_EDGE+14},1002 '
         f'L{LEFT_EDGE-20},1002 Z" fill="{edge_dark}" opacity="0.55"/>')
    R = (f'<path d="M2302,{BANK_TOP} H{RIGHT_EDGE} L{RIGHT_EDGE-4},{WATER_TOP} L{RIGHT_EDGE-14},1002 H2302 Z" fill="url(#earth)"/>'
         f'<path d="M{RIGHT_EDGE+16},{BANK_TOP+18} L{RIGHT_EDGE},{BANK_TOP} L{RIGHT_EDGE-4},{WATER_TOP} L{RIGHT_EDGE-14},1002 '
         f'L{RIGHT_EDGE+20},1002 Z" fill="{edge_dark}" opacity="0.55"/>')
    # grass / snow cap with a wavy lower edge, top edge flat on BANK_TOP
    cap = ""
    for (a, b, sgn) in ((-2, LEFT_EDGE, 1), (RIGHT_EDGE, 2302, 1)):
        d = f"M{a},{BANK_TOP} H{b} V{BANK_TOP+10}"
        x = b
        i = 0
        while x > a:
            nx = max(a, x - 40)
            d += f" Q{(x+nx)/2:.0f},{BANK_TOP + (24 if i % 2 == 0 else 14)} {nx:.0f},{BANK_TOP+12}"
            x = nx
            i += 1
        d += " Z"
        cap += f'<path d="{d}" fill="{grass}"/>'
        cap += f'<rect x="{a}" y="{BANK_TOP}" width="{b-a}" height="4" fill="{grass_hi or top}"/>'
    return defs, L + R + pebbles + cap


def water(top_col, mid_col, deep_col, hi_col, sparkle_x=None, sparkle_col="#fff"):
    THEME.update(water=(top_col, mid_col, deep_col, hi_col))
    defs = lg("water", [(0, top_col), (0.25, mid_col), (1, deep_col)])
    s = f'<rect x="{LEFT_EDGE-20}" y="{WATER_TOP}" width="{RIGHT_EDGE-LEFT_EDGE+40}" height="{VH-WATER_TOP+2}" fill="url(#water)"/>'
    s += f'<rect x="{LEFT_EDGE-20}" y="{WATER_TOP}" width="{RIGHT_EDGE-LEFT_EDGE+40}" height="3" fill="{hi_col}" opacity="0.8"/>'
    r = random.Random(3)
    for _ in range(14):
        x = r.uniform(LEFT_EDGE + 30, RIGHT_EDGE - 90)
        y = r.uniform(WATER_TOP + 10, VH - 8)
        w = r.uniform(30, 80)
        s += f'<rect x="{x:.0f}" y="{y:.0f}" width="{w:.0f}" height="2.5" rx="1.2" fill="{hi_col}" opacity="0.45"/>'
    if sparkle_x is not None:
        for i in range(6):
            y = WATER_TOP + 8 + i * 10
            w = 140 - i * 16
            s += f'<rect x="{sparkle_x - w/2:.0f}" y="{y}" width="{w:.0f}" height="4" rx="2" fill="{sparkle_col}" opacity="{0.7 - i*0.08:.2f}"/>'
    return defs, s


def far_shore(color):
    # dark strip where the distant land meets the river, so the water does not float
    return f'<rect x="{LEFT_EDGE-30}" y="{WATER_TOP-14}" width="{RIGHT_EDGE-LEFT_EDGE+60}" height="20" fill="{color}"/>'


GLOWS = []


def glow(cx, cy, r, color, op=0.5):
    """Soft round glow; its gradient is collected into GLOWS and emitted by bg()."""
    gid = f"gl{len(GLOWS)}"
    GLOWS.append(f'<radialGradient id="{gid}"><stop offset="0" stop-color="{color}" stop-opacity="{op}"/>'
                 f'<stop offset="1" stop-color="{color}" stop-opacity="0"/></radialGradient>')
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#{gid})"/>'


def shade(color, f):
    """The colour darkened to the fraction f of its brightness."""
    c = color.lstrip("#")
    return "#" + "".join(f"{int(int(c[i:i+2], 16) * f):02x}" for i in (0, 2, 4))


def extension():
    """The sky above the field and the ground below it, EXT px each way; the field keeps its
    coordinates. Returns (defs, drawn under the field, the deep water and the banks' earth below it)."""
    top_col, mid_col, deep_col, hi_col = THEME["water"]
    earth, stone, edge_dark = THEME["banks"]
    defs = (lg("xwater", [(0, deep_col), (1, shade(deep_col, 0.45))]) +
            lg("xearth", [(0, earth), (1, shade(earth, 0.5))]))
    under = f'<rect x="-2" y="{-EXT - 2}" width="{VW + 4}" height="{EXT + 4}" fill="{THEME["sky"]}"/>'
    bottom = VH + EXT
    over = (f'<rect x="{LEFT_EDGE - 20}" y="{VH - 2}" width="{RIGHT_EDGE - LEFT_EDGE + 40}" height="{EXT + 4}" '
            f'fill="url(#xwater)"/>')
    r = random.Random(11)
    # light in the deep water, fading with depth, and the riverbed's stones at the bottom
    for _ in range(10):
        x, y = r.uniform(LEFT_EDGE + 40, RIGHT_EDGE - 120), r.uniform(VH + 10, VH + EXT * 0.6)
        over += (f'<rect x="{x:.0f}" y="{y:.0f}" width="{r.uniform(40, 110):.0f}" height="3" rx="1.5" fill="{hi_col}" '
                 f'opacity="{0.28 * (1 - (y - VH) / EXT):.2f}"/>')
    for _ in range(22):
        x = r.uniform(LEFT_EDGE, RIGHT_EDGE)
        y = r.uniform(bottom - 70, bottom)
        over += (f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{r.uniform(18, 46):.0f}" ry="{r.uniform(8, 18):.0f}" '
                 f'fill="{shade(deep_col, 0.3)}" opacity="0.6"/>')
    earth_below = ""
    for side in (0, 1):
        if side == 0:
            d = f"M-2,{VH - 2} H{LEFT_EDGE + 14} L{LEFT_EDGE + 22},{bottom + 2} H-2 Z"
            edge = f"M{LEFT_EDGE - 20},{VH - 2} H{LEFT_EDGE + 14} L{LEFT_EDGE + 22},{bottom + 2} H{LEFT_EDGE - 14} Z"
            x0, x1 = 10, LEFT_EDGE - 20
        else:
            d = f"M{VW + 2},{VH - 2} H{RIGHT_EDGE - 14} L{RIGHT_EDGE - 22},{bottom + 2} H{VW + 2} Z"
            edge = f"M{RIGHT_EDGE + 20},{VH - 2} H{RIGHT_EDGE - 14} L{RIGHT_EDGE - 22},{bottom + 2} H{RIGHT_EDGE + 14} Z"
            x0, x1 = RIGHT_EDGE + 20, VW - 10
        earth_below += f'<path d="{d}" fill="url(#xearth)"/><path d="{edge}" fill="{edge_dark}" opacity="0.55"/>'
        # layers of earth, and stones set in them
        for k, y in enumerate(range(VH + 40, bottom, 60)):
            wave = " ".join(f"Q{x0 + (i + 0.5) * (x1 - x0) / 8:.0f},{y + (6 if (i + k) % 2 else -6)} "
                            f"{x0 + (i + 1) * (x1 - x0) / 8:.0f},{y}" for i in range(8))
            earth_below += f'<path d="M{x0},{y} {wave}" fill="none" stroke="{edge_dark}" stroke-opacity="0.3" stroke-width="3"/>'
        for _ in range(14):
            x, y = r.uniform(x0 + 10, x1 - 10), r.uniform(VH + 10, bottom - 10)
            earth_below += (f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{r.uniform(10, 28):.0f}" ry="{r.uniform(6, 13):.0f}" '
                     f'fill="{stone}" opacity="0.5"/>')
    return defs, under, over, earth_below


# The river's face, which the archery game draws over its devils so that they rise out of the water:
# the river from just above its surface (floating lamps and all) to the bottom of the extension, a
# little see-through. World size 9 x 3.1, centred at (0, -5.65).
FRONT_TOP = WATER_TOP - 20
FRONT_LEFT, FRONT_W = LEFT_EDGE - 20, RIGHT_EDGE - LEFT_EDGE + 40


def bg(n, defs, body, water_defs, water_body):
    defs += "".join(GLOWS)
    GLOWS.clear()
    xdefs, under, water_below, earth_below = extension()
    THEME.clear()
    save(f"duel_bg{n}", 1150, 500 + EXT, under + body + water_below + earth_below, defs + xdefs,
         vb=f"0 {-EXT} 2300 {1000 + 2 * EXT}")
    front_h = VH + EXT - FRONT_TOP
    # only where the water shows between the banks' cliffs
    clip = (f'<clipPath id="between"><path d="M{LEFT_EDGE + 3},{FRONT_TOP} H{RIGHT_EDGE - 3} L{RIGHT_EDGE - 4},{WATER_TOP} '
            f'L{RIGHT_EDGE - 14},{VH + 2} L{RIGHT_EDGE - 22},{VH + EXT} H{LEFT_EDGE + 22} L{LEFT_EDGE + 14},{VH + 2} '
            f'L{LEFT_EDGE + 4},{WATER_TOP} Z"/></clipPath>')
    save(f"river_front{n}", FRONT_W // 2, front_h // 2,
         f'<g clip-path="url(#between)" opacity="0.82">{water_body}{water_below}</g>', water_defs + xdefs + clip,
         vb=f"{FRONT_LEFT} {FRONT_TOP} {FRONT_W} {front_h}")


def sky(stops):
    THEME.update(sky=stops[0][1])
    return lg("sky", stops), f'<rect width="{VW}" height="{VH}" fill="url(#sky)"/>'


# ---------------------------------------------------------------- 0 golden sunset with temples
d, s = sky([(0, "#2e1a4d"), (0.32, "#8d3a6c"), (0.58, "#e4653d"), (0.8, "#f8a843"), (0.93, "#ffd98a")])
d += rg("sun", [(0, "#fffbe0"), (0.6, "#ffe08a"), (1, "#ffb347")])
s += glow(1150, 700, 520, "#fff0b0", 0.55)
s += '<circle cx="1150" cy="720" r="170" fill="url(#sun)"/>'
s += cloud(420, 260, 1.6, "#f2a07a", 0.55) + cloud(1850, 200, 1.9, "#f09a7e", 0.5) + cloud(1150, 430, 1.2, "#ffc890", 0.5)
s += '<ellipse cx="450" cy="336" rx="360" ry="7" fill="#ffc08a" opacity="0.45"/><ellipse cx="620" cy="356" rx="200" ry="5" fill="#ffc08a" opacity="0.35"/>'
s += '<ellipse cx="1820" cy="384" rx="330" ry="6" fill="#ffc08a" opacity="0.45"/><ellipse cx="1700" cy="402" rx="180" ry="4" fill="#ffc08a" opacity="0.35"/>'
s += ridge(760, 120, 11, "#b14e5e", step=140)
s += ridge(820, 70, 12, "#80344f", step=110)
T = "#4d1d3c"
s += shikhara(330, 830, 330, T) + shikhara(560, 840, 200, T) + stupa(120, 840, 180, T)
s += shikhara(1960, 830, 360, T) + stupa(2200, 840, 200, T) + shikhara(1760, 840, 190, T)
s += shikhara(1150, 880, 150, "#6b2a45") + stupa(960, 890, 90, "#6b2a45") + stupa(1340, 890, 90, "#6b2a45")
s += palm(770, 930, 230, T, -1) + palm(1530, 930, 250, T, 1) + palm(860, 930, 160, T, 1)
s += far_shore("#3a1530")
wd, ws = water("#ffc070", "#c46a5a", "#2b3f5e", "#ffe2a8", sparkle_x=1150, sparkle_col="#fff0b8")
bd, bs = banks("#e6c06a", "#7d9a33", "#9a6433", "#5a3519", "#c08a5a", "#2e1a0c", "#b8c860")
bg(0, d + wd + bd, s + ws + bs, wd, ws)

# ---------------------------------------------------------------- 1 moonlit night
d, s = sky([(0, "#03061c"), (0.45, "#0f1d4a"), (0.8, "#26407a"), (0.93, "#3c5c95")])
d += rg("moon", [(0, "#fffef0"), (0.8, "#efeac8"), (1, "#d8d0a8")])
s += stars(170, 5, 700)
s += glow(1250, 240, 330, "#c8d8ff", 0.5)
s += '<circle cx="1250" cy="240" r="95" fill="url(#moon)"/>'
s += ('<g fill="#cfc6a0" opacity="0.6"><circle cx="1215" cy="215" r="18"/><circle cx="1282" cy="270" r="13"/>'
      '<circle cx="1270" cy="205" r="9"/><circle cx="1220" cy="275" r="8"/></g>')
s += cloud(700, 330, 1.3, "#3a4f86", 0.6) + cloud(1750, 420, 1.5, "#34497e", 0.55)
s += ridge(740, 140, 21, "#1d2d5c", step=160)
s += ridge(810, 80, 22, "#14204a", step=110)
T = "#0a1030"
s += shikhara(300, 840, 300, T, lit="#ffc860") + stupa(520, 845, 170, T)
s += shikhara(2000, 840, 320, T, lit="#ffc860") + stupa(1790, 845, 150, T)
for (x, h) in ((90, 230), (170, 180), (2220, 220), (2140, 170), (820, 170), (1480, 190), (1540, 140)):
    s += pine(x, 935 if 700 < x < 1600 else 870, h, T)
s += far_shore("#080d26")
wd, ws = water("#5a78b8", "#1c3264", "#0a1430", "#9fb8f0", sparkle_x=1250, sparkle_col="#f6f2d2")
bd, bs = banks("#5a7090", "#35506a", "#2c3552", "#141a30", "#4a5878", "#05070f", "#6a86a8")
bg(1, d + wd + bd, s + ws + bs, wd, ws)

# ---------------------------------------------------------------- 2 misty dawn forest
d, s = sky([(0, "#f3c9c0"), (0.35, "#fbe0c8"), (0.65, "#f4eedc"), (0.9, "#d6e8df")])
s += glow(980, 430, 300, "#fff6e4", 0.9) + '<circle cx="980" cy="430" r="90" fill="#fffaf0" opacity="0.9"/>'
s += cloud(400, 220, 1.8, "#ffffff", 0.45) + cloud(1700, 280, 2.2, "#ffffff", 0.4)
s += ridge(640, 130, 31, "#c6d4cc", step=170)
r = random.Random(2)
for layer, (base, hmin, hmax, col, count) in enumerate(((740, 120, 200, "#a7bfb3", 34), (820, 160, 260, "#7e9e8f", 26),
                                                        (905, 200, 330, "#4f7564", 20))):
    g = ""
    for i in range(count):
        x = (i + r.uniform(-0.3, 0.3)) * VW / (count - 1)
        if layer == 2 and 560 < x < 1740 and r.random() < 0.6:
            continue
        g += pine(x, base, r.uniform(hmin, hmax), col)
    s += g
    s += f'<rect x="0" y="{base-70}" width="{VW}" height="90" fill="#ffffff" opacity="0.32"/>'
    s += f'<rect x="0" y="{base-25}" width="{VW}" height="45" fill="#ffffff" opacity="0.25"/>'
s += ridge(915, 25, 33, "#4a6e5c", step=80)
s += far_shore("#3d5e4e")
s += '<rect x="0" y="700" width="2300" height="240" fill="#ffffff" opacity="0.12"/>'
wd, ws = water("#e4f0ea", "#8fb7b0", "#2f5c5e", "#ffffff", sparkle_x=980, sparkle_col="#fffaf0")
bd, bs = banks("#a8d86a", "#5fa23e", "#6b4e2c", "#3a2a16", "#8a7454", "#1c140a", "#b4e07a")
bg(2, d + wd + bd, s + ws + bs, wd, ws)

# ---------------------------------------------------------------- 3 desert fort
d, s = sky([(0, "#3d8fd8"), (0.45, "#8fcaf0"), (0.75, "#d9ecf2"), (0.92, "#fbe3a8")])
s += glow(420, 190, 260, "#fffbe0", 0.8) + '<circle cx="420" cy="190" r="70" fill="#fffdf0"/>'
s += cloud(1300, 200, 1.4, "#ffffff", 0.7) + cloud(1900, 320, 1.1, "#ffffff", 0.6)
s += ridge(760, 90, 41, "#f0c88a", step=260)
F, Fs, Fd = "#d49150", "#b06c35", "#6a3a1a"
# fort on a rocky hill, right of centre
s += '<path d="M1080,930 L1160,720 L1300,690 L1700,700 L1820,760 L1900,930 Z" fill="#b8763e"/>'
s += f'<rect x="1200" y="560" width="560" height="150" fill="{F}"/>'
crn = "".join(f'<rect x="{1200 + i*40}" y="540" width="24" height="22" fill="{F}"/>' for i in range(14))
s += crn
for (tx, tw, th) in ((1190, 90, 240), (1420, 110, 300), (1690, 90, 250)):
    top = 710 - th
    s += (f'<rect x="{tx}" y="{top}" width="{tw}" height="{th}" fill="{F}"/>'
          f'<rect x="{tx+tw*0.6:.0f}" y="{top}" width="{tw*0.4:.0f}" height="{th}" fill="{Fs}"/>'
          f'<path d="M{tx-10},{top} H{tx+tw+10} L{tx+tw},{top-20} H{tx} Z" fill="{Fs}"/>'
          f'<path d="M{tx+tw*0.15:.0f},{top-20} Q{tx+tw/2:.0f},{top-90} {tx+tw*0.85:.0f},{top-20} Z" fill="{F}"/>'
          f'<rect x="{tx+tw/2-2:.0f}" y="{top-110}" width="4" height="24" fill="{Fd}"/>'
          f'<path d="M{tx+tw/2+2:.0f},{top-110} l26,8 l-26,8 Z" fill="#d8402a"/>')
    for k in range(3):
        wy = top + 40 + k * 60
        s += f'<path d="M{tx+tw/2-9:.0f},{wy+26} V{wy+8} Q{tx+tw/2:.0f},{wy-4} {tx+tw/2+9:.0f},{wy+8} V{wy+26} Z" fill="{Fd}"/>'
for k in range(6):
    wx = 1300 + k * 70
    if 1410 < wx < 1540:
        continue
    s += f'<path d="M{wx},{680} V{640} Q{wx+10},{626} {wx+20},{640} V{680} Z" fill="{Fd}"/>'
s += f'<path d="M1455,710 V650 Q1475,625 1495,650 V710 Z" fill="{Fd}"/>'
s += ridge(850, 60, 42, "#e7b06a", step=200)
s += ridge(900, 30, 43, "#d99a52", step=150)
s += palm(800, 930, 210, "#4f6a2a", -1) + palm(880, 930, 150, "#5b7a30", 1) + palm(1560, 930, 180, "#4f6a2a", 1)
s += '<g fill="#5b7a30"><path d="M200,870 v-90 a12,12 0 0 1 24,0 v90 Z M190,820 h-20 v-30 a9,9 0 0 1 18,0 v14 h14 v16 Z"/>'
s += '<path d="M2080,870 v-110 a13,13 0 0 1 26,0 v110 Z M2106,800 h22 v-34 a9,9 0 0 1 18,0 v50 h-40 Z"/></g>'
s += far_shore("#b8803e")
wd, ws = water("#bff0e8", "#4cc0b8", "#1e6f80", "#e8fffb")
bd, bs = banks("#f6d69a", "#c27e40", "#b06a32", "#6e3c18", "#d8965a", "#3e220c", "#f2cf8e")
bg(3, d + wd + bd, s + ws + bs, wd, ws)

# ---------------------------------------------------------------- 4 snowy mountains
d, s = sky([(0, "#5e96d0"), (0.5, "#a9cdec"), (0.85, "#e4f0fa"), (1, "#f4f8ff")])
s += glow(1750, 230, 220, "#ffffff", 0.8) + '<circle cx="1750" cy="230" r="55" fill="#fffdf2"/>'
s += peaks(700, [(250, 260), (640, 330), (1100, 180), (1560, 300), (2050, 220)], "#7d92b6", snow="#f7fbff")
s += peaks(800, [(120, 520), (480, 470), (900, 560), (1380, 480), (1800, 530), (2200, 450)], "#596f94", snow="#eef4fc")
s += ridge(880, 50, 51, "#e8f0fa", step=150)
r = random.Random(4)
for i in range(30):
    x = r.uniform(0, VW)
    base = 935 if 700 < x < 1600 else 880
    s += pine(x, base, r.uniform(120, 240), "#2d4f52", snow="#f4f8ff")
snow = '<g fill="#ffffff">'
for _ in range(140):
    snow += f'<circle cx="{r.uniform(0, VW):.0f}" cy="{r.uniform(0, 860):.0f}" r="{r.choice((2, 2.5, 3, 4))}" opacity="{r.uniform(0.5, 0.95):.2f}"/>'
s += snow + "</g>"
s += far_shore("#d4e2f0")
wd, ws = water("#dff0fa", "#8ab8d4", "#2e5878", "#ffffff")
ws += ('<g fill="#f4faff" opacity="0.9"><ellipse cx="900" cy="934" rx="48" ry="6"/><ellipse cx="1230" cy="936" rx="30" ry="5"/>'
       '<ellipse cx="1440" cy="933" rx="40" ry="5"/></g>')
bd, bs = banks("#ffffff", "#f2f7ff", "#7a8296", "#4c5264", "#9aa2b6", "#22262f", "#ffffff")
bg(4, d + wd + bd, s + ws + bs, wd, ws)

# ---------------------------------------------------------------- 5 stormy purple sky
d, s = sky([(0, "#160826"), (0.35, "#3d1a5e"), (0.7, "#6e2f80"), (0.92, "#9c4f86")])
s += cloud(300, 180, 3.0, "#2a1440", 0.95) + cloud(1000, 140, 3.4, "#241238", 0.95) + cloud(1800, 200, 3.2, "#2a1440", 0.95)
s += cloud(650, 330, 2.2, "#3a1f55", 0.85) + cloud(1550, 360, 2.4, "#3a1f55", 0.85)
s += cloud(2200, 320, 1.8, "#3a1f55", 0.85)
s += ('<path d="M1380,260 L1330,420 L1375,420 L1300,610 L1420,380 L1370,380 L1430,260 Z" fill="#fff6ff"/>'
      '<path d="M1380,260 L1330,420 L1375,420 L1300,610 L1420,380 L1370,380 L1430,260 Z" fill="none" stroke="#d9a8ff" stroke-width="10" opacity="0.5"/>')
s += glow(1370, 420, 330, "#d8b0ff", 0.45)
s += ridge(760, 120, 61, "#4c2a62", step=150)
T = "#1f0f2c"
s += stupa(300, 840, 210, T, broken=True) + shikhara(560, 845, 230, T)
s += shikhara(1850, 845, 280, T) + stupa(2120, 845, 190, T, broken=True)
s += f'<path d="M980,935 V820 H1010 V790 H1040 V840 H1070 V935 Z" fill="{T}"/><path d="M1220,935 V800 H1250 V860 H1290 V935 Z" fill="{T}"/>'
s += ridge(850, 50, 62, "#321a44", step=120)
rain = '<g stroke="#d8c0ff" stroke-width="2.5" stroke-linecap="round" opacity="0.35">'
for _ in range(230):
    x, y = r.uniform(-100, VW), r.uniform(0, 960)
    rain += f'<path d="M{x:.0f},{y:.0f} l-14,40"/>'
s += rain + "</g>"
s += far_shore("#1a0c24")
wd, ws = water("#7a5aa0", "#3a2a60", "#140c28", "#c8b0f0")
for i in range(9):
    x = LEFT_EDGE + 60 + i * 95
    ws += f'<path d="M{x},{WATER_TOP+6} q12,-8 24,0 q12,-8 24,0" fill="none" stroke="#e0d0ff" stroke-width="3" opacity="0.6"/>'
bd, bs = banks("#6a7a58", "#43503a", "#3c2c44", "#1c1222", "#5a4a60", "#0c060e", "#7a8a66")
bg(5, d + wd + bd, s + ws + bs, wd, ws)

# ---------------------------------------------------------------- 6 festival of lamps
d, s = sky([(0, "#0a0830"), (0.4, "#34105e"), (0.72, "#8a2f6e"), (0.92, "#e4744e")])
d += rg("lamp", [(0, "#fff6c0"), (0.4, "#ffb040"), (1, "#ff7020")])
s += stars(80, 9, 450)


def burst(cx, cy, rad, col, n=18):
    g = f'<g stroke="{col}" stroke-width="4" stroke-linecap="round">'
    for i in range(n):
        a = 2 * math.pi * i / n
        g += (f'<path d="M{cx+math.cos(a)*rad*0.35:.0f},{cy+math.sin(a)*rad*0.35:.0f} '
              f'L{cx+math.cos(a)*rad:.0f},{cy+math.sin(a)*rad:.0f}"/>')
    g += "</g>"
    g += glow(cx, cy, f"{rad*1.3:.0f}", col, 0.3)
    return g


s += burst(500, 220, 110, "#ffd84a") + burst(1750, 170, 130, "#ff6ab0") + burst(1150, 120, 80, "#7ae0ff") + burst(2120, 330, 70, "#9aff7a")
# sky lanterns drifting up
for (x, y, sc) in ((820, 300, 1.0), (960, 220, 0.7), (1420, 280, 0.9), (1300, 400, 0.6), (300, 420, 0.7), (2000, 480, 0.8)):
    s += (glow(x, y, f"{55*sc:.0f}", "#ffb040", 0.6) +
          f'<path d="M{x-14*sc:.0f},{y-20*sc:.0f} H{x+14*sc:.0f} L{x+10*sc:.0f},{y+20*sc:.0f} H{x-10*sc:.0f} Z" fill="url(#lamp)"/>')
s += ridge(800, 80, 71, "#2a0f3a", step=150)
T = "#1a0a26"
s += shikhara(360, 850, 320, T, lit="#ffb850") + stupa(120, 850, 170, T)
s += shikhara(1930, 850, 340, T, lit="#ffb850") + stupa(2190, 850, 160, T)
s += shikhara(1150, 900, 170, "#2a1038", lit="#ffb850")
# rows of lamps on the temple steps
lamps = ""
for (x0, x1, y) in ((150, 560, 850), (1700, 2170, 850), (1040, 1260, 900)):
    x = x0
    while x <= x1:
        lamps += f'<circle cx="{x}" cy="{y-6}" r="9" fill="#ffb040" opacity="0.35"/><circle cx="{x}" cy="{y-6}" r="3.5" fill="#fff2a0"/>'
        x += 26
s += lamps
# garlands of lanterns on strings between poles
cols = ("#ff5a5a", "#ffd84a", "#6ad0ff", "#ff8ad8", "#9aff7a")
for (xa, xb, ya, sag) in ((40, 620, 560, 90), (1680, 2260, 560, 90), (820, 1480, 620, 110)):
    s += f'<path d="M{xa},{ya} Q{(xa+xb)/2},{ya+2*sag} {xb},{ya}" fill="none" stroke="#ffe0a0" stroke-width="2" opacity="0.7"/>'
    s += f'<rect x="{xa-4}" y="{ya}" width="8" height="{870-ya if xa < 700 or xa > 1600 else 935-ya}" fill="{T}"/>'
    s += f'<rect x="{xb-4}" y="{ya}" width="8" height="{870-ya if xb < 720 or xb > 1580 else 935-ya}" fill="{T}"/>'
    for k in range(1, 10):
        t = k / 10
        x = (1 - t) ** 2 * xa + 2 * (1 - t) * t * (xa + xb) / 2 + t * t * xb
        y = (1 - t) ** 2 * ya + 2 * (1 - t) * t * (ya + 2 * sag) + t * t * ya
        c = cols[k % len(cols)]
        s += (f'<circle cx="{x:.0f}" cy="{y+14:.0f}" r="20" fill="{c}" opacity="0.25"/>'
              f'<ellipse cx="{x:.0f}" cy="{y+14:.0f}" rx="10" ry="13" fill="{c}"/>')
s += far_shore("#140820")
wd, ws = water("#e08a60", "#5a2a70", "#140a30", "#ffc890")
for (x, sc) in ((830, 1), (990, 0.8), (1180, 1), (1330, 0.8), (1490, 1)):
    ws += (f'<ellipse cx="{x}" cy="{WATER_TOP+14}" rx="{30*sc:.0f}" ry="6" fill="#ffb040" opacity="0.35"/>'
           f'<path d="M{x-14*sc:.0f},{WATER_TOP-2} Q{x},{WATER_TOP+10} {x+14*sc:.0f},{WATER_TOP-2} Z" fill="#b0502a"/>'
           f'<path d="M{x},{WATER_TOP-16*sc:.0f} q5,8 0,12 q-5,-4 0,-12 Z" fill="#ffe060"/>')
bd, bs = banks("#a06a3a", "#6a5a2a", "#5a2a2e", "#2a1018", "#7a4a40", "#0a0408", "#c09050")
bg(6, d + wd + bd, s + ws + bs, wd, ws)

# ---------------------------------------------------------------- field props
# The streak a flying arrow leaves, 400 x 28 (4 x 0.28 units, longer and wider than any streak is
# drawn, so it is never stretched), drawn white and tinted per arrow: clear at its tail (left),
# brightest at the arrow (right), soft above and below.
save("arrow_trail", 400, 28, '<rect width="400" height="28" fill="url(#tx)" mask="url(#ty)"/>',
     '<linearGradient id="tx" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#fff" stop-opacity="0"/>'
     '<stop offset="0.7" stop-color="#fff" stop-opacity="0.75"/><stop offset="1" stop-color="#fff"/></linearGradient>'
     '<linearGradient id="tm" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#000"/>'
     '<stop offset="0.5" stop-color="#fff"/><stop offset="1" stop-color="#000"/></linearGradient>'
     '<mask id="ty"><rect width="400" height="28" fill="url(#tm)"/></mask>')
# The flash of an arrow striking, 100 x 100: a white star of light fading out from its centre.
save("hit_flash", 100, 100,
     '<circle cx="50" cy="50" r="50" fill="url(#hf)"/>'
     '<path d="M50,4 L56,44 L96,50 L56,56 L50,96 L44,56 L4,50 L44,44 Z" fill="#ffffff" opacity="0.85"/>',
     '<radialGradient id="hf"><stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
     '<stop offset="0.35" stop-color="#fff6d0" stop-opacity="0.7"/>'
     '<stop offset="1" stop-color="#ffe0a0" stop-opacity="0"/></radialGradient>')

save("stone", 90, 70, '''<path d="M6,68 L4,50 Q8,30 20,20 L34,8 Q46,2 58,8 L74,20 Q86,32 86,50 L84,68 Z" fill="url(#st)" stroke="#2e3036" stroke-width="2.5" stroke-linejoin="round"/>
<path d="M34,8 L40,30 L20,20 Z" fill="#c9ccd4" opacity="0.7"/>
<path d="M40,30 L58,8 L74,20 L62,36 Z" fill="#a8acb6" opacity="0.6"/>
<path d="M40,30 L62,36 L58,58 L30,56 Z" fill="#6c707c" opacity="0.45"/>
<path d="M20,20 Q12,22 10,34 Q20,26 30,24 Z" fill="#6f9a4a" opacity="0.85"/>
<path d="M46,6 Q58,4 66,12 Q56,10 48,12 Z" fill="#6f9a4a" opacity="0.85"/>
<rect x="4" y="54" width="82" height="14" fill="#2a3c4c" opacity="0.45"/>''',
     lg("st", [(0, "#b8bcc6"), (0.6, "#7c808c"), (1, "#464a56")]))

wl = ('<path d="M0,8 ' + " ".join(f"q{10.75},{-5 if i % 2 == 0 else 5} 21.5,0" for i in range(40)) +
      ' V24 H0 Z" fill="url(#wf)"/>'
      '<path d="M0,8 ' + " ".join(f"q{10.75},{-5 if i % 2 == 0 else 5} 21.5,0" for i in range(40)) +
      '" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-opacity="0.85"/>')
r = random.Random(8)
for _ in range(26):
    x = r.uniform(6, 840)
    y = r.uniform(11, 20)
    wl += f'<rect x="{x:.0f}" y="{y:.1f}" width="{r.uniform(8, 26):.0f}" height="2" rx="1" fill="#ffffff" opacity="{r.uniform(0.35, 0.8):.2f}"/>'
save("water_line", 860, 24, wl, lg("wf", [(0, "#dff6ff"), (0.4, "#9fd8f0"), (1, "#9fd8f0")]).replace(
    '<stop offset="1" stop-color="#9fd8f0"/>', '<stop offset="1" stop-color="#9fd8f0" stop-opacity="0"/>').replace(
    '<stop offset="0" stop-color="#dff6ff"/>', '<stop offset="0" stop-color="#dff6ff" stop-opacity="0.75"/>').replace(
    '<stop offset="0.4" stop-color="#9fd8f0"/>', '<stop offset="0.4" stop-color="#9fd8f0" stop-opacity="0.4"/>'))

save("life_bar_frame", 440, 28, '''<rect x="1" y="1" width="438" height="26" rx="8" fill="url(#fr)" stroke="#3a1d08" stroke-width="2"/>
<rect x="5" y="3" width="430" height="22" rx="4" fill="#1a0e06" stroke="#000" stroke-opacity="0.5" stroke-width="1"/>
<path d="M6,4 H434" stroke="#000" stroke-opacity="0.5" stroke-width="2"/>''',
     lg("fr", [(0, "#ffe9a0"), (0.5, "#d9a03c"), (1, "#7a4a14")]))
for name, (a, b, c) in (("life_bar_fill_blue", ("#bfe6ff", "#3c96ea", "#1a4fa0")),
                        ("life_bar_fill_red", ("#ffc0b0", "#e84a36", "#8e1a12"))):
    save(name, 428, 20, f'''<rect width="428" height="20" fill="url(#lf)"/>
<rect x="0" y="3" width="428" height="4" fill="#fff" opacity="0.35"/>
<rect x="0" y="17" width="428" height="3" fill="#000" opacity="0.2"/>''',
         lg("lf", [(0, a), (0.45, b), (1, c)]))

save("wind_bar_frame", 220, 24, '''<rect x="1" y="1" width="218" height="22" rx="11" fill="url(#fr)" stroke="#3a1d08" stroke-width="2"/>
<rect x="9" y="4" width="202" height="16" rx="3" fill="#14202a"/>
<path d="M110,2 V22" stroke="#fff2b8" stroke-width="2" opacity="0.9"/>''',
     lg("fr", [(0, "#ffe9a0"), (0.5, "#d9a03c"), (1, "#7a4a14")]))
save("wind_bar_fill", 200, 14, '''<rect width="200" height="14" fill="url(#wf)"/>
<rect y="2" width="200" height="3" fill="#fff" opacity="0.5"/>''',
     lg("wf", [(0, "#e8fcff"), (0.5, "#62d2f0"), (1, "#1f86b8")]))
save("wind_mark", 40, 30, '''<path d="M3,10 H22 V3 L38,15 L22,27 V20 H3 Z" fill="url(#wm)" stroke="#0e3a50" stroke-width="2.5" stroke-linejoin="round"/>
<path d="M6,12 H24 V8" fill="none" stroke="#fff" stroke-width="1.5" opacity="0.7"/>''',
     lg("wm", [(0, "#e8fcff"), (1, "#38b0e0")]))
save("indication", 50, 60, '''<path d="M4,6 L25,20 L46,6 L46,22 L25,36 L4,22 Z" fill="url(#ind)" stroke="#5a2a00" stroke-width="3" stroke-linejoin="round"/>
<path d="M4,28 L25,42 L46,28 L46,42 L25,57 L4,42 Z" fill="url(#ind)" stroke="#5a2a00" stroke-width="3" stroke-linejoin="round"/>
<path d="M9,11 L25,21 L41,11" fill="none" stroke="#fff" stroke-width="2" opacity="0.7"/>''',
     lg("ind", [(0, "#fff7a0"), (0.5, "#ffd21a"), (1, "#ff8a00")]))
save("speed_angle_monitor", 220, 90, '''<rect x="3" y="5" width="214" height="84" rx="14" fill="#000" opacity="0.3"/>
<rect x="2" y="2" width="216" height="84" rx="14" fill="url(#mf)" stroke="#3a1d08" stroke-width="3"/>
<rect x="10" y="10" width="200" height="68" rx="9" fill="#1b1410" opacity="0.82"/>
<path d="M110,16 V72" stroke="#d9a441" stroke-width="2" opacity="0.7"/>
<g fill="none" stroke="#ffd86a" stroke-width="3" stroke-linecap="round" stroke-linejoin="round">
<path d="M18,30 L26,24 L18,18 M26,30 L34,24 L26,18"/>
<path d="M120,30 L138,30 M120,30 L133,17"/><path d="M130,30 A10,10 0 0 0 127,23" stroke-width="2"/>
</g>
<rect x="40" y="36" width="62" height="34" rx="5" fill="#000" opacity="0.35"/>
<rect x="142" y="36" width="62" height="34" rx="5" fill="#000" opacity="0.35"/>''',
     lg("mf", [(0, "#ffe9a0"), (0.5, "#d9a03c"), (1, "#7a4a14")]))
