#!/usr/bin/env python3
"""Writes the connect puzzle's templates from flat-coloured primitives: the tile (one template for every
piece, its four line drawings and the start and target plates), the filler cell, the two dogs and the
puzzle content (camera, board parent, confetti, dogs) under assets/Prefabs/DogConnect, and the puzzle
screen assets/UI/UIDogConnect.json. Run from the repository: python3 tools/puzzleprefabs/gen_puzzle_prefabs.py ."""
import json
import math
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."
ASSETS = os.path.join(ROOT, "assets")
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "prefabgen"))
from prefab_common import Ids, obj  # noqa: E402  (the template generators share their object helpers)

# Layer 2 is "Ignore Raycast": the dogs stand on tiles and must not take the taps meant for them.
L_IGNORE_RAYCAST = 2

# The board's distance between cell centres (the level records use the same).
CELL = 0.6
TILE = 0.56
HALF = TILE / 2

# Palette: cream tiles with a warm rim and a deep teal line read at a glance on a small screen; the
# start plate green, the target plate pink; fillers are grass with a shrub, plainly not tiles.
TILE_RIM = "#b9925e"
TILE_TOP = "#f7ecd4"
LINE = "#1f6f78"
LINE_CAP = "#164f56"
START_TOP = "#8fdc86"
TARGET_TOP = "#ffb3c1"
GRASS = "#5f9e5a"
SHRUB = "#3f7f43"
TABLE = "#7fb77a"
SKY = "#cfeee6"


def renderer(mesh, colour, unlit=False):
    r = {"type": "MeshRenderer", "mesh": mesh, "color": colour}
    if unlit:
        r["unlit"] = True
    return r


def part(name, mesh, colour, position, scale, rotation=None, ids=None):
    return obj(name, ids=ids, position=position, scale=scale, rotation=rotation, components=[renderer(mesh, colour)])


def ref(o):
    return {"ref": o["id"]}


