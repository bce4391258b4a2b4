// AreasContainer: making the rows and refreshing them.
#include "game/islands/AreasContainer.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/RectTransform.h"
#include "game/data/AreasHardData.h"
#include "game/data/AreasSoftData.h"
#include "game/data/ResourcesData.h"
#include "game/islands/ItemArea.h"

// Builds the list of island rows from the area data on the first enable and keeps them for later
// ones. Row i, entry i of listItems and entry i of listDatas all stand for the same island, and
// the refresh relies on that match. Each row receives a callback to UpdateUIAreas, so a change
// reported by one row binds them all again.
void AreasContainer::Awake() {
  if (ResourcesData* resources = ResourcesData::Instance()) areasData = resources->AreasData();
}

void AreasContainer::OnEnable() {
  // The rows stay in place through a disable; building again would put a second set under the same
  // parent.
  if (built_) return;
  built_ = true;
  InitShopArea();
}

void AreasContainer::InitShopArea() {
  listItems.clear();
  // A second try, for when Awake found no ResourcesData instance or no area data in it.
  if (!areasData) {
    if (ResourcesData* resources = ResourcesData::Instance()) areasData = resources->AreasData();
  }
  if (!areasData || areasData->listDatas.empty()) return;
  const int count = static_cast<int>(areasData->listDatas.size());
  // The player's record keeps claim times for six islands only; an island past them could be
  // bought but never claimed, so it is not offered at all.
  const int shown = std::min(count, AreasSoftData::kIslandSlots);
  if (count > shown)
    engine::Log::Error("AreasContainer: AreasData lists " + std::to_string(count) +
                       " islands; only the first " + std::to_string(shown) +
                       " have claim times and are shown");
  engine::Resources& resources = GetRuntime().GetResources();
  const engine::Template* tpl = itemTemplate.Empty() ? nullptr : resources.LoadTemplate(itemTemplate.path);
  if (!tpl) {
    engine::Log::Error("AreasContainer: no row template '" + itemTemplate.path +
                       "'; the islands list is empty");
    return;
  }
  engine::Transform* parent = content ? content.Get() : &GetTransform();
  for (int i = 0; i < shown; ++i) {
    engine::SceneObject* row = resources.Instantiate(*tpl, parent);
    ItemArea* item = row ? row->GetComponent<ItemArea>() : nullptr;
    // All rows come from the same template, so one without ItemArea ends the build; the unusable
    // row is destroyed first.
    if (!item) {
      engine::Log::Error("AreasContainer: row template '" + itemTemplate.path + "' carries no ItemArea");
      if (row) GetRuntime().Destroy(*row);
      return;
    }
    row->SetName("Island " + std::to_string(i));
    // Rows run downward from the top one: row 0 sits at y 0, row 2 at minus twice kRowSpacing.
    if (auto* rt = row->GetComponent<engine::RectTransform>())
      rt->SetAnchoredPosition({0.0f, -kRowSpacing * static_cast<float>(i)});
    item->InitArea(areasData->listDatas.at(static_cast<size_t>(i)), i, [this] { UpdateUIAreas(); });
    listItems.emplace_back(item);
  }
}

void AreasContainer::UpdateUIAreas() {
  if (!areasData) return;
  for (size_t i = 0; i < listItems.size(); ++i) {
    ItemArea* item = listItems[i].Get();
    // A row that is gone is skipped, but its entry stays, so the later rows keep their island
    // index.
    if (!item) continue;
    item->InitArea(areasData->listDatas.at(i), static_cast<int>(i), [this] { UpdateUIAreas(); });
  }
}
