// Doors: the creak for the cat and officers only.
#include <gtest/gtest.h>

#include "GameplayTestScene.h"
#include "HazardTestScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/flow/SoundManager.h"

using engine::Vec3;

TEST(DoorTest, DoorCreaksForTheCatAndForAnOfficerButNotForAPet) {
  struct Case {
    const char* name;
    const char* body;
    bool creaks;
  };
  const Case cases[] = {{"cat", "Prefabs/Cat/Cat", true},
                        {"officer", "Prefabs/Police/Police", true},
                        {"pet", "Prefabs/Pet/Pet", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    HazardEvents events;
    engine::Runtime rt(GameplayTestScene::Options());
    GameplayTestScene level(rt);
    HazardTestScene::RegisterTypes();
    HazardTestScene::Room(level, 4);
    engine::AudioSource& creak = HazardTestScene::SoundSource(level, SoundManager::Instance()->doorSound);
    level.Spawn("Prefabs/Props/Door", {0, 0, 0});
    rt.StepFrames(2);
    EXPECT_FALSE(creak.IsPlaying());
    level.Spawn(c.body, {0, 0, 0});
    rt.StepFrames(2);
    EXPECT_EQ(creak.IsPlaying(), c.creaks);
  }
}
