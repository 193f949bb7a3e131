"""Texture painters: coat base textures, pattern masks, eyes and accessory textures.

Coat textures are painted as solid functions of the body: every texel knows the coat point it
shows (anatomy.texel_regions), so a stripe is a band in height, a spot a ball in space.

Conventions the toon shader relies on:
- base textures ("Characters/Textures/pattern_NN") are RGB detail, mostly white and light grey,
  multiplied by the gene's base colour; the purebred kinds (02 Bengal, 04 Russian Blue,
  09 Siamese, 10 Persian) carry their own colours because a purebred is drawn with a white
  base colour.
- pattern masks ("Characters/Textures/Pattern/pattern_NN") are greyscale: white where the pattern
  colour covers the coat, black where the coat shows; the same value is stored in alpha.
- eyes and accessories are full-colour RGB.
"""

import functools
import math

import numpy as np

from . import anatomy as A
from . import png

COAT_SIZE = 512
EYE_SIZE = 256
ACC_SIZE = 256


# ---------------------------------------------------------------- noise

def _hash3(ix, iy, iz, seed):
    h = (ix * 374761393 + iy * 668265263 + iz * 2147483647 + seed * 1274126177) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(p, freq, seed):
    """Smooth 3D value noise in 0..1 at points p (..., 3)."""
    q = p * freq
    i = np.floor(q).astype(np.int64)
    f = q - i
    f = f * f * (3 - 2 * f)
    out = 0.0
    for dx in (0, 1):
        for dy in (0, 1):
            for dz in (0, 1):
                h = _hash3(i[..., 0] + dx, i[..., 1] + dy, i[..., 2] + dz, seed)
                wx = f[..., 0] if dx else 1 - f[..., 0]
                wy = f[..., 1] if dy else 1 - f[..., 1]
                wz = f[..., 2] if dz else 1 - f[..., 2]
                out = out + h * wx * wy * wz
    return out


def fbm(p, freq, seed, octaves=3):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total = total + amp * value_noise(p, freq * (2 ** o), seed + o * 17)
        norm += amp
        amp *= 0.5
    return total / norm


def cells(p, freq, seed):
    """Distance to the nearest jittered cell point (in cell units) at points p."""
    q = p * freq
    i = np.floor(q).astype(np.int64)
    best = np.full(q.shape[:-1], 9.0)
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            for dz in (-1, 0, 1):
                cx, cy, cz = i[..., 0] + dx, i[..., 1] + dy, i[..., 2] + dz
                jx = _hash3(cx, cy, cz, seed)
                jy = _hash3(cx, cy, cz, seed + 1)
                jz = _hash3(cx, cy, cz, seed + 2)
                d = (q[..., 0] - cx - jx) ** 2 + (q[..., 1] - cy - jy) ** 2 + (q[..., 2] - cz - jz) ** 2
                best = np.minimum(best, d)
    return np.sqrt(best)


