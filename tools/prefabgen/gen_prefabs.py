#!/usr/bin/env python3
"""Writes the gameplay templates (cat, pet, officer, pickups, finish, floor, wall) under assets/Prefabs
from flat-coloured primitives. Run from anywhere: python3 tools/prefabgen/gen_prefabs.py ."""
import json
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."
ASSETS = os.path.join(ROOT, "assets")
PETS = json.load(open(os.path.join(ASSETS, "PetData.json")))["datas"]["petDatas"]

# Layers (game/gameplay/GameplayTags.h).
L_DEFAULT, L_WALL, L_SIGHT, L_POLICE, L_CAT, L_COIN, L_SAFE = 0, 9, 10, 11, 12, 13, 31

from prefab_common import Ids, blob_shadow, obj  # noqa: E402  (the scripts share their object helpers)
import pet_looks  # noqa: E402


def part(name, mesh, colour, position, scale, rotation=None, unlit=False):
    r = {"type": "MeshRenderer", "mesh": mesh, "color": colour}
    if unlit:
        r["unlit"] = True
    return obj(name, position=position, scale=scale, rotation=rotation, components=[r])


def ref(o):
    return {"ref": o["id"]}


# --- Animal models and trails: their own templates (pet_looks.py), shared by the cat, the pets and the shop ---

# --- Templates ---

def cat():
    ids = Ids()
    root = obj("Pet", ids, tag="Player", layer=L_CAT)
    target = obj("Target", ids, tag="Player", layer=L_SIGHT, position=[0, 0.15, 0],
                 components=[{"type": "SphereCollider", "radius": 0.12, "isTrigger": True}])
    # On the coins' own layer: the reach meets coins and nothing else (the game's layer matrix).
    coin = obj("CoinCollect", ids, tag="Player", layer=L_COIN, position=[0, 0.3, 0],
               components=[{"type": "SphereCollider", "radius": 0.45, "isTrigger": True}])
    skins = pet_looks.skin_objects(ids, PETS, "Skin", 1.0, True)
    # The walk's foot contacts play the footsteps.
    for skin in skins:
        skin["components"].append({"type": "AnimationEventTriggerFeedbacksPlayer", "isCat": True})
    # A dark rim round every skin, so the cat stands out from any floor (a grey skin on a grey floor
    # too), thick enough to see at a phone's size.
    models = obj("Models", ids, tag="Player", children=skins,
                 components=[{"type": "Outline", "color": "#14121c", "width": 0.05}])
    plant = obj("Plant", ids, tag="Player", active=False, children=[
        part("Pot", "Cylinder", "#b5653a", [0, 0.18, 0], [0.4, 0.18, 0.4]),
        part("Soil", "Cylinder", "#5a3a22", [0, 0.36, 0], [0.36, 0.01, 0.36]),
        part("LeafA", "Sphere", "#4caf50", [0, 0.62, 0], [0.42, 0.42, 0.42]),
        part("LeafB", "Sphere", "#66c26a", [0.14, 0.82, 0.05], [0.28, 0.3, 0.28]),
        part("LeafC", "Sphere", "#3d9a44", [-0.12, 0.78, -0.06], [0.26, 0.28, 0.26]),
    ])
    # The carried cannon (aiming, firing, its flight line) is its own template.
    cannon = obj("Cannon", ids, tag="Player", active=False, position=[0, 0.55, -0.05])
    cannon["template"] = "Prefabs/Cannon/CarriedCannon"
    trails = pet_looks.trail_objects(ids, [0, 0.1, -0.25])
    trail_root = obj("Trails", ids, children=trails)
    root["children"] = [target, coin, blob_shadow(0.42), models, plant, cannon, trail_root]
    root["components"] = [
        {"type": "Rigidbody", "mass": 1, "freezeRotation": True, "useGravity": True},
        {"type": "SphereCollider", "center": [0, 0.3, 0], "radius": 0.3},
        {"type": "Player", "speed": 250, "rb": ref(root), "target": ref(target), "dogModel": ref(skins[0]),
         "plantModel": ref(plant), "cannonModel": ref(cannon), "cannonController": ref(cannon),
         "trails": [ref(t) for t in trails],
         "pet": [ref(s) for s in skins], "listColliderPlayer": [ref(root), ref(target), ref(coin)]},
    ]
    return root


