// ShopSkin: the skin cards in their pages, the preview stand and the tutorial's focus.
//
// Sections: creation · cards · preview · tutorial · each frame.
#include "game/ui/shop/ShopSkin.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/Input.h"
#include "game/data/PetData.h"
#include "game/data/PlayerData.h"
#include "game/data/ResourcesData.h"
#include "game/data/ShopHardData.h"
#include "game/framework/EventDispatcher.h"
#include "game/ui/UiDelay.h"
#include "game/ui/widgets/PageSwiper.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

namespace {

// Builds the skin cards page by page and keeps the 3D preview in step with the chosen pet and
// trail. Awake fetches the catalogue, and Start then fills the preview and creates the cards;
// later refreshes reuse those cards through InitCard. A card's index in listItems is also its skin
// id and pet id, and refresh, paging and the tutorial all rely on that. Clicks come back through
// the callbacks InitCard installs, while trail changes arrive as events.
void ClearChildren(engine::Runtime& runtime, engine::Transform& parent) {
  while (parent.ChildCount() > 0) runtime.DestroyImmediate(parent.GetChild(0).Owner());
}

}  // namespace

// --- Creation ---

void ShopSkin::Awake() {
  // Without the resources both pointers stay null: InitShopSkin then makes no cards and ShowPet
  // leaves the stand alone.
  if (ResourcesData* resources = ResourcesData::Instance()) {
    shopData = resources->ShopData();
    petData = resources->PetDatas();
  }
  EventDispatcher::Instance().RegisterListener<EventKey::ChangeTrail>(this, &ShopSkin::ChangeTrail);
  listening_ = true;
}

void ShopSkin::OnDestroy() {
  if (listening_)
    EventDispatcher::Instance().RemoveListener<EventKey::ChangeTrail>(this, &ShopSkin::ChangeTrail);
  listening_ = false;
}

void ShopSkin::Start() {
  // ShopPanel and UIShopTut call Start directly to be sure the cards exist, so a later call must
  // not build them again.
  if (started_) return;
  started_ = true;
  idpet = PlayerData::IdPet();
  engine::Log::Info("ShopSkin: previewing pet " + std::to_string(idpet));
  ShowPet(idpet, false);
  ShowTrail(PlayerData::GetCurrentTrail());
  if (PageSwiper* swiper = pageSwiper.Get()) swiper->onPageChanged = [this](int page) { ShowPage(page); };
  InitShopSkin();
}

// --- Cards ---

int ShopSkin::PageOf(int id) const {
  // With 3 columns and 2 rows a page holds 6 cards: id 5 gives 5/6 + 1 = 1, id 6 gives 2. Negative
  // ids land on page 1, and the lower bound of 1 avoids dividing by zero.
  const int perPage = std::max(1, columns * rows);
  return std::max(0, id) / perPage + 1;
}

void ShopSkin::InitCard(ItemShop& card, int i, bool withPreview) {
  const size_t at = static_cast<size_t>(i);
  // A skin beyond the end of the price list costs 0, which ItemShop treats as claimable by video
  // unless it is owned. shopData must not be null here; that holds because cards exist only after
  // InitShopSkin has checked it.
  const int cost = at < shopData->skinDatas.costSkin.size() ? shopData->skinDatas.costSkin[at] : 0;
  card.onView = [this](int id) { UpdatePetShow(id); };
  card.Initialized(
      this, shopData->skinDatas.skinSprites.at(at), i, cost, [this] { UpdateUIShop(); }, TypeShop::skin,
      withPreview ? pet.Get() : nullptr);
}

