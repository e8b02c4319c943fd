// The board screen model: control codes, edits, scrolling, insert mode, chunking, a fuzz run
// and the real Orvane_App's output drawn through it.
#include "monitor/MonModel.h"
#include "monitor/ScreenModes.h"
#include "support/OvProcess.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using monitor::MonModel;

namespace {

// Counts what the model asks of its picture.
struct CountingSink : monitor::ScreenSink {
  // A picture update may arrive as either a rebuild or a repaint, so tests that only count updates
  // add the two counters together.
  int painted = 0, rebuilds = 0, repaints = 0, blanks = 0, modes = 0;
  void paintCell(std::int64_t, std::int64_t, std::uint8_t) override { ++painted; }
  void rebuildAll() override { ++rebuilds; }
  void repaintScreen() override { ++repaints; }
  void blankScreen() override { ++blanks; }
  void modeChanged() override { ++modes; }
};

std::string bytes(std::initializer_list<int> codes) {
  std::string out;
  for (int c : codes) out.push_back(static_cast<char>(c));
  return out;
}

// The text of a row up to its first empty cell.
std::string row(const MonModel& m, std::int64_t r) {
  // mMxx is the last column's index, hence the inclusive bound. Text after a gap is not returned,
  // so an empty result proves only that column 0 is empty.
  std::string out;
  for (std::int64_t c = 0; c <= m.mMxx && m.vram(c, r) != 0; ++c) out.push_back(static_cast<char>(m.vram(c, r)));
  return out;
}

struct Rig {
  MonModel m;
  CountingSink sink;
  // The model keeps a pointer to the sink beside it. A copied Rig would still report to the first
  // one's sink, so each test builds its rigs in place.
  Rig() { m.sink = &sink; }
  // Writes the cursor fields directly, past the control codes: nothing is drawn or counted, and
  // the caller must pass a cell that lies on the current screen.
  void at(std::int64_t x, std::int64_t y) { m.mXcp = x, m.mYcp = y; }
  void mode(int index) {
    const auto& s = monitor::kScreenModes[std::size_t(index)];
    m.setScreenSize(s.columns, s.rows, s.scrolls);
  }
};

}  // namespace

// Three characters in one call give a single repaint, not one per character. In the second rig the
// 32nd x lands in column 31 and the cursor moves at once to column 0 of row 1, without waiting for
// another character.
TEST(ScreenModel, PrintableCodesFillTheRowAndWrap) {
  Rig rig;
  rig.m.DrawString("ABC");
  EXPECT_EQ(row(rig.m, 0), "ABC");
  EXPECT_EQ(rig.m.mXcp, 3);
  EXPECT_EQ(rig.m.mYcp, 0);
  EXPECT_EQ(rig.sink.repaints, 1);
  EXPECT_EQ(rig.sink.rebuilds, 0);
  Rig wrap;
  wrap.m.DrawString(std::string(32, 'x'));
  EXPECT_EQ(wrap.m.vram(31, 0), 'x');
  EXPECT_EQ(wrap.m.mXcp, 0);
  EXPECT_EQ(wrap.m.mYcp, 1);
}

