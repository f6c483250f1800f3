// Paths as the system's settings hold them: Windows-style texts whose separators may be '\' or '/'. Every
// path is normalised to '/' before it reaches the file system, and file names inside a directory are
// matched without regard to ASCII case (the original platform's rule: "KG000SS0.dbf" finds "KG000SS0.DBF").
//
// Contract: the pure text functions never fail; the file-system functions go through an Env (the default
// one when none is given), never throw, and report failure by their result.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

class Env;

bool isPathSeparator(char c);
// '\' becomes '/'; nothing else changes.
std::string normalizePath(std::string_view p);
// dir + '/' + name, normalised; an empty dir gives name, a separator already at the end of dir or the
// start of name is not doubled. An absolute name ("/x") is returned as it is.
std::string joinPath(std::string_view dir, std::string_view name);
// Everything up to and including the last separator ("" when there is none), normalised.
std::string dirPart(std::string_view p);
// The working name beside `p` under which a file is written before it is put in place by a rename: '~'
// before the first '.' of the file's own name ("dir/KA000HED.DBF" -> "dir/KA000HED~.DBF", "dir/X" ->
// "dir/X~"). No table name contains '~', so a working file never takes the name of a transfer file, and
// its memo file (named after the part before the first '.') is a working file too.
std::string workingPath(std::string_view p);
// Everything after the last separator.
std::string fileNamePart(std::string_view p);
// dir with exactly one '/' at its end (an empty dir stays empty).
std::string withTrailingSeparator(std::string_view dir);

// The entry of `dir` whose name equals `name` without regard to ASCII case: the exact name when it exists,
// otherwise the first case-insensitive match in sorted order. Returns the entry's name, not the full path.
std::optional<std::string> findFileNoCase(std::string_view dir, std::string_view name, Env* env = nullptr);
// Resolves each existing component of `path` without regard to case, from the left; the first component
// that does not exist in any case ends the resolution and the rest is kept as given (normalised).
std::string resolveNoCase(std::string_view path, Env* env = nullptr);

bool fileExists(std::string_view path, Env* env = nullptr);
bool dirExists(std::string_view path, Env* env = nullptr);
// Creates the directory and any missing parents; true when it exists afterwards.
bool makeDirs(std::string_view path, Env* env = nullptr);

// Where the embedded engine keeps its databases when no directory is given: $VELARIS_DATA_DIR, else
// $XDG_DATA_HOME/velaris/databases, else $HOME/.local/share/velaris/databases (HOME unset: relative to the
// working directory). An empty variable counts as not set. The variables are read through the Env.
std::string defaultDataDir(Env* env = nullptr);

}  // namespace base
