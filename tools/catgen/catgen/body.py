"""The coat shapes of the four fur models as metaball elements, and the coat relief of each fur.

Every fur shares the body plan of anatomy.py; a fur changes the coat thickness, the tail and ear
shapes and adds its own relief (fluff for long fur, curls for curly fur, none for velvet).
"""

import math

import numpy as np

from . import anatomy as A


class Fur:
    def __init__(self, index, name, coat, tail_scale, ear_scale, body_scale):
        self.index = index
        self.name = name
        self.coat = coat  # extra coat thickness over the short fur
        self.tail_scale = tail_scale
        self.ear_scale = ear_scale
        self.body_scale = body_scale


FURS = [
    Fur(1, "short", 0.0, 1.0, 1.0, 1.0),
    Fur(2, "long", 0.014, 1.55, 0.95, 1.04),
    Fur(3, "curly", 0.009, 1.25, 0.92, 1.02),
    Fur(4, "velvet", -0.005, 0.8, 1.12, 0.95),
]


def _ellipsoid(center, radii, region, rot=None):
    return {"kind": "ellipsoid", "center": np.asarray(center, float), "radii": np.asarray(radii, float),
            "region": region, "rot": rot}


def _chain(points, radii, region, flatten=None):
    """Balls along a polyline, close enough to blend into a smooth tube."""
    out = []
    pts = np.asarray(points, float)
    rs = np.asarray(radii, float)
    for i in range(len(pts) - 1):
        seg = pts[i + 1] - pts[i]
        n = max(2, int(np.linalg.norm(seg) / (0.35 * min(rs[i], rs[i + 1]))))
        for k in range(n):
            t = k / n
            out.append({"kind": "ball", "center": pts[i] + seg * t, "radius": rs[i] + (rs[i + 1] - rs[i]) * t,
                        "region": region, "flatten": flatten})
    out.append({"kind": "ball", "center": pts[-1], "radius": rs[-1], "region": region, "flatten": flatten})
    return out


def quat_between(a, b):
    a = a / np.linalg.norm(a)
    b = b / np.linalg.norm(b)
    v = np.cross(a, b)
    w = 1.0 + np.dot(a, b)
    q = np.array([w, v[0], v[1], v[2]])
    return q / np.linalg.norm(q)


