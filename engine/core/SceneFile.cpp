// SceneFile: the loader: objects first, then references, then the creation hooks.
#include "engine/core/SceneFile.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/LoadContext.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"
#include "engine/core/RegistryBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

namespace engine::SceneFile {

namespace {

// Turns a parsed JSON scene or template document into dormant objects, and either finishes the
// whole set or destroys it. LoadScene and Instantiate each set up one Builder and one outer
// LoadContext; Build then recurses through children and, by way of BuildInstance and
// BuildTemplate, through nested templates. Work deferred in a context runs once that document's
// objects exist. A LoadError raised at any depth unwinds to the entry point, which passes the
// Builder's list of created objects to Discard. LoadScene releases its roots at the end, while
// Instantiate returns its root unreleased.
constexpr std::string_view kObjectKeys[] = {"id",         "name",     "tag",      "layer",
                                            "active",     "position", "rotation", "scale",
                                            "components", "children", "template", "overrides"};

// An object's values by key, found in one pass over its keys (a level has thousands of objects,
// and looking each known key up in turn was a good part of a load).
enum Key {
  // The order must match kObjectKeys, because a key's position in that table is used directly as
  // the index here: "tag" is at position 2, which is kTag.
  kId,
  kName,
  kTag,
  kLayer,
  kActive,
  kPosition,
  kRotation,
  kScale,
  kComponents,
  kChildren,
  kTemplate,
  kOverrides,
  kKeyCount
};
// A null entry means the key was absent; a key written with a JSON null still has a pointer. The
// pointers lead into the document, so they hold only while it lives.
struct ObjectValues {
  const json* at[kKeyCount] = {};
  const json* operator[](Key k) const { return at[k]; }
};

class Builder {
 public:
  explicit Builder(Runtime& runtime) : runtime_(runtime) {}

  // Relies on Fail not returning: the code after each check uses the value unguarded.
  SceneObject& Build(const json& o, Scene* scene, Transform* parent, LoadContext& ctx) {
    if (!o.is_object()) ctx.Fail("expected an object {...}");
    ObjectValues v;
    const std::string* unknown = nullptr;
    for (auto it = o.begin(); it != o.end(); ++it) {
      const auto* known = std::find(std::begin(kObjectKeys), std::end(kObjectKeys), it.key());
      if (known == std::end(kObjectKeys)) {
        // Only remembered for now, so that the error is raised after the name and id are known and
        // can tell which object it concerns.
        if (!unknown) unknown = &it.key();
        continue;
      }
      v.at[known - std::begin(kObjectKeys)] = &it.value();
    }
    std::string name = v[kName] && v[kName]->is_string() ? v[kName]->get<std::string>() : "";
    int64_t idValue = 0;
    // A malformed id is only noted here; it fails the load further down, once the object is made.
    const bool hasId = v[kId] && v[kId]->is_number_integer();
    if (hasId) idValue = v[kId]->get<int64_t>();
    // Where this object is, set again after each child and template (they set their own).
    const auto here = [&] { ctx.SetObjectPlace(name, hasId ? &idValue : nullptr); };
    here();
    ctx.SetComponent("");
    ctx.SetField("");
    if (unknown) ctx.Fail("unknown object key '" + *unknown + "'");

    SceneObject* obj = nullptr;
    if (v[kTemplate]) {
      // The template's root becomes this object, so the properties, components and children
      // written beside "template" are laid over what the template built.
      obj = &BuildInstance(o, scene, parent, ctx);
      here();
      if (!name.empty()) obj->SetName(name);
    } else {
      obj = &runtime_.CreateDormantObject(name.empty() ? "Object" : name, scene, parent);
    }
    // Listed before its components and children are read, so a failure in them still cleans this
    // object up. A template's root was already listed by the inner Build and appears twice.
    created_.push_back(obj);
    if (v[kId]) {
      if (!hasId) ctx.Fail("id must be a whole number");
      // The id belongs to the document that wrote it: an instance's id goes to the outer context,
      // the ids inside its template to the inner one.
      ctx.AddId(idValue, *obj);
    }
    ApplyProperties(v, *obj, ctx);
    if (v[kComponents]) {
      const json& comps = *v[kComponents];
      if (!comps.is_array()) ctx.Fail("components must be a list");
      for (const json& c : comps) AddComponent(c, *obj, ctx);
      ctx.SetComponent("");
    }
    // Runs after this object's own components exist and before its listed children do, so an
    // override can reach the former but not the latter.
    if (v[kOverrides]) ApplyOverrides(*v[kOverrides], *obj, ctx);
    if (v[kChildren]) {
      const json& children = *v[kChildren];
      if (!children.is_array()) ctx.Fail("children must be a list");
      for (const json& child : children) {
        Build(child, scene, &obj->GetTransform(), ctx);
        here();
      }
    }
    return *obj;
  }