void ShopSkin::InitShopSkin() {
  // Cleared before any early return, so a failed build leaves an empty list that the refresh loops
  // can walk without touching shopData.
  listItems.clear();
  if (!shopData || shopData->skinDatas.skinSprites.empty()) return;
  engine::Transform* row = content.Get();
  engine::Resources& resources = GetRuntime().GetResources();
  const engine::Template* tpl = cardTemplate.Empty() ? nullptr : resources.LoadTemplate(cardTemplate.path);
  if (!row || !tpl) {
    engine::Log::Warning("ShopSkin: no card template '" + cardTemplate.path + "' or page row; no skin cards");
    return;
  }
  ClearChildren(GetRuntime(), *row);
  const int count = static_cast<int>(shopData->skinDatas.skinSprites.size());
  const int perPage = std::max(1, columns * rows);
  // Rounds up so a partly filled page counts: 13 cards at 6 per page give (13 + 5) / 6 = 3.
  const int pages = (count + perPage - 1) / perPage;
  std::vector<engine::Transform*> pageObjects;
  for (int p = 0; p < pages; ++p) {
    // Page p covers the row's rectangle shifted p widths to the right, so pages follow resizes.
    engine::SceneObject& page = GetRuntime().CreateObject("Page " + std::to_string(p + 1), *row);
    auto* rt = page.AddComponent<engine::RectTransform>();
    rt->SetAnchors({static_cast<float>(p), 0.0f}, {static_cast<float>(p + 1), 1.0f});
    // With no extra size and no offset, the page's rectangle is exactly the one its anchors span.
    rt->SetSizeDelta({0.0f, 0.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    pageObjects.push_back(&page.GetTransform());
  }
  for (int i = 0; i < count; ++i) {
    const int inPage = i % perPage;
    engine::SceneObject* made = resources.Instantiate(*tpl, pageObjects.at(static_cast<size_t>(i / perPage)));
    ItemShop* card = made ? made->GetComponent<ItemShop>() : nullptr;
    if (!card) {
      engine::Log::Warning("ShopSkin: the card template '" + cardTemplate.path + "' has no ItemShop");
      // The empty entry holds the place of the missing card; without it every later card would be
      // refreshed as the wrong skin.
      listItems.emplace_back();
      continue;
    }
    // Cards are centred on the page. With 3 columns 320 apart, x is -320, 0 and 320; with 2 rows
    // 430 apart, y is 215 for the upper row and -215 for the lower.
    const float x =
        (static_cast<float>(inPage % columns) - 0.5f * static_cast<float>(columns - 1)) * cardSpacing.x;
    // NOLINTNEXTLINE(bugprone-integer-division): inPage / columns is the card's row
    const float y =
        (0.5f * static_cast<float>(rows - 1) - static_cast<float>(inPage / columns)) * cardSpacing.y;
    if (auto* rt = made->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({x, y});
    made->SetName("Skin " + std::to_string(i));
    InitCard(*card, i, true);
    listItems.emplace_back(card);
  }
  // Must precede ShowPage, which reads totalPages from the swiper to decide how many dots to show.
  if (PageSwiper* swiper = pageSwiper.Get()) swiper->totalPages = pages;
  ShowPage(pageSwiper ? pageSwiper->currentPage : 1);
}

void ShopSkin::UpdateUIShop() {
  // No preview stand is passed, so the view buttons keep the listeners they got when the cards
  // were made.
  for (size_t i = 0; i < listItems.size(); ++i)
    if (ItemShop* card = listItems[i].Get()) InitCard(*card, static_cast<int>(i), false);
  idpet = PlayerData::IdPet();
  ShowPet(idpet, true);
}

void ShopSkin::ShowPage(int page) {
  engine::Transform* dots = pageDots.Get();
  if (!dots) return;
  const int pages = pageSwiper ? pageSwiper->totalPages : 1;
  for (int i = 0; i < dots->ChildCount(); ++i) {
    engine::SceneObject& dot = dots->GetChild(i).Owner();
    // Dots are a fixed set in the scene: spare ones are hidden, and pages beyond the last dot have
    // none. Dots count from 0 and pages from 1, hence i + 1 below.
    dot.SetActive(i < pages);
    if (auto* image = dot.GetComponent<engine::Image>())
      image->SetColor(i + 1 == page ? engine::Color(1, 0.82f, 0.25f, 1) : engine::Color(1, 1, 1, 0.35f));
  }
}

// --- Preview ---

void ShopSkin::UpdatePetShow(int id) { ShowPet(id, true); }

void ShopSkin::ShowPet(int id, bool turned) {
  engine::SceneObject* holder = pet.Get();
  if (!holder) return;
  if (!petData || id < 0 || id >= petData->PetCount()) {
    engine::Log::Warning("ShopSkin: no look for pet " + std::to_string(id) + "; the preview keeps its pet");
    return;
  }
  const PetData::PetDatas& look = petData->datas.petDatas.at(static_cast<size_t>(id));
  engine::Resources& resources = GetRuntime().GetResources();
  const engine::Template* tpl = look.mesh.Empty() ? nullptr : resources.LoadTemplate(look.mesh.path);
  if (!tpl) {
    engine::Log::Warning("ShopSkin: pet " + std::to_string(id) + " has no model '" + look.mesh.path + "'");
    return;
  }
  engine::Transform& t = holder->GetTransform();
  // The old model goes only after the id and the template have been checked, so a failed lookup
  // leaves the previous pet and shownPet_ unchanged.
  ClearChildren(GetRuntime(), t);
  resources.Instantiate(*tpl, &t);
  t.SetLocalPosition(look.positon);
  t.SetLocalScale(look.scale);
  const engine::Vec3 r = look.rotation;
  // The half turn is applied to the stored look: a yaw of 30 becomes -150. Start shows the pet
  // unturned, while refreshes, the view button and the tutorial turn it.
  t.SetLocalEulerAngles(turned ? engine::Vec3(r.x, r.y - 180.0f, r.z) : r);
  shownPet_ = id;
}

void ShopSkin::ShowTrail(int id) {
  engine::Transform* slot = trailSlot.Get();
  if (!slot) return;
  // Unlike ShowPet, the slot is emptied before the id is checked, so an unknown or unloadable
  // trail leaves the preview with none and shownTrail_ at -1.
  ClearChildren(GetRuntime(), *slot);
  shownTrail_ = -1;
  if (id < 0 || id >= static_cast<int>(trailTemplates.size())) return;
  const engine::AssetPath& path = trailTemplates.at(static_cast<size_t>(id));
  engine::Resources& resources = GetRuntime().GetResources();
  const engine::Template* tpl = path.Empty() ? nullptr : resources.LoadTemplate(path.path);
  if (!tpl) {
    engine::Log::Warning("ShopSkin: no trail '" + path.path + "' for the preview");
    return;
  }
  if (engine::SceneObject* made = resources.Instantiate(*tpl, slot)) made->SetActive(true);
  shownTrail_ = id;
}

void ShopSkin::ChangeTrail(const EventKey::ChangeTrail& data) { ShowTrail(data.idTrail); }

// --- Tutorial ---

void ShopSkin::UIShopTut(int idPet) {
  // The tutorial can open the shop before this page has started; without this call listItems could
  // be empty and no card would get the focus.
  Start();
  for (size_t i = 0; i < listItems.size(); ++i)
    if (ItemShop* card = listItems[i].Get()) InitCard(*card, static_cast<int>(i), false);
  if (idPet == -1) return;
  UiDelay(*this, kTutorialDelay, [this, idPet] {
    // The page is brought into view before its card is focused. An id past the last card still
    // moves the swiper but focuses nothing, and ShowPet then keeps the current pet.
    if (PageSwiper* swiper = pageSwiper.Get()) swiper->GoToPage(PageOf(idPet));
    if (idPet >= 0 && idPet < static_cast<int>(listItems.size()))
      if (ItemShop* card = listItems.at(static_cast<size_t>(idPet)).Get()) card->FocusEquip();
    ShowPet(idPet, true);
  });
}

// --- Each frame ---

void ShopSkin::Update() {
  engine::Input* input = GetRuntime().FindService<engine::Input>();
  // The developer's progress shortcuts overwrite the level reached, and S and A also walk the
  // cat: they need Ctrl held, so a player walking with the keys never loses progress.
  if (input &&
      (input->GetKey(engine::KeyCode::LeftControl) || input->GetKey(engine::KeyCode::RightControl))) {
    if (input->GetKeyDown(engine::KeyCode::S)) {
      PlayerData::SetCoin(30000);
      PlayerData::SetLevelUnlock(6);
      PlayerData::SetIsLevelRescue(true);
    } else if (input->GetKeyDown(engine::KeyCode::A)) {
      PlayerData::SetCoin(30000);
      PlayerData::SetLevelUnlock(12);
      PlayerData::SetIsLevelRescue(true);
    }
  }
  // The angle is kept in radians and converted for AngleAxis: 0.01 is about 0.57 degrees a frame,
  // so a full turn takes about 628 frames. It turns petParent, not the holder whose rotation
  // ShowPet sets, so changing pets doesn't reset the spin.
  ypet += kTurnPerFrame;
  if (engine::Transform* stand = petParent.Get())
    stand->SetLocalRotation(engine::Math::AngleAxis(glm::degrees(ypet), {0, 1, 0}));
}
