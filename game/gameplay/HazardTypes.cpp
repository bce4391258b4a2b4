// HazardTypes: the file-readable fields of hazards, cannons, shots and level props.
//
// Two scene-level conveniences beyond plain fields: a scene that writes a button's `isOn` or a laser
// wall's `isActive` also gets its light or laser shown to match, so a level can start in either
// state with one value (the electric button reads its starting state from its light).
#include "game/gameplay/HazardTypes.h"

#include "engine/core/RegistryBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/AnimationEventTriggerFeedbacksPlayer.h"
#include "game/gameplay/AutoScrollMaterial.h"
#include "game/gameplay/AutomaticCannon.h"
#include "game/gameplay/Bullet.h"
#include "game/gameplay/BulletTeleport.h"
#include "game/gameplay/CabinetTrigger.h"
#include "game/gameplay/CannonController.h"
#include "game/gameplay/CanonShooter.h"
#include "game/gameplay/ConveryorBelt.h"
#include "game/gameplay/Door.h"
#include "game/gameplay/DrawProjection.h"
#include "game/gameplay/Electricity.h"
#include "game/gameplay/ElectrictControl.h"
#include "game/gameplay/HiddenRoom.h"
#include "game/gameplay/LaserControl.h"
#include "game/gameplay/LaserWall.h"
#include "game/gameplay/PushableBlock.h"
#include "game/gameplay/Rail.h"
#include "game/gameplay/Teleport.h"
#include "game/gameplay/TextureResize.h"

