#!/usr/bin/env python3
"""Writes the hazard, cannon and prop templates under assets/Prefabs/{Hazards,Cannon,Props} and their two
small textures under assets/Textures/Props, from flat-coloured primitives.
Run from the repository: python3 tools/prefabgen/gen_hazard_prefabs.py ."""
import json
import math
import os
import struct
import sys
import zlib

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."
ASSETS = os.path.join(ROOT, "assets")

# Layers (game/gameplay/GameplayTags.h).
L_DEFAULT, L_WALL, L_SIGHT, L_POLICE, L_CAT = 0, 9, 10, 11, 12

# Palette (CONTENT.md): electric cyan when live, dark grey when off; red lasers; yellow caps on grey
# bases; dark belts; purple teleport rings.
GREY_BASE = "#8a8f98"
DARK_METAL = "#3d434d"
CAP_YELLOW = "#d4a82a"
CAP_LIT = "#fff59d"
CYAN = "#38d9ff"
CYAN_PALE = "#c8f7ff"
LASER_RED = "#ff2a2a"
PURPLE = "#9b6bff"
WOOD = "#8d6e63"


from prefab_common import BLOB_SHADOW_TEXTURE, Ids, blob_shadow, obj  # noqa: E402  (shared object helpers)


def renderer(mesh, colour, unlit=False, texture=None, tiling=None):
    r = {"type": "MeshRenderer", "mesh": mesh, "color": colour}
    if unlit:
        r["unlit"] = True
    if texture:
        r["texture"] = texture
    if tiling:
        r["textureTiling"] = tiling
    return r


def part(name, mesh, colour, position, scale, rotation=None, unlit=False, ids=None, **kw):
    return obj(name, ids=ids, position=position, scale=scale, rotation=rotation,
               components=[renderer(mesh, colour, unlit)] + kw.get("extra", []), active=kw.get("active"))


def ref(o):
    return {"ref": o["id"]}


def box_collider(center, size, trigger=False):
    c = {"type": "BoxCollider", "center": center, "size": size}
    if trigger:
        c["isTrigger"] = True
    return c


