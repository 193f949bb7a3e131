"""Small mesh primitives for the accessories, as numpy arrays (positions, uvs, triangles)."""

import math

import numpy as np

from . import textures


class Mesh:
    def __init__(self):
        self.pos = np.zeros((0, 3))
        self.uv = np.zeros((0, 2))
        self.tri = np.zeros((0, 3), dtype=np.int64)

    def add(self, pos, uv, tri):
        base = len(self.pos)
        self.pos = np.vstack([self.pos, pos])
        self.uv = np.vstack([self.uv, uv])
        self.tri = np.vstack([self.tri, np.asarray(tri) + base])
        return self

    def normals(self):
        n = np.zeros_like(self.pos)
        a, b, c = (self.pos[self.tri[:, i]] for i in range(3))
        fn = np.cross(b - a, c - a)
        for i in range(3):
            np.add.at(n, self.tri[:, i], fn)
        return n / (np.linalg.norm(n, axis=1, keepdims=True) + 1e-12)


def _grid_tris(rows, cols, wrap):
    tris = []
    cw = cols if wrap else cols - 1
    for r in range(rows - 1):
        for c in range(cw):
            a = r * cols + c
            b = r * cols + (c + 1) % cols
            d = (r + 1) * cols + c
            e = (r + 1) * cols + (c + 1) % cols
            tris += [(a, d, b), (b, d, e)]
    return tris


def frame(m, center, x=(1, 0, 0), y=(0, 1, 0)):
    """Places points given in a local frame (x, y and their cross product z) at center."""
    x = np.asarray(x, float)
    x /= np.linalg.norm(x)
    y = np.asarray(y, float)
    y = y - x * np.dot(x, y)
    y /= np.linalg.norm(y)
    z = np.cross(x, y)
    return np.asarray(center, float) + m[:, 0:1] * x + m[:, 1:2] * y + m[:, 2:3] * z


def ellipsoid(radii, cell, center=(0, 0, 0), x=(1, 0, 0), y=(0, 1, 0), seg=14, rings=9):
    pts, uvs = [], []
    for r in range(rings + 1):
        lat = -math.pi / 2 + math.pi * r / rings
        for s in range(seg):
            lon = 2 * math.pi * s / seg
            p = np.array([math.cos(lat) * math.sin(lon), math.sin(lat), math.cos(lat) * math.cos(lon)])
            pts.append(p * radii)
            uvs.append(textures.swatch_uv(cell, p[0], -p[1]))
    pos = frame(np.array(pts), center, x, y)
    tri = [(a, c, b) for a, b, c in _grid_tris(rings + 1, seg, True)]
    return Mesh().add(pos, np.array(uvs), tri)


def torus(major, minor, cell, center=(0, 0, 0), x=(1, 0, 0), y=(0, 1, 0), seg=28, sides=8, squash=1.0):
    """A ring around the local y axis."""
    pts, uvs = [], []
    for i in range(seg):
        a = 2 * math.pi * i / seg
        for j in range(sides):
            b = 2 * math.pi * j / sides
            rr = major + minor * math.cos(b)
            pts.append([rr * math.sin(a), minor * math.sin(b) * squash, rr * math.cos(a)])
            uvs.append(textures.swatch_uv(cell, math.sin(a) * 0.9, -math.sin(b) * 0.9))
    pos = frame(np.array(pts), center, x, y)
    tri = []
    for i in range(seg):
        for j in range(sides):
            a = i * sides + j
            b = ((i + 1) % seg) * sides + j
            c = i * sides + (j + 1) % sides
            d = ((i + 1) % seg) * sides + (j + 1) % sides
            tri += [(a, b, c), (b, d, c)]
    return Mesh().add(pos, np.array(uvs), tri)


def tube(profile, cell, center=(0, 0, 0), x=(1, 0, 0), y=(0, 1, 0), seg=20, bend=None):
    """A surface of revolution around the local y axis: profile is [(radius, height)], capped at
    both ends. bend(h) may shift a ring sideways (for a floppy hat tip)."""
    pts, uvs = [], []
    n = len(profile)
    for k, (r, h) in enumerate(profile):
        off = bend(h) if bend else (0.0, 0.0)
        for s in range(seg):
            a = 2 * math.pi * s / seg
            pts.append([r * math.sin(a) + off[0], h, r * math.cos(a) + off[1]])
            uvs.append(textures.swatch_uv(cell, math.sin(a) * 0.9, 1.0 - 2.0 * k / max(1, n - 1)))
    tri = [(a, c, b) for a, b, c in _grid_tris(n, seg, True)]
    pts = np.array(pts)
    m = Mesh().add(frame(pts, center, x, y), np.array(uvs), tri)
    for k, flip in ((0, True), (n - 1, False)):
        if profile[k][0] < 1e-6:
            continue
        ring = pts[k * seg:(k + 1) * seg]
        cpos = np.vstack([ring.mean(axis=0)[None, :], ring])
        cuv = np.array([textures.swatch_uv(cell)] * (seg + 1))
        ctri = [((0, s + 2 if s + 2 <= seg else 1, s + 1) if flip else (0, s + 1, s + 2 if s + 2 <= seg else 1))
                for s in range(seg)]
        m.add(frame(cpos, center, x, y), cuv, ctri)
    return m


def merge(*meshes):
    out = Mesh()
    for m in meshes:
        out.add(m.pos, m.uv, m.tri)
    return out
