// A scene that cannot load at start stops the executable with one line and status 2 instead of
// running an empty world forever; so do run lengths that never end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class FatalStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("fatal_start_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the executable headless with its save in the test folder; its output, and the status.
  std::string Run(const std::string& args, int& status) {
    const std::string out = (dir / "out.txt").string();
    const std::string cmd = "SDL_AUDIODRIVER=dummy timeout 60 " + std::string(TIPTOE_BINARY_DIR) +
                            "/tiptoe --headless --data-dir " + (dir / "data").string() + " " + args + " > " +
                            out + " 2>&1";
    const int raw = std::system(cmd.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A copy of the game's assets (links to the real files) with one scene file replaced.
  std::string AssetsWith(const std::string& scene, const std::string& text) {
    const fs::path assets = dir / "assets";
    const fs::path real = TIPTOE_ASSETS_DIR;
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(real)) {
      if (entry.path().filename() == "Scenes") continue;
      fs::create_symlink(fs::absolute(entry.path()), assets / entry.path().filename());
    }
    fs::create_directories(assets / "Scenes");
    for (const auto& entry : fs::directory_iterator(real / "Scenes"))
      if (entry.path().filename() != scene + ".json")
        fs::create_symlink(fs::absolute(entry.path()), assets / "Scenes" / entry.path().filename());
    std::ofstream(assets / "Scenes" / (scene + ".json")) << text;
    return assets.string();
  }

  fs::path dir;
};

TEST_F(FatalStartTest, AMissingStartSceneStopsWithOneLine) {
  int status = 0;
  const std::string out = Run("--scene NoSuchScene", status);
  EXPECT_EQ(status, 2) << out;
  EXPECT_NE(out.find("tiptoe: cannot load scene 'NoSuchScene'"), std::string::npos) << out;
}

TEST_F(FatalStartTest, ADamagedSceneOnTheWayInStopsWithOneLine) {
  struct Case {
    const char* scene;
    const char* text;
  };
  const Case cases[] = {
      {"Main", "{\"objects\": [ {\"name\": \"Ca"},  // cut short
      {"Level 1", "garbage, not a scene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    fs::remove_all(dir / "assets");
    const std::string assets = AssetsWith(c.scene, c.text);
    int status = 0;
    const std::string out = Run("--assets " + assets + " --seconds 10", status);
    EXPECT_EQ(status, 2) << out;
    EXPECT_NE(out.find(std::string("cannot load scene '") + c.scene + "'"), std::string::npos) << out;
  }
}

}  // namespace