def pet():
    ids = Ids()
    root = obj("Pet", ids, tag="PetRescue", layer=L_DEFAULT)
    marker = obj("Marker", ids, tag="PetRescue", layer=L_SIGHT, position=[0, 0.15, 0],
                 components=[{"type": "SphereCollider", "radius": 0.12, "isTrigger": True}])
    bars = []
    for i in range(8):
        x = [-0.4, -0.13, 0.13, 0.4][i % 4]
        z = -0.4 if i < 4 else 0.4
        bars.append(part("BarZ%d" % i, "Cylinder", "#9aa1aa", [x, 0.45, z], [0.04, 0.45, 0.04]))
    for i, z in enumerate((-0.13, 0.13)):
        bars.append(part("BarL%d" % i, "Cylinder", "#9aa1aa", [-0.4, 0.45, z], [0.04, 0.45, 0.04]))
        bars.append(part("BarR%d" % i, "Cylinder", "#9aa1aa", [0.4, 0.45, z], [0.04, 0.45, 0.04]))
    # An open frame on top, so the pet shows from the camera above.
    for i, (x, z, sx, sz) in enumerate(((0, -0.42, 0.9, 0.06), (0, 0.42, 0.9, 0.06), (-0.42, 0, 0.06, 0.9),
                                        (0.42, 0, 0.06, 0.9), (0, 0, 0.9, 0.04), (0, 0, 0.04, 0.9))):
        bars.append(part("Roof%d" % i, "Box", "#7d848d", [x, 0.92, z], [sx, 0.05, sz]))
    bars.append(part("Base", "Box", "#7d848d", [0, 0.02, 0], [0.9, 0.04, 0.9]))
    cage = obj("Cage", ids, children=bars)
    help_sign = obj("Help", ids, position=[0, 1.35, 0], components=[{"type": "Animator",
                    "clips": [{"name": "Attention", "kind": "Bounce", "period": 0.9, "amplitude": 0.08}],
                    "playAutomatically": "Attention"}], children=[
        part("Bubble", "Sphere", "#ffffff", [0, 0, 0], [0.42, 0.34, 0.1], unlit=True),
        part("Bar", "Box", "#e53935", [0, 0.04, -0.06], [0.06, 0.16, 0.02], unlit=True),
        part("Dot", "Box", "#e53935", [0, -0.09, -0.06], [0.06, 0.05, 0.02], unlit=True),
    ])
    looks = pet_looks.skin_objects(ids, PETS, "Look", 0.75, False)
    models = obj("Models", ids, children=looks)
    root["children"] = [marker, blob_shadow(0.6, strength=0.3), cage, help_sign, models]
    root["components"] = [
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "freezeRotation": True},
        {"type": "BoxCollider", "center": [0, 0.45, 0], "size": [0.9, 0.9, 0.9]},
        {"type": "Princes", "speed": 4, "cailong": ref(cage), "texthelp": ref(help_sign),
         "targetCheckPrinces": ref(marker), "listpet": [ref(l) for l in looks]},
    ]
    return root


