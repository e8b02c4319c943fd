// The one rule for line ends and the one for the board's control pairs, which every sender and
// reader of the serial line follows.
#include "platform/WireText.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  *out << '"' << bytes.toHex(' ').toStdString() << '"';
}

namespace {

TEST(WireText, EveryLineEndBecomesTheGivenOne) {
  struct Case {
    const char* name;
    QByteArray in;
    QByteArray asLf;
    QByteArray asCrLf;
  } cases[] = {
      {"none", "ABC", "ABC", "ABC"},
      {"LF", "A\nB\n", "A\nB\n", "A\r\nB\r\n"},
      {"CR LF is one", "A\r\nB", "A\nB", "A\r\nB"},
      {"lone CR", "A\rB", "A\nB", "A\r\nB"},
      {"LF CR are two", "A\n\rB", "A\n\nB", "A\r\n\r\nB"},
      {"CR CR LF", "\r\r\n", "\n\n", "\r\n\r\n"},
      {"empty", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kw::withLineEnds(c.in, "\n"), c.asLf);
    EXPECT_EQ(kw::withLineEnds(c.in, "\r\n"), c.asCrLf);
    EXPECT_EQ(kw::withLineEnds(QString::fromLatin1(c.in), QStringLiteral("\n")), QString::fromLatin1(c.asLf));
  }
}

// Pieces of a stream: a CR LF cut between two pieces is still one line end.
TEST(WireText, ACrLfCutBetweenPiecesIsOneLineEnd) {
  const QByteArray stream("OK\r\nNG\r\r\nX\n\r\n");
  for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
    SCOPED_TRACE(cut);
    bool pendingCR = false;
    QByteArray out = kw::withLineEnds(stream.left(cut), "\n", &pendingCR);
    out += kw::withLineEnds(QByteArray(), "\n", &pendingCR);
    out += kw::withLineEnds(stream.mid(cut), "\n", &pendingCR);
    EXPECT_EQ(out, QByteArray("OK\nNG\n\nX\n\n"));
  }
}

TEST(WireText, ControlPairsGoTheSameFromBytesAndText) {
  struct Case {
    const char* name;
    QByteArray in;
    QByteArray out;
  } cases[] = {
      {"none", "A\x15" "B\x13", "A\x15" "B\x13"},
      {"cursor pair", "A\x15\x1e" "B", "AB"},
      {"screen clear pair", "\x13\x0c" "OK\n\x13\x0c", "OK\n"},
      {"both", "\x15\x1e\x13\x0c", ""},
      {"pair around a pair", "\x13\x15\x1e\x0c", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray bytes = c.in;
    EXPECT_EQ(kw::removeControlPairs(bytes), c.in != c.out);
    EXPECT_EQ(bytes, c.out);
    EXPECT_EQ(kw::withoutControlPairs(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
  }
}

// Read in pieces, the pairs go as from the whole, wherever the pieces are cut.
TEST(WireText, ControlPairsGoTheSameFromAStreamCutAnywhere) {
  const QByteArray stream("A\x13\x0c" "B\x15\x13\x0c\x1e" "C\x13\x15\x1e\x0c\x13" "D\x0c\x15");
  QByteArray whole = stream;
  kw::removeControlPairs(whole);
  ASSERT_EQ(whole, QByteArray("ABC\x13" "D\x0c\x15"));
  for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
    for (qsizetype cut2 = cut; cut2 <= stream.size(); ++cut2) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(cut).arg(cut2).toStdString());
      kw::ControlPairReader reader;
      QByteArray out = reader.read(stream.left(cut));
      out += reader.read(stream.mid(cut, cut2 - cut));
      out += reader.read(stream.mid(cut2));
      // The last opening byte waits for a piece that may close it.
      EXPECT_EQ(out, whole.chopped(1));
      EXPECT_EQ(reader.read("x"), QByteArray("\x15x"));
    }
  }
  // A run of opening bytes is held only so far.
  kw::ControlPairReader reader;
  const QByteArray run(1000, '\x13');
  EXPECT_EQ(reader.read(run).size(), run.size() - kw::ControlPairReader::kHeldLimit);
}

}  // namespace
