// DogConnectManager: the unlock rule, building boards, the solved test, win, skip and leaving.
//
// Sections: paths and camera · listeners · entering and choosing the level · building the board ·
// solved, win and skip.
#include "game/connect/DogConnectManager.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Saturating.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/connect/DogSource.h"
#include "game/connect/DogTarget.h"
#include "game/data/PlayerData.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

using Vantrel::EventDispatcher;
using Vantrel::EventKey;

using engine::SaturatingIncrement;

namespace {

// The current puzzle level index; a negative stored value (a damaged save) is repaired to 0.
int CurrentLevelDC() {
  const int stored = PlayerData::LevelDCUnlock();
  if (stored >= 0) return stored;
  engine::Log::Warning("DogConnectManager: stored puzzle level " + std::to_string(stored) +
                       " is not valid; starting from 0");
  // Written back as well as returned, because WinDC and SkipLevel add one to the stored value:
  // from -5 they would store -4.
  PlayerData::SetLevelDCUnlock(0);
  return 0;
}

}  // namespace

// --- Paths and camera ---

std::string DogConnectManager::LevelPath(int level) {
  // File numbers start at one, so level 0 gives "LevelsData/Level_001_Data". The sum is done in a
  // wider type so the largest int cannot overflow.
  return "LevelsData/Level_" + engine::Math::FormatPadded(static_cast<long long>(level) + 1, 3) + "_Data";
}

// Widens the view by 10 degrees per column from 65 at three columns. The match is exact, so any
// other width, a narrower board included, gets 105.
float DogConnectManager::FieldOfViewFor(float columns) {
  if (columns == 3.0f) return 65.0f;
  if (columns == 4.0f) return 75.0f;
  if (columns == 5.0f) return 85.0f;
  if (columns == 6.0f) return 95.0f;
  return 105.0f;
}

// --- Listeners ---

void DogConnectManager::OnEnable() {
  if (listening_) return;
  auto& events = EventDispatcher::Instance();
  events.RegisterListener<EventKey::CheckWinDC>(this, &DogConnectManager::OnGridRotate);
  events.RegisterListener<EventKey::StopPlayMode>(this, &DogConnectManager::StopPlayMode);
  listening_ = true;
}

void DogConnectManager::OnDestroy() {
  if (listening_) {
    auto& events = EventDispatcher::Instance();
    events.RemoveListener<EventKey::CheckWinDC>(this, &DogConnectManager::OnGridRotate);
    events.RemoveListener<EventKey::StopPlayMode>(this, &DogConnectManager::StopPlayMode);
  }
  listening_ = false;
}

// Progress is not touched, so the next PlayMode builds the same level afresh with a new scramble.
void DogConnectManager::StopPlayMode() {
  Clear();
  if (engine::SceneObject* content = contentDC.Get()) content->SetActive(false);
}

// --- Entering and choosing the level ---

void DogConnectManager::PlayMode() {
  if (engine::SceneObject* content = contentDC.Get()) content->SetActive(true);
  CheckLevelLoad();
}

void DogConnectManager::CheckLevelLoad(bool isSkip) {
  (void)isSkip;
  const int levelUnlock = PlayerData::LevelUnlock();
  const int levelDC = CurrentLevelDC();
  const int levelCount = PlayerData::multipleDC * 2;
  // n counts the unlock thresholds the main game's progress has reached, and each one opens two
  // puzzle levels. With multipleDC at 3 there are 6 levels and the loop tests two thresholds, so n
  // is at most 2.
  int n = 0;
  for (int k = 0; k < PlayerData::multipleDC - 1; ++k)
    if (levelUnlock >= kFirstUnlock + kUnlockStep * k) ++n;
  // With 6 levels, index 5 is still to be played (6 > 6 is false) and index 6 means all are done.
  // The sum is 64-bit because the stored index can reach the largest int.
  const bool allDone = int64_t{levelDC} + 1 > levelCount;
  engine::Log::Info(std::string(engine::Math::FormatBool(allDone)) +
                    " (PlayerData.LevelDCUnlock + 1) > (PlayerData.multipleDC * 2)");
  if (allDone) {
    // The last level is built again so that a board stands behind the notice.
    SpawnLevel(levelCount - 1);
    engine::Tweens::DelayedCall(kNoticeDelay, [] {
      EventDispatcher::Instance().Dispatch(EventKey::ComingSoonDogConnect{});
      engine::Log::Info("Comming Soon ");
    });
    return;
  }
  // With n at 1, levels 0 and 1 are open. If the thresholds rise with k, the first test holds only
  // when the loop ended at its cap, and it then opens the last pair.
  if (levelUnlock >= kFirstUnlock + kUnlockStep * n || levelDC < 2 * n) {
    SpawnLevel(levelDC);
    return;
  }
  // A locked level is still built; the notice follows after the delay. n is captured by value
  // because the call runs after this function has returned.
  SpawnLevel(levelDC);
  engine::Tweens::DelayedCall(kNoticeDelay,
                              [n] { EventDispatcher::Instance().Dispatch(EventKey::UnlockXDogConnect(n)); });
}

