// The credential store: the desktop keychain through QtKeychain, with a private file when no
// keychain answers, and a memory store for tests.
#include "platform/SecretStore.h"
#include "platform/SafeSave.h"

#include <qt6keychain/keychain.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>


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

// Runs one keychain job in a local event loop and waits at most timeoutMs. The job deletes itself
// when it finishes, even after we stopped waiting; our handler dies with the loop.
template <typename JobT, typename OnDone>
bool runJob(JobT* job, int timeoutMs, OnDone onDone) {
  QEventLoop loop;
  bool finished = false;
  QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job*) {
    finished = true;
    onDone(job);
    loop.quit();
  });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  job->start();
  if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
  return finished;
}

}  // namespace

SystemSecretStore::Outcome SystemSecretStore::keychainRead(const QString& name, QString* text) {
  auto* job = new QKeychain::ReadPasswordJob(mService);
  job->setKey(name);
  Outcome outcome = Outcome::Failed;
  const bool finished = runJob(job, mTimeoutMs, [&](QKeychain::ReadPasswordJob* j) {
    if (j->error() == QKeychain::NoError) {
      outcome = Outcome::Ok;
      if (text) *text = j->textData();
    } else if (j->error() == QKeychain::EntryNotFound) {
      outcome = Outcome::NotFound;
    }
  });
  return finished ? outcome : Outcome::Failed;
}

SystemSecretStore::Outcome SystemSecretStore::keychainWrite(const QString& name, const QString& text) {
  auto* job = new QKeychain::WritePasswordJob(mService);
  job->setKey(name);
  job->setTextData(text);
  Outcome outcome = Outcome::Failed;
  const bool finished = runJob(job, mTimeoutMs, [&](QKeychain::WritePasswordJob* j) {
    if (j->error() == QKeychain::NoError) outcome = Outcome::Ok;
  });
  return finished ? outcome : Outcome::Failed;
}

SystemSecretStore::Outcome SystemSecretStore::keychainDelete(const QString& name) {
  auto* job = new QKeychain::DeletePasswordJob(mService);
  job->setKey(name);
  Outcome outcome = Outcome::Failed;
  const bool finished = runJob(job, mTimeoutMs, [&](QKeychain::DeletePasswordJob* j) {
    if (j->error() == QKeychain::NoError) outcome = Outcome::Ok;
    else if (j->error() == QKeychain::EntryNotFound) outcome = Outcome::NotFound;
  });
  return finished ? outcome : Outcome::Failed;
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
