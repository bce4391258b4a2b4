// RemoteConfigFile: the one parse of a remote configuration file, also the target of the fuzzer.
#include "game/platform/RemoteConfigFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/JsonText.h"

namespace {

// Reads a configuration file into a map of text values, or into an error message that completes a
// sentence about the file. ReadRemoteConfigFile opens the path, checks type and size on the open
// descriptor, reads the bytes and hands them to ParseRemoteConfigText, which can also be called
// directly on text from elsewhere. A missing file is kept apart from a damaged one, because it is
// not an error.
const char* TypeName(const nlohmann::json& v) {
  if (v.is_null()) return "null";
  if (v.is_array()) return "a list";
  if (v.is_object()) return "an object";
  return "of an unknown kind";
}

RemoteConfigFileContent Damaged(std::string error) {
  RemoteConfigFileContent out;
  out.error = std::move(error);
  return out;
}

}  // namespace

RemoteConfigFileContent ParseRemoteConfigText(std::string_view text) {
  if (text.size() > kMaxRemoteConfigFileSize)
    return Damaged("the file is larger than " + std::to_string(kMaxRemoteConfigFileSize) + " bytes");
  std::string problem;
  std::optional<nlohmann::json> parsed = engine::ParseJsonText(text, problem);
  if (!parsed) return Damaged("it is " + problem);
  const nlohmann::json doc = std::move(*parsed);
  if (!doc.is_object()) return Damaged("it must hold one JSON object of keys and values");
  RemoteConfigFileContent out;
  // One unsupported value refuses the whole file, and the values gathered before it are dropped.
  // Numbers are kept as their JSON text: 10 becomes "10", but 10.0 becomes "10.0", which a
  // whole-number read later refuses.
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string())
      out.values[key] = value.get<std::string>();
    else if (value.is_boolean())
      out.values[key] = value.get<bool>() ? "true" : "false";
    else if (value.is_number_integer() || value.is_number_unsigned() || value.is_number_float())
      out.values[key] = value.dump();
    else
      return Damaged("the value of " + nlohmann::json(key).dump() + " is " + TypeName(value) +
                     "; a value must be a text, a number, true or false");
  }
  return out;
}

RemoteConfigFileRead ReadRemoteConfigFile(const std::string& path) {
  RemoteConfigFileRead r;
  if (path.empty()) {
    r.missing = true;
    return r;
  }
  // Opened without blocking, so a pipe with no writer opens at once and is refused by its type below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means that a part of the path before the last is not a folder, so the file cannot
    // exist either. Other failures, such as denied permission, are errors.
    if (errno == ENOENT || errno == ENOTDIR)
      r.missing = true;
    else
      r.content.error = "it cannot be opened for reading";
    return r;
  }
  struct stat info {};
  std::string text;
  // The descriptor is examined, not the path, so the checks hold for the very file that is read
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    r.content.error = "it cannot be read";
  } else if (S_ISDIR(info.st_mode)) {
    r.content.error = "it is a folder, not a file";
  } else if (!S_ISREG(info.st_mode)) {
    r.content.error = "it is not a regular file (a device, a pipe or a socket)";
  } else if (static_cast<unsigned long long>(info.st_size) > kMaxRemoteConfigFileSize) {
    r.content.error = "the file is larger than " + std::to_string(kMaxRemoteConfigFileSize) + " bytes";
  } else {
    // One byte past the cap tells a file that grew (or claimed too small a size) from one that fits.
    char buffer[16384];
    // The loop can end with the text exactly one byte over the cap, and ParseRemoteConfigText then
    // refuses it by its size.
    while (text.size() <= kMaxRemoteConfigFileSize) {
      const size_t want = std::min(sizeof buffer, kMaxRemoteConfigFileSize + 1 - text.size());
      const ssize_t got = ::read(fd, buffer, want);
      // A signal interrupted the read before any data came, so it is simply tried again.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        r.content.error = "it cannot be read";
        break;
      }
      if (got == 0) break;
      text.append(buffer, static_cast<size_t>(got));
    }
  }
  ::close(fd);
  // Text is parsed only when no step above failed, so a read that broke off halfway keeps its own
  // error.
  if (r.content.error.empty()) r.content = ParseRemoteConfigText(text);
  return r;
}
