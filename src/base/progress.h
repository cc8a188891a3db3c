// The progress and cancel sink that long computations and background jobs report to.
//
// Compute functions receive only this sink, never the session or its prompt port. The
// default implementation ignores everything and is never cancelled, so a caller that does
// not care about progress passes a plain ProgressSink.
#pragma once

#include <string>

namespace qm {

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  //! The range of the positions that follow.
  virtual void Range(int /*low*/, int /*high*/) {}
  //! The current position within the range.
  virtual void Position(int /*value*/) {}
  //! One line of text, for example the file being read.
  virtual void Text(const std::string& /*text*/) {}
  //! The work is over: hide the progress display.
  virtual void Hide() {}
  //! True once the user asked to cancel. Jobs test it between files and rows.
  virtual bool Cancelled() const { return false; }
};

}  // namespace qm
