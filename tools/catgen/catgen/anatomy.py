"""The cat's body plan, skeleton and texture layout, shared by the mesh builder and the painters.

Coordinates are glTF model space: y up, +z is where the cat faces, +x is the cat's left.
Units are the model's own; the main scene scales the model by 4.5.

The texture layout maps every point of the coat to the same texel on all four fur models: the
texture coordinates come from angles around the body parts, not from the mesh, so a thicker or
bumpier coat keeps its pattern in place.
"""

import math

import numpy as np

# A metaball element of radius 1 (stiffness 2, threshold 0.6) has its surface at this radius.
METABALL_SURFACE = 0.575

HEAD_CENTER = np.array([0.0, 0.56, 0.05])
HEAD_RADII = np.array([0.215, 0.185, 0.175])

TORSO_AXIS_Z = -0.04
TORSO_TOP = 0.48
TORSO_BOTTOM = -0.01

FRONT_LEG_X = 0.068
LEG_TOP = 0.34
HIND_FOOT_X = 0.125

# The tail curls from the back around the cat's right side (-x) to the front.
TAIL_POINTS = np.array([
    [0.0, 0.075, -0.17],
    [-0.02, 0.05, -0.23],
    [-0.13, 0.04, -0.225],
    [-0.215, 0.038, -0.11],
    [-0.22, 0.038, 0.03],
    [-0.15, 0.045, 0.17],
])

EAR_ANGLE = math.radians(38.0)  # from vertical, in the face plane
EAR_HEIGHT = 0.165
EAR_WIDTH = 0.08  # half width at the base

EYE_OFFSET = np.array([0.086, 0.018, 0.0])  # from the head centre, before projecting to the face
EYE_RADII = np.array([0.058, 0.068, 0.024])

# Rectangles of the texture layout, in image space (s to the right, t down), and the padding (in
# texels of a 512 texture) that continues each periodic region past its seam.
PAD = 8.0 / 512.0
RECTS = {
    "head": (0.0, 0.0, 0.5, 0.5),
    "ear_front": (0.5, 0.0, 0.75, 0.25),
    "ear_back": (0.75, 0.0, 1.0, 0.25),
    "leg_l": (0.5, 0.25, 0.75, 0.5),
    "leg_r": (0.75, 0.25, 1.0, 0.5),
    "torso": (0.0, 0.5, 1.0, 0.875),
    "tail": (0.0, 0.875, 0.6, 1.0),
    "foot_l": (0.6, 0.875, 0.8, 1.0),
    "foot_r": (0.8, 0.875, 1.0, 1.0),
}


def ear_frame(side):
    """Base centre, tip direction, width direction (outward) and front normal of one ear.

    side is +1 for the left ear (+x) and -1 for the right ear."""
    a = EAR_ANGLE * side
    up = np.array([math.sin(a), math.cos(a), -0.18])
    up /= np.linalg.norm(up)
    on_head = np.array([math.sin(a) * 0.92, math.cos(a) * 0.92, 0.05])
    base = HEAD_CENTER + HEAD_RADII * on_head
    width = np.array([math.cos(a), -math.sin(a), 0.0]) * side
    normal = np.cross(width * side, up) * -1.0
    normal /= np.linalg.norm(normal)
    if normal[2] < 0:
        normal = -normal
    return base, up, width, normal


def eye_frame(side):
    """Centre and outward normal of one eye (side +1 = left eye at +x)."""
    d = np.array([EYE_OFFSET[0] * side, EYE_OFFSET[1], 0.0]) / HEAD_RADII
    d[2] = math.sqrt(max(0.0, 1.0 - d[0] ** 2 - d[1] ** 2))
    surface = HEAD_CENTER + HEAD_RADII * d
    normal = d / HEAD_RADII
    normal /= np.linalg.norm(normal)
    # Flatten the outward tilt so both eyes look mostly forward.
    normal = normal * np.array([0.55, 0.6, 1.0])
    normal /= np.linalg.norm(normal)
    center = surface - normal * (EYE_RADII[2] * 0.35)
    return center, normal


def torso_radius(y):
    ys = [-0.01, 0.1, 0.2, 0.3, 0.4, 0.48]
    rs = [0.15, 0.19, 0.17, 0.13, 0.1, 0.09]
    return np.interp(y, ys, rs)


def front_leg_z(y):
    return np.interp(y, [0.0, 0.05, 0.3, LEG_TOP], [0.125, 0.12, 0.075, 0.06])


