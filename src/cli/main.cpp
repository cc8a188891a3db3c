/*
 * Sets up memory reuse for large arrays before the command line runs.
 */
#include "app/process_memory.h"
#include "cli/cli.h"

int main(int argc, char** argv) {
  qm::app::KeepLargeArraysForReuse();
  return qm::cli::Main(argc, argv);
}
