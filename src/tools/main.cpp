// velaris-db: the embedded database console's program entry; everything else is in DbConsole.
#include <cstdlib>
#include <iostream>

#include "tools/DbConsole.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  velaris::tools::ConsoleEnvironment env;
  if (const char* pw = std::getenv("VELARIS_DB_PASSWORD")) env.password = pw;
  if (const char* dir = std::getenv("VELARIS_DATA_DIR")) env.dataDir = dir;
  return velaris::tools::runDbConsole(args, std::cout, std::cerr, env);
}
