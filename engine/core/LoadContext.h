// LoadContext: the state of one scene or template load: ids seen so far, deferred references, and
// where in the file the loader is, so that every error names the file, the object and the field.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Runtime;
class SceneObject;

class LoadContext {
 public:
  LoadContext(Runtime& runtime, std::string file, LoadContext* outer = nullptr)
      : runtime_(runtime), file_(std::move(file)), outer_(outer) {}

  Runtime& GetRuntime() const { return runtime_; }
  const std::string& File() const { return file_; }

  void AddId(int64_t id, SceneObject& object);
  // The object with an id in this file, or a descendant of it by a path of names. Throws LoadError.
  SceneObject& Resolve(int64_t id, const std::string& path) const;

  // Runs after every object of the load exists (references to objects and components).
  void Defer(std::function<void()> fn);
  void RunDeferred();

  // Where the loader is: "object 'Cat' (id 3)", "component 'Player'", "field 'speed'".
  void SetObject(std::string where) { object_ = std::move(where); }
  void SetComponent(std::string where) { component_ = std::move(where); }
  void SetField(std::string where) { field_ = std::move(where); }
  // The same for the common places, written into the kept text (a load sets them for every
  // object, component and field, and only an error reads them).
  void SetObjectPlace(std::string_view name, const int64_t* id);
  void SetComponentPlace(std::string_view prefix, std::string_view type);
  void SetFieldPlace(std::string_view key) { Quote(field_, "field", key); }
  std::string Where() const;
  static void Quote(std::string& out, std::string_view what, std::string_view name);
  // A LoadError message prefixed with the file and the current place in it.
  [[noreturn]] void Fail(const std::string& problem) const;

  // Template paths being expanded, outermost first, to refuse cycles.
  std::vector<std::string>& TemplateStack() { return outer_ ? outer_->TemplateStack() : templateStack_; }

 private:
  Runtime& runtime_;
  std::string file_;
  LoadContext* outer_;
  std::unordered_map<int64_t, SceneObject*> ids_;
  std::vector<std::pair<std::string, std::function<void()>>> deferred_;
  std::vector<std::string> templateStack_;
  std::string object_, component_, field_;
};

}  // namespace engine
