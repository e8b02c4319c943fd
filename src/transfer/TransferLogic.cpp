// The download and upload windows without widgets.
#include "transfer/TransferLogic.h"

#include "formats/ProgramLoad.h"
#include "platform/ToolRunner.h"
#include "prefs/PreferClass.h"

#include <QTextDocument>
#include <QUrl>

namespace TransferLogic {

namespace {

// Letter case is ignored over the whole address, so two sites that differ only in the case of a
// folder count as the same site.
bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The two address arrays are parallel: index i names one stored entry in both. An entry without an
// upload address stands in with its download address, so the result is empty only when both are.
QString uploadAddressOf(const PreferClass& pref, std::size_t i) {
  return pref.mFtpURL[i].isEmpty() ? pref.mDwnURL[i] : pref.mFtpURL[i];
}

}  // namespace

QStringList slotFileNames(const QString& extension) {
  QStringList names;
  names.reserve(132);
  // 4 names here and 128 below fill the 132 reserved; with ".bin" the list runs from "0.bin" to
  // "3.bin" and then from "100.bin" to "227.bin".
  for (int n = 0; n <= 3; ++n) names << QString::number(n) + extension;
  for (int n = 100; n <= 227; ++n) names << QString::number(n) + extension;
  return names;
}

QStringList clientArgs() {
  return {QStringLiteral("-q"), QStringLiteral("--connect-timeout"), QString::number(kConnectSeconds)};
}

QString joinAddress(const QString& site, const QString& name) {
  if (site.isEmpty() || name.isEmpty()) return {};
  // The site is an address as typed: what needs encoding (a blank) is encoded, what the user
  // encoded stays as it is. One the parser cannot read goes as typed, for the client to refuse.
  const QUrl typed(site, QUrl::TolerantMode);
  const QString address = typed.isValid() ? QString::fromLatin1(typed.toEncoded()) : site;
  const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(name));
  return address.endsWith(u'/') ? address + encoded : address + u'/' + encoded;
}

QString siteKey(bool card, const QString& user, const QString& password) {
  // A card upload carries no login, even when the account fields are filled. A password without a
  // user name is dropped too.
  if (card || user.isEmpty()) return {};
  if (password.isEmpty()) return user;
  return user + u':' + password;
}

// Worked example: for "\r 12 900\r 45 1200" the last line is " 45 1200", its first word is "45"
// and the result is 45.
int progressOf(const QByteArray& chunk) {
  QByteArray text = chunk;
  text.replace("\r\n", "\n");
  // curl redraws its meter in place with a bare carriage return, so that must count as a line end
  // as well; otherwise the oldest figure in the chunk would be read instead of the newest.
  text.replace('\r', '\n');
  const qsizetype lf = text.lastIndexOf('\n');
  QByteArray last = lf < 0 ? text : text.mid(lf + 1);
  last = last.trimmed();
  const qsizetype space = last.indexOf(' ');
  if (space >= 0) last.truncate(space);
  int value = 0;
  for (char c : last) {
    // Reading stops at the first character that is not a digit, so "45.3" gives 45 and a word of
    // letters gives 0.
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // This both limits the result to the bar's range and keeps a long run of digits from
    // overflowing the int: "99999" returns at its third digit.
    if (value > 100) return 100;
  }
  return value;
}

QStringList proxyArgs(const QString& address, const QString& port) {
  // An empty list adds nothing when the callers append it, so a half-filled proxy setting means a
  // direct connection.
  if (address.isEmpty() || port.isEmpty()) return {};
  return {QStringLiteral("-x"), address + u':' + port};
}

QStringList downloadArgs(const QString& proxyAddress, const QString& proxyPort, const QString& address,
                         const QString& outputPath) {
  QStringList args = clientArgs() + proxyArgs(proxyAddress, proxyPort);
  // Without "--fail" a web server's error page would be stored as the program and the run would
  // end with status 0.
  args << QStringLiteral("-G") << QStringLiteral("--fail") << QStringLiteral("--max-filesize")
       << QString::number(OVFDModule::kMaxProgramFileSize) << QStringLiteral("--url") << address
       << QStringLiteral("-o") << outputPath;
  return args;
}

bool isPlainFileName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  // A zero character is refused because a path handed on as a C string would end there. Blanks,
  // "#" and "%" pass, since joinAddress encodes them.
  return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

QString unusableNameMessage(const QString& name) {
  return QStringLiteral("\"%1\" cannot be used as a file name: it must name one file, without a folder.").arg(name);
}

