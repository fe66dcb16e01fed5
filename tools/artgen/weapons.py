"""The ten weapon icons: a medallion per weapon, shown on the weapon store's rows and rising in the
archery scene. weapon_iconN.svg is weapon N (1 discus, 2 lances, 3 quiver, 4 maces, 5 sword,
6 shield with arrows, 7 lightning, 8 rain, 9 axes, 10 fire). Run from anywhere:
python3 tools/artgen/weapons.py"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "weapons")
os.makedirs(OUT, exist_ok=True)

O = "#3a1d08"  # outline ink, as the interface icons


def lg(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rg(id_, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}" fx="{cx}" fy="{cy}">{s}</radialGradient>'


def p(d, fill, sw=2.5, extra=""):
    return (f'<path d="{d}" fill="{fill}" stroke="{O}" stroke-width="{sw}" stroke-linejoin="round" '
            f'stroke-linecap="round"{extra}/>')


def stroke(d, w, col):
    return (f'<path d="{d}" fill="none" stroke="{O}" stroke-width="{w + 4}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{col}" stroke-width="{w}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


# Shared gradients: metal, gold, wood.
COMMON = (lg("steel", [(0, "#ffffff"), (0.45, "#c9d3dc"), (1, "#6c7a88")], 0, 0, 1, 1) +
          lg("gold", [(0, "#fff3b0"), (0.5, "#f0b73a"), (1, "#a8660e")], 0, 0, 1, 1) +
          lg("wood", [(0, "#c98a4a"), (1, "#7a4416")], 0, 0, 1, 0) +
          lg("ring", [(0, "#fff4c8"), (0.5, "#d9a441"), (1, "#6e3f10")]))

# The medallion's inner colour per weapon: light, middle, dark.
DISCS = {
    1: ("#fff1c2", "#f29a2e", "#9c4a0c"),   # discus: saffron
    2: ("#d6f0ff", "#4a9be0", "#1b4f94"),   # lances: sky
    3: ("#e9ffd0", "#6cbf3a", "#2f6b14"),   # quiver: leaf
    4: ("#ffe0c8", "#d2693a", "#7a2a10"),   # maces: copper
    5: ("#e4e8ff", "#6f7fe0", "#2d3590"),   # sword: indigo
    6: ("#ffe6b8", "#c9862c", "#6e420c"),   # shield: bronze
    7: ("#c9c4ff", "#4a3a9c", "#15103c"),   # lightning: night
    8: ("#e0f4ff", "#7fa8c4", "#3b5a70"),   # rain: storm grey
    9: ("#ffd6d0", "#c23a32", "#5e0f0c"),   # axes: blood red
    10: ("#fff0b0", "#e0541c", "#6a1004"),  # fire: ember
}


def save(n, picto, defs=""):
    hi, mid, lo = DISCS[n]
    d = COMMON + rg("disc", [(0, hi), (0.6, mid), (1, lo)], cx=0.42, cy=0.36, r=0.72) + defs
    svg = f'''<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">
<defs>
{d}
</defs>
<circle cx="48" cy="51" r="44" fill="#000" opacity="0.30"/>
<circle cx="48" cy="48" r="44" fill="url(#ring)" stroke="{O}" stroke-width="2.5"/>
<circle cx="48" cy="48" r="37" fill="url(#disc)" stroke="{O}" stroke-opacity="0.6" stroke-width="1.5"/>
<ellipse cx="48" cy="27" rx="25" ry="11" fill="#fff" opacity="0.18"/>
{picto}
</svg>
'''
    with open(os.path.join(OUT, f"weapon_icon{n}.svg"), "w") as f:
        f.write(svg)


# 1 discus: a spinning ring with a toothed rim and a grip across its hole.
teeth = ""
import math
for k in range(12):
    a = k * math.pi / 6
    a1, a2 = a - 0.16, a + 0.16
    r0, r1 = 25, 32
    teeth += (f"M{48 + r0 * math.cos(a1):.1f},{48 + r0 * math.sin(a1):.1f} "
              f"L{48 + r1 * math.cos(a + 0.1):.1f},{48 + r1 * math.sin(a + 0.1):.1f} "
              f"L{48 + r0 * math.cos(a2):.1f},{48 + r0 * math.sin(a2):.1f} Z ")
save(1, p(teeth, "url(#steel)", 2) +
     '<circle cx="48" cy="48" r="26" fill="url(#gold)" stroke="#3a1d08" stroke-width="2.5"/>'
     '<circle cx="48" cy="48" r="13" fill="url(#disc)" stroke="#3a1d08" stroke-width="2.5"/>'
     '<circle cx="48" cy="48" r="19.5" fill="none" stroke="#fff6c8" stroke-opacity="0.7" stroke-width="2" '
     'stroke-dasharray="5 4"/>'
     '<path d="M30,30 A26,26 0 0 1 60,25" fill="none" stroke="#fff" stroke-opacity="0.6" stroke-width="3" '
     'stroke-linecap="round"/>')


# 2 lances: three spears stabbing down, with leaf-shaped heads and red tassels.
def lance(x, top, tip):
    shaft = stroke(f"M{x},{top} L{x},{tip - 16}", 4, "#b9773a")
    head = p(f"M{x},{tip} L{x - 6},{tip - 13} L{x - 3},{tip - 20} L{x + 3},{tip - 20} L{x + 6},{tip - 13} Z",
             "url(#steel)", 2)
    tassel = p(f"M{x - 5},{tip - 22} L{x + 5},{tip - 22} L{x + 3},{tip - 29} L{x - 3},{tip - 29} Z", "#e0392b", 2)
    return shaft + tassel + head


save(2, lance(33, 15, 70) + lance(48, 12, 80) + lance(63, 15, 70))

# 3 quiver: a leather quiver full of fletched arrows, worn at a slant.
fletch = ""
for dx, col in ((-9, "#e0392b"), (0, "#ffffff"), (9, "#3f7fd9")):
    x = 46 + dx
    fletch += stroke(f"M{x + 6},{44} L{x},{18}", 2.5, "#f0e0b0")
    fletch += p(f"M{x},{18} L{x - 5},{12} L{x - 3},{24} Z M{x},{18} L{x + 5},{13} L{x + 3},{25} Z", col, 1.8)
save(3, fletch +
     '<g transform="rotate(-18 50 56)">' +
     p("M36,38 H64 L61,80 Q50,86 39,80 Z", "url(#wood)", 2.5) +
     p("M35,36 H65 V44 H35 Z", "url(#gold)", 2.2) +
     p("M38,62 H62 V67 H38 Z", "url(#gold)", 1.8) +
     '<path d="M44,47 V78" stroke="#fff" stroke-opacity="0.25" stroke-width="3"/>'
     '</g>')


# 4 maces: two crossed maces with ribbed golden heads.
def mace(angle):
    return (f'<g transform="rotate({angle} 48 48)">' +
            stroke("M48,84 L48,40", 5, "#b9773a") +
            p("M44,82 H52 V88 H44 Z", "url(#gold)", 2) +
            '<ellipse cx="48" cy="30" rx="14" ry="16" fill="url(#gold)" stroke="#3a1d08" stroke-width="2.5"/>' +
            '<path d="M38,22 Q48,30 58,22 M36,32 Q48,40 60,32" fill="none" stroke="#8a5514" stroke-width="2"/>' +
            p("M45,12 L48,6 L51,12 Z", "url(#gold)", 1.8) +
            '<ellipse cx="43" cy="24" rx="4" ry="6" fill="#fff" opacity="0.5"/>'
            '</g>')


save(4, mace(-28) + mace(28))

# 5 sword: a straight blade on the diagonal with a golden cross-guard and pommel.
save(5, '<g transform="rotate(40 48 48)">' +
     p("M48,8 L54,18 L54,62 H42 L42,18 Z", "url(#steel)", 2.5) +
     '<path d="M48,14 V60" stroke="#8090a0" stroke-width="2"/>' +
     p("M30,62 H66 Q68,67 66,70 H30 Q28,67 30,62 Z", "url(#gold)", 2.2) +
     p("M44,70 H52 V84 H44 Z", "#7a3a16", 2.2) +
     '<circle cx="48" cy="88" r="5" fill="url(#gold)" stroke="#3a1d08" stroke-width="2"/>'
     '</g>')


# 6 shield with arrows: a round studded shield with a fan of arrows flying out to the right.
def arrow(y, dy):
    x0, x1 = 44, 84
    return (stroke(f"M{x0},{y} L{x1},{y + dy}", 2.5, "#f0e0b0") +
            p(f"M{x1 + 6},{y + dy * 1.15:.1f} L{x1 - 2},{y + dy - 4:.1f} L{x1 - 1},{y + dy + 4:.1f} Z",
              "url(#steel)", 1.5))


save(6, arrow(34, -10) + arrow(48, 0) + arrow(62, 10) +
     '<circle cx="38" cy="48" r="22" fill="url(#gold)" stroke="#3a1d08" stroke-width="2.5"/>'
     '<circle cx="38" cy="48" r="16" fill="#a8321e" stroke="#3a1d08" stroke-width="2"/>'
     '<circle cx="38" cy="48" r="6" fill="url(#steel)" stroke="#3a1d08" stroke-width="2"/>' +
     "".join(f'<circle cx="{38 + 19 * math.cos(k * math.pi / 4):.1f}" cy="{48 + 19 * math.sin(k * math.pi / 4):.1f}" '
             f'r="1.8" fill="#3a1d08"/>' for k in range(8)))

# 7 lightning: a forked bolt from a dark cloud.
save(7, p("M22,34 Q20,22 34,22 Q38,12 52,15 Q64,10 70,22 Q80,24 76,34 Z", "#6a6f8a", 2.5) +
     p("M50,30 L36,56 H47 L38,82 L64,48 H52 L60,30 Z", "url(#bolt)", 2.5) +
     '<path d="M52,34 L42,54" stroke="#fff" stroke-width="2" opacity="0.8"/>',
     lg("bolt", [(0, "#ffffff"), (0.5, "#fff27a"), (1, "#ffb020")]))

# 8 rain: a heavy cloud with falling drops.
drops = ""
for (x, y) in ((30, 58), (44, 66), (58, 58), (72, 66), (37, 76), (65, 78), (51, 80)):
    drops += p(f"M{x},{y - 8} Q{x + 5},{y} {x},{y + 3} Q{x - 5},{y} {x},{y - 8} Z", "url(#drop)", 1.6)
save(8, p("M18,46 Q14,32 28,30 Q30,16 46,18 Q56,8 68,18 Q82,18 80,32 Q88,40 78,48 Z", "url(#cloud)", 2.5) +
     drops,
     lg("cloud", [(0, "#ffffff"), (1, "#a9b8c6")]) + lg("drop", [(0, "#e6f7ff"), (1, "#3f8ad9")]))


# 9 axes: two crossed battle axes with crescent blades.
def axe(angle, flip):
    s = -1 if flip else 1
    return (f'<g transform="rotate({angle} 48 48)">' +
            stroke("M48,86 L48,16", 4.5, "#b9773a") +
            p(f"M48,18 Q{48 + s * 26},12 {48 + s * 24},36 Q{48 + s * 14},30 48,34 Z", "url(#steel)", 2.2) +
            p("M45,14 H51 V20 H45 Z", "url(#gold)", 1.6) +
            '</g>')


save(9, axe(-30, True) + axe(30, False))

# 10 fire: tongues of flame in three colours.
save(10, p("M48,86 Q22,80 24,56 Q26,40 38,30 Q36,44 44,48 Q40,28 54,12 Q56,32 66,40 Q74,48 72,60 "
           "Q76,82 48,86 Z", "url(#flame1)", 2.5) +
     p("M48,82 Q32,78 34,62 Q36,52 42,46 Q44,58 50,58 Q48,44 56,34 Q60,50 64,58 Q68,78 48,82 Z", "url(#flame2)", 0) +
     '<path d="M48,80 Q40,76 42,68 Q44,62 48,58 Q50,66 54,66 Q58,76 48,80 Z" fill="#fffbe0"/>',
     lg("flame1", [(0, "#ffd23a"), (0.6, "#ff6a1c"), (1, "#b8140a")]) +
     lg("flame2", [(0, "#fff59a"), (1, "#ffb020")]))
