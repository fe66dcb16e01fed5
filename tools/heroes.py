#!/usr/bin/env python3
"""The two heroes' one design: every picture of Tovin or Murak is drawn from this module.

What is shared: each hero's colours (TOVIN, MURAK), the figure's parts (cape, tunic and armour,
head with Tovin's crown or Murak's horned helmet and beard, arms with bracers, legs and boots),
the bow (limbs, riser, grip, string) and the arrows (normal and the three power looks). The duel,
the lessons and the archery scene show the frames archer_art.py writes from these parts, and the
front page's portraits are the same figure and bow at a larger size, so a change here reaches
every scene at once.

Conventions (100 SVG px per world unit, SVG y grows downwards):
  * Body and idle sprites are 260 x 300; the scenes centre them at (-6.0, -2.2) for Tovin and
    (+6.0, -2.2) for Murak, so the feet stand on the bottom edge (the bank at y = -3.7).
  * Bow sprites are BOW_W x BOW_H with the grip exactly at the centre, upright at rotation 0.
  * Arrow sprites are 110 x 18 with the shaft on the horizontal centre line; the head's point
    touches the leading edge (right for Tovin, left for Murak), 55 px from the centre.
"""

import math

# Grip points of the bow for body frames 0..13 (elevation 5k degrees), world units.
TOVIN_BOW_X = [-5.344, -5.373, -5.426, -5.455, -5.51, -5.541, -5.586, -5.623, -5.674, -5.729,
               -5.786, -5.848, -5.88, -5.93]
TOVIN_BOW_Y = [-2.485, -2.438, -2.38, -2.353, -2.318, -2.289, -2.249, -2.202, -2.168, -2.121,
               -2.099, -2.074, -2.062, -2.052]
MURAK_BOW_X = [5.323, 5.358, 5.404, 5.443, 5.493, 5.532, 5.571, 5.598, 5.667, 5.717, 5.767,
               5.825, 5.867, 5.913]
MURAK_BOW_Y = [-2.491, -2.452, -2.398, -2.375, -2.348, -2.309, -2.28, -2.226, -2.187, -2.141,
               -2.118, -2.099, -2.086, -2.073]

BODY_W, BODY_H = 260, 300
BOW_W, BOW_H = 240, 210
ARROW_W, ARROW_H = 110, 18

TORSO = 42.0        # hip pivot to bow shoulder
SHOULDER_DROP = 6.0  # bow shoulder sits this far below the aim line
TORSO_ART = 52.0    # torso shapes are drawn for this hip-to-shoulder length and scaled to TORSO
ARM0 = 60.0         # bow-arm reach along the aim line at elevation 0
FULL_DRAW = 55.0    # string hand / full-draw nock distance behind the grip
BRACE = 13.0        # released string distance behind the grip