def elements(fur):
    """Metaball elements (surface sizes, before the metaball scale) of one fur's coat."""
    c = fur.coat
    b = fur.body_scale
    els = []
    hr = A.HEAD_RADII + c
    els.append(_ellipsoid(A.HEAD_CENTER, hr, "head"))
    # Cheeks and muzzle: the soft lower face that makes the head read as a cat's.
    for sx in (1, -1):
        els.append(_ellipsoid(A.HEAD_CENTER + [0.095 * sx, -0.075, 0.06], [0.1 + c, 0.075 + c, 0.09 + c], "head"))
        els.append(_ellipsoid(A.HEAD_CENTER + [0.034 * sx, -0.068, 0.148], [0.046, 0.036, 0.034], "head"))
    els.append(_ellipsoid(A.HEAD_CENTER + [0, -0.1, 0.13], [0.04, 0.03, 0.03], "head"))
    # Ears: flattened balls from the base to the tip.
    for side, region in ((1, "ear_l"), (-1, "ear_r")):
        base, up, width, normal = A.ear_frame(side)
        h = A.EAR_HEIGHT * fur.ear_scale
        steps = 6
        for k in range(steps):
            t = k / (steps - 1)
            w = A.EAR_WIDTH * fur.ear_scale * (1.0 - 0.86 * t) + 0.004
            els.append({"kind": "ellipsoid", "center": base + up * h * t * 0.82 - normal * 0.01,
                        "radii": np.array([w, w * 0.9, max(0.012, w * 0.32)]), "region": region,
                        "rot": _ear_rot(width, up, normal)})
    # Neck, chest and torso.
    els.append(_ellipsoid([0, 0.41, 0.005], [0.1 * b + c, 0.08, 0.095 * b + c], "torso"))
    els.append(_ellipsoid([0, 0.31, 0.02], [0.125 * b + c, 0.13, 0.12 * b + c], "torso"))
    els.append(_ellipsoid([0, 0.2, -0.045], [0.155 * b + c, 0.19, 0.15 * b + c], "torso"))
    # Haunches and hind feet.
    for sx, reg in ((1, "foot_l"), (-1, "foot_r")):
        els.append(_ellipsoid([0.1 * sx, 0.11, -0.07], [0.085 * b + c, 0.1 + c, 0.125 * b + c], "torso"))
        els.append(_ellipsoid([A.HIND_FOOT_X * sx, 0.028, 0.075], [0.042 + c * 0.5, 0.028 + c * 0.3, 0.075], reg))
    # Front legs and paws.
    for sx, reg in ((1, "leg_l"), (-1, "leg_r")):
        ys = [0.3, 0.2, 0.1, 0.045]
        pts = [[A.FRONT_LEG_X * sx, y, float(A.front_leg_z(y))] for y in ys]
        els += _chain(pts, [0.048 + c * 0.7, 0.042 + c * 0.6, 0.04 + c * 0.5, 0.043 + c * 0.5], reg)
        els.append(_ellipsoid([A.FRONT_LEG_X * sx, 0.03, 0.13], [0.05 + c * 0.4, 0.032, 0.058], reg))
    # Tail.
    tr = 0.038 * fur.tail_scale
    radii = [tr * 1.05, tr, tr, tr * 0.97, tr * 0.95, tr * 0.85]
    if fur.name == "long":
        radii = [tr * 0.8, tr * 0.95, tr * 1.05, tr * 1.05, tr * 1.0, tr * 0.8]
    els += _chain(A.TAIL_POINTS, radii, "tail")
    return els


def _ear_rot(width, up, normal):
    """Quaternion (w, x, y, z) turning the element's x, y, z to the ear's width, tip and normal."""
    x = width / np.linalg.norm(width)
    y = up - x * np.dot(up, x)
    y /= np.linalg.norm(y)
    z = np.cross(x, y)
    m = np.stack([x, y, z], axis=1)
    return mat_to_quat(m)


def mat_to_quat(m):
    tr = m[0, 0] + m[1, 1] + m[2, 2]
    if tr > 0:
        s = math.sqrt(tr + 1.0) * 2
        w = 0.25 * s
        x = (m[2, 1] - m[1, 2]) / s
        y = (m[0, 2] - m[2, 0]) / s
        z = (m[1, 0] - m[0, 1]) / s
    elif m[0, 0] > m[1, 1] and m[0, 0] > m[2, 2]:
        s = math.sqrt(1.0 + m[0, 0] - m[1, 1] - m[2, 2]) * 2
        w = (m[2, 1] - m[1, 2]) / s
        x = 0.25 * s
        y = (m[0, 1] + m[1, 0]) / s
        z = (m[0, 2] + m[2, 0]) / s
    elif m[1, 1] > m[2, 2]:
        s = math.sqrt(1.0 + m[1, 1] - m[0, 0] - m[2, 2]) * 2
        w = (m[0, 2] - m[2, 0]) / s
        x = (m[0, 1] + m[1, 0]) / s
        y = 0.25 * s
        z = (m[1, 2] + m[2, 1]) / s
    else:
        s = math.sqrt(1.0 + m[2, 2] - m[0, 0] - m[1, 1]) * 2
        w = (m[1, 0] - m[0, 1]) / s
        x = (m[0, 2] + m[2, 0]) / s
        y = (m[1, 2] + m[2, 1]) / s
        z = 0.25 * s
    q = np.array([w, x, y, z])
    return q / np.linalg.norm(q)


# Below this height a point belongs to the neck and chest even where the cheeks overhang it, so the
# head's texture ends in one clean line under the chin instead of ragged triangles on the chest.
HEAD_LOWEST = 0.425
# Likewise the front legs start below the chest: their upper ends blend into it.
LEG_HIGHEST = 0.22


