// The hand assembler against the real Arm assembler, the forms' edge cases and the report.
#include "handasm/HandAssemble.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <random>

namespace {

std::string hexWord(const std::string& bits) {
  char buf[8];
  unsigned v = 0;
  for (char c : bits) v = v * 2 + (c == '1');
  std::snprintf(buf, sizeof buf, "%04X", v);
  return buf;
}

std::vector<std::string> hexWords(const HandAssembleClass& ha) {
  std::vector<std::string> out;
  for (const auto& w : ha.words()) out.push_back(hexWord(w.bits));
  return out;
}

// Runs a program with an argument list; its merged output, and the status in status.
QByteArray run(const QString& program, const QStringList& args, int& status) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForStarted(10000)) {
    status = 127;
    return {};
  }
  p.waitForFinished(60000);
  status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return p.readAll();
}

struct Form {
  int code;
  const char* source;
  const char* armAsm;  // what the Arm assembler is given for the same word(s)
  int cycleA, cycleB;
};

// Every one of the 75 forms; branches are written relative to ".", DATA as data directives.
const std::vector<Form> kForms = {
    {100, "R3=9", "movs r3, #9", 1, 1},
    {101, "R0=R1", "mov r0, r1", 1, 1},
    {102, "R12=R2", "mov r12, r2", 1, 3},
    {200, "R1=[R2+5]", "ldrb r1, [r2, #5]", 2, 2},
    {201, "[R2+5]=R1", "strb r1, [r2, #5]", 2, 2},
    {202, "R1=[R2+R3]", "ldrb r1, [r2, r3]", 2, 2},
    {203, "[R1+R3]=R3", "strb r3, [r1, r3]", 2, 2},
    {204, "R1=[R2]", "ldrb r1, [r2]", 2, 2},
    {205, "[R3]=R0", "strb r0, [r3]", 2, 2},
    {206, "R2=[R0+2]2", "ldrh r2, [r0, #2]", 2, 2},
    {207, "r0=[r1+#8] L", "ldr r0, [r1, #8]", 2, 2},
    {208, "[R0+4]2=R2", "strh r2, [r0, #4]", 2, 2},
    {209, "[r1+4]L=r0", "str r0, [r1, #4]", 2, 2},
    {210, "R0=[R1+R0] W", "ldrh r0, [r1, r0]", 2, 2},
    {211, "R1=[R2+R3]L", "ldr r1, [r2, r3]", 2, 2},
    {212, "[R2+R3]W=R1", "strh r1, [r2, r3]", 2, 2},
    {213, "[R2+R3]L=R1", "str r1, [r2, r3]", 2, 2},
    {214, "R1=[R2]W", "ldrh r1, [r2]", 2, 2},
    {215, "R1=[R2]L", "ldr r1, [r2]", 2, 2},
    {216, "[R2]W=R1", "strh r1, [r2]", 2, 2},
    {217, "[R2]L=R1", "str r1, [r2]", 2, 2},
    {300, "R3=R3+`00111100", "adds r3, #60", 1, 1},
    {301, "R3=R3-200", "subs r3, #200", 1, 1},
    {302, "R3=R3<<8", "lsls r3, r3, #8", 1, 1},
    {303, "R2=R3>>8", "lsrs r2, r3, #8", 1, 1},
    {304, "r1=r1+r0", "adds r1, r1, r0", 1, 1},
    {305, "R1=R2-R3", "subs r1, r2, r3", 1, 1},
    {306, "R1=R2+5", "adds r1, r2, #5", 1, 1},
    {307, "R1=R2-7", "subs r1, r2, #7", 1, 1},
    {308, "R0=R0&R2", "ands r0, r2", 1, 1},
    {309, "R0=R0^R2", "eors r0, r2", 1, 1},
    {310, "R0=R0<<R2", "lsls r0, r2", 1, 1},
    {311, "R0=R0>>R2", "lsrs r0, r2", 1, 1},
    {312, "R0=-R1", "rsbs r0, r1, #0", 1, 1},
    {313, "R0=R0|R2", "orrs r0, r2", 1, 1},
    {314, "R0=R0*R2", "muls r0, r2, r0", 1, 1},
    {315, "R0=R0&~R2", "bics r0, r2", 1, 1},
    {316, "R0=~R1", "mvns r0, r1", 1, 1},
    {317, "R1=R1+R8", "add r1, r8", 1, 3},
    {400, "R0=BIC(R0,R1)", "bics r0, r1", 1, 1},
    {401, "R0=ASR(R1,3)", "asrs r0, r1, #3", 1, 1},
    {402, "R0=ASR(R0,R1)", "asrs r0, r1", 1, 1},
    {403, "R0=ROR(R0,R1)", "rors r0, r1", 1, 1},
    {404, "R0=REV(R1)", "rev r0, r1", 1, 1},
    {405, "R0=REV16(R1)", "rev16 r0, r1", 1, 1},
    {406, "R0=REVSH(R1)", "revsh r0, r1", 1, 1},
    {407, "R0=ADC(R0,R1)", "adcs r0, r1", 1, 1},
    {408, "R0=SBC(R0,R1)", "sbcs r0, r1", 1, 1},
    {410, "R2+=100", "adds r2, #100", 1, 1},
    {411, "R0-=1", "subs r0, #1", 1, 1},
    {412, "R0&=R1", "ands r0, r1", 1, 1},
    {413, "R0^=R1", "eors r0, r1", 1, 1},
    {414, "R0<<=R1", "lsls r0, r1", 1, 1},
    {415, "R0>>=R1", "lsrs r0, r1", 1, 1},
    {416, "R0|=R1", "orrs r0, r1", 1, 1},
    {417, "R0*=R1", "muls r0, r1, r0", 1, 1},
    {418, "R0&=~R1", "bics r0, r1", 1, 1},
    {500, "R2-10", "cmp r2, #10", 3, 3},
    {501, "R2-R3", "cmp r2, r3", 3, 3},
    {502, "R2&R3", "tst r2, r3", 3, 3},
    {510, "IF 0 GOTO -4", "beq .-8", 1, 3},
    {511, "IF !0 GOTO -2", "bne .-4", 1, 3},
    {512, "GOTO 5", "b .+10", 3, 3},
    {513, "RET", "bx lr", 3, 3},
    {514, "goto r14", "bx lr", 3, 3},
    {515, "GOSUB R3", "blx r3", 3, 3},
    {600, "PUSH {LR,R4,R5,R6,R7}", "push {r4-r7, lr}", 5, 5},
    {601, "pop {PC,R0}", "pop {r0, pc}", 2, 2},
    {602, "DATA 1,2,3", ".byte 1,2,3,0", 1, 1},
    {603, "data w #1234,5", ".2byte 0x1234,5", 1, 1},
    {604, "data L #50013ffc", ".4byte 0x50013ffc", 1, 1},
    {700, "CPSID", "cpsid i", 1, 1},
    {701, "CPSIE", "cpsie i", 1, 1},
    {702, "WFI", "wfi", 2, 2},
    {703, "NOP", "lsls r0, r0, #0", 1, 1},
};

