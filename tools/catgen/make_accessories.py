"""Builds the ten accessory models as .glb files.

    python3 tools/catgen/make_accessories.py RESOURCE_ROOT

Each accessory is designed where it belongs on the short-fur cat, in model space, and then moved
into the frame that the game gives it: the anchor bone's frame, offset and turned by the short
fur's placement row of "Contents/accessory_info". The other furs' rows move it out by their
thicker or thinner coat. The file holds one node, the mesh part "body".
"""

import json
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from catgen import anatomy as A  # noqa: E402
from catgen import clips, gltf, shapes, skeleton, textures  # noqa: E402

H = A.HEAD_CENTER
S = shapes


def ribbon():
    c = np.array([0.085, 0.735, 0.115])
    x = np.array([1.0, -0.35, 0.0])
    y = np.array([0.35, 1.0, 0.25])
    parts = [S.ellipsoid([0.018, 0.017, 0.016], 1, c, x, y, seg=10, rings=6)]
    for sx in (1, -1):
        lobe = S.ellipsoid([0.042, 0.03, 0.014], 0, [0, 0, 0], seg=12, rings=7)
        lobe.pos = S.frame(lobe.pos, [0.036 * sx, 0.006, 0.0], [1, 0.35 * sx, 0], [-0.35 * sx, 1, 0])
        lobe.pos = S.frame(lobe.pos, c, x, y)
        parts.append(lobe)
        tail = S.ellipsoid([0.012, 0.03, 0.007], 1, [0, 0, 0], seg=8, rings=5)
        tail.pos = S.frame(tail.pos, [0.016 * sx, -0.03, 0.004], [1, 0, 0], [0.45 * sx, 1, 0])
        tail.pos = S.frame(tail.pos, c, x, y)
        parts.append(tail)
    return S.merge(*parts)


def bell_collar():
    ring = S.torus(0.185, 0.014, 0, [0, 0.372, 0.0], [1, 0, 0], [0, 1, 0.55], seg=32, sides=6)
    ring.pos[:, 2] *= 0.98
    bell = S.ellipsoid([0.032, 0.03, 0.032], 1, [0, 0.3, 0.182], seg=12, rings=8)
    slit = S.ellipsoid([0.02, 0.005, 0.006], 3, [0, 0.29, 0.211], seg=8, rings=4)
    loop = S.torus(0.009, 0.0035, 1, [0, 0.331, 0.176], [1, 0, 0], [0, 0, 1], seg=10, sides=4)
    return S.merge(ring, bell, slit, loop)


def bow_tie():
    c = np.array([0.0, 0.345, 0.174])
    parts = [S.ellipsoid([0.016, 0.018, 0.013], 1, c, seg=10, rings=6)]
    for sx in (1, -1):
        wing = S.tube([(0.004, 0.0), (0.024, 0.016), (0.03, 0.034), (0.026, 0.046), (0.0, 0.05)], 0,
                      [0, 0, 0], seg=12)
        wing.pos[:, 2] *= 0.45
        wing.pos = S.frame(wing.pos, c + [0.006 * sx, 0, 0.0], [0, -1, 0], [sx, 0, 0])
        parts.append(wing)
    return S.merge(*parts)


def flower_pin():
    c = np.array([0.11, 0.705, 0.118])
    normal = np.array([0.45, 0.35, 0.82])
    x = np.cross([0, 1.0, 0], normal)
    y = np.cross(normal, x)
    parts = [S.ellipsoid([0.014, 0.014, 0.01], 1, c + normal * 0.006, x, y, seg=10, rings=6)]
    for k in range(5):
        a = 2 * math.pi * k / 5
        d = math.cos(a) * x / np.linalg.norm(x) + math.sin(a) * y / np.linalg.norm(y)
        petal = S.ellipsoid([0.02, 0.013, 0.006], 0, c + d * 0.021, d, normal, seg=10, rings=5)
        parts.append(petal)
    leaf = S.ellipsoid([0.02, 0.007, 0.004], 2, c - y * 0.03 - x * 0.02, x + y * 0.6, normal, seg=8, rings=4)
    parts.append(leaf)
    return S.merge(*parts)


