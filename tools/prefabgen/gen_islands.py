#!/usr/bin/env python3
"""Writes the islands' content: the six islands with their camera and wandering pets
(assets/Prefabs/Islands/Islands.json, placed by the main scene), the islands screen with its list row
(assets/UI/AreaPanel.json, assets/UI/ItemArea.json) and the daily roulette (assets/UI/DailyLoginPanel.json).
Run from anywhere: python3 tools/prefabgen/gen_islands.py ."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from prefab_common import Ids, blob_shadow, obj  # noqa: E402  (the scripts share their object helpers)

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."
ASSETS = os.path.join(ROOT, "assets")
# The pets wear the same look templates as everywhere else in the game.
PET_LOOK = "Prefabs/Pet/Looks/Pet_%02d"
AREAS = json.load(open(os.path.join(ASSETS, "AreasData.json")))["listDatas"]


def ref(o):
    return {"ref": o["id"]}


def write(path, root):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump({"objects": [root]}, f, indent=1)
        f.write("\n")
    print("wrote", full)


# ============================================================================================
# The islands (3D)
# ============================================================================================

def mesh(name, kind, colour, position, scale, rotation=None, unlit=False, ids=None, extra=None):
    r = {"type": "MeshRenderer", "mesh": kind, "color": colour}
    if unlit:
        r["unlit"] = True
    return obj(name, ids, position=position, scale=scale, rotation=rotation, components=[r] + (extra or []))


def pine(name, x, z, green, snow=None, height=1.0):
    h = height
    kids = [mesh("Trunk", "Cylinder", "#6b4a2f", [0, 0.25 * h, 0], [0.16, 0.25 * h, 0.16])]
    for i, (y, r) in enumerate(((0.8, 0.75), (1.3, 0.58), (1.75, 0.4))):
        kids.append(mesh("Tier%d" % i, "Cone", green, [0, y * h, 0], [r * h * 2, 0.7 * h, r * h * 2]))
    if snow:
        kids.append(mesh("Snow", "Cone", snow, [0, 2.05 * h, 0], [0.36 * h, 0.3 * h, 0.36 * h]))
    return obj(name, position=[x, 0, z], children=kids)


def palm(name, x, z, lean):
    leaves = [mesh("Leaf%d" % i, "Box", "#3f9d4a", [math.sin(math.radians(a)) * 0.55, 2.05,
                                                   math.cos(math.radians(a)) * 0.55],
                   [0.28, 0.06, 1.1], [18, a, 0]) for i, a in enumerate(range(0, 360, 72))]
    return obj(name, position=[x, 0, z], rotation=[0, 0, lean], children=[
        mesh("Trunk", "Cylinder", "#a27b4f", [0, 1.0, 0], [0.2, 1.0, 0.2]),
        mesh("Nut", "Sphere", "#6b4a2f", [0, 1.95, 0], [0.3, 0.3, 0.3]),
    ] + leaves)


def flower(name, x, z, colour):
    return obj(name, position=[x, 0, z], children=[
        mesh("Stem", "Cylinder", "#3d8b3d", [0, 0.15, 0], [0.04, 0.15, 0.04]),
        mesh("Bloom", "Sphere", colour, [0, 0.34, 0], [0.2, 0.14, 0.2]),
    ])


def rock(name, x, z, colour, size=0.6):
    return mesh(name, "Sphere", colour, [x, size * 0.25, z], [size, size * 0.6, size * 0.8])


def look_model(pet_id):
    model = obj("Model")
    model["template"] = PET_LOOK % pet_id
    return model


def cactus(name, x, z, height=1.0):
    h = height
    return obj(name, position=[x, 0, z], children=[
        mesh("Stem", "Capsule", "#4f9a4a", [0, 0.8 * h, 0], [0.4, 0.8 * h, 0.4]),
        mesh("ArmL", "Capsule", "#4f9a4a", [-0.36, 0.95 * h, 0], [0.22, 0.35, 0.22]),
        mesh("ArmR", "Capsule", "#4f9a4a", [0.36, 1.2 * h, 0], [0.22, 0.3, 0.22]),
        mesh("Bloom", "Sphere", "#ff6f91", [0, 1.62 * h, 0], [0.16, 0.1, 0.16]),
    ])


def lollipop(name, x, z, colour, height=1.0):
    return obj(name, position=[x, 0, z], children=[
        mesh("Stick", "Cylinder", "#ffffff", [0, 0.6 * height, 0], [0.08, 0.6 * height, 0.08]),
        mesh("Candy", "Cylinder", colour, [0, 1.35 * height, 0], [0.9, 0.1, 0.9], [90, 0, 0]),
        mesh("Swirl", "Cylinder", "#ffffff", [0, 1.35 * height, -0.06], [0.45, 0.02, 0.45], [90, 0, 0]),
    ])


def smoke(name, x, y, z, period):
    return mesh(name, "Sphere", "#b8b4b0", [x, y, z], [0.7, 0.6, 0.7], extra=[
        {"type": "Animator", "clips": [{"name": "Puff", "kind": "Bounce", "period": period, "amplitude": 0.35}],
         "playAutomatically": "Puff"}])


# Each island: its ground colours, a radius, its decor, and the spots its pets walk between. The
# looks follow the islands' pictures in the list: a palm beach, a pine wood, a snowy peak, a desert,
# a candy island and a volcano.
ISLANDS = [
    {   # 0 Palm beach: grass on a sandy ring, palms, flowers and a rock.
        "water": "#4fb3e8", "beach": "#f1dca0", "ground": "#7cc85a", "radius": 5.2,
        "decor": lambda: [
            palm("PalmA", -2.6, 2.0, 10), palm("PalmB", 3.0, 1.2, -12),
            flower("FlowerA", -1.2, -2.6, "#ff6f91"), flower("FlowerB", -0.6, -3.0, "#ffd84a"),
            flower("FlowerC", 0.6, 3.4, "#c38cff"), flower("FlowerD", -3.4, -1.0, "#ff9f43"),
            flower("FlowerE", 3.6, -1.2, "#ff6f91"), rock("Rock", 1.6, -3.2, "#9aa1aa"),
            mesh("ShellA", "Sphere", "#ffffff", [4.9, 0.12, -2.0], [0.3, 0.12, 0.24]),
            mesh("ShellB", "Sphere", "#ffc7d9", [-5.0, 0.12, 1.4], [0.24, 0.1, 0.2]),
        ],
        "spots": [(-1.5, -1.0), (1.0, 1.2), (-0.5, 2.2), (2.6, -0.6), (-2.8, -0.4)],
    },
    {   # 1 Pine wood: a ring of pines, a fallen log, mushrooms.
        "water": "#3f9fd0", "beach": "#e8d8a8", "ground": "#5fae4f", "radius": 5.2,
        "decor": lambda: [
            pine("PineA", -3.0, 2.2, "#2f7a45", height=1.2), pine("PineB", -0.6, 3.6, "#2a6e3f"),
            pine("PineC", 2.6, 2.8, "#337f4a", height=1.1), pine("PineD", 3.8, -0.6, "#2a6e3f", height=0.9),
            pine("PineE", -3.9, -1.2, "#337f4a"),
            mesh("Log", "Cylinder", "#7a5030", [1.4, 0.38, -3.0], [0.4, 0.9, 0.4], [0, 30, 90]),
            obj("Mushrooms", position=[-1.8, 0, -3.0], children=[
                mesh("StemA", "Cylinder", "#f4ead8", [0, 0.3, 0], [0.1, 0.12, 0.1]),
                mesh("CapA", "Sphere", "#e53935", [0, 0.44, 0], [0.36, 0.18, 0.36]),
                mesh("StemB", "Cylinder", "#f4ead8", [0.35, 0.26, 0.2], [0.08, 0.08, 0.08]),
                mesh("CapB", "Sphere", "#e53935", [0.35, 0.36, 0.2], [0.26, 0.13, 0.26])]),
        ],
        "spots": [(-0.6, -1.6), (1.6, 0.2), (0.4, 1.6), (-2.2, 0.2), (2.2, -2.0)],
    },
    {   # 2 Snowy peak: snow, a white mountain, pines with snowy tips, a snowman.
        "water": "#6aa8d8", "beach": "#dfe8f0", "ground": "#f4f8fb", "radius": 5.2,
        "decor": lambda: [
            mesh("Peak", "Cone", "#dfe7ef", [-1.0, 1.6, 2.6], [3.6, 3.2, 3.0]),
            mesh("PeakRock", "Cone", "#8a96a3", [-1.0, 1.1, 2.6], [3.9, 2.0, 3.3]),
            pine("PineA", 2.8, 1.8, "#2f6b4a", "#ffffff", 1.1), pine("PineB", 3.4, -1.4, "#2f6b4a", "#ffffff"),
            pine("PineC", -3.6, -1.2, "#2f6b4a", "#ffffff", 0.9),
            obj("Snowman", position=[0.8, 0, -2.8], children=[
                mesh("Bottom", "Sphere", "#ffffff", [0, 0.4, 0], [0.8, 0.8, 0.8]),
                mesh("Top", "Sphere", "#ffffff", [0, 0.98, 0], [0.55, 0.55, 0.55]),
                mesh("Carrot", "Cone", "#ff8c2a", [0, 1.0, -0.3], [0.1, 0.25, 0.1], [-90, 0, 0]),
                mesh("Hat", "Cylinder", "#2b2b3a", [0, 1.35, 0], [0.32, 0.12, 0.32])]),
        ],
        "spots": [(-1.6, -1.2), (1.4, 0.0), (0.0, -1.0), (2.0, -2.4), (-2.8, 0.4)],
    },
    {   # 3 Desert: warm sand, cacti, red rocks and a small oasis.
        "water": "#43b0d8", "beach": "#f3d9a0", "ground": "#e8c27a", "radius": 5.0,
        "decor": lambda: [
            cactus("CactusA", -2.6, 2.0, 1.2), cactus("CactusB", 2.8, 2.4), cactus("CactusC", 3.4, -1.6, 0.8),
            rock("RockA", -3.4, -1.6, "#c0703f", 0.9), rock("RockB", -2.8, -2.4, "#b5653a", 0.5),
            mesh("Oasis", "Cylinder", "#5bc0eb", [0.8, 0.21, -2.6], [1.8, 0.02, 1.2]),
            palm("Palm", 2.0, -3.2, -8),
        ],
        "spots": [(-1.2, -0.6), (1.6, 0.8), (0.0, 1.8), (-0.4, -1.8), (2.4, -0.6)],
    },
    {   # 4 Candy island: pink ground, lollipops and gumdrops.
        "water": "#7fd0f0", "beach": "#fff0f6", "ground": "#ffb3d1", "radius": 5.0,
        "decor": lambda: [
            lollipop("LollyA", -2.6, 2.2, "#ff6f91", 1.2), lollipop("LollyB", 0.2, 3.4, "#ffd84a"),
            lollipop("LollyC", 2.8, 2.0, "#6fd3ff", 1.1), lollipop("LollyD", 3.4, -1.6, "#8cff7a", 0.9),
            mesh("GumA", "Sphere", "#c38cff", [-3.4, 0.4, -1.2], [0.6, 0.5, 0.6]),
            mesh("GumB", "Sphere", "#ff9f43", [-2.6, 0.36, -2.2], [0.5, 0.42, 0.5]),
            mesh("GumC", "Sphere", "#8cff7a", [1.2, 0.36, -3.2], [0.5, 0.42, 0.5]),
        ],
        "spots": [(-1.2, 0.6), (1.6, 0.8), (0.0, -2.0), (-1.8, -1.0), (0.4, 2.0)],
    },
    {   # 5 Volcano: dark ground, a smoking volcano with glowing lava, lava rocks.
        "water": "#2f6fa8", "beach": "#6b5a4e", "ground": "#5a4a40", "radius": 5.2,
        "decor": lambda: [
            mesh("Volcano", "Cone", "#6e5446", [-0.6, 1.7, 2.6], [4.0, 3.4, 3.4]),
            mesh("Lava", "Cylinder", "#ff5a1f", [-0.6, 3.35, 2.6], [1.0, 0.06, 0.9], unlit=True, extra=[
                {"type": "Animator", "clips": [{"name": "Glow", "kind": "Pulse", "period": 2.0, "amplitude": 0.08}],
                 "playAutomatically": "Glow"}]),
            smoke("SmokeA", -0.6, 4.1, 2.6, 2.4), smoke("SmokeB", -0.2, 4.8, 2.9, 3.1),
            rock("RockA", 3.2, -1.4, "#3a302a", 0.9), rock("RockB", -3.4, -1.6, "#3a302a", 0.7),
            mesh("Ember", "Sphere", "#ff8c2a", [3.0, 0.3, 1.6], [0.3, 0.2, 0.3], unlit=True),
        ],
        "spots": [(-1.0, -1.2), (1.4, 0.0), (0.4, -2.6), (2.0, -1.8), (-2.6, -0.2)],
    },
]

# Where the islands sit: away from the levels, which are built around the origin.
ISLAND_PLACE = [0, 0, 400]


def island(index, ids):
    look = ISLANDS[index]
    r = look["radius"]
    root = obj("Island %d" % index, ids, active=False)
    base = [
        mesh("Water", "Cylinder", look["water"], [0, -0.35, 0], [34, 0.1, 34]),
        mesh("Shallows", "Cylinder", look["water"], [0, -0.28, 0], [2 * r + 4, 0.08, 2 * r + 4]),
        mesh("Beach", "Cylinder", look["beach"], [0, -0.05, 0], [2 * r + 1.2, 0.3, 2 * r + 1.2]),
        mesh("Ground", "Cylinder", look["ground"], [0, 0.1, 0], [2 * r, 0.2, 2 * r]),
        mesh("Cliff", "Cone", "#8a6a4a", [0, -1.0, 0], [2 * r + 1.0, 1.6, 2 * r + 1.0], [180, 0, 0]),
    ]
    decor = obj("Decor", children=look["decor"]())
    spot_objs = [obj("Spot %d" % i, ids, position=[x, 0.3, z]) for i, (x, z) in enumerate(look["spots"])]
    spots = obj("Spots", children=spot_objs)
    pets = []
    for j, pet_id in enumerate(AREAS[index]["petRequirement"]):
        x, z = look["spots"][j % len(look["spots"])]
        p = obj("Pet %d" % pet_id, ids, active=False, position=[x, 0.3, z], rotation=[0, 60 * j, 0],
                children=[look_model(pet_id), blob_shadow(0.45)])
        p["components"] = [
            {"type": "Animator"},
            {"type": "PetAreaPatrol", "speedMove": 1.1 + 0.15 * j, "anim": ref(p), "startWaitTime": 2.0 + 0.5 * j,
             "moveSpots": [ref(s) for s in spot_objs]},
        ]
        pets.append(p)
    root["children"] = base + [decor, spots, obj("Pets", children=pets)]
    root["components"] = [{"type": "IsLandManager", "listPet": [ref(p) for p in pets]}]
    return root


def islands():
    ids = Ids()
    focus = obj("Focus", ids, position=[0, 0.6, 0])
    camera = obj("IslandCamera", ids, active=False, position=[0, 11, -16.5], rotation=[33, 0, 0])
    camera["components"] = [
        {"type": "Camera", "fieldOfView": 45, "backgroundColor": "#9fd8f0", "depth": 10},
        {"type": "AreaCamera", "PlayerTransform": ref(focus), "SmoothFactor": 0.5, "RotationsSpeed": 5},
    ]
    places = [island(i, ids) for i in range(len(AREAS))]
    root = obj("Islands", ids, position=ISLAND_PLACE, children=[focus, camera] + places)
    root["components"] = [{"type": "AreaManager", "listIsland": [ref(p) for p in places], "camera": ref(camera)}]
    return root


# ============================================================================================
# Screens
# ============================================================================================

INK = [0.231, 0.2, 0.333, 1.0]
WHITE = [1, 1, 1, 1]
GOLD = [1.0, 0.788, 0.235, 1.0]


def rect(amin, amax, pivot, size, pos):
    return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "pivot": pivot,
            "sizeDelta": size, "anchoredPosition": pos}


def stretch(inset=(0, 0), pos=(0, 0)):
    return rect([0, 0], [1, 1], [0.5, 0.5], list(inset), list(pos))


def at(anchor, size, pos, pivot=None):
    return rect(list(anchor), list(anchor), list(pivot or [0.5, 0.5]), list(size), list(pos))


def image(colour=WHITE, sprite=None, sliced=False, aspect=False, raycast=None):
    c = {"type": "Image", "color": colour}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    if aspect:
        c["preserveAspect"] = True
    if raycast is not None:
        c["raycastTarget"] = raycast
    return c


def text(value, size, colour=WHITE, align="MiddleCenter", bold=True, fit=None):
    c = {"type": "Text", "text": value, "fontSize": size, "color": colour, "alignment": align,
         "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    if fit:
        c.update({"bestFit": True, "minSize": fit[0], "maxSize": fit[1]})
    return c


def label(ids, value, size, colour=WHITE, inset=(-30, -16), pos=(0, 6), fit=None):
    return obj("Label", ids, components=[stretch(inset, pos), text(value, size, colour, fit=fit)])


def button(ids, name, place, sprite, caption, size=56, colour=WHITE, icon=None, active=None):
    kids = []
    if icon:
        kids.append(obj("Icon", ids, components=[at((0, 0.5), (96, 96), (70, 4)),
                                                  image(sprite=icon, aspect=True, raycast=False)]))
        kids.append(obj("Label", ids, components=[stretch((-150, -16), (50, 6)), text(caption, size, colour)]))
    else:
        kids.append(label(ids, caption, size, colour))
    return obj(name, ids, active=active, components=[place, image(sprite=sprite, sliced=True), {"type": "ButtonBase"}],
               children=kids)


def round_button(ids, name, place, sprite, icon):
    return obj(name, ids, components=[place, image(sprite=sprite, aspect=True), {"type": "ButtonBase"}], children=[
        obj("Icon", ids, components=[at((0.5, 0.5), (90, 90), (0, 4)), image(sprite=icon, aspect=True, raycast=False)])])


def hand(ids, name, place, active=False, flip=True):
    return obj(name, ids, active=active, components=[
        place, image(sprite="Sprites/UI/HandPointer", aspect=True, raycast=False), {"type": "HandTut", "flip": flip}])


def pulse(name="Attention", period=0.9, amplitude=0.06):
    return {"type": "Animator", "clips": [{"name": name, "kind": "Pulse", "period": period, "amplitude": amplitude}],
            "playAutomatically": name}


def coin_counter(ids, place):
    value = obj("Value", ids, components=[stretch((-110, 0), (40, 0)), text("0", 56, align="MiddleLeft")])
    return obj("Coins", ids, components=[
        place, image([1, 1, 1, 0.9], "Sprites/UI/PanelDark", sliced=True, raycast=False),
        {"type": "CurencyInfo", "valueText": ref(value)}], children=[
        obj("Icon", ids, components=[at((0, 0.5), (96, 96), (50, 0)), image(sprite="Sprites/UI/Coin", aspect=True,
                                                                             raycast=False)]),
        value])


ROW_HEIGHT = 225


def item_area():
    ids = Ids()
    right = (1, 0.5)
    picture = obj("Picture", ids, components=[at((0, 0.5), (280, 190), (160, 0)),
                                              image(sprite="Sprites/Islands/Island_0", aspect=True, raycast=False)])
    pet_icon = obj("Pet", ids, components=[stretch((-24, -24)), image(sprite="Sprites/Skins/Pet_01", aspect=True,
                                                                     raycast=False)])
    needs = obj("Needs", ids, components=[at((0, 0.5), (170, 200), (385, 0))], children=[
        obj("Caption", ids, components=[at((0.5, 1), (170, 50), (0, -4), [0.5, 1]), text("NEEDS", 40, INK)]),
        obj("Slot", ids, components=[at((0.5, 0), (136, 136), (0, 8), [0.5, 0]),
                                     image(sprite="Sprites/UI/ButtonRoundWhite", aspect=True, raycast=False)],
            children=[pet_icon]),
    ])
    cost = obj("Cost", ids, components=[at(right, (160, 90), (-285, 0), [1, 0.5]), text("0", 56, INK, "MiddleRight")])
    buy = button(ids, "ButtonBuy", at(right, (250, 150), (-30, 0), [1, 0.5]), "Sprites/UI/ButtonYellow", "BUY", 56, INK)
    group_buy = obj("GroupBuy", ids, components=[stretch()], children=[
        obj("CoinIcon", ids, components=[at(right, (76, 76), (-450, 0), [1, 0.5]),
                                         image(sprite="Sprites/UI/Coin", aspect=True, raycast=False)]),
        cost, buy])
    visit = button(ids, "ButtonVisit", at(right, (290, 150), (-30, 0), [1, 0.5]), "Sprites/UI/ButtonGreen", "VISIT", 56)
    group_visit = obj("GroupVisit", ids, active=False, components=[stretch()], children=[visit])
    unlock = button(ids, "ButtonUnlock", at(right, (290, 150), (-30, 0), [1, 0.5]), "Sprites/UI/ButtonBlue", "FREE", 56)
    group_unlock = obj("GroupUnlock", ids, active=False, components=[stretch()], children=[unlock])
    pointer = hand(ids, "Hand", at(right, (140, 140), (-110, -70)))
    root = obj("ItemArea", ids, components=[
        rect([0.5, 1], [0.5, 1], [0.5, 1], [1000, ROW_HEIGHT], [0, 0]),
        image(sprite="Sprites/UI/Panel", sliced=True, raycast=False),
    ], children=[picture, needs, group_buy, group_visit, group_unlock, pointer])
    root["components"].append({
        "type": "ItemArea", "contentArea": ref(picture), "petRequire": ref(pet_icon), "needs": ref(needs),
        "groupBuy": ref(group_buy),
        "groupVisit": ref(group_visit), "groupUnlock": ref(group_unlock), "buttonBuy": ref(buy),
        "buttonUnlock": ref(unlock), "buttonVisit": ref(visit), "costTxt": ref(cost), "hand": ref(pointer)})
    return root


def area_panel():
    ids = Ids()
    top = (0.5, 1)
    # --- List view ---
    rows = obj("List", ids, components=[at(top, (1000, 6 * 245), (0, -385), [0.5, 1]),
                                        {"type": "AreasContainer", "itemTemplate": "UI/ItemArea"}])
    rows["components"][1]["content"] = ref(rows)
    hand1 = hand(ids, "HandTut1", at(top, (140, 140), (380, -420)))
    hand2 = hand(ids, "HandTut2", at((1, 1), (140, 140), (-115, -260)))
    areas = obj("AreasContent", ids, components=[stretch(), image([0.557, 0.792, 0.902, 1.0])], children=[
        obj("Title", ids, components=[at(top, (700, 120), (0, -250)), text("ISLANDS", 90, WHITE)]),
        obj("Subtitle", ids, components=[at(top, (960, 60), (0, -330)),
                                         text("Your pets live here and bring you coins", 44, INK, bold=False)]),
        rows, hand1, hand2])
    # --- Visit view ---
    fill = obj("Fill", ids, components=[stretch(), image(sprite="Sprites/UI/BarFill", sliced=True, raycast=False)])
    slider = obj("Slider", ids, components=[at((0.5, 0.5), (760, 56), (0, 40)),
                                            image(sprite="Sprites/UI/BarBack", sliced=True, raycast=False),
                                            {"type": "Slider", "fillRect": ref(fill), "interactable": False,
                                             "value": 0}], children=[fill])
    remaining = obj("Remaining", ids, components=[at((0.5, 0.5), (500, 110), (0, 130)), text("30:00", 84, WHITE)])
    coins = obj("CoinsText", ids, components=[at((0, 0.5), (340, 80), (320, -70), [0.5, 0.5]),
                                              text("0 Coins", 56, GOLD, "MiddleLeft")])
    claim = obj("ButtonClaim", ids, components=[at((1, 0.5), (340, 150), (-210, -90)), image([1, 1, 1, 0]),
                                                 {"type": "ButtonBase"}, pulse()], children=[
        obj("Model", ids, components=[stretch(), image(sprite="Sprites/UI/ButtonGreen", sliced=True, raycast=False)],
            children=[label(ids, "CLAIM", 60)])])
    effect = obj("EffectTut", ids, active=False, components=[
        at((1, 0.5), (480, 300), (-210, -90)), image([1, 0.92, 0.4, 0.75], "Sprites/UI/Glow", raycast=False),
        pulse("Shine", 1.2, 0.12)])
    hand3 = hand(ids, "HandTut3", at((1, 0.5), (150, 150), (-120, -220)))
    card = obj("EarnCard", ids, components=[at((0.5, 0), (980, 520), (0, 60), [0.5, 0]),
                                            image([1, 1, 1, 0.92], "Sprites/UI/PanelDark", sliced=True)], children=[
        obj("Caption", ids, components=[at((0.5, 1), (900, 70), (0, -50)), text("Next coins in", 48, GOLD)]),
        remaining, slider,
        obj("CoinIcon", ids, components=[at((0, 0.5), (96, 96), (90, -70)),
                                         image(sprite="Sprites/UI/Coin", aspect=True, raycast=False)]),
        coins, effect, claim, hand3])
    back = button(ids, "ButtonBack", at((0, 1), (280, 150), (40, -40), [0, 1]), "Sprites/UI/ButtonBlue", "BACK", 56)
    hint = obj("DragHint", ids, components=[at(top, (900, 70), (0, -260)),
                                            text("Drag to look around", 48, WHITE)])
    ok = button(ids, "ButtonOk", at((0.5, 0), (360, 150), (0, 70), [0.5, 0]), "Sprites/UI/ButtonGreen", "OK", 60)
    popup = obj("PopupTut", ids, active=False, components=[stretch(), image([0.04, 0.04, 0.1, 0.6])], children=[
        obj("Card", ids, components=[at((0.5, 0.5), (900, 640), (0, 0)),
                                     image(sprite="Sprites/UI/Panel", sliced=True)], children=[
            obj("Title", ids, components=[at((0.5, 1), (800, 120), (0, -50), [0.5, 1]), text("Well done!", 80, INK)]),
            obj("Body", ids, components=[at((0.5, 0.5), (780, 220), (0, 30)),
                                         text("Your island pays coins every 30 minutes. Come back and claim them!",
                                              50, INK, bold=False)]),
            ok])])
    visit = obj("VisitContent", ids, active=False, components=[stretch()], children=[hint, card, back, popup])
    # --- Always shown ---
    home = round_button(ids, "ButtonHome", at((1, 1), (160, 160), (-115, -115)), "Sprites/UI/ButtonRoundBlue",
                        "Sprites/UI/IconHome")
    counter = coin_counter(ids, at((1, 1), (320, 110), (-220, -115), [1, 0.5]))
    root = obj("AreaPanel", ids, components=[stretch()], children=[areas, visit, counter, home])
    root["components"].append({
        "type": "AreaPanel", "buttonHome": ref(home), "buttonBack": ref(back), "VisitContent": ref(visit),
        "AreasContent": ref(areas), "remainingText": ref(remaining), "coinsText": ref(coins),
        "remainingSlider": ref(slider), "buttonClaim": ref(claim), "popupTut": ref(popup), "handTut1": ref(hand1),
        "handTut2": ref(hand2), "handTut3": ref(hand3), "effectTut": ref(effect), "buttonTutOk": ref(ok)})
    return root


# Card values in walking order: around the two rows, left to right on top and back along the bottom.
DAILY_VALUES = [50, 20, 100, 30, 80, 200]
DAILY_PLACES = [(-290, 170), (0, 170), (290, 170), (290, -180), (0, -180), (-290, -180)]


def daily_card(ids, i):
    highlight = obj("Highlight", ids, active=False, components=[
        stretch((24, 24)), image([1.0, 0.84, 0.2, 0.9], "Sprites/UI/PanelWhite", sliced=True, raycast=False)])
    effect = obj("Effect", ids, active=False, components=[
        at((0.5, 0.5), (420, 420), (0, 20)), image([1, 0.95, 0.55, 0.8], "Sprites/UI/Glow", raycast=False),
        pulse("Shine", 1.0, 0.15)])
    value = obj("Value", ids, components=[at((0.5, 0), (240, 80), (0, 20), [0.5, 0]),
                                          text("+%d" % DAILY_VALUES[i], 60, INK)])
    card = obj("Card %d" % (i + 1), ids, components=[
        at((0.5, 0.5), (260, 320), DAILY_PLACES[i]), image(WHITE, "Sprites/UI/PanelWhite", sliced=True, raycast=False)],
        children=[effect, highlight,
                  obj("Day", ids, components=[at((0.5, 1), (240, 60), (0, -14), [0.5, 1]),
                                              text("GIFT %d" % (i + 1), 40, [0.45, 0.42, 0.55, 1])]),
                  obj("Coin", ids, components=[at((0.5, 0.5), (140, 140), (0, 16)),
                                               image(sprite="Sprites/UI/Coin", aspect=True, raycast=False)]),
                  value])
    card["components"].append({"type": "ItemDailyLogin", "highlight": ref(highlight), "value": DAILY_VALUES[i],
                               "valueText": ref(value), "colors": [WHITE, [1.0, 0.9, 0.45, 1.0]],
                               "effect": ref(effect)})
    return card


def daily_login_panel():
    ids = Ids()
    cards = [daily_card(ids, i) for i in range(len(DAILY_VALUES))]
    claim = button(ids, "ButtonClaim", at((0.5, 0), (380, 160), (-205, 70), [0.5, 0]), "Sprites/UI/ButtonGreen",
                   "CLAIM", 60)
    x2 = obj("ButtonClaimX2", ids, components=[at((0.5, 0), (380, 160), (205, 70), [0.5, 0]), image([1, 1, 1, 0]),
                                                {"type": "ButtonBase"}, pulse()], children=[
        obj("Model", ids, components=[stretch(), image(sprite="Sprites/UI/ButtonPurple", sliced=True, raycast=False)],
            children=[
                obj("Icon", ids, components=[at((0, 0.5), (96, 96), (70, 4)),
                                             image(sprite="Sprites/UI/IconVideo", aspect=True, raycast=False)]),
                # Clear of the icon on the left and of the button's right edge by a margin.
                obj("Label", ids, components=[stretch((-150, -16), (50, 6)), text("CLAIM x2", 40, WHITE)])])])
    card = obj("Card", ids, components=[at((0.5, 0.5), (980, 1280), (0, 0)),
                                        image(sprite="Sprites/UI/Panel", sliced=True)], children=[
        obj("Title", ids, components=[at((0.5, 1), (880, 130), (0, -50), [0.5, 1]), text("DAILY GIFT", 90, INK)]),
        obj("Subtitle", ids, components=[at((0.5, 1), (880, 70), (0, -180), [0.5, 1]),
                                         text("Stop the light on the best gift!", 48, INK, bold=False)]),
        obj("Cards", ids, components=[at((0.5, 0.5), (900, 720), (0, 10))], children=cards),
        claim, x2])
    root = obj("DailyLoginPanel", ids, components=[stretch()], children=[
        obj("Backdrop", ids, components=[stretch(), image([0.04, 0.04, 0.1, 0.72])]), card])
    root["components"].append({"type": "DailyLoginPanel", "listItems": [ref(c) for c in cards],
                               "btnClaim": ref(claim), "btnClaimX2": ref(x2)})
    return root


write("Prefabs/Islands/Islands.json", islands())
write("UI/ItemArea.json", item_area())
write("UI/AreaPanel.json", area_panel())
write("UI/DailyLoginPanel.json", daily_login_panel())