def police():
    ids = Ids()
    root = obj("Police", ids, tag="Police", layer=L_POLICE)
    # A translucent yellow fan with a dark amber rim (3 : 1 and more against every floor); alerted,
    # a red fan hatched with dark red stripes and a dark red rim, so it reads without colour.
    cone = obj("Cone", ids, position=[0, 0.15, 0], components=[
        {"type": "FieldOfView", "viewRadius": 5, "viewAngle": 90, "targetMask": [L_SIGHT],
         "obstacleMask": [L_WALL], "meshResolution": 1, "edgeResolveIterations": 4, "edgeDstThreshold": 0.5,
         "alertColor": "#ff3b30a6", "edgeColor": "#9a5200", "alertEdgeColor": "#8c0a0a",
         "alertStripeColor": "#7a0000d0", "alertStripeSpacing": 0.4},
        {"type": "MeshRenderer", "mesh": None, "color": "#ffd84a73", "unlit": True},
        {"type": "LineRenderer", "width": 0.09, "flat": True, "loop": True, "useWorldSpace": True,
         "color": "#9a5200"},
    ])
    model = obj("Model", children=[
        part("Body", "Capsule", "#1f2d5a", [0, 0.6, 0], [0.5, 0.42, 0.42]),
        part("Belt", "Cylinder", "#111827", [0, 0.5, 0], [0.52, 0.04, 0.44]),
        part("Head", "Sphere", "#f1c9a5", [0, 1.2, 0], [0.36, 0.36, 0.36]),
        part("Cap", "Cylinder", "#1f2d5a", [0, 1.37, 0], [0.38, 0.06, 0.38]),
        part("Brim", "Box", "#111827", [0, 1.33, 0.16], [0.3, 0.03, 0.14]),
        part("Badge", "Box", "#ffd84a", [0.1, 0.8, 0.21], [0.08, 0.1, 0.03]),
        part("Nose", "Sphere", "#e8b48f", [0, 1.18, 0.18], [0.08, 0.08, 0.1]),
    ])
    officer = obj("Officer", ids, components=[{"type": "Animator"}], children=[model])
    root["children"] = [cone, blob_shadow(0.45), officer]
    root["components"] = [
        {"type": "NavMeshAgent", "speed": 3.5, "angularSpeed": 360, "acceleration": 8},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "freezeRotation": True},
        {"type": "SphereCollider", "center": [0, 0.6, 0], "radius": 0.35},
        {"type": "EnemyBase", "speedMove": 2, "anim": ref(officer), "timeRotate": 0.5, "startWaitTime": 1},
    ]
    return root


def floor():
    return obj("Floor", layer=L_DEFAULT, components=[
        {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [1, 1, 1]},
        {"type": "NavMeshModifier", "area": "Walkable", "center": [0, -0.5, 0], "size": [1, 1, 1]},
    ], children=[obj("Tile", position=[0, -0.05, 0], scale=[1, 0.1, 1], components=[
        # A faint line on every cell edge: the floor reads as tiles one cell wide.
        {"type": "MeshRenderer", "mesh": "Box", "color": "#e6e0d6",
         "pattern": {"kind": "Grid", "color": "#3a302626", "scale": 1, "width": 0.05}}])])


def wall():
    return obj("Wall", layer=L_WALL, components=[
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1]},
        {"type": "NavMeshModifier", "area": "Obstacle", "center": [0, 0.5, 0], "size": [1, 1, 1]},
    ], children=[
        part("Block", "Box", "#5a6f8c", [0, 0.45, 0], [1, 0.9, 1]),
        part("Top", "Box", "#8fa3bf", [0, 0.95, 0], [1, 0.1, 1]),
    ])


def box_wall():
    return obj("BoxWall", layer=L_WALL, components=[
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1]},
        {"type": "NavMeshModifier", "area": "Obstacle", "center": [0, 0.5, 0], "size": [1, 1, 1]},
        {"type": "TriggerWallBox"},
    ], children=[
        part("BoxA", "Box", "#c9995b", [-0.22, 0.25, 0], [0.48, 0.5, 0.9]),
        part("BoxB", "Box", "#b9874a", [0.24, 0.25, 0.02], [0.46, 0.5, 0.88]),
        part("BoxC", "Box", "#d4a86c", [0, 0.72, 0], [0.6, 0.44, 0.8], [0, 8, 0]),
        part("Tape", "Box", "#8a5f2e", [0, 0.945, 0], [0.1, 0.01, 0.8], [0, 8, 0]),
        # Shots pass through this volume and so reach the boxes (they open them like cat food).
        obj("ShotPass", tag="BulletCanPass", components=[
            {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1.2, 1.2, 1.2], "isTrigger": True}]),
    ])


