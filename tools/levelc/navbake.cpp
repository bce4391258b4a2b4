// levelnav: bakes the navigation meshes of compiled level scenes, so levels load them instead of
// building them.
//
//   levelnav ASSETS_DIR OUT_DIR SCENE...  writes OUT_DIR/Scenes/<scene>.nav for each level scene
//   levelnav ASSETS_DIR OUT_DIR           the same for every level scene in OUT_DIR/Scenes
//
// ASSETS_DIR holds the game's own files (templates, the build list); OUT_DIR is the generated
// folder where levelc wrote the level scenes, the game's second assets root.
//
// Each scene is loaded headless as the game loads it, and the meshes its surfaces build are saved
// under the key of what they were built from; a level changed later (a template, a source) no
// longer matches its key and is built at run time until baked again. Errors name the scene; the
// exit status is then 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/autoplay/LevelRunner.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: levelnav ASSETS_DIR OUT_DIR [SCENE...]\n");
    return 2;
  }
  const std::string assets = argv[1], generated = argv[2];
  std::vector<std::string> scenes(argv + 3, argv + argc);
  if (scenes.empty()) {
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(generated + "/Scenes", error)) {
      const std::string name = e.path().filename().string();
      if (e.path().extension() == ".json" && name.rfind("Level", 0) == 0)
        scenes.push_back(e.path().stem().string());
    }
    if (error) {
      std::fprintf(stderr, "levelnav: cannot list %s/Scenes: %s\n", generated.c_str(),
                   error.message().c_str());
      return 1;
    }
  }
  engine::SetDefaultGeneratedAssetsDir(generated);  // the runners load the scenes from there
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  int failures = 0;
  for (const std::string& scene : scenes) {
    const std::string path = engine::NavMeshSurface::BakedPath(generated, scene);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);  // never bake from an old bake
    LevelRunnerOptions options;
    options.assetsDir = assets;
    LevelRunner runner(options);
    if (!runner.Load(scene)) {
      std::fprintf(stderr, "levelnav: scene '%s' does not load\n", scene.c_str());
      ++failures;
      continue;
    }
    std::vector<unsigned char> bytes;
    for (engine::NavMeshSurface* surface : runner.GetRuntime().FindObjectsOfType<engine::NavMeshSurface>()) {
      const auto mesh = surface->Mesh();
      if (!mesh || mesh->Empty()) continue;
      const std::vector<unsigned char> saved = mesh->Save(surface->LastInputKey());
      bytes.insert(bytes.end(), saved.begin(), saved.end());
    }
    if (bytes.empty()) continue;
    {
      std::ofstream out(path + ".tmp", std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        std::fprintf(stderr, "levelnav: cannot write %s\n", (path + ".tmp").c_str());
        ++failures;
        continue;
      }
    }
    std::filesystem::rename(path + ".tmp", path, ignored);
    if (ignored) {
      std::fprintf(stderr, "levelnav: cannot write %s: %s\n", path.c_str(), ignored.message().c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
