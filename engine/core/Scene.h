// Scene: a loaded set of root objects with a name and a build index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }
  // Distinguishes two loaded copies of one scene.
  uint32_t Handle() const { return handle_; }
  bool IsLoaded() const { return loaded_; }
  // True for the scene that holds kept-alive objects.
  bool IsKeepAlive() const { return keepAlive_; }
  const std::vector<SceneObject*>& Roots() const { return roots_; }

 private:
  friend class Runtime;
  friend class Transform;
  friend class SceneObject;
  std::string name_;
  int buildIndex_ = -1;
  uint32_t handle_ = 0;
  bool loaded_ = false;
  bool keepAlive_ = false;
  std::vector<SceneObject*> roots_;
};

enum class LoadSceneMode { Single, Additive };

}  // namespace engine
