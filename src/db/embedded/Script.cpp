// Running a script of statements; see Script.h.
#include "db/embedded/Script.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/Query.h"
#include "db/embedded/sql/Translator.h"

namespace db::embedded {

namespace {

bool runInto(Session& session, std::string_view script, const ScriptOptions& options, int depth,
             std::vector<ScriptStep>& steps) {
  // Each nested "@file" adds one to depth and the top script runs at 0, so a chain of more than 16
  // includes, or a script that includes itself, stops with code 0.
  if (depth > 16) throw Error(0, "scripts include each other too deeply");
  Query q(session);
  for (const sql::ScriptStatement& st : sql::splitScript(script)) {
    ScriptStep step;
    step.file = options.fileName;
    step.line = st.line;
    step.text = st.text;
    size_t b = st.text.find_first_not_of(" \t\r\n");
    if (b != std::string::npos && st.text[b] == '@') {
      std::string name = st.text.substr(b + 1);
      while (!name.empty() && (name.back() == ';' || std::isspace(static_cast<unsigned char>(name.back())))) name.pop_back();
      std::filesystem::path path = options.baseDir.empty() ? std::filesystem::path(name)
                                                           : std::filesystem::path(options.baseDir) / name;
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        step.error = "cannot read the script " + path.string();
        steps.push_back(step);
        if (options.stopOnError) return false;
        continue;
      }
      std::stringstream text;
      text << in.rdbuf();
      ScriptOptions inner = options;
      // Includes inside the included file resolve against that file's own folder, not the top
      // script's.
      inner.baseDir = path.parent_path().string();
      inner.fileName = path.string();
      // The inner steps go into the same vector, so the result is one flat list in the order the
      // statements ran.
      if (!runInto(session, text.str(), inner, depth + 1, steps) && options.stopOnError) return false;
      continue;
    }
    try {
      q.setSql(st.text);
      step.rows = q.execute();
    } catch (const Error& e) {
      step.errorCode = e.code();
      step.error = e.what();
    }
    steps.push_back(step);
    if (step.failed() && options.stopOnError) return false;
  }
  return true;
}

}  // namespace

std::vector<ScriptStep> runScript(Session& session, std::string_view script, const ScriptOptions& options) {
  std::vector<ScriptStep> steps;
  bool ok = runInto(session, script, options, 0, steps);
  bool anyFailed = false;
  for (const auto& s : steps) anyFailed = anyFailed || s.failed();
  // ok is false only when stopOnError stopped the run, which rolls back; with stopOnError off, a
  // failed step still leaves ok true, and the work that succeeded is committed.
  if (ok && !anyFailed) session.commit();
  else if (!ok) session.rollback();
  else session.commit();  // stopOnError off: what succeeded stays
  return steps;
}

}  // namespace db::embedded