TEST(HandAssembleOracle, EveryFormEqualsTheArmAssembler) {
  ASSERT_EQ(kForms.size(), 75u);
  ASSERT_EQ(HandAssembleModule::formRows().size(), 75u);
  QTemporaryDir dir;
  std::string asmText = ".syntax unified\n.thumb\n";
  std::vector<std::vector<std::string>> ours;
  for (const Form& f : kForms) {
    HandAssembleClass ha(f.source);
    ASSERT_EQ(ha.hac.size(), 1u) << f.source;
    const HACodeClass& h = ha.hac[0];
    EXPECT_EQ(h.type, f.code) << f.source;
    EXPECT_EQ(h.ErrStr, "") << f.source;
    EXPECT_EQ(h.machineCode.size(), 16u) << f.source;
    EXPECT_EQ(h.cycleA, f.cycleA) << f.source;
    EXPECT_EQ(h.cycleB, f.cycleB) << f.source;
    ours.push_back(hexWords(ha));
    asmText += std::string(f.armAsm) + "\n";
  }
  QFile s(dir.filePath("forms.s"));
  ASSERT_TRUE(s.open(QIODevice::WriteOnly));
  s.write(asmText.c_str());
  s.close();
  int status = 0;
  const QByteArray asOut = run("arm-none-eabi-as", {"-mthumb", "-march=armv6-m", "-o", dir.filePath("forms.o"),
                                                    dir.filePath("forms.s")}, status);
  ASSERT_EQ(status, 0) << "arm-none-eabi-as (scripts/setup installs it): " << asOut.toStdString();
  run("arm-none-eabi-objcopy", {"-O", "binary", dir.filePath("forms.o"), dir.filePath("forms.bin")}, status);
  ASSERT_EQ(status, 0);
  QFile bin(dir.filePath("forms.bin"));
  ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
  const QByteArray bytes = bin.readAll();
  std::size_t at = 0;
  for (std::size_t i = 0; i < kForms.size(); ++i) {
    for (const std::string& w : ours[i]) {
      ASSERT_LT(at + 1, static_cast<std::size_t>(bytes.size()));
      char buf[8];
      std::snprintf(buf, sizeof buf, "%02X%02X", static_cast<unsigned char>(bytes[at + 1]),
                    static_cast<unsigned char>(bytes[at]));
      EXPECT_EQ(w, buf) << kForms[i].source << " vs " << kForms[i].armAsm;
      at += 2;
    }
  }
  EXPECT_EQ(at, static_cast<std::size_t>(bytes.size()));
}

