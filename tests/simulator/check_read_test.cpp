// The check run reads every statement word as the interpreter does when it runs it, and takes
// none of its effects: each statement, followed by a fault and by a glued value, is run in
// process as the judge and then checked; the check names the line exactly when the run stops
// with "Syntax error", prints nothing, leaves the program as it came and writes no slot.
#include "SimHarness.h"

#include "simulator/OvState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

using simtest::Sim;

namespace {

// Sets an environment variable for one scope.
class EnvVar {
public:
  EnvVar(const char* name, const std::string& value) : mName(name) {
    if (const char* old = std::getenv(name)) mOld = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvVar() {
    if (mOld) setenv(mName, mOld->c_str(), 1);
    else unsetenv(mName);
  }

private:
  const char* mName;
  std::optional<std::string> mOld;
};

bool hasFiles(const std::string& dir) {
  std::error_code ec;
  return std::filesystem::exists(dir, ec) &&
         std::filesystem::recursive_directory_iterator(dir, ec) != std::filesystem::recursive_directory_iterator();
}

}  // namespace

TEST(CheckReading, EveryStatementAsItRuns) {
  // Each runs without error in line 10 of a program with a line 20 END and a subroutine at 100.
  static const char* const statements[] = {
      "A=1",         "[5]=2",         "LET A,3",       "LET [0],1,2",   "IF 1 THEN A=1", "IF 0 A=1 ELSE A=2",
      "IF 1 IF 1 A=1", "FOR I=1 TO 2:NEXT", "GOSUB 100",   "GSB 100",       "GOTO 20",       "PRINT 1;",
      "? \"X\",2",   "PRINT CHR$(65),DEC$(5,3),HEX$(255),BIN$(5),STR$(\"AB\")", "LOCATE 1,2",
      "LC 3",        "CLS",           "SCROLL 0",      "INPUT A",       "INPUT \"N\",[1]", "POKE #700,1,2",
      "COPY #700,#702,2", "DRAW 1,1",  "DRAW 0,0,5,5,2", "WAIT 1",      "CLV",           "CLEAR",
      "CLK",         "CLP",           "CLT",           "SRND 1",        "VIDEO 3",       "BEEP",
      "PLAY",        "TEMPO 100",     "LED 1",         "OUT 1,0",       "PWM 1,2",       "SWITCH",
      "UART 1",      "BPS 9600",      "WS.LED 1",      "CLO",           "SLEEP",         "REM X",
      "' X",         "@LBL",          "LIST",          "LIST 10,20",    "RENUM",         "SAVE 1",
      "LOAD 1",      "FILES",         "HELP",          "OK 1",          "CONSOLE.LOG 1", "END",
      "NEW",         "RESET",         "A=@LBL2",       "A=INKEY()+RND(3)+POINT(1,1)",
  };
  const std::string home = simtest::tempDir();
  for (const char* s : statements) {
    for (const std::string tail : {":A B", " A", ""}) {
      const std::string program = "10 " + std::string(s) + tail + "\n20 END\n100 RETURN\n110 @LBL2\n";
      SCOPED_TRACE(program);
      std::string run;
      {
        EnvVar data("XDG_DATA_HOME", home + "/board");
        Sim sim;
        sim.type(program.substr(0, program.size() - 1));
        run = sim.type("RUN", "5\n");  // the answer to an INPUT
      }
      const bool stops = run.find("Syntax error in 10\n") != std::string::npos;
      // A glued value that is an argument ("RENUM A" is RENUM 0) can end the run with an error
      // of its value first; such a run judges no reading.
      const bool ends = run.size() >= 3 && run.compare(run.size() - 3, 3, "OK\n") == 0;
      const bool silent = std::string(s) == "RESET" && run.empty();
      if (!stops && !ends && !silent) {
        ASSERT_FALSE(tail.empty()) << run;
        continue;
      }
      if (tail.empty()) {
        ASSERT_FALSE(stops) << run;
      }

      EnvVar data("XDG_DATA_HOME", home + "/check");
      const std::string check = simtest::protocolRun(ov::Mode::Check, {program});
      const std::string stored = simtest::storedProgram();
      EXPECT_EQ(check.substr(0, check.find("CHECK_DONE:")), stops ? "ERR:10:Syntax error\n" : "");
      EXPECT_EQ(stored, program);
      EXPECT_FALSE(hasFiles(home + "/check")) << "a slot was written";
    }
  }
}