TEST(ScreenModel, CursorCodesAndPositioning) {
  struct Case {
    const char* name;
    std::string text;
    std::int64_t x0, y0;
    std::int64_t x, y;
  };
  // Code 21 takes a column and a row, each sent with 32 added: 40 and 35 give 8 and 3. 100 would
  // give 68 and is held to the last column and row, 31 and 23; 10 would give -22 and is held to 0.
  // The tab moves two cells on from column 31, to column 1 of the next row. At column 0, 28 climbs
  // to the row above while 8 stays put.
  const Case cases[] = {
      {"21 40 35", bytes({21, 40, 35}), 0, 0, 8, 3},
      {"21 100 100", bytes({21, 100, 100}), 0, 0, 31, 23},
      {"21 40 10 hides the cursor", bytes({21, 40, 10}), 0, 0, 8, 0},
      {"CR is ignored, LF goes to the next row", bytes({13, 10}), 4, 2, 0, 3},
      {"tab at 31", bytes({9}), 31, 2, 1, 3},
      {"18 off any text stays", bytes({18}), 9, 9, 9, 9},
      {"19 home", bytes({19}), 9, 9, 0, 0},
      {"20 last row", bytes({20}), 9, 9, 0, 23},
      {"28 at 0 goes up to the row's end", bytes({28}), 0, 5, 31, 4},
      {"28 at the home position", bytes({28}), 0, 0, 0, 0},
      {"29 on empty", bytes({29}), 3, 5, 4, 5},
      {"29 at the last column", bytes({29}), 31, 5, 0, 6},
      {"29 at the last cell", bytes({29}), 31, 23, 31, 23},
      {"8 at 0", bytes({8}), 0, 5, 0, 5},
      {"15 and 17 change nothing", bytes({15, 17}), 4, 4, 4, 4},
      {"27 is a character", bytes({27}), 4, 4, 5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh model per case, so that no cursor place or half-received sequence passes from one
    // case to the next.
    Rig rig;
    rig.at(c.x0, c.y0);
    rig.m.DrawString(c.text);
    EXPECT_EQ(rig.m.mXcp, c.x);
    EXPECT_EQ(rig.m.mYcp, c.y);
  }
}

// The column takes effect as soon as its byte arrives, before the row is known. That is why the
// reset can move it from 8 back to 0, after which the late 35 sets only the row, 35 - 32 = 3.
TEST(ScreenModel, CutPositioningSequencesCompleteLater) {
  Rig rig;
  rig.m.DrawString(bytes({21, 40}));
  EXPECT_EQ(rig.m.mXcp, 8);
  rig.m.ResetDisplay();  // the cut sequence survives a reset; the reset homed the column
  rig.m.DrawString(bytes({35}));
  EXPECT_EQ(rig.m.mXcp, 0);
  EXPECT_EQ(rig.m.mYcp, 3);
  // 35 is also the code of '#'. Had the reset dropped the pending sequence, that byte would have
  // been drawn as a character.
  EXPECT_EQ(rig.sink.painted, 0);
  EXPECT_EQ(rig.m.vram(8, 3), 0);

  // 21 followed by 28 is no position: it shifts the screen one column left, so A drops off and B
  // moves to column 0. Here too the pair may be split between two calls.
  Rig shift;
  shift.m.DrawString("AB");
  shift.m.DrawString(bytes({21}));
  shift.m.DrawString(bytes({28}));
  EXPECT_EQ(row(shift.m, 0), "B");
  // One update for AB, none for the lone 21, one for the shift.
  EXPECT_EQ(shift.sink.rebuilds + shift.sink.repaints, 2);  // once per call that changed cells

  // On the 16 x 2 screen, which does not scroll, the same pair leaves the text where it is.
  Rig lcd;
  lcd.mode(7);
  lcd.m.DrawString("AB");
  lcd.m.DrawString(bytes({21, 28}));
  EXPECT_EQ(row(lcd.m, 0), "AB");
}

TEST(ScreenModel, EditCodes) {
  {
    Rig rig;
    rig.m.DrawString("ABCDEFG");
    // With the cursor on F, 8 removes the E to its left, pulls FG back one cell and steps the
    // cursor from 5 to 4.
    rig.at(5, 0);
    rig.m.DrawString(bytes({8}));
    EXPECT_EQ(row(rig.m, 0), "ABCDFG");
    EXPECT_EQ(rig.m.mXcp, 4);
  }
  {
    Rig rig;
    rig.m.DrawString("AB\nCD");
    rig.at(0, 0);
    rig.m.DrawString(bytes({12}));
    EXPECT_EQ(row(rig.m, 0), "");
    EXPECT_EQ(row(rig.m, 1), "");
  }
  {
    Rig rig;
    rig.at(0, 22);
    // Only 31 b's, so that the cursor stays on the last row instead of wrapping past it. 12 then
    // clears from the cursor to the end of the screen: five b's remain and the row above is
    // untouched.
    rig.m.DrawString(std::string(32, 'a') + std::string(31, 'b'));
    rig.at(5, 23);
    rig.m.DrawString(bytes({12}));
    EXPECT_EQ(row(rig.m, 22), std::string(32, 'a'));
    EXPECT_EQ(row(rig.m, 23), "bbbbb");
  }
  {
    Rig rig;
    rig.m.DrawString("ABCDE");
    // 16 splits the row at the cursor: AB stays and CDE moves to a newly opened row below.
    rig.at(2, 0);
    rig.m.DrawString(bytes({16}));
    EXPECT_EQ(row(rig.m, 0), "AB");
    EXPECT_EQ(row(rig.m, 1), "CDE");
    EXPECT_EQ(rig.m.mXcp, 0);  // at the start of the new row
    EXPECT_EQ(rig.m.mYcp, 1);
    // On the last row there is nothing below to open, so everything moves up one: AB leaves the
    // screen, CDE goes from row 1 to row 0, and Z, split off at column 0, leaves row 22 empty.
    rig.at(0, 23);
    rig.m.DrawString("Z");
    rig.at(0, 23);
    rig.m.DrawString(bytes({16}));
    EXPECT_EQ(row(rig.m, 0), "CDE");  // the screen scrolled up to open the row
    EXPECT_EQ(row(rig.m, 22), "");
    EXPECT_EQ(row(rig.m, 23), "Z");
    Rig lcd;
    lcd.mode(7);  // no scrolling: 16 on the last row changes nothing
    lcd.m.DrawString("ab\nZY");
    lcd.at(1, 1);
    lcd.m.DrawString(bytes({16}));
    EXPECT_EQ(row(lcd.m, 0), "ab");
    EXPECT_EQ(row(lcd.m, 1), "ZY");
    EXPECT_EQ(lcd.m.mXcp, 1);
  }
  {
    Rig rig;
    rig.m.DrawString("ABC");
    rig.at(1, 0);
    // 14 opens a blank at the cursor and 127 deletes the code under it, so the two cancel out. 24
    // empties the whole row: the cursor is at column 1, yet the A to its left goes too.
    rig.m.DrawString(bytes({14}));
    EXPECT_EQ(row(rig.m, 0), "A BC");
    rig.at(1, 0);
    rig.m.DrawString(bytes({127}));
    EXPECT_EQ(row(rig.m, 0), "ABC");
    rig.m.DrawString(bytes({24}));
    EXPECT_EQ(row(rig.m, 0), "");
  }
  {
    Rig rig;  // typed in insert mode, 30 onto a shorter row pulls the cursor back
    rig.m.mInsert = true;
    rig.m.DrawString("AB\nABCDEFG");
    // mKeyDw marks the next DrawString as typed. The call clears it, so it has to be set again
    // before each typed piece.
    rig.m.mKeyDw = true;
    rig.m.DrawString(bytes({30}));
    EXPECT_EQ(rig.m.mXcp, 2);
    EXPECT_EQ(rig.m.mYcp, 0);
    rig.m.mKeyDw = true;
    rig.m.DrawString(bytes({29}));
    EXPECT_EQ(rig.m.mXcp, 2);  // at the end of the written text
    rig.m.DrawString(bytes({31, 30}));  // program output keeps its column
    EXPECT_EQ(rig.m.mXcp, 2);
  }
  {
    Rig rig;  // 5 is a character on the board's screen, not its insert key
    rig.m.DrawString(bytes({5, 11}));
    EXPECT_FALSE(rig.m.mInsert);
    EXPECT_EQ(rig.m.vram(0, 0), 5);
    EXPECT_EQ(rig.m.vram(1, 0), 11);
    EXPECT_EQ(rig.m.mXcp, 2);
  }
}

TEST(ScreenModel, PastTheLastRowScrollsOnceRebuildingOnce) {
  Rig rig;
  rig.at(0, 23);
  // The two line ends each scroll the screen once, taking A from row 23 to row 21, but the sink
  // hears of it once, after the whole call.
  rig.m.DrawString("A\nB\nC");
  EXPECT_EQ(row(rig.m, 21), "A");
  EXPECT_EQ(row(rig.m, 22), "B");
  EXPECT_EQ(row(rig.m, 23), "C");
  EXPECT_EQ(rig.m.mYcp, 23);
  EXPECT_EQ(rig.sink.rebuilds + rig.sink.repaints, 1);
  Rig many;  // a screenful moved: one rebuild, no cell painted
  // The first 23 line ends bring the cursor to the last row; the other 17 scroll an empty screen,
  // which needs no rebuild.
  many.m.DrawString(std::string(40, '\n') + "END");
  EXPECT_EQ(row(many.m, 23), "END");
  EXPECT_EQ(many.sink.rebuilds, 0);
  many.m.DrawString(std::string("\n") + std::string(31, 'x') + "\n" + std::string(31, 'y'));
  EXPECT_EQ(many.sink.rebuilds, 1);
  // The count covers both calls: the 3 are the letters of END, and the 62 characters of the second
  // call reach the picture through its rebuild.
  EXPECT_EQ(many.sink.painted, 3);

  Rig lcd;
  lcd.mode(7);  // 16 x 2, no scrolling: the last row is overwritten from column 0
  lcd.m.DrawString("first\nsecond\nX");
  EXPECT_EQ(row(lcd.m, 0), "first");
  EXPECT_EQ(row(lcd.m, 1), "Xecond");
  EXPECT_EQ(lcd.m.mXcp, 1);
  EXPECT_EQ(lcd.m.mYcp, 1);
  EXPECT_EQ(lcd.sink.rebuilds + lcd.sink.repaints, 1);
}

TEST(ScreenModel, InsertModeAppliesToTypedKeys) {
  struct Case {
    const char* name;
    bool typed, direct;
    std::string result;
  };
  // Insert mode is on in all three cases, so the typed flag alone decides whether X pushes BC
  // along or overwrites B.
  const Case cases[] = {{"typed at the prompt", true, true, "AXBC"},
                        {"printed", false, true, "AXC"},
                        {"typed after the run button (its echo starts the command)", true, false, "AXBC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.m.mInsert = true;
    rig.m.DrawString("ABC");
    rig.at(1, 0);
    if (!c.direct) rig.m.DoRUN();
    rig.m.mKeyDw = c.typed;
    rig.m.DrawString("X");
    EXPECT_EQ(row(rig.m, 0), c.result);
    EXPECT_EQ(rig.m.mXcp, 2);
    EXPECT_FALSE(rig.m.mKeyDw);
  }
  Rig input;  // an INPUT draws its answer in the typing mode too
  input.m.mInsert = true;
  input.m.mKeyDw = true;
  input.m.DrawString("INPUT A\n");
  input.m.DrawString("?");
  input.m.mKeyDw = true;
  // 0x1c is 28, cursor left: from column 4 two steps back to 2, where X goes in between A and B.
  input.m.DrawString("ABC\x1c\x1cX");
  EXPECT_EQ(row(input.m, 1), "?AXBC");
  EXPECT_EQ(input.m.mXcp, 3);
  Rig full;  // a full row pushes its last code to the start of the next row
  full.m.mInsert = true;
  // 32 codes fill row 0 and bc wraps onto row 1. Inserting X makes 33, so Z moves to the front of
  // row 1.
  full.m.DrawString(std::string(31, 'a') + "Z" + "bc");
  full.at(0, 0);
  full.m.mKeyDw = true;
  full.m.DrawString("X");
  EXPECT_EQ(row(full.m, 0), "X" + std::string(31, 'a'));
  EXPECT_EQ(row(full.m, 1), "Zbc");

  Rig fills;  // a row made full opens an empty row below it
  fills.m.mInsert = true;
  // 31 codes leave the last cell free. X takes it, and next moves from row 1 to row 2 to make way
  // for the empty row.
  fills.m.DrawString(std::string(31, 'a'));
  fills.m.DrawString("\nnext");
  fills.at(0, 0);
  fills.m.mKeyDw = true;
  fills.m.DrawString("X");
  EXPECT_EQ(row(fills.m, 0), "X" + std::string(31, 'a'));
  EXPECT_EQ(row(fills.m, 1), "");
  EXPECT_EQ(row(fills.m, 2), "next");
}

TEST(ScreenModel, AnyChunkingGivesTheSameScreen) {
  // Fixed seeds, here and in the tests below, so that a failing round can be run again.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    std::string text;
    for (int i = 0; i < 600; ++i) text.push_back(static_cast<char>(byte(random)));
    MonModel whole;
    whole.DrawString(text);
    MonModel pieces;
    for (std::size_t at = 0; at < text.size();) {
      // Pieces of 1 to 7 bytes, cut without regard to content, so a three-byte 21 sequence can be
      // split at either place.
      const std::size_t n = std::min<std::size_t>(text.size() - at, std::size_t(1 + random() % 7));
      pieces.DrawString(std::string_view(text).substr(at, n));
      at += n;
    }
    EXPECT_EQ(pieces.memory(), whole.memory());
    EXPECT_EQ(pieces.mXcp, whole.mXcp);
    EXPECT_EQ(pieces.mYcp, whole.mYcp);
    EXPECT_EQ(pieces.mInsert, whole.mInsert);
  }
}

TEST(ScreenModel, FuzzKeepsTheCursorOnTheScreen) {
  std::mt19937 random(11);
  MonModel m;
  CountingSink sink;
  m.sink = &sink;
  std::size_t fed = 0;
  std::string chunk;
  while (fed < 1'000'000) {
    // About once in 500 chunks the screen changes size, whatever state the earlier bytes left, so
    // the limits below are read from the model each time.
    if (random() % 500 == 0) {
      const auto& s = monitor::kScreenModes[random() % monitor::kScreenModes.size()];
      m.setScreenSize(s.columns, s.rows, s.scrolls);
    }
    m.mKeyDw = random() % 3 == 0;
    m.mCursor = random() % 4 != 0;
    chunk.resize(1 + random() % 64);
    for (char& c : chunk) c = static_cast<char>(random());
    m.DrawString(chunk);
    fed += chunk.size();
    // ASSERT rather than EXPECT: the first cursor off the screen ends the run instead of failing
    // again for every later chunk.
    ASSERT_GE(m.mXcp, 0);
    ASSERT_LE(m.mXcp, m.mMxx);
    ASSERT_GE(m.mYcp, 0);
    ASSERT_LE(m.mYcp, m.mMyy);
  }
}

// Sessions a user and a board might have, made of random pieces: typed lines of the board's
// words (program lines and commands), the board's answers (prompts, reports, INPUT prompts,
// numbers, screen codes) and stray bytes, cut into random reads. The model neither fails nor
// leaves the screen, whatever it makes of them.
TEST(ScreenModel, RandomSessionsKeepTheModelOnTheScreen) {
  const std::vector<std::string> typed = {
      "10 ", "20 ", "30 ", "?", "PRINT ", "INPUT ", "\"N\",", "A", "B", "=", "1", "2", "9", "+", ";", ",", ":",
      "GOTO ", "GOSUB ", "RETURN", "FOR I=1 TO 3", "NEXT", "IF ", "THEN ", "ELSE ", "END", "RUN", "LRUN 1",
      "CONT", "NEW", "OK", "OK 2", "RESET", "CLK", "INKEY()", "CHR$(65)", "HEX$(", ")", "LIST", "REM ",
      "'", "\"", "\r", "\n", "\n", "\x1b", "\x1c", "\x1d", "\x08", "\x11", "\x7f", "WAIT 1", "LOCATE 0,-1",
  };
  // The pair 0x13 0x0c is home and then clear to the end, which empties the screen. 0x15 0x20 0x1f
  // is code 21 with column 0 and a row byte below 32.
  const std::vector<std::string> answers = {
      "OK\n", "?", "N", "\n", "1\n", "42\n", "Syntax error\n", "Divide by 0 in 10\n10 A=1/0\n", "Break\n",
      "LOOK\n", "\x13\x0c", "\x15\x20\x1f", "\x15\x1e", "Loaded 12byte\n", "-7", "AB", "\x0c",
  };
  std::mt19937 random(23);
  for (int session = 0; session < 300; ++session) {
    SCOPED_TRACE(session);
    MonModel m;
    CountingSink sink;
    m.sink = &sink;
    m.mInsert = random() % 2 == 0;
    for (int step = 0; step < 200; ++step) {
      std::string bytes;
      const bool keys = random() % 2 == 0;
      const auto& words = keys ? typed : answers;
      for (int n = int(1 + random() % 6); n > 0; --n) {
        if (random() % 10 == 0) bytes.push_back(static_cast<char>(random()));
        else bytes += words[random() % words.size()];
      }
      // Keys go in through TypeKeys and answers through DrawString, so typed and printed text
      // alternate at random on one model.
      if (keys) {
        m.TypeKeys(bytes);
      } else {
        for (std::size_t at = 0; at < bytes.size();) {
          const std::size_t n = std::min<std::size_t>(bytes.size() - at, std::size_t(1 + random() % 5));
          m.DrawString(std::string_view(bytes).substr(at, n));
          at += n;
        }
      }
      if (random() % 50 == 0) m.DoESC();
      ASSERT_GE(m.mXcp, 0);
      ASSERT_LE(m.mXcp, m.mMxx);
      ASSERT_GE(m.mYcp, 0);
      ASSERT_LE(m.mYcp, m.mMyy);
    }
  }
}

TEST(ScreenModel, OrvaneAppOutputLandsWhereTheBoardPutsIt) {
  kwtest::OvProcess app;
  ASSERT_TRUE(app.started());
  ASSERT_TRUE(app.readUntil("OK"));  // start-up banner and prompt
  MonModel m;
  // The banner is drawn too, so the model has followed the app's output from its start when CLS
  // arrives.
  m.DrawString(app.take());
  app.write("CLS:LOCATE 3,4:PRINT \"HI\"\n");
  ASSERT_TRUE(app.readUntil("OK"));
  m.DrawString(app.take());
  // LOCATE gives column 3, then row 4. PRINT ends its line after HI, which puts the prompt at the
  // start of row 5.
  EXPECT_EQ(m.vram(3, 4), 'H');
  EXPECT_EQ(m.vram(4, 4), 'I');
  EXPECT_EQ(row(m, 5), "OK");
  app.closeInput();
  app.wait();
}
