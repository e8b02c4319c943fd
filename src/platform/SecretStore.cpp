// The credential store: the desktop keychain through QtKeychain, with a private file when no
// keychain answers or takes an entry, and a memory store for tests.
#include "platform/SecretStore.h"
#include "platform/SafeSave.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <type_traits>
#include <vector>

namespace kw {

namespace {

SecretStore* gInstalledStore = nullptr;

// A key no setting uses: reading it tells whether a keychain answers at all.
const QString kProbeKey = QStringLiteral("KiltwickProbe");

}  // namespace

SecretStore* installedSecretStore() { return gInstalledStore; }

SecretStore* setSecretStore(SecretStore* store) {
  SecretStore* previous = gInstalledStore;
  gInstalledStore = store;
  return previous;
}

// ---- MemorySecretStore

std::optional<QString> MemorySecretStore::read(const QString& name) {
  const auto it = entries.constFind(name);
  if (it == entries.constEnd()) return std::nullopt;
  return *it;
}

bool MemorySecretStore::write(const QString& name, const QString& text) {
  ++writeCount;
  if (text.isEmpty())
    entries.remove(name);
  else
    entries.insert(name, text);
  return true;
}

// ---- SystemSecretStore

struct SystemSecretStore::Shared {
  struct Entry {
    QString text;  // empty: the entry is removed
    QString file;  // the private file it goes to when the keychain will not have it
  };
  QString service;
  int timeoutMs = 0;
  QMutex mutex;  // guards the rest, and the private file
  QWaitCondition changed;
  QMap<QString, Entry> pending;  // taken, not yet in the keychain or the file
  QStringList queue;             // names of pending entries still to go to the keychain, in order
  bool writing = false;          // an entry is on its way to the keychain
  bool keychainWrites = true;    // false once the keychain refused an entry or did not answer
  bool keychainAnswers = true;   // false once a wait for the keychain ran out
  bool closed = false;           // the store is gone: nothing more goes anywhere
  int timeouts = 0;
};

namespace {

using Shared = SystemSecretStore::Shared;

// ---- The private file (callers hold the shared mutex)

QJsonObject loadFile(const QString& path) {
  if (path.isEmpty()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

bool saveFile(const QString& path, const QJsonObject& entries) {
  if (path.isEmpty()) return false;
  if (entries.isEmpty()) return !QFileInfo::exists(path) || QFile::remove(path);
  return saveWholeFile(path, QJsonDocument(entries).toJson(QJsonDocument::Indented), nullptr, FileAccess::OwnerOnly);
}

bool fileWrite(const QString& path, const QString& name, const QString& text) {
  QJsonObject entries = loadFile(path);
  if (text.isEmpty()) {
    if (!entries.contains(name)) return true;
    entries.remove(name);
  } else {
    if (entries.contains(name) && entries.value(name).toString() == text) return true;
    entries.insert(name, text);
  }
  return saveFile(path, entries);
}

// ---- The keychain's thread

bool settleShared(Shared& shared, int ms);

// Every store alive, so the end of the run can let their entries settle first.
QMutex gLiveMutex;
std::vector<std::weak_ptr<Shared>>& liveStores() {
  static std::vector<std::weak_ptr<Shared>> stores;
  return stores;
}

// The keychain's thread: every job runs there, in that thread's own event loop. One thread for
// the whole run, because the keychain library queues its jobs through an object that lives in
// the thread of the first job. It stops when the application object goes.
class KeychainThread {
public:
  static QObject* context() {
    static KeychainThread* instance = nullptr;
    if (!instance) {
      instance = new KeychainThread;
      qAddPostRoutine([] {
        delete instance;
        instance = nullptr;
      });
    }
    return instance->mContext;
  }

private:
  KeychainThread() : mThread(new QThread) {
    mThread->setObjectName(QStringLiteral("keychain"));
    mContext = new QObject;
    mContext->moveToThread(mThread);
    QObject::connect(mThread, &QThread::finished, mContext, &QObject::deleteLater);
    mThread->start();
  }
  ~KeychainThread() {
    // Entries still on their way get one wait each before the thread goes; what is left then
    // goes to the file when its store goes.
    std::vector<std::shared_ptr<Shared>> stores;
    {
      QMutexLocker lock(&gLiveMutex);
      for (const std::weak_ptr<Shared>& weak : liveStores())
        if (std::shared_ptr<Shared> shared = weak.lock()) stores.push_back(shared);
    }
    for (const std::shared_ptr<Shared>& shared : stores) settleShared(*shared, shared->timeoutMs);
    mThread->quit();
    // A thread still stuck in a call to the keychain daemon must not hold up the end of the
    // run, and must not be destroyed while it runs: it is left to the process's exit.
    if (mThread->wait(2000)) delete mThread;
  }
  QThread* mThread;
  QObject* mContext = nullptr;
};

// How a keychain job ended; finished false when it did not within its time.
struct JobResult {
  bool finished = false;
  QKeychain::Error error = QKeychain::OtherError;
  QString text;
};

// On the keychain's thread: starts a job and calls done once, with its end or, when it has not
// ended after timeoutMs, unfinished. A job that ends later deletes itself unseen.
template <typename JobT, typename Setup, typename Done>
void startJob(const QString& service, int timeoutMs, Setup setup, Done done) {
  auto* job = new JobT(service);  // deletes itself when it finishes
  setup(*job);
  auto answered = std::make_shared<bool>(false);
  auto* timer = new QTimer;
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, [answered, done, timer] {
    timer->deleteLater();
    if (*answered) return;
    *answered = true;
    done(JobResult{});
  });
  QObject::connect(job, &QKeychain::Job::finished, [answered, done, job, timer](QKeychain::Job*) {
    if (*answered) return;
    *answered = true;
    timer->stop();
    timer->deleteLater();
    JobResult result;
    result.finished = true;
    result.error = job->error();
    if constexpr (std::is_same_v<JobT, QKeychain::ReadPasswordJob>) result.text = job->textData();
    done(result);
  });
  timer->start(timeoutMs);
  job->start();
}

// Reads name on the keychain's thread while the calling thread blocks, at most timeoutMs. The
// caller's event loop never runs meanwhile: ReadData must finish inside the event that called
// it, with no timer, serial read or click handled half-way through.
JobResult readAndWait(const QString& service, int timeoutMs, const QString& name) {
  struct Wait {
    QSemaphore done;
    JobResult result;
  };
  auto wait = std::make_shared<Wait>();
  QMetaObject::invokeMethod(KeychainThread::context(), [wait, service, timeoutMs, name] {
    startJob<QKeychain::ReadPasswordJob>(
        service, timeoutMs, [name](QKeychain::ReadPasswordJob& job) { job.setKey(name); },
        [wait](const JobResult& result) {
          wait->result = result;
          wait->done.release();
        });
  });
  if (!wait->done.tryAcquire(1, timeoutMs)) return {};
  return wait->result;
}

// The pending entries still queued go to the file; shared's mutex held.
void queueToFile(Shared& shared) {
  if (shared.closed) return;
  for (const QString& name : std::as_const(shared.queue)) {
    const Shared::Entry entry = shared.pending.value(name);
    // One the file cannot take either stays pending: this run still reads it.
    if (fileWrite(entry.file, name, entry.text)) shared.pending.remove(name);
  }
  shared.queue.clear();
}

// On the keychain's thread: sends the next queued entry to the keychain, one at a time. An entry
// the keychain refuses or does not answer for in time goes to the file with every one after it,
// and so does every later write of the store.
void pump(const std::shared_ptr<Shared>& shared) {
  QMutexLocker lock(&shared->mutex);
  if (shared->writing || shared->closed || shared->queue.isEmpty()) return;
  if (!shared->keychainWrites) {
    queueToFile(*shared);
    shared->changed.wakeAll();
    return;
  }
  const QString name = shared->queue.takeFirst();
  const Shared::Entry entry = shared->pending.value(name);
  shared->writing = true;
  lock.unlock();
  auto done = [shared, name, entry](const JobResult& result) {
    QMutexLocker answered(&shared->mutex);
    shared->writing = false;
    const bool kept = result.finished && (result.error == QKeychain::NoError ||
                                          (entry.text.isEmpty() && result.error == QKeychain::EntryNotFound));
    if (kept) {
      // A copy the file still holds from a run without a keychain is stale now, unless the
      // entry went to the file meanwhile (a write after the keychain stopped answering): that
      // copy is newer than this one.
      if (!shared->closed && shared->pending.contains(name)) fileWrite(entry.file, name, QString());
      if (shared->pending.value(name).text == entry.text && !shared->queue.contains(name)) shared->pending.remove(name);
    } else {
      if (!result.finished) {
        ++shared->timeouts;
        shared->keychainAnswers = false;
      }
      shared->keychainWrites = false;
      if (!shared->queue.contains(name)) shared->queue.prepend(name);
      queueToFile(*shared);
    }
    shared->changed.wakeAll();
    answered.unlock();
    pump(shared);
  };
  if (entry.text.isEmpty())
    startJob<QKeychain::DeletePasswordJob>(
        shared->service, shared->timeoutMs, [name](QKeychain::DeletePasswordJob& job) { job.setKey(name); }, done);
  else
    startJob<QKeychain::WritePasswordJob>(shared->service, shared->timeoutMs,
                                          [name, text = entry.text](QKeychain::WritePasswordJob& job) {
                                            job.setKey(name);
                                            job.setTextData(text);
                                          },
                                          done);
}

void startPump(const std::shared_ptr<Shared>& shared) {
  QMetaObject::invokeMethod(KeychainThread::context(), [shared] { pump(shared); });
}

bool settleShared(Shared& shared, int ms) {
  const QDeadlineTimer deadline(ms);
  QMutexLocker lock(&shared.mutex);
  while ((shared.writing || !shared.queue.isEmpty()) && !shared.closed)
    if (!shared.changed.wait(&shared.mutex, deadline)) break;
  return shared.closed || (!shared.writing && shared.queue.isEmpty());
}

}  // namespace

SystemSecretStore::SystemSecretStore(QString service, std::function<QString()> fallbackFile, int timeoutMs)
    : mShared(std::make_shared<Shared>()), mFallbackFile(std::move(fallbackFile)) {
  mShared->service = std::move(service);
  mShared->timeoutMs = timeoutMs;
  QMutexLocker lock(&gLiveMutex);
  std::vector<std::weak_ptr<Shared>>& stores = liveStores();
  std::erase_if(stores, [](const std::weak_ptr<Shared>& weak) { return weak.expired(); });
  stores.push_back(mShared);
}

SystemSecretStore::~SystemSecretStore() {
  QMutexLocker lock(&mShared->mutex);
  // Whatever has not reached the keychain yet, the one on its way included, is kept in the file
  // (a copy the keychain may still take moves back into it on the next run).
  for (auto it = mShared->pending.cbegin(); it != mShared->pending.cend(); ++it)
    fileWrite(it->file, it.key(), it->text);
  mShared->pending.clear();
  mShared->queue.clear();
  mShared->closed = true;
  mShared->changed.wakeAll();
}

int SystemSecretStore::timeoutCount() const {
  QMutexLocker lock(&mShared->mutex);
  return mShared->timeouts;
}

bool SystemSecretStore::settle(int ms) { return settleShared(*mShared, ms); }

SystemSecretStore::Backend SystemSecretStore::backend() {
  if (mBackend != Backend::Unprobed) return mBackend;
  ++mProbes;
  const JobResult probe = readAndWait(mShared->service, mShared->timeoutMs, kProbeKey);
  const bool answers =
      probe.finished && (probe.error == QKeychain::NoError || probe.error == QKeychain::EntryNotFound);
  mBackend = answers ? Backend::Keychain : Backend::File;
  QMutexLocker lock(&mShared->mutex);
  if (!probe.finished) ++mShared->timeouts;
  if (!answers) return mBackend;
  // Entries kept in the file while no keychain answered move into it.
  const QString path = filePath();
  const QJsonObject entries = loadFile(path);
  for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
    if (mShared->pending.contains(it.key()) || !it.value().isString()) continue;
    mShared->pending.insert(it.key(), {it.value().toString(), path});
    mShared->queue.append(it.key());
  }
  if (!mShared->queue.isEmpty()) startPump(mShared);
  return mBackend;
}

std::optional<QString> SystemSecretStore::read(const QString& name) {
  {
    // Entries not yet settled, then the file: it holds only what the keychain would not take,
    // which is newer than any copy the keychain may hold.
    QMutexLocker lock(&mShared->mutex);
    const auto it = mShared->pending.constFind(name);
    if (it != mShared->pending.constEnd()) return it->text.isEmpty() ? std::nullopt : std::optional(it->text);
    const QJsonValue value = loadFile(filePath()).value(name);
    if (value.isString()) return value.toString();
  }
  if (backend() != Backend::Keychain) return std::nullopt;
  {
    QMutexLocker lock(&mShared->mutex);
    if (!mShared->keychainAnswers) return std::nullopt;
  }
  const JobResult result = readAndWait(mShared->service, mShared->timeoutMs, name);
  if (!result.finished) {
    QMutexLocker lock(&mShared->mutex);
    ++mShared->timeouts;
    mShared->keychainAnswers = false;
    return std::nullopt;
  }
  if (result.error != QKeychain::NoError) return std::nullopt;
  return result.text;
}

bool SystemSecretStore::write(const QString& name, const QString& text) {
  const QString path = filePath();
  const bool keychain = backend() == Backend::Keychain;
  QMutexLocker lock(&mShared->mutex);
  if (keychain && mShared->keychainWrites && mShared->keychainAnswers && !mShared->closed) {
    mShared->pending.insert(name, {text, path});
    if (!mShared->queue.contains(name)) mShared->queue.append(name);
    startPump(mShared);
    return true;
  }
  mShared->pending.remove(name);
  return fileWrite(path, name, text);
}

QString SystemSecretStore::filePath() const { return mFallbackFile ? mFallbackFile() : QString(); }

}  // namespace kw
