// The background jobs of the session: one worker thread at a time, the progress dialog it
// reports to, and the progress sink of the long operations that run on the UI thread.
// While a job runs the command catalogue refuses the commands that touch its lists.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "app/notification.h"
#include "app/progress_dialog.h"
#include "base/progress.h"

namespace qm::app {

class AnalysisSession;

//! A background job: `run` is called on a worker thread with a progress sink that reports
//! to the progress dialog (and is cancelled by its "Cancel"), and a way to post
//! notifications to the session. A job posts its completion messages (refresh, list
//! changed) only after it has finished with the session's lists.
struct Job {
  std::string name;
  std::function<void(ProgressSink& progress, const std::function<void(Notification)>& post)> run;
};

class JobRunner {
 public:
  explicit JobRunner(AnalysisSession& session);
  ~JobRunner() { CancelAndWait(); }
  JobRunner(const JobRunner&) = delete;
  JobRunner& operator=(const JobRunner&) = delete;

  //! Starts a background job. Refused (false) while another runs.
  bool StartJob(Job job);
  bool JobRunning() const { return running_; }
  //! Headless: waits for the running job's worker and handles its notifications.
  void WaitForJob();
  //! Cancels a running job and waits for its worker (the session's end).
  void CancelAndWait();
  //! True while a job runs and the session is not handling one of that job's own messages:
  //! the lists, coefficients and display data belong to the job.
  bool Busy() const { return running_ && !handlingJobMessage_; }

  //! Progress of long operations on the UI thread (the progress dialog).
  ProgressSink& progress() { return uiProgress_; }
  //! The modeless progress dialog; its "Cancel" cancels the running job.
  ProgressDialog& progressDialog() { return progressDialog_; }
  const ProgressDialog& progressDialog() const { return progressDialog_; }

  //! A notification addressed to the progress dialog (posted by a job's sink).
  void HandleDialogMessage(const Notification& n);
  //! The session handles a notification; `fromJob` marks the messages a job posted, which
  //! run although the job is still counted as running.
  void SetHandlingJobMessage(bool fromJob) { handlingJobMessage_ = fromJob; }
  //! The job's completion message: the worker is joined and the busy gate lifts.
  void OnJobFinished();

 private:
  class UiProgress : public ProgressSink {
   public:
    explicit UiProgress(ProgressDialog& d) : dialog_(d) {}
    void Range(int low, int high) override { dialog_.SetRange(low, high); }
    void Position(int value) override { dialog_.SetPosition(value); }
    void Text(const std::string& text) override { dialog_.SetText(text); }
    void Hide() override { dialog_.Hide(); }
    bool Cancelled() const override { return dialog_.Cancelled(); }

   private:
    ProgressDialog& dialog_;
  };

  AnalysisSession& session_;
  ProgressDialog progressDialog_;
  UiProgress uiProgress_{progressDialog_};
  std::thread worker_;
  bool running_ = false;
  bool handlingJobMessage_ = false;
};

}  // namespace qm::app
