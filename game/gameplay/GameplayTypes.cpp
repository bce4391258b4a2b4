// GameplayTypes: the file-readable fields of the cat, pets, police, pickups, finish and camera.
#include "game/gameplay/GameplayTypes.h"

#include <string>

#include "engine/core/RegistryBuilder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/BlockDoor.h"
#include "game/gameplay/CannonSpeedLink.h"
#include "game/gameplay/CatFood.h"
#include "game/gameplay/CatchReplay.h"
#include "game/gameplay/CoinBonus.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/FieldOfView.h"
#include "game/gameplay/FollowCamera.h"
#include "game/gameplay/GameplayTags.h"
#include "game/gameplay/HiddingBox.h"
#include "game/gameplay/PatrolEnemy.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Princes.h"
#include "game/gameplay/TargetFinish.h"
#include "game/gameplay/TreasureBonus.h"
#include "game/gameplay/TriggerWallBox.h"
#include "game/gameplay/TutorialObj.h"

namespace {
// Makes the level objects' components known by name to scene files and prepares the physics layers
// they depend on. RegisterGameplayComponents names the layers first, then ties each component
// type, and the members a scene may set, to text keys. ApplyGameplayLayerMatrix stands apart from
// that: it edits the collision settings of the one world it is given. Both take their layer
// numbers from GameplayLayers, so a number changed there moves the layer's name and its collision
// rule together.
void NameGameplayLayers() {
  using namespace GameplayLayers;
  // The names are string_view constants, which do not convert to std::string implicitly, so each
  // is copied explicitly. kDefault gets no name here.
  engine::LayerMask::SetLayerName(kWall, std::string(kWallName));
  engine::LayerMask::SetLayerName(kSightTarget, std::string(kSightTargetName));
  engine::LayerMask::SetLayerName(kPolice, std::string(kPoliceName));
  engine::LayerMask::SetLayerName(kCat, std::string(kCatName));
  engine::LayerMask::SetLayerName(kCoinCollect, std::string(kCoinCollectName));
  engine::LayerMask::SetLayerName(kSafeArea, std::string(kSafeAreaName));
}
}  // namespace

// Writes only the pairs that involve kSightTarget or kCoinCollect; all other pairs keep whatever
// setting the world already had.
void ApplyGameplayLayerMatrix(engine::PhysicsWorld& world) {
  using namespace GameplayLayers;
  // Layers run from 0 to 31, one for each bit of the uint32_t masks that Bit builds, so kSafeArea
  // at 31 is still covered.
  for (int layer = 0; layer < 32; ++layer) {
    // The loop also passes kSightTarget itself, so markers do not meet each other either. The pair
    // with kCoinCollect is written by both calls, false each time, so their order does not matter.
    world.SetLayerCollision(kSightTarget, layer, false);
    // Coins and the cat's coin reach share the layer; the cat's body still picks a coin up.
    world.SetLayerCollision(kCoinCollect, layer, layer == kCoinCollect || layer == kCat);
  }
}

