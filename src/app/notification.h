// Notifications: messages posted to the session or to the progress dialog, from background
// jobs (any thread) or from the session itself, and handled in order on the UI thread.
//
// The numbers are those of the desktop program's user messages (first user message 0x400),
// so a log reads the same in every front end.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qm::app {

inline constexpr int kFirstUserMessage = 0x400;

enum class NotifyTarget { kSession, kProgressDialog };

//! Messages received by the session.
enum SessionMessage : int {
  kApplyTermsMessage = kFirstUserMessage + 5,
  kProgressPositionMessage = kFirstUserMessage + 7,  // a = position
  kProgressRangeMessage = kFirstUserMessage + 8,     // a = low, b = high
  kRefreshMessage = kFirstUserMessage + 10,
  kWavefrontsReadMessage = kFirstUserMessage + 12,
  kStatusTextMessage = kFirstUserMessage + 13,  // text, a = pane
  kHideProgressMessage = kFirstUserMessage + 14,
  kSelectWavefrontLinesMessage = kFirstUserMessage + 15,  // a = first, b = last
  kOpenImageMessage = kFirstUserMessage + 16,             // text = path
  // Internal: the job's worker has returned; lifts the job-busy rule.
  kJobFinishedMessage = kFirstUserMessage + 100,
};

//! Messages received by the progress dialog.
enum ProgressDialogMessage : int {
  kDialogPositionMessage = kFirstUserMessage + 7,  // a = position
  kDialogRangeMessage = kFirstUserMessage + 8,     // a = low, b = high
  kDialogHideMessage = kFirstUserMessage + 10,
  kDialogTextMessage = kFirstUserMessage + 11,  // text
};

struct Notification {
  NotifyTarget target = NotifyTarget::kSession;
  int id = 0;
  int a = 0;
  int b = 0;
  std::string text;
  // Posted by the running background job. The job has finished with the session's lists
  // when it posts, so its messages are handled although the job is still counted as running.
  bool fromJob = false;
};

//! A thread-safe first-in first-out queue of notifications.
class NotificationQueue {
 public:
  //! Called (on the posting thread) after each post, so a GUI can schedule a drain on its
  //! event loop. Headless code leaves it empty and drains itself.
  void SetWakeUp(std::function<void()> wake);
  void Post(Notification n);
  //! Everything posted so far, oldest first; the queue is left empty.
  std::vector<Notification> TakeAll();

 private:
  std::mutex mutex_;
  std::deque<Notification> queue_;
  std::function<void()> wake_;
};

}  // namespace qm::app
