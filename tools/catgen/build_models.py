"""Builds the four cat fur models as .glb files. Run inside Blender:

    blender -b --factory-startup --python tools/catgen/build_models.py -- OUT_DIR [fur ...]

Blender makes the coat (metaballs, remesh, decimate) and the skin weights (bone heat); the
texture coordinates, the skeleton's node frames, the clips and the file are written by catgen.
"""

import math
import os
import sys

import bmesh
import bpy
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from catgen import anatomy as A  # noqa: E402
from catgen import body, clips, gltf, skeleton, textures  # noqa: E402

BODY_TRIANGLES = 7400
EYE_SEGMENTS = 16
EYE_RINGS = 10


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def to_bl(v):
    """Model space (y up) to Blender's scene (z up); only used so Blender's tools see the cat upright."""
    return (v[0], -v[2], v[1])


def from_bl(v):
    return np.array([v[0], v[2], -v[1]])


def make_coat(fur):
    els = body.elements(fur)
    mb = bpy.data.metaballs.new("coat")
    mb.resolution = 0.006
    mb.render_resolution = 0.006
    mb.threshold = 0.6
    for e in els:
        if e["kind"] == "ball":
            m = mb.elements.new(type="BALL")
            m.radius = e["radius"] / A.METABALL_SURFACE
        else:
            m = mb.elements.new(type="ELLIPSOID")
            m.radius = 1.0 / A.METABALL_SURFACE
            r = e["radii"]
            m.size_x, m.size_y, m.size_z = r[0], r[2], r[1]
            if e.get("rot") is not None:
                w, x, y, z = e["rot"]
                m.rotation = (w, x, -z, y)
        m.co = to_bl(e["center"])
        m.stiffness = 2.0
    ob = bpy.data.objects.new("coat", mb)
    bpy.context.scene.collection.objects.link(ob)
    bpy.context.view_layer.objects.active = ob
    ob.select_set(True)
    bpy.ops.object.convert(target="MESH")
    ob = bpy.context.view_layer.objects.active
    ob.name = "body"
    rm = ob.modifiers.new("remesh", "REMESH")
    rm.mode = "VOXEL"
    rm.voxel_size = 0.0075
    bpy.ops.object.modifier_apply(modifier=rm.name)
    # The coat relief of this fur, along the vertex normals.
    me = ob.data
    me.calc_normals_split() if hasattr(me, "calc_normals_split") else None
    for v in me.vertices:
        p = from_bl(v.co)
        n = from_bl(v.normal)
        region = body.region_of(p, els)
        d = body.relief(fur, p, n, region)
        if d:
            v.co = to_bl(p + n * d)
    sm = ob.modifiers.new("smooth", "SMOOTH")
    sm.factor = 0.5
    sm.iterations = 2 if fur.name != "velvet" else 4
    bpy.ops.object.modifier_apply(modifier=sm.name)
    dec = ob.modifiers.new("decimate", "DECIMATE")
    dec.ratio = min(1.0, BODY_TRIANGLES / max(1, sum(len(p.vertices) - 2 for p in me.polygons)))
    bpy.ops.object.modifier_apply(modifier=dec.name)
    tri = ob.modifiers.new("tri", "TRIANGULATE")
    bpy.ops.object.modifier_apply(modifier=tri.name)
    bpy.ops.object.shade_smooth()
    return ob, els


def make_eye(side, coat):
    center, normal = A.eye_frame(side)
    # A thicker coat would bury the eyes: they sit on its surface.
    center = center + normal * max(0.0, coat) * 1.1
    bpy.ops.mesh.primitive_uv_sphere_add(segments=EYE_SEGMENTS, ring_count=EYE_RINGS, radius=1.0)
    ob = bpy.context.view_layer.objects.active
    ob.name = "eye_l" if side > 0 else "eye_r"
    # Build the frame: local z along the normal, local y up.
    z = normal
    x = np.cross(np.array([0, 1.0, 0]), z)
    x /= np.linalg.norm(x)
    y = np.cross(z, x)
    me = ob.data
    for v in me.vertices:
        q = np.array([v.co[0], v.co[1], v.co[2]]) * A.EYE_RADII
        p = center + x * q[0] + y * q[1] + z * q[2]
        v.co = to_bl(p)
    bpy.ops.object.shade_smooth()
    return ob, (center, x, y, z)