def _lon_to_s(lon, s0, s1):
    inner0, inner1 = s0 + PAD, s1 - PAD
    return inner0 + (lon / (2 * math.pi) + 0.5) * (inner1 - inner0)


def _s_to_lon(s, s0, s1):
    inner0, inner1 = s0 + PAD, s1 - PAD
    return ((s - inner0) / (inner1 - inner0) - 0.5) * 2 * math.pi


def _tail_param(p):
    """Parameter 0..1 along the tail and the angle around it, for points near the tail."""
    segs = TAIL_POINTS[1:] - TAIL_POINTS[:-1]
    lens = np.linalg.norm(segs, axis=1)
    total = lens.sum()
    best = None
    acc = 0.0
    for i, seg in enumerate(segs):
        t = np.clip(np.dot(p - TAIL_POINTS[i], seg) / (lens[i] ** 2), 0.0, 1.0)
        q = TAIL_POINTS[i] + seg * t
        d = np.linalg.norm(p - q)
        if best is None or d < best[0]:
            best = (d, (acc + lens[i] * t) / total, q, seg / lens[i])
        acc += lens[i]
    _, u, q, tangent = best
    up = np.array([0.0, 1.0, 0.0])
    side = np.cross(up, tangent)
    side /= np.linalg.norm(side) + 1e-9
    up2 = np.cross(tangent, side)
    r = p - q
    ang = math.atan2(np.dot(r, side), np.dot(r, up2))
    return u, ang


def _tail_point(u, ang, radius=0.034):
    segs = TAIL_POINTS[1:] - TAIL_POINTS[:-1]
    lens = np.linalg.norm(segs, axis=1)
    target = u * lens.sum()
    acc = 0.0
    for i, seg in enumerate(segs):
        if target <= acc + lens[i] or i == len(segs) - 1:
            t = np.clip((target - acc) / lens[i], 0.0, 1.0)
            q = TAIL_POINTS[i] + seg * t
            tangent = seg / lens[i]
            break
        acc += lens[i]
    up = np.array([0.0, 1.0, 0.0])
    side = np.cross(up, tangent)
    side /= np.linalg.norm(side) + 1e-9
    up2 = np.cross(tangent, side)
    return q + radius * (math.sin(ang) * side + math.cos(ang) * up2)


def uv_of(region, p, normal):
    """Texture coordinates (s, t; t down) of a coat point p of the given body region."""
    if region == "head":
        s0, t0, s1, t1 = RECTS["head"]
        q = (p - HEAD_CENTER) / HEAD_RADII
        lon = math.atan2(q[0], q[2])
        lat = math.atan2(q[1], math.hypot(q[0], q[2]))
        return _lon_to_s(lon, s0, s1), t0 + PAD + (0.5 - lat / math.pi) * (t1 - t0 - 2 * PAD)
    if region in ("ear_l", "ear_r"):
        side = 1 if region == "ear_l" else -1
        base, up, width, front = ear_frame(side)
        rect = RECTS["ear_front" if np.dot(normal, front) >= 0 else "ear_back"]
        s0, t0, s1, t1 = rect
        a = np.clip(np.dot(p - base, width) / (EAR_WIDTH * 1.3), -1, 1)
        b = np.clip(np.dot(p - base, up) / (EAR_HEIGHT * 1.15), -0.1, 1)
        return s0 + (s1 - s0) * (0.5 + 0.45 * a), t1 - PAD - (t1 - t0 - 2 * PAD) * b
    if region in ("leg_l", "leg_r"):
        side = 1 if region == "leg_l" else -1
        s0, t0, s1, t1 = RECTS[region]
        lon = math.atan2(p[0] - FRONT_LEG_X * side, p[2] - front_leg_z(p[1]))
        h = np.clip((LEG_TOP - p[1]) / LEG_TOP, -0.05, 1.05)
        return _lon_to_s(lon, s0, s1), t0 + PAD + h * (t1 - t0 - 2 * PAD)
    if region in ("foot_l", "foot_r"):
        side = 1 if region == "foot_l" else -1
        s0, t0, s1, t1 = RECTS[region]
        lon = math.atan2(p[0] - HIND_FOOT_X * side, p[1] - 0.03)
        h = np.clip((p[2] + 0.04) / 0.2, -0.05, 1.05)
        return _lon_to_s(lon, s0, s1), t0 + PAD + h * (t1 - t0 - 2 * PAD)
    if region == "tail":
        s0, t0, s1, t1 = RECTS["tail"]
        u, ang = _tail_param(p)
        return s0 + PAD + u * (s1 - s0 - 2 * PAD), t0 + PAD + (ang / (2 * math.pi) + 0.5) * (t1 - t0 - 2 * PAD)
    s0, t0, s1, t1 = RECTS["torso"]
    lon = math.atan2(p[0], p[2] - TORSO_AXIS_Z)
    h = np.clip((TORSO_TOP - p[1]) / (TORSO_TOP - TORSO_BOTTOM), -0.05, 1.05)
    return _lon_to_s(lon, s0, s1), t0 + PAD + h * (t1 - t0 - 2 * PAD)


