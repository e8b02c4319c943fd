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
  // (asked only when the file is needed; an empty path means there is no place for it).
  // timeoutMs bounds every wait for the keychain. Keychain calls run on a thread of their own
  // while the caller blocks: the caller's event loop never runs inside read() or write().
  SystemSecretStore(QString service, std::function<QString()> fallbackFile, int timeoutMs = 2000);

  // The keychain is asked once per store; when it does not answer in time or has no backend,
  // every later call goes to the file without waiting again. When it answers and the file holds
  // entries (kept there while no keychain answered), they move into the keychain.
  Backend backend();
  // How many times the keychain was probed (0 or 1).
  int probeCount() const { return mProbes; }

  std::optional<QString> read(const QString& name) override;
  bool write(const QString& name, const QString& text) override;

private:
  enum class Outcome { Ok, NotFound, Failed };
  Outcome keychainRead(const QString& name, QString* text);
  Outcome keychainWrite(const QString& name, const QString& text);
  Outcome keychainDelete(const QString& name);
  void moveFileEntriesToKeychain();

  QString filePath() const;
  QJsonObject loadFile() const;
  bool saveFile(const QJsonObject& entries) const;
  bool fileWrite(const QString& name, const QString& text);

  QString mService;
  std::function<QString()> mFallbackFile;
  int mTimeoutMs;
  Backend mBackend = Backend::Unprobed;
  int mProbes = 0;
};

// The store installed for the whole program, or nullptr.
SecretStore* installedSecretStore();
// Installs store (not owned) and returns the previous one; nullptr removes it.
SecretStore* setSecretStore(SecretStore* store);

}  // namespace kw
