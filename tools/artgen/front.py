import os, math, random
from ui import lg, rg
import duel as D

OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                   "assets", "art", "frontpage")
os.makedirs(OUT, exist_ok=True)


def save(name, w, h, body, defs="", top=0):
    """top: how far the picture reaches above y = 0 (painted beyond the 16:9 screen)."""
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 {-top} {w} {h}">\n'
           + (f"<defs>\n{defs}\n</defs>\n" if defs else "") + body + "\n</svg>\n")
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg)


# ---------------------------------------------------------------- background 1350 x 600
# (and EXT more above and below, for screens taller than 16:9: a 4:3 one shows 100 more each way)
W, H = 1350, 600
EXT = 130
HZ = 400  # horizon
d = lg("sky", [(0, "#3a1d55"), (0.3, "#9a3f70"), (0.55, "#ec6e40"), (0.7, "#fbae4a"), (0.8, "#ffe09a")])
d += rg("sun", [(0, "#fffbe6"), (0.6, "#ffe28e"), (1, "#ffb84a")])
d += lg("river", [(0, "#ffd890"), (0.15, "#f0a060"), (0.5, "#7a6a8a"), (1, "#2c4e74")])
d += lg("bankL", [(0, "#8a9a3a"), (1, "#4e5a1e")])
d += lg("rock", [(0, "#a89a9a"), (1, "#4a3e48")])
s = f'<rect width="{W}" height="{H}" fill="url(#sky)"/>'
s += D.glow(675, 380, 360, "#fff2b8", 0.6)
s += D.cloud(260, 120, 1.0, "#f6a888", 0.6) + D.cloud(1080, 90, 1.2, "#f2a08a", 0.55) + D.cloud(700, 230, 0.7, "#ffc898", 0.5)
s += '<ellipse cx="330" cy="200" rx="200" ry="4" fill="#ffc08a" opacity="0.5"/><ellipse cx="1040" cy="250" rx="190" ry="4" fill="#ffc08a" opacity="0.5"/>'
s += '<circle cx="675" cy="372" r="92" fill="url(#sun)"/>'
s += D.ridge(350, 60, 81, "#c25a62", step=90, bottom=HZ + 10, x0=-30, x1=W + 30)
s += D.ridge(385, 30, 82, "#8e3a55", step=70, bottom=HZ + 20, x0=-30, x1=W + 30)
T = "#4a1c3a"
s += D.shikhara(250, 420, 250, T, lit="#ffcf70") + D.shikhara(420, 430, 150, T) + D.stupa(90, 430, 150, T)
s += D.shikhara(1090, 420, 270, T, lit="#ffcf70") + D.shikhara(920, 430, 140, T) + D.stupa(1270, 430, 160, T)
s += D.shikhara(675, HZ + 2, 80, "#7a2f4c") + D.stupa(600, HZ + 4, 45, "#7a2f4c") + D.stupa(750, HZ + 4, 45, "#7a2f4c")
# land in front of the temples
s += f'<path d="M0,410 Q300,396 560,412 L640,{HZ+6} L710,{HZ+6} L790,412 Q1050,396 {W},410 V{H} H0 Z" fill="#5e2a40"/>'
s += f'<path d="M0,450 Q250,430 470,448 Q560,455 600,430 L750,430 Q790,455 880,448 Q1100,430 {W},450 V{H} H0 Z" fill="url(#bankL)"/>'
# river widening toward the viewer
s += (f'<path d="M640,{HZ+6} L710,{HZ+6} Q760,440 740,470 Q700,520 860,560 Q960,585 1010,{H} '
      f'L330,{H} Q380,580 480,555 Q640,515 600,470 Q580,440 640,{HZ+6} Z" fill="url(#river)"/>')
for i in range(9):
    y = HZ + 14 + i * 18
    w = 60 + i * 22
    s += f'<rect x="{675 - w/2 + (i%3-1)*12:.0f}" y="{y}" width="{w}" height="3.5" rx="1.7" fill="#fff4c8" opacity="{0.75 - i*0.06:.2f}"/>'