def write(path, root):
    full = os.path.join(ASSETS, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump({"objects": [root]}, f, indent=1)
        f.write("\n")
    print("wrote", full)


# --- Tiles ---

LINE_W = 0.15
LINE_Y = 0.025
LINE_H = 0.02


def bar(name, x0, z0, x1, z1, y=LINE_Y, colour=LINE, width=LINE_W):
    """A flat bar of the line from (x0, z0) to (x1, z1) on the tile's top."""
    dx, dz = x1 - x0, z1 - z0
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    return part(name, "Box", colour, [(x0 + x1) / 2, y, (z0 + z1) / 2], [width, LINE_H, length], [0, round(yaw, 3), 0])


def cap(name, x, z, radius=LINE_W / 2, y=LINE_Y, colour=LINE):
    return part(name, "Cylinder", colour, [x, y, z], [radius * 2, LINE_H / 2, radius * 2])


def source_line(ids):
    # From the centre to the north edge, with a round end and a darker hub where the dog stands.
    return obj("Source", ids, active=False, children=[
        bar("Bar", 0, 0, 0, HALF), cap("End", 0, 0, 0.11), cap("Hub", 0, 0, 0.06, LINE_Y + 0.004, LINE_CAP)])


def straight_line(ids):
    return obj("Straigh", ids, active=False, children=[bar("Bar", 0, -HALF, 0, HALF)])


def cross_line(ids):
    # The east-west bar is a little bridge over the north-south one, so the crossing reads as two lines.
    return obj("Cross", ids, active=False, children=[
        bar("NorthSouth", 0, -HALF, 0, HALF),
        bar("BridgeEdge", -HALF, 0, HALF, 0, LINE_Y + 0.012, TILE_TOP, LINE_W + 0.07),
        bar("EastWest", -HALF, 0, HALF, 0, LINE_Y + 0.02)])


def curve_line(ids):
    # A quarter circle from the north edge's middle to the east edge's middle, about the north-east corner.
    cx, cz, r = HALF, HALF, HALF
    segments = 7
    parts = []
    points = []
    for i in range(segments + 1):
        a = math.radians(180 + 90 * i / segments)
        points.append((cx + r * math.cos(a), cz + r * math.sin(a)))
    for i in range(segments):
        (x0, z0), (x1, z1) = points[i], points[i + 1]
        # A touch longer than the chord, so the bars overlap at the joints.
        mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
        ex, ez = (x1 - x0) * 0.6, (z1 - z0) * 0.6
        parts.append(bar("Arc%d" % i, mx - ex, mz - ez, mx + ex, mz + ez))
    return obj("Curve", ids, active=False, children=parts)


def tile():
    ids = Ids()
    root = obj("Tile", ids)
    lines = [source_line(ids), straight_line(ids), cross_line(ids), curve_line(ids)]
    start = obj("Start", ids, active=False, children=[part("Plate", "Box", START_TOP, [0, 0.006, 0], [TILE - 0.08, 0.012, TILE - 0.08])])
    target = obj("Target", ids, active=False, children=[part("Plate", "Box", TARGET_TOP, [0, 0.006, 0], [TILE - 0.08, 0.012, TILE - 0.08])])
    model = obj("Model", children=[
        part("Rim", "Box", TILE_RIM, [0, -0.05, 0], [TILE, 0.1, TILE]),
        part("Top", "Box", TILE_TOP, [0, 0.0, 0], [TILE - 0.05, 0.01, TILE - 0.05]),
    ])
    root["children"] = [model, start, target] + lines
    root["components"] = [
        {"type": "BoxCollider", "center": [0, -0.04, 0], "size": [CELL - 0.02, 0.14, CELL - 0.02]},
        {"type": "BaseGrid", "lines": [ref(l) for l in lines], "target": ref(target), "start": ref(start)},
    ]
    return root


def filler():
    return obj("Filler", children=[
        part("Grass", "Box", GRASS, [0, -0.06, 0], [TILE, 0.06, TILE]),
        part("Shrub", "Sphere", SHRUB, [0.06, 0.0, -0.05], [0.22, 0.14, 0.2]),
        part("ShrubSmall", "Sphere", "#4e9152", [-0.1, -0.01, 0.09], [0.14, 0.1, 0.13]),
    ])


# --- Dogs ---

def dog_model(main, second, ear):
    s = 1.1
    return obj("Model", children=[
        part("Body", "Sphere", main, [0, 0.17 * s, -0.02], [0.22 * s, 0.2 * s, 0.36 * s]),
        part("Chest", "Sphere", second, [0, 0.16 * s, 0.1 * s], [0.17 * s, 0.16 * s, 0.14 * s]),
        part("Head", "Sphere", main, [0, 0.33 * s, 0.17 * s], [0.2 * s, 0.19 * s, 0.2 * s]),
        part("Snout", "Sphere", second, [0, 0.3 * s, 0.27 * s], [0.11 * s, 0.09 * s, 0.12 * s]),
        part("Nose", "Sphere", "#2b2b2b", [0, 0.32 * s, 0.33 * s], [0.05 * s, 0.04 * s, 0.04 * s]),
        part("EarL", "Sphere", ear, [-0.1 * s, 0.31 * s, 0.15 * s], [0.06 * s, 0.16 * s, 0.1 * s], [0, 0, 18]),
        part("EarR", "Sphere", ear, [0.1 * s, 0.31 * s, 0.15 * s], [0.06 * s, 0.16 * s, 0.1 * s], [0, 0, -18]),
        part("EyeL", "Sphere", "#1b1b1b", [-0.05 * s, 0.37 * s, 0.25 * s], [0.03 * s, 0.03 * s, 0.02 * s]),
        part("EyeR", "Sphere", "#1b1b1b", [0.05 * s, 0.37 * s, 0.25 * s], [0.03 * s, 0.03 * s, 0.02 * s]),
        part("Tail", "Cylinder", main, [0, 0.26 * s, -0.2 * s], [0.04 * s, 0.09 * s, 0.04 * s], [-40, 0, 0]),
        part("LegFL", "Cylinder", main, [-0.07 * s, 0.04 * s, 0.09 * s], [0.06 * s, 0.05 * s, 0.06 * s]),
        part("LegFR", "Cylinder", main, [0.07 * s, 0.04 * s, 0.09 * s], [0.06 * s, 0.05 * s, 0.06 * s]),
        part("LegBL", "Cylinder", main, [-0.07 * s, 0.04 * s, -0.12 * s], [0.06 * s, 0.05 * s, 0.06 * s]),
        part("LegBR", "Cylinder", main, [0.07 * s, 0.04 * s, -0.12 * s], [0.06 * s, 0.05 * s, 0.06 * s]),
        part("Shadow", "Cylinder", "#00000038", [0, 0.002, 0], [0.34, 0.001, 0.42]),
    ])


def dog_source():
    ids = Ids()
    root = obj("DogSource", ids, layer=L_IGNORE_RAYCAST)
    root["children"] = [dog_model("#c9803f", "#f3d9b1", "#7a4a22")]
    root["components"] = [
        {"type": "Animator"},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "freezeRotation": True},
        {"type": "SphereCollider", "center": [0, 0.15, 0], "radius": 0.14, "isTrigger": True},
        {"type": "DogSource", "anim": ref(root)},
    ]
    return root


