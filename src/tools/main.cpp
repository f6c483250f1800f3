// velaris-db: the embedded database console's program entry; everything else is in DbConsole.
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "tools/DbConsole.h"
#include "tools/Shell.h"

// Drops the program name from the arguments and gathers the environment's settings into a
// ConsoleEnvironment; runDbConsole's result becomes the process exit code.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  velaris::tools::ConsoleEnvironment env;
  if (const char* pw = std::getenv("VELARIS_DB_PASSWORD")) env.password = pw;
  if (const char* dir = std::getenv("VELARIS_DATA_DIR")) env.dataDir = dir;
  env.input = &std::cin;
  // isatty returns 1 only when standard input is an interactive terminal, so a pipe or a
  // redirected file gives false.
  env.terminal = isatty(STDIN_FILENO) == 1;
  env.askPassword = velaris::tools::askPasswordNoEcho;
  env.handleInterrupt = true;
  return velaris::tools::runDbConsole(args, std::cout, std::cerr, env);
}
