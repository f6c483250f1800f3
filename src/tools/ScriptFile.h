// Script files of the database console: reading a file of SQL statements and PL/SQL blocks, with
// SQL*Plus-style includes.
//
// A line whose first non-blank character is '@' includes another script ("@installation.sql"; a relative
// name is taken from the including file's folder; "@@name" is accepted as the same). Every other line
// belongs to the statements, which the embedded engine's splitter separates (';', "END;", a line "/").
// Each statement keeps the file and the line where it starts, so that errors can name them.
// Failures (a file that cannot be read, includes nested deeper than 16) throw ScriptError.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace velaris::tools {

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptItem {
  std::string text;  // one statement or block
  std::string file;  // as given or as resolved for an include
  int line = 0;      // 1-based line of the statement's first line in that file
};

std::vector<ScriptItem> loadScript(const std::string& path);

// The same for a text already in memory (named `name` in messages); includes resolve against `baseDir`.
std::vector<ScriptItem> splitScriptText(const std::string& text, const std::string& name,
                                        const std::string& baseDir);

}  // namespace velaris::tools
