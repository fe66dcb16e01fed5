import os, math
OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                   "assets", "art", "ui")
os.makedirs(OUT, exist_ok=True)


def save(name, w, h, body, defs="", top=0):
    """Writes a w x h picture; top > 0 takes it from that height down of a taller drawing."""
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 {top} {w} {h}">\n'
           + (f"<defs>\n{defs}\n</defs>\n" if defs else "") + body + "\n</svg>\n")
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg)


def lg(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rg(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}" fx="{fx}" fy="{fy}">{s}</radialGradient>'


# ---------------------------------------------------------------- buttons
BUTTONS = {
    "button_wide": ("#ffe9a3", "#f2b94a", "#c97d1e", "#6b3a12", "#fff6d0"),
    "button_wide_blue": ("#bfe3ff", "#4a95e0", "#1f5cae", "#0f2c5c", "#e8f5ff"),
    "button_wide_red": ("#ffc2b0", "#e0553f", "#a82a20", "#4e0e0c", "#ffe4dc"),
}
for name, (top, mid, bot, edge, shine) in BUTTONS.items():
    defs = (lg("f", [(0, top), (0.45, mid), (1, bot)]) +
            lg("rim", [(0, "#fff3c4"), (0.5, "#d9a441"), (1, "#7a4a16")]))
    body = f'''<rect x="3" y="7" width="294" height="63" rx="20" fill="#000" opacity="0.30"/>
<rect x="2" y="2" width="296" height="64" rx="20" fill="url(#rim)" stroke="{edge}" stroke-width="3"/>
<rect x="8" y="8" width="284" height="52" rx="15" fill="url(#f)" stroke="{edge}" stroke-opacity="0.55" stroke-width="1.5"/>
<path d="M22,12 H278 Q287,12 287,21 V26 Q150,36 13,26 V21 Q13,12 22,12 Z" fill="{shine}" opacity="0.55"/>
<path d="M16,54 Q150,61 284,54" fill="none" stroke="{edge}" stroke-opacity="0.35" stroke-width="2"/>
<circle cx="22" cy="34" r="4" fill="{edge}" opacity="0.45"/><circle cx="278" cy="34" r="4" fill="{edge}" opacity="0.45"/>'''
    save(name, 300, 72, body, defs)


# ---------------------------------------------------------------- panels
def panel(name, w, h, bw, caps=0):
    """A wood-framed parchment panel. With caps, also its top and bottom strips caps high
    (name_top, name_bottom): laid over the ends of the panel drawn shorter than itself, they keep
    its rim and corners true at any height; its wood and parchment are then shaded across only, so
    the panel looks the same squeezed as the strips do."""
    parch = (lg("parch", [(0, "#e2c085"), (0.12, "#f5dfb0"), (0.5, "#fff4d6"), (0.88, "#f5dfb0"), (1, "#e2c085")],
                x2=1, y2=0) if caps else
             rg("parch", [(0, "#fff4d6"), (0.7, "#f5dfb0"), (1, "#e2c085")], r=0.75))
    wood = (lg("wood", [(0, "#4a250d"), (0.1, "#6e3b18"), (0.5, "#9a5b2a"), (0.9, "#6e3b18"), (1, "#4a250d")],
               x2=1, y2=0) if caps else
            lg("wood", [(0, "#9a5b2a"), (0.5, "#6e3b18"), (1, "#4a250d")]))
    defs = (wood + parch + lg("gold", [(0, "#fff0b0"), (0.5, "#e0a83c"), (1, "#8a5514")]))
    grain = ""
    for i in range(5):
        y = bw * (i + 1) / 6
        grain += (f'<path d="M{bw*0.6},{y:.1f} Q{w*0.3},{y+2:.1f} {w*0.5},{y:.1f} T{w-bw*0.6},{y:.1f}" '
                  f'fill="none" stroke="#3b1c08" stroke-opacity="0.25" stroke-width="1.2"/>')
        yb = h - bw + y
        grain += (f'<path d="M{bw*0.6},{yb:.1f} Q{w*0.3},{yb-2:.1f} {w*0.5},{yb:.1f} T{w-bw*0.6},{yb:.1f}" '
                  f'fill="none" stroke="#3b1c08" stroke-opacity="0.25" stroke-width="1.2"/>')
    studs = ""
    for (cx, cy) in [(bw / 2, bw / 2), (w - bw / 2, bw / 2), (bw / 2, h - bw / 2), (w - bw / 2, h - bw / 2)]:
        studs += (f'<circle cx="{cx}" cy="{cy}" r="{bw*0.36:.1f}" fill="url(#gold)" stroke="#5a300c" stroke-width="2"/>'
                  f'<circle cx="{cx-bw*0.1:.1f}" cy="{cy-bw*0.1:.1f}" r="{bw*0.1:.1f}" fill="#fff8d8" opacity="0.8"/>')
    iw, ih = w - 2 * bw, h - 2 * bw
    body = f'''<rect x="4" y="8" width="{w-8}" height="{h-8}" rx="22" fill="#000" opacity="0.35"/>
<rect x="2" y="2" width="{w-4}" height="{h-6}" rx="22" fill="url(#wood)" stroke="#2e1606" stroke-width="4"/>
{grain}
<rect x="{bw-5}" y="{bw-5}" width="{iw+10}" height="{ih+10}" rx="12" fill="none" stroke="url(#gold)" stroke-width="5"/>
<rect x="{bw}" y="{bw}" width="{iw}" height="{ih}" rx="9" fill="url(#parch)"/>
<rect x="{bw+8}" y="{bw+8}" width="{iw-16}" height="{ih-16}" rx="6" fill="none" stroke="#b07a36" stroke-opacity="0.45" stroke-width="2" stroke-dasharray="10 6"/>
{studs}'''
    save(name, w, h, body, defs)
    if caps:
        save(name + "_top", w, caps, body, defs)
        save(name + "_bottom", w, caps, body, defs, top=h - caps)


def plate(name, w, h):
    """A small dark-wood plate with a brass rim, for scores and coin counts over the landscape: opaque
    enough that its light letters read on every theme's sky."""
    defs = (lg("pw", [(0, "#5e3416"), (0.5, "#3f200c"), (1, "#2a1407")]) +
            lg("pg", [(0, "#fff0b0"), (0.5, "#d9a441"), (1, "#7a4a16")]))
    grain = "".join(f'<path d="M14,{y} Q{w*0.35:.0f},{y+2} {w*0.6:.0f},{y} T{w-14},{y}" fill="none" stroke="#1a0b03" '
                    f'stroke-opacity="0.35" stroke-width="1"/>' for y in range(16, h - 10, 9))
    body = f'''<rect x="3" y="5" width="{w-6}" height="{h-6}" rx="14" fill="#000" opacity="0.35"/>
<rect x="2" y="2" width="{w-4}" height="{h-6}" rx="14" fill="url(#pg)" stroke="#3b1c08" stroke-width="2"/>
<rect x="6" y="6" width="{w-12}" height="{h-14}" rx="10" fill="url(#pw)" stroke="#1a0b03" stroke-width="1.5"/>
{grain}
<path d="M16,9 H{w-16}" stroke="#fff0c0" stroke-opacity="0.18" stroke-width="2"/>'''
    save(name, w, h, body, defs)


plate("hud_plate", 240, 64)


def ribbon(name, w, h):
    """A red ribbon with notched tails and a gold edge, for a mark such as a new best score."""
    defs = (lg("rb", [(0, "#e8553f"), (0.5, "#b3261c"), (1, "#7a140e")]) +
            lg("rt", [(0, "#9a1c14"), (1, "#5a0c08")]))
    t = h * 0.22
    body = f'''<path d="M2,{t + 4} H{w * 0.16} V{h - 2} H2 L{w * 0.07},{(t + h) / 2 + 1} Z" fill="url(#rt)" stroke="#3a0804" stroke-width="1.5"/>
<path d="M{w - 2},{t + 4} H{w * 0.84} V{h - 2} H{w - 2} L{w * 0.93},{(t + h) / 2 + 1} Z" fill="url(#rt)" stroke="#3a0804" stroke-width="1.5"/>
<rect x="{w * 0.12}" y="2" width="{w * 0.76}" height="{h - t - 2}" rx="4" fill="url(#rb)" stroke="#f2c14e" stroke-width="2.5"/>
<path d="M{w * 0.14},7 H{w * 0.86}" stroke="#ffd0c0" stroke-opacity="0.45" stroke-width="2"/>'''
    save(name, w, h, body, defs)


ribbon("best_ribbon", 220, 56)


def field(name, w, h):
    """A text field: pale parchment set into a dark wood rim with a thin brass line."""
    defs = (lg("ff", [(0, "#efe0bc"), (0.25, "#fff8e4"), (1, "#fbefd2")]) +
            lg("fr", [(0, "#3e200c"), (1, "#6e3b18")]))
    body = f'''<rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="10" fill="url(#fr)"/>
<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="8" fill="none" stroke="#d9a441" stroke-width="1.5"/>
<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="6" fill="url(#ff)"/>
<path d="M10,8 H{w - 10}" stroke="#000" stroke-opacity="0.18" stroke-width="2"/>'''
    save(name, w, h, body, defs)


field("input_field", 460, 60)

panel("panel_frame", 620, 440, 34)
panel("panel_small", 460, 260, 28)
# The lobby's board, as tall as the rooms it lists: drawn at its tallest, its caps over its ends.
panel("lobby_board", 720, 400, 34, caps=56)


def room_card(name, w, h):
    """A room in the lobby's list: a brass-rimmed wooden plaque with a parchment face for its name,
    and a dark socket at its left end where the room's lamp hangs."""
    defs = (lg("rc_rim", [(0, "#fff0b0"), (0.5, "#d9a441"), (1, "#7a4a16")]) +
            lg("rc_face", [(0, "#fff8e4"), (0.6, "#f5e2b8"), (1, "#e6c98e")]) +
            rg("rc_socket", [(0, "#6e3b18"), (1, "#2e1606")], r=0.6))
    body = f'''<rect x="2" y="5" width="{w - 4}" height="{h - 5}" rx="14" fill="#000" opacity="0.28"/>
<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 5}" rx="14" fill="url(#rc_rim)" stroke="#3a1d08" stroke-width="2"/>
<rect x="7" y="6" width="{w - 14}" height="{h - 15}" rx="10" fill="url(#rc_face)" stroke="#8a5514" stroke-opacity="0.6" stroke-width="1.5"/>
<circle cx="{h * 0.5 + 4}" cy="{(h - 3) / 2}" r="{h * 0.36}" fill="url(#rc_socket)" stroke="#8a5514" stroke-width="2"/>
<path d="M{h + 8},10 H{w - 16}" stroke="#fff" stroke-opacity="0.5" stroke-width="2.5" stroke-linecap="round"/>
<path d="M{w - 34},{h * 0.5 - 10} L{w - 22},{(h - 3) / 2} L{w - 34},{h * 0.5 + 7}" fill="none" stroke="#8a5514"
 stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>'''
    save(name, w, h, body, defs)


room_card("room_card", 560, 60)

# A waiting room's lamp: a small brass lantern with a warm flame, and the glow the lobby swells and
# fades behind it while the room waits for its second player.
save("lamp_waiting", 32, 44,
     '<path d="M11,6 Q16,0 21,6" fill="none" stroke="#5a300c" stroke-width="2.5"/>'
     '<rect x="7" y="6" width="18" height="5" rx="2" fill="url(#lg_brass)" stroke="#3a1d08" stroke-width="1.5"/>'
     '<path d="M8,11 H24 L26,34 H6 Z" fill="#ffe9a8" fill-opacity="0.55" stroke="#3a1d08" stroke-width="1.5"/>'
     '<path d="M16,15 Q22,23 16,31 Q10,23 16,15 Z" fill="url(#lg_flame)" stroke="#b5471a" stroke-width="1"/>'
     '<path d="M16,21 Q18.5,25 16,29 Q13.5,25 16,21 Z" fill="#fffbe0"/>'
     '<path d="M11,11 V34 M21,11 V34" stroke="#5a300c" stroke-width="1.5"/>'
     '<rect x="4" y="34" width="24" height="6" rx="2.5" fill="url(#lg_brass)" stroke="#3a1d08" stroke-width="1.5"/>',
     lg("lg_brass", [(0, "#fff0b0"), (0.5, "#d9a441"), (1, "#7a4a16")]) +
     lg("lg_flame", [(0, "#fff3a0"), (0.6, "#ffb02e"), (1, "#e2532a")]))
save("lamp_glow", 56, 56, '<circle cx="28" cy="28" r="28" fill="url(#glow)"/>',
     '<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
     '<stop offset="0" stop-color="#fffbe0"/><stop offset="0.45" stop-color="#ffc93a"/>'
     '<stop offset="0.75" stop-color="#ff8a1a" stop-opacity="0.6"/>'
     '<stop offset="1" stop-color="#ff6a00" stop-opacity="0"/></radialGradient>')

save("dim", 16, 16, '<rect width="16" height="16" fill="#000" fill-opacity="0.6"/>')

# ---------------------------------------------------------------- round icons
BASES = {
    "gold": ("#ffe6a0", "#f0a93a", "#b5651a", "#5c2e0b"),
    "green": ("#c8f5a6", "#4fbf3a", "#237a1f", "#0f3d0c"),
    "grey": ("#e2e2e2", "#9a9a9a", "#5f5f5f", "#2b2b2b"),
    "blue": ("#c4e8ff", "#3f9ae6", "#1c5aa8", "#0b2a55"),
    "red": ("#ffc4b4", "#e2533d", "#a0261c", "#4a0b08"),
    "purple": ("#e7c9ff", "#9b55d9", "#5e2596", "#2b0a4a"),
    "teal": ("#c2fff0", "#2fbfa3", "#157a68", "#06372f"),
}


def icon(name, base, picto, extra_defs="", size=96):
    hi, mid, lo, edge = BASES[base]
    s = size / 96.0
    defs = (rg("b", [(0, hi), (0.55, mid), (1, lo)], cx=0.42, cy=0.35, r=0.7) +
            lg("ring", [(0, "#fff4c8"), (0.5, "#d9a441"), (1, "#6e3f10")]) + extra_defs)
    body = f'''<g transform="scale({s})">
<circle cx="48" cy="51" r="44" fill="#000" opacity="0.30"/>
<circle cx="48" cy="48" r="44" fill="url(#ring)" stroke="{edge}" stroke-width="2.5"/>
<circle cx="48" cy="48" r="37" fill="url(#b)" stroke="{edge}" stroke-opacity="0.6" stroke-width="1.5"/>
<ellipse cx="48" cy="28" rx="26" ry="12" fill="#fff" opacity="0.22"/>
{picto}
</g>'''
    save(name, size, size, body, defs)


W = "#fffaf0"  # pictogram fill
O = "#3a1d08"  # pictogram outline


def p(d, fill=W, sw=3):
    return f'<path d="{d}" fill="{fill}" stroke="{O}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"/>'


def line(d, w=7, col=W):
    return (f'<path d="{d}" fill="none" stroke="{O}" stroke-width="{w+5}" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{col}" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"/>')


STRIKE = line("M25,71 L71,25", 7, "#ff3b2f")

speaker = p("M22,40 H33 L50,26 V70 L33,56 H22 Z")
icon("icon_sound_on", "green", speaker + line("M58,38 Q64,48 58,58", 5) + line("M65,31 Q76,48 65,65", 5))
icon("icon_sound_off", "grey", speaker + line("M58,38 Q64,48 58,58", 5) + STRIKE)

icon("icon_back", "gold", p("M22,48 L46,26 V38 H72 V58 H46 V70 Z"))
icon("icon_home", "gold", p("M48,22 L76,46 H68 V72 H54 V56 H42 V72 H28 V46 H20 Z"))
icon("icon_pause", "gold", p("M32,28 H44 V68 H32 Z") + p("M52,28 H64 V68 H52 Z"))
icon("icon_play", "green", p("M37,26 L71,48 L37,70 Z"))
icon("icon_restart", "gold",
     line("M66,56 A20,20 0 1 1 62,34", 8) + p("M54,22 L72,30 L60,44 Z"))
icon("icon_share", "blue",
     line("M34,48 L62,32 M34,48 L62,64", 5) +
     f'<circle cx="34" cy="48" r="9" fill="{W}" stroke="{O}" stroke-width="3"/>'
     f'<circle cx="62" cy="31" r="9" fill="{W}" stroke="{O}" stroke-width="3"/>'
     f'<circle cx="62" cy="65" r="9" fill="{W}" stroke="{O}" stroke-width="3"/>')


def star(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r*math.cos(a):.1f},{cy + r*math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


icon("icon_rate", "purple", p(star(48, 50, 27, 12), "#ffd93b"))
people = (f'<circle cx="36" cy="36" r="9" fill="{W}" stroke="{O}" stroke-width="3"/>' +
          p("M20,70 Q20,50 36,50 Q52,50 52,70 Z") +
          f'<circle cx="60" cy="34" r="10" fill="#ffe08a" stroke="{O}" stroke-width="3"/>' +
          p("M42,72 Q42,50 60,50 Q78,50 78,72 Z", "#ffe08a"))
icon("icon_social", "teal", people)
icon("icon_quit", "red", line("M36,33 A21,21 0 1 0 60,33", 7) + line("M48,22 V48", 7))
# Closing a message or the chat is not quitting: a brass cross, not the red power sign.
icon("icon_close", "gold", line("M33,33 L63,63", 8) + line("M63,33 L33,63", 8))
icon("icon_help", "blue",
     line("M36,38 Q36,24 48,24 Q62,24 62,37 Q62,46 52,50 Q48,52 48,58", 8) +
     f'<circle cx="48" cy="70" r="6" fill="{W}" stroke="{O}" stroke-width="3"/>')

wind = (line("M22,36 H54 Q64,36 64,28 Q64,20 56,20 Q50,20 50,26", 5) +
        line("M18,50 H66 Q76,50 76,60 Q76,70 66,70 Q58,70 58,62", 5) +
        line("M26,62 H44", 5))
icon("icon_wind_on", "blue", wind)
icon("icon_wind_off", "grey", wind + STRIKE)


def chevrons(n):
    out = ""
    total = 14 * (n - 1)
    for i in range(n):
        y = 40 - total / 2 + i * 14
        out += p(f"M28,{y} L48,{y+12} L68,{y} L68,{y+9} L48,{y+21} L28,{y+9} Z", "#ffd93b", 2.5)
    return out


icon("icon_beginner", "green", chevrons(1) + p(star(48, 66, 9, 4), W, 2))
icon("icon_expert", "red", chevrons(3) + p(star(48, 75, 7, 3), W, 2))


def coin(size, name):
    defs = (rg("cg", [(0, "#fff6b8"), (0.5, "#ffcf3a"), (1, "#c98a0a")], cx=0.4, cy=0.35, r=0.7) +
            lg("ce", [(0, "#ffe27a"), (1, "#8a5a05")]))
    s = size / 96.0
    body = f'''<g transform="scale({s})">
<ellipse cx="48" cy="52" rx="42" ry="42" fill="#000" opacity="0.25"/>
<circle cx="48" cy="48" r="42" fill="url(#ce)" stroke="#6b4204" stroke-width="3"/>
<circle cx="48" cy="48" r="34" fill="url(#cg)" stroke="#a06a08" stroke-width="2"/>
<circle cx="48" cy="48" r="27" fill="none" stroke="#b27a0c" stroke-width="2" stroke-dasharray="4 3"/>
<path d="{star(48, 49, 18, 8)}" fill="#ffe36b" stroke="#a06a08" stroke-width="2.5" stroke-linejoin="round"/>
<path d="M26,30 Q40,16 60,20" fill="none" stroke="#fff" stroke-opacity="0.7" stroke-width="4" stroke-linecap="round"/>
</g>'''
    save(name, size, size, body, defs)


coin(96, "icon_coin")
coin(48, "coin_small")

tv = (p("M18,30 H78 V66 H18 Z", "#2c3e66", 3) +
      '<path d="M22,34 H74 V62 H22 Z" fill="#4d7fd1"/>' +
      p("M26,40 L38,48 L26,56 Z", W, 2) +
      line("M40,30 L32,20 M56,30 L64,20", 3) +
      p("M34,66 H62 L66,74 H30 Z", "#8a5a2a", 2.5) +
      '<text x="57" y="55" font-family="DejaVu Sans" font-weight="bold" font-size="19" text-anchor="middle" '
      f'fill="#ffe14a" stroke="{O}" stroke-width="1">+20</text>')
icon("icon_watch_ad", "gold", tv)

bowpicto = (line("M30,22 Q78,26 74,74", 6, "#c7843a") +
            f'<path d="M30,22 L74,74" stroke="{O}" stroke-width="2"/>' +
            line("M22,74 L66,30", 4, W) +
            p("M62,24 L74,22 L72,34 Z", "#d8d8d8", 2.5) +
            p("M22,74 L18,66 L26,70 Z M22,74 L30,78 L26,70 Z", "#e2533d", 2))
icon("icon_weapon_store", "blue", bowpicto)

devil = (p("M28,36 Q22,20 30,14 Q32,26 40,30 Z", "#ffd93b", 2.5) +
         p("M68,36 Q74,20 66,14 Q64,26 56,30 Z", "#ffd93b", 2.5) +
         p("M24,48 Q24,28 48,28 Q72,28 72,48 Q72,74 48,76 Q24,74 24,48 Z", "#e2402f", 3) +
         p("M34,44 L44,48 L36,52 Z", "#ffef5a", 2) + p("M62,44 L52,48 L60,52 Z", "#ffef5a", 2) +
         p("M36,60 Q48,70 60,60 Q48,64 36,60 Z", "#fff", 2))
icon("icon_devil_store", "purple", devil)

theme = (p("M18,24 H78 V72 H18 Z", "#8fd0ff", 3) +
         '<circle cx="62" cy="38" r="7" fill="#ffcf3a"/>' +
         '<path d="M20,70 L38,44 L50,58 L58,50 L76,70 Z" fill="#3f7d3a" stroke="#22461f" stroke-width="2" stroke-linejoin="round"/>' +
         '<path d="M20,70 H76 V62 Q48,58 20,64 Z" fill="#3b8fd6"/>' +
         f'<path d="M18,24 H78 V72 H18 Z" fill="none" stroke="#8a5a2a" stroke-width="5"/>')
icon("icon_theme_store", "teal", theme)

lock = (line("M36,46 V34 Q36,22 48,22 Q60,22 60,34 V46", 6, "#d9d9d9") +
        p("M28,44 H68 V74 H28 Z", "#ffcf3a", 3) +
        f'<circle cx="48" cy="56" r="5" fill="{O}"/><path d="M46,58 H50 L51,67 H45 Z" fill="{O}"/>')
icon("icon_lock", "grey", lock)
