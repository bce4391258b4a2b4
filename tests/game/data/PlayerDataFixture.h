// PlayerDataFixture: a fresh in-memory store behind PlayerData, a quiet log capture, and event recorders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/data/PlayerData.h"
#include "game/framework/EventDispatcher.h"
#include "game/framework/EventKey.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/DeviceTime.h"

// A store that also remembers the order of the texts written, to check how records are saved.
class RecordingStore final : public engine::KeyValueStore {
 public:
  int GetInt(std::string_view key, int d = 0) override { return inner.GetInt(key, d); }
  // The key is noted and the value passed on, so integer and text writes share one list in call
  // order.
  void SetInt(std::string_view key, int value) override {
    writes.push_back(std::string(key));
    inner.SetInt(key, value);
  }
  std::string GetString(std::string_view key, std::string_view d = "") override {
    return inner.GetString(key, d);
  }
  void SetString(std::string_view key, std::string_view value) override {
    writes.push_back(std::string(key));
    inner.SetString(key, value);
  }
  bool HasKey(std::string_view key) override { return inner.HasKey(key); }
  // Deletions are not noted in writes, so an empty list proves only that no setter ran.
  void DeleteKey(std::string_view key) override { inner.DeleteKey(key); }
  void DeleteAll() override { inner.DeleteAll(); }

  engine::MemoryStore inner;
  // Keys only, with duplicates kept; tests clear it just before the step they check.
  std::vector<std::string> writes;
};

// Flattens each event to one text, so LogEvent("a", "b", 3) is kept as "a(b=3)".
class RecordingAnalytics final : public AnalyticsSink {
 public:
  void LogEvent(std::string_view name) override { events.push_back(std::string(name)); }
  void LogEvent(std::string_view name, std::string_view parameter, int value) override {
    events.push_back(std::string(name) + "(" + std::string(parameter) + "=" + std::to_string(value) + ")");
  }
  std::vector<std::string> events;
};

class PlayerDataTest : public ::testing::Test {
 protected:
  // Nothing is loaded here, so a test can first put its own texts in the store and then call
  // LoadPlayerData.
  void SetUp() override {
    PlayerData::SetStore(&store);
    auto& events = Vantrel::EventDispatcher::Instance();
    // The fixture's address is the listener's owner; TearDown needs the same address to remove it.
    events.RegisterListener<Vantrel::EventKey::CoinChange>(
        this, [this](const Vantrel::EventKey::CoinChange& e) { coinEvents.push_back(e.numberChange); });
    events.RegisterListener<Vantrel::EventKey::ChangeSkin>(
        this, [this](const Vantrel::EventKey::ChangeSkin& e) { skinEvents.push_back(e.idSkin); });
    events.RegisterListener<Vantrel::EventKey::ChangeTrail>(
        this, [this](const Vantrel::EventKey::ChangeTrail& e) { trailEvents.push_back(e.idTrail); });
    // A fixed clock makes the claim times in the saved texts exact.
    DeviceTime::SetFixedUnixTime(1'700'000'000);
  }
  void TearDown() override {
    auto& events = Vantrel::EventDispatcher::Instance();
    // The lambdas capture this fixture, which dies after the test while the dispatcher is shared,
    // so they must go first.
    events.RemoveListener<Vantrel::EventKey::CoinChange>(static_cast<const void*>(this));
    events.RemoveListener<Vantrel::EventKey::ChangeSkin>(static_cast<const void*>(this));
    events.RemoveListener<Vantrel::EventKey::ChangeTrail>(static_cast<const void*>(this));
    // The store is a member of the fixture, so PlayerData must let go of it before it is
    // destroyed.
    PlayerData::SetStore(nullptr);
    DeviceTime::ClearFixed();
    AnalyticsSink::Install(nullptr);
  }

  std::string Stored(const std::string& key) { return store.GetString(key); }

  engine::LogCapture log;
  RecordingStore store;
  std::vector<int> coinEvents, skinEvents, trailEvents;
};

// Records of a new player: item 0 owned and in use, no islands, six zero times. They are compared
// byte for byte, so member order and spelling count.
inline constexpr const char* kFreshTrails = R"({"listTrailsID":[0],"currentTrail":0})";
inline constexpr const char* kFreshSkins = R"({"listSkinsID":[0],"currentSkin":0})";
inline constexpr const char* kFreshAreas = R"({"listAreas":[],"lasTimeEarning":[0,0,0,0,0,0]})";
