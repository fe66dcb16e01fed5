import os, math, random
from ui import lg, rg
import duel as D

OUT = "/work/main/assets/art/frontpage"
os.makedirs(OUT, exist_ok=True)


def save(name, w, h, body, defs=""):
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
           + (f"<defs>\n{defs}\n</defs>\n" if defs else "") + body + "\n</svg>\n")
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg)


# ---------------------------------------------------------------- background 1350 x 600
W, H = 1350, 600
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
s = s  # glows collected by duel.glow
save("front_background", W, H, s, d + "".join(D.GLOWS))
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


# ---------------------------------------------------------------- archer figures ~220 x 300
def archer(name, tunic, tunic_dark, trim, pants, hair, skin, head_extra, mirror):
    d = (lg("tn", [(0, tunic), (1, tunic_dark)]) + lg("bw", [(0, "#c88a3a"), (1, "#6a3a12")]))
    ol = 'stroke="#1e1208" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"'
    s = '<ellipse cx="100" cy="290" rx="70" ry="8" fill="#000" opacity="0.25"/>'
    # quiver on the back
    s += f'<path d="M52,74 L74,68 L92,150 L70,156 Z" fill="#7a4a1e" {ol}/>'
    s += ''.join(f'<path d="M{56+i*7},{72-i*2} L{50+i*7},{46-i*2}" stroke="#e8d8b0" stroke-width="3"/>'
                 f'<path d="M{50+i*7},{46-i*2} l-6,-8 l10,2 Z" fill="{trim}"/>' for i in range(3))
    # legs
    s += f'<path d="M78,196 L60,282 L78,284 L96,200 Z" fill="{pants}" {ol}/>'
    s += f'<path d="M104,196 L132,280 L114,284 L90,204 Z" fill="{pants}" {ol}/>'
    s += f'<path d="M54,274 L80,274 L84,290 L46,290 Z" fill="#3a2410" {ol}/><path d="M110,274 L136,272 L148,290 L108,290 Z" fill="#3a2410" {ol}/>'
    # tunic and belt
    s += f'<path d="M72,92 Q95,84 120,92 L126,170 L136,210 Q98,220 56,210 L66,170 Z" fill="url(#tn)" {ol}/>'
    s += f'<path d="M62,204 Q98,214 134,204" fill="none" stroke="{trim}" stroke-width="5"/>'
    s += f'<rect x="64" y="160" width="64" height="13" rx="3" fill="{trim}" {ol}/><circle cx="96" cy="166" r="5" fill="#fff2b0" stroke="#1e1208" stroke-width="2"/>'
    s += f'<path d="M80,92 L96,130 L112,92" fill="none" stroke="{trim}" stroke-width="5"/>'
    # drawing arm, upper part (elbow raised behind the shoulder)
    arm = "M84,102 L58,92 L112,86"
    s += f'<path d="{arm}" fill="none" stroke="#1e1208" stroke-width="17" stroke-linecap="round" stroke-linejoin="round"/>'
    s += f'<path d="{arm}" fill="none" stroke="{tunic}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>'
    # bow and string
    s += f'<path d="M176,14 Q232,100 176,188" fill="none" stroke="#1e1208" stroke-width="11" stroke-linecap="round"/>'
    s += f'<path d="M176,14 Q232,100 176,188" fill="none" stroke="url(#bw)" stroke-width="6" stroke-linecap="round"/>'
    s += f'<path d="M176,14 L116,86 L176,188" fill="none" stroke="#f4ecd8" stroke-width="1.8"/>'
    # bow arm
    s += f'<path d="M108,106 L198,100" stroke="#1e1208" stroke-width="16" stroke-linecap="round"/><path d="M108,106 L198,100" stroke="{tunic}" stroke-width="10" stroke-linecap="round"/>'
    s += f'<path d="M150,103 L176,101.5" stroke="{trim}" stroke-width="10" stroke-linecap="butt"/>'
    s += f'<circle cx="200" cy="100" r="8" fill="{skin}" stroke="#1e1208" stroke-width="2.5"/>'
    # head
    s += f'<rect x="88" y="74" width="16" height="16" fill="{skin}" {ol}/>'
    s += f'<circle cx="98" cy="58" r="22" fill="{skin}" {ol}/>'
    s += f'<circle cx="108" cy="54" r="2.8" fill="#1e1208"/><path d="M104,47 L114,46" stroke="#1e1208" stroke-width="2.5" stroke-linecap="round"/>'
    s += f'<path d="M108,68 Q113,69 116,66" fill="none" stroke="#1e1208" stroke-width="2"/>'
    s += head_extra
    # arrow resting on the bow hand, nocked at the chin
    s += f'<path d="M106,86 L210,94" stroke="#1e1208" stroke-width="5" stroke-linecap="round"/><path d="M106,86 L210,94" stroke="#e8d8b0" stroke-width="2.5"/>'
    s += f'<path d="M208,87 L221,95 L207,101 Z" fill="#d8d8e0" stroke="#1e1208" stroke-width="2"/>'
    s += f'<path d="M108,86 l-10,-8 l16,3 Z M108,86 l-11,6 l16,-1 Z" fill="{trim}" stroke="#1e1208" stroke-width="1.5"/>'
    s += f'<circle cx="115" cy="87" r="7" fill="{skin}" stroke="#1e1208" stroke-width="2.5"/>'
    if mirror:
        s = f'<g transform="translate(220,0) scale(-1,1)">{s}</g>'
    save(name, 220, 300, s, d)


ol = 'stroke="#1e1208" stroke-width="3" stroke-linejoin="round"'
tovin_head = (f'<path d="M76,56 Q74,30 98,32 Q122,32 120,50 L104,46 L92,54 L84,52 L80,66 Z" fill="#3a2414" {ol}/>'
              f'<path d="M76,46 Q98,30 120,44 L122,36 Q98,18 74,38 Z" fill="#ffc83a" {ol}/>'
              f'<path d="M92,28 L98,10 L104,28 Z" fill="#ffc83a" {ol}/><circle cx="98" cy="34" r="4" fill="#3aa0ff" stroke="#1e1208" stroke-width="1.5"/>')
archer("front_tovin", "#3f8ae0", "#1a4596", "#f4c23a", "#24386a", "#3a2414", "#f2c49a", tovin_head, False)
murak_head = (f'<path d="M76,60 Q72,30 98,32 Q122,32 120,48 L106,44 L92,52 L84,50 L82,70 Z" fill="#141014" {ol}/>'
              f'<path d="M76,44 Q98,36 121,44 L120,52 Q98,44 77,53 Z" fill="#d8261c" {ol}/>'
              f'<path d="M78,48 L58,40 L62,52 L52,58 L76,54 Z" fill="#d8261c" {ol}/>'
              f'<path d="M88,28 Q96,8 108,14 Q100,18 102,30 Z" fill="#141014" {ol}/>'
              f'<path d="M100,72 Q110,84 120,70 Q114,74 106,70 Z" fill="#141014" {ol}/>')
archer("front_murak", "#c8281e", "#6a0c08", "#1a1a1a", "#1c1416", "#141014", "#d9a07a", murak_head, True)
