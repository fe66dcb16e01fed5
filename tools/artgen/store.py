"""The shop's own art: the store board, the weapon rows and level cards, the devil and theme cards,
and the signs laid over them (padlock, key, current level, chosen theme). In the interface's
pixels, like the other interface art. Run from anywhere: python3 tools/artgen/store.py"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "store")
os.makedirs(OUT, exist_ok=True)

O = "#3a1d08"


def save(name, w, h, body, defs=""):
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
           + (f"<defs>\n{defs}\n</defs>\n" if defs else "") + body + "\n</svg>\n")
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg)


def lg(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rg(id_, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}" fx="{cx}" fy="{cy}">{s}</radialGradient>'


GOLD = lg("gold", [(0, "#fff0b0"), (0.5, "#e0a83c"), (1, "#8a5514")])
WOOD = lg("wood", [(0, "#9a5b2a"), (0.5, "#6e3b18"), (1, "#4a250d")])
PARCH = rg("parch", [(0, "#fff4d6"), (0.7, "#f5dfb0"), (1, "#e2c085")], r=0.75)

# ---------------------------------------------------------------- the board behind a whole store
W, H, B = 1060, 596, 18
studs = "".join(
    f'<circle cx="{x}" cy="{y}" r="7" fill="url(#gold)" stroke="#5a300c" stroke-width="1.5"/>'
    for x, y in ((B / 2, B / 2), (W - B / 2, B / 2), (B / 2, H - B / 2), (W - B / 2, H - B / 2)))
save("store_board", W, H,
     f'<rect x="1" y="1" width="{W - 2}" height="{H - 2}" rx="18" fill="url(#wood)" stroke="#2e1606" stroke-width="2"/>'
     f'<rect x="{B - 4}" y="{B - 4}" width="{W - 2 * B + 8}" height="{H - 2 * B + 8}" rx="10" fill="none" '
     f'stroke="url(#gold)" stroke-width="4"/>'
     f'<rect x="{B}" y="{B}" width="{W - 2 * B}" height="{H - 2 * B}" rx="8" fill="url(#parch)"/>'
     f'<path d="M{B + 10},{B + 62} H{W - B - 10}" stroke="#b07a36" stroke-opacity="0.55" stroke-width="2" '
     f'stroke-dasharray="10 6"/>' + studs,
     WOOD + GOLD + PARCH)

# ---------------------------------------------------------------- a weapon's row
save("store_row", 494, 90,
     '<rect x="1" y="1" width="492" height="88" rx="14" fill="#c98f4a" fill-opacity="0.28" stroke="#8a5514" '
     'stroke-opacity="0.55" stroke-width="2"/>')

# ---------------------------------------------------------------- a level card: one level of a weapon
save("store_slot", 78, 84,
     '<rect x="2" y="4" width="74" height="79" rx="11" fill="#000" opacity="0.22"/>'
     '<rect x="1.5" y="1.5" width="75" height="79" rx="11" fill="url(#slot)" stroke="url(#gold)" stroke-width="3"/>'
     '<path d="M10,8 H68 Q72,8 72,14 Q39,20 6,14 Q6,8 10,8 Z" fill="#fff" opacity="0.45"/>',
     GOLD + lg("slot", [(0, "#fffaf0"), (1, "#ecd2a0")]))

# The current level: a green glowing frame with a check badge, laid over the whole card.
save("sign_current", 78, 84,
     '<rect x="2.5" y="2.5" width="73" height="77" rx="10" fill="#5cd65c" fill-opacity="0.22" stroke="#2f9e3a" '
     'stroke-width="5"/>'
     '<circle cx="39" cy="44" r="17" fill="url(#ok)" stroke="#14531c" stroke-width="2.5"/>'
     '<path d="M30,44 L37,51 L49,37" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round" '
     'stroke-linejoin="round"/>',
     lg("ok", [(0, "#9af58a"), (1, "#2f9e3a")]))

# ---------------------------------------------------------------- a devil's card
# Its rim, white so that the store's colour shows on it: pale on every card, and lit in the
# changing colours of the next devil to buy. The card's face is a picture of its own laid inside,
# never tinted, so its devil, points and price read whatever colour the rim takes.
save("store_devil_slot", 136, 92,
     '<rect x="2" y="4" width="132" height="87" rx="13" fill="#000" opacity="0.25"/>'
     '<path fill-rule="evenodd" fill="url(#drim)" stroke="#9a9a9a" stroke-width="1" d="'
     'M14.5,1.5 H121.5 Q134.5,1.5 134.5,14.5 V75.5 Q134.5,88.5 121.5,88.5 H14.5 Q1.5,88.5 1.5,75.5 V14.5 '
     'Q1.5,1.5 14.5,1.5 Z '
     'M15,7 H121 Q129,7 129,15 V75 Q129,83 121,83 H15 Q7,83 7,75 V15 Q7,7 15,7 Z"/>'
     '<path d="M14,3.5 H122" stroke="#fff" stroke-width="1.5" opacity="0.9"/>',
     lg("drim", [(0, "#ffffff"), (0.5, "#f2f2f2"), (1, "#cfcfcf")]))
save("store_devil_card", 124, 80,
     '<rect x="0.75" y="0.75" width="122.5" height="78.5" rx="9" fill="url(#dface)" stroke="#b07a36" '
     'stroke-opacity="0.5" stroke-width="1.5"/>'
     '<path d="M10,4 H114 Q119,4 119,9 Q62,15 5,9 Q5,4 10,4 Z" fill="#fff" opacity="0.55"/>',
     lg("dface", [(0, "#fffaf0"), (1, "#efdcb4")]))

# ---------------------------------------------------------------- a theme's card: a gilt frame round its picture
save("store_theme_frame", 232, 150,
     '<rect x="3" y="6" width="228" height="143" rx="14" fill="#000" opacity="0.28"/>'
     '<rect x="2" y="2" width="228" height="144" rx="14" fill="url(#gold)" stroke="#5a300c" stroke-width="2.5"/>'
     '<rect x="9" y="9" width="214" height="93" rx="6" fill="#2e1606"/>'
     '<rect x="9" y="107" width="214" height="35" rx="6" fill="#6e3b18" fill-opacity="0.85"/>',
     GOLD)

# ---------------------------------------------------------------- signs
# A padlock.
save("sign_lock", 40, 48,
     '<path d="M11,22 V15 Q11,5 20,5 Q29,5 29,15 V22" fill="none" stroke="#3a1d08" stroke-width="8" '
     'stroke-linecap="round"/>'
     '<path d="M11,22 V15 Q11,5 20,5 Q29,5 29,15 V22" fill="none" stroke="#d9d9d9" stroke-width="4" '
     'stroke-linecap="round"/>'
     '<rect x="4" y="20" width="32" height="25" rx="5" fill="url(#lockbody)" stroke="#3a1d08" stroke-width="2.5"/>'
     '<circle cx="20" cy="30" r="4" fill="#3a1d08"/><path d="M18,31 H22 L23,39 H17 Z" fill="#3a1d08"/>',
     lg("lockbody", [(0, "#ffe37a"), (1, "#d08a10")]))

# A golden key on a green badge: this one can be bought now (the badge covers a lock under it, so a
# cell that can be bought shows that state alone).
save("sign_key", 48, 48,
     '<circle cx="24" cy="25" r="22" fill="#000" opacity="0.3"/>'
     '<circle cx="24" cy="24" r="22" fill="#2f8a3a" stroke="#123d18" stroke-width="2.5"/>'
     '<circle cx="24" cy="24" r="18" fill="none" stroke="#8fe08a" stroke-opacity="0.6" stroke-width="1.5"/>'
     '<g transform="translate(24 24) scale(0.78) translate(-24 -24) rotate(-40 24 24)">'
     '<circle cx="13" cy="24" r="9" fill="url(#gold)" stroke="#3a1d08" stroke-width="2.5"/>'
     '<circle cx="13" cy="24" r="3.5" fill="#7a4a16"/>'
     '<path d="M21,21 H44 V27 H40 V33 H35 V27 H31 V31 H27 V27 H21 Z" fill="url(#gold)" stroke="#3a1d08" '
     'stroke-width="2.2" stroke-linejoin="round"/>'
     '</g>',
     GOLD)

# The chosen theme: a green rosette with a check.
rosette = ""
import math
for k in range(12):
    a = math.radians(k * 30)
    rosette += f'<circle cx="{24 + 16 * math.cos(a):.1f}" cy="{24 + 16 * math.sin(a):.1f}" r="6" fill="#2f9e3a"/>'
save("sign_chosen", 48, 48,
     rosette +
     '<circle cx="24" cy="24" r="17" fill="url(#ok)" stroke="#14531c" stroke-width="2.5"/>'
     '<path d="M15,24 L22,31 L34,17" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round" '
     'stroke-linejoin="round"/>',
     lg("ok", [(0, "#9af58a"), (1, "#2f9e3a")]))

# A devil's number: a small brass disc in the corner of its card.
save("sign_number", 32, 32,
     '<circle cx="16" cy="17" r="14.5" fill="#000" opacity="0.25"/>'
     '<circle cx="16" cy="16" r="14.5" fill="url(#gold)" stroke="#5a300c" stroke-width="1.5"/>'
     '<circle cx="16" cy="16" r="11" fill="#6e3b18" stroke="#fff0b0" stroke-opacity="0.5" stroke-width="1"/>',
     GOLD)

# A price tag: a dark pill behind a price, so it reads over any picture.
save("sign_price", 96, 32,
     '<rect x="1" y="1" width="94" height="30" rx="15" fill="#2e1606" fill-opacity="0.82" stroke="#e0a83c" '
     'stroke-width="2"/>')