void DogConnectManager::NextLevel() { CheckLevelLoad(); }

// --- Building the board ---

void DogConnectManager::SpawnLevel(int level) {
  // The old state is dropped before anything can fail, so a missing or bad record leaves an empty
  // list, which OnGridRotate ignores.
  listGrid.clear();
  isFinish = false;
  const std::string path = LevelPath(level);
  engine::Log::Info(path);
  dataLV.reset();
  engine::Resources& resources = GetRuntime().GetResources();
  if (const nlohmann::json* doc = resources.LoadData(path)) {
    auto data = std::make_shared<DCLevelHardData>();
    std::string problem;
    if (DCLevelHardData::Read(*doc, *data, problem))
      dataLV = std::move(data);
    else
      engine::Log::Error(path + ": " + problem);
  }
  if (!dataLV) {
    engine::Log::Error("DogConnectManager: no puzzle level at " + path + "; the board stays empty");
    return;
  }
  if (engine::Camera* c = cam.Get()) c->SetFieldOfView(FieldOfViewFor(dataLV->sizeBoard.x));

  engine::Transform* parent = transGrid.Get();
  const engine::Template* tile = gridTemplate.Empty() ? nullptr : resources.LoadTemplate(gridTemplate.path);
  const engine::Template* filler =
      emptyTemplate.Empty() ? nullptr : resources.LoadTemplate(emptyTemplate.path);
  if (!tile) engine::Log::Error("DogConnectManager: no tile template '" + gridTemplate.path + "'");
  for (const DCLevelHardData::GridData& cell : dataLV->GridDatas) {
    // Empty cells get at most a filler object and never enter listGrid, so the solved test does
    // not wait for them.
    if (cell.lineType == BaseGrid::LineType::Empty) {
      if (!filler) continue;
      if (engine::SceneObject* o = resources.Instantiate(*filler, parent))
        o->GetTransform().SetLocalPosition({cell.pos.x, 0.0f, cell.pos.y});
      continue;
    }
    if (!tile) continue;
    engine::SceneObject* o = resources.Instantiate(*tile, parent);
    BaseGrid* grid = o ? o->GetComponent<BaseGrid>() : nullptr;
    if (!grid) {
      engine::Log::Error("DogConnectManager: tile template '" + gridTemplate.path + "' has no BaseGrid");
      if (o) GetRuntime().Destroy(*o);
      continue;
    }
    // InitLevel scrambles the tile and sets isPlaced but sends no CheckWinDC, so the board is
    // first tested when a turn ends.
    grid->InitLevel(cell.gridType, cell.lineType, cell.angle, cell.pos);
    listGrid.emplace_back(grid);
  }
  PlaceDogs();
}

