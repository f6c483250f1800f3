// The version resource of a program file on our platform: a block of text the build places into the program
// (a generated source file compiled into the executable), which TAFileInfo finds by reading the file.
//
// Layout: the marker "VS_VERSION_INFO", a NUL, then pairs of NUL-terminated UTF-8 strings (key, value) ended by
// an empty key. The first pair must be "\VarFileInfo\Translation" with the value "LLLL,CCCC" (language and code
// page, hexadecimal); the other keys are the queries "\StringFileInfo\<translation>\<entry name>".
//
// Contract: findVersionResource never throws; a marker that is not followed by a well-formed block (for example
// the bytes of a reader that names the marker) is skipped, and the search goes on.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace view {

struct VersionResource {
  unsigned language = 0;  // e.g. 0x0424 (Slovenian)
  unsigned codePage = 0;  // e.g. 0x04E2 (1250)
  std::map<std::string, std::string> values;  // query -> value

  // The query result for `key`, nullopt when the resource has no such value.
  std::optional<std::string> query(const std::string& key) const;
};

// The marker, composed at run time so that the reader's own code never holds it as one literal.
std::string versionResourceMarker();

// The first well-formed block in `bytes`; nullopt when there is none (the file has no version resource).
std::optional<VersionResource> findVersionResource(std::string_view bytes);

// The bytes of a block: translation and string entries (entry name -> value). Tests and the build use it; the
// build's generated file holds the same layout as a literal.
std::string encodeVersionResource(unsigned language, unsigned codePage,
                                  const std::vector<std::pair<std::string, std::string>>& entries);

// language * 65536 + codePage in lower-case hexadecimal, padded with zeros in front to 8 digits.
std::string translationText(unsigned language, unsigned codePage);

}  // namespace view
