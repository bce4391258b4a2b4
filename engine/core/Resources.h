// Resources: templates and data assets by resource path, loaded on first request and cached.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class Runtime;
class SceneObject;
class Transform;

// A parsed template file ("Prefabs/Cat/Cat", "UI/ResultPanel").
class Template {
 public:
  explicit Template(std::string path, std::shared_ptr<const nlohmann::json> doc)
      : path_(std::move(path)), doc_(std::move(doc)) {}
  const std::string& Path() const { return path_; }
  const nlohmann::json& Document() const { return *doc_; }

 private:
  std::string path_;
  std::shared_ptr<const nlohmann::json> doc_;
};

class Resources {
 public:
  // `generatedDir` (may be empty) is the second root, for files the build generates.
  Resources(Runtime& runtime, std::string assetsDir, std::string generatedDir = "");
  ~Resources();

  const std::string& AssetsDir() const { return assetsDir_; }
  // Full path of a file by its path under the assets root ("Scenes/Main.json"): under the assets
  // folder when it is there, else under the generated folder when it is there, else (for the
  // message that it is missing) where the assets folder would hold it. A file in the assets folder
  // wins, so `--assets DIR` with a full copy of the game's files is used as it is.
  std::string FullPath(std::string_view assetPath) const;

  // A template at "<assets>/<path>.json"; nullptr with a warning when missing or not valid JSON.
  const Template* LoadTemplate(std::string_view path);
  // A data asset (any JSON document) at "<assets>/<path>.json"; nullptr with a warning when missing.
  const nlohmann::json* LoadData(std::string_view path);
  bool Exists(std::string_view path) const;
  // Puts a document in the cache under a path, as if loaded from a file (tests, generated content).
  void Register(std::string path, const nlohmann::json& doc);
  void ClearCache();

  // Copies a template into the scene of `parent` (or the active scene) under `parent`. Creation
  // and enable of the copy's active objects run before this returns. nullptr on a load error.
  SceneObject* Instantiate(const Template& tpl, Transform* parent = nullptr);
  SceneObject* Instantiate(const Template& tpl, const Vec3& position, const Quat& rotation,
                           Transform* parent = nullptr);
  SceneObject* Instantiate(std::string_view path, Transform* parent = nullptr);

 private:
  std::shared_ptr<const nlohmann::json> Read(std::string_view path, bool warn);
  Runtime& runtime_;
  std::string assetsDir_, generatedDir_;
  std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> docs_;
  std::unordered_map<std::string, std::unique_ptr<Template>> templates_;
};

}  // namespace engine
