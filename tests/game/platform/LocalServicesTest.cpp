// The local ad network (fills, errors, latency, shows that close at once headless or on the card's
// close button, paid impressions) and the JSON-lines files of analytics and attribution.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Button.h"
#include "engine/gui/Text.h"
#include "game/platform/AnalyticsFile.h"
#include "game/platform/AttributionFile.h"
#include "game/platform/DeviceTime.h"
#include "game/platform/LocalAdNetwork.h"

namespace {

// Checks the ad network by the callbacks it makes and the two record files by reading them back.
// Each network test goes through Start, which builds the runtime and then the network, hooks up
// the callbacks and initializes; the test then steps the runtime so that delayed answers can
// arrive, and reads calls and paid. The file tests share a temporary folder and a fixed clock, so
// the time in a record is known beforehand. This key is 86 characters long, the length the key
// test relies on.
const std::string kKey(86, 'k');

class LocalAdNetworkTest : public ::testing::Test {
 protected:
  // Callbacks are subscribed before Initialize, so even the first answer is recorded. Payments go
  // to paid and not to calls, which is why the expected call sequences never mention them. A
  // rewarded load that fails has no callback here and leaves calls as it was.
  void Start(LocalAdNetworkSettings settings, bool headless = true) {
    engine::RuntimeOptions o;
    o.headless = headless;
    runtime = std::make_unique<engine::Runtime>(o);
    network = std::make_unique<LocalAdNetwork>(settings);
    network->SetInitializedCallback([this] { calls.push_back("initialized"); });
    InterstitialCallbacks i;
    i.loaded = [this] { calls.push_back("interstitial loaded"); };
    i.loadFailed = [this](AdErrorCode c) {
      calls.push_back("interstitial failed " + std::string(AdErrorCodeName(c)));
    };
    i.displayFailed = [this](AdErrorCode c) {
      calls.push_back("interstitial display failed " + std::string(AdErrorCodeName(c)));
    };
    i.hidden = [this] { calls.push_back("interstitial hidden"); };
    i.revenuePaid = [this](const AdImpression& p) { paid.push_back(p); };
    network->SubscribeInterstitial(i);
    RewardedCallbacks r;
    r.loaded = [this] { calls.push_back("rewarded loaded"); };
    r.displayed = [this] { calls.push_back("rewarded displayed"); };
    r.rewardReceived = [this] { calls.push_back("reward"); };
    r.hidden = [this] { calls.push_back("rewarded hidden"); };
    r.revenuePaid = [this](const AdImpression& p) { paid.push_back(p); };
    network->SubscribeRewarded(r);
    BannerCallbacks b;
    b.loaded = [this] { calls.push_back("banner loaded"); };
    b.revenuePaid = [this](const AdImpression& p) { paid.push_back(p); };
    network->SubscribeBanner(b);
    network->SetSdkKey(kKey);
    network->Initialize();
  }
  // The network goes first, while the runtime it was started on still exists.
  void TearDown() override {
    network.reset();
    runtime.reset();
  }

