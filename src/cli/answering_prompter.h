// The prompt port of the command line: every question is answered from the command's
// flags, recognised by its exact text, and nothing ever waits for a person. Every message
// and question is recorded (for the JSON output) and echoed to standard error.
//
// Messages can arrive from a worker thread (a background write reports its failure there),
// so the records are guarded by a lock.
#pragma once

#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/prompter.h"

namespace qm::cli {

struct PrompterAnswers {
  bool resizeLargeImage = false;  // the large-image question: Yes only with --resize
  bool useRedChannel = false;     // the channel advice: declined unless --channel red
  bool useGreenChannel = false;   // … or --channel green
  bool invert = true;             // the inversion question: --invert (default yes)
};

class AnsweringPrompter : public app::Prompter {
 public:
  //! `echo` receives each message and each question with its answer; may be null.
  AnsweringPrompter(const PrompterAnswers& answers, std::ostream* echo)
      : answers_(answers), echo_(echo) {}

  void Message(const std::string& text) override;
  //! Recorded apart from the messages, not echoed: the summary and the JSON carry them.
  void Notice(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool AskRetryCancel(const std::string& text) override;
  //! The next save-file request is answered with `path` (once).
  void AnswerNextSave(const std::string& path);
  std::optional<std::string> AskSaveFile(const app::FileRequest& request) override;

  std::vector<std::string> messages() const;
  std::vector<std::string> notices() const;
  size_t messageCount() const;
  //! The questions asked, each with the answer given.
  struct Question {
    std::string text;
    bool yes;
  };
  std::vector<Question> questions() const;

 private:
  void Echo(const std::string& line);
  PrompterAnswers answers_;
  std::ostream* echo_;
  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
  std::vector<std::string> notices_;
  std::vector<Question> questions_;
  std::optional<std::string> nextSave_;
};

}  // namespace qm::cli
