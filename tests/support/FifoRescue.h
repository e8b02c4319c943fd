// A guard for tests of code that must never wait on a FIFO: while it stands, a thread keeps
// trying to open the given FIFOs for writing without waiting, which succeeds only when something
// has opened one for reading and waits there. It then lets go of that reader at once (the open
// and the read end), so the test ends and can say that the code waited. Header-only.
#pragma once

#include <QFile>
#include <QStringList>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace kwtest {

class FifoRescue {
public:
  explicit FifoRescue(QStringList fifos) : mFifos(std::move(fifos)), mThread([this] { run(); }) {}
  ~FifoRescue() {
    mStop = true;
    mThread.join();
  }
  FifoRescue(const FifoRescue&) = delete;
  FifoRescue& operator=(const FifoRescue&) = delete;
  // True when a reader was found waiting on one of the FIFOs.
  bool rescued() const { return mRescued; }

private:
  void run() {
    while (!mStop) {
      for (const QString& f : mFifos) {
        const int fd = ::open(QFile::encodeName(f).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {  // only a waiting reader lets a writer in without waiting
          mRescued = true;
          ::close(fd);
        }
      }
      std::this_thread::yield();
    }
  }
  QStringList mFifos;
  std::atomic<bool> mStop{false}, mRescued{false};
  std::thread mThread;
};

}  // namespace kwtest