def n(v):
    """Compact number text for SVG attributes."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join(f"{n(x)},{n(y)}" for x, y in points)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def mul(a, s):
    return (a[0] * s, a[1] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1]


def rot(p, deg):
    """Rotates p by deg degrees counter-clockwise on screen (SVG y down)."""
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return (p[0] * c + p[1] * s, -p[0] * s + p[1] * c)


def ik(a, b, l1, l2, prefer):
    """Joint between a and b for segment lengths l1, l2; picks the solution with larger dot(prefer)."""
    d = sub(b, a)
    dist = math.hypot(*d)
    dist = max(min(dist, l1 + l2 - 1e-6), abs(l1 - l2) + 1e-6)
    x = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist)
    hh = math.sqrt(max(l1 * l1 - x * x, 0.0))
    ux, uy = d[0] / math.hypot(*d), d[1] / math.hypot(*d)
    base = (a[0] + ux * x, a[1] + uy * x)
    c1 = (base[0] - uy * hh, base[1] + ux * hh)
    c2 = (base[0] + uy * hh, base[1] - ux * hh)
    return c1 if dot(sub(c1, a), prefer) >= dot(sub(c2, a), prefer) else c2


def svg_doc(w, h, body, defs=""):
    head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n')
    if defs:
        head += f"<defs>\n{defs}</defs>\n"
    return head + body + "</svg>\n"


def limb(points, width, colour, outline, ow=2.6):
    d = "M " + " L ".join(f"{n(x)} {n(y)}" for x, y in points)
    return (f'<path d="{d}" fill="none" stroke="{outline}" stroke-width="{n(width + ow)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{n(width)}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n')


def shape(d, fill, outline, sw=1.6, extra=""):
    return (f'<path d="{d}" fill="{fill}" stroke="{outline}" stroke-width="{n(sw)}" '
            f'stroke-linejoin="round"{extra}/>\n')


# ---------------------------------------------------------------------------------------------
# Archer styles
# ---------------------------------------------------------------------------------------------

TOVIN = dict(
    name="tovin", outline="#1a2340", skin="#f2c9a1", skin_dark="#d9a97f",
    tunic="#2f6fd0", tunic_light="#4f8ff0", tunic_dark="#1f4f9e", gold="#f2c14e",
    gold_dark="#b8862a", trousers="#23305c", trousers_dark="#18213f", boots="#6a4325",
    boots_dark="#4d2f19", hair="#8a5424", cape="#1c3a80", cape_lining="#f2c14e",
    bracer="#f2c14e", arm_w=10.5, leg_w=12.5, chest=1.0,
    bow_wood="#c98a3a", bow_wood_light="#e8b060", bow_tip="#f2c14e", bow_grip="#2a5db8",
    bow_outline="#3b2410", string="#fff4da",
)

MURAK = dict(
    name="murak", outline="#160909", skin="#c48a62", skin_dark="#a06c47",
    tunic="#b51f2a", tunic_light="#d83a3f", tunic_dark="#76101a", gold="#3a3a40",
    gold_dark="#1c1c20", trousers="#201818", trousers_dark="#120d0d", boots="#2b2222",
    boots_dark="#171212", hair="#120c0c", cape="#2a1212", cape_lining="#b51f2a",
    bracer="#33333a", arm_w=12.0, leg_w=13.5, chest=1.18,
    bow_wood="#2b1d1d", bow_wood_light="#c0282e", bow_tip="#e9dcc0", bow_grip="#b51f2a",
    bow_outline="#0d0606", string="#f0e2cc",
)


def hip_pivot(bow_x_px, bow_y_px):
    """Hip pivot chosen so that the upright torso at elevation 0 puts the hand on the grip."""
    return (bow_x_px[0] - ARM0, bow_y_px[0] + SHOULDER_DROP + TORSO)


def solve_pose(hand, theta_deg, hip):
    """Lean of the torso and bow-arm reach that put the fist on `hand` aiming at theta."""
    th = math.radians(theta_deg)
    u = (math.cos(th), -math.sin(th))
    nrm = (math.sin(th), math.cos(th))
    d = sub(hand, hip)
    c = -(dot(d, nrm) + SHOULDER_DROP) / TORSO
    c = max(-1.0, min(1.0, c))
    lean = th - math.acos(c)
    reach = dot(d, u) - TORSO * math.sin(th - lean)
    shoulder = (hip[0] - TORSO * math.sin(lean), hip[1] - TORSO * math.cos(lean))
    return dict(lean=math.degrees(lean), reach=reach, shoulder=shoulder, u=u, nrm=nrm,
                theta=theta_deg, hand=hand)


def to_world(hip, lean, p):
    return add(hip, rot(p, lean))


# ---------------------------------------------------------------------------------------------
# Figure parts (local coordinates: x forward, y down; torso origin at the hip pivot,
# head origin at the head centre)
# ---------------------------------------------------------------------------------------------

def torso_back(st):
    """Cape or back armour, drawn behind the torso."""
    o = st["outline"]
    if st["name"] == "tovin":
        return (shape("M -9,-58 C -26,-46 -36,-18 -44,18 Q -30,25 -15,17 L -6,-40 Z",
                      st["cape_lining"], o) +
                shape("M -9,-58 C -25,-45 -33,-18 -40,17 Q -28,21 -15,15 L -6,-40 Z",
                      st["cape"], o, 1.0))
    # Murak: a ragged dark cloak.
    return shape("M -10,-58 C -28,-44 -38,-14 -42,20 L -36,15 L -32,23 L -26,16 L -20,22 "
                 "L -14,14 L -6,-40 Z", st["cape"], o)


def torso_front(st):
    o = st["outline"]
    c = st["chest"]
    out = []
    fx = 15 * c
    bx = -13 * c
    out.append(shape(f"M {n(bx)},-57 C {n(bx - 5)},-40 {n(bx - 4)},-16 {n(bx - 1)},0 L {n(bx - 6)},21 "
                     f"L {n(fx + 7)},21 L {n(fx)},0 C {n(fx + 5)},-18 {n(fx + 6)},-42 {n(fx - 2)},-57 "
                     f"C {n(fx - 8)},-62 {n(bx + 6)},-62 {n(bx)},-57 Z", st["tunic"], o))
    # Chest light.
    out.append(f'<path d="M {n(fx - 3)},-52 C {n(fx + 3)},-40 {n(fx + 3)},-20 {n(fx - 1)},-6 '
               f'L {n(fx - 7)},-6 C {n(fx - 5)},-22 {n(fx - 5)},-40 {n(fx - 8)},-53 Z" '
               f'fill="{st["tunic_light"]}" opacity="0.7"/>\n')
    if st["name"] == "tovin":
        out.append(shape(f"M {n(bx - 6)},21 L {n(fx + 7)},21 L {n(fx + 6)},16.5 L {n(bx - 5.2)},16.5 Z",
                         st["gold"], o, 1.0))
        out.append(shape("M -12,-55 L 12,-55 L 13,-50 L -13,-50 Z", st["gold"], o, 1.0))
        out.append(shape(f"M {n(bx - 1)},-5 L {n(fx + 1)},-5 L {n(fx + 1)},3 L {n(bx - 1)},3 Z",
                         st["gold"], o, 1.2))
        out.append(shape(f"M {n(fx - 8)},-6 L {n(fx - 2)},-6 L {n(fx - 2)},4 L {n(fx - 8)},4 Z",
                         "#2a5db8", o, 1.0))
        # Diagonal sash.
        out.append(f'<path d="M 10,-52 L -14,-4" stroke="{st["gold_dark"]}" stroke-width="4.5" '
                   f'stroke-linecap="round"/>\n')
    else:
        # Black leather harness, belt with a skull-ish iron plate and a studded war skirt.
        out.append(shape(f"M {n(bx - 6)},21 L {n(fx + 7)},21 L {n(fx + 5)},12 L {n(bx - 4)},12 Z",
                         "#2a2226", o, 1.0))
        for i in range(5):
            x = bx - 4 + i * (fx - bx + 8) / 4.6
            out.append(f'<circle cx="{n(x + 2)}" cy="16.5" r="1.5" fill="#9a9aa4"/>\n')
        out.append(shape(f"M {n(bx - 1)},-6 L {n(fx + 1.5)},-6 L {n(fx + 1.5)},3 L {n(bx - 1)},3 Z",
                         "#1d1a1c", o, 1.2))
        out.append(shape(f"M {n(fx - 9)},-8 L {n(fx)},-8 L {n(fx)},5 L {n(fx - 9)},5 Z",
                         "#8a8a94", o, 1.0))
        out.append(f'<path d="M 12,-54 L -15,-2 M -12,-54 L 14,-4" stroke="#1d1a1c" '
                   f'stroke-width="5" stroke-linecap="round"/>\n')
    return "".join(out)


def pauldron(st):
    """Murak's spiked shoulder guard, centred on the bow shoulder and turned with the arm."""
    o = st["outline"]
    return (shape("M -9,-2 L -12,-9 L -5,-5 L -4,-12 L 1,-6 L 5,-11 L 6,-4 L 12,-7 L 10,1 Z",
                  "#cfc6b0", o, 1.1) +
            shape("M -11,2 C -11,-7 10,-9 13,1 C 10,8 -8,9 -11,2 Z", "#2a2a30", o, 1.5) +
            '<path d="M -7,-1 C -2,-5 5,-5 9,-1" fill="none" stroke="#6a6a74" '
            'stroke-width="1.4"/>\n')