def dog_target():
    ids = Ids()
    root = obj("DogTarget", ids, tag="PetRescue", layer=L_IGNORE_RAYCAST)
    root["children"] = [dog_model("#f4f1ea", "#ffffff", "#6b5a4a"),
                        obj("Collar", children=[part("Band", "Cylinder", "#e53950", [0, 0.24, 0.14], [0.15, 0.02, 0.15])])]
    root["components"] = [
        {"type": "Animator"},
        {"type": "SphereCollider", "center": [0, 0.15, 0], "radius": 0.14},
        {"type": "DogTarget", "anim": ref(root), "speed": 2},
    ]
    return root


def content():
    ids = Ids()
    root = obj("DogConnect", ids)
    # Seen from high above and a little from the front, so the dogs read as dogs; the field of
    # view follows the board's width.
    camera = obj("PuzzleCamera", ids, position=[0, 4.3, -0.8], rotation=[80, 0, 0], components=[
        {"type": "Camera", "fieldOfView": 65, "backgroundColor": SKY, "depth": 1}])
    grid = obj("Grid", ids)
    table = obj("Table", ids, children=[part("Ground", "Box", TABLE, [0, -0.2, 0], [60, 0.2, 60])])
    effect = obj("Effect", ids, position=[0, 0.6, 0], components=[{
        "type": "ParticleSystem", "loop": False, "playOnAwake": False, "duration": 0.3, "burstCount": 90,
        "maxParticles": 160, "startLifetime": 1.4, "startSpeed": 3.2, "startSize": 0.09, "endSizeScale": 0.6,
        "startColor": "#ffd84a", "endColor": "#ff6f91c0", "gravity": 3.5, "shapeAngle": 50, "shapeRadius": 0.3,
        "randomSeed": 7}])
    runner = obj("DogSource", ids)
    runner["template"] = "Prefabs/DogConnect/DogSource"
    waiting = obj("DogTarget", ids, position=[0.6, 0, 0])
    waiting["template"] = "Prefabs/DogConnect/DogTarget"
    holder = obj("Content", ids, active=False, children=[camera, table, grid, effect, runner, waiting])
    root["children"] = [holder]
    root["components"] = [{
        "type": "DogConnectManager", "gridTemplate": "Prefabs/DogConnect/Tile",
        "emptyTemplate": "Prefabs/DogConnect/Filler", "effect": ref(effect), "contentDC": ref(holder),
        "cam": ref(camera), "transGrid": ref(grid), "dogSource": ref(runner), "dogTarget": ref(waiting)}]
    return root


# --- The puzzle screen ---

INK = [0.231, 0.2, 0.333, 1.0]
BODY = [0.169, 0.176, 0.259, 1.0]
WHITE = [1, 1, 1, 1]


