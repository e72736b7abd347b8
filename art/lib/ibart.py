"""Helpers the model scripts share inside Blender: an empty scene, the atlas and surface materials,
a mesh builder that lays each face into a swatch of the atlas, rigid skinning onto an armature,
clips keyed from functions of time, and the export of a checked .glb.

Conventions of every model: metres, origin on the ground under the model's centre, facing Blender's
-Y (the glTF exporter turns that into +Z forward, +Y up). Each clip is one action named plainly
("Idle", "Walk"), pushed onto its own NLA track so that it exports as one glTF animation."""
import fcntl
import json
import math
import os
import subprocess
import sys

import bmesh
import bpy
from mathutils import Euler, Matrix, Quaternion, Vector

LIB = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, LIB)
import palette  # noqa: E402

ART = os.path.dirname(LIB)
ROOT = os.path.dirname(ART)
CONTENT = os.path.join(ROOT, "content")
TEXTURES = os.path.join(CONTENT, "textures")
MODELS = os.path.join(CONTENT, "models")
FPS = 30


_images = {}


def script_args():
    """Arguments after Blender's own '--'."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _images.clear()
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    scene.frame_end = 0
    return scene


# --- materials ---------------------------------------------------------------------------------------------------

def _image(path, color=True):
    key = (path, color)
    if key not in _images:
        img = bpy.data.images.load(path, check_existing=True)
        img.colorspace_settings.name = "sRGB" if color else "Non-Color"
        _images[key] = img
    return _images[key]


def _tex_node(nodes, path, color, location, closest=False):
    node = nodes.new("ShaderNodeTexImage")
    node.image = _image(path, color)
    node.location = location
    if closest:
        node.interpolation = "Closest"
    return node


def atlas_material(name, cured=False):
    """The shared swatch atlas: base colour, glow and metal/roughness in one material."""
    if name in bpy.data.materials:
        return bpy.data.materials[name]
    prefix = "palette_cured" if cured else "palette"
    folder = os.path.join(TEXTURES, "atlas")
    mat = bpy.data.materials.new(name)
    # Closed, outward-facing meshes: single-sided halves the pixels software GL shades.
    mat.use_backface_culling = True
    mat.use_nodes = True
    nodes, links = mat.node_tree.nodes, mat.node_tree.links
    bsdf = nodes["Principled BSDF"]
    base = _tex_node(nodes, os.path.join(folder, prefix + "_base.png"), True, (-500, 300), closest=True)
    links.new(base.outputs["Color"], bsdf.inputs["Base Color"])
    mr = _tex_node(nodes, os.path.join(folder, prefix + "_mr.png"), False, (-700, 0), closest=True)
    sep = nodes.new("ShaderNodeSeparateRGB")
    sep.location = (-400, 0)
    links.new(mr.outputs["Color"], sep.inputs["Image"])
    links.new(sep.outputs["G"], bsdf.inputs["Roughness"])
    links.new(sep.outputs["B"], bsdf.inputs["Metallic"])
    glow = _tex_node(nodes, os.path.join(folder, prefix + "_glow.png"), True, (-500, -300), closest=True)
    links.new(glow.outputs["Color"], bsdf.inputs["Emission"])
    bsdf.inputs["Emission Strength"].default_value = 1.0
    return mat


def surface_material(name, theme, kind, metallic=0.2, roughness=0.6):
    """A tiling surface of a place (textures/env/<theme>_<kind>.png) with its normal map and glow."""
    if name in bpy.data.materials:
        return bpy.data.materials[name]
    stem = os.path.join(TEXTURES, "env", f"{theme}_{kind}")
    mat = bpy.data.materials.new(name)
    # Closed, outward-facing meshes: single-sided halves the pixels software GL shades.
    mat.use_backface_culling = True
    mat.use_nodes = True
    nodes, links = mat.node_tree.nodes, mat.node_tree.links
    bsdf = nodes["Principled BSDF"]
    base = _tex_node(nodes, stem + ".png", True, (-500, 300))
    links.new(base.outputs["Color"], bsdf.inputs["Base Color"])
    normal_tex = _tex_node(nodes, stem + "_n.png", False, (-700, -200))
    nmap = nodes.new("ShaderNodeNormalMap")
    nmap.location = (-300, -200)
    links.new(normal_tex.outputs["Color"], nmap.inputs["Color"])
    links.new(nmap.outputs["Normal"], bsdf.inputs["Normal"])
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if os.path.exists(stem + "_glow.png"):
        glow = _tex_node(nodes, stem + "_glow.png", True, (-500, -500))
        links.new(glow.outputs["Color"], bsdf.inputs["Emission"])
        bsdf.inputs["Emission Strength"].default_value = 1.0
    return mat


# --- mesh building -----------------------------------------------------------------------------------------------

def _mat(m):
    return m if isinstance(m, Matrix) else Matrix(m)


def placement(at=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    """A matrix from a position, Euler degrees (XYZ) and a scale."""
    r = Euler([math.radians(a) for a in rot], "XYZ").to_matrix().to_4x4()
    s = Matrix.Diagonal((*scale, 1.0))
    return Matrix.Translation(Vector(at)) @ r @ s


class Builder:
    """Collects faces into one mesh. Each primitive gets a swatch (atlas UVs) or, for surfaces,
    a material slot with world-space UVs at `tile` metres per texture repeat; each vertex may be
    bound to one bone for rigid skinning."""

    def __init__(self, name, materials):
        self.name = name
        self.materials = list(materials)
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.bone_layer = self.bm.verts.layers.int.new("bone")
        self.bones = []
        self.smooth_faces = set()

    def _bone_index(self, bone):
        if bone is None:
            return -1
        if bone not in self.bones:
            self.bones.append(bone)
        return self.bones.index(bone)

    def _finish(self, geom, swatch=None, slot=0, bone=None, smooth=False, tile=None):
        faces = [g for g in geom if isinstance(g, bmesh.types.BMFace)]
        verts = {v for f in faces for v in f.verts}
        bi = self._bone_index(bone)
        for v in verts:
            v[self.bone_layer] = bi
        for f in faces:
            f.material_index = slot
            f.smooth = smooth
            if tile:
                self._world_uv(f, tile)
            else:
                self._swatch_uv(f, swatch)
        return faces

    def _swatch_uv(self, face, swatch):
        cu, cv = palette.cell_uv(swatch)
        # Spread each face over the middle of its swatch so the swatch's soft ramp shades it
        # a little, while staying well inside the swatch for mip levels.
        n = face.normal
        axis = max(range(3), key=lambda i: abs(n[i]))
        a, b = [(1, 2), (0, 2), (0, 1)][axis]
        zs = [lp.vert.co[b] for lp in face.loops]
        lo, hi = min(zs), max(zs)
        span = 0.25 / palette.GRID
        for lp in face.loops:
            t = 0.5 if hi - lo < 1e-6 else (lp.vert.co[b] - lo) / (hi - lo)
            lp[self.uv].uv = (cu, cv + (t - 0.5) * span)

    def _world_uv(self, face, tile):
        n = face.normal
        axis = max(range(3), key=lambda i: abs(n[i]))
        a, b = [(1, 2), (0, 2), (0, 1)][axis]
        flip = -1 if n[axis] < 0 and axis != 2 else 1
        for lp in face.loops:
            co = lp.vert.co
            lp[self.uv].uv = (flip * co[a] / tile, co[b] / tile)

    def _merge(self, tmp):
        """Copies a finished primitive from its own bmesh into this mesh; returns its new faces."""
        bmesh.ops.recalc_face_normals(tmp, faces=list(tmp.faces))
        vmap = {v: self.bm.verts.new(v.co) for v in tmp.verts}
        faces = [self.bm.faces.new([vmap[v] for v in f.verts]) for f in tmp.faces]
        tmp.free()
        for f in faces:
            f.normal_update()
        return faces

    def box(self, size, at=(0, 0, 0), rot=(0, 0, 0), swatch="grey", bone=None, slot=0, tile=None, bevel=0.0, taper=None):
        """A box of `size` centred at `at`; `taper` (sx, sy) narrows its top face; `bevel` chamfers
        its edges (by that many metres) so it catches light on its rims."""
        tmp = bmesh.new()
        verts = bmesh.ops.create_cube(tmp, size=1.0, matrix=Matrix())["verts"]
        if taper:
            for v in verts:
                if v.co.z > 0:
                    v.co.x *= taper[0]
                    v.co.y *= taper[1]
        if bevel > 0:
            sx, sy, sz = size
            bmesh.ops.scale(tmp, vec=(sx, sy, sz), verts=tmp.verts[:])
            bmesh.ops.bevel(tmp, geom=tmp.verts[:] + tmp.edges[:], offset=bevel, segments=1, affect="EDGES", profile=0.5)
            bmesh.ops.transform(tmp, matrix=placement(at, rot), verts=tmp.verts[:])
        else:
            bmesh.ops.transform(tmp, matrix=placement(at, rot, size), verts=tmp.verts[:])
        return self._finish(self._merge(tmp), swatch, slot, bone, tile=tile)

    def cylinder(self, radius, depth, at=(0, 0, 0), rot=(0, 0, 0), swatch="grey", bone=None, segments=8, radius2=None,
                 slot=0, tile=None, smooth=True, caps=True):
        """A cylinder or cone along its local Z, centred at `at`."""
        r2 = radius if radius2 is None else radius2
        tmp = bmesh.new()
        bmesh.ops.create_cone(tmp, cap_ends=caps, cap_tris=False, segments=segments, radius1=radius,
                              radius2=r2, depth=depth, matrix=placement(at, rot))
        return self._finish(self._merge(tmp), swatch, slot, bone, smooth=smooth, tile=tile)

    def between(self, p0, p1, radius, swatch="grey", bone=None, segments=10, radius2=None, slot=0, smooth=True):
        """A cylinder from point p0 to point p1 (limbs, pipes, barrels)."""
        p0, p1 = Vector(p0), Vector(p1)
        d = p1 - p0
        q = Vector((0, 0, 1)).rotation_difference(d.normalized())
        rot = [math.degrees(a) for a in q.to_euler("XYZ")]
        return self.cylinder(radius, d.length, at=(p0 + p1) / 2, rot=rot, swatch=swatch, bone=bone, segments=segments,
                             radius2=radius2, slot=slot, smooth=smooth)

    def sphere(self, radius, at=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), swatch="grey", bone=None, segments=10, rings=6,
               slot=0, smooth=True):
        tmp = bmesh.new()
        bmesh.ops.create_uvsphere(tmp, u_segments=segments, v_segments=rings, radius=radius, matrix=placement(at, rot, scale))
        return self._finish(self._merge(tmp), swatch, slot, bone, smooth=smooth)

    def torus(self, radius, thickness, at=(0, 0, 0), rot=(0, 0, 0), swatch="grey", bone=None, segments=16, sides=6,
              slot=0, smooth=True, arc=360.0):
        """A ring in the local XY plane, `arc` degrees of it."""
        m = placement(at, rot)
        full = arc >= 360.0
        rows = []
        count = segments if full else segments + 1
        for i in range(count):
            a = math.radians(arc) * i / segments
            c = Vector((math.cos(a), math.sin(a), 0))
            ring = []
            for j in range(sides):
                b = 2 * math.pi * j / sides
                p = c * (radius + thickness * math.cos(b)) + Vector((0, 0, thickness * math.sin(b)))
                ring.append(self.bm.verts.new(m @ p))
            rows.append(ring)
        faces = []
        spans = count if full else count - 1
        for i in range(spans):
            r0, r1 = rows[i], rows[(i + 1) % count]
            for j in range(sides):
                faces.append(self.bm.faces.new((r0[j], r1[j], r1[(j + 1) % sides], r0[(j + 1) % sides])))
        if not full:
            faces.append(self.bm.faces.new(list(reversed(rows[0]))))
            faces.append(self.bm.faces.new(rows[-1]))
        for f in faces:
            f.normal_update()
        return self._finish(faces, swatch, slot, bone, smooth=smooth)

    def prism(self, outline, depth, at=(0, 0, 0), rot=(0, 0, 0), swatch="grey", bone=None, slot=0, tile=None):
        """An extruded polygon: `outline` is [(x, z), ...] counter-clockwise in the XZ plane, extruded
        along Y by `depth` (centred), then placed."""
        m = placement(at, rot)
        front = [self.bm.verts.new(m @ Vector((x, -depth / 2, z))) for x, z in outline]
        back = [self.bm.verts.new(m @ Vector((x, depth / 2, z))) for x, z in outline]
        faces = [self.bm.faces.new(front), self.bm.faces.new(list(reversed(back)))]
        n = len(outline)
        for i in range(n):
            j = (i + 1) % n
            faces.append(self.bm.faces.new((front[j], front[i], back[i], back[j])))
        bmesh.ops.recalc_face_normals(self.bm, faces=faces)
        for f in faces:
            f.normal_update()
        return self._finish(faces, swatch, slot, bone, tile=tile)

    def build(self, collection=None, at=None, parent=None):
        """Makes the mesh object. Geometry is taken as built around the object's own origin; `at`
        places that origin (a pivot for spinning or swinging parts) and `parent` nests it."""
        bmesh.ops.recalc_face_normals(self.bm, faces=list(self.bm.faces))
        mesh = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(mesh)
        bone_of_vertex = [v[self.bone_layer] for v in self.bm.verts]
        self.bm.free()
        mesh.use_auto_smooth = True
        mesh.auto_smooth_angle = math.radians(40)
        for m in self.materials:
            mesh.materials.append(m)
        obj = bpy.data.objects.new(self.name, mesh)
        (collection or bpy.context.scene.collection).objects.link(obj)
        if parent is not None:
            obj.parent = parent
        if at is not None:
            obj.location = Vector(at)
        if self.bones:
            groups = [obj.vertex_groups.new(name=b) for b in self.bones]
            for i, bi in enumerate(bone_of_vertex):
                if bi >= 0:
                    groups[bi].add([i], 1.0, "REPLACE")
        return obj


def triangles(obj):
    obj.data.calc_loop_triangles()
    return len(obj.data.loop_triangles)


# --- armatures and clips -----------------------------------------------------------------------------------------

def armature(name, bones):
    """bones: [(name, head, tail, parent or None)]. Returns the armature object."""
    data = bpy.data.armatures.new(name + "Rig")
    arm = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(arm)
    bpy.context.view_layer.objects.active = arm
    arm.select_set(True)
    bpy.ops.object.mode_set(mode="EDIT")
    for bname, head, tail, parent in bones:
        eb = data.edit_bones.new(bname)
        eb.head, eb.tail = Vector(head), Vector(tail)
        eb.roll = 0.0
        if parent:
            eb.parent = data.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in arm.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return arm


def bind(mesh_obj, arm):
    # The mesh stays a root node beside the armature: glTF ignores a skinned mesh's parents, so
    # parenting it would only earn a validator warning.
    mod = mesh_obj.modifiers.new("Armature", "ARMATURE")
    mod.object = arm


def _local_rotation(arm, bone, euler_deg):
    """A rotation given in the armature's axes (XYZ degrees) about the bone's head, as the pose
    bone's own quaternion."""
    rest = arm.data.bones[bone].matrix_local.to_quaternion()
    r = Euler([math.radians(a) for a in euler_deg], "XYZ").to_quaternion()
    return rest.inverted() @ r @ rest


