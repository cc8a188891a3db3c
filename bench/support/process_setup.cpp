// Every benchmark runs in a process set up as the programs set theirs up, so that what it
// measures is what a user meets.
#include "app/process_memory.h"

namespace {

const bool kProcessSetUp = [] {
  qm::app::KeepLargeArraysForReuse();
  return true;
}();

}  // namespace
