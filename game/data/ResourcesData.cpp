// ResourcesData: the holder's creation step and the cached, checked loads of the data assets.
#include "game/data/ResourcesData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/data/AreasHardData.h"
#include "game/data/PetData.h"
#include "game/data/PlayerData.h"
#include "game/data/ShopHardData.h"

namespace {

// Loads and reads one asset into the cache slot when it is empty.
template <class Asset>
const Asset* LoadCached(std::unique_ptr<Asset>& slot, const char* path, engine::Runtime& runtime) {
  // A filled slot is returned without touching the resources again, so the returned pointer stays
  // good for as long as this holder lives.
  if (!slot) {
    if (const nlohmann::json* doc = runtime.GetResources().LoadData(path)) {
      auto asset = std::make_unique<Asset>();
      std::string problem;
      // The document is read into a separate object and moved into the slot only on success, so a
      // rejected asset never leaves a half-filled one in the cache.
      if (Asset::Read(*doc, *asset, problem))
        slot = std::move(asset);
      else
        engine::Log::Error(std::string(path) + ": " + problem);
    }
  }
  // A document that loads but fails Read logs two lines, its own problem and then this one; one
  // that doesn't load logs only this one here.
  if (!slot) engine::Log::Error(std::string("Cannot load resources path: ") + path);
  return slot.get();
}

}  // namespace

ResourcesData::ResourcesData() = default;
// Defined here, where the three asset types are complete, because the header only declares them
// and unique_ptr needs the full type to delete.
ResourcesData::~ResourcesData() = default;

void ResourcesData::Awake() {
  // A later holder doesn't replace the first, though it still runs the two steps below.
  if (!instance) instance = this;
  GetRuntime().KeepAlive(Owner());
  PlayerData::LoadPlayerData();
}

void ResourcesData::OnDestroy() {
  // Only the registered holder clears the pointer, so destroying another one leaves Instance()
  // working.
  if (instance == this) instance = nullptr;
}

const ShopHardData* ResourcesData::ShopData() { return LoadCached(shopData, kShopDataPath, GetRuntime()); }
const AreasHardData* ResourcesData::AreasData() {
  return LoadCached(areasData, kAreasDataPath, GetRuntime());
}
const PetData* ResourcesData::PetDatas() { return LoadCached(petData, kPetDataPath, GetRuntime()); }