std::optional<QString> ftpTarget(const QString& address) {
  const qsizetype sep = address.indexOf(QStringLiteral("://"));
  if (sep < 0) return QStringLiteral("ftp://") + address;
  const QString scheme = address.left(sep);
  for (const char* kept : {"ftp", "ftps", "sftp", "scp"})
    if (same(scheme, QLatin1String(kept))) return address;
  if (same(scheme, QStringLiteral("http")) || same(scheme, QStringLiteral("https")))
    return QStringLiteral("ftp") + address.mid(sep);
  return std::nullopt;
}

std::optional<QString> uploadRefusal(const QString& site, const QString& name, bool card) {
  if (!isPlainFileName(name)) return unusableNameMessage(name);
  // The test uses the same joined address that the upload later hands to ftpUploadArgs, so a site
  // accepted here is not refused there. Card calls do not go through ftpTarget and skip the test.
  if (!card && !ftpTarget(joinAddress(site, name)))
    return QStringLiteral("Nothing can be uploaded to \"%1\": a site is an ftp, ftps, sftp or scp address, or a "
                          "web address reached by FTP.")
        .arg(site);
  return std::nullopt;
}

QByteArray credentialConfig(const QString& key) {
  QString value = key.contains(u':') ? key : key + u':';
  // Backslashes must be doubled first; done later, this would also double the ones added before
  // quotes and line ends. The user "joe" alone ends as the line user = "joe:".
  value.replace(u'\\', QStringLiteral("\\\\"));
  value.replace(u'"', QStringLiteral("\\\""));
  // A line end would end the quoted value early: the typed one goes as its escape.
  value.replace(u'\n', QStringLiteral("\\n"));
  value.replace(u'\r', QStringLiteral("\\r"));
  return "user = \"" + value.toUtf8() + "\"\n";
}

std::optional<QStringList> ftpUploadArgs(const QString& proxyAddress, const QString& proxyPort,
                                         bool withCredentials, const QString& filePath, const QString& address) {
  const std::optional<QString> target = ftpTarget(address);
  if (!target) return std::nullopt;
  QStringList args = clientArgs() + proxyArgs(proxyAddress, proxyPort);
  // "--config -" makes curl read its standard input, so a caller that passes withCredentials must
  // also feed the run the text of credentialConfig. The "-q" from clientArgs turns off only the
  // default configuration file, not this one.
  if (withCredentials) args << QStringLiteral("--config") << QStringLiteral("-");
  // A web site typed as https is reached by FTP like an http one, but its user asked for a
  // protected line: the login goes over TLS or not at all.
  if (address.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) args << QStringLiteral("--ssl-reqd");
  args << QStringLiteral("--fail") << QStringLiteral("-T") << filePath << QStringLiteral("--ftp-create-dirs")
       << QStringLiteral("--url") << *target;
  return args;
}

bool isCardSite(const QString& site, const QString& cardAddress) {
  return !cardAddress.isEmpty() && site.startsWith(cardAddress + u'/', Qt::CaseInsensitive);
}

QString cardFolder(const QString& site, const QString& cardAddress) {
  QString folder = site;
  const qsizetype at = cardAddress.isEmpty() ? -1 : folder.indexOf(cardAddress, 0, Qt::CaseInsensitive);
  if (at >= 0) folder.remove(at, cardAddress.size());
  if (folder.endsWith(u'/')) folder.chop(1);
  // Escapes the user typed are read as in any other typed address (joinAddress), so the folder
  // is encoded once, for its query value.
  QUrl typed;
  typed.setPath(folder, QUrl::TolerantMode);
  return typed.path(QUrl::FullyDecoded);
}

// The quotes let a file name hold ";" or ",", which curl would otherwise take as separators inside
// a "-F" value.
QString formQuoted(const QString& value) {
  QString quoted = value;
  quoted.replace(u'\\', QStringLiteral("\\\\"));
  quoted.replace(u'"', QStringLiteral("\\\""));
  return u'"' + quoted + u'"';
}

// Each inner list is one separate client run. The caller must make them in this order and go on
// only after the card accepted the previous one, because the upload relies on the folder set just
// before it.
QList<QStringList> cardCalls(const QString& cardAddress, const QString& site, const QString& filePath,
                             const QString& name) {
  const QString cgi = cardAddress + QStringLiteral("/upload.cgi");
  // "/" is left out of the encoding so that the folder levels stay visible in the query value.
  const QString folder = QString::fromLatin1(QUrl::toPercentEncoding(cardFolder(site, cardAddress), "/"));
  // Silent: the output is the card's answer alone, without the client's progress meter.
  const QStringList first = clientArgs() + QStringList{QStringLiteral("-s"), QStringLiteral("--fail")};
  auto get = [&](const QString& query) {
    return first + QStringList{QStringLiteral("-G"), QStringLiteral("--url"), cgi + query};
  };
  return {
      get(QStringLiteral("?WRITEPROTECT=ON")),
      get(QStringLiteral("?FTIME=0x00210000")),
      get(QStringLiteral("?UPDIR=") + folder),
      first + QStringList{QStringLiteral("-F"),
                          QStringLiteral("file=@") + formQuoted(filePath) + QStringLiteral(";filename=") +
                              formQuoted(name),
                          QStringLiteral("--url"), cgi},
  };
}

