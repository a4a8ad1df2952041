// Test main for the core: a QCoreApplication exists so that socket notifiers, timers and TCP
// sockets work, and tests can spin the event loop with a short bound.
#include <gtest/gtest.h>
#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