def rect(anchor_min, anchor_max, size, pos, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def image(sprite=None, colour=WHITE, sliced=False, raycast=True, preserve=False):
    i = {"type": "Image", "color": colour}
    if sprite:
        i["sprite"] = sprite
    if sliced:
        i["imageType"] = "Sliced"
    if preserve:
        i["preserveAspect"] = True
    if not raycast:
        i["raycastTarget"] = False
    return i


def text(value, size, colour, style="Bold", align="MiddleCenter", best_fit=None):
    t = {"type": "Text", "text": value, "fontSize": size, "color": colour, "alignment": align, "raycastTarget": False}
    if style:
        t["fontStyle"] = style
    if best_fit:
        t["bestFit"] = True
        t["minSize"], t["maxSize"] = best_fit
    return t


def button(ids, name, sprite, size, pos, label, label_colour, icon=None, anchor=(0.5, 0), icon_colour=WHITE,
           label_size=60, active=None):
    children = []
    inset = 0
    if icon:
        children.append(obj("Icon", ids, components=[rect((0, 0.5), (0, 0.5), (85, 85), (size[0] * 0.15, 4)),
                                                     image(icon, icon_colour, raycast=False, preserve=True)]))
        inset = size[0] * 0.24
    if label:
        children.append(obj("Label", ids, components=[rect((0, 0), (1, 1), (-inset - 30, -16), (inset / 2, 6)),
                                                      text(label, label_size, label_colour)]))
    return obj(name, ids, active=active, components=[rect(anchor, anchor, size, pos), image(sprite, sliced=True),
                                                     {"type": "ButtonBase"}], children=children)


def ui_dog_connect():
    ids = Ids()
    root = obj("UIDogConnect", ids)

    # Play controls: back at the top left, the title beside it, skip at the bottom. Nothing else takes
    # the pointer, so taps between them reach the tiles.
    back = button(ids, "ButtonBack", "Sprites/UI/ButtonRoundWhite", (170, 170), (120, -150), None, INK,
                  anchor=(0, 1))
    back["children"] = [obj("Icon", ids, components=[rect((0.5, 0.5), (0.5, 0.5), (96, 96), (0, 4)),
                                                     image("Sprites/UI/IconClose", INK, raycast=False, preserve=True)])]
    title = obj("Title", ids, components=[rect((0, 1), (1, 1), (-460, 120), (0, -150), (0.5, 0.5)),
                                          text("CONNECT", 84, INK, best_fit=(48, 84))])
    hint = obj("Hint", ids, components=[rect((0, 1), (1, 1), (-120, 80), (0, -270), (0.5, 0.5)),
                                        text("Tap the tiles to join the two dogs", 48, BODY, style=None,
                                             best_fit=(30, 48))])
    skip = button(ids, "ButtonSkipLevel", "Sprites/UI/ButtonYellow", (560, 160), (0, 150), "SKIP", INK,
                  icon="Sprites/UI/IconVideo", icon_colour=INK, label_size=62)
    ingame = obj("IngamePanel", ids, components=[stretch()], children=[back, title, hint, skip])

    # The win panel: a dimmed screen, a card, the coin counter and the two choices.
    value = obj("Value", ids, components=[rect((0, 0), (1, 1), (-110, 0), (40, 0)),
                                          text("0", 56, WHITE, align="MiddleLeft")])
    coins = obj("Coins", ids, components=[rect((0.5, 0), (0.5, 0), (320, 110), (0, 480)),
                                          image("Sprites/UI/PanelDark", [1, 1, 1, 0.9], sliced=True, raycast=False),
                                          {"type": "CurencyInfo", "valueText": ref(value)}],
                children=[obj("Icon", ids, components=[rect((0, 0.5), (0, 0.5), (96, 96), (50, 0)),
                                                       image("Sprites/UI/Coin", raycast=False, preserve=True)]), value])
    x5 = button(ids, "ButtonX5Reward", "Sprites/UI/ButtonYellow", (640, 170), (0, 320), "+100 COINS", INK,
                icon="Sprites/UI/IconVideo", icon_colour=INK, label_size=58)
    nxt = button(ids, "ButtonNextLevel", "Sprites/UI/ButtonGreen", (640, 170), (0, 130), "NEXT   +20", WHITE,
                 icon="Sprites/UI/Coin", label_size=62)
    card = obj("Card", ids, components=[rect((0.5, 0.5), (0.5, 0.5), (900, 860), (0, -20)),
                                        image("Sprites/UI/Panel", sliced=True)], children=[
        obj("Title", ids, components=[rect((0, 1), (1, 1), (-80, 130), (0, -60), (0.5, 1)),
                                      text("Connected!", 90, INK, best_fit=(52, 90))]),
        obj("Caption", ids, components=[rect((0, 1), (1, 1), (-100, 120), (0, -200), (0.5, 1)),
                                        text("The dogs found each other", 50, BODY, style=None, best_fit=(32, 50))]),
        coins, x5, nxt])
    win = obj("WinPanel", ids, active=False, components=[stretch()], children=[
        obj("Backdrop", ids, components=[stretch(), image(colour=[0.04, 0.04, 0.1, 0.6])]), card])

    # The notice: a locked level or all levels done; OK leaves the mode.
    content_noti = obj("ContentNoti", ids, components=[rect((0, 0.5), (1, 0.5), (-120, 300), (0, 60)),
                                                       text("", 56, BODY, style=None, best_fit=(34, 56))])
    ok = button(ids, "ButtonOkNoti", "Sprites/UI/ButtonGreen", (440, 160), (0, 120), "OK", WHITE, label_size=64)
    notify = obj("NotifyPanel", ids, active=False, components=[stretch()], children=[
        obj("Backdrop", ids, components=[stretch(), image(colour=[0.04, 0.04, 0.1, 0.6])]),
        obj("Card", ids, components=[rect((0.5, 0.5), (0.5, 0.5), (880, 640), (0, 0)),
                                     image("Sprites/UI/Panel", sliced=True)], children=[
            obj("Title", ids, components=[rect((0, 1), (1, 1), (-80, 120), (0, -50), (0.5, 1)),
                                          text("Connect", 80, INK, best_fit=(48, 80))]),
            content_noti, ok])])

    def btn(o):
        return ref(o)

    root["components"] = [stretch(), {
        "type": "UIDogConnect", "physicBackEnable": True, "winPanel": ref(win), "ingamePanel": ref(ingame),
        "NotifyPanel": ref(notify), "contentNoti": ref(content_noti), "buttonBack": btn(back),
        "buttonSkipLevel": btn(skip), "buttonX5Reward": btn(x5), "buttonNextLevel": btn(nxt), "buttonOkNoti": btn(ok)}]
    root["children"] = [ingame, win, notify]
    return root


write("Prefabs/DogConnect/Tile", tile())
write("Prefabs/DogConnect/Filler", filler())
write("Prefabs/DogConnect/DogSource", dog_source())
write("Prefabs/DogConnect/DogTarget", dog_target())
write("Prefabs/DogConnect/DogConnect", content())
write("UI/UIDogConnect", ui_dog_connect())
