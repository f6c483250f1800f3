// Script files with includes (see ScriptFile.h).
#include "tools/ScriptFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/embedded/sql/Translator.h"

namespace velaris::tools {

namespace {

// Top-level text splits at depth 0 and each include one level deeper. include refuses at depth 16,
// so at most 16 included files can be nested below the top-level script.
constexpr int kMaxIncludeDepth = 16;

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string readFile(const std::string& path) {
  // Binary mode keeps the bytes as they are, including the '\r' of CR LF lines. trim removes that
  // '\r' from blank lines and include lines.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError("cannot read script file " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw ScriptError("cannot read script file " + path);
  return ss.str();
}

void splitInto(const std::string& text, const std::string& name, const std::string& baseDir, int depth,
               std::vector<ScriptItem>& out);

void appendSegment(const std::string& segment, int firstLine, const std::string& name,
                   std::vector<ScriptItem>& out) {
  // Blank segments, e.g. between two include lines, add nothing.
  if (trim(segment).empty()) return;
  for (auto& st : db::embedded::sql::splitScript(segment)) {
    if (trim(st.text).empty()) continue;
    out.push_back(ScriptItem{st.text, name, st.line + firstLine - 1});
  }
}

void include(const std::string& target, const std::string& baseDir, int depth, std::vector<ScriptItem>& out) {
  if (depth >= kMaxIncludeDepth) throw ScriptError("includes nested too deeply at " + target);
  std::filesystem::path p(target);
  // A relative name is joined to the including file's folder. With an empty baseDir it stays
  // relative to the working directory.
  if (p.is_relative() && !baseDir.empty()) p = std::filesystem::path(baseDir) / p;
  const std::string path = p.string();
  // The resolved path names the included statements in messages, and its folder becomes the base
  // for that file's own includes.
  splitInto(readFile(path), path, p.parent_path().string(), depth + 1, out);
}

void splitInto(const std::string& text, const std::string& name, const std::string& baseDir, int depth,
               std::vector<ScriptItem>& out) {
  std::istringstream in(text);
  std::string line, segment;
  int lineNo = 0, segmentStart = 1;
  while (std::getline(in, line)) {
    ++lineNo;
    const std::string t = trim(line);
    // The '@' test runs on raw lines before any statement splitting. The text gathered so far is
    // flushed first, so statements before the include stay ahead of the included ones.
    if (!t.empty() && t[0] == '@') {
      appendSegment(segment, segmentStart, name, out);
      segment.clear();
      segmentStart = lineNo + 1;
      // "@@x.sql" and "@x.sql" both give "x.sql", and one trailing ';' is then dropped.
      std::string target = trim(t.substr(t.size() > 1 && t[1] == '@' ? 2 : 1));
      if (!target.empty() && target.back() == ';') target = trim(target.substr(0, target.size() - 1));
      if (target.empty()) throw ScriptError(name + ":" + std::to_string(lineNo) + ": include without a file name");
      include(target, baseDir, depth, out);
      continue;
    }
    segment += line;
    segment += '\n';
  }
  appendSegment(segment, segmentStart, name, out);
}

}  // namespace

std::vector<ScriptItem> loadScript(const std::string& path) {
  std::vector<ScriptItem> out;
  // For "scripts/a.sql" the base folder is "scripts"; for "a.sql" it is empty.
  splitInto(readFile(path), path, std::filesystem::path(path).parent_path().string(), 0, out);
  return out;
}

std::vector<ScriptItem> splitScriptText(const std::string& text, const std::string& name,
                                        const std::string& baseDir) {
  std::vector<ScriptItem> out;
  splitInto(text, name, baseDir, 0, out);
  return out;
}

}  // namespace velaris::tools