def head(st):
    o = st["outline"]
    out = []
    if st["name"] == "tovin":
        out.append(shape("M -15,4 C -19,-10 -10,-19 2,-18 C 10,-17 14,-12 14,-8 L 3,-8 "
                          "L -3,-3 L -6,10 C -11,10 -14,8 -15,4 Z", st["hair"], o))
        out.append(shape("M -5,-14 C 6,-17 14,-11 14.5,-4 L 18.5,2.5 L 14.5,4 C 15,10 12,15 5,16 "
                         "C -1,17 -6,13 -8,8 C -7,0 -7,-8 -5,-14 Z", st["skin"], o))
        # Hair over the brow and behind the ear.
        out.append(shape("M -6,-15 C 4,-19 14,-14 15,-8 C 10,-10 5,-9 1,-8 L -3,-2 L -7,6 "
                         "C -10,0 -10,-10 -6,-15 Z", st["hair"], o, 1.2))
        out.append(shape("M -3,-1 C -1,-3 2,-2 2,1.5 C 2,4.5 -1,5.5 -3,3.5 Z", st["skin_dark"], o, 1.0))
        out.append('<ellipse cx="9.2" cy="-2" rx="1.7" ry="2.1" fill="#1a2340"/>\n')
        out.append(f'<path d="M 6.5,-6 L 12.5,-6.8" stroke="{st["hair"]}" stroke-width="1.6" '
                   f'stroke-linecap="round"/>\n')
        out.append(f'<path d="M 10,10.5 L 14,10" stroke="{o}" stroke-width="1.1" '
                   f'stroke-linecap="round"/>\n')
        # Crown.
        out.append(shape("M -12,-12 L 14,-13 L 14.5,-19 L 10,-15.5 L 6,-25 L 1.5,-16 L -3.5,-24 "
                         "L -7,-15 L -12.5,-20 Z", st["gold"], o, 1.3))
        out.append('<path d="M -11.5,-12.5 L 14,-13.5" stroke="#b8862a" stroke-width="1.8"/>\n')
        out.append('<circle cx="1.5" cy="-15" r="2.1" fill="#3a7ff0" stroke="#1a2340" '
                   'stroke-width="0.8"/>\n')
        for x, y in ((6, -25), (-3.5, -24)):
            out.append(f'<circle cx="{x}" cy="{y}" r="1.4" fill="#fff1b8" stroke="{o}" '
                       f'stroke-width="0.7"/>\n')
    else:
        # Horns first so the helmet sits on top of their roots.
        out.append(shape("M -9,-13 C -16,-22 -24,-28 -30,-42 C -22,-34 -14,-30 -4,-21 Z",
                         "#b9a27a", o, 1.4))
        out.append(shape("M 4,-17 C 12,-22 20,-30 22,-46 C 27,-34 22,-22 11,-12 Z",
                         "#efe3c6", o, 1.4))
        out.append('<path d="M 13,-20 L 17,-17 M 17,-26 L 21,-24 M 19,-33 L 23,-32" '
                   'stroke="#b9a27a" stroke-width="1.2"/>\n')
        out.append(shape("M -5,-13 C 6,-16 14,-11 14.5,-4 L 18,2 L 14.5,4 C 15,10 12,15 5,16 "
                         "C -1,17 -6,13 -8,8 C -7,0 -7,-8 -5,-13 Z", st["skin"], o))
        # Beard: black, pointed, jutting forward.
        out.append(shape("M -6,3 C -4,10 1,14 5,13 C 9,12 12,10 15,7 C 16,13 17,19 14,27 "
                         "C 9,22 3,22 -1,18 C -4,14 -6,9 -6,3 Z", st["hair"], o, 1.2))
        out.append('<path d="M 9,9.5 L 14,8.5" stroke="#e8d6b8" stroke-width="1" '
                   'stroke-linecap="round"/>\n')
        # Iron helmet with red band and nose guard.
        out.append(shape("M -16,2 C -19,-14 -8,-22 2,-21 C 12,-20 17,-13 16,-6.5 L 11,-7 L 11,-9 "
                         "L -10,-7 L -10,3 Z", "#4b4b54", o, 1.5))
        out.append(shape("M -17,-4.5 L 16.5,-6.5 L 16.5,-10.5 L -16.5,-8.5 Z", st["tunic"], o, 1.0))
        out.append(shape("M 14.5,-7 L 17,-7 L 18,3 L 16,3.5 Z", "#5b5b66", o, 1.0))
        out.append('<path d="M -9,-17 C -3,-20 5,-20 10,-16" fill="none" stroke="#8a8a96" '
                   'stroke-width="1.6"/>\n')
        out.append('<path d="M 6,-1.6 L 12.5,-0.6 L 9.5,2.2 Z" fill="#ffd23a" stroke="#160909" '
                   'stroke-width="0.8"/>\n<circle cx="10" cy="0.3" r="1" fill="#160909"/>\n')
        out.append('<path d="M 5,-4.2 L 13,-1.2" stroke="#160909" stroke-width="2.4" '
                   'stroke-linecap="round"/>\n')
        out.append('<path d="M 5,3 L 11,4.5" stroke="#d8262e" stroke-width="1.6" '
                   'stroke-linecap="round"/>\n')
    return "".join(out)


