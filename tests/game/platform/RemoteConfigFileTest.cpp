// The remote configuration file's parse and the file service: values held as text, damaged files
// refused with a reason, only regular files read and never past the cap, the read delivered on the
// main thread after its latency, and the value layers (active, then defaults, then empty).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/platform/FileRemoteConfig.h"
#include "game/platform/RemoteConfigFile.h"

namespace {

// A value's JSON type is not kept: the number 6 is stored as "6", true as "true" and 0.5 as "0.5",
// so turning a text into a number or boolean is left to whoever reads it later.
TEST(RemoteConfigFileParse, GoodFilesGiveTheirValuesAsText) {
  const RemoteConfigFileContent c =
      ParseRemoteConfigText(R"({"Bonus_next_level": "12", "Rescue_next_level": 6, "inter_restart": true,
                               "ratio": 0.5, "name with blank": "x", "empty": ""})");
  // The error is asserted first because at() throws on a key that is absent; a refused file would
  // otherwise end the test with an exception instead of showing its reason.
  ASSERT_EQ(c.error, "");
  EXPECT_EQ(c.values.at("Bonus_next_level"), "12");
  EXPECT_EQ(c.values.at("Rescue_next_level"), "6");
  EXPECT_EQ(c.values.at("inter_restart"), "true");
  EXPECT_EQ(c.values.at("ratio"), "0.5");
  EXPECT_EQ(c.values.at("name with blank"), "x");
  EXPECT_EQ(c.values.at("empty"), "");
  // An object without members is a good file, not a damaged one: no values and no error. Blanks
  // and line breaks around the object are accepted too.
  EXPECT_TRUE(ParseRemoteConfigText("{}").values.empty());
  EXPECT_EQ(ParseRemoteConfigText(" \n{}\n").error, "");
}

// A refusal is all or nothing. In {"a": 1,} the first member is readable, yet no value may come
// out of the file.
TEST(RemoteConfigFileParse, DamagedFilesGiveNoValuesAndSayWhatIsWrong) {
  struct Case {
    std::string text;
    // Matched as a part of the error, so the parser may word the rest of its message freely.
    const char* reason;
  };
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"Bonus_next_level\": 12", "not valid JSON"},
      {"{\"a\": 1,}", "not valid JSON"},
      {"[1, 2]", "one JSON object"},
      {"12", "one JSON object"},
      {"{\"a\": null}", "\"a\" is null"},
      {"{\"a\": [1]}", "\"a\" is a list"},
      {"{\"a\": {\"b\": 1}}", "\"a\" is an object"},
      {"{\"line\\nbreak\": []}", "\"line\\nbreak\""},
      {std::string(100000, '[') + std::string(100000, ']'), "levels deep"},
      {"{\"a\": 1,\n \"b\": }", "not valid JSON (at byte 16, line 2, column 7: syntax error"},
      {"{\"a\": \"\xff\xfe\"}", "not valid JSON"},
      {std::string("{\"a\":\"") + std::string(kMaxRemoteConfigFileSize, 'x') + "\"}", "larger than"},
  };
  for (const Case& c : cases) {
    // Cut to 40 characters because two of the cases are hundreds of thousands of bytes long or
    // more and would flood a failure message.
    SCOPED_TRACE(c.text.substr(0, 40));
    const RemoteConfigFileContent r = ParseRemoteConfigText(c.text);
    EXPECT_TRUE(r.values.empty());
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    // Matters most for the key that contains a line break: it has to be quoted in escaped form, or
    // one refusal would spread over two log lines.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "the reason fits on one line";
  }
}

// Both reads run on the same text and are independent. An empty optional means "not readable",
// which callers must keep apart from false and 0: "0" gives false and 0, while "maybe" gives
// neither.
TEST(ConfigValueReads, TextsReadAsBooleansAndWholeNumbersOrNotAtAll) {
  struct Case {
    const char* text;
    std::optional<bool> boolean;
    std::optional<int64_t> whole;
  };
  // Empty text is false as a boolean but is no number. Blanks around a number and one sign are
  // accepted; a fraction, trailing letters or two signs are not. 99999999999 needs more than 32
  // bits but fits in 64, while 99999999999999999999 is beyond 64 bits and is refused instead of
  // being wrapped or clamped.
  const Case cases[] = {
      {"", false, std::nullopt},
      {"true", true, std::nullopt},
      {"False", false, std::nullopt},
      {"1", true, 1},
      {"0", false, 0},
      {"yes", true, std::nullopt},
      {"maybe", std::nullopt, std::nullopt},
      {" 12 ", std::nullopt, 12},
      {"-7", std::nullopt, -7},
      {"+7", std::nullopt, 7},
      {"2.5", std::nullopt, std::nullopt},
      {"12x", std::nullopt, std::nullopt},
      {"99999999999", std::nullopt, 99999999999},
      {"99999999999999999999", std::nullopt, std::nullopt},
      {"+-3", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ConfigValue(c.text).BooleanValue(), c.boolean);
    EXPECT_EQ(ConfigValue(c.text).LongValue(), c.whole);
  }
  // 2147483647 is the largest 32-bit value; one more gives no value instead of wrapping to a
  // negative number.
  EXPECT_EQ(ParseDecimalInt32("2147483647"), 2147483647);
  EXPECT_EQ(ParseDecimalInt32("2147483648"), std::nullopt);
  EXPECT_EQ(ParseDecimalInt32(""), std::nullopt);
}

class FileRemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    dir = std::filesystem::path(::testing::TempDir()) / ("remote_config_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    runtime = std::make_unique<engine::Runtime>();
  }
  void TearDown() override {
    runtime.reset();
    std::filesystem::remove_all(dir);
  }
  // The stream is a temporary that ends with its statement, so the text is flushed and the file
  // closed before the path is returned. Writing the same name again replaces the old content.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    std::ofstream(path) << text;
    return path;
  }
  // Fetches, steps frames until the fetch ends (at most 10 s) and returns how it ended.
  std::optional<TaskStatus> FetchWith(FileRemoteConfig& config) {
    // Stays empty if the fetch never ends. An empty optional equals no TaskStatus, so the callers'
    // comparisons then fail without a separate timeout check.
    std::optional<TaskStatus> status;
    config.Fetch(0.0, [&](TaskStatus s) {
      status = s;
      deliveredOn = std::this_thread::get_id();
      deliveredAtFrame = runtime->FrameCount();
    });
    for (int i = 0; i < 600 && !status; ++i) runtime->Step();
    return status;
  }

  // Declared before the runtime, so it exists before SetUp creates the runtime and is destroyed
  // after it.
  engine::LogCapture log;
  std::filesystem::path dir;
  std::unique_ptr<engine::Runtime> runtime;
  std::thread::id deliveredOn;
  int deliveredAtFrame = -1;
};

TEST_F(FileRemoteConfigTest, AFetchReadsTheFileAndIsDeliveredOnTheMainThreadAfterItsLatency) {
  FileRemoteConfig config(Write("rc.json", R"({"Bonus_next_level": "12"})"), 0.25);
  bool ready = false;
  config.CheckDependencies([&](DependencyStatus s) { ready = s == DependencyStatus::Available; });
  EXPECT_TRUE(ready);
  // Latency is measured in frames stepped, not in wall-clock time, so a slow machine does not
  // change the result.
  const int askedAt = runtime->FrameCount();
  EXPECT_EQ(FetchWith(config), TaskStatus::Completed);
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
  // 0.25 s at 60 frames per second is 15 frames; the tolerance allows two frames either way.
  EXPECT_NEAR((deliveredAtFrame - askedAt) / 60.0, 0.25, 2.0 / 60.0) << "the same frame every run";
  EXPECT_EQ(config.GetValue("Bonus_next_level").StringValue(), "") << "fetched values wait for activation";
  config.Activate(nullptr);
  EXPECT_EQ(config.GetValue("Bonus_next_level").StringValue(), "12");
  EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(FileRemoteConfigTest, ValuesComeFromTheActiveSetThenTheDefaultsThenEmptyText) {
  FileRemoteConfig config(Write("rc.json", R"({"Bonus_next_level": "12"})"), 0.0);
  // The defaults are typed, yet they read back as text like fetched values: the integer 10 gives
  // "10".
  config.SetDefaults({{"Bonus_next_level", ConfigDefault{int64_t{10}}},
                      {"Rescue_next_level", ConfigDefault{int64_t{7}}},
                      {"flag", ConfigDefault{true}}},
                     nullptr);
  EXPECT_EQ(config.GetValue("Bonus_next_level").StringValue(), "10");
  ASSERT_EQ(FetchWith(config), TaskStatus::Completed);
  bool changed = false;
  config.Activate([&](bool c) { changed = c; });
  EXPECT_TRUE(changed);
  EXPECT_EQ(config.GetValue("Bonus_next_level").StringValue(), "12");
  // The file has no such key, so the read falls through the active set to the default, even after
  // an activation.
  EXPECT_EQ(config.GetValue("Rescue_next_level").StringValue(), "7");
  EXPECT_EQ(config.GetValue("flag").BooleanValue(), true);
  EXPECT_EQ(config.GetValue("unknown").StringValue(), "");
}

TEST_F(FileRemoteConfigTest, AMissingFileIsAFetchWithoutValuesAndADamagedOneIsOneErrorLine) {
  {
    FileRemoteConfig config((dir / "absent.json").string(), 0.0);
    EXPECT_EQ(FetchWith(config), TaskStatus::Completed);
    config.Activate(nullptr);
    EXPECT_EQ(config.GetValue("Bonus_next_level").StringValue(), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // A missing file is still mentioned in the log, just not as an error.
    EXPECT_TRUE(log.Contains("absent.json"));
  }
  for (const std::string& text : {std::string("{\"Bonus_next_level\": 12"), std::string("[12]")}) {
    // Each damaged file must account for exactly one error line, so the lines of the previous case
    // are dropped first.
    log.Clear();
    const std::string path = Write("damaged.json", text);
    FileRemoteConfig config(path, 0.0);
    EXPECT_EQ(FetchWith(config), TaskStatus::Faulted);
    EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(config.Info().lastFetchFailureReason, FetchFailureReason::Error);
    // Activating after a failed fetch must not bring in anything from the damaged file.
    config.Activate(nullptr);
    EXPECT_EQ(config.GetValue("Bonus_next_level").StringValue(), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, path)) << "the line names the file";
  }
  log.Clear();
  FileRemoteConfig folder(dir.string(), 0.0);
  EXPECT_EQ(FetchWith(folder), TaskStatus::Faulted);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "folder"));
}