def write(path, root):
    full = os.path.join(ASSETS, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump({"objects": [root]}, f, indent=1)
        f.write("\n")


# --- Meshes with their own texture coordinates ---

def up_facing(vertices, tri):
    a, b, c = (vertices[i] for i in tri)
    ab = [b[k] - a[k] for k in range(3)]
    ac = [c[k] - a[k] for k in range(3)]
    ny = ab[2] * ac[0] - ab[0] * ac[2]
    return tri if ny > 0 else [tri[0], tri[2], tri[1]]


def flat_quad(half_x, half_z, y):
    """A quad on the XZ plane facing up, u along +x and v along +z (the belt's travel)."""
    v = [[-half_x, y, -half_z], [half_x, y, -half_z], [half_x, y, half_z], [-half_x, y, half_z]]
    tris = up_facing(v, [0, 1, 2]) + up_facing(v, [0, 2, 3])
    return {"name": "BeltSurface", "vertices": v, "uvs": [[0, 0], [1, 0], [1, 1], [0, 1]], "triangles": tris}


def ring(inner, outer, y, segments=32):
    """A flat ring facing up, u around it (so scrolling u turns the stripes) and v across it."""
    verts, uvs, tris = [], [], []
    for i in range(segments + 1):
        a = 2 * math.pi * i / segments
        s, c = math.sin(a), math.cos(a)
        verts += [[round(inner * s, 4), y, round(inner * c, 4)], [round(outer * s, 4), y, round(outer * c, 4)]]
        uvs += [[i / segments, 0], [i / segments, 1]]
    for i in range(segments):
        a, b, c, d = 2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2
        tris += up_facing(verts, [a, b, c]) + up_facing(verts, [a, c, d])
    return {"name": "Ring", "vertices": verts, "uvs": uvs, "triangles": tris}


# --- Textures (PNG written with the standard library) ---

def png(path, width, height, pixel):
    rows = b""
    for y in range(height):  # top row first, as PNG stores it
        rows += b"\x00" + b"".join(bytes(pixel(x, height - 1 - y)) for x in range(width))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def belt_texture():
    """Two light chevrons pointing to +v on a dark belt; v counts from the bottom row."""
    w, h = 32, 64
    def pixel(x, y):
        cx = abs(x + 0.5 - w / 2) / (w / 2)  # 0 at the middle, 1 at the edges
        for base in (8, 40):
            tip = base + 18 - cx * 14
            if tip - 6 <= y <= tip and cx < 0.8:
                return (214, 219, 224, 255)
        return (44, 48, 54, 255)
    png("Textures/Props/BeltChevrons.png", w, h, pixel)


def ring_texture():
    """Four soft bright stripes around the ring (scrolled, two pass a point each second)."""
    w, h = 64, 4
    def pixel(x, y):
        s = 0.5 + 0.5 * math.cos(2 * math.pi * 4 * x / w)
        g = int(150 + 105 * s)
        return (g, g, g, 255)
    png("Textures/Props/TeleportRing.png", w, h, pixel)


def blob_texture():
    """White with an alpha that falls smoothly from the middle to nothing at the rim."""
    n = 64
    def pixel(x, y):
        dx, dy = (x + 0.5) / n * 2 - 1, (y + 0.5) / n * 2 - 1
        d = min(1.0, math.sqrt(dx * dx + dy * dy))
        a = (1 - d * d) ** 2
        return (255, 255, 255, int(round(255 * a)))
    png(BLOB_SHADOW_TEXTURE, n, n, pixel)


# --- Electric and laser hazards ---

def electricity():
    ids = Ids()
    root = obj("Electricity", ids, layer=L_DEFAULT)
    live = obj("Live", ids, active=False, children=[
        obj("Glow", position=[0, 0.026, 0], scale=[0.86, 0.01, 0.86], components=[
            renderer("Box", CYAN, unlit=True),
            # A slow swell, well under three flashes a second.
            {"type": "Animator", "clips": [{"name": "Hum", "kind": "Pulse", "period": 0.9, "amplitude": 0.05}],
             "playAutomatically": "Hum"}]),
        part("Bolt0", "Box", CYAN_PALE, [-0.2, 0.034, -0.12], [0.34, 0.006, 0.035], [0, 35, 0], unlit=True),
        part("Bolt1", "Box", CYAN_PALE, [0.02, 0.034, 0.0], [0.3, 0.006, 0.035], [0, -40, 0], unlit=True),
        part("Bolt2", "Box", CYAN_PALE, [0.22, 0.034, 0.14], [0.3, 0.006, 0.035], [0, 30, 0], unlit=True),
        obj("Crackle", position=[0, 0.04, 0], components=[{
            "type": "ParticleSystem", "loop": True, "playOnAwake": True, "emissionRate": 14, "maxParticles": 40,
            "startLifetime": 0.25, "startSpeed": 1.2, "startSize": 0.05, "endSizeScale": 0.3,
            "startColor": "#e6fdff", "endColor": "#38d9ff00", "shapeAngle": 70, "shapeRadius": 0.4}]),
    ])
    root["components"] = [box_collider([0, 0.5, 0], [0.9, 1.0, 0.9], trigger=True),
                          {"type": "Electricity", "activeElectric": ref(live)}]
    root["children"] = [part("Plate", "Box", "#3a3f47", [0, 0.012, 0], [0.96, 0.02, 0.96]), live]
    write("Prefabs/Hazards/Electricity", root)


def button(kind, ring_colour):
    """A floor button: child 0 the grey base, child 1 the cap (moves), the light on the cap."""
    ids = Ids()
    root = obj(kind, ids, layer=L_DEFAULT)
    light = part("Light", "Cylinder", CAP_LIT, [0, 0.033, 0], [0.36, 0.004, 0.36], unlit=True, ids=ids)
    base = obj("Base", children=[
        part("Plate", "Cylinder", GREY_BASE, [0, 0.01, 0], [0.66, 0.01, 0.66]),
        part("Ring", "Cylinder", ring_colour, [0, 0.021, 0], [0.56, 0.002, 0.56], unlit=True),
    ])
    cap = obj("Cap", position=[0, 0.1, 0], children=[
        part("Top", "Cylinder", CAP_YELLOW, [0, 0, 0], [0.44, 0.03, 0.44]),
        light,
    ])
    comp = {"type": kind, "iconOn": ref(light), "buttonWall": False}
    root["components"] = [box_collider([0, 0.15, 0], [0.7, 0.3, 0.7], trigger=True), comp]
    root["children"] = [base, cap]
    return root


def laser_wall():
    ids = Ids()
    root = obj("LaserWall", ids, layer=L_DEFAULT)
    beams = obj("Beams", ids, components=[box_collider([0, 0.5, 0], [1.0, 1.0, 0.16])], children=[
        part("Beam%d" % i, "Box", LASER_RED, [0, h, 0], [0.92, 0.025, 0.025], unlit=True)
        for i, h in enumerate((0.2, 0.45, 0.7))
    ] + [part("Haze", "Box", "#ff3b3b40", [0, 0.45, 0], [0.92, 0.62, 0.01], unlit=True)])
    # Posts that read while the beams are off: stout, with a lit red cap and a red-and-white band,
    # and a dark track on the floor between them where the beams run.
    posts = [part("Track", "Box", "#5a1f24", [0, 0.012, 0], [0.92, 0.02, 0.14])]
    for side, x in (("L", -0.44), ("R", 0.44)):
        posts.append(part("Post" + side, "Box", DARK_METAL, [x, 0.5, 0], [0.16, 1.0, 0.2]))
        posts.append(part("Emitter" + side, "Box", "#ff6b6b", [x, 0.45, 0], [0.17, 0.6, 0.08], unlit=True))
        posts.append(part("Band" + side, "Box", "#f5f5f5", [x, 0.86, 0], [0.17, 0.08, 0.21], unlit=True))
        posts.append(part("Cap" + side, "Box", LASER_RED, [x, 1.04, 0], [0.2, 0.08, 0.24], unlit=True))
    root["components"] = [{"type": "LaserWall", "activeLaser": ref(beams)}]
    root["children"] = posts + [beams]
    write("Prefabs/Hazards/LaserWall", root)


# --- Cannons and shots ---

def cannon_pickup():
    root = obj("CanonShooter", layer=L_DEFAULT, components=[
        {"type": "SphereCollider", "center": [0, 0.3, 0], "radius": 0.4, "isTrigger": True},
        {"type": "CanonShooter"},
        {"type": "Animator", "clips": [{"name": "Hover", "kind": "Bounce", "period": 1.2, "amplitude": 0.06}],
         "playAutomatically": "Hover"},
    ], children=[blob_shadow(0.36), obj("Model", children=[
        part("Pedestal", "Cylinder", GREY_BASE, [0, 0.04, 0], [0.5, 0.04, 0.5]),
        part("Mount", "Box", "#6b717a", [0, 0.14, 0], [0.26, 0.12, 0.26]),
        part("Barrel", "Cylinder", "#4a4f57", [0, 0.3, 0.06], [0.18, 0.2, 0.18], [60, 0, 0]),
        part("Band", "Cylinder", CAP_YELLOW, [0, 0.36, 0.1], [0.2, 0.02, 0.2], [60, 0, 0]),
    ])])
    write("Prefabs/Cannon/CanonShooter", root)


def carried_cannon():
    """The cannon on the cat's back, to be placed as the cat's "Cannon" child (inactive)."""
    ids = Ids()
    root = obj("Cannon", ids, tag="Player")
    shot_point = obj("ShotPoint", ids, position=[0, 0.22, 0.14], rotation=[60, 0, 0])
    root["components"] = [
        {"type": "CannonController", "BlastPower": 7, "Cannonball": "Prefabs/Cannon/CatBullet",
         "ShotPoint": ref(shot_point), "anim": ref(root), "delayShoot": 1},
        {"type": "Animator"},
        {"type": "LineRenderer", "width": 0.04, "color": "#ffffffa0", "useWorldSpace": True},
        # Ten points, a tenth of a second apart: about the shot's flight to the floor. The line stops
        # near an officer.
        {"type": "DrawProjection", "cannonController": ref(root), "numPoints": 10, "timeBetweenPoints": 0.1,
         "CollidableLayers": [L_POLICE]},
    ]
    root["children"] = [obj("Model", children=[
        part("Barrel", "Cylinder", "#4a4f57", [0, 0.08, 0.05], [0.16, 0.16, 0.16], [60, 0, 0]),
        part("Band", "Cylinder", CAP_YELLOW, [0, 0.13, 0.08], [0.18, 0.02, 0.18], [60, 0, 0]),
        part("Mount", "Box", "#6b717a", [0, 0, 0], [0.22, 0.06, 0.22]),
    ]), shot_point]
    write("Prefabs/Cannon/CarriedCannon", root)


def turret():
    ids = Ids()
    root = obj("AutomaticCannon", ids, layer=L_WALL)
    muzzle = obj("Muzzle", ids, position=[0, 0.45, 0.6])
    root["components"] = [
        box_collider([0, 0.35, 0], [0.7, 0.7, 0.7]),
        {"type": "AutomaticCannon", "anim": ref(root), "bullet": "Prefabs/Cannon/Bullet", "bulletCre": ref(muzzle),
         "delayShoot": 1.5, "forceShoot": 15},
        {"type": "Animator"},
    ]
    # Big enough to read on a phone beside a wall: a wide base, a hazard-striped body, a long barrel
    # and a lit red beacon on top that shows over the walls.
    root["children"] = [obj("Model", children=[
        part("Base", "Cylinder", "#5b6270", [0, 0.06, 0], [0.9, 0.06, 0.9]),
        part("Body", "Box", DARK_METAL, [0, 0.42, -0.05], [0.66, 0.56, 0.62]),
        part("Barrel", "Cylinder", "#2b2f36", [0, 0.48, 0.36], [0.22, 0.3, 0.22], [90, 0, 0]),
        part("Muzzle", "Cylinder", "#ffb300", [0, 0.48, 0.64], [0.26, 0.03, 0.26], [90, 0, 0]),
        part("Stripe", "Box", "#ffb300", [0, 0.72, -0.05], [0.68, 0.06, 0.64]),
        part("StripeLow", "Box", "#ffb300", [0, 0.24, -0.05], [0.68, 0.06, 0.64]),
        part("Eye", "Sphere", LASER_RED, [0, 0.55, 0.27], [0.12, 0.12, 0.04], unlit=True),
        part("Beacon", "Sphere", LASER_RED, [0, 0.86, -0.05], [0.2, 0.2, 0.2], unlit=True),
    ]), muzzle]
    write("Prefabs/Cannon/AutomaticCannon", root)


def bullet(path, gravity, can_hit_player, band_colour):
    ids = Ids()
    root = obj("Bullet", ids, tag="Bullet", layer=L_DEFAULT)
    body = part("Body", "Sphere", "#2b2b2b", [0, 0, 0], [0.24, 0.24, 0.24], ids=ids)
    band = part("Band", "Cylinder", band_colour, [0, 0, 0], [0.26, 0.02, 0.26], [90, 0, 0], unlit=True, ids=ids)
    explosion = obj("Explosion", ids, active=False, components=[{
        "type": "ParticleSystem", "loop": False, "playOnAwake": True, "duration": 0.3, "emissionRate": 0,
        "burstCount": 28, "maxParticles": 40, "startLifetime": 0.35, "startSpeed": 2.5, "startSize": 0.18,
        "endSizeScale": 0.2, "startColor": "#ffb74d", "endColor": "#ff572200", "shapeAngle": 180}])
    root["components"] = [
        {"type": "Rigidbody", "mass": 0.2, "useGravity": gravity, "freezeRotation": True},
        {"type": "SphereCollider", "radius": 0.12},
        {"type": "Bullet", "mesh": ref(body), "mesh2": ref(band), "explore": ref(explosion),
         "canHitPlayer": can_hit_player},
    ]
    root["children"] = [body, band, explosion]
    write(path, root)


# --- Level props ---

def belt():
    ids = Ids()
    root = obj("ConveryorBelt", ids, layer=L_DEFAULT)
    surface = obj("Surface", ids, components=[{
        "type": "MeshRenderer", "mesh": flat_quad(0.43, 0.5, 0.046), "color": "#ffffff",
        "texture": "Textures/Props/BeltChevrons.png"}])
    root["components"] = [box_collider([0, 0.3, 0], [0.96, 0.6, 0.96], trigger=True),
                          {"type": "ConveryorBelt", "render": ref(surface), "direction": "Up"}]
    root["children"] = [
        part("Frame", "Box", "#2f3338", [0, 0.02, 0], [1.0, 0.04, 1.0]),
        surface,
        part("EdgeL", "Box", "#ffc107", [-0.47, 0.05, 0], [0.05, 0.02, 1.0]),
        part("EdgeR", "Box", "#ffc107", [0.47, 0.05, 0], [0.05, 0.02, 1.0]),
    ]
    write("Prefabs/Props/ConveryorBelt", root)


def teleport_pad():
    root = obj("Teleport", layer=L_DEFAULT, components=[
        box_collider([0, 0.25, 0], [0.6, 0.5, 0.6], trigger=True),
        {"type": "Teleport", "TeleportExit": None},
    ], children=[obj("Pad", children=[
        part("Base", "Cylinder", "#3c2a5a", [0, 0.015, 0], [0.84, 0.015, 0.84]),
        obj("Ring", components=[{"type": "MeshRenderer", "mesh": ring(0.25, 0.39, 0.034), "color": PURPLE,
                                  "unlit": True, "texture": "Textures/Props/TeleportRing.png"}]),
        part("Core", "Cylinder", "#7c4dff80", [0, 0.03, 0], [0.46, 0.004, 0.46], unlit=True),
        obj("Sparkle", position=[0, 0.05, 0], components=[{
            "type": "ParticleSystem", "loop": True, "playOnAwake": True, "emissionRate": 6, "maxParticles": 20,
            "startLifetime": 0.9, "startSpeed": 0.6, "startSize": 0.06, "endSizeScale": 0.2,
            "startColor": "#d6c4ff", "endColor": "#9b6bff00", "shapeAngle": 8, "shapeRadius": 0.3}]),
    ])])
    write("Prefabs/Props/Teleport", root)


def teleport_exit():
    root = obj("TeleportExit", layer=L_DEFAULT, components=[{"type": "Animator"}], children=[
        obj("Model", children=[
            obj("Ring", components=[{"type": "MeshRenderer", "mesh": ring(0.25, 0.39, 0.034), "color": "#d1c4e9",
                                      "unlit": True, "texture": "Textures/Props/TeleportRing.png"}]),
            part("Base", "Cylinder", "#4a3b6b", [0, 0.015, 0], [0.84, 0.015, 0.84]),
        ]),
    ])
    write("Prefabs/Props/TeleportExit", root)


def door():
    """A doorway with one leaf on a hinge at its left post. The leaf is solid and on the wall layer, so
    a closed door stops the cat and pets and an officer's view; the trigger volume, reaching most of
    a cell to each side, is where the cat, an officer or a pet pushes the leaf open (away from them)
    and where the creak comes from. A pair of doors is one door and its mirror (turned 180)."""
    ids = Ids()
    leaf = obj("Leaf", layer=L_WALL, position=[0.45, 0, 0], components=[
        box_collider([0, 0.5, 0], [0.9, 1.0, 0.08])], children=[
        part("Panel", "Box", "#a1887f", [0, 0.5, 0], [0.88, 0.98, 0.06]),
        part("Rail", "Box", "#6d4c41", [0, 0.96, 0], [0.88, 0.06, 0.08]),
        part("KnobF", "Sphere", "#ffd54f", [0.34, 0.5, 0.05], [0.08, 0.08, 0.05]),
        part("KnobB", "Sphere", "#ffd54f", [0.34, 0.5, -0.05], [0.08, 0.08, 0.05]),
    ])
    hinge = obj("Hinge", ids, position=[-0.45, 0, 0], components=[
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "freezeRotation": True}], children=[leaf])
    root = obj("Door", ids, layer=L_DEFAULT, components=[
        box_collider([0, 0.5, 0], [1.0, 1.0, 1.6], trigger=True), {"type": "Door", "hinge": ref(hinge)}], children=[
        part("PostL", "Box", "#6d4c41", [-0.47, 0.6, 0], [0.06, 1.2, 0.14]),
        part("PostR", "Box", "#6d4c41", [0.47, 0.6, 0], [0.06, 1.2, 0.14]),
        part("Lintel", "Box", "#6d4c41", [0, 1.17, 0], [1.0, 0.06, 0.14]),
        hinge,
    ])
    write("Prefabs/Props/Door", root)


