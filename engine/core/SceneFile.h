// SceneFile: builds scene objects from scene and template files (JSON).
//
// A file is {"objects": [object, ...]}. An object:
//   {"id": 3, "name": "Cat", "tag": "Player", "layer": 8, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "Player", "enabled": true, "speed": 5, "target": {"ref": 7}}],
//    "children": [object, ...]}
// or a template instance, whose own values replace the template root's:
//   {"id": 9, "template": "Prefabs/Police/Police", "name": "Officer", "position": [...],
//    "overrides": [{"path": "Cone", "component": "FieldOfView", "fields": {"viewAngle": 90}}]}
// References name ids of the same file ({"ref": 9}, or {"ref": 9, "path": "Cone"} for a child).
// A template file holds exactly one root object.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class Runtime;
class Scene;
class SceneObject;
class Template;
class Transform;

namespace SceneFile {
// Fills a scene; on a bad file logs one error line (file, object, field), leaves nothing behind
// and returns false. Creation and enable of the new active objects run before it returns.
bool LoadScene(Runtime& runtime, Scene& scene, const nlohmann::json& doc, const std::string& file);
// Copies a template under a parent (nullptr: a root of `scene`). nullptr with one error line on failure.
SceneObject* Instantiate(Runtime& runtime, const Template& tpl, Scene* scene, Transform* parent);
}  // namespace SceneFile

}  // namespace engine
