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
