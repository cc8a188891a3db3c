/*
 * Writes each prompt to the given stream and returns the fixed answer at once, echoing it so a log
 * shows what was decided.
 */
#include "app/console_prompter.h"

namespace qm::app {

void ConsolePrompter::Message(const std::string& text) {
  ++messages_;
  err_ << text << "\n";
}

bool ConsolePrompter::AskYesNo(const std::string& text) {
  err_ << text << " [" << (yes_ ? "yes" : "no") << "]\n";
  return yes_;
}

bool ConsolePrompter::AskRetryCancel(const std::string& text) {
  err_ << text << " [" << (yes_ ? "retry" : "cancel") << "]\n";
  return yes_;
}

}  // namespace qm::app
