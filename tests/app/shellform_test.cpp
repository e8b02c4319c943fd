// The one quoting rule for words of shown command lines, judged by a real POSIX shell: every
// form the program writes is read back as the same single word, whoever writes it.
#include "handasm/Bin2PokeJob.h"
#include "platform/ShellForm.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// What /bin/sh reads from "printf '<%s>' x <form> y" in an empty folder (so * matches nothing).
QString shellReads(const QString& form, const QString& folder) {
  QProcess sh;
  sh.setWorkingDirectory(folder);
  sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '<%s>' x ") + form + QStringLiteral(" y")});
  if (!sh.waitForFinished(5000)) return QStringLiteral("(no answer)");
  return QString::fromUtf8(sh.readAllStandardOutput());
}

TEST(ShellForm, EveryWriterOfShellWordsFollowsTheOneRule) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  const struct {
    const char* name;
    std::function<QString(const QString&)> form;
  } writers[] = {
      {"shared", [](const QString& t) { return kw::shellForm(t); }},
      {"machine-code converter", [](const QString& t) { return handasm::shellForm(t); }},
  };
  const char* const words[] = {
      "/f/my fw/a$b.bin", "", "plain_./,+:@%=-09az", "a'b\"c", "x;y|z&(1)<2>`~*?#", "line\nbreak", "tab\there",
      "~user", "{a,b}", "!x", "back\\slash", "ファーム.bin",
  };
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.name);
    for (const char* word : words) {
      const QString text = QString::fromUtf8(word);
      SCOPED_TRACE(word);
      EXPECT_EQ(writer.form(text), kw::shellForm(text));
      EXPECT_EQ(shellReads(writer.form(text), empty.path()), QStringLiteral("<x><") + text + QStringLiteral("><y>"));
    }
  }
}

}  // namespace
