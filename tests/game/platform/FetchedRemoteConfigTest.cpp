// The browser's remote configuration: a fetched file's answer delivered on the frame its latency
// says (or the first frame after a slow answer), a missing file without values, a damaged file or
// a failed request as one error line naming the file, and nothing after the service is gone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/platform/FetchedRemoteConfig.h"

namespace {

class FetchedRemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime = std::make_unique<engine::Runtime>(); }
  void TearDown() override { runtime.reset(); }

  // A fetcher whose answer the test gives when it likes (or at once when `now` is set).
  FetchedRemoteConfig::Fetcher Fetcher(std::optional<RemoteConfigResponse> now = std::nullopt) {
    return [this, now](std::function<void(RemoteConfigResponse)> answer) {
      ++requests;
      if (now)
        answer(*now);
      else
        later = std::move(answer);
    };
  }
  // Fetches and steps up to `frames` frames until the fetch ends.
  std::optional<TaskStatus> FetchWith(FetchedRemoteConfig& config, int frames = 600,
                                      const std::function<void(int)>& eachFrame = nullptr) {
    std::optional<TaskStatus> status;
    askedAt = runtime->FrameCount();
    config.Fetch(0.0, [&](TaskStatus s) {
      status = s;
      deliveredAt = runtime->FrameCount();
    });
    for (int i = 0; i < frames && !status; ++i) {
      if (eachFrame) eachFrame(i);
      runtime->Step();
    }
    return status;
  }

  engine::LogCapture log;
  std::unique_ptr<engine::Runtime> runtime;
  std::function<void(RemoteConfigResponse)> later;
  int requests = 0;
  int askedAt = 0, deliveredAt = -1;
};

TEST_F(FetchedRemoteConfigTest, AnAnswerIsDeliveredAfterItsLatencyOrOnTheFrameAfterASlowOne) {
  {
    FetchedRemoteConfig config("remote_config.json",
                               Fetcher(RemoteConfigResponse::Body(R"({"Bonus_next_level": "12"})")), 0.25);
    EXPECT_EQ(FetchWith(config), TaskStatus::Completed);
    EXPECT_EQ(requests, 1);
    EXPECT_NEAR((deliveredAt - askedAt) / 60.0, 0.25, 2.0 / 60.0) << "a quick answer waits for its latency";
    EXPECT_EQ(config.GetValue("Bonus_next_level").StringValue(), "") << "fetched values wait for activation";
    bool changed = false;
    config.Activate([&](bool c) { changed = c; });
    EXPECT_TRUE(changed);
    EXPECT_EQ(config.GetValue("Bonus_next_level").StringValue(), "12");
  }
  {
    FetchedRemoteConfig config("remote_config.json", Fetcher(), 0.25);
    // The answer comes a second after the request: it is delivered in the next frame's delayed calls.
    int answeredAt = -1;
    const auto status = FetchWith(config, 600, [&](int frame) {
      if (frame == 60 && later) {
        later(RemoteConfigResponse::Body("{}"));
        answeredAt = runtime->FrameCount();
      }
    });
    EXPECT_EQ(status, TaskStatus::Completed);
    EXPECT_GE(deliveredAt, answeredAt);
    EXPECT_LE(deliveredAt - answeredAt, 1);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(FetchedRemoteConfigTest, MissingDamagedAndFailedAnswers) {
  struct Case {
    RemoteConfigResponse response;
    TaskStatus status;
    int errorLines;
    const char* said;
  };
  const Case cases[] = {
      {RemoteConfigResponse::Missing(), TaskStatus::Completed, 0, "no file at remote_config.json"},
      {RemoteConfigResponse::Body(R"({"Bonus_next_level": 12)"), TaskStatus::Faulted, 1, "damaged"},
      {RemoteConfigResponse::Body("[12]"), TaskStatus::Faulted, 1, "one JSON object"},
      {RemoteConfigResponse::Failed("the server answered 500"), TaskStatus::Faulted, 1, "500"},
      {RemoteConfigResponse::Failed(""), TaskStatus::Faulted, 1, "failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    log.Clear();
    FetchedRemoteConfig config("remote_config.json", Fetcher(c.response), 0.0);
    config.SetDefaults({{"Bonus_next_level", ConfigDefault{int64_t{10}}}}, nullptr);
    EXPECT_EQ(FetchWith(config), c.status);
    config.Activate(nullptr);
    EXPECT_EQ(config.GetValue("Bonus_next_level").StringValue(), "10") << "the default stays";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errorLines);
    EXPECT_TRUE(log.Contains("remote_config.json")) << "the line names the file";
    EXPECT_TRUE(log.Contains(c.said));
    EXPECT_EQ(config.Info().lastFetchStatus,
              c.status == TaskStatus::Completed ? LastFetchStatus::Success : LastFetchStatus::Failure);
  }
}

TEST_F(FetchedRemoteConfigTest, AnAnswerAfterTheServiceIsGoneDeliversNothing) {
  bool delivered = false;
  {
    FetchedRemoteConfig config("remote_config.json", Fetcher(), 0.1);
    config.Fetch(0.0, [&](TaskStatus) { delivered = true; });
  }
  ASSERT_TRUE(later);
  later(RemoteConfigResponse::Body("{}"));
  runtime->StepSeconds(1.0);
  EXPECT_FALSE(delivered);
  // Without a runtime (tools), an answer is delivered as it comes.
  runtime.reset();
  FetchedRemoteConfig config("remote_config.json", Fetcher(RemoteConfigResponse::Body(R"({"a": 1})")));
  std::optional<TaskStatus> status;
  config.Fetch(0.0, [&](TaskStatus s) { status = s; });
  EXPECT_EQ(status, TaskStatus::Completed);
}

}  // namespace