def cabinet():
    """A low cabinet whose front drops open toward the camera while the cat or a pet is near."""
    ids = Ids()
    root = obj("Cabinet", ids, layer=L_DEFAULT)
    model = obj("Model", children=[
        obj("Body", layer=L_WALL, components=[box_collider([0, 0.45, 0], [0.8, 0.9, 0.6])], children=[
            part("Case", "Box", "#795548", [0, 0.45, 0], [0.8, 0.9, 0.6]),
            part("Top", "Box", "#5d4037", [0, 0.92, 0], [0.86, 0.04, 0.66]),
            part("Shelf", "Box", "#4e342e", [0, 0.45, -0.05], [0.72, 0.03, 0.48]),
            part("Fish", "Box", "#b0bec5", [0.05, 0.5, -0.1], [0.26, 0.05, 0.08]),
        ]),
        # The animator swings the child named "Door" about its own x axis: the hinge is its origin.
        obj("Door", position=[0, 0.08, -0.31], children=[
            part("Panel", "Box", "#a1887f", [0, 0.38, 0], [0.74, 0.76, 0.03]),
            part("Knob", "Sphere", "#ffd54f", [0, 0.68, -0.03], [0.06, 0.06, 0.06]),
        ]),
    ])
    anim = {"type": "Animator"}
    root["components"] = [box_collider([0, 0.5, 0], [1.4, 1.0, 1.4], trigger=True), anim]
    root["children"] = [model]
    root["components"].append({"type": "CabinetTrigger", "anim": ref(root)})
    write("Prefabs/Props/CabinetTrigger", root)


