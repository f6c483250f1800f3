// Path helpers; see base/Path.h.
#include "base/Path.h"

#include <algorithm>
#include <vector>

#include "base/Env.h"
#include "base/Text.h"

namespace base {
namespace {

Env* envOr(Env* env) { return env != nullptr ? env : Env::defaultEnv(); }

}  // namespace

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

std::string normalizePath(std::string_view p) {
  std::string r(p);
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

std::string withTrailingSeparator(std::string_view dir) {
  std::string d = normalizePath(dir);
  if (d.empty()) return d;
  while (d.size() > 1 && d.back() == '/' && d[d.size() - 2] == '/') d.pop_back();
  if (d.back() != '/') d += '/';
  return d;
}

std::string joinPath(std::string_view dir, std::string_view name) {
  std::string n = normalizePath(name);
  if (dir.empty()) return n;
  // After normalising, "\x" also counts as absolute and is returned as "/x".
  if (!n.empty() && n[0] == '/') return n;
  return withTrailingSeparator(dir) + n;
}

std::string dirPart(std::string_view p) {
  std::string n = normalizePath(p);
  std::size_t k = n.find_last_of('/');
  // The separator is kept: "a/b.txt" gives "a/", and "b" gives "".
  return k == std::string::npos ? std::string() : n.substr(0, k + 1);
}

std::string workingPath(std::string_view p) {
  // Works on p as given, accepting either separator and keeping them unchanged. Only a '.' after
  // the last separator counts, so "a.d/x" gives "a.d/x~".
  const std::size_t start = p.find_last_of("/\\") == std::string_view::npos ? 0 : p.find_last_of("/\\") + 1;
  const std::size_t dot = p.find('.', start);
  std::string out(p);
  out.insert(dot == std::string_view::npos ? out.size() : dot, "~");
  return out;
}

std::string fileNamePart(std::string_view p) {
  // Splits on '\' as well, without normalising: "a\\b" gives "b".
  std::size_t k = p.find_last_of("/\\");
  return std::string(k == std::string_view::npos ? p : p.substr(k + 1));
}

std::optional<std::string> findFileNoCase(std::string_view dir, std::string_view name, Env* env) {
  Env* e = envOr(env);
  std::string d = normalizePath(dir);
  if (name.empty()) return std::nullopt;
  std::string exact = joinPath(d, name);
  // An exact hit returns name as passed, without listing the directory.
  if (e->fileExists(exact) || e->dirExists(exact)) return std::string(name);
  std::vector<std::string> names;
  if (!e->listDir(d.empty() ? "." : d, &names).ok()) return std::nullopt;
  // Sorting makes the choice among several case variants stable; byte order puts "AB" before "ab".
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    if (iequalsAscii(n, name)) return n;
  }
  return std::nullopt;
}

std::string resolveNoCase(std::string_view path, Env* env) {
  std::string p = normalizePath(path);
  // Example: "/Data/kg.dbf" splits into "", "Data" and "kg.dbf". resolved starts as "/", and each
  // part is looked up in the prefix resolved so far, giving for instance "/data/KG.DBF".
  std::vector<std::string> parts = split(p, '/');
  std::string resolved;
  std::size_t i = 0;
  if (!p.empty() && p[0] == '/') {
    resolved.push_back('/');
    i = 1;  // split gives an empty first piece for the root
  }
  const bool trailing = p.size() > 1 && p.back() == '/';
  auto append = [](const std::string& base, const std::string& part) {
    return base.empty() ? part : joinPath(base, part);
  };
  for (; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    // Empty parts from doubled separators are skipped.
    if (part.empty()) continue;
    // "." and ".." are kept as they are, not looked up.
    if (part == "." || part == "..") {
      resolved = append(resolved, part);
      continue;
    }
    std::optional<std::string> found = findFileNoCase(resolved.empty() ? "." : resolved, part, env);
    if (!found) {
      // The first component that exists in no case: keep the rest as given.
      std::string rest;
      // The unresolved rest keeps its empty parts, so doubled separators there survive.
      for (std::size_t k = i; k < parts.size(); ++k) {
        if (k > i) rest += '/';
        rest += parts[k];
      }
      return append(resolved, rest);
    }
    resolved = append(resolved, *found);
  }
  if (trailing && !resolved.empty() && resolved.back() != '/') resolved += '/';
  return resolved;
}

bool fileExists(std::string_view path, Env* env) { return envOr(env)->fileExists(normalizePath(path)); }
bool dirExists(std::string_view path, Env* env) { return envOr(env)->dirExists(normalizePath(path)); }

bool makeDirs(std::string_view path, Env* env) {
  Env* e = envOr(env);
  std::string p = normalizePath(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty()) return false;
  if (e->dirExists(p)) return true;
  std::size_t k = p.find_last_of('/');
  // k > 0 stops the recursion at the root for a path like "/a"; parents are created through the
  // same Env.
  if (k != std::string::npos && k > 0 && !makeDirs(p.substr(0, k), e)) return false;
  // Success requires the directory to exist afterwards, not just that createDir reported ok.
  return e->createDir(p).ok() && e->dirExists(p);
}

std::string defaultDataDir(Env* env) {
  Env& e = env ? *env : *Env::defaultEnv();
  // A variable that is set but empty counts as unset.
  auto set = [&e](const char* name) -> std::string { return e.variable(name).value_or(std::string()); };
  if (std::string v = set("VELARIS_DATA_DIR"); !v.empty()) return v;
  if (std::string v = set("XDG_DATA_HOME"); !v.empty()) return joinPath(v, "velaris/databases");
  const std::string home = set("HOME");
  return joinPath(home.empty() ? std::string(".") : home, ".local/share/velaris/databases");
}

}  // namespace base
