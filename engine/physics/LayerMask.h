// LayerMask: a set of the 32 object layers, as queries and layer-mask fields take it, and the layer names.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class LoadContext;

struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

  static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask None() { return LayerMask(0u); }
  // The mask of one layer; a layer outside 0-31 gives the empty mask.
  static constexpr LayerMask Layer(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask();
  }
  // The mask of the given layer numbers (numbers outside 0-31 are left out with a warning).
  static LayerMask FromLayers(std::initializer_list<int> layers);
  // The mask of the named layers; an unknown name is left out with a warning.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  constexpr bool Empty() const { return value == 0; }

  friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return LayerMask(a.value | b.value); }
  friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return LayerMask(a.value & b.value); }
  friend constexpr LayerMask operator~(LayerMask a) { return LayerMask(~a.value); }
  friend constexpr bool operator==(LayerMask a, LayerMask b) = default;

  // Layer names are one table for the whole program, set once by the game at start-up.
  // Layers 0, 1, 2, 4 and 5 start as "Default", "TransparentFX", "Ignore Raycast", "Water", "UI".
  static void SetLayerName(int layer, std::string name);
  // The layer with that name, or -1 when there is none.
  static int NameToLayer(std::string_view name);
  // The name of a layer, or "" when it has none (or is outside 0-31).
  static const std::string& LayerToName(int layer);
};

// Scene files write a layer mask as a whole number (the bits) or as a list of layer numbers and
// layer names: 256, [8, 9] or ["Wall", 12].
template <class T, class Enable>
struct FieldCodec;
template <>
struct FieldCodec<LayerMask, void> {
  static void Read(const nlohmann::json& j, LayerMask& out, LoadContext& ctx);
};

}  // namespace engine