// The strings are the keys scene data has to match, so a C++ member can be renamed freely while
// its string stays. Player declares this function a friend because several members bound below,
// such as animator and trails, are private; moving its block into another function would lose that
// access.
void RegisterGameplayComponents() {
  NameGameplayLayers();

  // Run-time state such as listPetRecuse, isDog and inSafeArea_ is left unbound, so this
  // registration offers no scene key for it.
  engine::RegisterComponent<Player>("Player")
      .Field("Rescue", &Player::Rescue)
      .Field("speed", &Player::speed)
      .Field("rb", &Player::rb)
      .Field("animator", &Player::animator)
      .Field("target", &Player::target)
      .Field("dogModel", &Player::dogModel)
      .Field("plantModel", &Player::plantModel)
      .Field("cannonModel", &Player::cannonModel)
      .Field("cannonController", &Player::cannonController)
      .Field("trails", &Player::trails)
      .Field("pet", &Player::pet)
      .Field("listColliderPlayer", &Player::listColliderPlayer);

  engine::RegisterComponent<Princes>("Princes")
      .Field("idpet", &Princes::idpet)
      .Field("anim2", &Princes::anim2)
      .Field("dogModel", &Princes::dogModel)
      .Field("cailong", &Princes::cailong)
      .Field("texthelp", &Princes::texthelp)
      .Field("targetCheckPrinces", &Princes::targetCheckPrinces)
      .Field("listpet", &Princes::listpet)
      .Field("isFollow", &Princes::isFollow)
      .Field("speed", &Princes::speed);

  engine::RegisterComponent<EnemyBase>("EnemyBase")
      .Field("speedMove", &EnemyBase::speedMove)
      .Field("points", &EnemyBase::points)
      .Field("anim", &EnemyBase::anim)
      .Field("timeRotate", &EnemyBase::timeRotate)
      .Field("startWaitTime", &EnemyBase::startWaitTime)
      .Field("staticRotate", &EnemyBase::staticRotate)
      .Field("player", &EnemyBase::player);

  // The two masks hold layer bits, not layer numbers: the defaults in GameplayLayers are Bit(10) =
  // 1024 for targets and Bit(9) = 512 for obstacles.
  engine::RegisterComponent<FieldOfView>("FieldOfView")
      .Field("alertColor", &FieldOfView::alertColor)
      .Field("viewRadius", &FieldOfView::viewRadius)
      .Field("viewAngle", &FieldOfView::viewAngle)
      .Field("targetMask", &FieldOfView::targetMask)
      .Field("obstacleMask", &FieldOfView::obstacleMask)
      .Field("meshResolution", &FieldOfView::meshResolution)
      .Field("edgeResolveIterations", &FieldOfView::edgeResolveIterations)
      .Field("edgeDstThreshold", &FieldOfView::edgeDstThreshold)
      .Field("edgeColor", &FieldOfView::edgeColor)
      .Field("alertEdgeColor", &FieldOfView::alertEdgeColor)
      .Field("alertStripeColor", &FieldOfView::alertStripeColor)
      .Field("alertStripeSpacing", &FieldOfView::alertStripeSpacing);

  // Registered by type name alone; its agent is private and has no key here.
  engine::RegisterComponent<PatrolEnemy>("PatrolEnemy");
  engine::RegisterComponent<CatFood>("CatFood");
  engine::RegisterComponent<HiddingBox>("HiddingBox");
  engine::RegisterComponent<TriggerWallBox>("TriggerWallBox");
  engine::RegisterComponent<TutorialObj>("TutorialObj").Field("TutObj", &TutorialObj::TutObj);
  engine::RegisterComponent<CoinBonus>("CoinBonus")
      .Field("isActive", &CoinBonus::isActive)
      .Field("sphereCollider", &CoinBonus::sphereCollider);
  engine::RegisterComponent<TreasureBonus>("TreasureBonus")
      .Field("anim", &TreasureBonus::anim)
      .Field("isOpened", &TreasureBonus::isOpened);
  engine::RegisterComponent<BlockDoor>("BlockDoor")
      .Field("text", &BlockDoor::text)
      .Field("leaf", &BlockDoor::leaf);
  engine::RegisterComponent<TargetFinish>("TargetFinish");

  // The cat fields work together: at the default pitch of 55 degrees the cat shows 0.46 × cos 55 +
  // 0.32 × sin 55, about 0.53 units, which play framing keeps at 0.054 or more of the shorter
  // side, about 58 pixels of 1080. Raising catScreenShare therefore limits how far the camera may
  // draw back.
  engine::RegisterComponent<FollowCamera>("FollowCamera")
      .Field("target", &FollowCamera::target)
      .Field("pitch", &FollowCamera::pitch)
      .Field("fieldOfView", &FollowCamera::fieldOfView)
      .Field("distance", &FollowCamera::distance)
      .Field("smoothTime", &FollowCamera::smoothTime)
      .Field("lookOffset", &FollowCamera::lookOffset)
      .Field("topInset", &FollowCamera::topInset)
      .Field("bottomInset", &FollowCamera::bottomInset)
      .Field("margin", &FollowCamera::margin)
      .Field("fitDepthUpTo", &FollowCamera::fitDepthUpTo)
      .Field("firstLook", &FollowCamera::firstLook)
      .Field("watchRadius", &FollowCamera::watchRadius)
      .Field("catScreenShare", &FollowCamera::catScreenShare)
      .Field("catHeight", &FollowCamera::catHeight)
      .Field("catDepth", &FollowCamera::catDepth)
      .Field("widePitch", &FollowCamera::widePitch)
      .Field("baselineRadius", &FollowCamera::baselineRadius);
  engine::RegisterComponent<CatchReplay>("CatchReplay");
}