def safe_area():
    return obj("SafeArea", layer=L_SAFE, components=[
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1], "isTrigger": True},
    ], children=[
        part("Mat", "Box", "#8fd19e", [0, 0.01, 0], [0.96, 0.02, 0.96]),
        part("Leaf", "Sphere", "#5fb36f", [0, 0.03, 0], [0.3, 0.02, 0.3]),
    ])


def finish():
    return obj("Finish", components=[
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [0.8, 1, 0.8], "isTrigger": True},
        {"type": "TargetFinish"},
    ], children=[
        part("Pad", "Cylinder", "#3ddc6b", [0, 0.02, 0], [0.9, 0.02, 0.9]),
        part("Ring", "Cylinder", "#a8f5bf", [0, 0.03, 0], [0.6, 0.02, 0.6]),
        # A tall pole and a big flag: the finish shows over a wall in front of it.
        part("Pole", "Cylinder", "#f2f2f2", [0.3, 0.9, 0.3], [0.06, 0.9, 0.06]),
        obj("Flag", components=[{"type": "Animator", "clips": [
            {"name": "Wave", "kind": "Pulse", "period": 1.2, "amplitude": 0.06}], "playAutomatically": "Wave"}],
            position=[0.3, 1.6, 0.3], children=[
                obj("Model", children=[part("Cloth", "Box", "#3ddc6b", [0.24, 0, 0], [0.46, 0.3, 0.03])])]),
    ])


def block_door():
    ids = Ids()
    hint = obj("Hint", ids, active=False, position=[0, 1.5, 0], children=[
        part("Board", "Box", "#ffffff", [0, 0, 0], [0.9, 0.32, 0.04], unlit=True),
        part("Paw0", "Sphere", "#e8893a", [-0.26, 0, -0.03], [0.16, 0.16, 0.02], unlit=True),
        part("Paw1", "Sphere", "#e8893a", [0, 0, -0.03], [0.16, 0.16, 0.02], unlit=True),
        part("Paw2", "Sphere", "#e8893a", [0.26, 0, -0.03], [0.16, 0.16, 0.02], unlit=True),
    ])
    # The panel hangs on a hinge at the left post: three followers swing it open (BlockDoor.leaf).
    leaf = obj("Leaf", ids, position=[-0.45, 0, 0], children=[
        part("Panel", "Box", "#a8713f", [0.45, 0.48, 0], [0.88, 0.9, 0.2]),
        part("PawSign", "Sphere", "#e8893a", [0.45, 0.62, 0.11], [0.22, 0.22, 0.03]),
        part("Lock", "Sphere", "#ffd84a", [0.72, 0.45, 0.11], [0.1, 0.1, 0.05]),
    ])
    root = obj("RescueDoor", ids, layer=L_WALL, components=[
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1]},
        {"type": "BlockDoor", "text": None, "leaf": ref(leaf)},
    ], children=[
        part("PostL", "Box", "#7a4e2d", [-0.47, 0.55, 0], [0.06, 1.1, 0.3]),
        part("PostR", "Box", "#7a4e2d", [0.47, 0.55, 0], [0.06, 1.1, 0.3]),
        part("Lintel", "Box", "#7a4e2d", [0, 1.07, 0], [1.0, 0.06, 0.3]),
        leaf,
        hint,
    ])
    root["components"][1]["text"] = ref(hint)
    return root


