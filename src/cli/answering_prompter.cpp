/*
 * Stands in for a person behind the session's prompts: a question's text is compared with known
 * texts, answered from the stored flags, recorded and echoed. One mutex covers the records, the
 * pending save path and the echo, so echoed lines do not mix. The getters return copies taken
 * under that lock. A save path has to be set before the request that uses it.
 */
#include "cli/answering_prompter.h"

#include "fourier/fringe_transform.h"
#include "fourier/vortex.h"

namespace qm::cli {

// Takes no lock: its callers already hold the mutex, which is not recursive, so locking here would
// deadlock.
void AnsweringPrompter::Echo(const std::string& line) {
  if (echo_) *echo_ << line << "\n" << std::flush;
}

void AnsweringPrompter::Message(const std::string& text) {
  std::lock_guard lock(mutex_);
  messages_.push_back(text);
  Echo(text);
}

void AnsweringPrompter::Notice(const std::string& text) {
  std::lock_guard lock(mutex_);
  notices_.push_back(text);
}

std::vector<std::string> AnsweringPrompter::notices() const {
  std::lock_guard lock(mutex_);
  return notices_;
}

bool AnsweringPrompter::AskYesNo(const std::string& text) {
  bool yes = false;  // a question the flags do not answer gets the safe answer
  if (text == fourier::kLargeImageQuestion) {
    yes = answers_.resizeLargeImage;
  } else if (text == fourier::kRedChannelQuestion) {
    yes = answers_.useRedChannel;
  } else if (text == fourier::kGreenChannelQuestion) {
    yes = answers_.useGreenChannel;
  } else if (text == fourier::kInvertQuestion) {
    yes = answers_.invert;
  }
  std::lock_guard lock(mutex_);
  questions_.push_back({text, yes});
  // A text that ends in a newline gets no added space, so its answer starts the next line.
  Echo(text + (text.empty() || text.back() != '\n' ? " " : "") + (yes ? "[yes]" : "[no]"));
  return yes;
}

bool AnsweringPrompter::AskRetryCancel(const std::string& text) {
  std::lock_guard lock(mutex_);
  questions_.push_back({text, false});
  Echo(text + " [cancel]");
  return false;
}

void AnsweringPrompter::AnswerNextSave(const std::string& path) {
  std::lock_guard lock(mutex_);
  nextSave_ = path;
}

std::optional<std::string> AnsweringPrompter::AskSaveFile(const app::FileRequest&) {
  std::lock_guard lock(mutex_);
  std::optional<std::string> path;
  // The swap empties nextSave_, so a second request gets no path.
  path.swap(nextSave_);
  return path;
}

std::vector<std::string> AnsweringPrompter::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

size_t AnsweringPrompter::messageCount() const {
  std::lock_guard lock(mutex_);
  return messages_.size();
}

std::vector<AnsweringPrompter::Question> AnsweringPrompter::questions() const {
  std::lock_guard lock(mutex_);
  return questions_;
}

}  // namespace qm::cli