def hidden_room():
    ids = Ids()
    root = obj("HiddenRoom", ids, layer=L_DEFAULT)
    roof = obj("Roof", ids, children=[
        part("Slab", "Box", "#8e5b4a", [0, 1.15, 0], [1.02, 0.08, 1.02]),
        part("Ridge", "Box", "#6d4437", [0, 1.22, 0], [1.02, 0.06, 0.2]),
    ])
    posts = [part("Post%d" % i, "Box", WOOD, [x, 0.58, z], [0.06, 1.16, 0.06])
             for i, (x, z) in enumerate(((-0.47, -0.47), (0.47, -0.47), (-0.47, 0.47), (0.47, 0.47)))]
    root["components"] = [box_collider([0, 0.5, 0], [0.9, 1.0, 0.9], trigger=True),
                          {"type": "HiddenRoom", "top": ref(roof)}]
    root["children"] = [part("Rug", "Box", "#d7ccc8", [0, 0.006, 0], [0.96, 0.01, 0.96])] + posts + [roof]
    write("Prefabs/Props/HiddenRoom", root)


def pushable_block():
    freeze = 4 | 8 | 16 | 32 | 64  # height and depth on world axes, and every rotation
    root = obj("PushableBlock", layer=L_WALL, components=[
        {"type": "Rigidbody", "mass": 2, "drag": 4, "useGravity": False, "freezeRotation": True,
         "constraints": freeze},
        box_collider([0, 0.45, 0], [0.9, 0.8, 0.9]),
        {"type": "PushableBlock", "check": True},
    ], children=[
        blob_shadow(0.62, strength=0.3),
        part("Crate", "Box", "#a1887f", [0, 0.45, 0], [0.9, 0.8, 0.9]),
        part("BandA", "Box", "#6d4c41", [0, 0.45, 0], [0.92, 0.08, 0.92]),
        part("BandB", "Box", "#6d4c41", [0, 0.45, 0], [0.08, 0.82, 0.92]),
    ] + [part("Wheel%d" % i, "Cylinder", "#5b6270", [x, 0.04, z], [0.1, 0.02, 0.1], [0, 0, 90])
         for i, (x, z) in enumerate(((-0.3, -0.2), (0.3, -0.2), (-0.3, 0.2), (0.3, 0.2)))])
    write("Prefabs/Props/PushableBlock", root)


