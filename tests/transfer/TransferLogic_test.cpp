// The transfer windows' reckoning without widgets: file names, addresses, credentials, the
// client's argument lists and progress meter, the card calls and the site lists.
#include "transfer/TransferLogic.h"

#include "platform/ToolRunner.h"
#include "prefs/PreferClass.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>

// Found by argument-dependent lookup, so it has to stay in the global namespace beside QString.
// Without it a failed comparison would not show the text as readable words.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// Joins with a blank, so an argument that holds a blank itself looks like two in a failure
// message; the comparison still works on the list.
inline void PrintTo(const QStringList& list, std::ostream* out) { *out << list.join(u' ').toStdString(); }

using namespace TransferLogic;

TEST(TransferLogic, SlotFileNames) {
  const QStringList names = slotFileNames(QStringLiteral(".txt"));
  // The list is two runs: 0 to 3, then 100 to 227, which makes 4 + 128 = 132. Index 3 is therefore
  // still "3.txt", index 4 jumps to "100.txt", and the last index, 131, is 100 + 127 = 227. The
  // size is asserted first because the lines below read fixed positions.
  ASSERT_EQ(names.size(), 132);
  EXPECT_EQ(names.first(), QStringLiteral("0.txt"));
  EXPECT_EQ(names[3], QStringLiteral("3.txt"));
  EXPECT_EQ(names[4], QStringLiteral("100.txt"));
  EXPECT_EQ(names.last(), QStringLiteral("227.txt"));
}

TEST(TransferLogic, AddressesAndKeys) {
  // A site typed with or without its closing slash gives the same address, with a single slash
  // before the name.
  EXPECT_EQ(joinAddress(QStringLiteral("http://h/d"), QStringLiteral("5.txt")), QStringLiteral("http://h/d/5.txt"));
  EXPECT_EQ(joinAddress(QStringLiteral("http://h/d/"), QStringLiteral("5.txt")), QStringLiteral("http://h/d/5.txt"));
  // The name is one file name however it is spelt: its URL syntax is encoded, and the last part
  // of the address decodes to it.
  struct Name {
    // A percent sign in a name is a plain character: "%41.txt" must go out as "%2541.txt", or the
    // server would decode it to "A.txt". In the same way "x%2Fy.txt" would turn into a file y.txt
    // in a folder x.
    const char *name, *address;
  } const names[] = {
      {"my prog.txt", "http://h/d/my%20prog.txt"}, {"a#b.txt", "http://h/d/a%23b.txt"},
      {"a?b.txt", "http://h/d/a%3Fb.txt"},         {"%41.txt", "http://h/d/%2541.txt"},
      {"x%2Fy.txt", "http://h/d/x%252Fy.txt"},     {"5.bin", "http://h/d/5.bin"},
  };
  for (const Name& n : names) {
    const QString name = QString::fromUtf8(n.name);
    const QString address = joinAddress(QStringLiteral("http://h/d"), name);
    EXPECT_EQ(address, QString::fromUtf8(n.address));
    // Takes what follows the last slash and decodes it once. Getting the name back shows that it
    // was encoded exactly once and added no slash of its own.
    EXPECT_EQ(QUrl::fromPercentEncoding(address.section(u'/', -1).toUtf8()), name);
  }
  // The site is an address as typed: its blanks are encoded, what the user encoded stays so.
  struct Site {
    // The site is treated differently from the name: "%20" is kept and does not become "%2520",
    // while a typed blank becomes "%20". The last row shows that this needs no scheme in front.
    const char *site, *address;
  } const sites[] = {
      {"ftp://127.0.0.1:2121/sub dir", "ftp://127.0.0.1:2121/sub%20dir/5.bin"},
      {"ftp://h/a%20b/", "ftp://h/a%20b/5.bin"},
      {"http://h/d/e f/g h", "http://h/d/e%20f/g%20h/5.bin"},
      {"h/d d", "h/d%20d/5.bin"},
  };
  for (const Site& s : sites)
    EXPECT_EQ(joinAddress(QString::fromUtf8(s.site), QStringLiteral("5.bin")), QString::fromUtf8(s.address)) << s.site;
  // With either half missing there is no address at all, rather than a folder address or a bare
  // name.
  EXPECT_EQ(joinAddress(QString(), QStringLiteral("5.txt")), QString());
  EXPECT_EQ(joinAddress(QStringLiteral("h"), QString()), QString());
  struct Key {
    bool card;
    // The key is what credentialConfig turns into the client's input. A card has no account, and a
    // password without a user counts for nothing, so both give an empty key. With no password the
    // key is the bare user, without a colon.
    const char *user, *password, *key;
  } const keys[] = {{false, "u", "", "u"}, {false, "", "p", ""}, {false, "u", "p w", "u:p w"}, {true, "u", "p", ""}};
  for (const Key& k : keys)
    EXPECT_EQ(siteKey(k.card, QString::fromUtf8(k.user), QString::fromUtf8(k.password)), QString::fromUtf8(k.key));
}

