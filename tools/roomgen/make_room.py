#!/usr/bin/python3
"""Builds the main scene's 3D room (floor, wall, window, rug, cat tower, plant) and the food bowl as
glTF binaries, with textures painted in code. The room is wide because the camera pans along it with
the tab pages. Output: assets/Resources/Prefabs/Room/MainRoom.glb and Bowl.glb.

Run through scripts/make-room.sh (needs Debian's python3-numpy).
"""

import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "catgen"))
from catgen import png  # noqa: E402
from catgen.gltf import GlbWriter  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "Resources", "Prefabs", "Room")


# --- textures (RGBA uint8 arrays, row 0 at the top) ---------------------------------------------


def rgb(hex_colour):
    return np.array([int(hex_colour[i:i + 2], 16) for i in (0, 2, 4)], float)


def finish(img):
    out = np.clip(img, 0, 255).astype(np.uint8)
    alpha = np.full(out.shape[:2] + (1,), 255, np.uint8)
    return np.concatenate([out, alpha], axis=2)


def wood_texture(size=256):
    y, x = np.mgrid[0:size, 0:size] / size
    planks = 4
    row = np.floor(y * planks)
    offset = (row * 0.37) % 1.0
    grain = 0.5 + 0.5 * np.sin((x + offset) * 40 + np.sin(y * 31 + row) * 2.0)
    base = rgb("e8b98a") * (0.9 + 0.1 * grain)[..., None]
    shade = (0.92 + 0.08 * ((row % 2) == 0))[..., None]
    img = base * shade
    seam = (np.abs((y * planks) % 1.0) < 0.03) | (np.abs(((x + offset * 2.0) * 2.0) % 1.0) < 0.012)
    img[seam] = rgb("b98962")
    return finish(img)


def wallpaper_texture(size=256):
    y, x = np.mgrid[0:size, 0:size] / size
    img = np.zeros((size, size, 3)) + rgb("fbeee0")
    stripe = (np.floor(x * 8) % 2) == 0
    img[stripe] = rgb("f7e3d3")
    # Little paw dots in every other stripe.
    for cy in np.arange(0.125, 1.0, 0.25):
        for cx in np.arange(0.0625, 1.0, 0.25):
            d = np.hypot(x - cx, y - cy)
            img[d < 0.025] = rgb("f2c6c6")
    return finish(img)


def rug_texture(size=256):
    y, x = np.mgrid[0:size, 0:size] / size
    r = np.hypot(x - 0.5, y - 0.5) * 2
    img = np.zeros((size, size, 3)) + rgb("f4a9b5")
    img[(r > 0.55) & (r < 0.7)] = rgb("fbd3d9")
    img[r < 0.3] = rgb("f7c0c8")
    img[(r > 0.86)] = rgb("e28f9e")
    return finish(img)


def flat_texture(hex_colour, size=8):
    return finish(np.zeros((size, size, 3)) + rgb(hex_colour))


# --- meshes --------------------------------------------------------------------------------------


def quad(corner, u_axis, v_axis, normal, uv_scale=(1, 1)):
    c = np.asarray(corner, float)
    u = np.asarray(u_axis, float)
    v = np.asarray(v_axis, float)
    pos = np.array([c, c + u, c + u + v, c + v])
    nrm = np.tile(np.asarray(normal, float), (4, 1))
    uv = np.array([[0, uv_scale[1]], [uv_scale[0], uv_scale[1]], [uv_scale[0], 0], [0, 0]], float)
    # Wound so that the face looks along `normal` in the engine's axes.
    tri = np.array([[0, 2, 1], [0, 3, 2]])
    if np.dot(np.cross(u, v), normal) > 0:
        tri = tri[:, ::-1]
    return pos, nrm, uv, tri


