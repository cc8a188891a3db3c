#include "ui/main_frame.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace qm::ui {
namespace {

TEST(MainFrameTest, Builds) {
  int argc = 0;
  QApplication app(argc, nullptr);
  CMainFrame frame;
  EXPECT_FALSE(frame.isVisible());
}

}  // namespace
}  // namespace qm::ui