void DogConnectManager::PlaceDogs() {
  if (!dataLV) return;
  engine::Transform* parent = transGrid.Get();
  auto world = [parent](engine::Vec2 p) {
    const engine::Vec3 local(p.x, 0.0f, p.y);
    return parent ? parent->TransformPoint(local) : local;
  };
  const auto& cells = dataLV->GridDatas;
  auto find = [&cells](BaseGrid::GridType role) {
    return std::find_if(cells.begin(), cells.end(), [role](const auto& c) { return c.gridType == role; });
  };
  const auto& route = dataLV->posMoves;
  if (DogSource* runner = dogSource.Get(); runner && find(BaseGrid::GridType::Start) != cells.end()) {
    // A run left unfinished (the mode was left on the way) must not end this board.
    engine::Tweens::Kill(runner->Owner());
    const engine::Vec3 at = world(find(BaseGrid::GridType::Start)->pos);
    engine::Transform& t = runner->GetTransform();
    t.SetPosition(at);
    if (!route.empty()) {
      const engine::Vec3 next(route.front().x, 0.0f, route.front().y);
      if (glm::length(next - at) > 1e-4f) t.LookAt(next);
    }
    // Facing the route is facing the start tile's way out when that tile is placed right.
    runnerSolved_ = t.Rotation();
    startTile_.Reset();
    for (const engine::Ref<BaseGrid>& g : listGrid)
      if (g && g->gridType == BaseGrid::GridType::Start) startTile_ = g;
    if (engine::Animator* a = runner->anim.Get()) a->SetFloat("MoveSpeed", 0.0f);
  }
  if (DogTarget* waiting = dogTarget.Get(); waiting && find(BaseGrid::GridType::Target) != cells.end()) {
    const engine::Vec3 at = world(find(BaseGrid::GridType::Target)->pos);
    // It faces where the runner comes from: the route's last step.
    engine::Vec3 facing(0.0f, 0.0f, -1.0f);
    if (route.size() >= 2) {
      const engine::Vec3 last = route[route.size() - 1], before = route[route.size() - 2];
      facing = engine::Vec3(before.x - last.x, 0.0f, before.y - last.y);
    }
    // A little way back from the centre, so the runner stops nose to nose with it.
    const float len = glm::length(facing);
    const engine::Vec3 back = len > 1e-4f ? -facing / len * kWaitingOffset : engine::Vec3(0.0f);
    waiting->ResetAt(at + back, facing);
  }
}

// The runner faces the start tile's way out as the tile stands now, not the solved way: its line
// stub then shows ahead of the dog, and a board never looks joined under a dog facing elsewhere.
void DogConnectManager::LateUpdate() {
  if (isFinish) return;
  BaseGrid* tile = startTile_.Get();
  DogSource* runner = dogSource.Get();
  if (!tile || !runner || tile->correctRotation.empty()) return;
  const engine::Quat solved = engine::Math::Euler(0.0f, tile->correctRotation.front(), 0.0f);
  const engine::Quat turn = tile->GetTransform().Rotation() * glm::inverse(solved);
  runner->GetTransform().SetRotation(turn * runnerSolved_);
}

void DogConnectManager::Clear() {
  listGrid.clear();
  engine::Transform* parent = transGrid.Get();
  if (!parent) return;
  // The loop walks a copy, so it does not depend on the parent's own list while the children are
  // destroyed.
  const std::vector<engine::Transform*> children = parent->Children();
  for (engine::Transform* child : children) GetRuntime().Destroy(child->Owner());
}

// --- Solved, win and skip ---

void DogConnectManager::OnGridRotate() {
  // No board on screen (between boards, or a turn heard from a hand-laid board elsewhere): nothing
  // here has been solved, and a win now would count a level and run the dog on no route.
  if (listGrid.empty()) return;
  for (const auto& tile : listGrid)
    if (!tile->IsPlaced()) return;
  // A turn already under way when the board is solved still ends with CheckWinDC, and this keeps
  // it from winning twice. The flag is set before the event goes out, so a check raised by a
  // listener stops here too.
  if (isFinish) return;
  isFinish = true;
  if (engine::ParticleSystem* e = effect.Get()) e->Play();
  EventDispatcher::Instance().Dispatch(
      EventKey::WinDC(dataLV ? dataLV->posMoves : std::vector<engine::Vec3>{}));
}

void DogConnectManager::WinDC() {
  // Stored before the result is announced, so a NextLevel that follows reads the new index. At the
  // largest int the value stays put.
  PlayerData::SetLevelDCUnlock(SaturatingIncrement(PlayerData::LevelDCUnlock()));
  Clear();
  EventDispatcher::Instance().Dispatch(EventKey::ShowResultDC{});
}

void DogConnectManager::SkipLevel() {
  PlayerData::SetLevelDCUnlock(SaturatingIncrement(PlayerData::LevelDCUnlock()));
  Clear();
  // A skip counts as progress just as a win does, but goes straight to the next board without a
  // result. The unlock rule still applies there.
  CheckLevelLoad();
}