def boot(st, ankle, dark):
    o = st["outline"]
    x, y = ankle
    col = st["boots_dark"] if dark else st["boots"]
    d = (f"M {n(x - 6)},{n(y - 6)} L {n(x + 5)},{n(y - 6)} C {n(x + 8)},{n(y - 1)} {n(x + 15)},"
         f"{n(y - 1)} {n(x + 17)},{n(299 - 3)} L {n(x + 17)},299 L {n(x - 7)},299 Z")
    cuff = st["gold"] if st["name"] == "tovin" else st["tunic"]
    return (shape(d, col, o, 1.5) +
            shape(f"M {n(x - 7)},{n(y - 9)} L {n(x + 6)},{n(y - 9)} L {n(x + 6)},{n(y - 4)} "
                  f"L {n(x - 7)},{n(y - 4)} Z", cuff, o, 1.0))


def fist(st, p, r=6.2, dark=False):
    col = st["skin_dark"] if dark else st["skin"]
    if st["name"] == "murak":
        col = "#2b2424" if not dark else "#1d1818"
    return (f'<circle cx="{n(p[0])}" cy="{n(p[1])}" r="{n(r)}" fill="{col}" '
            f'stroke="{st["outline"]}" stroke-width="1.6"/>\n')


def legs(st, hip):
    """Legs planted in the same stance in every frame; returns (rear, front) SVG."""
    front_hip = add(hip, (4, 5))
    rear_hip = add(hip, (-5, 5))
    front_ankle = (hip[0] + 30, 290.0)
    rear_ankle = (hip[0] - 30, 290.0)
    fk = ik(front_hip, front_ankle, 32, 32, (1, 0))
    rk = ik(rear_hip, rear_ankle, 32, 32, (1, 0))
    rear = (limb([rear_hip, rk, rear_ankle], st["leg_w"], st["trousers_dark"], st["outline"]) +
            boot(st, rear_ankle, True))
    front = (limb([front_hip, fk, front_ankle], st["leg_w"], st["trousers"], st["outline"]) +
             boot(st, front_ankle, False))
    return rear, front


def arm(st, shoulder, elbow, hand, dark):
    """Sleeve from shoulder to elbow, bracer-covered forearm to the hand."""
    o = st["outline"]
    sleeve = st["tunic_dark"] if dark else st["tunic"]
    fore = st["skin_dark"] if dark else st["skin"]
    w = st["arm_w"]
    wrist = add(hand, mul(sub(elbow, hand), 0.2))
    mid = add(elbow, mul(sub(hand, elbow), 0.45))
    out = limb([shoulder, elbow], w, sleeve, o)
    out += limb([elbow, hand], w - 1.5, fore, o)
    out += limb([mid, wrist], w - 0.5, st["bracer"] if not dark else st["gold_dark"], o, 2.0)
    return out


