// LoadContext: id table, deferred references and error places of one file load.
#include "engine/core/LoadContext.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/LoadError.h"
#include "engine/core/RegistryBuilder.h"
#include "engine/core/SceneObject.h"

namespace engine {

void LoadContext::AddId(int64_t id, SceneObject& object) {
  // emplace keeps the first object when the id is taken and returns false, which ends the load
  // through Fail.
  if (!ids_.emplace(id, &object).second) Fail("duplicate id " + std::to_string(id));
}

// An empty path means the object with the id itself; otherwise the path is looked up from that
// object's transform.
SceneObject& LoadContext::Resolve(int64_t id, const std::string& path) const {
  auto it = ids_.find(id);
  if (it == ids_.end()) Fail("reference to missing id " + std::to_string(id));
  SceneObject* o = it->second;
  if (!path.empty()) {
    Transform* t = o->GetTransform().Find(path);
    if (!t) Fail("reference to missing child '" + path + "' of id " + std::to_string(id));
    o = &t->Owner();
  }
  return *o;
}

// The place is recorded now, because by the time RunDeferred calls fn the load has moved on to
// other objects.
void LoadContext::Defer(std::function<void()> fn) { deferred_.emplace_back(Where(), std::move(fn)); }

void LoadContext::RunDeferred() {
  for (auto& [where, fn] : deferred_) {
    try {
      fn();
    } catch (const LoadError& e) {
      // Swaps the place in the message for the recorded one. From "a.json: document: reference to
      // missing id 7" the file prefix is cut, then all up to the last colon and space, leaving
      // "reference to missing id 7" to follow the file and where.
      std::string msg = e.what();
      // Deferred failures name the place where the reference was written.
      std::string prefix = file_ + ": ";
      if (msg.rfind(prefix, 0) == 0) msg = msg.substr(prefix.size());
      auto colon = msg.rfind(": ");
      throw LoadError(file_ + ": " + where + ": " +
                      (colon == std::string::npos ? msg : msg.substr(colon + 2)));
    }
  }
  // Reached only when every function succeeded; a failure throws out of the loop and leaves the
  // list as it was.
  deferred_.clear();
}

// assign replaces the old text, so the same string can be used again for each new place.
void LoadContext::Quote(std::string& out, std::string_view what, std::string_view name) {
  out.assign(what);
  out.append(" '");
  out.append(name);
  out.push_back('\'');
}

void LoadContext::SetObjectPlace(std::string_view name, const int64_t* id) {
  // Gives, for example, object 'Door' (id 7), or just object 'Door' when id is null.
  Quote(object_, "object", name);
  if (id) {
    object_.append(" (id ");
    object_.append(std::to_string(*id));
    object_.push_back(')');
  }
}

void LoadContext::SetComponentPlace(std::string_view prefix, std::string_view type) {
  Quote(component_, prefix, type);
}

// Joins the places from outermost to innermost and leaves out empty ones; before any object is set
// it says "document".
std::string LoadContext::Where() const {
  std::string w = object_.empty() ? "document" : object_;
  if (!component_.empty()) w += ": " + component_;
  if (!field_.empty()) w += ": " + field_;
  return w;
}

// Always throws, so code after a call to Fail can rely on the check having passed.
void LoadContext::Fail(const std::string& problem) const {
  throw LoadError(file_ + ": " + Where() + ": " + problem);
}

void FieldCodec<Vec4>::Read(const json& j, Vec4& out, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned v = 0;
    // The length decides the form, 7 characters without alpha and 9 with it, because sscanf would
    // also accept fewer digits.
    if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%6x", &v) == 1) {
      out = Math::ColorFromHex(v);
      return;
    }
    if (s.size() == 9 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%8x", &v) == 1) {
      // The lowest byte is alpha: #ff000080 splits into colour 0xff0000 and 0x80 / 255, about 0.5.
      out = Math::ColorFromHex(v >> 8, (v & 0xff) / 255.0f);
      return;
    }
    ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
  }
  if (j.is_array() && j.size() == 3) {
    // Fills x, y and z starting from out.x; w is then set to 1, so a colour without alpha is
    // opaque.
    ReadFloats<3>(j, &out.x, ctx, "[r, g, b]");
    out.w = 1.0f;
    return;
  }
  ReadFloats<4>(j, &out.x, ctx, "[x, y, z, w]");
}

}  // namespace engine