def smooth(edge0, edge1, x):
    t = np.clip((x - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


# ---------------------------------------------------------------- the coat layout

@functools.lru_cache(maxsize=None)
def coat_layout():
    names, region, point = A.texel_regions(COAT_SIZE)
    return names, region, point


def coat_fields():
    """Per texel: region masks and handy coordinates of the coat point."""
    names, region, p = coat_layout()
    r = {n: region == names.index(n) for n in names}
    q = (p - A.HEAD_CENTER) / A.HEAD_RADII
    lon = np.degrees(np.arctan2(q[..., 0], q[..., 2]))
    lat = np.degrees(np.arctan2(q[..., 1], np.hypot(q[..., 0], q[..., 2])))
    ears = r["ear_front"] | r["ear_back"]
    legs = r["leg_l"] | r["leg_r"]
    feet = r["foot_l"] | r["foot_r"]
    head = r["head"]
    torso = r["torso"]
    tail = r["tail"]
    # Along the tail, 0 at the root and 1 at the tip.
    s = (np.arange(COAT_SIZE) + 0.5) / COAT_SIZE
    s0, _, s1, _ = A.RECTS["tail"]
    tail_u = np.broadcast_to(np.clip((s - s0 - A.PAD) / (s1 - s0 - 2 * A.PAD), 0, 1)[None, :], lon.shape)
    ear_t0, ear_t1 = A.RECTS["ear_front"][1], A.RECTS["ear_front"][3]
    t = (np.arange(COAT_SIZE) + 0.5) / COAT_SIZE
    ear_b = np.broadcast_to(np.clip((ear_t1 - A.PAD - t) / (ear_t1 - ear_t0 - 2 * A.PAD), 0, 1)[:, None], lon.shape)
    ear_a = np.broadcast_to(np.clip(((s % 0.25) / 0.25 - 0.5) / 0.45, -1, 1)[None, :], lon.shape)
    # Torso: angle around the body, 0 at the chest, +-180 at the spine.
    torso_lon = np.degrees(np.arctan2(p[..., 0], p[..., 2] - A.TORSO_AXIS_Z))
    return dict(p=p, head=head, torso=torso, tail=tail, ears=ears, ear_front=r["ear_front"], ear_back=r["ear_back"],
                legs=legs, feet=feet, lon=lon, lat=lat, tail_u=tail_u, ear_a=ear_a, ear_b=ear_b, torso_lon=torso_lon)


def leg_top_fade(p):
    """1 on the lower legs, 0 where their tops meet the chest (another texture region), so a
    pattern does not break off in ragged triangles at that seam."""
    return smooth(0.21, 0.14, p[..., 1])


def face_clear(f):
    """1 away from the eyes, nose and mouth; 0 on them, so patterns leave the face readable."""
    d_eye = np.minimum(np.hypot(f["lon"] - 24, (f["lat"] - 5) * 1.2), np.hypot(f["lon"] + 24, (f["lat"] - 5) * 1.2))
    d_mouth = np.hypot(f["lon"] * 0.9, (f["lat"] + 20) * 1.1)
    near = np.minimum(smooth(17, 24, d_eye), smooth(14, 22, d_mouth))
    return np.where(f["head"], near, 1.0)


def muzzle(f):
    """The pale muzzle and chin."""
    d = np.hypot(f["lon"] / 34.0, (f["lat"] + 22) / 20.0)
    return np.where(f["head"], 1.0 - smooth(0.7, 1.0, d), 0.0)


# ---------------------------------------------------------------- pattern masks

def _stripes(f, freq, sharp, warp_amp, seed, width=0.0):
    p = f["p"]
    warp = (fbm(p, 9.0, seed) - 0.5) * warp_amp
    band = np.sin((p[..., 1] * freq + warp) * 2 * math.pi)
    m = smooth(width - sharp, width + sharp, band)
    # Stripes run round the flanks from the spine and fade on the chest and belly.
    front = smooth(60, 125, np.abs(f["torso_lon"]))
    torso = m * front
    # The forehead's stripes and the cheek lines.
    fore = smooth(width - sharp, width + sharp, np.sin(np.radians(f["lon"]) * freq * 1.2 * 2 * math.pi * 0.16))
    fore = fore * smooth(20, 40, f["lat"])
    cheek = smooth(width - sharp, width + sharp, np.sin((f["lat"] * 0.08 + warp) * 2 * math.pi))
    cheek = cheek * smooth(45, 70, np.abs(f["lon"])) * smooth(35, 10, f["lat"])
    back_head = smooth(width - sharp, width + sharp, band) * smooth(100, 140, np.abs(f["lon"]))
    head = np.maximum(np.maximum(fore, cheek), back_head) * face_clear(f)
    legs = m * smooth(0.05, 0.12, p[..., 1]) * 0.9 * leg_top_fade(p)
    tail = smooth(width - sharp, width + sharp, np.sin((f["tail_u"] * 7.5 + warp * 0.2) * 2 * math.pi))
    tail = np.maximum(tail, smooth(0.86, 0.92, f["tail_u"]))
    return np.select([f["torso"], f["head"], f["legs"] | f["feet"], f["tail"], f["ears"]],
                     [torso, head, legs, tail, f["ear_back"] * 0.6 * smooth(0.4, 0.7, f["ear_b"])], 0.0)


def mask_stripes(f):
    return _stripes(f, 9.0, 0.35, 0.8, 11, width=0.15)


def mask_spots(f):
    p = f["p"]
    d = cells(p, 16.0, 21)
    size = 0.26 + 0.1 * fbm(p, 5.0, 23)
    m = 1.0 - smooth(size - 0.05, size + 0.04, d)
    m = m * face_clear(f) * (1.0 - 0.7 * muzzle(f))
    m = np.where(f["ears"], 0.0, m)
    tail = smooth(0.3, 0.4, np.abs(np.sin(f["tail_u"] * 6.0 * math.pi))) * 0.0 + m
    return np.where(f["tail"], tail, m)


def _patches(f, freq, seed, level):
    p = f["p"]
    n = fbm(p + np.array([0.3, 0.1, -0.2]), freq, seed, octaves=4)
    m = smooth(level - 0.03, level + 0.03, n)
    return m


def mask_patches(f):
    m = _patches(f, 4.0, 31, 0.55)
    # One ear and an eye patch make a patched cat look like one.
    ear = np.where(f["ears"] & (f["p"][..., 0] > 0), 1.0, 0.0)
    eye_patch = np.where(f["head"], 1.0 - smooth(16, 24, np.hypot(f["lon"] - 30, (f["lat"] - 18) * 1.1)), 0.0)
    m = np.maximum(m * (1.0 - muzzle(f)), np.maximum(ear, eye_patch))
    return m * np.where(f["head"], np.maximum(face_clear(f), eye_patch), 1.0)


def mask_mackerel(f):
    base = _stripes(f, 15.0, 0.3, 0.5, 41, width=0.3)
    # The dark line down the spine.
    spine = np.where(f["torso"], 1.0 - smooth(14, 24, 180 - np.abs(f["torso_lon"])), 0.0)
    return np.maximum(base, spine)


def mask_tuxedo(f):
    p = f["p"]
    # A bib from under the chin to between the front legs; it ends above the legs' tops so the
    # legs (their own texture region) meet the chest where neither is white.
    half = 14.0 + 40.0 * smooth(0.2, 0.42, p[..., 1])  # degrees round the body: a rounded shield
    chest = np.where(f["torso"], (1.0 - smooth(half - 14, half, np.abs(f["torso_lon"])))
                     * smooth(0.45, 0.38, p[..., 1]) * smooth(0.19, 0.25, p[..., 1]), 0.0)
    face = np.where(f["head"], np.maximum(muzzle(f), (1.0 - smooth(7, 12, np.abs(f["lon"]))) * smooth(10, -10, f["lat"])
                                          * smooth(-60, -35, f["lat"])), 0.0)
    face = np.maximum(face, np.where(f["head"], 1.0 - smooth(0.55, 0.8, np.hypot(f["lon"] / 40, (f["lat"] + 45) / 30)),
                                     0.0))
    paws = np.where(f["legs"] | f["feet"], smooth(0.09, 0.06, p[..., 1] - 0.01 * np.sin(p[..., 0] * 80)), 0.0)
    paws = np.where(f["feet"], 1.0, paws)
    tip = np.where(f["tail"], smooth(0.88, 0.93, f["tail_u"]), 0.0)
    return np.maximum.reduce([chest, face, paws, tip])


def mask_socks(f):
    p = f["p"]
    edge = 0.1 + 0.02 * np.sin(p[..., 2] * 60 + p[..., 0] * 40)
    legs = np.where(f["legs"], smooth(edge + 0.015, edge - 0.015, p[..., 1]), 0.0)
    feet = np.where(f["feet"], 1.0, 0.0)
    return np.maximum(legs, feet)


def mask_marble(f):
    p = f["p"]
    # Swirls round a centre on each flank: rings of distance, bent by noise.
    flank = np.array([0.19, 0.18, -0.06])
    d = np.minimum(np.linalg.norm(p - flank, axis=-1), np.linalg.norm(p - flank * [-1, 1, 1], axis=-1))
    warp = (fbm(p, 7.0, 51) - 0.5) * 0.9
    rings = smooth(0.2, 0.55, np.sin((d * 14.0 + warp) * 2 * math.pi))
    torso = rings * smooth(40, 90, np.abs(f["torso_lon"]))
    head = smooth(0.2, 0.55, np.sin((f["lat"] / 50.0 + warp) * 2 * math.pi)) * smooth(30, 60, np.abs(f["lon"]))
    head = np.maximum(head, smooth(0.25, 0.6, np.sin(np.radians(f["lon"]) * 7.0 + warp)) * smooth(25, 45, f["lat"]))
    tail = smooth(0.1, 0.5, np.sin((f["tail_u"] * 6.0 + warp * 0.3) * 2 * math.pi))
    legs = smooth(0.2, 0.6, np.sin((p[..., 1] * 12 + warp) * 2 * math.pi)) * smooth(0.05, 0.12, p[..., 1])
    legs = legs * leg_top_fade(p)
    return np.select([f["torso"], f["head"], f["tail"], f["legs"] | f["feet"]],
                     [torso, head * face_clear(f), tail, legs], 0.0)


def mask_tiger(f):
    p = f["p"]
    warp = (fbm(p, 6.0, 61) - 0.5) * 1.4
    band = np.sin((p[..., 1] * 7.0 + warp + 0.15 * np.sin(np.radians(f["torso_lon"]) * 3)) * 2 * math.pi)
    # Bold stripes that thin to points toward the chest.
    taper = smooth(40, 140, np.abs(f["torso_lon"]))
    torso = smooth(0.55 - 0.5 * taper, 0.7 - 0.5 * taper, band) * smooth(35, 70, np.abs(f["torso_lon"]))
    fore = smooth(0.2, 0.5, np.sin(np.radians(f["lon"]) * 12.0)) * smooth(25, 45, f["lat"])
    cheek = smooth(0.3, 0.6, np.sin((f["lat"] / 30.0 + warp * 0.2) * 2 * math.pi)) * smooth(50, 75, np.abs(f["lon"]))
    head = np.maximum(fore, cheek) * face_clear(f)
    tail = smooth(0.0, 0.3, np.sin((f["tail_u"] * 6.0) * 2 * math.pi))
    tail = np.maximum(tail, smooth(0.88, 0.93, f["tail_u"]))
    legs = smooth(0.2, 0.5, np.sin((p[..., 1] * 10 + warp) * 2 * math.pi)) * smooth(0.04, 0.1, p[..., 1])
    legs = legs * leg_top_fade(p)
    return np.select([f["torso"], f["head"], f["tail"], f["legs"] | f["feet"]], [torso, head, tail, legs], 0.0)


def mask_point(f):
    p = f["p"]
    face = np.where(f["head"], 1.0 - smooth(0.45, 1.0, np.hypot(f["lon"] / 55.0, (f["lat"] + 8) / 48.0)), 0.0)
    ears = np.where(f["ears"], 0.75 + 0.25 * smooth(0.0, 0.5, f["ear_b"]), 0.0)
    legs = np.where(f["legs"] | f["feet"], smooth(0.26, 0.08, p[..., 1]), 0.0)
    legs = np.where(f["feet"], 0.9, legs)
    tail = np.where(f["tail"], smooth(0.05, 0.55, f["tail_u"]), 0.0)
    haunch = np.where(f["torso"], 0.25 * smooth(0.2, 0.02, p[..., 1]) * smooth(60, 120, np.abs(f["torso_lon"])), 0.0)
    return np.maximum.reduce([face, ears, legs, tail, haunch])


def mask_calico(f):
    m = _patches(f, 6.5, 71, 0.57)
    ear = np.where(f["ears"] & (f["p"][..., 0] < 0), 1.0, 0.0)
    head_patch = np.where(f["head"], 1.0 - smooth(18, 28, np.hypot(f["lon"] + 35, (f["lat"] - 25) * 1.0)), 0.0)
    m = np.maximum(m * (1.0 - muzzle(f)) * np.where(f["head"], face_clear(f), 1.0), np.maximum(ear, head_patch))
    return m


PATTERNS = {
    1: ("stripes", mask_stripes),
    2: ("spots", mask_spots),
    3: ("patches", mask_patches),
    4: ("mackerel tabby", mask_mackerel),
    5: ("tuxedo", mask_tuxedo),
    6: ("socks", mask_socks),
    7: ("marble", mask_marble),
    8: ("tiger", mask_tiger),
    9: ("point", mask_point),
    10: ("calico", mask_calico),
}


def pattern_image(index):
    f = coat_fields()
    m = np.clip(PATTERNS[index][1](f), 0.0, 1.0)
    return np.dstack([m, m, m, m])


# ---------------------------------------------------------------- base textures

def _rgb(c):
    return np.array(c, float) / 255.0


def face_details(f, img):
    """Nose, mouth and inner ears, the same on every base texture."""
    lon, lat = f["lon"], f["lat"]
    head = f["head"]
    # Nose: a rounded triangle pointing down.
    nx = lon / 7.5
    ny = (lat + 11.5) / 4.5
    nose = head & (ny < 1.0) & (ny > -1.0) & (np.abs(nx) < (ny + 1.0) * 0.5 + 0.05)
    img[nose] = _rgb((236, 138, 150))
    # Mouth: two small arcs under the nose, like a "w".
    for sx in (1, -1):
        cx = 5.5 * sx
        r = np.hypot((lon - cx) / 5.5, (lat + 17.0) / 4.0)
        arc = head & (np.abs(r - 1.0) < 0.22) & (lat < -17.0)
        img[arc] = _rgb((92, 60, 60))
    stem = head & (np.abs(lon) < 0.9) & (lat < -14.0) & (lat > -18.0)
    img[stem] = _rgb((92, 60, 60))
    # Inner ear.
    inner = f["ear_front"] & (np.abs(f["ear_a"]) < 0.62 * (1.0 - f["ear_b"]) + 0.02) & (f["ear_b"] < 0.86)
    img[inner] = img[inner] * 0.15 + _rgb((246, 178, 186)) * 0.85
    return img


def base_image(index):
    f = coat_fields()
    p = f["p"]
    fur = fbm(p, 40.0, 3 + index, octaves=2)
    shade = 0.93 + 0.07 * fur
    # Lighter chest, belly and muzzle; a little darker along the back.
    belly = np.where(f["torso"], 1.0 - smooth(40, 100, np.abs(f["torso_lon"])), 0.0)
    light = np.clip(shade + 0.06 * belly + 0.08 * muzzle(f), 0.0, 1.0)
    back = np.where(f["torso"], smooth(120, 175, np.abs(f["torso_lon"])), 0.0)
    light = light - 0.05 * back
    img = np.dstack([light, light, light])
    motif_of = {1: mask_stripes, 3: mask_patches, 5: mask_tuxedo, 6: mask_socks, 7: mask_marble, 8: mask_tiger}
    if index in motif_of:
        # A faint echo of the named pattern in grey, so the base texture gene shows on every colour.
        m = np.clip(motif_of[index](f), 0, 1)
        if index in (5, 6):
            img = img * (1.0 - 0.12 * (1.0 - m))[..., None]
        else:
            img = img * (1.0 - 0.16 * m)[..., None]
    elif index == 2:  # Bengal: warm gold with brown rosettes
        m = np.clip(mask_spots(f), 0, 1)
        ring = np.clip(m - np.clip(mask_spots_core(f), 0, 1), 0, 1)
        coat = _rgb((242, 206, 150)) * light[..., None]
        coat = coat * (1 - m[..., None]) + _rgb((196, 132, 70)) * m[..., None]
        coat = coat * (1 - ring[..., None]) + _rgb((92, 58, 34)) * ring[..., None]
        img = coat * (1 - 0.6 * belly[..., None]) + _rgb((250, 238, 220)) * 0.6 * belly[..., None]
    elif index == 4:  # Russian Blue: even blue-grey with a silver sheen
        coat = _rgb((150, 164, 184)) * (0.92 + 0.1 * fur)[..., None]
        m = np.clip(mask_mackerel(f), 0, 1)
        img = coat * (1 - 0.08 * m[..., None])
    elif index == 9:  # Siamese: cream with seal-brown points
        m = np.clip(mask_point(f), 0, 1)
        coat = _rgb((246, 234, 214)) * light[..., None]
        img = coat * (1 - m[..., None]) + _rgb((88, 60, 48)) * m[..., None]
    elif index == 10:  # Persian calico: white with orange and black patches
        m1 = np.clip(mask_calico(f), 0, 1)
        m2 = np.clip(_patches(f, 5.0, 81, 0.6), 0, 1) * m1
        coat = np.dstack([light, light, light])
        coat = coat * (1 - m1[..., None]) + _rgb((232, 146, 70)) * m1[..., None]
        img = coat * (1 - m2[..., None]) + _rgb((58, 50, 52)) * m2[..., None]
    img = face_details(f, img)
    return np.dstack([np.clip(img, 0, 1), np.ones(img.shape[:2])])


def mask_spots_core(f):
    p = f["p"]
    d = cells(p, 16.0, 21)
    size = 0.14 + 0.06 * fbm(p, 5.0, 23)
    return (1.0 - smooth(size - 0.04, size + 0.03, d)) * face_clear(f)


# ---------------------------------------------------------------- eyes

EYE_COLORS = {
    1: (150, 96, 46),  # brown
    2: (236, 196, 52),  # yellow
    3: (104, 184, 74),  # green
    4: (232, 150, 36),  # amber
    5: (62, 136, 228),  # blue
    6: (204, 104, 46),  # copper
    7: (120, 204, 244),  # sky
    8: (158, 102, 222),  # violet
}


def eye_image(index):
    n = EYE_SIZE
    y, x = np.mgrid[0:n, 0:n]
    u = (x + 0.5) / n - 0.5
    v = (y + 0.5) / n - 0.5  # down
    r = np.hypot(u, v) * 2.0  # 1 at the eye's silhouette
    iris = _rgb(EYE_COLORS[index])
    # Iris: darker at the top under the lid, brighter below, with fine radial streaks.
    ang = np.arctan2(v, u)
    streak = 0.06 * np.sin(ang * 22.0)
    grad = np.clip(0.62 + 0.7 * (v + 0.1), 0.45, 1.25)[..., None]
    img = np.clip(iris * grad * (1 + streak[..., None]), 0, 1)
    glow = smooth(0.55, 0.0, np.hypot(u * 1.2, v - 0.22))[..., None] * 0.35
    img = np.clip(img + glow * (1 - img), 0, 1)
    # Pupil: big and round, a little tall.
    pr = np.hypot(u / 0.2, (v - 0.01) / 0.25)
    pupil = smooth(1.04, 0.96, pr)[..., None]
    img = img * (1 - pupil) + _rgb((22, 16, 24)) * pupil
    # Dark rim.
    rim = smooth(0.68, 0.8, r)[..., None]
    img = img * (1 - rim) + _rgb((34, 24, 28)) * rim
    # Highlights: a big one up and to the side and a small one below.
    for cx, cy, rad in ((-0.14, -0.15, 0.1), (0.12, 0.14, 0.045), (0.02, -0.2, 0.03)):
        h = smooth(1.05, 0.9, np.hypot(u - cx, v - cy) / rad)[..., None]
        img = img * (1 - h) + h
    return np.dstack([img, np.ones((n, n))])


@functools.lru_cache(maxsize=None)
def eye_png(index):
    return png.encode(eye_image(index))


# ---------------------------------------------------------------- accessories

SWATCH = 64  # an accessory texture is a 4 x 4 grid of 64 px swatches


def swatch_uv(cell, a=0.0, b=0.0):
    """Texture coordinates inside swatch `cell` (0..15); a, b in -1..1 move across it."""
    cx = (cell % 4 + 0.5) / 4.0
    cy = (cell // 4 + 0.5) / 4.0
    return cx + a * 0.42 / 4.0, cy + b * 0.42 / 4.0


def _swatch(img, cell, color, motif=None, accent=None):
    x0 = (cell % 4) * SWATCH
    y0 = (cell // 4) * SWATCH
    yy, xx = np.mgrid[0:SWATCH, 0:SWATCH]
    u = (xx + 0.5) / SWATCH * 2 - 1
    v = (yy + 0.5) / SWATCH * 2 - 1
    base = _rgb(color)
    shade = (1.08 - 0.16 * (v + 1) / 2)[..., None]
    block = np.clip(base * shade, 0, 1) * np.ones((SWATCH, SWATCH, 3))
    acc = _rgb(accent) if accent is not None else np.ones(3)
    if motif == "dots":
        m = smooth(0.24, 0.18, np.hypot((u * 2.5) % 1 - 0.5, (v * 2.5) % 1 - 0.5))[..., None]
        block = block * (1 - m) + acc * m
    elif motif == "stripes":
        m = smooth(0.1, 0.2, np.abs(np.sin((u + v) * 3.5 * math.pi)) - 0.5)[..., None]
        block = block * (1 - m) + acc * m
    elif motif == "weave":
        m = 0.9 + 0.1 * np.sign(np.sin(u * 9 * math.pi) * np.sin(v * 9 * math.pi))
        block = block * m[..., None]
    elif motif == "stars":
        m = np.zeros((SWATCH, SWATCH))
        for sx, sy, sr in ((-0.45, -0.4, 0.22), (0.4, 0.1, 0.18), (-0.2, 0.55, 0.14), (0.5, -0.55, 0.12)):
            ang = np.arctan2(v - sy, u - sx)
            rr = np.hypot(u - sx, v - sy) / sr
            star = rr < (0.55 + 0.45 * np.abs(np.cos(ang * 2.5)))
            m = np.maximum(m, star.astype(float))
        block = block * (1 - m[..., None]) + acc * m[..., None]
    elif motif == "shine":
        m = smooth(0.5, 0.0, np.hypot(u + 0.3, v + 0.4))[..., None] * 0.6
        block = block * (1 - m) + m
    elif motif == "slit":
        m = smooth(0.14, 0.06, np.abs(v - 0.1))[..., None] * (np.abs(u) < 0.7)[..., None]
        block = block * (1 - m) + acc * m
    img[y0:y0 + SWATCH, x0:x0 + SWATCH, :3] = block


# Swatches of each accessory: cell -> (colour, motif, accent). The models map their parts to these.
ACCESSORY_SWATCHES = {
    1: {0: ((236, 84, 120), "dots", (255, 236, 242)), 1: ((204, 56, 96), None, None)},  # ribbon
    2: {0: ((214, 62, 70), None, None), 1: ((244, 196, 70), "shine", None), 2: ((60, 40, 30), None, None),
        3: ((200, 150, 40), "slit", (70, 46, 20))},  # bell collar
    3: {0: ((58, 78, 168), "dots", (230, 236, 255)), 1: ((42, 56, 128), None, None)},  # bow tie
    4: {0: ((255, 170, 196), None, None), 1: ((250, 214, 80), "shine", None), 2: ((110, 170, 90), None, None)},
    5: {0: ((84, 176, 160), "stripes", (245, 240, 220)), 1: ((60, 140, 128), None, None)},  # scarf
    6: {0: ((48, 40, 44), "shine", None), 1: ((200, 230, 255), "shine", None)},  # glasses
    7: {0: ((236, 204, 130), "weave", None), 1: ((214, 62, 70), None, None), 2: ((214, 180, 110), "weave", None)},
    8: {0: ((240, 90, 110), "shine", None), 1: ((60, 56, 66), None, None), 2: ((250, 250, 250), None, None)},
    9: {0: ((104, 64, 176), "stars", (250, 220, 90)), 1: ((84, 50, 144), None, None),
        2: ((250, 220, 90), "shine", None)},  # wizard hat
    10: {0: ((244, 196, 64), "shine", None), 1: ((220, 40, 80), "shine", None), 2: ((60, 150, 230), "shine", None),
         3: ((250, 250, 250), "shine", None)},  # crown
}


def accessory_image(index):
    img = np.ones((ACC_SIZE, ACC_SIZE, 4))
    img[..., :3] = 0.8
    for cell, (color, motif, accent) in ACCESSORY_SWATCHES[index].items():
        _swatch(img, cell, color, motif, accent)
    return img


@functools.lru_cache(maxsize=None)
def accessory_png(index):
    return png.encode(accessory_image(index))
