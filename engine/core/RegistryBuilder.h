// RegistryBuilder: how a component type declares its file-readable fields. Include only in the .cpp
// files that register types (it brings in the JSON library).
//
//   engine::RegisterComponent<Player>("Player")
//       .Field("speed", &Player::speed)
//       .Field("target", &Player::target);
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LoadContext.h"
#include "engine/core/LoadError.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace engine {

using json = nlohmann::json;

// Names of an enum's values as files write them.
template <class E>
struct EnumNames {
  // Empty until RegisterEnum fills it, and until then FieldCodec rejects every name of E.
  static inline std::vector<std::pair<std::string, E>> names;
};
template <class E>
void RegisterEnum(std::vector<std::pair<std::string, E>> names) {
  EnumNames<E>::names = std::move(names);
}

// Plain records inside component fields (lists of way points with speeds, reward rows...).
template <class S>
struct StructFields {
  static inline std::vector<std::pair<std::string, std::function<void(S&, const json&, LoadContext&)>>>
      fields;
};

// Declared without a body, so a field type that matches no specialization below, such as a raw
// pointer, stops the build. Enable is the slot for the enable_if conditions.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
struct IsRecordType : std::is_class<T> {};
// Ref and vector have partial specializations of their own; if they counted as records too, both
// would match and the compiler would call the choice ambiguous.
template <class T>
struct IsRecordType<Ref<T>> : std::false_type {};
template <class T>
struct IsRecordType<std::vector<T>> : std::false_type {};
template <>
struct IsRecordType<std::string> : std::false_type {};
template <>
struct IsRecordType<AssetPath> : std::false_type {};
template <>
struct IsRecordType<Vec2> : std::false_type {};
template <>
struct IsRecordType<Vec3> : std::false_type {};
template <>
struct IsRecordType<Vec4> : std::false_type {};
template <>
struct IsRecordType<Quat> : std::false_type {};

template <class T>
void ReadField(const json& j, T& out, LoadContext& ctx) {
  FieldCodec<T>::Read(j, out, ctx);
}

template <>
struct FieldCodec<bool> {
  static void Read(const json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false");
    out = j.get<bool>();
  }
};

// Whole-number fields refuse 3.0 because JSON holds it as a float. The value is read as long long
// first so that the range test sees it before narrowing: a uint8_t field takes 255 but fails on
// 256 and on -1.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const json& j, T& out, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) ctx.Fail("expected a whole number");
      auto v = j.get<long long>();
      if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
          v > static_cast<long long>(std::numeric_limits<T>::max()))
        ctx.Fail("number out of range");
      out = static_cast<T>(v);
    } else {
      out = j.get<T>();
    }
  }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a text");
    out = j.get<std::string>();
  }
};

template <>
struct FieldCodec<AssetPath> {
  static void Read(const json& j, AssetPath& out, LoadContext& ctx) {
    if (j.is_null()) {
      out.path.clear();
      return;
    }
    if (!j.is_string()) ctx.Fail("expected an asset path");
    out.path = j.get<std::string>();
  }
};

// Writes N floats in a row from `out`, so callers pass &v.x of a type whose components lie next to
// one another. Elements are checked as they are stored: [1, 2, "a"] has already set the first two
// when it fails.
template <int N>
inline void ReadFloats(const json& j, float* out, LoadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != N) ctx.Fail(std::string("expected ") + what);
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number()) ctx.Fail(std::string("expected ") + what);
    out[i] = j[i].get<float>();
  }
}

template <>
struct FieldCodec<Vec2> {
  static void Read(const json& j, Vec2& out, LoadContext& ctx) { ReadFloats<2>(j, &out.x, ctx, "[x, y]"); }
};
template <>
struct FieldCodec<Vec3> {
  static void Read(const json& j, Vec3& out, LoadContext& ctx) { ReadFloats<3>(j, &out.x, ctx, "[x, y, z]"); }
};
// Vec4 doubles as Color: [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Vec4> {
  static void Read(const json& j, Vec4& out, LoadContext& ctx);
};
// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
  static void Read(const json& j, Quat& out, LoadContext& ctx) {
    Vec3 e;
    ReadFloats<3>(j, &e.x, ctx, "Euler angles [x, y, z]");
    out = Math::Euler(e);
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const json& j, E& out, LoadContext& ctx) {
    // A whole number is cast straight to E without a look at the registered names; text must match
    // a name exactly, and the first match wins.
    if (j.is_number_integer()) {
      out = static_cast<E>(j.get<int>());
      return;
    }
    if (!j.is_string()) ctx.Fail("expected an enum name");
    const auto name = j.get<std::string>();
    for (const auto& [n, v] : EnumNames<E>::names)
      if (n == name) {
        out = v;
        return;
      }
    ctx.Fail("unknown enum value '" + name + "'");
  }
};

