// The credential store of the secret settings (passwords, API keys): never the preferences file,
// a log, a message or a command line.
//
// SystemSecretStore asks the desktop keychain (Secret Service) and, when none answers within a
// short wait, keeps the entries in a private file (mode 0600) of its own; MemorySecretStore is
// for tests. The preferences install nothing: they use installedSecretStore() when a test or the
// shell has set one, else their own SystemSecretStore.
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kw {

class SecretStore {
public:
  virtual ~SecretStore() = default;
  // The text kept under name; nullopt when there is none or the store cannot be reached.
  virtual std::optional<QString> read(const QString& name) = 0;
  // Keeps text under name; the empty text removes the entry. False when it could not be kept.
  virtual bool write(const QString& name, const QString& text) = 0;
};

// Entries in memory only, and a count of the writes, so tests see what a save touched.
class MemorySecretStore final : public SecretStore {
public:
  QMap<QString, QString> entries;
  int writeCount = 0;

  std::optional<QString> read(const QString& name) override;
  bool write(const QString& name, const QString& text) override;
};

class SystemSecretStore final : public SecretStore {
public:
  enum class Backend { Unprobed, Keychain, File };

  // service groups the entries in the keychain. fallbackFile gives the path of the private file
  // (asked on the caller's thread, when the file may be needed; an empty path means there is no
  // place for it). timeoutMs bounds every wait for the keychain.
  //
  // Reads run on the keychain's own thread while the caller blocks, at most timeoutMs: the
  // caller's event loop never runs inside read(). Writes never wait: the entry is taken at once
  // (a read sees it from then on) and goes to the keychain in the background; when the keychain
  // refuses an entry or does not answer in time, that entry and every later one go to the file,
  // so one keychain that cannot be written to costs one wait at most, and never the caller's.
  SystemSecretStore(QString service, std::function<QString()> fallbackFile, int timeoutMs = 2000);
  // Entries not yet settled go to the file.
  ~SystemSecretStore() override;
  SystemSecretStore(const SystemSecretStore&) = delete;
  SystemSecretStore& operator=(const SystemSecretStore&) = delete;

  // The keychain is asked once per store; when it does not answer in time or has no backend,
  // every later call goes to the file without waiting again. When it answers and the file holds
  // entries (kept there while no keychain answered), they move into the keychain.
  Backend backend();
  // How many times the keychain was probed (0 or 1).
  int probeCount() const { return mProbes; }
  // How many waits for the keychain ran out.
  int timeoutCount() const;
  // Blocks until every entry written so far is in the keychain or the file, at most ms; true
  // when it is. For tests and the end of the run.
  bool settle(int ms);

  std::optional<QString> read(const QString& name) override;
  bool write(const QString& name, const QString& text) override;

  struct Shared;  // the state the keychain's thread works on, shared with it

private:
  QString filePath() const;

  std::shared_ptr<Shared> mShared;
  std::function<QString()> mFallbackFile;
  Backend mBackend = Backend::Unprobed;
  int mProbes = 0;
};

// The store installed for the whole program, or nullptr.
SecretStore* installedSecretStore();
// Installs store (not owned) and returns the previous one; nullptr removes it.
SecretStore* setSecretStore(SecretStore* store);

}  // namespace kw
