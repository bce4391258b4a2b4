// LayerMask: building masks from layer numbers and names, the name table, and reading masks from files.
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/RegistryBuilder.h"

namespace engine {

namespace {
// Builds layer masks as one bit per layer and looks layers up in a single table of 32 names. The
// table is made on first use, so it is ready even for calls from other static initialisers. Masks
// made in code skip a bad layer with a warning, while masks read from files report it through the
// load context.
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

LayerMask LayerMask::FromLayers(std::initializer_list<int> layers) {
  LayerMask mask;
  for (int layer : layers) {
    // The check comes before the shift, since shifting a 32-bit value by a negative amount or by
    // 32 is undefined. Layers 0 and 8 give 1 | 256 = 257.
    if (layer < 0 || layer > 31) {
      Log::Warning("layer mask: layer " + std::to_string(layer) + " is outside 0-31; left out");
      continue;
    }
    mask.value |= 1u << layer;
  }
  return mask;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Warning("layer mask: no layer is named '" + std::string(name) + "'; left out");
      continue;
    }
    mask.value |= 1u << layer;
  }
  return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer > 31) {
    Log::Warning("layer " + std::to_string(layer) + " is outside 0-31; its name '" + name + "' is not kept");
    return;
  }
  Names()[layer] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this an empty name would match the first of
  // them, layer 3 at start-up.
  if (name.empty()) return -1;
  const auto& names = Names();
  // If two layers share a name, the lower number wins.
  for (int i = 0; i < 32; ++i)
    if (names[i] == name) return i;
  return -1;
}

// The reference points into the table, so a later SetLayerName for that layer changes the text it
// shows.
const std::string& LayerMask::LayerToName(int layer) {
  static const std::string kNone;
  return layer >= 0 && layer < 32 ? Names()[layer] : kNone;
}

void FieldCodec<LayerMask, void>::Read(const nlohmann::json& j, LayerMask& out, LoadContext& ctx) {
  if (j.is_number_integer()) {
    long long bits = j.get<long long>();
    // The range spans both signed and unsigned 32-bit values, so a mask saved as -1 is accepted
    // and the cast turns it into 4294967295, all layers.
    if (bits < -2147483648LL || bits > 4294967295LL) ctx.Fail("layer mask out of range");
    out = LayerMask(static_cast<uint32_t>(bits));
    return;
  }
  if (!j.is_array()) ctx.Fail("expected a layer mask: a whole number or a list of layers");
  LayerMask mask;
  for (const auto& item : j) {
    int layer = -1;
    if (item.is_number_integer()) {
      layer = item.get<int>();
      if (layer < 0 || layer > 31) ctx.Fail("layer " + std::to_string(layer) + " is outside 0-31");
    } else if (item.is_string()) {
      layer = LayerMask::NameToLayer(item.get<std::string>());
      if (layer < 0) ctx.Fail("no layer is named '" + item.get<std::string>() + "'");
    } else {
      ctx.Fail("a layer is a number or a name");
    }
    mask.value |= 1u << layer;
  }
  // Assigned only after the whole list has been read; an empty list gives the empty mask.
  out = mask;
}

}  // namespace engine
