"""The pets' and trails' looks: one model template per pet (the cat's skins, the caged pets and the
shop's preview all show these) and one particle template per trail, from assets/PetData.json.

Each look is the same small cat built from primitives, told apart by its two colours and its
pattern; eyes, inner ears and a tail tip keep it readable from the play camera above and at the
size of a shop card."""
import json
import os

from prefab_common import obj

LOOK_PATH = "Prefabs/Pet/Looks/Pet_%02d"
TRAIL_PATH = "Prefabs/Trails/Trail_%d"

# By trail id, matching the trail icons: sparkles, hearts, bubbles, leaves, fire, rainbow, notes, snow.
TRAILS = [
    {"name": "Sparkles", "startColor": "#fff6b0", "endColor": "#ffd84a00", "startSize": 0.12, "endSizeScale": 0.1,
     "startLifetime": 0.45, "startSpeed": 0.6, "emissionRate": 34, "gravity": 0.0},
    {"name": "Hearts", "startColor": "#ff5c8a", "endColor": "#ff9ab500", "startSize": 0.2, "endSizeScale": 0.6,
     "startLifetime": 0.8, "startSpeed": 0.25, "emissionRate": 14, "gravity": -0.08},
    {"name": "Bubbles", "startColor": "#c8f1ffd0", "endColor": "#7fd6ff00", "startSize": 0.2, "endSizeScale": 1.4,
     "startLifetime": 0.9, "startSpeed": 0.2, "emissionRate": 16, "gravity": -0.06},
    {"name": "Leaves", "startColor": "#6cc04a", "endColor": "#3d8b2a00", "startSize": 0.17, "endSizeScale": 0.7,
     "startLifetime": 0.8, "startSpeed": 0.5, "emissionRate": 18, "gravity": 0.12},
    {"name": "Fire", "startColor": "#ffb347", "endColor": "#ff3b1f00", "startSize": 0.24, "endSizeScale": 0.15,
     "startLifetime": 0.5, "startSpeed": 0.4, "emissionRate": 40, "gravity": -0.15},
    {"name": "Rainbow", "startColor": "#ff4a4a", "endColor": "#6a5cff00", "startSize": 0.2, "endSizeScale": 0.8,
     "startLifetime": 0.9, "startSpeed": 0.1, "emissionRate": 40, "gravity": 0.0},
    {"name": "Notes", "startColor": "#9b6bff", "endColor": "#5b8cff00", "startSize": 0.18, "endSizeScale": 0.8,
     "startLifetime": 0.8, "startSpeed": 0.3, "emissionRate": 12, "gravity": -0.1},
    {"name": "Snow", "startColor": "#ffffff", "endColor": "#cfe8ff00", "startSize": 0.14, "endSizeScale": 0.8,
     "startLifetime": 1.0, "startSpeed": 0.3, "emissionRate": 22, "gravity": 0.04},
]

EYE = "#1d1b22"
INNER_EAR = "#f29aa8"


def part(name, mesh, colour, position, scale, rotation=None):
    return obj(name, position=position, scale=scale, rotation=rotation,
               components=[{"type": "MeshRenderer", "mesh": mesh, "color": colour}])


