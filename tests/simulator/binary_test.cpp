// The real Orvane_App through pipes: start-up, keys, the break key, end of input, slot files.
#include "support/OvProcess.h"
#include "SimHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

using kwtest::OvProcess;

namespace {

constexpr char kBannerStart[] = "Orvane BASIC";

// A started interactive simulator whose banner and first prompt have been read.
struct Board {
  std::string home = simtest::tempDir();
  std::string data = home + "/data";
  OvProcess proc;
  explicit Board(std::vector<std::string> env = {})
      : proc({}, env.empty() ? std::vector<std::string>{"HOME=" + home, "XDG_DATA_HOME=" + data} : env) {
    EXPECT_TRUE(proc.readUntil("OK\n"));
    proc.take();
  }
  // Types one line and reads until expect has arrived; returns everything read.
  std::string line(const std::string& text, const std::string& expect) {
    proc.write(text + "\n");
    EXPECT_TRUE(proc.readUntil(expect)) << "typed: " << text << "\nread: " << proc.output();
    const std::string out = proc.take();
    // A command that ends in an error report has no prompt, and the board clears the keys just
    // after the report: wait for that before the next line is typed, or it may be cleared too.
    if (out.size() >= 3 && out.compare(out.size() - 3, 3, "OK\n") != 0) usleep(100000);
    return out;
  }
};

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

TEST(Entry, BannerPromptAndNoEcho) {
  const std::string home = simtest::tempDir();
  OvProcess proc({"--keymapus"}, {"HOME=" + home});
  ASSERT_TRUE(proc.readUntil("OK\n"));
  const std::string start = proc.take();
  EXPECT_EQ(start.compare(0, sizeof kBannerStart - 1, kBannerStart), 0) << start;
  EXPECT_EQ(start.substr(start.find('\n') + 1), "OK\n");
  proc.write("PRINT 1\n");
  ASSERT_TRUE(proc.readUntil("OK\n"));
  EXPECT_EQ(proc.take(), "1\nOK\n");
  proc.write("PRINT 2\r");
  ASSERT_TRUE(proc.readUntil("OK\n"));
  EXPECT_EQ(proc.take(), "2\nOK\n");
  proc.closeInput();
  EXPECT_EQ(proc.wait(), 0);
}

TEST(Entry, EscapeBreaksAndEndOfInputExitsWhileRunning) {
  Board b;
  b.line("10 GOTO 10", "");
  b.proc.write("RUN\n");
  // Escape until the break report comes: one sent before the run has started is cleared by it.
  bool broke = false;
  for (int i = 0; i < 50 && !broke; ++i) {
    b.proc.write("\x1b");
    broke = b.proc.readUntil("10 GOTO 10\n", 200);
  }
  ASSERT_TRUE(broke) << b.proc.output();
  EXPECT_EQ(b.proc.take(), "Break in 10\n10 GOTO 10\n");
  // The board clears the keys just after the break report, so a line typed the moment the report
  // arrives can be lost, as on the board; give the interpreter time to reach its prompt.
  usleep(100000);
  EXPECT_EQ(b.line("PRINT 3", "OK\n"), "3\nOK\n");
  // Escape at the prompt has no visible effect.
  b.proc.write("\x1b");
  EXPECT_EQ(b.line("PRINT 4", "OK\n"), "4\nOK\n");
  b.proc.write("RUN\n");
  usleep(100000);
  b.proc.closeInput();
  EXPECT_EQ(b.proc.wait(), 0);
}

// One Escape breaks a tight loop at once, with every cache on and with them off; what the
// program printed before the loop arrives while it loops. Each reply has a time limit.
TEST(Entry, OneEscapeBreaksATightLoop) {
  for (const char* caches : {"0", "1"}) {
    SCOPED_TRACE(std::string("ORVANE_NO_CACHE=") + caches);
    const std::string home = simtest::tempDir();
    OvProcess p({}, {"HOME=" + home, "XDG_DATA_HOME=" + home, std::string("ORVANE_NO_CACHE=") + caches});
    ASSERT_TRUE(p.readUntil("OK\n"));
    p.take();
    p.write("10 PRINT \"GO\"\n20 GOTO 20\nRUN\n");
    ASSERT_TRUE(p.readUntil("GO\n", 2000)) << p.output();
    p.take();
    p.write("\x1b");
    ASSERT_TRUE(p.readUntil("20 GOTO 20\n", 1000)) << p.output();
    EXPECT_EQ(p.take(), "Break in 20\n20 GOTO 20\n");
    p.closeInput();
    EXPECT_EQ(p.wait(), 0);
  }
}

TEST(Entry, KeyRingHolds255Keys) {
  Board b;
  b.line("10 PRINT \"GO\":WAIT 60", "");
  b.line("20 IF INKEY() N=N+1:GOTO 20", "");
  b.line("30 PRINT N", "");
  b.line("RUN", "GO\n");
  b.proc.write(std::string(300, 'x'));
  ASSERT_TRUE(b.proc.readUntil("OK\n", 10000));
  EXPECT_EQ(b.proc.take(), "255\nOK\n");
}

TEST(Slots, SaveLoadWithDataHome) {
  Board b;
  b.line("10 PRINT", "");
  EXPECT_EQ(b.line("SAVE 3", "OK\n"), "Saved 10byte\nOK\n");
  EXPECT_EQ(readFile(b.data + "/Pellion Utilities/OrvaneSim/3.bin"), std::string("\x0a\x00\x06PRINT\x00\x00", 10));
  b.line("NEW", "OK\n");
  EXPECT_EQ(b.line("LOAD 3", "OK\n"), "Loaded 10byte\nOK\n");
  EXPECT_EQ(b.line("LIST", "OK\n"), "10 PRINT\nOK\n");
  EXPECT_EQ(b.line("PRINT FILE()", "OK\n"), "3\nOK\n");
  EXPECT_EQ(b.line("SAVE 10", "error\n"), "File error\n");
  EXPECT_EQ(b.line("SAVE -1", "error\n"), "File error\n");
  EXPECT_EQ(b.line("LOAD 9", "error\n"), "File error\n");
  EXPECT_EQ(b.line("PRINT FILE();FREE()", "OK\n"), "91024\nOK\n");
  EXPECT_EQ(b.line("FILES", "OK\n"), "0\n1\n2\n3\nOK\n");
  // SAVE without a number writes the current file.
  b.line("LOAD 3", "OK\n");
  EXPECT_EQ(b.line("20 PRINT 2\nSAVE", "OK\n"), "Saved 22byte\nOK\n");
  EXPECT_EQ(b.line("LRUN 3,20", "OK\n"), "2\nOK\n");
}

TEST(Slots, CorruptSlotsLoadAsEmptyPrograms) {
  Board b;
  const std::string dir = b.data + "/Pellion Utilities/OrvaneSim";
  b.line("SAVE 0", "OK\n");  // makes the folder
  auto record = [](int n, int textLen) {
    return std::string{char(n), 0, char(textLen)} + std::string(size_t(textLen), 'A') + std::string(1, '\0');
  };
  // Three records of 258 bytes, then a fourth whose length byte runs past byte 1024.
  const std::string pastEnd = record(10, 254) + record(20, 254) + record(30, 254) +
                              std::string{40, 0, char(254)} + std::string(246, 'A') + std::string(1, '\0');
  const std::pair<const char*, std::string> rows[] = {
      {"record past 1024", pastEnd},
      {"numbers not ascending", std::string("\x0a\x00\x02PR\x00\x05\x00\x02PR\x00", 12)},
      {"negative number", std::string("\x00\x80\x02PR\x00", 6)},
  };
  for (const auto& [name, bytes] : rows) {
    SCOPED_TRACE(name);
    std::ofstream(dir + "/5.bin", std::ios::binary) << bytes;
    // Such a slot loads as an empty program without a message.
    EXPECT_EQ(b.line("LOAD 5", "OK\n"), "OK\n");
    EXPECT_EQ(b.line("LIST:PRINT FREE()", "OK\n"), "1024\nOK\n");
  }
  // An empty slot file is a slot holding an empty program: that load is told.
  std::ofstream(dir + "/5.bin", std::ios::binary).flush();
  EXPECT_EQ(b.line("LOAD 5", "OK\n"), "Loaded 0byte\nOK\n");
}

// A slot file that is no regular file (a FIFO nobody writes to) is no program: LOAD, LRUN and
// FILES answer at once instead of waiting on it.
TEST(Slots, AFifoSlotIsNoProgram) {
  Board b;
  const std::string dir = b.data + "/Pellion Utilities/OrvaneSim";
  b.line("SAVE 0", "OK\n");  // makes the folder
  ASSERT_EQ(mkfifo((dir + "/8.bin").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir + "/2.bin").c_str(), 0600), 0);
  b.line("10 PRINT 1", "");
  EXPECT_EQ(b.line("LOAD 8", "error\n"), "File error\n");
  EXPECT_EQ(b.line("LRUN 8", "error\n"), "File error\n");
  EXPECT_EQ(b.line("LIST:PRINT FREE()", "OK\n"), "1024\nOK\n");
  EXPECT_EQ(b.line("FILES", "OK\n"), "0\n1\n2\n3\nOK\n");
  EXPECT_EQ(b.line("PRINT 7", "OK\n"), "7\nOK\n");
}

