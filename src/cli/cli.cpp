#include "cli/cli.h"

#include <iostream>
#include <ostream>

namespace qm::cli {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  (void)err;
  if (args.empty() || args[0] == "--version") {
    out << "quellmark-cli " << QUELLMARK_VERSION << "\n";
    return kOk;
  }
  return kUsage;
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return Run(args, std::cout, std::cerr);
}

}  // namespace qm::cli
