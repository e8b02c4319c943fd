// The credential store: the desktop keychain through QtKeychain, with a private file when no
// keychain answers, and a memory store for tests.
#include "platform/SecretStore.h"
#include "platform/SafeSave.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSemaphore>
#include <QThread>

#include <memory>
#include <type_traits>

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

SystemSecretStore::SystemSecretStore(QString service, std::function<QString()> fallbackFile, int timeoutMs)
    : mService(std::move(service)), mFallbackFile(std::move(fallbackFile)), mTimeoutMs(timeoutMs) {}

namespace {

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
    mThread->quit();
    // A thread still stuck in a call to the keychain daemon must not hold up the end of the
    // run, and must not be destroyed while it runs: it is left to the process's exit.
    if (mThread->wait(2000)) delete mThread;
  }
  QThread* mThread;
  QObject* mContext = nullptr;
};

// What a keychain job left for the caller. Shared, because a caller that stopped waiting goes
// on while the job may still finish.
struct JobState {
  QSemaphore done;
  bool finished = false;
  QKeychain::Error error = QKeychain::OtherError;
  QString text;
};

// Runs one keychain job on the keychain's thread and blocks the calling thread until the job
// ends or timeoutMs pass. The caller's event loop never runs meanwhile: ReadData and WriteData
// must finish inside the event that called them, with no timer, serial read or click handled
// half-way through. A job that ends after its wait deletes itself unseen.
template <typename JobT, typename Setup>
std::shared_ptr<JobState> runJob(const QString& service, int timeoutMs, Setup setup) {
  auto state = std::make_shared<JobState>();
  QMetaObject::invokeMethod(KeychainThread::context(), [state, service, setup] {
    auto* job = new JobT(service);  // deletes itself when it finishes
    setup(*job);
    QObject::connect(job, &QKeychain::Job::finished, [state, job](QKeychain::Job*) {
      state->error = job->error();
      if constexpr (std::is_same_v<JobT, QKeychain::ReadPasswordJob>) state->text = job->textData();
      state->finished = true;
      state->done.release();
    });
    job->start();
  });
  if (!state->done.tryAcquire(1, timeoutMs)) return std::make_shared<JobState>();
  return state;
}

}  // namespace

SystemSecretStore::Outcome SystemSecretStore::keychainRead(const QString& name, QString* text) {
  const auto state = runJob<QKeychain::ReadPasswordJob>(
      mService, mTimeoutMs, [name](QKeychain::ReadPasswordJob& job) { job.setKey(name); });
  if (!state->finished) return Outcome::Failed;
  if (state->error == QKeychain::EntryNotFound) return Outcome::NotFound;
  if (state->error != QKeychain::NoError) return Outcome::Failed;
  if (text) *text = state->text;
  return Outcome::Ok;
}

SystemSecretStore::Outcome SystemSecretStore::keychainWrite(const QString& name, const QString& text) {
  const auto state = runJob<QKeychain::WritePasswordJob>(mService, mTimeoutMs,
                                                         [name, text](QKeychain::WritePasswordJob& job) {
                                                           job.setKey(name);
                                                           job.setTextData(text);
                                                         });
  return state->finished && state->error == QKeychain::NoError ? Outcome::Ok : Outcome::Failed;
}

SystemSecretStore::Outcome SystemSecretStore::keychainDelete(const QString& name) {
  const auto state = runJob<QKeychain::DeletePasswordJob>(
      mService, mTimeoutMs, [name](QKeychain::DeletePasswordJob& job) { job.setKey(name); });
  if (!state->finished) return Outcome::Failed;
  if (state->error == QKeychain::NoError) return Outcome::Ok;
  return state->error == QKeychain::EntryNotFound ? Outcome::NotFound : Outcome::Failed;
}

SystemSecretStore::Backend SystemSecretStore::backend() {
  if (mBackend != Backend::Unprobed) return mBackend;
  ++mProbes;
  const Outcome probe = keychainRead(kProbeKey, nullptr);
  mBackend = probe == Outcome::Failed ? Backend::File : Backend::Keychain;
  if (mBackend == Backend::Keychain) moveFileEntriesToKeychain();
  return mBackend;
}

void SystemSecretStore::moveFileEntriesToKeychain() {
  QJsonObject entries = loadFile();
  if (entries.isEmpty()) return;
  const QStringList names = entries.keys();
  for (const QString& name : names) {
    if (keychainWrite(name, entries.value(name).toString()) == Outcome::Ok) entries.remove(name);
  }
  saveFile(entries);
}

std::optional<QString> SystemSecretStore::read(const QString& name) {
  if (backend() == Backend::Keychain) {
    QString text;
    const Outcome outcome = keychainRead(name, &text);
    if (outcome == Outcome::Ok) return text;
    // An entry the keychain would not take stays in the file; look there too.
  }
  const QJsonValue value = loadFile().value(name);
  if (value.isString()) return value.toString();
  return std::nullopt;
}

bool SystemSecretStore::write(const QString& name, const QString& text) {
  if (backend() == Backend::Keychain) {
    const Outcome outcome = text.isEmpty() ? keychainDelete(name) : keychainWrite(name, text);
    if (outcome != Outcome::Failed) {
      // Drop a stale copy the file may still hold from a run without a keychain.
      if (loadFile().contains(name)) fileWrite(name, QString());
      return true;
    }
  }
  return fileWrite(name, text);
}

bool SystemSecretStore::fileWrite(const QString& name, const QString& text) {
  QJsonObject entries = loadFile();
  if (text.isEmpty()) {
    if (!entries.contains(name)) return true;
    entries.remove(name);
  } else {
    if (entries.value(name).toString() == text && entries.contains(name)) return true;
    entries.insert(name, text);
  }
  return saveFile(entries);
}

QString SystemSecretStore::filePath() const { return mFallbackFile ? mFallbackFile() : QString(); }

QJsonObject SystemSecretStore::loadFile() const {
  const QString path = filePath();
  if (path.isEmpty()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

bool SystemSecretStore::saveFile(const QJsonObject& entries) const {
  const QString path = filePath();
  if (path.isEmpty()) return false;
  if (entries.isEmpty()) return !QFileInfo::exists(path) || QFile::remove(path);
  return saveWholeFile(path, QJsonDocument(entries).toJson(QJsonDocument::Indented), nullptr,
                       FileAccess::OwnerOnly);
}

}  // namespace kw
