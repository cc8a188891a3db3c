// The prompt port of the command line: messages go to standard error, questions are
// answered from the command's flags, and nothing ever waits for a person.
#pragma once

#include <ostream>

#include "app/prompter.h"

namespace qm::app {

class ConsolePrompter : public Prompter {
 public:
  //! `answerYes`: the answer to every Yes/No and Retry/Cancel question ("--yes").
  ConsolePrompter(std::ostream& err, bool answerYes) : err_(err), yes_(answerYes) {}

  void Message(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool AskRetryCancel(const std::string& text) override;

  int messageCount() const { return messages_; }

 private:
  std::ostream& err_;
  bool yes_;
  int messages_ = 0;
};

}  // namespace qm::app
