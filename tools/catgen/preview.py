"""Renders preview pictures of the generated cats with Blender's Eevee, imitating the game's toon
look (ramp shading, dark outline, base colour x base texture, two pattern layers by their masks).

    xvfb-run -a blender -b --factory-startup --python tools/catgen/preview.py -- RESOURCE_ROOT OUT.png [SIZE]

Each cell of the sheet is one cat: fur, base texture, colours, patterns, eyes, accessories, clip and
time. The sheet is made with ImageMagick's montage when it is installed.
"""

import json
import math
import os
import subprocess
import sys

import bpy
import numpy

# Debian's Blender 3.4 glTF importer still uses numpy.bool, which numpy 1.24 removed.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

ROOT = None


def load_json(name):
    with open(os.path.join(ROOT, "Contents", name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def color_of(table, index):
    for row in load_json(table):
        if row["index"] == index:
            return tuple(int(x) / 255.0 for x in row["color"].split(",")[:3])
    return (1, 1, 1)


def image(path):
    full = os.path.join(ROOT, path + ".png")
    if not os.path.exists(full):
        return None
    return bpy.data.images.load(full, check_existing=True)


def toon_material(name, tex, base_color=(1, 1, 1), patterns=()):
    """Base colour x base texture, then each (mask texture, colour) layer mixed over it, then a
    three-step light ramp."""
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    nt = m.node_tree
    nt.nodes.clear()
    out = nt.nodes.new("ShaderNodeOutputMaterial")
    uv = nt.nodes.new("ShaderNodeTexCoord")
    col = None
    if tex is not None:
        t = nt.nodes.new("ShaderNodeTexImage")
        t.image = tex
        t.interpolation = "Linear"
        nt.links.new(uv.outputs["UV"], t.inputs["Vector"])
        mul = nt.nodes.new("ShaderNodeMixRGB")
        mul.blend_type = "MULTIPLY"
        mul.inputs["Fac"].default_value = 1.0
        nt.links.new(t.outputs["Color"], mul.inputs[1])
        mul.inputs[2].default_value = (*base_color, 1)
        col = mul.outputs["Color"]
    else:
        rgb = nt.nodes.new("ShaderNodeRGB")
        rgb.outputs[0].default_value = (*base_color, 1)
        col = rgb.outputs[0]
    for mask, pcolor in patterns:
        if mask is None:
            continue
        mt = nt.nodes.new("ShaderNodeTexImage")
        mt.image = mask
        mt.image.colorspace_settings.name = "Non-Color"
        nt.links.new(uv.outputs["UV"], mt.inputs["Vector"])
        mix = nt.nodes.new("ShaderNodeMixRGB")
        nt.links.new(mt.outputs["Color"], mix.inputs["Fac"])
        nt.links.new(col, mix.inputs[1])
        mix.inputs[2].default_value = (*pcolor, 1)
        col = mix.outputs["Color"]
    diff = nt.nodes.new("ShaderNodeBsdfDiffuse")
    nt.links.new(col, diff.inputs["Color"])
    s2r = nt.nodes.new("ShaderNodeShaderToRGB")
    nt.links.new(diff.outputs[0], s2r.inputs[0])
    ramp = nt.nodes.new("ShaderNodeValToRGB")
    ramp.color_ramp.interpolation = "CONSTANT"
    el = ramp.color_ramp.elements
    el[0].color = (0.62, 0.6, 0.7, 1)
    el[1].position = 0.12
    el[1].color = (0.86, 0.85, 0.9, 1)
    e2 = el.new(0.3)
    e2.color = (1, 1, 1, 1)
    bw = nt.nodes.new("ShaderNodeRGBToBW")
    nt.links.new(s2r.outputs[0], bw.inputs[0])
    nt.links.new(bw.outputs[0], ramp.inputs[0])
    lit = nt.nodes.new("ShaderNodeMixRGB")
    lit.blend_type = "MULTIPLY"
    lit.inputs["Fac"].default_value = 1.0
    nt.links.new(col, lit.inputs[1])
    nt.links.new(ramp.outputs[0], lit.inputs[2])
    emit = nt.nodes.new("ShaderNodeEmission")
    nt.links.new(lit.outputs[0], emit.inputs["Color"])
    nt.links.new(emit.outputs[0], out.inputs["Surface"])
    return m


def outline_material():
    m = bpy.data.materials.get("outline")
    if m:
        return m
    m = bpy.data.materials.new("outline")
    m.use_nodes = True
    m.use_backface_culling = True
    nt = m.node_tree
    nt.nodes.clear()
    out = nt.nodes.new("ShaderNodeOutputMaterial")
    e = nt.nodes.new("ShaderNodeEmission")
    e.inputs["Color"].default_value = (0.09, 0.06, 0.07, 1)
    nt.links.new(e.outputs[0], out.inputs["Surface"])
    return m


def add_outline(ob, width=0.006):
    ob.data.materials.append(outline_material())
    mod = ob.modifiers.new("outline", "SOLIDIFY")
    mod.thickness = width
    mod.offset = 1.0
    mod.use_flip_normals = True
    mod.material_offset = len(ob.data.materials) - 1
    mod.use_rim = False


def import_glb(path):
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=path)
    return [o for o in bpy.data.objects if o not in before]


def find(objs, name):
    for o in objs:
        if o.name == name or o.name.startswith(name + "."):
            return o
    return None


def set_pose(objs, clip, t):
    arm = next(o for o in objs if o.type == "ARMATURE")
    action = next((a for a in bpy.data.actions if a.name == clip or a.name.startswith(clip + "_")), None)
    if arm.animation_data is None:
        arm.animation_data_create()
    for tr in list(arm.animation_data.nla_tracks):
        arm.animation_data.nla_tracks.remove(tr)
    arm.animation_data.action = action
    fps = bpy.context.scene.render.fps
    bpy.context.scene.frame_set(int(round(t * fps)))
    return arm


def accessory_info(acc, fur):
    for row in load_json("accessory_info"):
        if row["acc_index"] == acc and row["fer_index"] == fur:
            return row
    return None


def attach(objs, arm, acc, fur):
    row = accessory_info(acc, fur)
    if row is None:
        return []
    parts = import_glb(os.path.join(ROOT, "Prefabs", "Accessory", row["modeling"] + ".glb"))
    body = find(parts, "body")
    body.data.materials.clear()
    body.data.materials.append(toon_material("acc%d" % acc, image("Accessory/Textures/" + row["image"])))
    add_outline(body, 0.004)
    roots = [p for p in parts if p.parent is None]
    # The accessory hangs on the bone's node at the record's position and rotation (z, then x,
    # then y). The node moves rigidly with the imported bone, so its posed frame is the bone's
    # pose times the bone's rest inverse times the node's rest frame read from the file.
    import mathutils
    bone = row["bone"]
    node = "Bip01 Head" if bone == "Bip01 HeadNub" else bone
    pb = arm.pose.bones.get(node)
    if pb is None or bone not in NODE_REST:
        return parts
    bpy.context.view_layer.update()
    posed = arm.matrix_world @ pb.matrix @ (arm.matrix_world @ pb.bone.matrix_local).inverted() @ NODE_REST[bone]
    # The row is in the engine's axes, which mirror the file's z.
    mirror = mathutils.Matrix.Diagonal((1, 1, -1, 1))
    pos = mathutils.Vector((row["position_x"], row["position_y"], -row["position_z"]))
    rx, ry, rz = (math.radians(row[k]) for k in ("rotation_x", "rotation_y", "rotation_z"))
    rot = mirror @ (mathutils.Matrix.Rotation(ry, 4, "Y") @ mathutils.Matrix.Rotation(rx, 4, "X")
                    @ mathutils.Matrix.Rotation(rz, 4, "Z")) @ mirror
    for r in roots:
        r.matrix_world = posed @ mathutils.Matrix.Translation(pos) @ rot @ CONV.inverted()
    return parts


NODE_REST = {}


def _conv():
    import mathutils
    return mathutils.Matrix(((1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))


CONV = None


def read_node_rest(path):
    """World rest matrices of the glTF nodes (in Blender's z-up frame), from the file itself."""
    import struct
    import mathutils
    with open(path, "rb") as f:
        data = f.read()
    n = struct.unpack("<I", data[12:16])[0]
    doc = json.loads(data[20:20 + n])
    conv = CONV

    def local(nd):
        t = mathutils.Matrix.Translation(nd.get("translation", (0, 0, 0)))
        x, y, z, w = nd.get("rotation", (0, 0, 0, 1))
        r = mathutils.Quaternion((w, x, y, z)).to_matrix().to_4x4()
        return t @ r

    def walk(i, parent):
        nd = doc["nodes"][i]
        m = parent @ local(nd)
        NODE_REST[nd["name"]] = conv @ m
        for c in nd.get("children", []):
            walk(c, m)

    for i in doc["scenes"][0]["nodes"]:
        walk(i, mathutils.Matrix.Identity(4))


def build_cat(cat, index):
    fur = cat["fur"]
    path = os.path.join(ROOT, "Prefabs", "Characters", "Cat_Fur_%02d.glb" % fur)
    NODE_REST.clear()
    read_node_rest(path)
    objs = import_glb(path)
    grade = cat.get("grade", 1)
    base = color_of("cattributes_base_color", cat.get("base_color", 1)) if grade < 5 else (1, 1, 1)
    layers = []
    if grade <= 2 and cat.get("pattern"):
        layers.append((image("Characters/Textures/Pattern/pattern_%02d" % cat["pattern"]),
                       color_of("cattributes_pattern_color", cat.get("pattern_color", 1))))
    if grade == 1 and cat.get("pattern2"):
        layers.append((image("Characters/Textures/Pattern/pattern_%02d" % cat["pattern2"]),
                       color_of("cattributes_pattern_color", cat.get("pattern_color2", 1))))
    body = find(objs, "body")
    body.data.materials.clear()
    body.data.materials.append(toon_material("coat%d" % index, image("Characters/Textures/pattern_%02d" %
                                                                     cat.get("base", 1)), base, layers))
    add_outline(body)
    for name in ("eye_l", "eye_r"):
        eye = find(objs, name)
        eye.data.materials.clear()
        eye.data.materials.append(toon_material("%s%d" % (name, index),
                                                image("Characters/Textures/Eye/eye_%02d" % cat.get("eye", 1))))
        add_outline(eye, 0.003)
    arm = set_pose(objs, cat.get("clip", "idle"), cat.get("time", 0.0))
    for acc in cat.get("acc", []):
        objs += attach(objs, arm, acc, fur)
    return objs


def render_cell(cat, out_path, size):
    import mathutils
    bpy.ops.wm.read_factory_settings(use_empty=True)
    sc = bpy.context.scene
    sc.render.engine = "BLENDER_EEVEE"
    sc.eevee.taa_render_samples = 8
    sc.render.resolution_x = size[0]
    sc.render.resolution_y = size[1]
    sc.render.film_transparent = False
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs[0].default_value = cat.get("bg", (0.96, 0.9, 0.84, 1))
    sc.world = world
    sc.view_settings.view_transform = "Standard"
    build_cat(cat, 0)
    sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
    sun.data.energy = 3.0
    sun.rotation_euler = (math.radians(50), math.radians(-25), math.radians(-30))
    sc.collection.objects.link(sun)
    cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
    sc.collection.objects.link(cam)
    sc.camera = cam
    yaw = math.radians(cat.get("yaw", 20))
    dist = 3.2
    cam.data.lens = 50
    # Aim at the posed coat: lying and eating cats are lower and further forward.
    bpy.context.view_layer.update()
    coat = next(o for o in bpy.data.objects if o.name.startswith("body") and o.type == "MESH"
                and o.parent is not None)
    dg = bpy.context.evaluated_depsgraph_get()
    ev = coat.evaluated_get(dg)
    pts = [ev.matrix_world @ v.co for v in ev.to_mesh().vertices]
    lo = mathutils.Vector([min(p[i] for p in pts) for i in range(3)])
    hi = mathutils.Vector([max(p[i] for p in pts) for i in range(3)])
    ev.to_mesh_clear()
    target = ((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2)
    cam.location = (target[0] - math.sin(yaw) * dist, target[1] + math.cos(yaw) * dist, target[2] + 0.55)
    d = mathutils.Vector(target) - cam.location
    cam.rotation_euler = d.to_track_quat("-Z", "Y").to_euler()
    cam.data.sensor_fit = "VERTICAL"
    cam.data.angle = math.radians(cat.get("fov", 24))
    sc.render.filepath = out_path
    bpy.ops.render.render(write_still=True)


def main():
    global ROOT, CONV
    CONV = _conv()
    argv = sys.argv[sys.argv.index("--") + 1:]
    ROOT = argv[0]
    out = argv[1]
    sheet = json.load(open(argv[2])) if len(argv) > 2 else None
    cells = sheet["cells"]
    size = tuple(sheet.get("size", (288, 512)))
    tmp = out + ".cells"
    os.makedirs(tmp, exist_ok=True)
    files = []
    for i, cat in enumerate(cells):
        f = os.path.join(tmp, "cell_%02d.png" % i)
        render_cell(cat, f, size)
        files.append(f)
    tile = sheet.get("tile", "%dx" % min(len(files), 6))
    subprocess.run(["montage", *files, "-tile", tile, "-geometry", "+4+4", "-background", "#f4e8dc", out], check=True)
    print("catgen: preview", out)


main()
