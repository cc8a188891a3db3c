/*
 * Carries notifications from any thread to the one that drains them, one mutex guarding both queue
 * and callback.
 */
#include "app/notification.h"

namespace qm::app {

void NotificationQueue::SetWakeUp(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

void NotificationQueue::Post(Notification n) {
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(n));
    wake = wake_;
  }
  // Called outside the lock, so the callback may post or drain without deadlock.
  if (wake) wake();
}

std::vector<Notification> NotificationQueue::TakeAll() {
  std::lock_guard lock(mutex_);
  std::vector<Notification> out(std::make_move_iterator(queue_.begin()),
                                std::make_move_iterator(queue_.end()));
  queue_.clear();
  return out;
}

}  // namespace qm::app
