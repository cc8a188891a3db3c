/*
 * Runs one job at a time on a worker thread and brings its progress back to the UI thread.
 * JobProgress turns the worker's reports into queued notifications, which HandleDialogMessage
 * later applies to the dialog. The finishing message leads to OnJobFinished, so a job whose worker
 * has returned still counts as running until the queue is drained.
 */
#include "app/job_runner.h"

#include "app/analysis_session.h"

namespace qm::app {
namespace {

// Reports a job's progress by posting to the progress dialog; cancelled by its "Cancel".
class JobProgress : public ProgressSink {
 public:
  JobProgress(NotificationQueue& q, const ProgressDialog& d) : queue_(q), dialog_(d) {}
  void Range(int low, int high) override {
    queue_.Post({NotifyTarget::kProgressDialog, kDialogRangeMessage, low, high, {}});
  }
  void Position(int value) override {
    queue_.Post({NotifyTarget::kProgressDialog, kDialogPositionMessage, value, 0, {}});
  }
  void Text(const std::string& text) override {
    queue_.Post({NotifyTarget::kProgressDialog, kDialogTextMessage, 0, 0, text});
  }
  void Hide() override {
    queue_.Post({NotifyTarget::kProgressDialog, kDialogHideMessage, 0, 0, {}});
  }
  bool Cancelled() const override { return dialog_.Cancelled(); }

 private:
  NotificationQueue& queue_;
  const ProgressDialog& dialog_;
};

}  // namespace

JobRunner::JobRunner(AnalysisSession& session) : session_(session) {}

// Cancelling is cooperative: the join lasts until the job notices Cancelled() or finishes.
// running_ is left set; OnJobFinished clears it.
void JobRunner::CancelAndWait() {
  if (worker_.joinable()) {
    progressDialog_.Cancel();
    worker_.join();
  }
}

bool JobRunner::StartJob(Job job) {
  if (running_) return false;  // one worker at a time
  // A finished thread stays joinable, and assigning over a joinable std::thread terminates the
  // program.
  if (worker_.joinable()) worker_.join();
  // A cancel left from an earlier job would stop this one at once.
  progressDialog_.ClearCancel();
  running_ = true;
  NotificationQueue& queue = session_.queue();
  worker_ = std::thread([this, &queue, job = std::move(job)] {
    JobProgress sink(queue, progressDialog_);
    auto post = [&queue](Notification n) {
      n.fromJob = true;
      queue.Post(std::move(n));
    };
    if (job.run) job.run(sink, post);
    sink.Hide();
    // Posted last, so the job's own messages and the hide are queued ahead of it.
    queue.Post({NotifyTarget::kSession, kJobFinishedMessage, 0, 0, job.name});
  });
  return true;
}

void JobRunner::WaitForJob() {
  if (worker_.joinable()) worker_.join();
  session_.ProcessNotifications();
}

void JobRunner::HandleDialogMessage(const Notification& n) {
  switch (n.id) {
    case kDialogPositionMessage:
      progressDialog_.SetPosition(n.a);
      break;
    case kDialogRangeMessage:
      progressDialog_.SetRange(n.a, n.b);
      break;
    case kDialogHideMessage:
      progressDialog_.Hide();
      break;
    case kDialogTextMessage:
      progressDialog_.SetText(n.text);
      break;
    default:
      break;
  }
}

void JobRunner::OnJobFinished() {
  if (worker_.joinable()) worker_.join();
  running_ = false;
}

}  // namespace qm::app