def figure(st, hip, lean, head_tilt, front_sh_local, bow_hand, string_hand, bow_elbow=None,
           rear_elbow=None, extra_front=""):
    """Assembles one archer; positions are sprite pixels, lean in degrees (positive = back)."""
    o = st["outline"]
    sy = TORSO / TORSO_ART
    tr = (f'transform="translate({n(hip[0])} {n(hip[1])}) rotate({n(-lean)}) '
          f'scale(1 {n(sy)})"')
    shoulder = to_world(hip, lean, front_sh_local)
    rear_sh = to_world(hip, lean, add(front_sh_local, (-5, 1)))
    head_c = to_world(hip, lean, (3.5, -TORSO - 23))
    neck_a = to_world(hip, lean, (2, -TORSO - 4))
    rear_leg, front_leg = legs(st, hip)
    rear_el = rear_elbow if rear_elbow is not None else ik(rear_sh, string_hand, 26, 26, (1, 0))
    if bow_elbow is None:
        mid = mul(add(shoulder, bow_hand), 0.5)
        dv = sub(bow_hand, shoulder)
        ln = math.hypot(*dv) or 1.0
        bow_elbow = add(mid, mul((-dv[1] / ln, dv[0] / ln), 2.5))
    parts = [rear_leg]
    parts.append(arm(st, rear_sh, rear_el, string_hand, True))
    parts.append(f"<g {tr}>\n{torso_back(st)}</g>\n")
    parts.append(front_leg)
    parts.append(f"<g {tr}>\n{torso_front(st)}</g>\n")
    parts.append(limb([neck_a, head_c], 9, st["skin"], o))
    parts.append(f'<g transform="translate({n(head_c[0])} {n(head_c[1])}) rotate({n(-head_tilt)})">\n'
                 f"{head(st)}</g>\n")
    # The drawing hand shows in front of the jaw while its arm stays behind the head.
    parts.append(fist(st, string_hand, 5.8, True))
    parts.append(arm(st, shoulder, bow_elbow, bow_hand, False))
    if st["name"] == "murak":
        arm_turn = math.degrees(math.atan2(-(bow_elbow[1] - shoulder[1]), bow_elbow[0] - shoulder[0]))
        parts.append(f'<g transform="translate({n(shoulder[0])} {n(shoulder[1] + 2)}) '
                     f'rotate({n(-0.5 * arm_turn)})">\n{pauldron(st)}</g>\n')
    else:
        parts.append(f'<circle cx="{n(shoulder[0])}" cy="{n(shoulder[1])}" r="6.5" '
                     f'fill="{st["gold"]}" stroke="{o}" stroke-width="1.4"/>\n')
    parts.append(extra_front)
    parts.append(fist(st, bow_hand))
    return "".join(parts)


def mirror_wrap(st, content, width):
    if st["name"] == "murak":
        return f'<g transform="translate({width} 0) scale(-1 1)">\n{content}</g>\n'
    return content


def smooth_leans(exact):
    """Least-squares fit lean = b*k + c*k*k (zero at elevation 0)."""
    s11 = sum(k * k for k in range(14))
    s12 = sum(k ** 3 for k in range(14))
    s22 = sum(k ** 4 for k in range(14))
    r1 = sum(k * exact[k] for k in range(14))
    r2 = sum(k * k * exact[k] for k in range(14))
    det = s11 * s22 - s12 * s12
    b = (r1 * s22 - r2 * s12) / det
    c = (s11 * r2 - s12 * r1) / det
    # Only part of the fitted lean goes to the hips; the bow arm tilts a little to make up the rest.
    return [0.72 * max(0.0, b * k + c * k * k) for k in range(14)]


# ---------------------------------------------------------------------------------------------
# Bows (local coordinates: grip at origin, x towards the target, y down)
# ---------------------------------------------------------------------------------------------

def cubic(p0, p1, p2, p3, t):
    a = (1 - t) ** 3
    b = 3 * (1 - t) ** 2 * t
    c = 3 * (1 - t) * t * t
    d = t ** 3
    return (a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
            a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1])


def bow_limb_ctrl(bend, sign):
    """Control points of the upper (sign -1) or lower (sign +1) limb for bend 0..1."""
    tip = (-BRACE - 19 * bend, sign * (86 - 10 * bend))
    p0 = (1.0, sign * 15)
    p1 = (4.0 - 3 * bend, sign * (44 - 2 * bend))
    p2 = (tip[0] - 9 + 3 * bend, tip[1] - sign * (15 - 2 * bend))
    return p0, p1, p2, tip


