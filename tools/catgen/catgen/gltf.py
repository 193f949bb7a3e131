"""A small glTF 2.0 binary (.glb) writer: nodes, meshes (optionally skinned), materials with
embedded PNG textures, and animation clips. Only what the cat assets need."""

import json
import struct

import numpy as np

FLOAT = 5126
USHORT = 5123
UBYTE = 5121
UINT = 5125
ARRAY_BUFFER = 34962
ELEMENT_ARRAY_BUFFER = 34963


# The engine reads glTF with z mirrored into its left-handed axes. The cats are designed in the
# engine's axes (facing +z, as the accessory placement rows expect), so the writer mirrors z on the
# way out and the engine's import mirrors it back.
MIRROR = np.diag([1.0, 1.0, -1.0])


def mirror_points(p):
    return np.asarray(p, float) * np.array([1.0, 1.0, -1.0])


def mirror_quats(q):
    return np.asarray(q, float) * np.array([-1.0, -1.0, 1.0, 1.0])


def mirror_matrix(m):
    s = np.diag([1.0, 1.0, -1.0, 1.0])
    return s @ m @ s


class GlbWriter:
    def __init__(self):
        self.doc = {"asset": {"version": "2.0", "generator": "pawmark catgen"}, "scenes": [{"nodes": []}],
                    "scene": 0, "nodes": [], "meshes": [], "materials": [], "buffers": [], "bufferViews": [],
                    "accessors": []}
        self.bin = bytearray()
        self.images = {}

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        self.bin += data
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, array, kind, target=None, minmax=False, normalized=False):
        array = np.ascontiguousarray(array)
        ctype = {np.float32: FLOAT, np.uint16: USHORT, np.uint8: UBYTE, np.uint32: UINT}[array.dtype.type]
        view = self._view(array.tobytes(), target)
        acc = {"bufferView": view, "componentType": ctype, "count": int(array.shape[0]), "type": kind}
        if normalized:
            acc["normalized"] = True
        if minmax:
            flat = array.reshape(array.shape[0], -1)
            acc["min"] = [float(x) for x in flat.min(axis=0)]
            acc["max"] = [float(x) for x in flat.max(axis=0)]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    def image(self, name, png_bytes):
        if name in self.images:
            return self.images[name]
        view = self._view(png_bytes)
        self.doc.setdefault("images", []).append({"name": name, "bufferView": view, "mimeType": "image/png"})
        self.doc.setdefault("samplers", [{"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497}])
        self.doc.setdefault("textures", []).append({"sampler": 0, "source": len(self.doc["images"]) - 1})
        self.images[name] = len(self.doc["textures"]) - 1
        return self.images[name]

    def material(self, name, color=(1, 1, 1, 1), texture=None):
        pbr = {"baseColorFactor": list(color), "metallicFactor": 0.0, "roughnessFactor": 1.0}
        if texture is not None:
            pbr["baseColorTexture"] = {"index": texture}
        self.doc["materials"].append({"name": name, "pbrMetallicRoughness": pbr})
        return len(self.doc["materials"]) - 1

    def mesh(self, name, positions, normals, uvs, indices, material, joints=None, weights=None):
        positions = mirror_points(positions)
        normals = mirror_points(normals)
        indices = np.asarray(indices)[:, ::-1]  # the mirror turns the winding round
        attrs = {
            "POSITION": self.accessor(positions.astype(np.float32), "VEC3", ARRAY_BUFFER, minmax=True),
            "NORMAL": self.accessor(normals.astype(np.float32), "VEC3", ARRAY_BUFFER),
            "TEXCOORD_0": self.accessor(uvs.astype(np.float32), "VEC2", ARRAY_BUFFER),
        }
        if joints is not None:
            attrs["JOINTS_0"] = self.accessor(joints.astype(np.uint16), "VEC4", ARRAY_BUFFER)
            attrs["WEIGHTS_0"] = self.accessor(weights.astype(np.float32), "VEC4", ARRAY_BUFFER)
        idx = indices.astype(np.uint16 if positions.shape[0] < 65536 else np.uint32).reshape(-1)
        prim = {"attributes": attrs, "indices": self.accessor(idx, "SCALAR", ELEMENT_ARRAY_BUFFER),
                "material": material, "mode": 4}
        self.doc["meshes"].append({"name": name, "primitives": [prim]})
        return len(self.doc["meshes"]) - 1

    def node(self, name, translation=None, rotation=None, scale=None, mesh=None, skin=None, parent=None):
        n = {"name": name}
        if translation is not None:
            translation = mirror_points(translation)
        if rotation is not None:
            rotation = mirror_quats(rotation)
        if translation is not None and np.any(np.abs(translation) > 0):
            n["translation"] = [float(x) for x in translation]
        if rotation is not None and abs(rotation[3] - 1.0) > 1e-9:
            n["rotation"] = [float(x) for x in rotation]
        if scale is not None:
            n["scale"] = [float(x) for x in scale]
        if mesh is not None:
            n["mesh"] = mesh
        if skin is not None:
            n["skin"] = skin
        self.doc["nodes"].append(n)
        index = len(self.doc["nodes"]) - 1
        if parent is None:
            self.doc["scenes"][0]["nodes"].append(index)
        else:
            self.doc["nodes"][parent].setdefault("children", []).append(index)
        return index

    def skin(self, name, joints, inverse_binds, skeleton):
        ibm = np.stack([mirror_matrix(m).T.reshape(-1) for m in inverse_binds]).astype(np.float32)  # column-major
        self.doc.setdefault("skins", []).append(
            {"name": name, "joints": joints, "inverseBindMatrices": self.accessor(ibm, "MAT4"),
             "skeleton": skeleton})
        return len(self.doc["skins"]) - 1

    def animation(self, name, channels):
        """channels: list of (node, path, times, values) with values (n, 4) for rotation (x, y, z, w)
        or (n, 3) for translation and scale."""
        anim = {"name": name, "channels": [], "samplers": []}
        time_cache = {}
        for node, path, times, values in channels:
            key = tuple(np.round(times, 6))
            if key not in time_cache:
                time_cache[key] = self.accessor(np.asarray(times, np.float32), "SCALAR", minmax=True)
            values = mirror_quats(values) if path == "rotation" else mirror_points(values)
            out = self.accessor(np.asarray(values, np.float32), "VEC4" if path == "rotation" else "VEC3")
            anim["samplers"].append({"input": time_cache[key], "output": out, "interpolation": "LINEAR"})
            anim["channels"].append({"sampler": len(anim["samplers"]) - 1, "target": {"node": node, "path": path}})
        self.doc.setdefault("animations", []).append(anim)

    def write(self, path):
        self.doc["buffers"] = [{"byteLength": len(self.bin)}]
        for key in ("meshes", "materials"):
            if not self.doc[key]:
                del self.doc[key]
        js = json.dumps(self.doc, separators=(",", ":")).encode("utf-8")
        js += b" " * ((4 - len(js) % 4) % 4)
        while len(self.bin) % 4:
            self.bin.append(0)
        total = 12 + 8 + len(js) + 8 + len(self.bin)
        with open(path, "wb") as f:
            f.write(struct.pack("<III", 0x46546C67, 2, total))
            f.write(struct.pack("<II", len(js), 0x4E4F534A))
            f.write(js)
            f.write(struct.pack("<II", len(self.bin), 0x004E4942))
            f.write(self.bin)
