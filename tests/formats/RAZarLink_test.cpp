// Web-emulator links: coding, the file forms, decoding and round trips.
#include "formats/RAZarLink.h"

#include "charset/OVFDModule.h"
#include "formats/FileTypes1.h"

#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

using namespace OVFDModule;

// SetUp fills both code tables before each test, so no test depends on what an earlier one left in
// them; the last test empties them on purpose.
class RAZarLink : public testing::Test {
protected:
  void SetUp() override { InitRAZarCode(); }
};

// Takes ints so that codes from 128 up can stand in a brace list; char(v) keeps the low eight
// bits, so 255 becomes the byte FF.
QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(char(v));
  return out;
}

TEST_F(RAZarLink, TablesHoldOneCharacterPerCode) {
  // Both tables are indexed by code minus 128, so index 0 is code 128 and index 127 is code 255.
  EXPECT_EQ(gRAZarCode2[0], QByteArray("%C6%80"));          // 128: U+0180
  EXPECT_EQ(gRAZarCode2[160 - 128], QByteArray("%C2%A5"));  // yen
  EXPECT_EQ(gRAZarCode2[161 - 128], QByteArray("%EF%BD%A1"));
  EXPECT_EQ(gRAZarCode2[223 - 128], QByteArray("%EF%BE%9F"));
  EXPECT_EQ(gRAZarCode2[255 - 128], QByteArray("%C7%BF"));
  EXPECT_EQ(gRAZarCode[129 - 128], QByteArray("%E2%96%98"));
  EXPECT_EQ(gRAZarCode[255 - 128], QByteArray("%F0%9F%8D%93"));
  // Codes 160 to 223 have one form that both tables share; 170 stands for that range here.
  EXPECT_EQ(gRAZarCode[170 - 128], gRAZarCode2[170 - 128]);
  // No form stands for two codes, or decoding would be ambiguous.
  QSet<QByteArray> forms;
  for (int i = 0; i < 128; ++i) {
    forms.insert(gRAZarCode2[i]);
    // Indexes 32 to 95 are the shared codes 160 to 223, already inserted from gRAZarCode2, so only
    // the other 64 look-alikes are added.
    if (i < 32 || i >= 96) forms.insert(gRAZarCode[i]);
  }
  // The set drops duplicates, so 192 is reached only if no two of the inserted forms are equal.
  EXPECT_EQ(forms.size(), 128 + 64);
}

