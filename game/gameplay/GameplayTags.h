// GameplayTags: the tags, object names, layers and animator parameters that level objects use to
// recognise each other.
#pragma once

#include <cstdint>
#include <string_view>

// Tags: what a body is, as the level objects test it.
namespace GameplayTags {
inline constexpr std::string_view kPlayer = "Player";                // every collider of the cat
inline constexpr std::string_view kPolice = "Police";                // an officer's root
inline constexpr std::string_view kPetRescue = "PetRescue";          // a pet and its marker
inline constexpr std::string_view kBullet = "Bullet";                // a cannon shot
inline constexpr std::string_view kBulletPortal = "BulletPortal";    // swallows shots
inline constexpr std::string_view kBulletCanPass = "BulletCanPass";  // a trigger shots fly through
}  // namespace GameplayTags

// Object names that carry meaning (a collider's name is its object's name).
namespace GameplayNames {
inline constexpr std::string_view kCatRoot = "Pet";                 // the cat's root collider
inline constexpr std::string_view kCatTarget = "Target";            // the cat's marker collider
inline constexpr std::string_view kCatCoinCollect = "CoinCollect";  // the cat's coin magnet
inline constexpr std::string_view kSafeArea = "SafeArea";
// The child whose Animator and local pose belong to a character's model.
inline constexpr std::string_view kModel = "Model";
}  // namespace GameplayNames

// Physics layers of level objects. Layer 31 (safe areas) and 12 (the cat's body, read by conveyor
// belts) are fixed by the game's rules; the others are this game's choice.
namespace GameplayLayers {
inline constexpr int kDefault = 0;       // floors, props, a pet's body
inline constexpr int kWall = 9;          // walls and box walls: block sight and clip view cones
inline constexpr int kSightTarget = 10;  // the cat's and the pets' markers that view cones look for
inline constexpr int kPolice = 11;       // officers' bodies
inline constexpr int kCat = 12;          // the cat's body
inline constexpr int kCoinCollect = 13;  // coins, named below; meets only the cat
inline constexpr int kSafeArea = 31;

inline constexpr std::string_view kCoinCollectName = "coinCollect";
inline constexpr std::string_view kWallName = "Wall";
inline constexpr std::string_view kSightTargetName = "SightTarget";
inline constexpr std::string_view kPoliceName = "Police";
inline constexpr std::string_view kCatName = "Cat";
inline constexpr std::string_view kSafeAreaName = "SafeArea";

constexpr uint32_t Bit(int layer) { return uint32_t{1} << layer; }
// What view cones look for and what stops their sight, unless a level says otherwise.
inline constexpr uint32_t kDefaultTargetMask = Bit(kSightTarget);
inline constexpr uint32_t kDefaultObstacleMask = Bit(kWall);
}  // namespace GameplayLayers

// Animator parameters written by the cat, the pets, the officers and the chests.
namespace AnimParams {
inline constexpr std::string_view kMoveSpeed = "MoveSpeed";
inline constexpr std::string_view kTeleport = "Teleport";
inline constexpr std::string_view kElectrized = "Electrized";
inline constexpr std::string_view kIsCatch = "isCatch";
inline constexpr std::string_view kIsElectrized = "isElectrized";
inline constexpr std::string_view kShoot = "Shoot";
inline constexpr std::string_view kIsOpen = "isOpen";
inline constexpr std::string_view kOpen = "Open";
}  // namespace AnimParams