  engine::LogCapture log;
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<LocalAdNetwork> network;
  std::vector<std::string> calls;
  std::vector<AdImpression> paid;
};

TEST_F(LocalAdNetworkTest, LoadsAnswerAfterTheLatencyWithAFillOrTheErrorCode) {
  struct Case {
    double fillRate;
    const char* answer;
  };
  const Case cases[] = {{1.0, "interstitial loaded"}, {0.0, "interstitial failed NetworkTimeout"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The fixture's vectors outlive each Start, so the first case's answers would otherwise count
    // in the second.
    calls.clear();
    LocalAdNetworkSettings s;
    s.fillRate = c.fillRate;
    s.latencySeconds = 0.5;
    s.failureCode = AdErrorCode::NetworkTimeout;
    Start(s);
    // Initialization gets its own 0.55 s, just over the 0.5 s latency. The load is then checked at
    // 0.45 s, when nothing new may have come, and at 0.55 s, when its answer must be there.
    runtime->StepSeconds(0.55);
    ASSERT_EQ(calls, std::vector<std::string>{"initialized"});
    network->LoadInterstitial("0123456789abcdef");
    runtime->StepSeconds(0.45);
    EXPECT_EQ(calls.size(), 1u) << "not before the latency";
    runtime->StepSeconds(0.1);
    EXPECT_EQ(calls.back(), c.answer);
    EXPECT_EQ(network->IsInterstitialReady(), c.fillRate > 0.5);
  }
}

TEST_F(LocalAdNetworkTest, AFillRateBetweenGivesSomeOfEach) {
  LocalAdNetworkSettings s;
  s.fillRate = 0.5;
  s.latencySeconds = 0.0;
  Start(s);
  runtime->StepFrames(2);
  int filled = 0;
  for (int i = 0; i < 200; ++i) {
    calls.clear();
    network->LoadRewarded("0123456789abcdef");
    runtime->StepFrames(1);
    // Only a fill adds an entry, so an empty calls counts as a load without one.
    filled += !calls.empty() && calls.back() == "rewarded loaded";
    // A filled ad is shown to use it up, so the next round does not begin with one already loaded.
    if (network->IsRewardedReady()) {
      network->ShowRewarded();
      runtime->StepFrames(1);
    }
  }
  // Half of 200 loads is 100. With independent draws the standard deviation is about 7, so bounds
  // 40 away leave chance more than five deviations of room.
  EXPECT_GT(filled, 60);
  EXPECT_LT(filled, 140);
}

TEST_F(LocalAdNetworkTest, AnSdkKeyOfTheWrongShapeLeavesTheNetworkOff) {
  // Three ways to be wrong: empty, one character short, and the full 86 characters with a '+' at
  // the end. Length alone is therefore not enough. The log is cleared for each key, so each must
  // give exactly one error line.
  for (const std::string& key : {std::string(), std::string(85, 'k'), std::string(85, 'k') + "+"}) {
    log.Clear();
    calls.clear();
    Start({});
    network->SetSdkKey(key);
    network->Initialize();
    runtime->StepSeconds(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  }
  EXPECT_TRUE(LocalAdNetwork::SdkKeyHasShape(kKey));
}

TEST_F(LocalAdNetworkTest, HeadlessShowsPayAndCloseAtOnceAndARewardedOnePaysItsReward) {
  LocalAdNetworkSettings s;
  s.fillRate = 1.0;
  s.latencySeconds = 0.0;
  Start(s);
  runtime->StepFrames(1);
  network->LoadInterstitial("0123456789abcdef");
  network->LoadRewarded("fedcba9876543210");
  runtime->StepFrames(1);
  calls.clear();
  // Readiness must drop within the call itself, before a frame is stepped; the hidden callback is
  // only looked for after the next frame.
  network->ShowInterstitial();
  EXPECT_FALSE(network->IsInterstitialReady()) << "a shown ad is used up";
  runtime->StepFrames(1);
  network->ShowRewarded();
  runtime->StepFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"interstitial hidden", "rewarded displayed", "reward",
                                             "rewarded hidden"}));
  // One payment per show, in the order of the shows, each with the unit id its load was given.
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_EQ(paid[0].format, AdFormat::Interstitial);
  EXPECT_EQ(paid[0].adUnitIdentifier, "0123456789abcdef");
  EXPECT_EQ(paid[1].adUnitIdentifier, "fedcba9876543210");
  EXPECT_GT(paid[1].revenue, 0.0);
  EXPECT_FALSE(network->CardShown());
  // Showing what is not loaded fails to display.
  network->ShowInterstitial();
  // The only interstitial loaded was used up above, so this show reports its failure through the
  // callback.
  runtime->StepFrames(1);
  EXPECT_EQ(calls.back(), "interstitial display failed FullscreenAdNotReady");
}

TEST_F(LocalAdNetworkTest, AWindowedShowIsACardThatStopsGameTimeUntilThePlayerClosesIt) {
  LocalAdNetworkSettings s;
  s.fillRate = 1.0;
  s.latencySeconds = 0.0;
  // Both this and headless are turned off, so that the ad stays up as a card.
  s.closeAtOnce = false;
  s.closeAfterSeconds = 3.0;
  Start(s, /*headless=*/false);
  runtime->StepFrames(1);
  network->LoadInterstitial("0123456789abcdef");
  runtime->StepFrames(1);
  network->ShowInterstitial();
  ASSERT_TRUE(network->CardShown());
  EXPECT_EQ(runtime->TimeScale(), 0.0f);
  engine::SceneObject* close = runtime->FindObject("Close");
  EXPECT_EQ(close, nullptr) << "no close button at first";
  runtime->StepFrames(1);
  ASSERT_NE(runtime->FindObject("Note"), nullptr);
  EXPECT_EQ(runtime->FindObject("Note")->GetComponent<engine::Text>()->GetText(),
            "Local test ad: close in 3 s");
  // The time scale is 0 while the card is up, so the 3 s countdown has to run on time that the
  // scale does not stop. 3.05 s takes it just past its end.
  runtime->StepSeconds(3.05);
  close = runtime->FindObject("Close");
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->ActiveInHierarchy());
  // The end of the countdown only brings the button; the ad must not close by itself. The test for
  // empty comes first because back() on an empty vector is undefined.
  EXPECT_TRUE(calls.empty() || calls.back() != "interstitial hidden");
  close->GetComponent<engine::Button>()->OnClick().Invoke();
  runtime->StepFrames(1);
  EXPECT_FALSE(network->CardShown());
  EXPECT_EQ(runtime->TimeScale(), 1.0f);
  EXPECT_EQ(calls.back(), "interstitial hidden");
}

