"""Object helpers shared by the template generators: ids and scene-object records."""


class Ids:
    def __init__(self):
        self.n = 0

    def __call__(self):
        self.n += 1
        return self.n


def obj(name, ids=None, children=None, components=None, **kw):
    o = {}
    if ids is not None:
        o["id"] = ids()
    o["name"] = name
    for k in ("tag", "layer", "active", "position", "rotation", "scale"):
        if k in kw and kw[k] is not None:
            o[k] = kw[k]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


# A soft round shadow on the floor under a character or an item: a flat quad that fades out from
# its middle (Textures/Props/BlobShadow.png, written by gen_hazard_prefabs.py).
BLOB_SHADOW_TEXTURE = "Textures/Props/BlobShadow.png"


def blob_shadow(radius, y=0.012, strength=0.42, name="Shadow"):
    v = [[-radius, y, -radius], [-radius, y, radius], [radius, y, radius], [radius, y, -radius]]
    mesh = {"name": "BlobShadow", "vertices": v, "uvs": [[0, 0], [0, 1], [1, 1], [1, 0]],
            "triangles": [0, 1, 2, 0, 2, 3]}
    alpha = "%02x" % max(0, min(255, int(round(strength * 255))))
    return obj(name, components=[{"type": "MeshRenderer", "mesh": mesh, "color": "#000000" + alpha,
                                  "unlit": True, "texture": BLOB_SHADOW_TEXTURE}])
