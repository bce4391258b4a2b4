#!/usr/bin/env python3
"""Writes the settings screen (assets/UI/SettingsPanel.json): a card of rows, each a caption and its
buttons, the keyboard's keys and the close buttons. The screen's code finds its parts by these names
(Window/Rows/<Row>/Minus|Plus|Toggle|Value, Window/Rows/Keys/<Key>, Window/ButtonClose|ButtonDone).
Run from anywhere: python3 tools/prefabgen/gen_settings_panel.py ."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from prefab_common import Ids, obj  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."
ASSETS = os.path.join(ROOT, "assets")

INK = [0.231, 0.2, 0.333, 1.0]
WHITE = [1, 1, 1, 1]

# (object name, caption, kind): "steps" rows have minus and plus buttons round their value, "choice"
# rows one button that shows the value and moves to the next.
ROWS = [
    ("MusicVolume", "Music", "steps"),
    ("EffectsVolume", "Effects", "steps"),
    ("Vibration", "Vibration", "choice"),
    ("GameSpeed", "Game speed", "choice"),
    ("StickSensitivity", "Stick sensitivity", "choice"),
    ("FixedStick", "Fixed stick", "choice"),
    ("TextSize", "Text size", "choice"),
    ("ReducedMotion", "Reduced motion", "choice"),
    ("ContrastCones", "High-contrast cones", "choice"),
]
KEYS = ["Up", "Down", "Left", "Right", "Back"]

CARD = (1000, 1800)
ROW_HEIGHT = 120
ROW_PITCH = 128
ROWS_TOP = -190


def rect(amin, amax, pivot, size, pos):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch(inset=(0, 0), pos=(0, 0)):
    return rect([0, 0], [1, 1], [0.5, 0.5], inset, pos)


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


def text(value, size, colour=INK, align="MiddleCenter", bold=True):
    c = {"type": "Text", "text": value, "fontSize": size, "color": colour, "alignment": align,
         "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    return c


def button(ids, name, place, sprite, caption, size, colour=WHITE, inset=(-20, -12)):
    return obj(name, ids, components=[place, image(sprite=sprite, sliced=True), {"type": "ButtonBase"}],
               children=[obj("Label", ids, components=[stretch(inset, (0, 4)), text(caption, size, colour)])])


def row(ids, index, name, caption, kind):
    y = ROWS_TOP - index * ROW_PITCH
    # Caption on the left, the buttons on the right, side by side with a gap (no two overlap).
    right = CARD[0] - 60 - 24  # the rows stand 30 in from each side of the card
    caption_width = 440 if kind == "steps" else 500
    kids = [obj("Caption", ids, components=[rect([0, 0], [0, 1], [0, 0.5], (caption_width, 0), (30, 0)),
                                           text(caption, 44, align="MiddleLeft")])]
    if kind == "steps":
        kids.append(button(ids, "Minus", rect([0, 0.5], [0, 0.5], [0.5, 0.5], (112, 112), (right - 336, 0)),
                           "Sprites/UI/ButtonRoundBlue", "-", 60))
        kids.append(button(ids, "Plus", rect([0, 0.5], [0, 0.5], [0.5, 0.5], (112, 112), (right - 56, 0)),
                           "Sprites/UI/ButtonRoundBlue", "+", 60))
        kids.append(obj("Value", ids, components=[rect([0, 0.5], [0, 0.5], [0.5, 0.5], (164, 100), (right - 196, 0)),
                                                 text("100 %", 40)]))
    else:
        # The button and, over it, the value it shows (a sibling, so the screen finds every value alike).
        place = rect([0, 0.5], [0, 0.5], [0.5, 0.5], (320, 112), (right - 160, 0))
        kids.append(obj("Toggle", ids, components=[place, image(sprite="Sprites/UI/ButtonBlue", sliced=True),
                                                   {"type": "ButtonBase"}]))
        kids.append(obj("Value", ids, components=[rect([0, 0.5], [0, 0.5], [0.5, 0.5], (290, 90), (right - 160, 4)),
                                                 text("", 42, WHITE)]))
    return obj(name, ids, components=[rect([0, 1], [1, 1], [0.5, 1], (0, ROW_HEIGHT), (0, y)),
                                      image([0.93, 0.92, 0.97, 1.0], "Sprites/UI/PanelWhite", sliced=True,
                                            raycast=False)],
               children=kids)


def keys_row(ids):
    y = ROWS_TOP - len(ROWS) * ROW_PITCH
    kids = [obj("Caption", ids, components=[rect([0, 1], [1, 1], [0.5, 1], (-80, 60), (0, -6)),
                                           text("Keys (press a button, then a key)", 40, align="MiddleLeft")])]
    width, gap = 166, 10
    total = len(KEYS) * width + (len(KEYS) - 1) * gap
    for i, key in enumerate(KEYS):
        x = -total / 2 + width / 2 + i * (width + gap)
        kids.append(button(ids, key, rect([0.5, 0], [0.5, 0], [0.5, 0], (width, 130), (x, 14)),
                           "Sprites/UI/ButtonPurple", key, 40, inset=(-26, -16)))
    return obj("Keys", ids, components=[rect([0, 1], [1, 1], [0.5, 1], (0, 214), (0, y)),
                                        image([0.93, 0.92, 0.97, 1.0], "Sprites/UI/PanelWhite", sliced=True,
                                              raycast=False)],
               children=kids)


def settings_panel():
    ids = Ids()
    rows = [row(ids, i, *r) for i, r in enumerate(ROWS)] + [keys_row(ids)]
    rows_box = obj("Rows", ids, components=[rect([0, 0], [1, 1], [0.5, 0.5], (-60, 0), (0, 0))], children=rows)
    title = obj("Title", ids, components=[rect([0, 1], [1, 1], [0.5, 1], (-280, 120), (0, -40)),
                                         text("Settings", 80)])
    close = obj("ButtonClose", ids, components=[
        rect([1, 1], [1, 1], [0.5, 0.5], (120, 120), (-90, -90)),
        image(sprite="Sprites/UI/ButtonRoundGrey", aspect=True), {"type": "ButtonBase"}], children=[
        obj("Icon", ids, components=[rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (64, 64), (0, 3)),
                                     image(sprite="Sprites/UI/IconClose", aspect=True, raycast=False)])])
    done = button(ids, "ButtonDone", rect([0.5, 0], [0.5, 0], [0.5, 0], (420, 140), (0, 40)),
                  "Sprites/UI/ButtonGreen", "Done", 60)
    window = obj("Window", ids, components=[rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], CARD, (0, 0)),
                                            image(sprite="Sprites/UI/Panel", sliced=True)],
                 children=[title, rows_box, done, close])
    backdrop = obj("Backdrop", ids, components=[stretch(), image([0.04, 0.04, 0.1, 0.72])])
    return obj("SettingsPanel", ids, components=[stretch(), {"type": "SettingsPanel"}],
               children=[backdrop, window])


def write(path, root):
    full = os.path.join(ASSETS, path)
    with open(full, "w") as f:
        json.dump({"objects": [root]}, f, indent=1)
        f.write("\n")
    print("wrote", full)


write("UI/SettingsPanel.json", settings_panel())