template <class T>
struct FieldCodec<std::vector<T>, void> {
  static void Read(const json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list");
    // Sized first: deferred references keep the address of their element.
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], out[i], ctx);
  }
};

// {"ref": id} or {"ref": id, "path": "Child/Grandchild"}; null for an empty reference.
template <class T>
struct FieldCodec<Ref<T>, void> {
  static void Read(const json& j, Ref<T>& out, LoadContext& ctx) {
    // The old target is dropped at once, so the field reads empty until the deferred step below
    // fills it.
    out.Reset();
    if (j.is_null()) return;
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_number_integer())
      ctx.Fail("expected a reference {\"ref\": id}");
    int64_t id = j["ref"].get<int64_t>();
    std::string path = j.contains("path") && j["path"].is_string() ? j["path"].get<std::string>() : "";
    // The target may stand later in the file, so the lookup waits in the context's deferred list.
    // The lambda holds the address of `out`: the component or list element that owns it must stay
    // in place until then, and so must `ctx`.
    ctx.Defer([&out, id, path, &ctx] {
      SceneObject& target = ctx.Resolve(id, path);
      if constexpr (std::is_same_v<T, SceneObject>) {
        out = Ref<SceneObject>(&target);
      } else {
        // Other types name the object in the file and pick its component of type T here.
        T* c = target.GetComponent<T>();
        if (!c) ctx.Fail("object '" + target.Name() + "' has no component of the referenced type");
        out = Ref<T>(c);
      }
    });
  }
};

template <class S>
struct FieldCodec<S, std::enable_if_t<IsRecordType<S>::value>> {
  static void Read(const json& j, S& out, LoadContext& ctx) {
    // An empty list means that RegisterStruct was not run for S, or added no members.
    if (StructFields<S>::fields.empty()) ctx.Fail("this field type cannot be read from a file");
    if (!j.is_object()) ctx.Fail("expected a record {...}");
    // Walks what the file holds, not what S declares: members left out keep the values they had,
    // and a misspelled one fails instead of being ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool found = false;
      for (const auto& [name, read] : StructFields<S>::fields)
        if (name == it.key()) {
          read(out, it.value(), ctx);
          found = true;
          break;
        }
      if (!found) ctx.Fail("unknown member '" + it.key() + "'");
    }
  }
};

template <class S>
class StructBuilder {
 public:
  // B may be a base of S, since &Derived::x has the base's type when x is inherited. The member
  // pointer is captured, and ReadField picks the codec from its type F.
  template <class F, class B>
  StructBuilder& Field(std::string name, F B::*member) {
    StructFields<S>::fields.emplace_back(
        std::move(name), [member](S& s, const json& j, LoadContext& ctx) { ReadField(j, s.*member, ctx); });
    return *this;
  }
};
template <class S>
StructBuilder<S> RegisterStruct() {
  // Clearing first keeps a second registration from listing the members twice.
  StructFields<S>::fields.clear();
  return {};
}

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  template <class F, class B>
  TypeBuilder& Field(std::string name, F B::*member) {
    static_assert(std::is_base_of_v<B, T>, "field of another type");
    info_.fields.push_back({std::move(name), [member](Component& c, const json& j, LoadContext& ctx) {
                              // The cast is unchecked, so this reader may be run on a T or a type
                              // derived from T and nothing else.
                              ReadField(j, static_cast<T&>(c).*member, ctx);
                            }});
    return *this;
  }
  // A field whose file form needs its own reading.
  TypeBuilder& Custom(std::string name, std::function<void(T&, const json&, LoadContext&)> read) {
    info_.fields.push_back({std::move(name), [read](Component& c, const json& j, LoadContext& ctx) {
                              read(static_cast<T&>(c), j, ctx);
                            }});
    return *this;
  }
  // Takes over the fields registered for a base type.
  template <class Base>
  TypeBuilder& Inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    // Base must be registered before this call; otherwise no fields are copied and nothing is
    // reported. The copied readers cast to Base, which holds because T derives from it. FindField
    // returns the first match, so a base field wins over a field of the same name added
    // afterwards.
    if (const TypeInfo* base = Registry::Instance().Find(std::type_index(typeid(Base))))
      for (const auto& f : base->fields) info_.fields.push_back(f);
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> RegisterComponent(std::string name) {
  // For a known name Add hands back the same record with its fields cleared, so the builder starts
  // from an empty list either way.
  TypeInfo& info = Registry::Instance().Add(std::move(name), std::type_index(typeid(T)),
                                            []() -> std::unique_ptr<Component> {
                                              // An abstract type can still be registered for
                                              // others to Inherit from; its factory yields
                                              // nullptr.
                                              if constexpr (std::is_abstract_v<T>)
                                                return nullptr;
                                              else
                                                return std::unique_ptr<Component>(new T());
                                            });
  info.frameHooks = FrameHooksOf<T>();
  return TypeBuilder<T>(info);
}

}  // namespace engine