  // The objects of a template document, built under a parent; the single root is returned.
  SceneObject& BuildTemplate(const Template& tpl, Scene* scene, Transform* parent, LoadContext& ctx) {
    const json& doc = tpl.Document();
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      ctx.Fail("expected {\"objects\": [...]}");
    // One root is required because the caller gets a single object back to rename, place and
    // override.
    if (doc["objects"].size() != 1) ctx.Fail("a template holds exactly one root object");
    return Build(doc["objects"][0], scene, parent, ctx);
  }

  // Objects made so far, to clean up after a failure.
  std::vector<SceneObject*> created_;

 private:
  SceneObject& BuildInstance(const json& o, Scene* scene, Transform* parent, LoadContext& ctx) {
    if (!o["template"].is_string()) ctx.Fail("template must be a resource path");
    std::string path = o["template"].get<std::string>();
    auto& stack = ctx.TemplateStack();
    // With a -> b already open, a reference to a fails as "template cycle: a -> b -> a".
    if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
      std::string chain;
      for (const auto& p : stack) chain += p + " -> ";
      ctx.Fail("template cycle: " + chain + path);
    }
    const Template* tpl = runtime_.GetResources().LoadTemplate(path);
    if (!tpl) ctx.Fail("missing template '" + path + "'");
    stack.push_back(path);
    LoadContext inner(runtime_, path + ".json", &ctx);
    SceneObject& root = BuildTemplate(*tpl, scene, parent, inner);
    // The template's deferred work finishes here, before the instance's own values and overrides
    // are applied.
    inner.RunDeferred();
    // Closing the path lets a sibling use the same template again; only nesting counts as a cycle.
    stack.pop_back();
    return root;
  }

  // Writes just the keys that are present, so an instance keeps its template's values for the
  // rest. Position, rotation and scale are relative to the parent.
  void ApplyProperties(const ObjectValues& v, SceneObject& obj, LoadContext& ctx) {
    if (const json* tag = v[kTag]) {
      if (!tag->is_string()) ctx.Fail("tag must be a text");
      obj.SetTag(tag->get<std::string>());
    }
    if (const json* layer = v[kLayer]) {
      if (!layer->is_number_integer() || layer->get<int>() < 0 || layer->get<int>() > 31)
        ctx.Fail("layer must be a whole number 0-31");
      obj.SetLayer(layer->get<int>());
    }
    if (const json* active = v[kActive]) {
      if (!active->is_boolean()) ctx.Fail("active must be true or false");
      obj.SetActive(active->get<bool>());
    }
    Transform& t = obj.GetTransform();
    if (const json* position = v[kPosition]) {
      Vec3 p;
      ctx.SetField("position");
      ReadField(*position, p, ctx);
      t.SetLocalPosition(p);
    }
    if (const json* rotation = v[kRotation]) {
      Quat q;
      ctx.SetField("rotation");
      ReadField(*rotation, q, ctx);
      t.SetLocalRotation(q);
    }
    if (const json* scale = v[kScale]) {
      Vec3 sc;
      ctx.SetField("scale");
      ReadField(*scale, sc, ctx);
      t.SetLocalScale(sc);
    }
    ctx.SetField("");
  }

  void AddComponent(const json& c, SceneObject& obj, LoadContext& ctx) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      ctx.Fail("a component needs a \"type\"");
    const std::string& type = c["type"].get_ref<const std::string&>();
    ctx.SetComponentPlace("component", type);
    ctx.SetField("");
    const TypeInfo* info = Registry::Instance().Find(type);
    if (!info) ctx.Fail("unknown component type '" + type + "'");
    Component* comp = obj.AddComponent(type);
    if (!comp) ctx.Fail("component type '" + type + "' cannot be created");
    // A component record holds "type" among its fields, so it must be skipped; an override keeps
    // its fields in a separate record, where "type" is looked up like other names.
    ApplyFields(c, *comp, *info, ctx, /*skipReserved=*/true);
  }

