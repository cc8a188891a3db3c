// quellmark-cli: the headless front end over the analysis session.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qm::cli {

//! Exit codes, documented in --help and the README.
enum ExitCode {
  kOk = 0,
  kFailed = 1,      //!< the analysis stopped or a result could not be written (message on stderr)
  kUsage = 2,       //!< the command line was not understood
  kUnreadable = 3,  //!< an input file could not be read
};

//! Runs one command line. Output goes to `out`, messages and errors to `err`.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

//! The process entry point: sets up Qt on the offscreen platform and calls Run.
int Main(int argc, char** argv);

}  // namespace qm::cli