def rail():
    """One cell of track along x. Its markers sit one cell out on each side, so a block under a
    one-cell rail stays in that cell; a longer run moves them to the run's ends plus one."""
    ids = Ids()
    root = obj("Rail", ids, layer=L_DEFAULT)
    start = obj("Start", ids, position=[-1, 0, 0])
    end = obj("End", ids, position=[1, 0, 0])
    root["components"] = [{"type": "Rail", "startTrans": ref(start), "endTrans": ref(end)}]
    root["children"] = [start, end,
                        part("TrackA", "Box", "#9e9e9e", [0, 0.012, -0.22], [1.0, 0.02, 0.05]),
                        part("TrackB", "Box", "#9e9e9e", [0, 0.012, 0.22], [1.0, 0.02, 0.05])] + \
                       [part("Sleeper%d" % i, "Box", "#6d4c41", [x, 0.006, 0], [0.08, 0.01, 0.6])
                        for i, x in enumerate((-0.33, 0.0, 0.33))]
    write("Prefabs/Props/Rail", root)


def main():
    blob_texture()
    belt_texture()
    ring_texture()
    electricity()
    write("Prefabs/Hazards/ElectrictControl", button("ElectrictControl", CYAN))
    write("Prefabs/Hazards/LaserControl", button("LaserControl", LASER_RED))
    laser_wall()
    cannon_pickup()
    carried_cannon()
    turret()
    bullet("Prefabs/Cannon/Bullet", gravity=False, can_hit_player=True, band_colour="#ff7043")
    bullet("Prefabs/Cannon/CatBullet", gravity=True, can_hit_player=False, band_colour="#4fc3f7")
    belt()
    teleport_pad()
    teleport_exit()
    door()
    cabinet()
    hidden_room()
    pushable_block()
    rail()


if __name__ == "__main__":
    main()