def box(center, size):
    cx, cy, cz = center
    sx, sy, sz = (s / 2 for s in size)
    parts = []
    for axis in range(3):
        for sign in (-1, 1):
            n = np.zeros(3)
            n[axis] = sign
            a, b = [i for i in range(3) if i != axis]
            u = np.zeros(3)
            v = np.zeros(3)
            u[a] = 2 * (sx, sy, sz)[a]
            v[b] = 2 * (sx, sy, sz)[b]
            corner = np.array([cx, cy, cz]) + n * (sx, sy, sz)[axis] - u / 2 - v / 2
            parts.append(quad(corner, u, v, n))
    return merge(parts)


def cylinder(center, radius, height, seg=24, cap=True, radius_top=None):
    rt = radius if radius_top is None else radius_top
    cx, cy, cz = center
    pos, nrm, uv, tri = [], [], [], []
    for i in range(seg + 1):
        a = 2 * math.pi * i / seg
        ca, sa = math.cos(a), math.sin(a)
        pos += [[cx + ca * radius, cy, cz + sa * radius], [cx + ca * rt, cy + height, cz + sa * rt]]
        nrm += [[ca, 0, sa], [ca, 0, sa]]
        uv += [[i / seg, 1], [i / seg, 0]]
    for i in range(seg):
        a, b, c, d = 2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 3
        tri += [[a, b, c], [c, b, d]]
    parts = [(np.array(pos), np.array(nrm), np.array(uv), np.array(tri))]
    if cap:
        parts.append(disc((cx, cy + height, cz), rt, seg))
    return merge(parts)


def disc(center, radius, seg=32, uv_radius=0.5):
    cx, cy, cz = center
    pos = [[cx, cy, cz]]
    uv = [[0.5, 0.5]]
    for i in range(seg + 1):
        a = 2 * math.pi * i / seg
        pos.append([cx + math.cos(a) * radius, cy, cz + math.sin(a) * radius])
        uv.append([0.5 + math.cos(a) * uv_radius, 0.5 + math.sin(a) * uv_radius])
    tri = [[0, i + 2, i + 1] for i in range(seg)]
    return np.array(pos), np.tile([0.0, 1.0, 0.0], (len(pos), 1)), np.array(uv), np.array(tri)


def sphere(center, radius, seg=16, rings=10, squash=1.0):
    pos, nrm, uv = [], [], []
    for r in range(rings + 1):
        lat = -math.pi / 2 + math.pi * r / rings
        for s in range(seg + 1):
            lon = 2 * math.pi * s / seg
            n = np.array([math.cos(lat) * math.cos(lon), math.sin(lat), math.cos(lat) * math.sin(lon)])
            pos.append(np.asarray(center) + n * radius * np.array([1, squash, 1]))
            nrm.append(n)
            uv.append([s / seg, 1 - r / rings])
    tri = []
    for r in range(rings):
        for s in range(seg):
            a = r * (seg + 1) + s
            b = a + seg + 1
            tri += [[a, a + 1, b], [a + 1, b + 1, b]]
    return np.array(pos), np.array(nrm), np.array(uv), np.array(tri)


def merge(parts):
    pos, nrm, uv, tri = [], [], [], []
    base = 0
    for p, n, u, t in parts:
        pos.append(p)
        nrm.append(n)
        uv.append(u)
        tri.append(np.asarray(t) + base)
        base += len(p)
    return np.vstack(pos), np.vstack(nrm), np.vstack(uv), np.vstack(tri)


def add(writer, root, name, mesh, material):
    pos, nrm, uv, tri = mesh
    m = writer.mesh(name, pos, nrm, uv, tri, material)
    writer.node(name, mesh=m, parent=root)


def material(writer, name, texture=None, colour=(1, 1, 1, 1)):
    tex = writer.image(name, png.encode(texture)) if texture is not None else None
    index = writer.material(name, colour, tex)
    # The room is drawn with the engine's plain lit shader: it fills most of the screen, and the
    # cats' toon shader (three textures, rim, outline pass) would cost a software renderer dearly.
    writer.doc["materials"][index]["extras"] = {"shader": "Standard"}
    return index