TEST_F(LocalAdNetworkTest, TheBannerPaysOnceWhenShownAfterItLoaded) {
  LocalAdNetworkSettings s;
  s.fillRate = 1.0;
  s.latencySeconds = 0.2;
  Start(s);
  runtime->StepSeconds(0.25);
  network->CreateBanner("0123456789abcdef");
  // Shown before its load is answered, the banner pays nothing yet. The payment comes once the 0.2
  // s latency has passed, with no second call, and showing it again adds none.
  network->ShowBanner();
  EXPECT_TRUE(paid.empty()) << "not loaded yet";
  runtime->StepSeconds(0.25);
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].format, AdFormat::Banner);
  network->ShowBanner();
  EXPECT_EQ(paid.size(), 1u);
  network->HideBanner();
  EXPECT_FALSE(network->BannerShown());
}

class SinkFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder;
    // removing it first clears what an earlier process with the same id may have left.
    dir = std::filesystem::path(::testing::TempDir()) / ("sinks_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DeviceTime::SetFixedUnixTime(1'800'000'000);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    DeviceTime::ClearFixed();
  }
  // A line that is not whole JSON makes parse throw and so fails the test. A file that cannot be
  // opened gives an empty vector, so callers check the size before they index.
  static std::vector<nlohmann::json> Lines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  engine::LogCapture log;
  std::filesystem::path dir;
};

TEST_F(SinkFilesTest, AnalyticsWritesOneJsonLinePerEventAndAppendsAcrossRuns) {
  {
    AnalyticsFile sink((dir / AnalyticsFile::kFileName).string());
    sink.LogEvent("Play_Level_1", "Play_Level_1", 1);
    sink.LogEvent("interstitial_impression");
  }
  // The first sink is closed by now, so its two lines survive only if opening the file again
  // appends. This sink is still open when the file is read, so a record must reach the file
  // without waiting for the destructor.
  AnalyticsFile again((dir / AnalyticsFile::kFileName).string());
  again.LogEvent("Win_Level_1", "Win_Level_1", 1);
  const auto lines = Lines(dir / AnalyticsFile::kFileName);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(
                          R"({"time":1800000000,"event":"Play_Level_1","params":{"Play_Level_1":1}})"));
  // An event logged without a parameter has no "params" member at all, not an empty one.
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"time":1800000000,"event":"interstitial_impression"})"));
  EXPECT_EQ(lines[2]["event"], "Win_Level_1");
}

TEST_F(SinkFilesTest, AttributionWritesRevenueWithoutTheUnitIdOrTheToken) {
  AttributionFile sink((dir / AttributionFile::kFileName).string());
  AdRevenueRecord r{"ad_revenue_mediation", 0.012,     "USD", "Local", "0123456789abcdef",
                    AdFormat::Rewarded,     "rewarded"};
  sink.TrackAdRevenue(r);
  // The record sent before Start is dropped, not held back: after Start and a second send the file
  // has one line, not two.
  EXPECT_FALSE(std::filesystem::exists(dir / AttributionFile::kFileName)) << "nothing before the start";
  sink.Start("abcdefgh1234", AttributionEnvironment::Sandbox);
  sink.TrackAdRevenue(r);
  const auto lines = Lines(dir / AttributionFile::kFileName);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["revenue"], 0.012);
  EXPECT_EQ(lines[0]["currency"], "USD");
  EXPECT_EQ(lines[0]["format"], "rewarded");
  EXPECT_EQ(lines[0]["environment"], "sandbox");
  std::ifstream in(dir / AttributionFile::kFileName);
  // The raw text is searched as well as the parsed fields, so the id or the token would be found
  // under whatever key it was written. The log is searched for the token too.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(text.find("abcdefgh1234"), std::string::npos);
  for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find("abcdefgh1234"), std::string::npos) << e.text;
}

TEST_F(SinkFilesTest, AFileThatCannotBeWrittenIsSaidOnceAndItsRecordsDropped) {
  // The folder is never created, so the file cannot be opened. Both events must still return
  // normally, and the two together give one error line that names the path.
  AnalyticsFile sink((dir / "missing-folder" / AnalyticsFile::kFileName).string());
  sink.LogEvent("a");
  sink.LogEvent("b");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("missing-folder"));
}

}  // namespace