TEST_F(RAZarLink, BytesCodeByTheTable) {
  struct Case {
    const char* name;
    QByteArray in;
    // A C string is enough for the link text because code 0 is written as %00; the input needs a
    // QByteArray, as it can hold a real zero byte.
    const char* out;
  };
  const Case cases[] = {
      {"program line", "10 PRINT 1+2\n", "10%20PRINT%201%2B2%0A"},
      {"plain punctuation", "()*-@~\x7f", "()*-@~\x7f"},
      {"coded punctuation", " !\"#$%&',./:;<=>?[\\]^_`{|}", "%20%21%22%23%24%25%26%27%2C%2E%2F%3A%3B%3C%3D%3E%3F%5B%5C%5D%5E%5F%60%7B%7C%7D"},
      {"controls", bytes({0, 9, 10, 13, 15, 16, 31}), "%00%09%0A%0D%0F%10%1F"},
      {"high codes", bytes({128, 160, 161, 255}), "%C6%80%C2%A5%EF%BD%A1%C7%BF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MakeRAZarURL(c.in), QByteArray(c.out));
  }
}

TEST_F(RAZarLink, FileFormsHoldTheLink) {
  const QString base1 = RAZarAddress(1) + QStringLiteral("/#");
  EXPECT_TRUE(RAZarAddress(0).endsWith(QStringLiteral("/app/Orvane")));
  EXPECT_TRUE(RAZarAddress(1).endsWith(QStringLiteral("/web")));
  EXPECT_EQ(RAZarAddress(7), RAZarAddress(1));

  // An empty program as a shortcut.
  EXPECT_EQ(MakeRAZarData(QString(), 1, FileTypes1::URLTYPE().Name),
            QStringLiteral("[InternetShortcut]\nURL=") + base1 + u'\n');
  // Type names compare without regard to case; other names give the bare code.
  EXPECT_EQ(MakeRAZarData(QStringLiteral("10 A\r\n"), 0, QStringLiteral("razartext type")),
            RAZarAddress(0) + QStringLiteral("/#10%20A%0A"));
  // The CR LF pair comes out as a single %0A, whereas MakeRAZarURL by itself codes a 13 as %0D.
  EXPECT_EQ(MakeRAZarData(QStringLiteral("10 A\r\n"), 0, FileTypes1::TXTBASIC().Name),
            QStringLiteral("10%20A%0A"));
  // Full-width and kana characters reach the link as their board codes.
  EXPECT_EQ(MakeRAZarData(QStringLiteral(u"１ア"), 0, QString()), QStringLiteral("1%EF%BD%B1"));

  // The web location is a property list an XML reader accepts, holding the link.
  const QString webloc = MakeRAZarData(QStringLiteral("10 IF A<B&C THEN"), 1, QStringLiteral("Webloc TYPE"));
  EXPECT_FALSE(webloc.endsWith(u'\n'));
  // Seven line ends with none after the last line make eight lines.
  EXPECT_EQ(webloc.count(u'\n'), 7);
  QXmlStreamReader xml(webloc);
  QString key, value;
  while (!xml.atEnd()) {
    xml.readNext();
    // readElementText leaves the reader on the closing tag, so the test for "string" fails in the
    // same pass and the next readNext moves on.
    if (xml.isStartElement() && xml.name() == QStringLiteral("key")) key = xml.readElementText();
    if (xml.isStartElement() && xml.name() == QStringLiteral("string")) value = xml.readElementText();
  }
  // atEnd is also true after a parse error, so the loop ends on malformed XML too; only hasError
  // tells the two apart.
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(key, QStringLiteral("URL"));
  // The program's < and & arrive as %3C and %26, so they cannot act as markup in the property
  // list.
  EXPECT_EQ(value, base1 + QStringLiteral("10%20IF%20A%3CB%26C%20THEN"));
}

TEST_F(RAZarLink, LinksDecodeToBoardBytes) {
  const QString base = RAZarAddress(0);
  struct Case {
    const char* name;
    QString link;
    QByteArray out;
  };
  // Table forms are matched in upper case only; what is left is read as single escapes. An escape
  // takes up to two characters after the percent sign and stops at the first non-digit, yet both
  // are used up: %4Z gives 4, %Z4 gives 0.
  const Case cases[] = {
      {"look-alike", base + QStringLiteral("/#%E2%96%98"), bytes({129})},
      {"written form", base + QStringLiteral("/#%C6%81"), bytes({129})},
      {"shared kana form", base + QStringLiteral("/#%EF%BD%B1"), bytes({177})},
      {"emoji look-alike", base + QStringLiteral("/#%F0%9F%8D%93A"), bytes({255, 'A'})},
      {"lower-case digits are two bytes", base + QStringLiteral("/#%c6%81"), bytes({0xC6, 0x81})},
      {"base case ignored", base.toUpper() + QStringLiteral("/#A"), "A"},
      {"without /#", base + QStringLiteral("/A"), "A"},
      {"line ends", QStringLiteral("%0D%0A"), "\r\n"},
      {"short final escape", QStringLiteral("A%4"), bytes({'A', 4})},
      {"lone final percent", QStringLiteral("A%"), bytes({'A', 0})},
      {"bad escape drops two", QStringLiteral("%ZZB"), bytes({0, 'B'})},
      {"reading stops at a non-digit", QStringLiteral("%4ZB%Z4C"), bytes({4, 'B', 0, 'C'})},
      {"markers vanish", QStringLiteral("A<<<B>>>C<<<<D"), "ABC<D"},
      {"other characters copied", QStringLiteral(u"Aé"), QByteArray("A\xC3\xA9")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared as hex so that a failure shows control and high bytes readably.
    EXPECT_EQ(MakeRAZarToAsc(c.link, base).toHex(' '), c.out.toHex(' '));
  }
  // A link on the other base keeps that address, which then reads as program text.
  const QByteArray other = MakeRAZarToAsc(RAZarAddress(1) + QStringLiteral("/#A"), base);
  EXPECT_TRUE(other.startsWith(RAZarAddress(1).toLatin1()));
}

// Only an emulator link on one of the two bases carries a program, decoded against its own
// base; the page of a base without a program carries none; any other address is no program at
// all, whatever its text holds.
TEST_F(RAZarLink, OnlyALinkOnABaseCarriesAProgram) {
  const QString b0 = RAZarAddress(0), b1 = RAZarAddress(1);
  const struct {
    const char* name;
    QString address;
    // An empty QByteArray means a base page without a program; nullopt means the address is no
    // emulator link.
    std::optional<QByteArray> program;
  } cases[] = {
      {"link on base 0", b0 + QStringLiteral("/#10%20PRINT%201%0A"), QByteArray("10 PRINT 1\n")},
      {"link on base 1", b1 + QStringLiteral("/#10%20PRINT%201"), QByteArray("10 PRINT 1")},
      {"board codes", b1 + QStringLiteral("/#%EF%BD%B1"), bytes({177})},
      {"base case ignored", b0.toUpper() + QStringLiteral("/#A"), QByteArray("A")},
      {"spaces as the engine shows them", b0 + QStringLiteral("/#10 END"), QByteArray("10 END")},
      {"base 0 alone", b0, QByteArray()},
      {"base 1 with its slash", b1 + u'/', QByteArray()},
      {"empty program", b0 + QStringLiteral("/#"), QByteArray()},
      {"a manual page", QStringLiteral("https://help.example.net/manual.html"), std::nullopt},
      {"another page of base 0's site", b0 + QStringLiteral("/manual.html"), std::nullopt},
      {"a path that only starts like base 1", b1 + QStringLiteral("site/#10%20PRINT%201"), std::nullopt},
      {"a base inside another address", QStringLiteral("https://help.example.net/?from=") + b0 + QStringLiteral("/#A"),
       std::nullopt},
      {"a query before the program", b0 + QStringLiteral("/?x#A"), std::nullopt},
      {"nothing", QString(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<QByteArray> program = RAZarLinkProgram(c.address);
    // This must stop the test on a mismatch, since the next line dereferences both optionals.
    ASSERT_EQ(program.has_value(), c.program.has_value());
    if (program) EXPECT_EQ(program->toHex(' '), c.program->toHex(' '));
  }
}

// Replacing code by code with markers, exactly as the forms are defined; the one-pass decoder
// must agree with it.
QByteArray convertByReplacing(QByteArray text) {
  for (int c = 128; c < 256; ++c) {
    // The marks keep a new escape from joining its neighbours. Code 199 becomes <<<%C7>>>; a bare
    // %C7 before a literal %BF would read as %C7%BF, the form of 255, when the loop got there.
    const QByteArray marker = "<<<%" + QByteArray::number(c, 16).toUpper() + ">>>";
    text.replace(gRAZarCode[c - 128], marker);
    text.replace(gRAZarCode2[c - 128], marker);
  }
  // This also removes marks that were in the input, and the decoder must do the same. The result
  // still holds escapes such as %81, not bytes.
  text.replace("<<<", "");
  text.replace(">>>", "");
  return text;
}

TEST_F(RAZarLink, OnePassDecodingAgreesWithReplacingCodeByCode) {
  std::mt19937 rng(5);
  // Fragments that can rebuild or break a form or a marker when they land side by side: %E2, %96
  // and %98 in a row make the look-alike of 129.
  const QByteArray pieces[] = {"%", "<", ">", "A", "%E2", "%96", "%98", "%c6%81", "%2"};
  for (int round = 0; round < 2000; ++round) {
    QByteArray text;
    const int count = int(rng() % 24);
    for (int i = 0; i < count; ++i) {
      // Half the picks are fragments, a quarter come from each table.
      switch (rng() % 4) {
        case 0: text += gRAZarCode[rng() % 128]; break;
        case 1: text += gRAZarCode2[rng() % 128]; break;
        default: text += pieces[rng() % std::size(pieces)]; break;
      }
    }
    ASSERT_EQ(ConvertRAZarCode(text), convertByReplacing(text)) << text.constData();
  }
}

TEST_F(RAZarLink, RandomBytesRoundTrip) {
  std::mt19937 rng(77);
  for (int round = 0; round < 500; ++round) {
    // The size runs from 0 to 299, so empty data can occur; the loop below sets every byte before
    // it is read.
    QByteArray data(qsizetype(rng() % 300), Qt::Uninitialized);
    for (char& c : data) c = char(rng());
    for (qint64 kind : {0, 1}) {
      const QString base = RAZarAddress(kind);
      const QString link = base + QStringLiteral("/#") + QString::fromLatin1(MakeRAZarURL(data));
      // Data holding <<< or a literal %E2 survives because < and % travel as %3C and %25, which
      // the decoder takes neither for a marker nor for the start of a form.
      ASSERT_EQ(MakeRAZarToAsc(link, base), data) << data.toHex().constData();
    }
  }
}

TEST_F(RAZarLink, InitRunsFromTheCharsetInitWhenRegistered) {
  // SetUp has already filled the tables, so without emptying them the checks below would pass even
  // if Init never ran the hook.
  gRAZarCode2.fill(QByteArray());
  gRAZarCode.fill(QByteArray());
  RegisterInitRAZarCode();
  OVFDModule::Init();
  EXPECT_EQ(gRAZarCode2[0], QByteArray("%C6%80"));
  EXPECT_EQ(gRAZarCode[0], QByteArray("%E3%80%80"));
  // The hook outlives the fixture, so it is cleared to keep later Init calls from running it. The
  // checks above are EXPECTs, so this line is reached even when they fail.
  setInitRAZarCodeHook({});
}

}  // namespace