def tapered(ctrl, w0, w1, steps=18):
    left, right = [], []
    for i in range(steps + 1):
        t = i / steps
        p = cubic(*ctrl, t)
        q = cubic(*ctrl, min(t + 0.01, 1.0))
        r = cubic(*ctrl, max(t - 0.01, 0.0))
        dx, dy = q[0] - r[0], q[1] - r[1]
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        w = (w0 * (1 - t) + w1 * t) / 2
        left.append((p[0] + nx * w, p[1] + ny * w))
        right.append((p[0] - nx * w, p[1] - ny * w))
    poly = left + right[::-1]
    return "M " + " L ".join(f"{n(x)},{n(y)}" for x, y in poly) + " Z"


def bow_shape(st, bend):
    """Limbs and riser of the bow with the given bend; returns (svg, upper tip, lower tip)."""
    o = st["bow_outline"]
    out = []
    tips = []
    for sign in (-1, 1):
        ctrl = bow_limb_ctrl(bend, sign)
        out.append(shape(tapered(ctrl, 7.5, 2.6), st["bow_wood"], o, 1.4))
        # Light stripe along the back of the limb.
        hi = [add(cubic(*ctrl, t / 10), (1.2, 0)) for t in range(1, 9)]
        out.append(f'<polyline points="{pts(hi)}" fill="none" stroke="{st["bow_wood_light"]}" '
                   f'stroke-width="1.4" stroke-linecap="round"/>\n')
        tip = ctrl[3]
        tips.append(tip)
        out.append(f'<circle cx="{n(tip[0])}" cy="{n(tip[1])}" r="2.6" fill="{st["bow_tip"]}" '
                   f'stroke="{o}" stroke-width="1"/>\n')
        if st["name"] == "murak":
            # Bone spurs on the limb backs.
            for t in (0.35, 0.6):
                p = cubic(*ctrl, t)
                out.append(shape(f"M {n(p[0] + 2)},{n(p[1] - 3)} L {n(p[0] + 9)},{n(p[1] + sign * 3)} "
                                 f"L {n(p[0] + 2)},{n(p[1] + 3)} Z", st["bow_tip"], o, 1.0))
    out.append(shape("M -3,-17 C 3,-19 6,-12 6,0 C 6,12 3,19 -3,17 C -1,8 -1,-8 -3,-17 Z",
                     st["bow_wood"], o, 1.4))
    out.append(shape("M -2.4,-8.5 L 5.6,-8.5 L 5.6,8.5 L -2.4,8.5 Z", st["bow_grip"], o, 1.2))
    out.append(f'<path d="M -2,-4 L 5.4,-5.5 M -2,0 L 5.4,-1.5 M -2,4 L 5.4,2.5" '
               f'stroke="{o}" stroke-width="0.7" opacity="0.6"/>\n')
    if st["name"] == "tovin":
        out.append(f'<circle cx="4" cy="-13" r="1.8" fill="{st["bow_tip"]}" stroke="{o}" '
                   f'stroke-width="0.7"/>\n<circle cx="4" cy="13" r="1.8" fill="{st["bow_tip"]}" '
                   f'stroke="{o}" stroke-width="0.7"/>\n')
    return "".join(out), tips[0], tips[1]


def bow_hand(st):
    """The bow hand's fingers wrapped round the grip, so the hold reads at every rotation."""
    o = st["outline"]
    skin = st["skin"] if st["name"] == "tovin" else "#2b2424"
    line = st["skin_dark"] if st["name"] == "tovin" else "#5a4c4c"
    return (shape("M -6,-6.5 C -6,-8.5 8,-8.5 9.5,-6 C 11,-3 11,3 9.5,6 C 8,8.5 -6,8.5 -6,6.5 Z",
                  skin, o, 1.4) +
            f'<path d="M 3,-3.2 L 9.6,-3.2 M 3,0 L 10.2,0 M 3,3.2 L 9.6,3.2" stroke="{line}" '
            f'stroke-width="1" stroke-linecap="round"/>\n')


def bow_frame(st, frame, drawn):
    g = []
    if drawn:
        bend = frame / 10.0
        nock = BRACE + (FULL_DRAW - BRACE) * (0.06 + 0.94 * (frame - 1) / 9)
        limbs, top, bot = bow_shape(st, bend)
        string = (f'<polyline points="{pts([top, (-nock, 0), bot])}" fill="none" '
                  f'stroke="{st["string"]}" stroke-width="1.3" stroke-linejoin="round"/>\n')
        g.append(f'<polyline points="{pts([top, (-nock, 0), bot])}" fill="none" '
                 f'stroke="{st["bow_outline"]}" stroke-width="2.3" stroke-linejoin="round" '
                 f'opacity="0.55"/>\n')
        g.append(string)
        g.append(limbs)
        g.append(bow_hand(st))
        g.append(f'<g transform="translate({n(-nock)} {-ARROW_H / 2})">\n'
                 f"{arrow_parts(st, 0)}</g>\n")
    else:
        limbs, top, bot = bow_shape(st, 0.0)
        amp = 0.55 * frame
        for side, op in ((-1, 0.22), (1, 0.22), (-0.5, 0.3), (0.5, 0.3)):
            mx = top[0] + side * amp * 2
            g.append(f'<path d="M {n(top[0])},{n(top[1])} Q {n(mx)},0 {n(bot[0])},{n(bot[1])}" '
                     f'fill="none" stroke="{st["string"]}" stroke-width="1.6" opacity="{op}"/>\n')
        g.append(f'<line x1="{n(top[0])}" y1="{n(top[1])}" x2="{n(bot[0])}" y2="{n(bot[1])}" '
                 f'stroke="{st["bow_outline"]}" stroke-width="2.3" opacity="0.55"/>\n')
        g.append(f'<line x1="{n(top[0])}" y1="{n(top[1])}" x2="{n(bot[0])}" y2="{n(bot[1])}" '
                 f'stroke="{st["string"]}" stroke-width="1.3"/>\n')
        g.append(limbs)
        g.append(bow_hand(st))
    inner = "".join(g)
    if st["name"] == "murak":
        inner = f'<g transform="scale(-1 1)">\n{inner}</g>\n'
    return f'<g transform="translate({BOW_W // 2} {BOW_H // 2})">\n{inner}</g>\n'


