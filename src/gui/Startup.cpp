// The desktop program's own part of start-up: its file, version and date.
#include "gui/Startup.h"

#include <filesystem>

#include "view/AFileInfo.h"

namespace gui {

std::string programFile() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

app::StartupRequest startupRequest(const std::vector<std::string>& args, const std::string& programFile) {
  const view::TAFileInfo info(programFile);
  app::StartupRequest r;
  r.program = app::Program::Desktop;
  r.args = args;
  r.programFile = programFile;
  r.version = info.aiFileVersion();
  r.programDate = info.aiFileDateString();
  return r;
}

}  // namespace gui
