// The download and upload windows without widgets: the slot file names, the addresses, the
// site lists, the outside client's argument lists and its progress meter.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <optional>

class PreferClass;

namespace kw {
struct ToolResult;
}

namespace TransferLogic {

// The outside HTTP/FTP client, found on the search path.
inline const QString kClient = QStringLiteral("curl");
// A card call that takes longer than this is ended and reported as curl's time-out (28).
inline constexpr int kCardCallMs = 10000;
// What a client that cannot be found or started counts as (the shell's status for that).
inline constexpr int kNotStarted = 127;
inline constexpr int kTimedOut = 28;
// curl's status for a file over its size limit (--max-filesize); the download window reports a
// file it stops for its size the same way.
inline constexpr int kFileTooLarge = 63;
// How long the client may try to reach a server; a slow transfer after that is left to Cancel.
inline constexpr int kConnectSeconds = 30;

// The client's first arguments in every call: "-q" (first, or it is not heeded), so no
// configuration file of the user's changes what a call does, and the connection time limit.
QStringList clientArgs();

// The board's slot numbers (0-3, then 100-227) each followed by extension: 132 names.
QStringList slotFileNames(const QString& extension);

// site and name joined by one "/" (none added when the site ends with "/"), each encoded once:
// the site as a typed address (its blanks encoded, escapes the user typed kept), the name
// percent-encoded whole, so the server is asked for that one file however the name is spelt
// (spaces, "#", "?", "%"); empty when either is empty.
QString joinAddress(const QString& site, const QString& name);

// The credentials of an FTP upload: empty for the card or without a user name; the user name
// alone without a password; else user ":" password.
QString siteKey(bool card, const QString& user, const QString& password);

// The percentage of curl's progress meter in an output chunk: the leading number of the last
// line's first word (0 when the chunk ends with a line end or the line holds no number).
int progressOf(const QByteArray& chunk);

// "-x" and "address:port" when both are set, else nothing.
QStringList proxyArgs(const QString& address, const QString& port);

// The download: the client's arguments, proxy, "-G", "--fail", "--max-filesize" with the program
// files' size limit (a longer answer whose length the server tells is refused before it comes),
// the address after "--url" (so a value starting with "-" is never read as an option), "-o" and
// the output file.
QStringList downloadArgs(const QString& proxyAddress, const QString& proxyPort, const QString& address,
                         const QString& outputPath);

// Whether a typed file name names one file: not empty, not "." or "..", and no folder separator
// (which would reach outside the download's scratch folder, or into another folder of a site).
bool isPlainFileName(const QString& name);
// The message for a name that is not a plain file name.
QString unusableNameMessage(const QString& name);

// The target of an upload address: an ftp, ftps, sftp or scp address as given, so a protected
// site is never sent in clear; a web address (http, https) by FTP at the same host and path; an
// address without a scheme gets "ftp://". nullopt for any other scheme: nothing is sent there.
std::optional<QString> ftpTarget(const QString& address);
// Why an upload of name to site may not start, as a message; nullopt when it may. Refused before
// anything is sent or kept: a name that is not one plain file and, outside card mode, a site that
// ftpTarget refuses.
std::optional<QString> uploadRefusal(const QString& site, const QString& name, bool card);

// curl's configuration text for the credentials, read from its standard input (never the
// command line, where other local users could read the password): one "user" line, quoted and
// escaped. A user name alone gets ":" (without it curl would ask for a password on a terminal).
QByteArray credentialConfig(const QString& key);

// The FTP upload: the client's arguments, proxy, "--config -" when there are credentials,
// "--ssl-reqd" for a site typed as https,
// "--fail", "-T" and the file, "--ftp-create-dirs" and the target after "--url"; nullopt when
// ftpTarget refuses the address.
std::optional<QStringList> ftpUploadArgs(const QString& proxyAddress, const QString& proxyPort,
                                         bool withCredentials, const QString& filePath, const QString& address);

// Whether site lies below the card's address (the address, then "/"), letter case ignored.
bool isCardSite(const QString& site, const QString& cardAddress);
// The card folder of a site: the card's address removed, one trailing "/" removed, the escapes
// the user typed decoded.
QString cardFolder(const QString& site, const QString& cardAddress);
// The four card calls, in order, each starting with the client's arguments, silent (the output
// is the card's answer): write protect, time stamp, folder (percent-encoded but for "/"), and
// the multipart upload of filePath under name.
QList<QStringList> cardCalls(const QString& cardAddress, const QString& site, const QString& filePath,
                             const QString& name);

// The card's verdict on a call the client completed, in the text of its answer (alone or in a
// page): nullopt for its success answer, "SUCCESS" in any letter case; anything else is a
// refusal, given as the status to show: "Error!!!..." and the card's words without markup.
std::optional<QString> cardRefusal(const QByteArray& answer);
// How much of a card's answer is read for its verdict.
inline constexpr qsizetype kCardAnswerBytes = 64 * 1024;

// A quoted value of a curl form field: backslash and double quote escaped.
QString formQuoted(const QString& value);

// The exit code of an ended client run: its own status; 127 when it could not be started, 28
// when it ran past its time, -1 when it crashed or was cancelled. A run whose watcher failed has
// no client's code: see runFailure.
qint64 exitCode(const kw::ToolResult& result);
// How a client run ended, as the status to show: nullopt for success; "Error!!!..." and the
// words of the failure where the run's watcher failed (no client ran, so no client's code is
// shown); else the status of its exit code.
std::optional<QString> runFailure(const kw::ToolResult& result);

// The status shown when a transfer failed.
QString errorText(qint64 code);
// How a transfer with this exit code ended: nullopt for success, else its status.
std::optional<QString> failureOf(qint64 code);
// How a card call ended: the client's failure, else the card's refusal; nullopt when the card
// did what it was asked.
std::optional<QString> cardCallFailure(const kw::ToolResult& result);

// A site list: the rows and the row chosen at first (-1: none).
struct SiteList {
  QStringList rows;
  int chosen = -1;
};
// The download sites: every non-empty download address; chosen the last one equal to the last
// download site, else row 0.
SiteList downloadSites(const PreferClass& pref);
// The upload sites: each entry's upload address, else its download address; chosen the last one
// equal to the last upload site or to the last download site, else row 0.
SiteList uploadSites(const PreferClass& pref);

// The stored entry whose download address equals site (the first), or -1.
int entryForDownloadSite(const PreferClass& pref, const QString& site);
// The stored entry whose upload address (its download address when it has none) equals site
// (the first), or -1.
int entryForUploadSite(const PreferClass& pref, const QString& site);

}  // namespace TransferLogic