# Which coordinate of uv_of is an angle that wraps at the rectangle's sides.
WRAPS_S = {"head", "torso", "leg_l", "leg_r", "foot_l", "foot_r"}


def region_width(region):
    s0, _, s1, _ = RECTS["torso" if region not in RECTS else region]
    return s1 - s0 - 2 * PAD


def texel_regions(size):
    """For a size x size texture: per texel the region name index, and the model-space coat point
    it shows (for painting patterns as solid functions of the body)."""
    names = ["none", "head", "ear_front", "ear_back", "leg_l", "leg_r", "torso", "tail", "foot_l", "foot_r"]
    region = np.zeros((size, size), dtype=np.int32)
    point = np.zeros((size, size, 3))
    ss = (np.arange(size) + 0.5) / size
    for name, (s0, t0, s1, t1) in RECTS.items():
        idx = names.index(name)
        cols = np.where((ss >= s0) & (ss < s1))[0]
        rows = np.where((ss >= t0) & (ss < t1))[0]
        for r in rows:
            t = ss[r]
            for c in cols:
                s = ss[c]
                region[r, c] = idx
                point[r, c] = point_of(name, s, t)
    return names, region, point


def point_of(rect_name, s, t):
    s0, t0, s1, t1 = RECTS[rect_name]
    if rect_name == "head":
        lon = _s_to_lon(s, s0, s1)
        lat = (0.5 - (t - t0 - PAD) / (t1 - t0 - 2 * PAD)) * math.pi
        d = np.array([math.cos(lat) * math.sin(lon), math.sin(lat), math.cos(lat) * math.cos(lon)])
        return HEAD_CENTER + HEAD_RADII * d
    if rect_name in ("ear_front", "ear_back"):
        base, up, width, front = ear_frame(1)
        a = ((s - s0) / (s1 - s0) - 0.5) / 0.45
        b = (t1 - PAD - t) / (t1 - t0 - 2 * PAD)
        depth = 0.012 if rect_name == "ear_front" else -0.012
        return base + width * a * EAR_WIDTH * 1.3 + up * b * EAR_HEIGHT * 1.15 + front * depth
    if rect_name in ("leg_l", "leg_r"):
        side = 1 if rect_name == "leg_l" else -1
        lon = _s_to_lon(s, s0, s1)
        h = (t - t0 - PAD) / (t1 - t0 - 2 * PAD)
        y = LEG_TOP - h * LEG_TOP
        r = 0.045
        return np.array([FRONT_LEG_X * side + r * math.sin(lon), y, front_leg_z(y) + r * math.cos(lon)])
    if rect_name in ("foot_l", "foot_r"):
        side = 1 if rect_name == "foot_l" else -1
        lon = _s_to_lon(s, s0, s1)
        h = (t - t0 - PAD) / (t1 - t0 - 2 * PAD)
        z = -0.04 + h * 0.2
        return np.array([HIND_FOOT_X * side + 0.045 * math.sin(lon), 0.03 + 0.03 * math.cos(lon), z])
    if rect_name == "tail":
        u = (s - s0 - PAD) / (s1 - s0 - 2 * PAD)
        ang = ((t - t0 - PAD) / (t1 - t0 - 2 * PAD) - 0.5) * 2 * math.pi
        return _tail_point(float(np.clip(u, 0, 1)), ang)
    lon = _s_to_lon(s, s0, s1)
    h = (t - t0 - PAD) / (t1 - t0 - 2 * PAD)
    y = TORSO_TOP - h * (TORSO_TOP - TORSO_BOTTOM)
    r = torso_radius(y)
    return np.array([r * math.sin(lon), y, TORSO_AXIS_Z + r * math.cos(lon)])