def look_parts(look):
    main = look["material"]["mainColor"]
    second = look["material"]["secondColor"]
    pattern = look["material"]["pattern"]
    parts = [
        part("Body", "Sphere", main, [0, 0.3, 0], [0.45, 0.36, 0.62]),
        part("Head", "Sphere", main, [0, 0.52, 0.3], [0.34, 0.32, 0.32]),
        part("EarL", "Cone", main, [-0.09, 0.7, 0.3], [0.1, 0.14, 0.1], [0, 0, 12]),
        part("EarR", "Cone", main, [0.09, 0.7, 0.3], [0.1, 0.14, 0.1], [0, 0, -12]),
        part("InnerEarL", "Cone", INNER_EAR, [-0.09, 0.69, 0.33], [0.06, 0.1, 0.04], [0, 0, 12]),
        part("InnerEarR", "Cone", INNER_EAR, [0.09, 0.69, 0.33], [0.06, 0.1, 0.04], [0, 0, -12]),
        part("EyeL", "Sphere", EYE, [-0.07, 0.56, 0.44], [0.05, 0.06, 0.03]),
        part("EyeR", "Sphere", EYE, [0.07, 0.56, 0.44], [0.05, 0.06, 0.03]),
        part("Nose", "Sphere", "#f29aa8", [0, 0.5, 0.46], [0.05, 0.04, 0.04]),
        part("Tail", "Cylinder", main, [0, 0.42, -0.36], [0.06, 0.16, 0.06], [-35, 0, 0]),
        part("TailTip", "Sphere", second, [0, 0.55, -0.46], [0.08, 0.08, 0.08]),
    ]
    if pattern == "stripes":
        # Across the back and the crown, where the camera above sees them.
        for i, z in enumerate((-0.2, -0.06, 0.08)):
            parts.append(part("Stripe%d" % i, "Box", second, [0, 0.47, z], [0.32, 0.05, 0.06]))
        parts.append(part("CrownStripe", "Box", second, [0, 0.67, 0.28], [0.05, 0.02, 0.14]))
    elif pattern == "patches":
        parts.append(part("PatchA", "Sphere", second, [0.12, 0.42, -0.08], [0.22, 0.16, 0.26]))
        parts.append(part("PatchB", "Sphere", second, [-0.1, 0.62, 0.3], [0.16, 0.12, 0.14]))
        parts.append(part("PatchC", "Sphere", second, [-0.13, 0.4, 0.12], [0.14, 0.12, 0.16]))
    elif pattern == "socks":
        for i, (x, z) in enumerate(((-0.13, 0.2), (0.13, 0.2), (-0.13, -0.2), (0.13, -0.2))):
            parts.append(part("Sock%d" % i, "Sphere", second, [x, 0.06, z], [0.12, 0.12, 0.12]))
        parts.append(part("Muzzle", "Sphere", second, [0, 0.47, 0.42], [0.16, 0.1, 0.08]))
    else:
        parts.append(part("Belly", "Sphere", second, [0, 0.2, 0.05], [0.3, 0.2, 0.4]))
        parts.append(part("Muzzle", "Sphere", second, [0, 0.47, 0.42], [0.16, 0.1, 0.08]))
    return parts


def look_template(look):
    return obj("Look", children=look_parts(look))


def trail_template(i):
    t = TRAILS[i]
    return obj("Trail " + t["name"], components=[{
        "type": "ParticleSystem", "loop": True, "playOnAwake": True, "emissionRate": t["emissionRate"],
        "startLifetime": t["startLifetime"], "startSpeed": t["startSpeed"], "startSize": t["startSize"],
        "endSizeScale": t["endSizeScale"], "startColor": t["startColor"], "endColor": t["endColor"],
        "gravity": t["gravity"], "shapeAngle": 180, "shapeRadius": 0.1, "randomSeed": i + 1}])


def skin_objects(ids, pets, prefix, size, first_active):
    """One object per pet with its animator, holding its look at `size`."""
    out = []
    for i in range(len(pets)):
        model = {"name": "Model", "template": LOOK_PATH % i}
        if size != 1.0:
            model["scale"] = [size, size, size]
        out.append(obj("%s %d" % (prefix, i), ids, active=(i == 0 and first_active),
                       components=[{"type": "Animator"}], children=[model]))
    return out


def trail_objects(ids, position):
    out = []
    for i in range(len(TRAILS)):
        o = obj("Trail %d" % i, ids, active=False, position=position)
        o["template"] = TRAIL_PATH % i
        out.append(o)
    return out


def write_looks(assets, pets):
    def write(path, root):
        full = os.path.join(assets, path + ".json")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            json.dump({"objects": [root]}, f, indent=1)
            f.write("\n")
    for i, look in enumerate(pets):
        write(LOOK_PATH % i, look_template(look))
    for i in range(len(TRAILS)):
        write(TRAIL_PATH % i, trail_template(i))