TEST(TransferLogic, ProgressIsTheMetersFirstColumn) {
  struct Case {
    // The client redraws its meter after a carriage return, so in "x\r  7 1000 " the reading
    // starts behind it and gives 7. Headings and an empty chunk give 0, and so does a meter line
    // at 100: a caller cannot learn from this number that the transfer is complete.
    QByteArray chunk;
    int percent;
  } const cases[] = {
      {"  45 1000    45   450    0     0   1000      0 --:--:-- --:--:-- --:--:--  1000", 45},
      {"\r100 1000  100  1000\n", 0},
      {"  % Total    % Received % Xferd  Average Speed   Time", 0},
      {"x\r  7 1000 ", 7},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(progressOf(c.chunk), c.percent) << c.chunk.toStdString();
}

TEST(TransferLogic, DownloadArguments) {
  const QString out = QStringLiteral("/s/5.txt");
  // "-q" first, or curl would read the user's own configuration file before it.
  // The size limit of a program file goes to the client, so no larger file fills the folder.
  EXPECT_EQ(downloadArgs(QStringLiteral("p"), QStringLiteral("8080"), QStringLiteral("http://h/d/5.txt"), out),
            (QStringList{"-q", "--connect-timeout", "30", "-x", "p:8080", "-G", "--fail", "--max-filesize",
                         "16777216", "--url", "http://h/d/5.txt", "-o", out}));
  // Without a port the proxy is left out altogether, although a host is given. The address "-K/x"
  // stands directly behind "--url", so curl takes it as that option's value and not as an option
  // of its own.
  EXPECT_EQ(downloadArgs(QStringLiteral("p"), QString(), QStringLiteral("-K/x"), out),
            (QStringList{"-q", "--connect-timeout", "30", "-G", "--fail", "--max-filesize", "16777216", "--url",
                         "-K/x", "-o", out}));
}

TEST(TransferLogic, ScratchNamesStayInTheirFolder) {
  // "..x" passes because only the exact names "." and ".." mean folders. Blanks and the characters
  // a shell would act on are allowed in a file name.
  for (const char* ok : {"5.txt", "a b&c;d.bin", "..x"}) EXPECT_TRUE(isPlainFileName(QString::fromUtf8(ok))) << ok;
  // Refused are the empty name, the two folder names and whatever holds a slash, since joined to
  // the scratch folder these could point at the folder itself or outside it.
  for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc/x"}) EXPECT_FALSE(isPlainFileName(QString::fromUtf8(bad))) << bad;
}

TEST(TransferLogic, FtpTargetsKeepProtectedSchemes) {
  struct Case {
    const char *address, *target;  // target nullptr: refused
  } const cases[] = {
      {"http://h/d/5.bin", "ftp://h/d/5.bin"},
      {"HTTPS://h/d/5.bin", "ftp://h/d/5.bin"},
      {"ftp://h/5.bin", "ftp://h/5.bin"},
      {"FTPS://h/5.bin", "FTPS://h/5.bin"},
      {"sftp://h/d/5.bin", "sftp://h/d/5.bin"},
      {"scp://h/d/5.bin", "scp://h/d/5.bin"},
      {"h/d/5.bin", "ftp://h/d/5.bin"},
      {"file:///tmp/5.bin", nullptr},
      {"smb://h/d/5.bin", nullptr},
      {"telnet://h/5.bin", nullptr},
      {"://h/5.bin", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const std::optional<QString> target = ftpTarget(QString::fromUtf8(c.address));
    EXPECT_EQ(target, c.target ? std::optional<QString>(QString::fromUtf8(c.target)) : std::nullopt);
    // The argument list must be refused for exactly the addresses that have no target, so the two
    // functions cannot disagree about what may be sent.
    EXPECT_EQ(ftpUploadArgs(QString(), QString(), false, QStringLiteral("/f"), QString::fromUtf8(c.address)).has_value(),
              target.has_value());
  }
}

TEST(TransferLogic, CredentialsGoToTheClientsInputQuoted) {
  // The value is quoted because a blank would otherwise end it in curl's configuration syntax, and
  // the quote inside the password is escaped so that it does not close the value early.
  EXPECT_EQ(credentialConfig(QStringLiteral("u:p w;x\"")), QByteArray("user = \"u:p w;x\\\"\"\n"));
  // A key without a colon gets one here. Given a user alone, curl would ask for the password on
  // the terminal; "u:" states that it is empty.
  EXPECT_EQ(credentialConfig(QStringLiteral("u")), QByteArray("user = \"u:\"\n"));
  // Inside quotes curl treats a backslash as an escape, so a single one would be dropped and the
  // password "a\b" would arrive as "ab".
  EXPECT_EQ(credentialConfig(QStringLiteral("u:a\\b")), QByteArray("user = \"u:a\\\\b\"\n"));
  // The third argument says that there are credentials. It adds "--config -", which makes curl
  // read them from its standard input, so the list itself never holds the account.
  const std::optional<QStringList> args =
      ftpUploadArgs(QString(), QString(), true, QStringLiteral("/f/5.bin"), QStringLiteral("http://h/d/5.bin"));
  EXPECT_EQ(args, (QStringList{"-q", "--connect-timeout", "30", "--config", "-", "--fail", "-T", "/f/5.bin",
                               "--ftp-create-dirs", "--url", "ftp://h/d/5.bin"}));
  EXPECT_FALSE(ftpUploadArgs(QString(), QString(), false, QStringLiteral("/f"), QStringLiteral("ftp://h/f"))
                   ->contains(QStringLiteral("--config")));
  // A site typed as https asked for a protected line: its FTP upload must not send the password
  // in clear, so it insists on TLS (and fails on a server without it) where http does not.
  const auto https = ftpUploadArgs(QString(), QString(), true, QStringLiteral("/f"), QStringLiteral("HTTPS://h/5.bin"));
  ASSERT_TRUE(https.has_value());
  EXPECT_TRUE(https->contains(QStringLiteral("--ssl-reqd")));
  EXPECT_FALSE(args->contains(QStringLiteral("--ssl-reqd")));
}

TEST(TransferLogic, CardCalls) {
  const QString card = QStringLiteral("http://card");
  EXPECT_TRUE(isCardSite(QStringLiteral("HTTP://CARD/files/"), card));
  EXPECT_FALSE(isCardSite(QStringLiteral("http://card"), card));
  EXPECT_FALSE(isCardSite(QStringLiteral("http://cardx/"), card));
  struct Folder {
    // The folder is the rest after the card's address, less one closing slash: "/A//" keeps its
    // first and becomes "/A/", and "/" becomes the empty string.
    const char *site, *folder;
  } const folders[] = {{"http://card/files/", "/files"}, {"http://card/A//", "/A/"}, {"http://card/", ""}};
  for (const Folder& f : folders) EXPECT_EQ(cardFolder(QString::fromUtf8(f.site), card), QString::fromUtf8(f.folder));
  // A site typed with escapes asks for the same folder as one typed plain, as any address does:
  // the folder is encoded once.
  for (const char* typed : {"http://card/my%20dir%26x/", "http://card/my dir%26x/", "http://card/my%20dir&x"}) {
    SCOPED_TRACE(typed);
    // The third call names the folder. Typed escapes are decoded before the folder is encoded, so
    // "%20" and a blank both end as "%20". A bare "&" has to become "%26", or it would end the
    // UPDIR value in the query.
    EXPECT_EQ(cardCalls(card, QString::fromUtf8(typed), QStringLiteral("/t/5.bin"), QStringLiteral("5.bin"))[2].last(),
              QStringLiteral("http://card/upload.cgi?UPDIR=/my%20dir%26x"));
  }
  // A percent sign that starts no valid escape, as in "100%/" or "%zz", is kept as it stands.
  EXPECT_EQ(cardFolder(QStringLiteral("http://card/100%/a%zz"), card), QStringLiteral("/100%/a%zz"));
  const QList<QStringList> calls =
      cardCalls(card, QStringLiteral("http://card/my dir&x/"), QStringLiteral("/t/a\"b.bin"), QStringLiteral("5.bin"));
  ASSERT_EQ(calls.size(), 4);
  EXPECT_EQ(calls[0], (QStringList{"-q", "--connect-timeout", "30", "-s", "--fail", "-G", "--url",
                                   "http://card/upload.cgi?WRITEPROTECT=ON"}));
  EXPECT_EQ(calls[1].last(), QStringLiteral("http://card/upload.cgi?FTIME=0x00210000"));
  EXPECT_EQ(calls[2].last(), QStringLiteral("http://card/upload.cgi?UPDIR=/my%20dir%26x"));
  // The local path is quoted and its own quote escaped, so that curl reads it as one path.
  // "filename" gives the name on the card, which is independent of the name of the local copy.
  EXPECT_EQ(calls[3], (QStringList{"-q", "--connect-timeout", "30", "-s", "--fail", "-F",
                                   "file=@\"/t/a\\\"b.bin\";filename=\"5.bin\"", "--url", "http://card/upload.cgi"}));
  for (const QStringList& call : calls) EXPECT_EQ(call.first(), QStringLiteral("-q"));
}

TEST(TransferLogic, TheCardsAnswerIsItsVerdict) {
  struct Case {
    const char* name;
    QByteArray answer;
    const char* shown;  // nullptr: success
  } const cases[] = {
      {"success", "SUCCESS", nullptr},
      {"success with a line end", "SUCCESS\r\n", nullptr},
      {"success in a page", "<html><head><title>Upload</title></head><body>\nSuccess\n</body></html>", nullptr},
      {"error page", "<html>ERROR</html>", "Error!!!...ERROR"},
      {"plain error", "ERROR\n", "Error!!!...ERROR"},
      {"nothing", "", "Error!!!...(no answer)"},
      {"success among other words", "<p>SUCCESS? no: write protected</p>", "Error!!!...SUCCESS? no: write protected"},
  };
  // The page's tags and title do not count, and neither do case or line ends, but the text left
  // must be the success word alone: "SUCCESS? no: write protected" is a refusal. An empty answer
  // is a refusal too and gets words of its own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cardRefusal(c.answer), c.shown ? std::optional<QString>(QString::fromUtf8(c.shown)) : std::nullopt);
  }
}

TEST(TransferLogic, ExitCodes) {
  kw::ToolResult r;
  r.end = kw::ToolResult::End::Finished;
  r.exitStatus = 22;
  EXPECT_EQ(exitCode(r), 22);
  // The status 22 is still set from above; a run that did not finish is judged by how it ended,
  // not by that number. A time limit maps to 28, curl's own code for a timeout.
  r.end = kw::ToolResult::End::FailedToStart;
  EXPECT_EQ(exitCode(r), 127);
  r.end = kw::ToolResult::End::TimedOut;
  EXPECT_EQ(exitCode(r), 28);
  EXPECT_EQ(errorText(6), QStringLiteral("Error!!!...#6"));
}

// A client that cannot be found counts as the shell's 127; a run whose watcher never started the
// client has no client's code at all, and its words are the status, for a transfer and a card
// call alike.
TEST(TransferLogic, ARunWhoseWatcherFailedShowsItsWordsNotACode) {
  kw::ToolResult noClient;
  noClient.end = kw::ToolResult::End::FailedToStart;
  noClient.message = QStringLiteral("curl: No such file or directory");
  // Copied from noClient, so the end is still FailedToStart: the flag alone must decide that the
  // message is shown instead of #127.
  kw::ToolResult noWatcher = noClient;
  noWatcher.watcherFailed = true;
  noWatcher.message = QStringLiteral("The watcher of tool runs (/x/kw-tool-watch) ended before it started the tool.");
  kw::ToolResult done;
  done.exitStatus = 0;
  // A card call is judged by its answer as well as by its exit code, so the successful run needs
  // the card's success word.
  done.output = "SUCCESS";
  const struct {
    const char* name;
    kw::ToolResult result;
    std::optional<QString> shown;
  } rows[] = {
      {"done", done, std::nullopt},
      {"no client", noClient, QStringLiteral("Error!!!...#127")},
      {"no watcher", noWatcher, QStringLiteral("Error!!!...") + noWatcher.message},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(runFailure(row.result), row.shown);
    EXPECT_EQ(cardCallFailure(row.result), row.shown);
  }
}

TEST(TransferLogic, TheCardsDefaultSiteFollowsItsAddress) {
  const PreferClass pref;
  EXPECT_EQ(pref.mFlashAirURL, QStringLiteral("http://flashair.example.org"));
  // The default site is spelt with the card's address. If one changed without the other,
  // isCardSite would no longer recognise it and the entry would lose its card handling.
  EXPECT_EQ(pref.mDwnURL[1], pref.mFlashAirURL + QStringLiteral("/files/"));
  EXPECT_TRUE(isCardSite(pref.mDwnURL[1], pref.mFlashAirURL));
}

TEST(TransferLogic, SiteListsChooseTheLastUsedSite) {
  PreferClass pref(PreferClass::InitialValuesOnly{});
  pref.mDwnURL[0] = QStringLiteral("http://a/");
  pref.mDwnURL[2] = QStringLiteral("http://b/");
  pref.mDwnURL[5] = QStringLiteral("HTTP://B/");
  pref.mLastDwnURL = QStringLiteral("http://b/");
  SiteList down = downloadSites(pref);
  // Empty entries are skipped, so a row is not an entry number: entries 0, 2 and 5 become rows 0,
  // 1 and 2.
  EXPECT_EQ(down.rows, (QStringList{"http://a/", "http://b/", "HTTP://B/"}));
  // The last used site matches rows 1 and 2, since case is ignored, and the later row wins. An
  // unknown site falls back to row 0, and an empty list gives -1.
  EXPECT_EQ(down.chosen, 2);
  pref.mLastDwnURL = QStringLiteral("http://none/");
  EXPECT_EQ(downloadSites(pref).chosen, 0);
  EXPECT_EQ(downloadSites(PreferClass(PreferClass::InitialValuesOnly{})).chosen, -1);

  pref.mFtpURL[2] = QStringLiteral("ftp://b/");
  pref.mFtpUsr[0] = QStringLiteral("ua");
  pref.mFtpUsr[2] = QStringLiteral("ub");
  pref.mLastFtpURL = QStringLiteral("ftp://b/");
  const SiteList up = uploadSites(pref);
  EXPECT_EQ(up.rows, (QStringList{"http://a/", "ftp://b/", "HTTP://B/"}));
  EXPECT_EQ(up.chosen, 1);
  EXPECT_EQ(entryForUploadSite(pref, QStringLiteral("FTP://B/")), 2);
  EXPECT_EQ(entryForUploadSite(pref, QStringLiteral("http://a/")), 0);
  EXPECT_EQ(entryForUploadSite(pref, QStringLiteral("http://b/")), 5);
  EXPECT_EQ(entryForDownloadSite(pref, QStringLiteral("http://b/")), 2);
  EXPECT_EQ(entryForDownloadSite(pref, QStringLiteral("http://x/")), -1);
}