// Devices, pipes and oversized files are refused without reading them: /dev/zero would grow the game
// without end, and a pipe nobody writes would block the read (and the game) for ever.
TEST_F(FileRemoteConfigTest, OnlyARegularFileWithinTheCapIsRead) {
  const std::string fifo = (dir / "pipe.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = (dir / "large.json").string();
  // Growing the file fills it up to one byte past the cap, which is the smallest size that must be
  // refused.
  std::filesystem::resize_file(Write("large.json", "{}"), kMaxRemoteConfigFileSize + 1);
  std::string fits = "{\"k\": \"v\"}";
  // Trailing blanks are valid around JSON, so this text is a good file of exactly the cap: the
  // limit itself is still allowed.
  fits.resize(kMaxRemoteConfigFileSize, ' ');
  struct Case {
    std::string path;
    bool missing;
    const char* error;  // part of the error, empty for a good read
  };
  // An empty path and a path below an absent folder count as missing, like an absent file. The
  // flag is what tells them from a good read, since both leave the error empty.
  const Case cases[] = {
      {"", true, ""},
      {(dir / "absent.json").string(), true, ""},
      {(dir / "absent" / "below.json").string(), true, ""},
      {"/dev/zero", false, "not a regular file"},
      {"/dev/null", false, "not a regular file"},
      {fifo, false, "not a regular file"},
      {dir.string(), false, "folder"},
      {large, false, "larger than 1048576 bytes"},
      {Write("fits.json", fits), false, ""},
      {Write("damaged.json", "{\"k\": "), false, "not valid JSON"},
  };
  for (const Case& c : cases) {
    const RemoteConfigFileRead r = ReadRemoteConfigFile(c.path);
    EXPECT_EQ(r.missing, c.missing) << c.path;
    if (*c.error == '\0') {
      EXPECT_EQ(r.content.error, "") << c.path;
    } else {
      EXPECT_NE(r.content.error.find(c.error), std::string::npos) << c.path << ": " << r.content.error;
      EXPECT_TRUE(r.content.values.empty()) << c.path;
    }
  }
  EXPECT_EQ(ReadRemoteConfigFile((dir / "fits.json").string()).content.values.at("k"), "v");

  // Through the service: the pipe is a failed fetch with one error line, delivered as any other.
  FileRemoteConfig config(fifo, 0.1);
  EXPECT_EQ(FetchWith(config), TaskStatus::Faulted);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, fifo));
}

TEST_F(FileRemoteConfigTest, AFetchThatEndsAfterItsServiceIsGoneDeliversNothing) {
  bool delivered = false;
  {
    // The service is destroyed at the end of this block while its 0.1 s latency is still running.
    // The full second stepped afterwards is long enough for a late delivery to show.
    FileRemoteConfig config(Write("rc.json", "{}"), 0.1);
    config.Fetch(0.0, [&](TaskStatus) { delivered = true; });
  }
  runtime->StepSeconds(1.0);
  EXPECT_FALSE(delivered);
}

}  // namespace