def make_armature():
    arm = bpy.data.armatures.new("rig")
    ob = bpy.data.objects.new("rig", arm)
    bpy.context.scene.collection.objects.link(ob)
    bpy.context.view_layer.objects.active = ob
    bpy.ops.object.mode_set(mode="EDIT")
    bones = skeleton.bones()
    for b in bones:
        eb = arm.edit_bones.new(b["name"])
        eb.head = to_bl(b["head"])
        eb.tail = to_bl(b["tail"])
        eb.use_deform = b["deform"]
        if b["parent"]:
            eb.parent = arm.edit_bones[b["parent"]]
    bpy.ops.object.mode_set(mode="OBJECT")
    return ob, bones


def bind(coat, rig):
    bpy.ops.object.select_all(action="DESELECT")
    coat.select_set(True)
    rig.select_set(True)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.parent_set(type="ARMATURE_AUTO")


def mesh_arrays(ob, els, joint_index, eye_frame=None, eye_joint=None):
    """Vertices split by texture coordinates: positions, normals, uvs, triangles, joints, weights."""
    me = ob.data
    verts = np.array([from_bl(v.co) for v in me.vertices])
    vnorm = np.array([from_bl(v.normal) for v in me.vertices])
    groups = {g.index: g.name for g in ob.vertex_groups}
    vw = []
    for v in me.vertices:
        pairs = [(g.weight, joint_index[groups[g.group]]) for g in v.groups
                 if g.weight > 0.0 and groups[g.group] in joint_index]
        pairs.sort(reverse=True)
        vw.append(pairs[:4])
    if eye_frame is None:
        regions = [body.region_of(p, els) for p in verts]
    keyed = {}
    pos, nor, uvs, jnt, wgt, tris = [], [], [], [], [], []
    me.calc_loop_triangles()
    for lt in me.loop_triangles:
        vids = list(lt.vertices)
        if eye_frame is None:
            regs = [regions[i] for i in vids]
            region = max(sorted(set(regs)), key=regs.count)  # sorted: ties break the same way every run
            fnorm = from_bl(lt.normal)
            st = [A.uv_of(region, verts[i], fnorm) for i in vids]
            if region in A.WRAPS_S:
                w = A.region_width(region)
                ss = [s for s, _ in st]
                if max(ss) - min(ss) > w * 0.5:
                    st = [(s + w, t) if s < min(ss) + w * 0.5 else (s, t) for s, t in st]
        else:
            center, ex, ey, ez = eye_frame
            st = []
            for i in vids:
                q = verts[i] - center
                st.append((0.5 + 0.5 * np.dot(q, ex) / A.EYE_RADII[0], 0.5 - 0.5 * np.dot(q, ey) / A.EYE_RADII[1]))
        tri = []
        for i, (s, t) in zip(vids, st):
            key = (i, round(s, 5), round(t, 5))
            if key not in keyed:
                keyed[key] = len(pos)
                pos.append(verts[i])
                nor.append(vnorm[i])
                uvs.append((s, t))
                if eye_joint is not None:
                    j, w = [eye_joint, 0, 0, 0], [1.0, 0, 0, 0]
                else:
                    pairs = vw[i] or [(1.0, joint_index["Bip01 Spine1"])]
                    total = sum(p[0] for p in pairs)
                    j = [p[1] for p in pairs] + [0] * (4 - len(pairs))
                    w = [p[0] / total for p in pairs] + [0.0] * (4 - len(pairs))
                jnt.append(j)
                wgt.append(w)
            tri.append(keyed[key])
        tris.append(tri)
    # glTF faces are counter-clockwise seen from outside; Blender's are too, and the axis change
    # (a rotation) keeps them so.
    return (np.array(pos), np.array(nor), np.array(uvs), np.array(tris), np.array(jnt), np.array(wgt))


