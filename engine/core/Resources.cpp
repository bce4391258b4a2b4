// Resources: reads JSON documents from the assets folder by resource path and caches them.
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneFile.h"

namespace engine {

Resources::Resources(Runtime& runtime, std::string assetsDir, std::string generatedDir)
    : runtime_(runtime), assetsDir_(std::move(assetsDir)), generatedDir_(std::move(generatedDir)) {}

Resources::~Resources() = default;

std::string Resources::FullPath(std::string_view assetPath) const {
  const std::string inAssets =
      assetsDir_.empty() ? std::string(assetPath) : assetsDir_ + "/" + std::string(assetPath);
  if (generatedDir_.empty()) return inAssets;
  std::error_code ec;
  // The error_code overload reports a failed check as false instead of throwing, so an unreadable
  // assets folder falls through to the generated one.
  if (std::filesystem::exists(inAssets, ec)) return inAssets;
  std::string inGenerated = generatedDir_ + "/" + std::string(assetPath);
  return std::filesystem::exists(inGenerated, ec) ? inGenerated : inAssets;
}

bool Resources::Exists(std::string_view path) const {
  // Registered documents count even when no file stands behind them. A file counts by being there;
  // its JSON is not parsed.
  if (docs_.count(std::string(path))) return true;
  std::error_code ec;
  return std::filesystem::exists(FullPath(std::string(path) + ".json"), ec);
}

std::shared_ptr<const nlohmann::json> Resources::Read(std::string_view path, bool warn) {
  std::string key(path);
  if (auto it = docs_.find(key); it != docs_.end()) return it->second;
  std::string file = FullPath(key + ".json");
  std::ifstream in(file, std::ios::binary);
  // Failures are not cached, so a file that appears or is repaired later is picked up by the next
  // request.
  if (!in) {
    if (warn) Log::Warning("resource not found: " + key + " (" + file + ")");
    return nullptr;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  std::string problem;
  auto parsed = ParseJsonText(buf.str(), problem);
  if (!parsed) {
    Log::Error("resource " + file + " is " + problem);
    return nullptr;
  }
  auto doc = std::make_shared<nlohmann::json>(std::move(*parsed));
  docs_[key] = doc;
  return doc;
}

const Template* Resources::LoadTemplate(std::string_view path) {
  std::string key(path);
  if (auto it = templates_.find(key); it != templates_.end()) return it->second.get();
  auto doc = Read(path, true);
  if (!doc) return nullptr;
  // The template shares ownership of the document, so dropping the docs_ entry does not pull it
  // away. The pointer returned lasts until ClearCache, or Register with the same path, drops the
  // template.
  auto tpl = std::make_unique<Template>(key, doc);
  const Template* raw = tpl.get();
  templates_[key] = std::move(tpl);
  return raw;
}

const nlohmann::json* Resources::LoadData(std::string_view path) {
  auto doc = Read(path, true);
  // docs_ keeps the document alive after the local pointer goes; the result is good until
  // ClearCache runs or Register replaces that path.
  return doc.get();
}

void Resources::Register(std::string path, const nlohmann::json& doc) {
  // A template built from the earlier document would otherwise be served from the cache. It is
  // erased first because the next line moves from `path`.
  templates_.erase(path);
  docs_[std::move(path)] = std::make_shared<nlohmann::json>(doc);
}

void Resources::ClearCache() {
  templates_.clear();
  docs_.clear();
}

SceneObject* Resources::Instantiate(const Template& tpl, Transform* parent) {
  Scene* scene = parent ? parent->Owner().GetScene() : runtime_.ActiveScene();
  SceneObject* root = SceneFile::Instantiate(runtime_, tpl, scene, parent);
  if (root) runtime_.Release(*root);
  return root;
}

SceneObject* Resources::Instantiate(const Template& tpl, const Vec3& position, const Quat& rotation,
                                    Transform* parent) {
  Scene* scene = parent ? parent->Owner().GetScene() : runtime_.ActiveScene();
  SceneObject* root = SceneFile::Instantiate(runtime_, tpl, scene, parent);
  if (!root) return nullptr;
  // Placed before Release, so that the Awake and OnEnable hooks it runs see the final position and
  // rotation.
  root->GetTransform().SetPositionAndRotation(position, rotation);
  runtime_.Release(*root);
  return root;
}

SceneObject* Resources::Instantiate(std::string_view path, Transform* parent) {
  const Template* tpl = LoadTemplate(path);
  return tpl ? Instantiate(*tpl, parent) : nullptr;
}

}  // namespace engine