// Describes the hazard, cannon and prop components to the scene loader in one pass, mostly as
// pairs of a key and a member pointer. Three components route their on/off key through a custom
// reader instead, which stores the value and also records that the scene supplied it. Those
// readers capture nothing and receive the component, the value and the load context as arguments,
// so they can run long after this function has returned. The belt's direction names are registered
// just before the belt, whose direction field uses them.
void RegisterGameplayHazardComponents() {
  using engine::json;
  using engine::LoadContext;

  // --- Electric and laser hazards ---
  engine::RegisterComponent<ElectrictControl>("ElectrictControl")
      .Field("iconOn", &ElectrictControl::iconOn)
      .Field("buttonWall", &ElectrictControl::buttonWall)
      .Custom("isOn", [](ElectrictControl& c, const json& j, LoadContext& ctx) {
        // A custom reader takes the place of a plain field, so it has to store the value itself.
        // Without this call the key would raise the flag and leave isOn at its initial value.
        engine::ReadField(j, c.isOn, ctx);
        // Raised whatever the value was, so a scene that writes false can be told apart from one
        // that leaves the key out, which isOn alone could not show. The flag has no key of its own
        // here, so scene data cannot set it directly.
        c.stateFromScene_ = true;
      });
  engine::RegisterComponent<LaserControl>("LaserControl")
      .Field("iconOn", &LaserControl::iconOn)
      .Field("buttonWall", &LaserControl::buttonWall)
      .Custom("isOn", [](LaserControl& c, const json& j, LoadContext& ctx) {
        // Same reader as for the electric button, written again because each lambda takes its own
        // component type.
        engine::ReadField(j, c.isOn, ctx);
        // Keep this next to the read: a value stored without the flag would look like the
        // component's own default.
        c.stateFromScene_ = true;
      });
  // The state object is a plain field here, and no on/off key is registered for this type, so it
  // needs no custom reader.
  engine::RegisterComponent<Electricity>("Electricity").Field("activeElectric", &Electricity::activeElectric);
  engine::RegisterComponent<LaserWall>("LaserWall")
      .Field("activeLaser", &LaserWall::activeLaser)
      .Custom("isActive", [](LaserWall& c, const json& j, LoadContext& ctx) {
        // The wall's key is isActive, where the two buttons use isOn; a scene that mixes them up
        // does not reach this reader.
        engine::ReadField(j, c.isActive, ctx);
        c.stateFromScene_ = true;
      });

  // --- Cannons and shots ---
  engine::RegisterComponent<CanonShooter>("CanonShooter");
  // Keys are spelled exactly like the members, mixed capitals included (BlastPower but
  // delayShoot), so copy the spelling from here when writing scene data.
  engine::RegisterComponent<CannonController>("CannonController")
      .Field("BlastPower", &CannonController::BlastPower)
      .Field("Cannonball", &CannonController::Cannonball)
      .Field("ShotPoint", &CannonController::ShotPoint)
      .Field("SpeedCat", &CannonController::SpeedCat)
      .Field("anim", &CannonController::anim)
      .Field("delayShoot", &CannonController::delayShoot);
  engine::RegisterComponent<DrawProjection>("DrawProjection")
      .Field("cannonController", &DrawProjection::cannonController)
      .Field("numPoints", &DrawProjection::numPoints)
      .Field("timeBetweenPoints", &DrawProjection::timeBetweenPoints)
      .Field("CollidableLayers", &DrawProjection::CollidableLayers);
  // delayShoot is also a key of CannonController, but each key belongs to the component it is
  // chained to, so the two delays are set separately.
  engine::RegisterComponent<AutomaticCannon>("AutomaticCannon")
      .Field("anim", &AutomaticCannon::anim)
      .Field("bullet", &AutomaticCannon::bullet)
      .Field("bulletCre", &AutomaticCannon::bulletCre)
      .Field("delayShoot", &AutomaticCannon::delayShoot)
      .Field("forceShoot", &AutomaticCannon::forceShoot);
  engine::RegisterComponent<Bullet>("Bullet")
      .Field("mesh", &Bullet::mesh)
      .Field("mesh2", &Bullet::mesh2)
      .Field("explore", &Bullet::explore)
      .Field("canHitPlayer", &Bullet::canHitPlayer);
  engine::RegisterComponent<BulletTeleport>("BulletTeleport")
      .Field("TeleportExit", &BulletTeleport::TeleportExit)
      .Field("bullet", &BulletTeleport::bullet);

  // --- Level props ---
  engine::RegisterEnum<ConveryorBelt::DirectionBelt>({{"Up", ConveryorBelt::DirectionBelt::Up},
                                                      {"Down", ConveryorBelt::DirectionBelt::Down},
                                                      {"Left", ConveryorBelt::DirectionBelt::Left},
                                                      {"Right", ConveryorBelt::DirectionBelt::Right}});
  // direction is an enum, written in scene data as one of the four names registered above: Up,
  // Down, Left or Right. A new direction needs its name added to that list as well as to the enum.
  engine::RegisterComponent<ConveryorBelt>("ConveryorBelt")
      .Field("render", &ConveryorBelt::render)
      .Field("direction", &ConveryorBelt::direction);
  engine::RegisterComponent<Teleport>("Teleport").Field("TeleportExit", &Teleport::TeleportExit);
  // The swing is described by its hinge, angle, speed and closing delay, so doors can differ from
  // one another by data alone.
  engine::RegisterComponent<Door>("Door")
      .Field("hinge", &Door::hinge)
      .Field("openAngle", &Door::openAngle)
      .Field("swingSpeed", &Door::swingSpeed)
      .Field("closeDelay", &Door::closeDelay);
  engine::RegisterComponent<CabinetTrigger>("CabinetTrigger").Field("anim", &CabinetTrigger::anim);
  engine::RegisterComponent<HiddenRoom>("HiddenRoom").Field("top", &HiddenRoom::top);
  engine::RegisterComponent<PushableBlock>("PushableBlock").Field("check", &PushableBlock::check);
  // Both ends of the rail come from the scene as separate fields.
  engine::RegisterComponent<Rail>("Rail")
      .Field("startTrans", &Rail::startTrans)
      .Field("endTrans", &Rail::endTrans);
  // Registered by name alone, so a scene can attach it but has no values to set on it through this
  // entry.
  engine::RegisterComponent<AutoScrollMaterial>("AutoScrollMaterial");
  engine::RegisterComponent<TextureResize>("TextureResize").Field("scaleFactor", &TextureResize::scaleFactor);
  engine::RegisterComponent<AnimationEventTriggerFeedbacksPlayer>("AnimationEventTriggerFeedbacksPlayer")
      .Field("isCat", &AnimationEventTriggerFeedbacksPlayer::isCat);
}