def cat_food():
    return obj("CatFood", components=[
        {"type": "SphereCollider", "center": [0, 0.3, 0], "radius": 0.35, "isTrigger": True},
        {"type": "CatFood"},
    ], children=[
        blob_shadow(0.34),
        part("Bowl", "Cylinder", "#f0b429", [0, 0.08, 0], [0.5, 0.08, 0.5]),
        part("Rim", "Cylinder", "#ffe08a", [0, 0.155, 0], [0.52, 0.01, 0.52]),
        part("Food", "Sphere", "#8d5a34", [0, 0.16, 0], [0.4, 0.12, 0.4]),
    ])


def hiding_box():
    return obj("HiddingBox", components=[
        {"type": "SphereCollider", "center": [0, 0.3, 0], "radius": 0.35, "isTrigger": True},
        {"type": "HiddingBox"},
        {"type": "Animator", "clips": [{"name": "Attention", "kind": "Bounce", "period": 1.0, "amplitude": 0.06}],
         "playAutomatically": "Attention"},
    ], children=[blob_shadow(0.3), obj("Model", children=[
        part("Pot", "Cylinder", "#b5653a", [0, 0.14, 0], [0.32, 0.14, 0.32]),
        part("Leaves", "Sphere", "#4caf50", [0, 0.45, 0], [0.36, 0.36, 0.36]),
        part("Leaf", "Sphere", "#66c26a", [0.1, 0.6, 0.04], [0.22, 0.24, 0.22]),
    ])])


def coin_shadow(radius):
    """The blob shadow in the coin's own frame: the coin stands itself up (x turned 90), so its
    local x-y plane is the floor and local -z is up; the spin about the vertical leaves it round."""
    shadow = blob_shadow(radius, strength=0.3)
    mesh = shadow["components"][0]["mesh"]
    mesh["vertices"] = [[x, z, -0.012] for x, _, z in mesh["vertices"]]
    return shadow


def coin():
    ids = Ids()
    sphere = {"type": "SphereCollider", "center": [0, 0, -0.4], "radius": 0.3, "isTrigger": True}
    root = obj("Coin", ids, components=[sphere, {"type": "CoinBonus"}], children=[
        part("Disc", "Cylinder", "#ffc83d", [0, 0, -0.4], [0.45, 0.04, 0.45]),
        part("Inner", "Cylinder", "#ffe08a", [0, 0, -0.4], [0.28, 0.045, 0.28]),
        coin_shadow(0.26),
    ])
    root["components"][1]["sphereCollider"] = ref(root)
    return root


def chest():
    ids = Ids()
    anim = obj("Chest", ids, components=[{"type": "Animator"}], children=[obj("Model", children=[
        part("Base", "Box", "#c8861a", [0, 0.2, 0], [0.7, 0.4, 0.5]),
        part("Band", "Box", "#ffd54a", [0, 0.2, 0.26], [0.12, 0.3, 0.02]),
        obj("Lid", position=[0, 0.4, -0.25], children=[
            part("LidBox", "Box", "#e0a126", [0, 0.08, 0.25], [0.72, 0.16, 0.52]),
            part("LidTrim", "Box", "#ffc83d", [0, 0.08, 0.25], [0.74, 0.05, 0.54]),
        ]),
    ])])
    return obj("Chest", ids, components=[
        {"type": "BoxCollider", "center": [0, 0.3, 0], "size": [0.8, 0.6, 0.6]},
        {"type": "TreasureBonus", "anim": ref(anim)},
    ], children=[blob_shadow(0.5, strength=0.35), anim])


# --- Decor: one kind per chapter, standing on the tops of the outer walls. Renderers only (no
# collider, no navigation volume), so it changes nothing the cat, an officer or a shot can meet.
# Muted stone, clay and cream tones: no gold, yellow, red, cyan, green, navy or purple, the colours
# that name a role in play. "Body" and "Accent" are recoloured by the level compiler per chapter.

DECOR_SIZE = 1.7  # the pieces below are drawn at a unit scale, then grown to read at phone size


