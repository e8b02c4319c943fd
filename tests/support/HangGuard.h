// A guard for tests of code that must answer at once where a careless reader would read on
// without end (a link to /dev/zero in a file's place): while it stands, a thread waits for it to
// be dropped. When the code under test has not returned within the limit, the guard says what
// hung and ends the test program with a failure, so that a regression fails the run instead of
// freezing it. Header-only.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace kwtest {

class HangGuard {
public:
  explicit HangGuard(std::string what, std::chrono::seconds limit = std::chrono::seconds(20))
      : mWhat(std::move(what)), mThread([this, limit] { watch(limit); }) {}
  ~HangGuard() {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mDone = true;
    }
    mDropped.notify_one();
    mThread.join();
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

private:
  void watch(std::chrono::seconds limit) {
    std::unique_lock<std::mutex> lock(mMutex);
    if (mDropped.wait_for(lock, limit, [this] { return mDone; })) return;
    std::fprintf(stderr, "\nFAILED: %s did not return within %lld s: it hangs.\n", mWhat.c_str(),
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    std::_Exit(1);
  }

  std::string mWhat;
  std::mutex mMutex;
  std::condition_variable mDropped;
  bool mDone = false;
  std::thread mThread;
};

}  // namespace kwtest