def _local_offset(arm, bone, offset):
    rest = arm.data.bones[bone].matrix_local.to_quaternion()
    return rest.inverted() @ Vector(offset)


def clip(arm, name, seconds, pose_at, loop=True, step=2):
    """Keys an action from pose_at(t) -> {bone: (rx, ry, rz) or ((rx, ry, rz), (dx, dy, dz))}, t in seconds.
    Looping clips end on the pose they start with."""
    action = bpy.data.actions.new(name)
    action.use_fake_user = True
    arm.animation_data_create()
    arm.animation_data.action = action
    frames = max(1, round(seconds * FPS))
    keyed = set()
    for f in list(range(0, frames, step)) + [frames]:
        t = (0.0 if f == frames and loop else f / FPS)
        pose = pose_at(t)
        for bone, value in pose.items():
            rot, off = (value if isinstance(value[0], (tuple, list)) else (value, None))
            pb = arm.pose.bones[bone]
            pb.rotation_quaternion = _local_rotation(arm, bone, rot)
            pb.keyframe_insert("rotation_quaternion", frame=f, group=bone)
            if off is not None:
                pb.location = _local_offset(arm, bone, off)
                pb.keyframe_insert("location", frame=f, group=bone)
            keyed.add(bone)
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    track = arm.animation_data.nla_tracks.new()
    track.name = name
    strip = track.strips.new(name, 0, action)
    strip.name = name
    # Muted, so the rest pose (not the last clip's first frame) is what the file's nodes hold.
    track.mute = True
    arm.animation_data.action = None
    for pb in arm.pose.bones:
        pb.rotation_quaternion = Quaternion()
        pb.location = Vector()
    return action