def decor(name, parts):
    for p in parts:
        p["position"] = [round(v * DECOR_SIZE, 3) for v in p["position"]]
        p["scale"] = [round(v * DECOR_SIZE, 3) for v in p["scale"]]
    return obj(name, children=parts)


def urn():
    return decor("Urn", [
        part("Body", "Cylinder", "#d8d2c8", [0, 0.16, 0], [0.34, 0.16, 0.34]),
        part("Accent", "Sphere", "#bdb5a8", [0, 0.36, 0], [0.3, 0.14, 0.3]),
    ])


def lamp():
    return decor("Lamp", [
        part("Body", "Cylinder", "#4a4f5a", [0, 0.3, 0], [0.06, 0.3, 0.06]),
        part("Accent", "Sphere", "#f4ecd8", [0, 0.66, 0], [0.2, 0.2, 0.2], unlit=True),
    ])


def finial():
    return decor("Finial", [
        part("Body", "Box", "#cfc6c0", [0, 0.1, 0], [0.3, 0.2, 0.3]),
        part("Accent", "Sphere", "#b89aa2", [0, 0.3, 0], [0.22, 0.22, 0.22]),
    ])


def boulder():
    return decor("Boulder", [
        part("Body", "Sphere", "#8d9187", [0, 0.12, 0], [0.42, 0.26, 0.36]),
        part("Accent", "Sphere", "#a3a79b", [0.14, 0.1, 0.1], [0.2, 0.16, 0.2]),
    ])


def pillar():
    return decor("Pillar", [
        part("Body", "Cylinder", "#e4e0ea", [0, 0.22, 0], [0.22, 0.22, 0.22]),
        part("Accent", "Box", "#c9c2d4", [0, 0.46, 0], [0.32, 0.05, 0.32]),
    ])


def jar():
    return decor("Jar", [
        part("Body", "Sphere", "#c99a74", [0, 0.17, 0], [0.32, 0.34, 0.32]),
        part("Accent", "Cylinder", "#a97c5a", [0, 0.36, 0], [0.14, 0.05, 0.14]),
    ])


def lantern():
    return decor("Lantern", [
        part("Body", "Box", "#3a3f4a", [0, 0.16, 0], [0.2, 0.32, 0.2]),
        part("Accent", "Box", "#f6e7c6", [0, 0.17, 0], [0.14, 0.2, 0.22], unlit=True),
    ])


def bollard():
    return decor("Bollard", [
        part("Body", "Cylinder", "#e8dcc4", [0, 0.14, 0], [0.18, 0.14, 0.18]),
        part("Accent", "Sphere", "#cdbd9c", [0, 0.3, 0], [0.18, 0.12, 0.18]),
    ])


TEMPLATES = {
    "Cat/Cat": cat,
    "Pet/Pet": pet,
    "Police/Police": police,
    "Level/Floor": floor,
    "Level/Wall": wall,
    "Pickups/TriggerWallBox": box_wall,
    "Pickups/SafeArea": safe_area,
    "Pickups/TargetFinish": finish,
    "Pickups/BlockDoor": block_door,
    "Pickups/CatFood": cat_food,
    "Pickups/HiddingBox": hiding_box,
    "Pickups/CoinBonus": coin,
    "Pickups/TreasureBonus": chest,
    "Decor/Urn": urn,
    "Decor/Lamp": lamp,
    "Decor/Finial": finial,
    "Decor/Boulder": boulder,
    "Decor/Pillar": pillar,
    "Decor/Jar": jar,
    "Decor/Lantern": lantern,
    "Decor/Bollard": bollard,
}

for path, make in TEMPLATES.items():
    full = os.path.join(ASSETS, "Prefabs", path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump({"objects": [make()]}, f, indent=1)
        f.write("\n")
    print("wrote", full)

pet_looks.write_looks(ASSETS, PETS)
print("wrote", len(PETS), "pet looks and", len(pet_looks.TRAILS), "trails")
