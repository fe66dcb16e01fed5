"""The weapons as they act in the archery scene, drawn at 100 px per world unit:
weapon_chakra (the spinning discus), weapon_lance (a lance, point down), weapon_quiver,
weapon_mace (grip at the left end, head 2.8 units to the right of the picture's left edge) and
weapon_sword (hilt at the top edge, point down). Run from anywhere:
python3 tools/artgen/weapon_parts.py"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "weapons")
os.makedirs(OUT, exist_ok=True)
O = "#3a1d08"

DEFS = '''<linearGradient id="steel" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#6c7a88"/>
<stop offset="0.45" stop-color="#ffffff"/><stop offset="1" stop-color="#8a97a4"/></linearGradient>
<linearGradient id="gold" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#fff3b0"/>
<stop offset="0.5" stop-color="#f0b73a"/><stop offset="1" stop-color="#a8660e"/></linearGradient>
<linearGradient id="wood" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#7a4416"/>
<stop offset="0.5" stop-color="#c98a4a"/><stop offset="1" stop-color="#7a4416"/></linearGradient>
<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff6c0" stop-opacity="0.9"/>
<stop offset="1" stop-color="#ffb020" stop-opacity="0"/></radialGradient>'''


def save(name, w, h, body):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
                f'<defs>{DEFS}</defs>\n{body}\n</svg>\n')


# The discus: a golden ring with sixteen blades on its rim, a glow behind it, a grip across.
pts = []
for k in range(16):
    a = k * math.pi / 8
    for r, da in ((44, -0.12), (63, 0.10), (44, 0.20)):
        pts.append(f"{65 + r * math.cos(a + da):.1f},{65 + r * math.sin(a + da):.1f}")
save("weapon_chakra", 130, 130,
     '<circle cx="65" cy="65" r="64" fill="url(#glow)"/>'
     f'<polygon points="{" ".join(pts)}" fill="url(#steel)" stroke="{O}" stroke-width="3" stroke-linejoin="round"/>'
     f'<circle cx="65" cy="65" r="46" fill="url(#gold)" stroke="{O}" stroke-width="3"/>'
     f'<circle cx="65" cy="65" r="28" fill="#5a2a08" stroke="{O}" stroke-width="3"/>'
     f'<circle cx="65" cy="65" r="37" fill="none" stroke="#fff3b0" stroke-width="3" stroke-dasharray="8 6"/>'
     f'<rect x="36" y="60" width="58" height="10" rx="4" fill="url(#wood)" stroke="{O}" stroke-width="2"/>')

# The lance: a long wooden shaft with a red tassel, a broad steel head pointing down.
save("weapon_lance", 56, 440,
     f'<rect x="22" y="4" width="12" height="300" rx="5" fill="url(#wood)" stroke="{O}" stroke-width="3"/>'
     f'<rect x="19" y="290" width="18" height="18" rx="3" fill="url(#gold)" stroke="{O}" stroke-width="2.5"/>'
     f'<path d="M14 300 Q4 330 10 350 M42 300 Q52 330 46 350 M28 304 L28 352" stroke="#c0201a" '
     f'stroke-width="6" fill="none" stroke-linecap="round"/>'
     f'<path d="M28 436 L6 344 Q28 322 50 344 Z" fill="url(#steel)" stroke="{O}" stroke-width="3" '
     f'stroke-linejoin="round"/>'
     f'<path d="M28 432 L28 340" stroke="#6c7a88" stroke-width="2.5"/>')

# The quiver: a leather case with gold bands, full of fletched arrows.
arrows = "".join(
    f'<path d="M{x} 70 L{x} 8" stroke="#7a4416" stroke-width="4"/>'
    f'<path d="M{x} 8 l-9 -4 l0 22 l9 6 l9 -6 l0 -22 z" fill="{c}" stroke="{O}" stroke-width="2"/>'
    for x, c in ((28, "#e8e2d0"), (45, "#c0201a"), (62, "#e8e2d0")))
save("weapon_quiver", 90, 180, arrows +
     f'<path d="M14 60 L76 60 L68 172 L22 172 Z" fill="#8a4a1c" stroke="{O}" stroke-width="3" stroke-linejoin="round"/>'
     f'<rect x="12" y="56" width="66" height="14" rx="4" fill="url(#gold)" stroke="{O}" stroke-width="2.5"/>'
     f'<rect x="18" y="150" width="54" height="10" rx="3" fill="url(#gold)" stroke="{O}" stroke-width="2"/>'
     f'<path d="M45 84 l10 18 l-10 18 l-10 -18 z" fill="url(#gold)" stroke="{O}" stroke-width="2"/>')

# The mace: a wrapped grip on the left, a long handle, a fluted golden head on the right.
flutes = "".join(
    f'<path d="M{280 + 44 * math.cos(a):.1f} {50 + 44 * math.sin(a):.1f} L{280 + 30 * math.cos(a + 0.3):.1f} '
    f'{50 + 30 * math.sin(a + 0.3):.1f}" stroke="{O}" stroke-width="2.5"/>'
    for a in (k * math.pi / 4 for k in range(8)))
save("weapon_mace", 340, 100,
     f'<rect x="4" y="40" width="250" height="20" rx="8" fill="url(#wood)" stroke="{O}" stroke-width="3"/>'
     + "".join(f'<path d="M{x} 40 l10 20" stroke="#3a1d08" stroke-width="3"/>' for x in range(8, 70, 12)) +
     f'<rect x="232" y="36" width="16" height="28" rx="4" fill="url(#gold)" stroke="{O}" stroke-width="2.5"/>'
     f'<circle cx="280" cy="50" r="44" fill="url(#gold)" stroke="{O}" stroke-width="3"/>' + flutes +
     f'<circle cx="280" cy="50" r="14" fill="#fff3b0" stroke="{O}" stroke-width="2"/>'
     f'<path d="M324 50 l14 0" stroke="{O}" stroke-width="6" stroke-linecap="round"/>')

# The sword: a golden hilt at the top, a long steel blade with a fuller, point down.
save("weapon_sword", 70, 420,
     f'<rect x="26" y="2" width="18" height="52" rx="6" fill="url(#wood)" stroke="{O}" stroke-width="3"/>'
     f'<circle cx="35" cy="6" r="7" fill="url(#gold)" stroke="{O}" stroke-width="2.5"/>'
     f'<path d="M4 54 Q35 70 66 54 L66 66 Q35 82 4 66 Z" fill="url(#gold)" stroke="{O}" stroke-width="3"/>'
     f'<path d="M20 74 L50 74 L48 380 L35 416 L22 380 Z" fill="url(#steel)" stroke="{O}" stroke-width="3" '
     f'stroke-linejoin="round"/>'
     f'<path d="M35 82 L35 372" stroke="#7d8b99" stroke-width="4" stroke-linecap="round"/>')

# The shield: a round bronze shield with a golden boss and studs, seen spinning.
studs = "".join(f'<circle cx="{60 + 44 * math.cos(k * math.pi / 4):.1f}" cy="{60 + 44 * math.sin(k * math.pi / 4):.1f}" '
                f'r="5" fill="url(#gold)" stroke="{O}" stroke-width="1.5"/>' for k in range(8))
save("weapon_shield", 120, 120,
     f'<circle cx="60" cy="60" r="56" fill="#b5722a" stroke="{O}" stroke-width="3.5"/>'
     f'<circle cx="60" cy="60" r="50" fill="none" stroke="#f0b73a" stroke-width="4"/>' + studs +
     f'<path d="M60 22 L66 54 L98 60 L66 66 L60 98 L54 66 L22 60 L54 54 Z" fill="#8a4a1c" stroke="{O}" stroke-width="2"/>'
     f'<circle cx="60" cy="60" r="16" fill="url(#gold)" stroke="{O}" stroke-width="3"/>')

# A lightning segment: a jagged white-blue bolt one unit long along +x, glowing.
save("weapon_bolt", 110, 40,
     '<path d="M2 20 L30 10 L44 26 L70 12 L84 24 L108 18" fill="none" stroke="#8fb8ff" stroke-width="12" '
     'stroke-linecap="round" stroke-linejoin="round" opacity="0.55"/>'
     '<path d="M2 20 L30 10 L44 26 L70 12 L84 24 L108 18" fill="none" stroke="#ffffff" stroke-width="5" '
     'stroke-linecap="round" stroke-linejoin="round"/>')

# A rain drop.
save("weapon_drop", 24, 36,
     '<path d="M12 2 Q22 20 20 26 A8 8 0 0 1 4 26 Q2 20 12 2 Z" fill="#9fd0ff" stroke="#2d6fa8" stroke-width="2"/>'
     '<path d="M9 20 Q8 25 11 28" stroke="#ffffff" stroke-width="2" fill="none" stroke-linecap="round"/>')

# The axe: a wooden haft from its grip (left edge) with a broad crescent blade at the far end.
save("weapon_axe", 200, 100,
     f'<rect x="2" y="44" width="170" height="12" rx="5" fill="url(#wood)" stroke="{O}" stroke-width="3"/>'
     f'<path d="M150 50 L168 20 Q200 50 168 80 Z" fill="url(#steel)" stroke="{O}" stroke-width="3" '
     f'stroke-linejoin="round"/>'
     f'<path d="M150 50 L136 32 Q128 50 136 68 Z" fill="url(#steel)" stroke="{O}" stroke-width="2.5"/>'
     f'<circle cx="150" cy="50" r="7" fill="url(#gold)" stroke="{O}" stroke-width="2"/>')

# The flame: twelve frames of a jet of fire from its source (left edge) to the right, growing,
# full and dying away; 800 x 200 px (8 x 2 units).
for i in range(12):
    grow = min(1.0, (i + 1) / 5) * (1 - max(0, i - 8) * 0.2)
    length = 780 * grow
    wob = [18 * math.sin(i * 1.7 + k) for k in range(6)]
    def tongue(scale, col, op):
        L = length * scale
        h = 70 * scale + 20
        d = (f"M0 100 C {L * 0.25:.0f} {100 - h + wob[0]:.0f}, {L * 0.6:.0f} {100 - h * 0.8 + wob[1]:.0f}, "
             f"{L:.0f} {100 + wob[2] * 0.5:.0f} C {L * 0.6:.0f} {100 + h * 0.8 + wob[3]:.0f}, "
             f"{L * 0.25:.0f} {100 + h + wob[4]:.0f}, 0 100 Z")
        return f'<path d="{d}" fill="{col}" opacity="{op}"/>'
    save(f"weapon_flame{i + 1}", 800, 200,
         tongue(1.0, "#c0200a", 0.85) + tongue(0.82, "#f26a12", 0.9) + tongue(0.6, "#ffb020", 0.95) +
         tongue(0.35, "#fff2a0", 1.0))