def scarf():
    ring = S.torus(0.18, 0.03, 0, [0, 0.375, 0.014], [1, 0, 0], [0, 1, 0.45], seg=30, sides=8, squash=0.75)
    tail = S.tube([(0.024, 0.0), (0.03, 0.05), (0.032, 0.1), (0.028, 0.115)], 1, [0.06, 0.23, 0.176],
                  [1, 0, 0.2], [0.15, 1, 0.25], seg=10)
    tail.pos = tail.pos + (tail.pos - [0.06, 0.23, 0.176]) * [0, 0, -0.55]
    knot = S.ellipsoid([0.032, 0.028, 0.024], 1, [0.055, 0.35, 0.17], seg=10, rings=6)
    return S.merge(ring, tail, knot)


def glasses():
    parts = []
    for side in (1, -1):
        center, normal = A.eye_frame(side)
        c = center + normal * 0.03
        n = normal * [1.0, 1.0, 1.0]
        x = np.cross([0, 1.0, 0], n)
        parts.append(S.torus(0.056, 0.0065, 0, c, x, n, seg=24, sides=6))
        arm = S.tube([(0.005, 0.0), (0.005, 0.11)], 0, c + x / np.linalg.norm(x) * 0.054 * side * side,
                     [0, 1, 0], [side * 0.75, 0, -1], seg=6)
        parts.append(arm)
    c0 = np.array([0.0, 0.6, 0.226])
    parts.append(S.tube([(0.005, -0.03), (0.005, 0.03)], 0, c0, [0, 1, 0], [1, 0, 0], seg=6))
    return S.merge(*parts)


def straw_hat():
    top = np.array([0.0, 0.76, 0.045])
    brim = S.tube([(0.0, 0.0), (0.1, -0.004), (0.102, 0.004), (0.0, 0.006)], 2, top, seg=28)
    crown = S.tube([(0.062, 0.0), (0.06, 0.045), (0.045, 0.06), (0.0, 0.063)], 0, top, seg=24)
    band = S.tube([(0.0635, 0.006), (0.0625, 0.02)], 1, top, seg=24)
    return S.merge(brim, crown, band)


def headphones():
    parts = []
    c = H + [0, 0.0, 0.02]
    for side in (1, -1):
        cup_c = c + [side * 0.225, -0.03, 0.0]
        parts.append(S.tube([(0.0, -0.016), (0.05, -0.016), (0.054, 0.0), (0.05, 0.016), (0.0, 0.016)], 0, cup_c,
                            [0, 0, 1], [side, 0, 0], seg=18))
        parts.append(S.tube([(0.0, 0.0), (0.036, 0.0), (0.034, 0.01), (0.0, 0.012)], 1, cup_c + [side * 0.016, 0, 0],
                            [0, 0, 1], [side, 0, 0], seg=14))
    pts = []
    for k in range(17):
        a = math.radians(-80 + 160 * k / 16)
        pts.append(c + np.array([0.236 * math.sin(a), 0.2 * math.cos(a), 0.0]))
    for p0, p1 in zip(pts, pts[1:]):
        d = p1 - p0
        parts.append(S.tube([(0.011, 0.0), (0.011, np.linalg.norm(d))], 1, p0, [0, 0, 1], d, seg=8))
    pad = S.ellipsoid([0.05, 0.012, 0.02], 2, c + [0, 0.203, 0.0], seg=10, rings=5)
    parts.append(pad)
    return S.merge(*parts)