# rocks in and along the river
for (x, y, sc) in ((520, 560, 1.1), (860, 585, 1.3), (770, 500, 0.6), (560, 485, 0.5), (1010, 570, 0.8), (330, 590, 0.9)):
    s += (f'<path d="M{x-40*sc:.0f},{y} Q{x-36*sc:.0f},{y-30*sc:.0f} {x-8*sc:.0f},{y-38*sc:.0f} Q{x+24*sc:.0f},{y-40*sc:.0f} '
          f'{x+40*sc:.0f},{y-8*sc:.0f} L{x+42*sc:.0f},{y} Z" fill="url(#rock)" stroke="#2e1e2a" stroke-width="2"/>'
          f'<path d="M{x-20*sc:.0f},{y-26*sc:.0f} Q{x:.0f},{y-36*sc:.0f} {x+18*sc:.0f},{y-30*sc:.0f}" fill="none" stroke="#fff" stroke-opacity="0.35" stroke-width="3"/>'
          f'<ellipse cx="{x}" cy="{y+2}" rx="{48*sc:.0f}" ry="{5*sc:.1f}" fill="#fff" opacity="0.3"/>')
# foreground grass and palms, kept to the outer edges so the menus stay readable
s += D.palm(40, 560, 260, "#3a1a2a", 1) + D.palm(1310, 560, 280, "#3a1a2a", -1) + D.palm(130, 560, 180, "#3a1a2a", 1)
s += f'<path d="M0,{H} V540 Q120,520 260,548 Q320,560 340,{H} Z" fill="#3e4a18"/>'
s += f'<path d="M{W},{H} V540 Q{W-120},520 {W-260},548 Q{W-320},560 {W-340},{H} Z" fill="#3e4a18"/>'
r = random.Random(5)
g = '<g fill="#2e3a10">'
for _ in range(40):
    x = r.choice((r.uniform(0, 330), r.uniform(W - 330, W)))
    hgt = r.uniform(14, 34)
    g += f'<path d="M{x-4:.0f},{H} Q{x-2:.0f},{H-hgt*0.6:.0f} {x+r.uniform(-8,8):.0f},{H-hgt:.0f} Q{x+3:.0f},{H-hgt*0.5:.0f} {x+5:.0f},{H} Z"/>'
s += g + "</g>"
# beyond the 16:9 screen: the sky's top above; the bank, the river running on and the grass below
d += lg("riverDeep", [(0, "#2c4e74"), (1, "#1a2e48")]) + lg("bankDeep", [(0, "#4e5a1e"), (1, "#343c12")])
above = f'<rect x="0" y="{-EXT - 2}" width="{W}" height="{EXT + 4}" fill="#3a1d55"/>'
below = f'<rect x="0" y="{H - 2}" width="{W}" height="{EXT + 4}" fill="url(#bankDeep)"/>'
below += f'<path d="M330,{H - 2} L1010,{H - 2} L1060,{H + EXT + 2} L280,{H + EXT + 2} Z" fill="url(#riverDeep)"/>'
for i in range(5):
    y = H + 16 + i * 22
    w = 260 - i * 30
    below += f'<rect x="{670 - w / 2 + (i % 2) * 30:.0f}" y="{y}" width="{w}" height="3" rx="1.5" fill="#fff4c8" opacity="{0.22 - i * 0.035:.2f}"/>'
for (x, y, sc) in ((420, H + 60, 0.9), (930, H + 95, 1.1)):
    below += (f'<path d="M{x-40*sc:.0f},{y} Q{x-36*sc:.0f},{y-30*sc:.0f} {x-8*sc:.0f},{y-38*sc:.0f} Q{x+24*sc:.0f},{y-40*sc:.0f} '
              f'{x+40*sc:.0f},{y-8*sc:.0f} L{x+42*sc:.0f},{y} Z" fill="url(#rock)" stroke="#2e1e2a" stroke-width="2"/>')
below += f'<rect x="0" y="{H - 2}" width="340" height="{EXT + 4}" fill="#3e4a18"/>'
below += f'<rect x="{W - 340}" y="{H - 2}" width="340" height="{EXT + 4}" fill="#3e4a18"/>'
g = '<g fill="#2e3a10">'
for _ in range(36):
    x = r.choice((r.uniform(0, 330), r.uniform(W - 330, W)))
    y = r.uniform(H + 20, H + EXT)
    hgt = r.uniform(14, 30)
    g += f'<path d="M{x-4:.0f},{y:.0f} Q{x-2:.0f},{y-hgt*0.6:.0f} {x+r.uniform(-8,8):.0f},{y-hgt:.0f} Q{x+3:.0f},{y-hgt*0.5:.0f} {x+5:.0f},{y:.0f} Z"/>'