def build_room(path):
    w = GlbWriter()
    root = w.node("MainRoom")
    left, right = -14.0, 28.0
    wall_z, front_z = 4.0, -14.0
    floor = material(w, "floor", wood_texture())
    wall = material(w, "wall", wallpaper_texture())
    trim = material(w, "trim", flat_texture("fff8ef"))
    add(w, root, "Floor", quad((left, 0, front_z), (right - left, 0, 0), (0, 0, wall_z - front_z), (0, 1, 0),
                               ((right - left) / 3, (wall_z - front_z) / 3)), floor)
    add(w, root, "Wall", quad((left, 0, wall_z), (right - left, 0, 0), (0, 10, 0), (0, 0, -1),
                              ((right - left) / 3, 10 / 3)), wall)
    add(w, root, "Baseboard", box(((left + right) / 2, 0.15, wall_z - 0.05), (right - left, 0.3, 0.1)), trim)
    # A window on each page, so every page of the strip shows a bit of room behind its list.
    glass = material(w, "glass", flat_texture("bfe3f5"))
    for x in (-3.2, 4.0, 11.2, 18.4):
        add(w, root, "WindowFrame%g" % x, box((x, 4.6, wall_z - 0.06), (2.6, 2.4, 0.1)), trim)
        for dx in (-0.62, 0.62):
            add(w, root, "WindowPane%g_%g" % (x, dx), quad((x + dx - 0.55, 3.55, wall_z - 0.12), (1.1, 0, 0),
                                                           (0, 2.1, 0), (0, 0, -1)), glass)
    rug = material(w, "rug", rug_texture())
    add(w, root, "Rug", disc((0, 0.01, 0.2), 2.4), rug)
    # A cat tower on the right and a plant on the left of the cat.
    wood = material(w, "post", flat_texture("d8a678"))
    cushion = material(w, "cushion", flat_texture("f6c46a"))
    add(w, root, "TowerBase", box((3.4, 0.12, 1.8), (1.6, 0.24, 1.6)), cushion)
    add(w, root, "TowerPost", cylinder((3.4, 0.24, 1.8), 0.22, 2.6), wood)
    add(w, root, "TowerTop", cylinder((3.4, 2.84, 1.8), 0.75, 0.22), cushion)
    pot = material(w, "pot", flat_texture("e58f6e"))
    leaf = material(w, "leaves", flat_texture("8ccf9a"))
    add(w, root, "Pot", cylinder((-3.2, 0, 2.2), 0.42, 0.8, radius_top=0.55), pot)
    add(w, root, "Leaves", merge([sphere((-3.2 + dx, 1.35 + dy, 2.2 + dz), r, squash=1.15)
                                  for dx, dy, dz, r in ((0, 0.2, 0, 0.55), (-0.35, -0.1, -0.1, 0.4),
                                                        (0.38, -0.05, 0.05, 0.42))]), leaf)
    w.write(path)


def build_bowl(path):
    w = GlbWriter()
    root = w.node("Bowl")
    bowl = material(w, "bowl", flat_texture("7fc6e8"))
    food = material(w, "food", flat_texture("c98a52"))
    add(w, root, "Dish", cylinder((0, 0, 0), 0.42, 0.26, radius_top=0.55, cap=False), bowl)
    add(w, root, "DishBottom", disc((0, 0.01, 0), 0.42), bowl)
    add(w, root, "Food", merge([sphere((math.cos(a) * r, 0.2, math.sin(a) * r), 0.09, seg=8, rings=6)
                                for a, r in [(i * 2.4, 0.12 + 0.05 * (i % 4)) for i in range(14)]]), food)
    w.write(path)


def main():
    os.makedirs(OUT, exist_ok=True)
    build_room(os.path.join(OUT, "MainRoom.glb"))
    build_bowl(os.path.join(OUT, "Bowl.glb"))
    print("room written to", OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
