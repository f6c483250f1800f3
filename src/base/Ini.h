// An INI file with Windows semantics: "[section]" headers and "key=value" lines, section and key names
// matched without regard to ASCII case, the first of duplicate sections or keys wins, a missing file or
// key gives the default, and writing a key keeps every other line (sections, keys, comments, blank lines)
// as it was and where it was. Values are trimmed and one pair of surrounding quotes is dropped on reading.
//
// Contract: the file is windows-1250 on disk (a UTF-8 byte-order mark is honoured on reading), UTF-8 in
// memory; lines are written with CR LF. load() and save() report failure by returning false and never
// throw; save() writes a temporary file beside the target and renames it, so a failed save leaves the
// old file intact.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"

namespace base {

class Env;

class IniFile {
 public:
  explicit IniFile(std::string path, Env* env = nullptr);

  const std::string& path() const { return path_; }

  // Reads the file; a missing file gives an empty INI and true. False when the file exists but cannot be
  // read (the contents are then empty); loadStatus() then says why (a FIFO or device in the file's place is
  // refused at once, Status::isNotRegularFile, never waited on).
  bool load();
  const Status& loadStatus() const { return loadStatus_; }
  bool save();

  std::string readString(std::string_view section, std::string_view key, std::string_view def = {}) const;
  bool hasKey(std::string_view section, std::string_view key) const;
  bool hasSection(std::string_view section) const;
  // Replaces the first such key's value, or adds the key at the end of its section, or adds the section
  // at the end of the file.
  void writeString(std::string_view section, std::string_view key, std::string_view value);
  void eraseKey(std::string_view section, std::string_view key);
  void eraseSection(std::string_view section);

  std::vector<std::string> sections() const;
  std::vector<std::string> keys(std::string_view section) const;

  // The whole file as it would be saved (UTF-8, CR LF).
  std::string text() const;
  void setText(std::string_view utf8);

 private:
  enum class Kind { Other, Section, Key };
  struct Line {
    Kind kind = Kind::Other;
    std::string raw;    // the line as read (Other and Section) or composed (Key)
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, as written
  };

  static Line parseLine(std::string_view raw);
  // Index of the first header of `section`, or -1.
  long findSection(std::string_view section) const;
  // End (exclusive) of the section starting at header `h`.
  std::size_t sectionEnd(std::size_t h) const;
  long findKey(std::string_view section, std::string_view key) const;

  std::string path_;
  Env* env_;
  Status loadStatus_;
  std::vector<Line> lines_;
};

}  // namespace base