below += g + "</g>"
# glows collected by duel.glow
save("front_background", W, H + 2 * EXT, above + below + s, d + "".join(D.GLOWS), top=EXT)
D.GLOWS.clear()

# ---------------------------------------------------------------- title logo ~620 x 150
d = (lg("gold", [(0, "#fff7c2"), (0.45, "#ffd24a"), (0.55, "#f2a81e"), (1, "#b8660e")]) +
     lg("blue", [(0, "#d8f0ff"), (0.5, "#4aa0f0"), (1, "#1a4aa0")]) +
     lg("red", [(0, "#ffd8c8"), (0.5, "#ee4a34"), (1, "#8a140e")]) +
     lg("ribbon", [(0, "#7a2a16"), (0.5, "#a8401e"), (1, "#5a1a0c")]))
FONT = 'font-family="DejaVu Sans" font-weight="bold"'
s = ('<path d="M40,86 L10,70 L28,100 L10,128 L60,118 Z" fill="#6a2210"/>'
     '<path d="M580,86 L610,70 L592,100 L610,128 L560,118 Z" fill="#6a2210"/>'
     '<path d="M40,78 Q310,58 580,78 L580,122 Q310,102 40,122 Z" fill="url(#ribbon)" stroke="#3a1006" stroke-width="3"/>'
     # an arrow flying through the name
     '<path d="M30,140 L560,128" stroke="#5a2a0a" stroke-width="6" stroke-linecap="round"/>'
     '<path d="M30,140 L560,128" stroke="#e6c080" stroke-width="3" stroke-linecap="round"/>'
     '<path d="M556,118 L592,127 L557,138 Z" fill="#d8d8e0" stroke="#3a3a44" stroke-width="2"/>'
     '<path d="M30,140 L14,130 L40,131 Z M30,140 L14,150 L40,148 Z" fill="#e2533d" stroke="#5a1a0c" stroke-width="1.5"/>')


def word(x, y, txt, fill, size, anchor="middle"):
    t = f'{FONT} font-size="{size}" text-anchor="{anchor}"'
    return (f'<text x="{x+3}" y="{y+5}" {t} fill="#2a0e04" opacity="0.6">{txt}</text>'
            f'<text x="{x}" y="{y}" {t} fill="none" stroke="#2a0e04" stroke-width="10" stroke-linejoin="round">{txt}</text>'
            f'<text x="{x}" y="{y}" {t} fill="none" stroke="#ffe7a0" stroke-width="4" stroke-linejoin="round">{txt}</text>'
            f'<text x="{x}" y="{y}" {t} fill="url(#{fill})">{txt}</text>')


s += word(264, 92, "Tovin", "blue", 70, "end") + word(307, 104, "Vs", "gold", 44) + word(350, 92, "Murak", "red", 70, "start")
save("title_logo", 620, 150, s, d)


# The heroes' portraits (front_tovin, front_murak) are drawn from the heroes' one design by
# tools/archer_art.py, so the front page shows the very archers of the duel.

# ---------------------------------------------------------------- the lessons' aiming zone
# World art, 3.33 x 4.66 units: a faint field with a dashed gold edge and bright corners, where a
# press aims the archer.
ZW, ZH = 333, 466
corner = ""
for (cx, cy, sx, sy) in ((8, 8, 1, 1), (ZW - 8, 8, -1, 1), (8, ZH - 8, 1, -1), (ZW - 8, ZH - 8, -1, -1)):
    corner += (f'<path d="M{cx},{cy + sy * 46} V{cy} H{cx + sx * 46}" fill="none" stroke="#fff2c0" '
               f'stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>')
save("aim_zone", ZW, ZH,
     f'<rect x="6" y="6" width="{ZW - 12}" height="{ZH - 12}" rx="22" fill="url(#zf)"/>'
     f'<rect x="8" y="8" width="{ZW - 16}" height="{ZH - 16}" rx="20" fill="none" stroke="#e0a83c" '
     f'stroke-width="5" stroke-dasharray="22 14" stroke-opacity="0.9"/>' + corner,
     lg("zf", [(0, "#fff6d8"), (1, "#ffe6a0")]).replace('stop-color="#fff6d8"', 'stop-color="#fff6d8" stop-opacity="0.22"')
     .replace('stop-color="#ffe6a0"', 'stop-color="#ffe6a0" stop-opacity="0.1"'))
