// The tile on its own: the solution orientations each piece accepts, the set-up from a record cell,
// and the hand-laid board's win test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/GameModule.h"
#include "game/connect/BaseGrid.h"
#include "game/connect/DCLevelData.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"

namespace {

using Vantrel::EventKey;
using L = BaseGrid::LineType;
using G = BaseGrid::GridType;

class BaseGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterAllComponents();
    engine::RuntimeOptions options;
    options.assetsDir = TIPTOE_ASSETS_DIR;
    runtime = std::make_unique<engine::Runtime>(options);
  }
  BaseGrid& NewTile() {
    engine::SceneObject* o = runtime->GetResources().Instantiate("Prefabs/DogConnect/Tile");
    EXPECT_NE(o, nullptr);
    return *o->GetComponent<BaseGrid>();
  }
  static void Turn(BaseGrid& tile, int yaw) {
    tile.GetTransform().SetRotation(engine::Math::Euler(0.0f, static_cast<float>(yaw), 0.0f));
  }
  // The yaws among 0, 90, 180 and 270 at which the tile counts as placed.
  static std::vector<int> PlacedYaws(BaseGrid& tile) {
    std::vector<int> out;
    for (int yaw : {0, 90, 180, 270}) {
      Turn(tile, yaw);
      tile.CheckGrid();
      if (tile.IsPlaced()) out.push_back(yaw);
    }
    return out;
  }
  std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(BaseGridTest, EachPieceIsPlacedAtTheYawsItsRecordAngleAndItsShapeAllow) {
  struct Case {
    L piece;
    float angle;
    std::vector<float> correct;
    std::vector<int> placed;
  };
  const Case cases[] = {
      // The record counts quarter turns the other way round: 90 is a yaw of 270 and back.
      {L::Source, 0, {0, 360}, {0}},
      {L::Source, 90, {270}, {270}},
      {L::Source, 270, {90}, {90}},
      {L::Curve, 90, {270}, {270}},
      {L::Curve, 270, {90}, {90}},
      {L::Curve, 180, {180}, {180}},
      // A straight piece looks and joins the same turned half way.
      {L::Straigh, 0, {0, 360, 180}, {0, 180}},
      {L::Straigh, 90, {270, 90}, {90, 270}},
      {L::Straigh, 180, {180, 0}, {0, 180}},
      // A cross joins the same in every orientation, so every one counts.
      {L::Cross, 0, {0, 360, 90, 180, 270}, {0, 90, 180, 270}},
      {L::Cross, 270, {90, 0, 180, 270, 360}, {0, 90, 180, 270}},
      // An angle that is no quarter turn can never be met.
      {L::Curve, 45, {45}, {}},
      {L::Cross, 45, {45}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.piece)) + " at " + std::to_string(c.angle));
    BaseGrid& tile = NewTile();
    tile.lineType = c.piece;
    tile.ValidateLevel(c.angle);
    EXPECT_EQ(tile.correctRotation, c.correct);
    EXPECT_EQ(PlacedYaws(tile), c.placed);
  }
}

TEST_F(BaseGridTest, InitLevelShowsThePieceAndTheRolePlacesTheTileAndScramblesIt) {
  BaseGrid& tile = NewTile();
  ASSERT_EQ(tile.lines.size(), 4u);
  for (const auto& l : tile.lines) EXPECT_FALSE(l->ActiveSelf()) << "every piece hidden in the template";
  EXPECT_FALSE(tile.start->ActiveSelf());
  EXPECT_FALSE(tile.target->ActiveSelf());
  tile.isRotating = true;
  tile.InitLevel(G::Start, L::Curve, 90, {1.2f, -0.6f});
  EXPECT_TRUE(tile.lines[3]->ActiveSelf());
  EXPECT_FALSE(tile.lines[0]->ActiveSelf());
  EXPECT_TRUE(tile.start->ActiveSelf());
  EXPECT_FALSE(tile.target->ActiveSelf());
  EXPECT_EQ(tile.GetTransform().LocalPosition(), engine::Vec3(1.2f, 0.0f, -0.6f));
  EXPECT_FALSE(tile.isRotating);
  EXPECT_EQ(tile.correctRotation, std::vector<float>{270});
  const engine::Vec3 e = tile.GetTransform().EulerAngles();
  EXPECT_NEAR(e.x, 0.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
  EXPECT_EQ(tile.IsPlaced(), tile.Yaw() == 270);

  BaseGrid& end = NewTile();
  end.InitLevel(G::Target, L::Source, 0, {0, 0});
  EXPECT_TRUE(end.target->ActiveSelf());
  EXPECT_TRUE(end.lines[0]->ActiveSelf());
}

TEST_F(BaseGridTest, TheScrambleReachesEveryQuarterAndLeavesYawZeroRarely) {
  // From yaw 0 a first draw of 0 is drawn again: yaw 0 should come up about one time in sixteen.
  int counts[4] = {0, 0, 0, 0};
  BaseGrid& tile = NewTile();
  tile.lineType = L::Curve;
  tile.ValidateLevel(0);
  for (int i = 0; i < 1600; ++i) {
    Turn(tile, 0);
    tile.RandomAngle();
    ++counts[tile.Yaw() / 90];
    EXPECT_EQ(tile.IsPlaced(), tile.Yaw() == 0);
  }
  EXPECT_GT(counts[0], 50);
  EXPECT_LT(counts[0], 160);
  for (int q = 1; q < 4; ++q) EXPECT_GT(counts[q], 400) << q;
}

TEST_F(BaseGridTest, AHandLaidBoardWinsOnceEveryTileIsPlacedAndAnEmptyOneAtOnce) {
  std::vector<EventKey::ShowResult> results;
  auto& events = Vantrel::EventDispatcher::Instance();
  events.RegisterListener<EventKey::ShowResult>(this,
                                                [&](const EventKey::ShowResult& r) { results.push_back(r); });
  auto* board = runtime->CreateObject("Board").AddComponent<DCLevelData>();
  events.Dispatch(EventKey::CheckWinDC{});
  ASSERT_EQ(results.size(), 1u) << "an empty list counts as all placed";
  EXPECT_TRUE(results[0].isWin);
  EXPECT_FALSE(results[0].rescue);

  BaseGrid& a = NewTile();
  BaseGrid& b = NewTile();
  board->listGrid = {engine::Ref<BaseGrid>(a), engine::Ref<BaseGrid>(b)};
  a.SetIsPlaced(true);
  b.SetIsPlaced(false);
  events.Dispatch(EventKey::CheckWinDC{});
  EXPECT_EQ(results.size(), 1u);
  b.SetIsPlaced(true);
  events.Dispatch(EventKey::CheckWinDC{});
  EXPECT_EQ(results.size(), 2u);
  events.RemoveListener<EventKey::ShowResult>(this);
}

}  // namespace