def write_model(path, fur, coat_arrays, eyes, bones):
    w = gltf.GlbWriter()
    # The scene's roots are the parts and the skeleton: the engine puts them under one object
    # named after the model.
    root = None
    joint_names = [b["name"] for b in bones]
    mat_body = w.material("body")
    eye_tex = w.image("eye_01", textures.eye_png(1))
    mat_eye = {"eye_l": w.material("eye_l", texture=eye_tex), "eye_r": w.material("eye_r", texture=eye_tex)}
    # Scene order: "body" first, so it is the model's first skinned part.
    mesh_nodes = []
    p, n, uv, tri, j, wt = coat_arrays
    mesh_nodes.append(("body", w.mesh("body", p, n, uv, tri, mat_body, j, wt)))
    for name in ("eye_r", "eye_l"):
        p, n, uv, tri, j, wt = eyes[name]
        mesh_nodes.append((name, w.mesh(name, p, n, uv, tri, mat_eye[name], j, wt)))
    part_nodes = [w.node(name, mesh=m, parent=root) for name, m in mesh_nodes]
    node_of = {}
    world_rot = {}
    for b in bones:
        parent_pos = np.zeros(3) if b["parent"] is None else next(x["head"] for x in bones if x["name"] == b["parent"])
        parent_rot = np.eye(3) if b["parent"] is None else world_rot[b["parent"]]
        local_t = parent_rot.T @ (b["head"] - parent_pos)
        local_r = parent_rot.T @ b["rest"]
        world_rot[b["name"]] = b["rest"]
        node_of[b["name"]] = w.node(b["name"], translation=local_t, rotation=clips.quat_xyzw(local_r),
                                    parent=root if b["parent"] is None else node_of[b["parent"]])
    nub_name, nub_parent, nub_pos = skeleton.HEAD_NUB
    head = next(x for x in bones if x["name"] == nub_parent)
    w.node(nub_name, translation=world_rot[nub_parent].T @ (np.array(nub_pos) - head["head"]),
           rotation=clips.quat_xyzw(world_rot[nub_parent].T), parent=node_of[nub_parent])
    ibms = []
    for b in bones:
        m = np.eye(4)
        m[:3, :3] = b["rest"]
        m[:3, 3] = b["head"]
        ibms.append(np.linalg.inv(m))
    skin = w.skin("rig", [node_of[n] for n in joint_names], ibms, node_of["Bip01"])
    for pn in part_nodes:
        w.doc["nodes"][pn]["skin"] = skin
    for clip in clips.all_clips():
        w.animation(clip.name, clip.channels(bones, node_of))
    w.write(path)


def build(fur, out_dir):
    reset()
    coat, els = make_coat(fur)
    eyes = [make_eye(1, fur.coat), make_eye(-1, fur.coat)]
    rig, bones = make_armature()
    bind(coat, rig)
    joint_index = {b["name"]: i for i, b in enumerate(bones)}
    coat_arrays = mesh_arrays(coat, els, joint_index)
    eye_arrays = {}
    for ob, frame in eyes:
        eye_arrays[ob.name] = mesh_arrays(ob, els, joint_index, eye_frame=frame, eye_joint=joint_index["Bip01 Head"])
    tris = len(coat_arrays[3]) + sum(len(a[3]) for a in eye_arrays.values())
    path = os.path.join(out_dir, "Cat_Fur_%02d.glb" % fur.index)
    write_model(path, fur, coat_arrays, eye_arrays, bones)
    print("catgen: %s (%s fur): %d triangles, %d bytes" % (path, fur.name, tris, os.path.getsize(path)))


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    out_dir = argv[0]
    wanted = [int(x) for x in argv[1:]] or [f.index for f in body.FURS]
    os.makedirs(out_dir, exist_ok=True)
    for fur in body.FURS:
        if fur.index in wanted:
            build(fur, out_dir)


main()