# ---------------------------------------------------------------------------------------------
# Arrows (local coordinates: 110 x 18, tail at x = 0, point at x = 110, centre line y = 9)
# ---------------------------------------------------------------------------------------------

def arrow_parts(st, power, uid=""):
    """Arrow pointing right with its tail at x = 0; power 0 is the normal arrow."""
    o = st["outline"]
    t = st["name"] == "tovin"
    out = []
    cy = ARROW_H / 2
    if power == 0:
        shaft = "#b47a3c" if t else "#2a2020"
        feather = "#3f7fe0" if t else "#c0242c"
        feather2 = "#f2c14e" if t else "#1a1212"
        head_fill = "#d9dde6" if t else "#6a6a74"
        head_edge = "#7a8090" if t else "#2a2a30"
    elif power == 1:
        shaft, feather, feather2 = "#6b3a1a", "#ff8a1c", "#ffd23a"
        head_fill, head_edge = "#ffcf4a", "#c8321a"
        if not t:
            feather, feather2, head_fill = "#e0301a", "#ff9a20", "#ffb030"
    elif power == 2:
        shaft = "#e6b233" if t else "#1e1616"
        feather, feather2 = ("#fff1a8", "#f2c14e") if t else ("#f2c14e", "#8a1018")
        head_fill, head_edge = "#ffe36a", "#a8741a"
    else:
        shaft = "#bfe9ff" if t else "#ffc0c8"
        feather, feather2 = ("#7fd7ff", "#ffffff") if t else ("#ff4a6a", "#ffffff")
        head_fill = "#ffffff"
        head_edge = "#38b8ff" if t else "#e0203a"

    # Glow behind the whole arrow for power looks.
    if power == 1:
        out.append(f'<ellipse cx="86" cy="{cy}" rx="26" ry="8.5" fill="url(#fire{uid})"/>\n')
    elif power == 2:
        out.append(f'<ellipse cx="80" cy="{cy}" rx="32" ry="8.6" fill="url(#gold{uid})"/>\n')
    elif power == 3:
        out.append(f'<ellipse cx="60" cy="{cy}" rx="52" ry="8.6" fill="url(#bolt{uid})"/>\n')

    if power == 1:
        flames = "#ff5a10" if t else "#d81c10"
        for dy, ln, col in ((-3.5, 40, flames), (3.5, 36, flames), (0, 46, "#ffb020"),
                            (0, 30, "#fff0a0")):
            x0 = 96 - ln
            out.append(f'<path d="M 98,{n(cy + dy * 0.4)} C 90,{n(cy + dy - 3.5)} {n(x0 + 12)},'
                       f'{n(cy + dy - 2.5)} {n(x0)},{n(cy + dy * 1.3)} C {n(x0 + 14)},'
                       f'{n(cy + dy + 2.5)} 90,{n(cy + dy + 3.5)} 98,{n(cy + dy * 0.4)} Z" '
                       f'fill="{col}" opacity="0.9"/>\n')

    # Fletching.
    out.append(shape(f"M 3,{cy} L 8,{cy - 6.5} L 24,{cy - 6.5} L 27,{cy} Z", feather, o, 1.1))
    out.append(shape(f"M 3,{cy} L 8,{cy + 6.5} L 24,{cy + 6.5} L 27,{cy} Z", feather2, o, 1.1))
    # Shaft.
    out.append(f'<line x1="1.5" y1="{cy}" x2="92" y2="{cy}" stroke="{o}" stroke-width="3.6" '
               f'stroke-linecap="round"/>\n')
    out.append(f'<line x1="1.5" y1="{cy}" x2="92" y2="{cy}" stroke="{shaft}" stroke-width="2" '
               f'stroke-linecap="round"/>\n')
    out.append(f'<rect x="0" y="{cy - 2}" width="3.5" height="4" rx="1" fill="{feather2}" '
               f'stroke="{o}" stroke-width="0.8"/>\n')

    # Head.
    if power == 0:
        if t:
            d = f"M 110,{cy} L 91,{cy - 5.5} L 95,{cy} L 91,{cy + 5.5} Z"
        else:
            d = (f"M 110,{cy} L 90,{cy - 6.5} L 95,{cy - 2} L 93,{cy} L 95,{cy + 2} "
                 f"L 90,{cy + 6.5} Z")
        out.append(shape(d, head_fill, o, 1.2))
        out.append(f'<path d="M 108,{cy} L 94,{cy - 3.5}" stroke="#ffffff" stroke-width="0.9" '
                   f'opacity="0.7"/>\n')
    elif power == 1:
        out.append(shape(f"M 110,{cy} L 89,{cy - 6.5} L 94,{cy} L 89,{cy + 6.5} Z", head_fill,
                         head_edge, 1.4))
        out.append(f'<path d="M 106,{cy} L 95,{cy - 2.5} L 95,{cy + 2.5} Z" fill="#ffffff" '
                   f'opacity="0.85"/>\n')
    elif power == 2:
        out.append(shape(f"M 110,{cy} L 96,{cy - 7.6} L 87,{cy - 7.2} L 92,{cy} L 87,{cy + 7.2} "
                         f"L 96,{cy + 7.6} Z", head_fill, head_edge, 1.3))
        out.append(f'<path d="M 108,{cy} L 94,{cy - 5}" stroke="#ffffff" stroke-width="1.2"/>\n')
        gem = "#3a7ff0" if t else "#e0202e"
        out.append(f'<circle cx="95" cy="{cy}" r="2.2" fill="{gem}" stroke="#7a5410" '
                   f'stroke-width="0.7"/>\n')
        for sx, sy, r in ((74, cy - 5, 3), (56, cy + 5, 2.4), (101, cy + 6.4, 1.6)):
            out.append(f'<path d="M {sx},{n(sy - r)} L {n(sx + r * 0.3)},{n(sy - r * 0.3)} '
                       f'L {n(sx + r)},{n(sy)} L {n(sx + r * 0.3)},{n(sy + r * 0.3)} '
                       f'L {sx},{n(sy + r)} L {n(sx - r * 0.3)},{n(sy + r * 0.3)} '
                       f'L {n(sx - r)},{n(sy)} L {n(sx - r * 0.3)},{n(sy - r * 0.3)} Z" '
                       f'fill="#fffbe0"/>\n')
    else:
        out.append(shape(f"M 110,{cy} L 90,{cy - 7} L 95,{cy} L 90,{cy + 7} Z", head_fill,
                         head_edge, 1.5))
        bolt = "#38c8ff" if t else "#ff3050"
        out.append(f'<polyline points="30,{cy - 1} 40,{cy - 7} 48,{cy - 2} 58,{cy - 7.2} 66,'
                   f'{cy - 3} 76,{cy - 7.2} 86,{cy - 4} 96,{cy - 7.5}" fill="none" stroke="{bolt}" '
                   f'stroke-width="1.6" stroke-linejoin="bevel"/>\n')
        out.append(f'<polyline points="34,{cy + 1} 44,{cy + 7} 53,{cy + 2} 62,{cy + 7.2} 72,'
                   f'{cy + 3} 82,{cy + 7.2} 92,{cy + 4} 100,{cy + 7}" fill="none" stroke="{bolt}" '
                   f'stroke-width="1.6" stroke-linejoin="bevel"/>\n')
        out.append(f'<polyline points="40,{cy - 7} 48,{cy - 2} 58,{cy - 7.2} 66,{cy - 3} 76,'
                   f'{cy - 7.2}" fill="none" stroke="#ffffff" stroke-width="0.7"/>\n')
    return "".join(out)


