// LevelTrack: the joystick input that plays one level scene, frame by frame, stored as a small text file.
//
// A track file holds a header with the scene it plays and the result it must give, a line "---",
// and run-length segments "frames horizontal vertical": the stick is held at those axes for that
// many frames (60 a second). Frame 0 is the first frame after the level's own first frame.
//
//   ; a comment
//   scene: Level 3
//   result: win
//   pets: 0
//   frames: 250
//   ---
//   20 0 0
//   180 0 1
//   50 -0.5 0.75
#pragma once

#include <optional>
#include <string>
#include <vector>

struct LevelTrackSegment {
  int frames = 0;
  float horizontal = 0.0f;
  float vertical = 0.0f;
  bool operator==(const LevelTrackSegment&) const = default;
};

enum class LevelResult { Win, Lose };

class LevelTrack {
 public:
  std::string scene;
  LevelResult result = LevelResult::Win;
  // Freed pets following the cat when the level ends (three in a rescue level).
  int pets = 0;
  std::vector<LevelTrackSegment> segments;

  // The longest track read or built: an hour of play at 60 frames a second. Longer ones are
  // refused, so no count can overflow and no expansion can eat the memory.
  static constexpr int kMaxFrames = 60 * 60 * 60;

  int Frames() const;
  // Appends one frame; joins it to the last segment when the axes are the same.
  void Push(float horizontal, float vertical);
  void Append(const LevelTrackSegment& segment);
  // The axes of every frame, in order (a track expanded for replay).
  std::vector<std::pair<float, float>> Expand() const;

  std::string Write() const;
  // Parses a track; on a problem returns nothing and sets `error` to "FILE:LINE: problem".
  static std::optional<LevelTrack> Parse(const std::string& text, const std::string& file,
                                         std::string* error);
  static std::optional<LevelTrack> Load(const std::string& path, std::string* error);
  bool Save(const std::string& path, std::string* error) const;

  // "Level 12" -> "Level_12.track": the file next to the level's source.
  static std::string FileName(const std::string& scene);
};

const char* LevelResultName(LevelResult result);
