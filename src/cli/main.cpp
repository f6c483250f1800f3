// velaris-cli: the entry point of the headless front end (see cli/Cli.h).
#include <iostream>

#include "cli/Cli.h"

int main(int argc, char** argv) {
  cli::installInterruptHandler();
  std::vector<std::string> args(argv + 1, argv + argc);
  cli::scrubPassword(argc, argv);  // copied above: the process list need not show it any longer
  return cli::run(args, std::cout, std::cerr, cli::processEnvironment());
}