def arrow_defs(st, uid=""):
    t = st["name"] == "tovin"
    fire_in = "#ffe070" if t else "#ffb040"
    fire_out = "#ff4010" if t else "#c00010"
    bolt_in = "#e8fbff" if t else "#ffe8ec"
    bolt_out = "#20a0ff" if t else "#ff2040"
    return (f'<radialGradient id="fire{uid}"><stop offset="0" stop-color="{fire_in}" '
            f'stop-opacity="0.95"/><stop offset="1" stop-color="{fire_out}" stop-opacity="0"/>'
            f'</radialGradient>\n'
            f'<radialGradient id="gold{uid}"><stop offset="0" stop-color="#fff6c0" '
            f'stop-opacity="0.95"/><stop offset="1" stop-color="#f2b020" stop-opacity="0"/>'
            f'</radialGradient>\n'
            f'<radialGradient id="bolt{uid}"><stop offset="0" stop-color="{bolt_in}" '
            f'stop-opacity="0.9"/><stop offset="1" stop-color="{bolt_out}" stop-opacity="0"/>'
            f'</radialGradient>\n')


def arrow_file(st, power):
    inner = arrow_parts(st, power)
    if st["name"] == "murak":
        inner = f'<g transform="translate({ARROW_W} 0) scale(-1 1)">\n{inner}</g>\n'
    return svg_doc(ARROW_W, ARROW_H, inner, arrow_defs(st) if power else "")