def node_clip(obj, name, seconds, pose_at, loop=True, step=2):
    """Keys an object's own transform: pose_at(t) -> (location, euler degrees) relative to its rest."""
    rest_loc = obj.location.copy()
    rest_rot = obj.rotation_euler.copy()
    action = bpy.data.actions.new(name)
    action.use_fake_user = True
    obj.animation_data_create()
    obj.animation_data.action = action
    frames = max(1, round(seconds * FPS))
    for f in list(range(0, frames, step)) + [frames]:
        t = 0.0 if f == frames and loop else f / FPS
        loc, rot = pose_at(t)
        obj.location = rest_loc + Vector(loc)
        obj.rotation_euler = Euler([rest_rot[i] + math.radians(rot[i]) for i in range(3)], "XYZ")
        obj.keyframe_insert("location", frame=f)
        obj.keyframe_insert("rotation_euler", frame=f)
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    track = obj.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, action)
    track.mute = True
    obj.animation_data.action = None
    obj.location, obj.rotation_euler = rest_loc, rest_rot
    return action


def empty(name, at=(0, 0, 0), parent=None, bone=None):
    """A named node (attachment point such as the muzzle of a gun), at a world position, under an
    object or under one bone of an armature."""
    obj = bpy.data.objects.new(name, None)
    obj.empty_display_size = 0.05
    bpy.context.scene.collection.objects.link(obj)
    if parent is not None:
        obj.parent = parent
        if bone:
            obj.parent_type = "BONE"
            obj.parent_bone = bone
    bpy.context.view_layer.update()
    obj.matrix_world = Matrix.Translation(Vector(at))
    return obj


