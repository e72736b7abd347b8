"""Renders stills of exported models for a look: each .glb framed from the front three-quarter view,
optionally at given clip times, into one PNG per shot.
blender -b --factory-startup -P art/preview.py -- OUT_DIR model.glb[@Clip:seconds] ..."""
import math
import os
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's glTF importer still spells numpy's boolean type the old way; Debian's numpy has
# dropped that alias.
if not hasattr(numpy, "bool"):
    numpy.bool = bool


def shot(spec, out_dir):
    cured = spec.endswith("+cured")
    spec = spec[:-len("+cured")] if cured else spec
    path, _, pose = spec.partition("@")
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    bpy.ops.import_scene.gltf(filepath=path)
    name = os.path.basename(os.path.dirname(os.path.abspath(path))) + "_" + os.path.splitext(os.path.basename(path))[0]
    if cured:
        # Shows the look the cure gives: the same model on the cured atlas.
        atlas = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures", "atlas")
        for mat in bpy.data.materials:
            for node in (mat.node_tree.nodes if mat.use_nodes else []):
                if node.type == "TEX_IMAGE" and node.image:
                    for part in ("base", "glow", "mr"):
                        if node.image.name.startswith("palette_" + part):
                            img = bpy.data.images.load(os.path.join(atlas, "palette_cured_" + part + ".png"))
                            img.colorspace_settings.name = node.image.colorspace_settings.name
                            node.image = img
        name += "_cured"
    # Workbench shows a material's active image node: make that the base colour's.
    for mat in bpy.data.materials:
        if not mat.use_nodes:
            continue
        for node in mat.node_tree.nodes:
            if node.type == "BSDF_PRINCIPLED" and node.inputs["Base Color"].links:
                src = node.inputs["Base Color"].links[0].from_node
                while src.type != "TEX_IMAGE" and src.inputs and any(i.links for i in src.inputs):
                    src = next(i for i in src.inputs if i.links).links[0].from_node
                mat.node_tree.nodes.active = src
    if pose:
        clip, _, sec = pose.partition(":")
        for obj in scene.objects:
            if obj.animation_data is None:
                continue
            action = bpy.data.actions.get(clip)
            if action is None:
                action = next((a for a in bpy.data.actions if a.name.startswith(clip)), None)
            if action:
                for t in obj.animation_data.nla_tracks:
                    t.mute = True
                obj.animation_data.action = action
        scene.frame_set(int(round(float(sec or 0) * scene.render.fps)))
        name += "_" + clip + (sec or "")
    bpy.context.view_layer.update()
    lo, hi = Vector((1e9,) * 3), Vector((-1e9,) * 3)
    for obj in scene.objects:
        if obj.type != "MESH":
            continue
        deps = obj.evaluated_get(bpy.context.evaluated_depsgraph_get())
        for v in deps.to_mesh().vertices:
            p = obj.matrix_world @ v.co
            lo = Vector(map(min, lo, p))
            hi = Vector(map(max, hi, p))
    centre, size = (lo + hi) / 2, max((hi - lo).length, 0.1)
    cam = bpy.data.objects.new("Cam", bpy.data.cameras.new("Cam"))
    scene.collection.objects.link(cam)
    cam.data.lens = 50
    direction = Vector((0.55, -1.0, 0.45)).normalized()
    cam.location = centre + direction * size * 1.6
    cam.rotation_euler = (centre - cam.location).to_track_quat("-Z", "Y").to_euler()
    scene.camera = cam
    scene.render.engine = "BLENDER_WORKBENCH"
    shading = scene.display.shading
    shading.light = "STUDIO"
    shading.color_type = "TEXTURE"
    shading.show_cavity = True
    shading.show_shadows = True
    scene.display.shading.background_type = "VIEWPORT" if hasattr(shading, "background_type") else None
    scene.render.resolution_x = scene.render.resolution_y = 320
    scene.render.film_transparent = False
    scene.world = bpy.data.worlds.new("W")
    scene.world.color = (0.12, 0.13, 0.16)
    scene.render.filepath = os.path.join(out_dir, name + ".png")
    bpy.ops.render.render(write_still=True)


def main():
    args = sys.argv[sys.argv.index("--") + 1:]
    out_dir = args[0]
    os.makedirs(out_dir, exist_ok=True)
    for spec in args[1:]:
        shot(spec, out_dir)


main()