// The three-bit add and subtract with one register twice: the assembler picks the eight-bit
// form for that text, so these words are read back by the disassembler instead.
TEST(HandAssembleOracle, SameRegisterThreeBitFormsDisassemble) {
  struct Case {
    const char* source;
    const char* word;
    const char* reads;
  };
  const std::vector<Case> cases = {
      {"R3=R3+1", "1C5B", "adds\tr3, r3, #1"},
      {"R0=R0-1", "1E40", "subs\tr0, r0, #1"},
      {"R7=R7+7", "1DFF", "adds\tr7, r7, #7"},
  };
  QTemporaryDir dir;
  QByteArray image;
  for (const Case& c : cases) {
    HandAssembleClass ha(c.source);
    ASSERT_EQ(hexWords(ha), std::vector<std::string>{c.word}) << c.source;
    EXPECT_EQ(ha.hac[0].type == 306 || ha.hac[0].type == 307, true);
    const unsigned v = std::stoul(c.word, nullptr, 16);
    image.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8));
  }
  QFile f(dir.filePath("w.bin"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(image);
  f.close();
  int status = 0;
  const QByteArray dis = run("arm-none-eabi-objdump", {"-D", "-b", "binary", "-m", "arm", "-M", "force-thumb",
                                                       dir.filePath("w.bin")}, status);
  ASSERT_EQ(status, 0) << dis.toStdString();
  for (const Case& c : cases) EXPECT_NE(dis.indexOf(c.reads), -1) << c.reads << "\n" << dis.toStdString();
}

TEST(HandAssembleLine, EdgeCasesOfTheForms) {
  struct Case {
    const char* source;
    const char* bits;  // "" : no word
    int cycleA, cycleB, dec, hex;
    const char* err;
  };
  const std::vector<Case> cases = {
      {"R3=9", "0010001100001001", 1, 1, 4, 5, ""},
      {"R3=#50", "0010001101010000", 1, 1, 4, 5, ""},
      {"R2-10", "0010101000001010", 3, 3, 5, 5, ""},
      {"R12=R2", "0100011010010100", 1, 3, 5, 5, ""},
      {"PUSH {LR,R4,R5,R6,R7}", "1011010111110000", 5, 5, 5, 5, ""},
      {"pop {PC}", "1011110100000000", 1, 1, 5, 5, ""},
      {"PUSH {R1,R1}", "1011010000000010", 3, 3, 5, 5, ""},
      {"PUSH {R10}", "1011010000000000", 1, 1, 5, 5, "Register number is out of range..."},
      {"PUSH {SP}", "1011010000000000", 1, 1, 5, 5, "SPis wrong parameter..."},
      {"RET", "0100011101110000", 3, 3, 5, 5, ""},
      {"GOSUB R3", "0100011110011000", 3, 3, 5, 5, ""},
      {"WFI", "1011111100110000", 2, 2, 5, 5, ""},
      {"NOP", "0000000000000000", 1, 1, 1, 2, ""},
      {"R0=300", "0010000000101100", 1, 1, 4, 5, "Number is out of range..."},
      {"R1=[R2+3]W", "1000100001010001", 2, 2, 5, 5, ""},
      {"R1=[R2+64]W", "1000100000010001", 2, 2, 5, 5, "Number is out of range..."},
      {"R1=R1+R8", "0100010001000001", 1, 3, 5, 5, ""},
      {"R0=R1&R2", "0100000000010000", 1, 1, 5, 5, "Is not correct register number..."},
      {"R8=R0+R1", "0100010010001000", 1, 3, 5, 5, "Is not correct register number..."},
      {"R8=R1", "0100011010001000", 1, 3, 5, 5, ""},
      {"R0=R8+1", "0001110001000000", 1, 1, 4, 5, "Number is out of range..."},
      {"IF 0 GOTO 0", "1101000011111110", 1, 3, 5, 5, ""},
      {"GOTO 1", "1110011111111111", 3, 3, 5, 5, ""},
      {"GOTO -3000", "1110010001000110", 3, 3, 5, 5, "Number is out of range..."},
      {"RET 1", "", 0, 0, 0, 0, "Syntax error..."},
      {"CPSID I", "", 0, 0, 0, 0, "Syntax error..."},
      {"R0==R1", "", 0, 0, 0, 0, "Syntax error..."},
      {"R0=R1+", "", 0, 0, 0, 0, "Syntax error..."},
      {"DATA", "", 0, 0, 0, 0, "Syntax error..."},
      {"GOTO", "", 0, 0, 0, 0, "Syntax error..."},
      {"IF !0 GOTO", "", 0, 0, 0, 0, "Syntax error..."},
      // Each field takes its own kind: a register, or a number.
      {"[R1+5]=7", "0111000101001000", 2, 2, 5, 5, "7is wrong parameter..."},
      {"gosub @sub1", "0100011110000000", 3, 3, 5, 5, "@SUB1is wrong parameter..."},
      {"r1=[@dat]", "0111100000000001", 2, 2, 5, 5, "@DATis wrong parameter..."},
      {"R0=R0&5", "0100000000000000", 1, 1, 5, 5, "5is wrong parameter..."},
      {"R0=R1<<R9X", "0100000010000000", 1, 1, 5, 5, "Is not correct register number...\n  R9Xis wrong parameter..."},
      {"R0=#XYZ", "0010000000000000", 1, 1, 4, 5, "#XYZis wrong parameter..."},
      {"R0=R1+99999999999999999999999", "0001110111001000", 1, 1, 4, 5, "Number is out of range..."},
      {"GOTO (ABC)", "1110000000000000", 3, 3, 5, 5, "ABCis wrong parameter..."},
  };
  for (const Case& c : cases) {
    HandAssembleClass ha(c.source);
    ASSERT_EQ(ha.hac.size(), 1u) << c.source;
    const HACodeClass& h = ha.hac[0];
    const auto w = h.words();
    EXPECT_EQ(w.empty() ? std::string() : w[0], c.bits) << c.source;
    EXPECT_EQ(h.cycleA, c.cycleA) << c.source;
    EXPECT_EQ(h.cycleB, c.cycleB) << c.source;
    EXPECT_EQ(h.DigiDec, c.dec) << c.source;
    EXPECT_EQ(h.DigiHex, c.hex) << c.source;
    EXPECT_EQ(h.ErrStr, c.err) << c.source;
  }
}

TEST(HandAssembleLine, TokensAndForms) {
  struct Case {
    const char* source;
    int type;
    std::vector<std::string> tokens;
    const char* jumpTo;
  };
  const std::vector<Case> cases = {
      {"IF !0 GOTO -4", 511, {"IF!0GOTO", "-4"}, ""},
      {"IF !0 GOTO @LOOP", 511, {"IF!0GOTO", ""}, "@LOOP"},
      {"[R1+R3]=R3", 203, {"[", "R1", "+", "R3", "]", "=", "R3"}, ""},
      {"PUSH {LR,R4,R5,R6,R7}", 600, {"PUSH", "LR", "R4", "R5", "R6", "R7"}, ""},
      {"R0=REV16(R1)", 405, {"R0", "=", "rev16", "(", "R1", ")"}, ""},
      {"R0 = R0 - 1", 307, {"R0", "=", "R0", "-", "1"}, ""},
      {"GOTO NAME(3)", 512, {"GOTO", "3"}, "NAME"},
      {"R0=ASR(R1,R2)", 402, {"R0", "=", "ASR", "(", "R1", "R2", ")"}, ""},
      {"data w 0", 603, {"DATA", "W", "0"}, ""},
      {"CALL R3", 515, {"CALL", "R3"}, ""},
  };
  for (const Case& c : cases) {
    HandAssembleClass ha(c.source);
    ASSERT_EQ(ha.hac.size(), 1u);
    EXPECT_EQ(ha.hac[0].type, c.type) << c.source;
    EXPECT_EQ(ha.hac[0].typeA, c.type / 100);
    EXPECT_EQ(ha.hac[0].typeB, c.type % 100);
    EXPECT_EQ(ha.hac[0].param, c.tokens) << c.source;
    EXPECT_EQ(ha.hac[0].JumpToName, c.jumpTo) << c.source;
  }
}

TEST(HandAssembleLine, DataBytesComeOutAsWordsLowByteFirst) {
  HandAssembleClass a("DATA 1,2,3");
  EXPECT_EQ(a.hac[0].datacode, (std::vector<std::string>{"00000001", "00000010", "00000011", "00000000"}));
  EXPECT_EQ(hexWords(a), (std::vector<std::string>{"0201", "0003"}));
  EXPECT_EQ(a.hac[0].machineCode, "0000000000000000");
  EXPECT_EQ(a.hac[0].DigiDec, 1);
  EXPECT_EQ(a.hac[0].DigiHex, 2);
  HandAssembleClass l("data L #50013ffc");
  EXPECT_EQ(l.hac[0].datacode, (std::vector<std::string>{"11111100", "00111111", "00000001", "01010000"}));
  HandAssembleClass w("data w 0");
  EXPECT_EQ(w.hac[0].datacode, (std::vector<std::string>{"00000000", "00000000"}));
  EXPECT_EQ(a.res, "0000001000000001\n0000000000000011\n");
}

TEST(HandAssembleSource, ReportListingAndLineNumbers) {
  const std::string sample3 =
      "'Quick calculation with hand assembly!\n\xE2\x80\x98https://example.org/a\nR1=0\nR1=R1+R0\nR0=R0-1\n"
      "IF !0 GOTO -2 'If the calculation result is not 0, jump two before\nR0=R1\nRET";
  HandAssembleClass ha(sample3);
  EXPECT_EQ(hexWords(ha), (std::vector<std::string>{"2100", "1809", "1E40", "D1FC", "4608", "4770"}));
  EXPECT_EQ(ha.err, "Total Cycle: 8 - 10\nTotal Size Dec: 27 / Hex: 30 bytes\n");
  EXPECT_EQ(ha.hac[3].orgdata, "IF !0 GOTO -2 'If the calculation result is not 0, jump two before");

  HandAssembleClass errors("'a\n'b\nR0=300\nRET\n\nR1=R1\nRET 1\nPUSH {R10,SP}\n");
  EXPECT_EQ(errors.err,
            "Total Cycle: 6\nTotal Size Dec: 19 / Hex: 20 bytes\n"
            "Line3: Number is out of range...\nLine7: Syntax error...\n"
            "Line8: Register number is out of range...\n  SPis wrong parameter...\n");
  EXPECT_EQ(errors.res.size(), 17u * 4 + 1);  // four words and the empty line of line 7

  HandAssembleClass comments("' only\r\nREM more\r\n\r\n   \t\n");
  EXPECT_EQ(comments.err, "Total Cycle: 0\nTotal Size Dec: 0 / Hex: 0 bytes\n");
  EXPECT_EQ(comments.res, "");
  EXPECT_TRUE(comments.hac.empty());
}

TEST(HandAssembleSource, LabelsCommentsAndJumps) {
  // Labels: "@" lines, name-colon lines, pending across blanks; the last one wins.
  HandAssembleClass ha(
      "R1=0\n@LOOP\n\n'note\nR1=R1+R0\nR0-=1\nIF !0 GOTO @loop\nfirst:\nsecond:\nRET rem cut\n"
      "\xE2\x80\x99Loop\nR0=R1 REM x\n@END");
  ASSERT_EQ(ha.hac.size(), 6u);
  EXPECT_EQ(ha.hac[1].label, "@LOOP");
  EXPECT_EQ(ha.hac[3].param[1], "-2");
  EXPECT_EQ(hexWord(ha.hac[3].machineCode), "D1FC");
  EXPECT_EQ(ha.hac[4].label, "second");
  EXPECT_EQ(ha.hac[4].type, 513);
  EXPECT_EQ(ha.hac[5].orgdata, "R0=R1 REM x");
  EXPECT_EQ(ha.hac[5].type, 101);
  // Forward jump to the next element, and a label with the letters REM cut at them.
  HandAssembleClass fwd("GOTO @NEXT\n@NEXT\nRET");
  EXPECT_EQ(fwd.hac[0].param[1], "1");
  EXPECT_EQ(hexWord(fwd.hac[0].machineCode), "E7FF");
  // A label whose line goes on with an instruction is all label.
  HandAssembleClass lab("@L R0=1\nRET");
  EXPECT_EQ(lab.hac[0].label, "@L R0=1");
  // Two lines with the same label: the first answers.
  HandAssembleClass twice("@A\nNOP\n@A\nNOP\nGOTO @A");
  EXPECT_EQ(twice.hac[2].param[1], "-2");
}

TEST(HandAssembleSource, MissingLabelIsReportedAndBranchesToItself) {
  HandAssembleClass ha("GOTO @nowhere");
  EXPECT_EQ(hexWords(ha), std::vector<std::string>{"E7FE"});
  EXPECT_EQ(ha.err, "Total Cycle: 3\nTotal Size Dec: 5 / Hex: 5 bytes\nLine1: Label not found...\n");
}

TEST(HandAssembleSource, DataWordsCountInJumpDistances) {
  HandAssembleClass ha("GOTO @end\ndata L #50013ffc\n@end\nRET");
  EXPECT_EQ(hexWords(ha), (std::vector<std::string>{"E001", "3FFC", "5001", "4770"}));
  // A faulty line without a word does not shift the distance either.
  HandAssembleClass skip("IF 0 GOTO @x\nRET 1\n@x\nNOP");
  EXPECT_EQ(hexWords(skip), (std::vector<std::string>{"D0FF", "0000"}));
  // 130 lines forward does not fit a conditional branch.
  std::string far = "IF 0 GOTO @far\n";
  for (int i = 0; i < 130; ++i) far += "NOP\n";
  far += "@far\nRET";
  HandAssembleClass f(far);
  EXPECT_EQ(f.hac[0].ErrStr, "Number is out of range...");
}

TEST(HandAssembleSource, RandomLinesNeverThrow) {
  std::mt19937 rng(1234);
  const std::string alphabet = "R0123456789=+-[]{}(),@#`WL<>&^|*~ !GOTOIFPUSHPOPDATArevCALL\t'\"\xE2\x80\x99";
  std::string text;
  for (int line = 0; line < 10000; ++line) {
    const int len = static_cast<int>(rng() % 24);
    for (int i = 0; i < len; ++i) text += alphabet[rng() % alphabet.size()];
    text += '\n';
  }
  EXPECT_NO_THROW({
    HandAssembleClass ha(text);
    for (const auto& w : ha.words()) ASSERT_EQ(w.bits.size(), 16u);
  });
}

}  // namespace
