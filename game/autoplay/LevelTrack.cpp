// LevelTrack: reading, writing and expanding run-length joystick tracks.
#include "game/autoplay/LevelTrack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// Strips spaces, tabs and carriage returns at both ends; text made only of these comes back empty.
// Newlines are not in the set because Parse trims single lines already split by getline.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Nine significant digits read back to the same float.
std::string FloatText(float v) {
  if (v == 0.0f) return "0";  // also turns -0 into 0
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// Accepts the text only when stoi consumes all of it, so "12x" stops after two characters and is
// refused. Empty, non-numeric or out-of-range text makes stoi throw, which becomes false. After
// trailing junk, out has already been overwritten, so use it only on true.
bool ParseInt(const std::string& text, int& out) {
  try {
    size_t used = 0;
    out = std::stoi(text, &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

bool ParseFloat(const std::string& text, float& out) {
  try {
    size_t used = 0;
    out = std::stof(text, &used);
    // stof also reads "nan" and "inf", so the finite check is what keeps them out. A NaN would
    // otherwise pass Parse's range test, since every comparison with it is false.
    return used == text.size() && std::isfinite(out);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

const char* LevelResultName(LevelResult result) { return result == LevelResult::Win ? "win" : "lose"; }

// Sums in 64 bits and clamps at each step, so a track too long for an int reports the largest int
// instead of overflowing.
int LevelTrack::Frames() const {
  int64_t n = 0;
  for (const auto& s : segments) n = std::min<int64_t>(n + s.frames, std::numeric_limits<int>::max());
  return static_cast<int>(n);
}

void LevelTrack::Push(float horizontal, float vertical) { Append({1, horizontal, vertical}); }

// Extends the last segment when the axes are exactly equal, otherwise starts a new one. Three
// pushes of (1, 0) give one segment of 3 frames; a push of (0, 0) then opens a second.
// Non-positive lengths are dropped.
void LevelTrack::Append(const LevelTrackSegment& segment) {
  if (segment.frames <= 0) return;
  if (!segments.empty() && segments.back().horizontal == segment.horizontal &&
      segments.back().vertical == segment.vertical &&
      segments.back().frames <= std::numeric_limits<int>::max() - segment.frames) {
    segments.back().frames += segment.frames;
    return;
  }
  segments.push_back(segment);
}

std::vector<std::pair<float, float>> LevelTrack::Expand() const {
  std::vector<std::pair<float, float>> out;
  out.reserve(static_cast<size_t>(Frames()));
  for (const auto& s : segments)
    for (int i = 0; i < s.frames; ++i) out.emplace_back(s.horizontal, s.vertical);
  return out;
}

// Produces the text Parse reads: lines starting with ';' are skipped there, and the frames header
// is computed from the segments so that Parse's cross-check agrees.
std::string LevelTrack::Write() const {
  std::ostringstream o;
  o << "; Tiptoe level track: joystick axes per frame (60 a second), run-length encoded\n";
  o << "scene: " << scene << "\n";
  o << "result: " << LevelResultName(result) << "\n";
  o << "pets: " << pets << "\n";
  o << "frames: " << Frames() << "\n";
  o << "---\n";
  o << "; frames horizontal vertical\n";
  for (const auto& s : segments)
    o << s.frames << " " << FloatText(s.horizontal) << " " << FloatText(s.vertical) << "\n";
  return o.str();
}

std::optional<LevelTrack> LevelTrack::Parse(const std::string& text, const std::string& file,
                                            std::string* error) {
  LevelTrack track;
  // Every line ending ("\r\n", "\n", a lone "\r") is a line break.
  std::string unixText;
  unixText.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      unixText += text[i];
    } else {
      unixText += '\n';
      // Skips the second half of "\r\n", so the pair counts as one line and lineNo in error
      // messages stays right.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  std::istringstream in(unixText);
  int64_t total = 0;
  std::string raw;
  int lineNo = 0;
  bool inSegments = false;
  // -1 means the header gave no frame count, which turns off the check at the end; 0 is a real
  // declared value.
  int declaredFrames = -1;
  auto fail = [&](const std::string& problem) {
    if (error) *error = file + ":" + std::to_string(lineNo) + ": " + problem;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = Trim(raw);
    // Only whole-line comments are skipped. A ';' after a segment's three values counts as an
    // extra field and is refused.
    if (line.empty() || line[0] == ';') continue;
    if (!inSegments) {
      if (line == "---") {
        inSegments = true;
        continue;
      }
      const size_t colon = line.find(':');
      if (colon == std::string::npos) return fail("expected 'key: value' or '---', not '" + line + "'");
      const std::string key = Trim(line.substr(0, colon));
      const std::string value = Trim(line.substr(colon + 1));
      if (key == "scene") {
        track.scene = value;
      } else if (key == "result") {
        if (value == "win")
          track.result = LevelResult::Win;
        else if (value == "lose")
          track.result = LevelResult::Lose;
        else
          return fail("result is win or lose, not '" + value + "'");
      } else if (key == "pets") {
        if (!ParseInt(value, track.pets) || track.pets < 0 || track.pets > 3)
          return fail("pets is 0 to 3, not '" + value + "'");
      } else if (key == "frames") {
        if (!ParseInt(value, declaredFrames) || declaredFrames < 0 || declaredFrames > kMaxFrames)
          return fail("frames is a whole number up to " + std::to_string(kMaxFrames) + ", not '" + value +
                      "'");
      } else {
        return fail("unknown header key '" + key + "'");
      }
      continue;
    }
    std::istringstream fields(line);
    std::string a, b, c, extra;
    fields >> a >> b >> c;
    if (c.empty() || (fields >> extra))
      return fail("a segment is 'frames horizontal vertical', not '" + line + "'");
    LevelTrackSegment seg;
    if (!ParseInt(a, seg.frames) || seg.frames <= 0)
      return fail("frames must be a positive whole number, not '" + a + "'");
    // Checked after every segment, so an overlong track is refused before more segments are
    // stored; the 64-bit total cannot wrap on one huge count.
    total += seg.frames;
    if (total > kMaxFrames)
      return fail("the track is longer than " + std::to_string(kMaxFrames) + " frames (an hour of play)");
    if (!ParseFloat(b, seg.horizontal) || std::fabs(seg.horizontal) > 1.0f)
      return fail("horizontal must be in [-1, 1], not '" + b + "'");
    if (!ParseFloat(c, seg.vertical) || std::fabs(seg.vertical) > 1.0f)
      return fail("vertical must be in [-1, 1], not '" + c + "'");
    // Stored as written, without Append's merging, so equal neighbours stay separate and a
    // rewritten track reads back with the same segments.
    track.segments.push_back(seg);
  }
  if (track.scene.empty()) return fail("missing 'scene:'");
  if (!inSegments) return fail("missing '---' before the segments");
  // For example, "frames: 10" over segments of 4 and 5 frames is refused, which catches a track
  // cut short.
  if (declaredFrames >= 0 && declaredFrames != track.Frames())
    return fail("the header says " + std::to_string(declaredFrames) + " frames, the segments hold " +
                std::to_string(track.Frames()));
  return track;
}

std::optional<LevelTrack> LevelTrack::Load(const std::string& path, std::string* error) {
  // Binary mode leaves line endings untouched for Parse to normalise.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot read the track";
    return std::nullopt;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  return Parse(buf.str(), path, error);
}

// Writes to a neighbouring temporary file and then renames it over the target, so a failure to
// open or write the temporary leaves the existing track alone.
bool LevelTrack::Save(const std::string& path, std::string* error) const {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary);
    if (!(out << Write())) {
      if (error) *error = path + ": cannot write the track";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    if (error) *error = path + ": " + ec.message();
    return false;
  }
  return true;
}

// "LevelRescue 3" becomes "LevelRescue_3.track".
std::string LevelTrack::FileName(const std::string& scene) {
  std::string name = scene;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name + ".track";
}