def wizard_hat():
    top = np.array([0.0, 0.765, 0.03])
    brim = S.tube([(0.0, 0.0), (0.105, -0.004), (0.107, 0.004), (0.0, 0.006)], 1, top, seg=28)
    prof = [(0.075 * (1 - t) ** 1.1 + 0.004 * (1 - t), 0.2 * t) for t in np.linspace(0, 1, 10)]
    cone = S.tube(prof, 0, top, seg=20, bend=lambda h: (0.0, -0.5 * (h / 0.2) ** 2.2 * 0.1))
    band = S.tube([(0.074, 0.004), (0.07, 0.02)], 2, top, seg=20)
    star = S.ellipsoid([0.012, 0.012, 0.012], 2, top + [0, 0.19, -0.05], seg=8, rings=5)
    return S.merge(brim, cone, band, star)


def crown():
    top = np.array([0.0, 0.752, 0.045])
    seg = 40
    parts = [S.tube([(0.062, 0.0), (0.064, 0.02)], 0, top, seg=seg)]
    # Five points rising from the band, each with a pearl.
    for k in range(5):
        a = 2 * math.pi * k / 5
        d = np.array([math.sin(a), 0.0, math.cos(a)])
        base = top + d * 0.062 + [0, 0.018, 0]
        spike = S.tube([(0.016, 0.0), (0.0, 0.034)], 0, base, [d[2], 0, -d[0]], [0, 1, 0], seg=6)
        spike.pos = base + (spike.pos - base) * [1, 1, 1] - d * 0.0
        parts.append(spike)
        parts.append(S.ellipsoid([0.007] * 3, 3, base + [0, 0.036, 0], seg=8, rings=5))
        parts.append(S.ellipsoid([0.008, 0.008, 0.005], 1 if k % 2 else 2,
                                 top + d * 0.064 + [0, 0.01, 0], [d[2], 0, -d[0]], [0, 1, 0], seg=8, rings=5))
    return S.merge(*parts)


BUILDERS = {1: ribbon, 2: bell_collar, 3: bow_tie, 4: flower_pin, 5: scarf, 6: glasses, 7: straw_hat,
            8: headphones, 9: wizard_hat, 10: crown}


def anchor_frame(bone):
    """Rest position and rotation (model space) of the node an accessory hangs on."""
    if bone == skeleton.HEAD_NUB[0]:
        return np.array(skeleton.HEAD_NUB[2]), np.eye(3)
    for b in skeleton.bones():
        if b["name"] == bone:
            return b["head"], b["rest"]
    raise KeyError(bone)


def placement(row):
    """The row's position and rotation (engine axes, which are the design's)."""
    pos = np.array([row["position_x"], row["position_y"], row["position_z"]])
    rot = (clips.rot_y(math.radians(row["rotation_y"])) @ clips.rot_x(math.radians(row["rotation_x"]))
           @ clips.rot_z(math.radians(row["rotation_z"])))
    return pos, rot


def main():
    root = sys.argv[1]
    contents = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "Contents")
    with open(os.path.join(contents, "accessory_info.json"), encoding="utf-8") as f:
        rows = json.load(f)
    out_dir = os.path.join(root, "Prefabs", "Accessory")
    os.makedirs(out_dir, exist_ok=True)
    for index, build in BUILDERS.items():
        row = next(r for r in rows if r["acc_index"] == index and r["fer_index"] == 1)
        mesh = build()
        anchor_pos, anchor_rot = anchor_frame(row["bone"])
        pos, rot = placement(row)
        # model = anchor + anchor_rot (pos + rot local)  =>  local = rot^T (anchor_rot^T (model - anchor) - pos)
        local = ((mesh.pos - anchor_pos) @ anchor_rot - pos) @ rot
        mesh.pos = local
        w = gltf.GlbWriter()
        tex = w.image(row["image"], textures.accessory_png(index))
        mat = w.material("body", texture=tex)
        m = w.mesh("body", mesh.pos, mesh.normals(), mesh.uv, mesh.tri, mat)
        # One root node, the part "body"; the engine puts it under an object named after the model.
        w.node("body", mesh=m)
        path = os.path.join(out_dir, row["modeling"] + ".glb")
        w.write(path)
        print("catgen: %s: %d triangles, %d bytes" % (path, len(mesh.tri), os.path.getsize(path)))


main()