  void ApplyFields(const json& fields, Component& comp, const TypeInfo& info, LoadContext& ctx,
                   bool skipReserved) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const std::string& key = it.key();
      if (skipReserved && key == "type") continue;
      ctx.SetFieldPlace(key);
      // Handled ahead of the registry lookup, so "enabled" works for every component type without
      // being registered as a field.
      if (key == "enabled") {
        if (!it.value().is_boolean()) ctx.Fail("expected true or false");
        comp.SetEnabled(it.value().get<bool>());
        continue;
      }
      const FieldInfo* field = info.FindField(key);
      if (!field) ctx.Fail("unknown field");
      field->read(comp, it.value(), ctx);
    }
    ctx.SetField("");
  }

  // An empty or absent path means the root itself. Overrides apply in list order, so a later one
  // wins over an earlier one on the same field.
  void ApplyOverrides(const json& overrides, SceneObject& root, LoadContext& ctx) {
    if (!overrides.is_array()) ctx.Fail("overrides must be a list");
    for (const json& ov : overrides) {
      if (!ov.is_object()) ctx.Fail("an override is {\"path\", \"component\", \"fields\"}");
      std::string path = ov.contains("path") && ov["path"].is_string() ? ov["path"].get<std::string>() : "";
      SceneObject* target = &root;
      if (!path.empty()) {
        Transform* t = root.GetTransform().Find(path);
        if (!t) ctx.Fail("override of missing child '" + path + "'");
        target = &t->Owner();
      }
      if (!ov.contains("component") || !ov["component"].is_string())
        ctx.Fail("an override names a \"component\"");
      std::string type = ov["component"].get<std::string>();
      ctx.SetComponent("override of component '" + type + "'" + (path.empty() ? "" : " on '" + path + "'"));
      const TypeInfo* info = Registry::Instance().Find(type);
      if (!info) ctx.Fail("unknown component type '" + type + "'");
      Component* comp = nullptr;
      for (const auto& c : target->Components())
        if (c->Type() == info) comp = c.get();
      if (!comp) ctx.Fail("the object has no such component");
      if (ov.contains("fields")) {
        if (!ov["fields"].is_object()) ctx.Fail("fields must be a record");
        ApplyFields(ov["fields"], *comp, *info, ctx, false);
      }
    }
    ctx.SetComponent("");
  }

  Runtime& runtime_;
};

// A top is a created object with no created ancestor. A copy made under an existing parent still
// counts, since that parent is not in the list.
void Discard(Runtime& runtime, Builder& builder) {
  // Find the tops of the build first (destroying one frees its children), then destroy them.
  std::vector<Ref<SceneObject>> tops;
  for (SceneObject* o : builder.created_) {
    bool top = true;
    for (Transform* p = o->GetTransform().Parent(); p && top; p = p->Parent())
      if (std::find(builder.created_.begin(), builder.created_.end(), &p->Owner()) != builder.created_.end())
        top = false;
    if (top) tops.emplace_back(o);
  }
  // The references are checked again because a template root can be in the list twice, and its
  // first entry already destroys it.
  for (auto& t : tops)
    if (SceneObject* o = t.Get()) runtime.DestroyImmediate(*o);
}

}  // namespace

// Returns false after logging and removing everything built; an empty object list succeeds.
bool LoadScene(Runtime& runtime, Scene& scene, const json& doc, const std::string& file) {
  Builder builder(runtime);
  LoadContext ctx(runtime, file);
  std::vector<SceneObject*> roots;
  try {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      ctx.Fail("expected {\"objects\": [...]}");
    for (const json& o : doc["objects"]) roots.push_back(&builder.Build(o, &scene, nullptr, ctx));
    ctx.RunDeferred();
  } catch (const LoadError& e) {
    Log::Error(std::string("scene load failed: ") + e.what());
    Discard(runtime, builder);
    return false;
  }
  // Waits until all roots are built and deferred work is done, so creation hooks find the complete
  // scene. Roots are released in document order, the later ones still dormant meanwhile.
  for (SceneObject* r : roots) runtime.Release(*r);
  return true;
}

// Returns null on failure. On success the copy is still dormant, and the caller has to release it
// before its creation hooks run.
SceneObject* Instantiate(Runtime& runtime, const Template& tpl, Scene* scene, Transform* parent) {
  Builder builder(runtime);
  LoadContext ctx(runtime, tpl.Path() + ".json");
  SceneObject* root = nullptr;
  try {
    // Opens the template's own path first, so that a template containing itself is caught at the
    // first nested use.
    ctx.TemplateStack().push_back(tpl.Path());
    root = &builder.BuildTemplate(tpl, scene, parent, ctx);
    ctx.RunDeferred();
  } catch (const LoadError& e) {
    Log::Error(std::string("template copy failed: ") + e.what());
    Discard(runtime, builder);
    return nullptr;
  }
  return root;
}

}  // namespace engine::SceneFile