def region_of(p, els):
    """The body region of the element whose surface is nearest to p."""
    best = None
    for e in els:
        if e["region"] == "head" and p[1] < HEAD_LOWEST:
            continue
        if e["region"] in ("leg_l", "leg_r") and p[1] > LEG_HIGHEST:
            continue
        if e["kind"] == "ball":
            d = np.linalg.norm(p - e["center"]) / e["radius"] - 1.0
        else:
            q = p - e["center"]
            if e.get("rot") is not None:
                q = quat_rotate_inv(e["rot"], q)
            d = np.linalg.norm(q / e["radii"]) - 1.0
        if best is None or d < best[0]:
            best = (d, e["region"])
    return best[1]


def quat_rotate_inv(q, v):
    w, x, y, z = q
    return quat_rotate((w, -x, -y, -z), v)


def quat_rotate(q, v):
    w, x, y, z = q
    u = np.array([x, y, z])
    return v + 2.0 * np.cross(u, np.cross(u, v) + w * v)


def relief(fur, p, n, region):
    """Outward offset of a coat point: the silhouette of each fur."""
    if fur.name == "long":
        d = 0.0
        if region == "head":
            q = (p - A.HEAD_CENTER) / A.HEAD_RADII
            lon = math.atan2(q[0], q[2])
            lat = math.atan2(q[1], math.hypot(q[0], q[2]))
            side = min(1.0, max(0.0, (abs(q[0]) - 0.55) / 0.35))
            low = min(1.0, max(0.0, (0.0 - lat) / 0.45))
            # Cheek ruff: pointed tufts fanning out at the sides of the lower face.
            spikes = max(0.0, math.cos(lat * 9.0 + 0.6)) ** 3
            d += 0.05 * side * low * spikes + 0.012 * side * low
            # Shaggy crown.
            top = min(1.0, max(0.0, (lat - 1.0) / 0.4))
            d += 0.018 * top * max(0.0, math.sin(lon * 7.0)) ** 2
        elif region == "torso":
            front = max(0.0, n[2]) * min(1.0, max(0.0, (p[1] - 0.2) / 0.15))
            lon = math.atan2(p[0], p[2] - A.TORSO_AXIS_Z)
            # Chest ruff: a few soft tufts, broad enough to shade cleanly.
            d += 0.018 * front * max(0.0, math.cos(lon * 5.0 + p[1] * 18.0)) ** 2
            d += 0.006
        elif region == "tail":
            u, ang = A._tail_param(p)
            d += 0.02 * math.sin(math.pi * min(1.0, u * 1.2)) * (0.6 + 0.4 * math.sin(ang * 5.0 + u * 20.0))
        elif region in ("ear_l", "ear_r"):
            side = 1 if region == "ear_l" else -1
            base, up, width, normal = A.ear_frame(side)
            b = np.dot(p - base, up) / A.EAR_HEIGHT
            if b > 0.8:
                d += 0.02 * (b - 0.8) * 5.0
        return d
    if fur.name == "curly":
        # Curls: round lumps all over the coat, bigger on the crown, the chest and the tail.
        k = 38.0
        lumps = (math.sin(p[0] * k + 1.3 * math.sin(p[1] * 21.0)) * math.sin(p[1] * k + 0.7)
                 * math.sin(p[2] * k + 1.1 * math.sin(p[0] * 17.0)))
        amp = 0.011
        if region == "head":
            q = (p - A.HEAD_CENTER) / A.HEAD_RADII
            if q[2] > 0.55 and abs(q[1]) < 0.55:
                amp = 0.003  # keep the face smooth around the eyes
            if q[1] > 0.75:
                amp = 0.02
        elif region == "tail":
            amp = 0.016
        elif region in ("ear_l", "ear_r", "leg_l", "leg_r", "foot_l", "foot_r"):
            amp = 0.005
        return amp * max(0.0, lumps) * 2.0
    return 0.0