TEST(Slots, HomeOnlyAndNoHome) {
  {
    const std::string home = simtest::tempDir();
    Board b({"HOME=" + home, "-XDG_DATA_HOME"});
    b.line("10 PRINT", "");
    EXPECT_EQ(b.line("SAVE 3", "OK\n"), "Saved 10byte\nOK\n");
    EXPECT_EQ(readFile(home + "/.local/share/Pellion Utilities/OrvaneSim/3.bin").size(), 10u);
  }
  {
    const std::string tmp = simtest::tempDir();
    Board b({"-HOME", "-XDG_DATA_HOME", "TMPDIR=" + tmp});
    b.line("10 PRINT", "");
    EXPECT_EQ(b.line("SAVE 4", "OK\n"), "Saved 10byte\nOK\n");
    const std::string dir = tmp + "/orvane-sim-" + std::to_string(getuid());
    struct stat st {};
    ASSERT_EQ(lstat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(readFile(dir + "/4.bin").size(), 10u);
  }
  {
    // A symbolic link where the private folder should be is refused.
    const std::string tmp = simtest::tempDir();
    const std::string elsewhere = simtest::tempDir();
    ASSERT_EQ(symlink(elsewhere.c_str(), (tmp + "/orvane-sim-" + std::to_string(getuid())).c_str()), 0);
    Board b({"-HOME", "-XDG_DATA_HOME", "TMPDIR=" + tmp});
    b.line("10 PRINT", "");
    EXPECT_EQ(b.line("SAVE 4", "error\n"), "File error\n");
  }
}

// The child-process helper the windows' tests share: any program, lines read with a time limit.
TEST(OvProcessHelper, AnyProgramLinesAndTimeLimits) {
  kwtest::OvProcess cat("/bin/cat", {}, {});
  ASSERT_TRUE(cat.started());
  std::string line;
  EXPECT_FALSE(cat.readLine(line, 100));  // nothing written yet: the time limit answers
  cat.write("first\nsecond\npart");
  ASSERT_TRUE(cat.readLine(line));
  EXPECT_EQ(line, "first");
  ASSERT_TRUE(cat.readLine(line));
  EXPECT_EQ(line, "second");
  EXPECT_FALSE(cat.readLine(line, 100));  // an unfinished line is kept
  cat.closeInput();
  EXPECT_TRUE(cat.readToEnd());
  EXPECT_EQ(cat.take(), "part");
  EXPECT_EQ(cat.wait(), 0);
  kwtest::OvProcess status("/bin/sh", {"-c", "echo \"$KW_X\"; exit 3"}, {"KW_X=given"});
  ASSERT_TRUE(status.readLine(line));
  EXPECT_EQ(line, "given");
  EXPECT_EQ(status.wait(), 3);
}