std::optional<QString> cardRefusal(const QByteArray& answer) {
  // The card answers in plain text or in a page; what counts is the text a reader would see.
  QTextDocument page;
  // Plain text passes through the HTML reader as itself, so one path serves both kinds of answer.
  // "<b>Success</b>" is accepted, "ERROR" gives "Error!!!...ERROR", and an empty answer gives
  // "Error!!!...(no answer)".
  page.setHtml(QString::fromUtf8(answer.left(kCardAnswerBytes)));
  const QString words = page.toPlainText().simplified();
  if (words.compare(QLatin1String("SUCCESS"), Qt::CaseInsensitive) == 0) return std::nullopt;
  return QStringLiteral("Error!!!...") + (words.isEmpty() ? QStringLiteral("(no answer)") : words);
}

qint64 exitCode(const kw::ToolResult& result) {
  switch (result.end) {
    case kw::ToolResult::End::Finished: return result.exitStatus;
    case kw::ToolResult::End::FailedToStart: return kNotStarted;
    case kw::ToolResult::End::TimedOut: return kTimedOut;
    case kw::ToolResult::End::Crashed:
    // A crash and a cancel both leave the switch for -1, which is not 0, so failureOf reports them
    // as failures.
    case kw::ToolResult::End::Cancelled: break;
  }
  return -1;
}

QString errorText(qint64 code) { return QStringLiteral("Error!!!...#") + QString::number(code); }

std::optional<QString> failureOf(qint64 code) { return code == 0 ? std::nullopt : std::optional(errorText(code)); }

// When the watcher failed but startFailure has no words for it, the run is still judged by its
// exit code.
std::optional<QString> runFailure(const kw::ToolResult& result) {
  if (result.watcherFailed)
    if (const std::optional<QString> words = kw::startFailure(result)) return QStringLiteral("Error!!!...") + *words;
  return failureOf(exitCode(result));
}

std::optional<QString> cardCallFailure(const kw::ToolResult& result) {
  // The client only carried the call: the card's answer says whether the card did it.
  if (std::optional<QString> failure = runFailure(result)) return failure;
  // The output is judged only after a clean client run; for a run that timed out, the status
  // "Error!!!...#28" is shown rather than a verdict on a partial answer.
  return cardRefusal(result.output);
}

SiteList downloadSites(const PreferClass& pref) {
  SiteList list;
  for (const QString& site : pref.mDwnURL) {
    if (site.isEmpty()) continue;
    // The size before the append is the row this site is about to get. It is a row and not an
    // index into mDwnURL, because empty entries are skipped: with "", "a", "", "b" stored and "b"
    // used last, chosen is 1.
    if (same(site, pref.mLastDwnURL)) list.chosen = int(list.rows.size());
    list.rows << site;
  }
  if (list.chosen < 0 && !list.rows.isEmpty()) list.chosen = 0;
  return list;
}

SiteList uploadSites(const PreferClass& pref) {
  SiteList list;
  for (std::size_t i = 0; i < pref.mFtpURL.size(); ++i) {
    const QString site = uploadAddressOf(pref, i);
    if (site.isEmpty()) continue;
    // The loop does not stop at a match, so when the last upload site and the last download site
    // are both listed, the lower row wins.
    if (same(site, pref.mLastFtpURL) || same(site, pref.mLastDwnURL)) list.chosen = int(list.rows.size());
    list.rows << site;
  }
  if (list.chosen < 0 && !list.rows.isEmpty()) list.chosen = 0;
  return list;
}

int entryForDownloadSite(const PreferClass& pref, const QString& site) {
  // Without this check an empty site would match the first unused entry, whose address is empty as
  // well.
  if (site.isEmpty()) return -1;
  for (std::size_t i = 0; i < pref.mDwnURL.size(); ++i)
    if (same(pref.mDwnURL[i], site)) return int(i);
  return -1;
}

// The result indexes the stored arrays, not the rows of uploadSites, so it also finds the entry's
// user name and password. Of duplicate sites the first entry is taken.
int entryForUploadSite(const PreferClass& pref, const QString& site) {
  if (site.isEmpty()) return -1;
  for (std::size_t i = 0; i < pref.mFtpURL.size(); ++i)
    if (same(uploadAddressOf(pref, i), site)) return int(i);
  return -1;
}

}  // namespace TransferLogic