# --- export ------------------------------------------------------------------------------------------------------

def _record(rel, info):
    path = os.path.join(ART, "manifest.json")
    with open(path + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        data = {}
        if os.path.exists(path):
            with open(path) as f:
                data = json.load(f)
        data[rel] = info
        with open(path, "w") as f:
            json.dump(dict(sorted(data.items())), f, indent=1)
            f.write("\n")


def export(rel, purpose, animated=False, tangents=False, extra=None):
    """Writes content/models/<rel>.glb from the whole scene, checks it with the validator and notes
    what it holds in art/manifest.json (the README's table is made from it)."""
    path = os.path.join(MODELS, rel + ".glb")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    scene = bpy.context.scene
    tris = sum(triangles(o) for o in scene.objects if o.type == "MESH")
    joints = sum(len(o.data.bones) for o in scene.objects if o.type == "ARMATURE")
    clips = sorted({t.name for o in scene.objects if o.animation_data for t in o.animation_data.nla_tracks})
    materials = sorted({o.data.materials[p.material_index].name for o in scene.objects if o.type == "MESH"
                        for p in o.data.polygons if o.data.materials})
    nodes = sorted(o.name for o in scene.objects)
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_texcoords=True, export_normals=True, export_tangents=tangents,
        export_materials="EXPORT", export_colors=False, export_cameras=False, export_lights=False, export_yup=True,
        export_apply=False, export_animations=animated, export_nla_strips=True, export_force_sampling=True,
        export_frame_step=1, export_skins=True, export_all_influences=False, export_def_bones=False,
        export_morph=False, export_optimize_animation_size=True, export_image_format="AUTO",
        export_copyright="Ironbloom", use_selection=False)
    result = subprocess.run(["node", os.path.join(ART, "validate.js"), path], capture_output=True, text=True)
    sys.stdout.write(result.stdout)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        raise SystemExit(f"{rel}.glb does not pass the glTF validator")
    info = {"purpose": purpose, "triangles": tris, "joints": joints, "clips": clips, "materials": materials,
            "bytes": os.path.getsize(path)}
    if extra:
        info.update(extra)
    if len(nodes) <= 12:
        info["nodes"] = nodes
    _record("models/" + rel + ".glb", info)
    print(f"wrote {rel}.glb: {tris} triangles, {joints} joints, clips {clips}, materials {materials}")
    return path
