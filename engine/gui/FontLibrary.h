// FontLibrary: fonts by name ("DejaVuSans", "DejaVuSans-Bold"), loaded once and kept.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Runtime.h"

namespace engine {

class Font;

class FontLibrary : public Service {
 public:
  static constexpr const char* kDefaultFont = "DejaVuSans";

  explicit FontLibrary(Runtime& runtime);
  ~FontLibrary() override;

  // Looks for "<assets>/Fonts/<name>.ttf", then the system's DejaVu folder. nullptr (said once
  // per name) when there is no such font.
  std::shared_ptr<Font> Get(const std::string& name);

 private:
  Runtime& runtime_;
  std::unordered_map<std::string, std::shared_ptr<Font>> fonts_;  // null: failed
};

}  // namespace engine
