// Command arguments read while the calling thread is being interrupted by a signal handler
// that leaves errno set, as the web engine's thread suspension does.
#include "bridge_arguments.h"

#include <pthread.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "dispatcher.h"

namespace qv::platform {
namespace {

void leave_errno_set(int) { errno = EINTR; }

// Interrupts the constructing thread with SIGUSR1 until destroyed.
class Interrupter {
 public:
  Interrupter() : target_(pthread_self()) {
    struct sigaction action {};
    action.sa_handler = leave_errno_set;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &previous_);
    sender_ = std::thread([this] {
      while (!stop_) {
        pthread_kill(target_, SIGUSR1);
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      }
    });
  }
  ~Interrupter() {
    stop_ = true;
    sender_.join();
    sigaction(SIGUSR1, &previous_, nullptr);
  }

 private:
  pthread_t target_;
  struct sigaction previous_ {};
  std::atomic<bool> stop_{false};
  std::thread sender_;
};

std::string many_bytes() {
  std::string text = R"({"printerName":"escpos","bytes":[)";
  for (int i = 0; i < 300000; ++i) {
    if (i > 0) text += ',';
    text += std::to_string((i * 131 + (i >> 8)) % 256);
  }
  return text + "]}";
}

bool all_unsigned(const nlohmann::json& args) {
  for (const auto& element : args["bytes"]) {
    if (!element.is_number_unsigned()) return false;
  }
  return true;
}

TEST(BridgeArguments, IntegersStayIntegersWhileTheWindowThreadIsInterrupted) {
  const std::string text = many_bytes();
  Interrupter interrupter;
  // The fault this guards against: read on the interrupted thread, some integer turns float.
  bool seen_on_this_thread = false;
  for (int attempt = 0; attempt < 20 && !seen_on_this_thread; ++attempt) {
    auto args = host::parse_arguments(text);
    ASSERT_TRUE(args.has_value());
    seen_on_this_thread = !all_unsigned(*args);
  }
  EXPECT_TRUE(seen_on_this_thread) << "the interruption did not reach the reader; the test shows nothing";
  for (int attempt = 0; attempt < 5; ++attempt) {
    auto args = parse_arguments_apart(text);
    ASSERT_TRUE(args.has_value());
    EXPECT_TRUE(all_unsigned(*args)) << "attempt " << attempt;
  }
}

TEST(BridgeArguments, RefusalsAreTheSameAsOnAnyThread) {
  EXPECT_EQ(parse_arguments_apart("{no"), host::parse_arguments("{no"));
  EXPECT_EQ(parse_arguments_apart(R"({"a":[1,2]})"), host::parse_arguments(R"({"a":[1,2]})"));
}

}  // namespace
}  // namespace qv::platform
