// Finding, parsing and writing the version resource block.
#include "view/VersionResource.h"

#include <cstdio>

namespace view {

namespace {

constexpr const char* kTranslationKey = "\\VarFileInfo\\Translation";

// The NUL-terminated string at `pos`; false when the bytes end before its NUL.
bool readString(std::string_view bytes, std::size_t& pos, std::string* out) {
  // On success pos moves one past the NUL, ready for the next string; on failure pos is left
  // unchanged.
  const std::size_t end = bytes.find('\0', pos);
  if (end == std::string_view::npos) return false;
  *out = std::string(bytes.substr(pos, end - pos));
  pos = end + 1;
  return true;
}

// Accepts one to eight hex digits in either case, so the result always fits a 32-bit unsigned; an
// empty text or a longer one is refused.
bool parseHex(const std::string& text, unsigned* out) {
  if (text.empty() || text.size() > 8) return false;
  unsigned v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * 16 + static_cast<unsigned>(d);
  }
  *out = v;
  return true;
}

// `pos` is just after the marker and its NUL. The first pair must be the translation, split at its
// first comma into two hex numbers. Then key/value pairs are read until an empty key; a repeated
// key keeps its last value. Any string that runs to the end of the bytes without a NUL rejects the
// block.
std::optional<VersionResource> parseBlock(std::string_view bytes, std::size_t pos) {
  VersionResource r;
  std::string key, value;
  if (!readString(bytes, pos, &key) || key != kTranslationKey || !readString(bytes, pos, &value)) return std::nullopt;
  const std::size_t comma = value.find(',');
  if (comma == std::string::npos || !parseHex(value.substr(0, comma), &r.language) ||
      !parseHex(value.substr(comma + 1), &r.codePage))
    return std::nullopt;
  // A real block is small; a run-away parse over the rest of a file is no block.
  for (int n = 0; n < 256; ++n) {
    if (!readString(bytes, pos, &key)) return std::nullopt;
    // The empty key is the block's end mark and the only way a block is accepted.
    if (key.empty()) return r;
    if (!readString(bytes, pos, &value)) return std::nullopt;
    r.values[key] = value;
  }
  // 256 pairs without an end mark are not treated as a block.
  return std::nullopt;
}

}  // namespace

std::optional<std::string> VersionResource::query(const std::string& key) const {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

std::string versionResourceMarker() {
  std::string m = "VS_VERSION";
  m += "_INFO";
  return m;
}

// The searched marker includes its trailing NUL, so longer text that merely starts with the marker
// is not matched. After a match that fails to parse, the search resumes one byte later.
std::optional<VersionResource> findVersionResource(std::string_view bytes) {
  const std::string marker = versionResourceMarker() + std::string(1, '\0');
  for (std::size_t at = bytes.find(marker); at != std::string_view::npos; at = bytes.find(marker, at + 1))
    if (auto r = parseBlock(bytes, at + marker.size())) return r;
  return std::nullopt;
}

// For example, 0x0424 and 0x04E2 give 0x042404E2, which "%x" prints as "42404e2" and the padding
// makes "042404e2".
std::string translationText(unsigned language, unsigned codePage) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%x", language * 65536u + codePage);
  std::string s = buf;
  if (s.size() < 8) s.insert(0, 8 - s.size(), '0');
  return s;
}

// Writes the layout that parseBlock reads. The translation value is upper-case, four digits each,
// for example "0424,04E2", which parseHex accepts. The entry keys use the lower-case
// translationText prefix, matching what TAFileInfo queries.
std::string encodeVersionResource(unsigned language, unsigned codePage,
                                  const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string out = versionResourceMarker();
  auto put = [&out](const std::string& s) {
    out += s;
    out += '\0';
  };
  out += '\0';
  put(kTranslationKey);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04X,%04X", language, codePage);
  put(buf);
  const std::string prefix = "\\StringFileInfo\\" + translationText(language, codePage) + "\\";
  for (const auto& [name, value] : entries) {
    put(prefix + name);
    put(value);
  }
  // An empty key is written as a lone NUL, the end mark parseBlock stops on.
  put("");
  return out;
}

}  // namespace view
