// The hand assembler against the real Arm assembler, the forms' edge cases and the report.
#include "handasm/HandAssemble.h"
#include "handasm/Samples.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <set>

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

// What the disassembler reads in each of a list of Thumb words (hexadecimal, high byte first).
void disassemble(const QString& folder, const std::vector<std::string>& words, std::vector<std::string>& reads) {
  QByteArray image;
  for (const std::string& word : words) {
    const unsigned v = std::stoul(word, nullptr, 16);
    image.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8));
  }
  QFile f(folder + "/words.bin");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(image);
  f.close();
  int status = 0;
  const QByteArray dis = run("arm-none-eabi-objdump", {"-D", "-b", "binary", "-m", "arm", "-M", "force-thumb",
                                                       f.fileName()}, status);
  ASSERT_EQ(status, 0) << dis.toStdString();
  std::map<long long, std::string> readAt;
  const QRegularExpression insn(QStringLiteral("^\\s*([0-9a-f]+):\\s+[0-9a-f]{4}\\s+(.*)$"));
  for (const QString& l : QString::fromUtf8(dis).split('\n'))
    if (const auto m = insn.match(l); m.hasMatch())
      readAt[m.captured(1).toLongLong(nullptr, 16)] = m.captured(2).trimmed().toStdString();
  reads.clear();
  for (std::size_t k = 0; k < words.size(); ++k) reads.push_back(readAt[2 * static_cast<long long>(k)]);
}

// What the Arm assembler makes of snippets of source, each in a slot of its own far enough from
// the start that a backward branch stays in the section: the snippets it refuses, found by
// assembling until it takes the rest (some refusals, such as a register name it reads as a
// symbol, come only once the others are gone), and the words of each one it takes.
struct ArmResult {
  std::set<std::size_t> refused;
  std::map<std::size_t, std::vector<std::string>> words;
  std::set<std::size_t> warned;  // of the snippets it takes
};

void armAssemble(const QString& folder, const std::vector<std::string>& snippets, long long slotSize,
                 ArmResult& result) {
  auto slot = [&](std::size_t i) { return 4096 + slotSize * static_cast<long long>(i); };
  const QString source = folder + "/snippets.s", object = folder + "/snippets.o", image = folder + "/snippets.bin";
  const QRegularExpression errorLine(QStringLiteral(":(\\d+): Error:"));
  int status = 1;
  QByteArray out;
  std::map<int, std::size_t> snippetOfLine;  // of the last pass
  for (int pass = 0; pass < 5 && status != 0; ++pass) {
    // Each taken snippet is closed by a label that tells where its words end.
    std::string text = ".syntax unified\n.thumb\n";
    snippetOfLine.clear();
    int line = 2;
    for (std::size_t i = 0; i < snippets.size(); ++i) {
      if (result.refused.count(i)) continue;
      text += ".org " + std::to_string(slot(i)) + "\n";
      ++line;
      std::size_t from = 0;
      while (from < snippets[i].size()) {
        const std::size_t end = snippets[i].find('\n', from);
        text += snippets[i].substr(from, end == std::string::npos ? std::string::npos : end - from) + "\n";
        snippetOfLine[++line] = i;
        if (end == std::string::npos) break;
        from = end + 1;
      }
      text += "e" + std::to_string(i) + ":\n";
      ++line;
    }
    QFile s(source);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(text.c_str());
    s.close();
    out = run("arm-none-eabi-as", {"-mthumb", "-march=armv6-m", "-o", object, source}, status);
    for (auto it = errorLine.globalMatch(QString::fromUtf8(out)); it.hasNext();) {
      const int at = it.next().captured(1).toInt();
      ASSERT_TRUE(snippetOfLine.count(at)) << "arm-none-eabi-as (scripts/setup installs it): " << out.toStdString();
      result.refused.insert(snippetOfLine[at]);
    }
  }
  ASSERT_EQ(status, 0) << out.toStdString();
  const QRegularExpression warningLine(QStringLiteral(":(\\d+): Warning:"));
  for (auto it = warningLine.globalMatch(QString::fromUtf8(out)); it.hasNext();)
    if (const auto at = snippetOfLine.find(it.next().captured(1).toInt()); at != snippetOfLine.end())
      result.warned.insert(at->second);
  run("arm-none-eabi-objcopy", {"-O", "binary", object, image}, status);
  ASSERT_EQ(status, 0);
  const QByteArray symbols = run("arm-none-eabi-nm", {object}, status);
  ASSERT_EQ(status, 0);
  QFile binFile(image);
  ASSERT_TRUE(binFile.open(QIODevice::ReadOnly));
  const QByteArray bytes = binFile.readAll();
  for (const QByteArray& sym : symbols.split('\n')) {
    const QList<QByteArray> f = sym.split(' ');
    if (f.size() != 3 || !f[2].startsWith('e')) continue;
    const std::size_t i = f[2].mid(1).toULongLong();
    const long long end = f[0].toLongLong(nullptr, 16);
    std::vector<std::string>& words = result.words[i];
    for (long long at = slot(i); at + 1 < end && at + 1 < bytes.size(); at += 2) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%02X%02X", static_cast<unsigned char>(bytes[at + 1]),
                    static_cast<unsigned char>(bytes[at]));
      words.push_back(buf);
    }
  }
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += w + " ";
  return out;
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
  std::vector<std::string> snippets;
  for (const Form& f : kForms) snippets.push_back(f.armAsm);
  ArmResult arm;
  armAssemble(dir.path(), snippets, 32, arm);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(arm.refused.empty());
  for (std::size_t i = 0; i < kForms.size(); ++i) {
    const Form& f = kForms[i];
    HandAssembleClass ha(f.source);
    ASSERT_EQ(ha.hac.size(), 1u) << f.source;
    const HACodeClass& h = ha.hac[0];
    EXPECT_EQ(h.type, f.code) << f.source;
    EXPECT_EQ(h.ErrStr, "") << f.source;
    EXPECT_EQ(h.machineCode.size(), 16u) << f.source;
    EXPECT_EQ(h.cycleA, f.cycleA) << f.source;
    EXPECT_EQ(h.cycleB, f.cycleB) << f.source;
    EXPECT_EQ(hexWords(ha), arm.words[i]) << f.source << " vs " << f.armAsm;
  }
}

// One generated line: what is typed, and the same instruction as the Arm assembler reads it.
struct Generated {
  int row;  // the form the generator meant
  std::string source;
  std::string armAsm;
  // Not empty: the assembler picks another encoding for armAsm, so the word is judged by what
  // the disassembler reads in it instead.
  std::string reads;
  // Every operand within its field and in its place: the line must assemble without an error.
  bool valid = true;
};

// Lines of every form with operands at their edges and one past them, in every number notation
// and size-mark spelling, letter case and spacing. The Arm text follows the form the typed line
// stands for (a high register in an add makes it the high-register add, and so on).
class LineGenerator {
public:
  explicit LineGenerator(unsigned seed) : rng(seed) {}

  Generated make(int row) {
    Generated g{row, "", "", "", true};
    outside = false;
    switch (row) {
      case 100: case 410: case 411: case 500: {  // a low register and an 8-bit number
        static const std::map<int, std::pair<const char*, const char*>> ops = {
            {100, {"=", "movs"}}, {410, {"+=", "adds"}}, {411, {"-=", "subs"}}, {500, {"-", "cmp"}}};
        const int d = low();
        const long long v = pick(0, 255, true);
        g.source = R(d) + ops.at(row).first + num(v);
        g.armAsm = std::string(ops.at(row).second) + " " + r(d) + ", #" + std::to_string(v);
        break;
      }
      case 101: case 102: {
        const int d = row == 101 ? low() : high(), m = row == 101 ? low() : high();
        g.source = R(d) + "=" + R(m);
        g.armAsm = "mov " + r(d) + ", " + r(m);
        break;
      }
      case 200: case 201: case 206: case 207: case 208: case 209: {
        const int t = low(), n = low();
        const bool load = row == 200 || row == 206 || row == 207;
        const int size = row <= 201 ? 1 : (row == 206 || row == 208) ? 2 : 4;
        const long long off = offset(size);
        const std::string mark = size == 1 ? byteMark() : sizeMark(size);
        const bool minus = chance(10);  // Thumb has no negative offset
        outside |= minus;
        const std::string mem = "[" + R(n) + (minus ? "-" : "+") + num(off) + "]" + mark;
        g.source = load ? R(t) + "=" + mem : mem + "=" + R(t);
        g.armAsm = access(load, size) + " " + r(t) + ", [" + r(n) + ", #" + (minus ? "-" : "") +
                   std::to_string(off) + "]";
        break;
      }
      case 202: case 203: case 210: case 211: case 212: case 213: {
        const int t = low(), n = low(), m = low();
        const bool load = row == 202 || row == 210 || row == 211;
        const int size = row <= 203 ? 1 : (row == 210 || row == 212) ? 2 : 4;
        const bool minus = chance(10);
        outside |= minus;
        const std::string mem =
            "[" + R(n) + (minus ? "-" : "+") + R(m) + "]" + (size == 1 ? byteMark() : sizeMark(size));
        g.source = load ? R(t) + "=" + mem : mem + "=" + R(t);
        g.armAsm = access(load, size) + " " + r(t) + ", [" + r(n) + ", " + (minus ? "-" : "") + r(m) + "]";
        break;
      }
      case 204: case 205: case 214: case 215: case 216: case 217: {
        const int t = low(), n = low();
        const bool load = row == 204 || row == 214 || row == 215;
        const int size = row <= 205 ? 1 : (row == 214 || row == 216) ? 2 : 4;
        const std::string mem = "[" + R(n) + "]" + (size == 1 ? byteMark() : sizeMark(size));
        g.source = load ? R(t) + "=" + mem : mem + "=" + R(t);
        g.armAsm = access(load, size) + " " + r(t) + ", [" + r(n) + "]";
        break;
      }
      case 300: case 301: case 306: case 307: {
        const bool add = row == 300 || row == 306;
        const int d = low(), s = (row >= 306 && chance(70)) ? low() : d;
        const long long v = row >= 306 ? pick(0, 7, true) : pick(8, 255, true);
        g.source = R(d) + "=" + R(s) + (add ? "+" : "-") + num(v);
        const std::string op = add ? "adds " : "subs ";
        if (d != s) g.armAsm = op + r(d) + ", " + r(s) + ", #" + std::to_string(v);
        else g.armAsm = op + r(d) + ", #" + std::to_string(v);
        // One register twice and a number below 8: the three-bit form, which the assembler
        // writes only for two registers.
        if (d == s && v >= 0 && v < 8)
          g.reads = op.substr(0, 4) + "\t" + r(d) + ", " + r(d) + ", #" + std::to_string(v);
        break;
      }
      case 302: case 303: {
        const int d = low(), m = low();
        const long long v = row == 302 ? pick(0, 31, true) : pick(1, 32, true);
        g.source = R(d) + "=" + R(m) + (row == 302 ? "<<" : ">>") + num(v);
        g.armAsm = (row == 302 ? "lsls " : "lsrs ") + r(d) + ", " + r(m) + ", #" + std::to_string(v);
        break;
      }
      case 304: case 305: case 317: {
        const int d = row == 317 ? high() : low(), m = row == 317 ? high() : low();
        const int n = (row == 317 || chance(50)) ? d : low();
        const bool add = row != 305;
        outside |= add && (d > 7 || m > 7) && n != d;  // the high-register add has two registers
        g.source = R(d) + "=" + R(n) + (add ? "+" : "-") + R(m);
        if (add && (d > 7 || m > 7)) {
          g.armAsm = d == n ? "add " + r(d) + ", " + r(m) : "add " + r(d) + ", " + r(n) + ", " + r(m);
        } else {
          g.armAsm = (add ? "adds " : "subs ") + r(d) + ", " + r(n) + ", " + r(m);
        }
        break;
      }
      case 308: case 309: case 310: case 311: case 313: case 314: case 315: {
        static const std::map<int, std::pair<const char*, const char*>> ops = {
            {308, {"&", "ands"}}, {309, {"^", "eors"}}, {310, {"<<", "lsls"}}, {311, {">>", "lsrs"}},
            {313, {"|", "orrs"}}, {314, {"*", "muls"}}, {315, {"&~", "bics"}}};
        const int d = low(), m = low(), x = chance(85) ? d : low();
        outside |= x != d;
        g.source = R(d) + "=" + R(x) + ops.at(row).first + R(m);
        g.armAsm = std::string(ops.at(row).second) + " " + r(d) + ", " +
                   (row == 314 ? (x == d ? r(m) + ", " + r(d) : r(x) + ", " + r(m))
                               : (x == d ? r(m) : r(x) + ", " + r(m)));
        break;
      }
      case 312: case 316: {
        const int d = low(), m = low();
        g.source = R(d) + (row == 312 ? "=-" : "=~") + R(m);
        g.armAsm = row == 312 ? "rsbs " + r(d) + ", " + r(m) + ", #0" : "mvns " + r(d) + ", " + r(m);
        break;
      }
      case 400: case 402: case 403: case 407: case 408: {
        static const std::map<int, std::pair<const char*, const char*>> fns = {
            {400, {"BIC", "bics"}}, {402, {"ASR", "asrs"}}, {403, {"ROR", "rors"}}, {407, {"ADC", "adcs"}},
            {408, {"SBC", "sbcs"}}};
        const int d = low(), m = low(), x = chance(85) ? d : low();
        outside |= x != d;
        g.source = R(d) + "=" + fns.at(row).first + "(" + R(x) + "," + R(m) + ")";
        g.armAsm = std::string(fns.at(row).second) + " " + r(d) + ", " + (x == d ? r(m) : r(x) + ", " + r(m));
        break;
      }
      case 401: {
        const int d = low(), m = low();
        const long long v = pick(1, 32, true);
        g.source = R(d) + "=ASR(" + R(m) + "," + num(v) + ")";
        g.armAsm = "asrs " + r(d) + ", " + r(m) + ", #" + std::to_string(v);
        break;
      }
      case 404: case 405: case 406: {
        const int d = low(), m = low();
        const char* f = row == 404 ? "REV" : row == 405 ? "REV16" : "REVSH";
        std::string lower = f;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        g.source = R(d) + "=" + f + "(" + R(m) + ")";
        g.armAsm = lower + " " + r(d) + ", " + r(m);
        break;
      }
      case 412: case 413: case 414: case 415: case 416: case 417: case 418: {
        static const std::map<int, std::pair<const char*, const char*>> ops = {
            {412, {"&=", "ands"}}, {413, {"^=", "eors"}}, {414, {"<<=", "lsls"}}, {415, {">>=", "lsrs"}},
            {416, {"|=", "orrs"}}, {417, {"*=", "muls"}}, {418, {"&=~", "bics"}}};
        const int d = low(), m = low();
        g.source = R(d) + ops.at(row).first + R(m);
        g.armAsm = std::string(ops.at(row).second) + " " + r(d) + ", " + r(m) + (row == 417 ? ", " + r(d) : "");
        break;
      }
      case 501: case 502: {
        const int n = low(), m = low();
        g.source = R(n) + (row == 501 ? "-" : "&") + R(m);
        g.armAsm = (row == 501 ? "cmp " : "tst ") + r(n) + ", " + r(m);
        break;
      }
      case 510: case 511: case 512: {
        // The distance counts instructions from the jump itself: n lands 2n bytes on.
        const long long n = row == 512 ? pick(-1022, 1025, true) : pick(-126, 129, true);
        const std::string keyword = row == 510 ? "IF 0 GOTO " : row == 511 ? "IF !0 GOTO " : "GOTO ";
        g.source = keyword + (n >= 0 && chance(30) ? "+" : "") + std::to_string(n);
        g.armAsm = std::string(row == 510 ? "beq" : row == 511 ? "bne" : "b") + " ." + (n >= 0 ? "+" : "-") +
                   std::to_string(2 * (n >= 0 ? n : -n));
        break;
      }
      case 513:
        g.source = "RET";
        g.armAsm = "bx lr";
        break;
      case 514: case 515: {
        const int m = high();
        outside |= m == 15;  // the program counter is no jump target
        g.source = (row == 514 ? "GOTO " : chance(50) ? "GOSUB " : "CALL ") + R(m);
        g.armAsm = (row == 514 ? "bx " : "blx ") + r(m);
        break;
      }
      case 600: case 601: {
        std::vector<std::string> items;
        std::vector<int> regs;
        for (int k = 0; k <= 8; ++k)
          if ((k < 8 && chance(35)) || (k == 8 && chance(10))) regs.push_back(k);
        outside |= !regs.empty() && regs.back() == 8;
        const bool link = chance(50) || regs.empty();
        for (int k : regs) items.push_back(R(k));
        if (link) items.push_back(row == 600 ? "LR" : "PC");
        std::shuffle(items.begin(), items.end(), rng);
        std::string list;
        for (const std::string& i : items) list += (list.empty() ? "" : ",") + i;
        g.source = (row == 600 ? "PUSH {" : "POP {") + list + "}";
        std::string arm;
        for (int k : regs) arm += (arm.empty() ? "" : ", ") + r(k);
        if (link) arm += std::string(arm.empty() ? "" : ", ") + (row == 600 ? "lr" : "pc");
        g.armAsm = (row == 600 ? "push {" : "pop {") + arm + "}";
        break;
      }
      case 602: case 603: case 604: {
        const int count = 1 + below(5);
        const int bytes = row == 602 ? 1 : row == 603 ? 2 : 4;
        const long long top = bytes == 4 ? 0xFFFFFFFFLL : (1LL << (8 * bytes)) - 1;
        std::string values, arm;
        for (int k = 0; k < count; ++k) {
          // Negative values down to the lowest the size holds, in two's complement; the sign
          // stands before the number in any of its notations.
          if (chance(30)) {
            const long long v = -1 - static_cast<long long>(rng() % static_cast<unsigned long long>((top + 1) / 2));
            values += std::string(k ? "," : "") + (chance(50) ? " -" : "-") + num(-v);
            arm += (k ? "," : "") + std::to_string(v);
            continue;
          }
          const long long v = pick(0, top, true);
          values += (k ? "," : "") + num(v);
          arm += (k ? "," : "") + std::to_string(v);
        }
        // Bytes fill whole words: an odd count gets a zero byte.
        if (row == 602 && count % 2) arm += ",0";
        g.source = (row == 602 ? "DATA " : row == 603 ? (chance(50) ? "DATA W " : "data w") : "DATA L ") + values;
        g.armAsm = (row == 602 ? ".byte " : row == 603 ? ".2byte " : ".4byte ") + arm;
        break;
      }
      case 700: g.source = "CPSID"; g.armAsm = "cpsid i"; break;
      case 701: g.source = "CPSIE"; g.armAsm = "cpsie i"; break;
      case 702: g.source = "WFI"; g.armAsm = "wfi"; break;
      case 703: g.source = "NOP"; g.armAsm = "lsls r0, r0, #0"; break;
      default: ADD_FAILURE() << "no generator for form " << row;
    }
    // Letter case and spaces mean nothing to the notation.
    if (chance(20)) for (char& c : g.source) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (chance(20) && g.source.size() > 1) g.source.insert(1 + below(static_cast<int>(g.source.size()) - 1), " ");
    g.valid = !outside;
    return g;
  }

private:
  std::mt19937 rng;
  bool outside = false;  // some operand of the line being made lies past its field
  int below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  // A field value: either edge, one past the top (or below the bottom), or any in between.
  long long pick(long long lo, long long hi, bool pastBottom) {
    switch (below(pastBottom ? 6 : 5)) {
      case 0: return lo;
      case 1: return hi;
      case 2: outside = true; return hi + 1;
      case 5: outside = true; return lo - 1;
      default: return lo + static_cast<long long>(rng() % static_cast<unsigned long long>(hi - lo + 1));
    }
  }
  int low() { return static_cast<int>(pick(0, 7, false)); }
  int high() { return static_cast<int>(pick(0, 15, false)); }
  std::string R(int k) { return (chance(30) ? "r" : "R") + std::to_string(k); }
  static std::string r(int k) { return "r" + std::to_string(k); }
  // A number in one of the notation's three ways; negative ones only in decimal.
  std::string num(long long v) {
    if (v < 0) return std::to_string(v);
    switch (below(3)) {
      case 0: {
        char buf[24];
        std::snprintf(buf, sizeof buf, chance(50) ? "#%llX" : "#%llx", v);
        return buf;
      }
      case 1: {
        std::string bits;
        for (long long x = v; x > 0; x >>= 1) bits.insert(bits.begin(), static_cast<char>('0' + (x & 1)));
        return "`" + (bits.empty() ? std::string("0") : bits);
      }
      default: return std::to_string(v);
    }
  }
  long long offset(int size) {
    if (size == 1) return pick(0, 31, true);
    switch (below(3)) {
      case 0: return size * pick(0, 31, true);
      case 1: outside = true; return size * below(32) + 1 + below(size - 1);  // not a multiple of the size
      default: return size * below(32);
    }
  }
  std::string byteMark() {
    static const char* marks[] = {"", "", "B", "b", " B"};
    return marks[below(5)];
  }
  std::string sizeMark(int size) {
    static const char* half[] = {"W", "w", "2", " W"};
    static const char* word[] = {"L", "l", "4", " L"};
    return (size == 2 ? half : word)[below(4)];
  }
  static std::string access(bool load, int size) {
    return std::string(load ? "ldr" : "str") + (size == 1 ? "b" : size == 2 ? "h" : "");
  }
};

// Random lines of all 75 forms against the Arm assembler: each line the assembler refuses gets
// an error, each line meant valid assembles without one, and each line both take gives the
// assembler's words. Then the valid lines again, as programs with labels and jumps to them.
TEST(HandAssembleOracle, RandomLinesOfEveryFormEqualTheArmAssembler) {
  LineGenerator gen(20240611);
  std::vector<Generated> cases;
  for (int round = 0; round < 40; ++round)
    for (const auto& row : HandAssembleModule::formRows()) cases.push_back(gen.make(row.code));
  QTemporaryDir dir;
  std::vector<std::string> snippets;
  for (const Generated& c : cases) snippets.push_back(c.armAsm);
  ArmResult arm;
  armAssemble(dir.path(), snippets, 32, arm);
  if (HasFatalFailure()) return;
  const std::set<std::size_t>& refused = arm.refused;

  std::vector<std::string> faults;
  std::map<int, int> judged;
  std::vector<std::pair<std::size_t, std::string>> byReading;  // case, its word
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Generated& c = cases[i];
    HandAssembleClass ha(c.source);
    const std::string what = "\"" + c.source + "\" / \"" + c.armAsm + "\"";
    if (ha.hac.size() != 1) {
      faults.push_back(what + ": not one line");
      continue;
    }
    const bool clean = ha.hac[0].ErrStr.empty();
    if (c.valid && !clean) faults.push_back(what + ": refused by ours: " + ha.hac[0].ErrStr);
    if (c.valid && refused.count(i)) faults.push_back(what + ": meant valid, refused by the Arm assembler");
    if (refused.count(i)) {
      if (clean) faults.push_back(what + ": refused by the Arm assembler, encoded without an error");
      else ++judged[c.row];
      continue;
    }
    if (!clean) continue;  // some forms the Arm assembler has an encoding for are not ours
    const std::vector<std::string> ours = hexWords(ha);
    if (!c.reads.empty()) {
      if (ours.size() == 1) byReading.push_back({i, ours[0]});
      else faults.push_back(what + ": not one word");
      continue;
    }
    if (ours != arm.words[i]) faults.push_back(what + ": ours " + joined(ours) + "theirs " + joined(arm.words[i]));
    else ++judged[c.row];
  }

  // The words the assembler writes another way: the disassembler reads what the line says.
  std::vector<std::string> words;
  for (const auto& [i, word] : byReading) words.push_back(word);
  std::vector<std::string> reads;
  disassemble(dir.path(), words, reads);
  if (HasFatalFailure()) return;
  for (std::size_t k = 0; k < byReading.size(); ++k) {
    const Generated& c = cases[byReading[k].first];
    if (reads[k] != c.reads)
      faults.push_back("\"" + c.source + "\": reads \"" + reads[k] + "\", not \"" + c.reads + "\"");
    else ++judged[c.row];
  }

  // Programs of ten valid lines each, with labels of both kinds before some lines and jumps of
  // the three kinds to them, forward and back, between the lines.
  std::vector<std::size_t> pool;
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (cases[i].valid && cases[i].reads.empty() && !refused.count(i)) pool.push_back(i);
  std::mt19937 rng(31);
  std::vector<std::string> programs, armPrograms;
  for (std::size_t from = 0; from + 10 <= pool.size(); from += 10) {
    const std::string prefix = "p" + std::to_string(programs.size()) + "_";
    std::vector<int> labelAt(10, -1);
    for (int k = 0; k < 3; ++k) labelAt[rng() % 10] = k;  // a place taken twice keeps one label
    std::vector<int> targets;
    for (int at = 0; at < 10; ++at)
      if (labelAt[at] >= 0) targets.push_back(labelAt[at]);
    // A label is "@name" on its line and in its jumps, or "name:" on its line and "name" in them.
    const bool at[3] = {rng() % 2 == 0, rng() % 2 == 0, rng() % 2 == 0};
    std::string source;
    std::vector<std::string> armLines;
    // Per instruction line: its place in armLines and its words; a jump written with a number
    // counts lines, so its word distance is known only once the program stands.
    std::vector<std::size_t> lineAt;
    std::vector<long long> wordsOf;
    std::vector<std::pair<std::size_t, long long>> numeric;
    for (int k = 0; k <= 10; ++k) {
      if (rng() % 3 == 0) {
        static const char* kinds[3][2] = {{"IF 0 GOTO ", "beq "}, {"IF !0 GOTO ", "bne "}, {"GOTO ", "b "}};
        const auto& kind = kinds[rng() % 3];
        const int target = targets[rng() % targets.size()];
        const std::string name = prefix + std::to_string(target);
        source += std::string(kind[0]) + (at[target] ? "@" : "") + name + "\n";
        lineAt.push_back(armLines.size());
        wordsOf.push_back(1);
        armLines.push_back(std::string(kind[1]) + name);
      }
      if (k == 10) break;
      if (labelAt[k] >= 0) {
        const std::string name = prefix + std::to_string(labelAt[k]);
        source += at[labelAt[k]] ? "@" + name + "\n" : name + ":\n";
        armLines.push_back(name + ":");
      }
      const Generated& c = cases[pool[from + k]];
      source += c.source + "\n";
      if (c.row >= 510 && c.row <= 512) {
        const std::size_t dot = c.armAsm.find(" .");
        numeric.push_back({lineAt.size(), std::stoll(c.armAsm.substr(dot + 2)) / 2});
      }
      lineAt.push_back(armLines.size());
      wordsOf.push_back(static_cast<long long>(arm.words[pool[from + k]].size()));
      armLines.push_back(c.armAsm);
    }
    std::vector<long long> position(wordsOf.size() + 1, 0);
    for (std::size_t i = 0; i < wordsOf.size(); ++i) position[i + 1] = position[i] + wordsOf[i];
    const long long last = static_cast<long long>(wordsOf.size());
    auto wordAt = [&](long long line) {  // past either end a line is one word
      return line < 0 ? line : line > last ? position.back() + line - last : position[static_cast<std::size_t>(line)];
    };
    for (const auto& [j, lines] : numeric) {
      const long long distance = wordAt(static_cast<long long>(j) + lines) - wordAt(static_cast<long long>(j));
      std::string& a = armLines[lineAt[j]];
      a = a.substr(0, a.find(" .")) + " ." + (distance >= 0 ? "+" : "-") + std::to_string(2 * std::llabs(distance));
    }
    std::string armText;
    for (const std::string& l : armLines) armText += l + "\n";
    programs.push_back(source);
    armPrograms.push_back(armText);
  }
  ArmResult armP;
  armAssemble(dir.path(), armPrograms, 1024, armP);
  if (HasFatalFailure()) return;
  int programsJudged = 0;
  for (std::size_t p = 0; p < programs.size(); ++p) {
    HandAssembleClass ha(programs[p]);
    bool clean = true;
    for (const HACodeClass& h : ha.hac) clean = clean && h.ErrStr.empty();
    const std::vector<std::string> ours = hexWords(ha);
    if (armP.refused.count(p) != !clean)
      faults.push_back("program " + std::to_string(p) +
                       (clean ? " refused by the Arm assembler only:\n" : " refused by ours only:\n") + programs[p] +
                       ha.err);
    else if (clean && ours != armP.words[p])
      faults.push_back("program " + std::to_string(p) + ":\n" + programs[p] + "ours " + joined(ours) + "\ntheirs " +
                       joined(armP.words[p]));
    else ++programsJudged;
  }

  std::string shown;
  for (std::size_t k = 0; k < faults.size() && k < 40; ++k) shown += faults[k] + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults in " << cases.size() << " lines and " << programs.size()
                              << " programs:\n" << shown;
  // Every form met the judge, so the generator cannot quietly stop making one.
  for (const auto& row : HandAssembleModule::formRows()) EXPECT_GT(judged[row.code], 0) << row.code;
  EXPECT_GT(programsJudged, 100);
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
  std::vector<std::string> words;
  for (const Case& c : cases) {
    HandAssembleClass ha(c.source);
    ASSERT_EQ(hexWords(ha), std::vector<std::string>{c.word}) << c.source;
    EXPECT_EQ(ha.hac[0].type == 306 || ha.hac[0].type == 307, true);
    words.push_back(c.word);
  }
  std::vector<std::string> reads;
  disassemble(dir.path(), words, reads);
  if (HasFatalFailure()) return;
  for (std::size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(reads[k], cases[k].reads) << cases[k].source;
}

// The samples that reckon an address in registers give the words the Arm assembler gives for
// the same instructions with the address reckoned by it: the LED port's address, and the call
// address of a subroutine taken from the program counter.
TEST(HandAssembleOracle, SamplesThatReckonAddressesEqualTheArmAssembler) {
  struct Case {
    int row;
    const char* armAsm;
  };
  const std::vector<Case> cases = {
      {9,
       ".equ port, 0x50013FFC\n"
       "movs r1, #(port >> 24)\nlsls r1, r1, #8\nadds r1, #((port >> 16) & 0xFF)\nlsls r1, r1, #8\n"
       "adds r1, #((port >> 8) & 0xFF)\nlsls r1, r1, #8\nadds r1, #(port & 0xFF)\n"
       "ldrb r3, [r1, #0]\nmovs r2, #1\nlsls r2, r2, #5\norrs r3, r2\ncmp r0, #0\nbne skip\neors r3, r2\n"
       "skip: strb r3, [r1, #0]\nmov r0, r3\nbx lr"},
      {10,
       "push {lr}\nmov r3, pc\nadds r3, #(sub1 + 1 - call)\ncall: blx r3\npop {pc}\n"
       "sub1: adds r0, #1\nbx lr"},
  };
  QTemporaryDir dir;
  std::vector<std::string> snippets;
  for (const Case& c : cases) snippets.push_back(c.armAsm);
  ArmResult arm;
  armAssemble(dir.path(), snippets, 256, arm);
  if (HasFatalFailure()) return;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(handasm::sampleCaptions()[cases[i].row].toStdString());
    HandAssembleClass ha(handasm::sampleText(cases[i].row).toStdString());
    EXPECT_EQ(ha.err.find("Line"), std::string::npos) << ha.err;
    ASSERT_EQ(arm.refused.count(i), 0u);
    EXPECT_EQ(hexWords(ha), arm.words[i]);
  }
}

// DATA places left empty: the Arm assembler takes each as 0 and warns, and so does the
// converter, which still makes its code.
TEST(HandAssembleOracle, EmptyDataPlacesAreZeroWithAWarningAsForTheArmAssembler) {
  struct Case {
    const char* source;
    const char* armAsm;  // an odd count of bytes ends in the zero the converter fills its word with
  };
  const std::vector<Case> cases = {
      {"DATA 1,,2", ".byte 1,,2,0"},   {"DATA ,1", ".byte ,1"},           {"DATA 1,", ".byte 1,"},
      {"DATA 1, ,2", ".byte 1, ,2,0"}, {"DATA 1,,", ".byte 1,,,0"},       {"data w 1,,2", ".2byte 1,,2"},
      {"DATA W ,#FFFF", ".2byte ,0xFFFF"}, {"DATA L ,5", ".4byte ,5"},     {"data l 1,", ".4byte 1,"},
      {"DATA 1,2", ".byte 1,2"},       {"DATA W 7", ".2byte 7"},          {"DATA L -1,2", ".4byte -1,2"},
  };
  QTemporaryDir dir;
  std::vector<std::string> snippets;
  for (const Case& c : cases) snippets.push_back(c.armAsm);
  ArmResult arm;
  armAssemble(dir.path(), snippets, 32, arm);
  if (HasFatalFailure()) return;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].source);
    ASSERT_EQ(arm.refused.count(i), 0u);
    HandAssembleClass ha(cases[i].source);
    ASSERT_EQ(ha.hac.size(), 1u);
    EXPECT_EQ(ha.hac[0].ErrStr, "");
    EXPECT_EQ(hexWords(ha), arm.words[i]);
    const bool warned = arm.warned.count(i) > 0;
    EXPECT_EQ(ha.err.find("Line1: Warning: ") != std::string::npos, warned) << ha.err;
  }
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
      {"PUSH {SP}", "1011010000000000", 1, 1, 5, 5, "SP is wrong parameter..."},
      {"RET", "0100011101110000", 3, 3, 5, 5, ""},
      {"GOSUB R3", "0100011110011000", 3, 3, 5, 5, ""},
      {"WFI", "1011111100110000", 2, 2, 5, 5, ""},
      {"NOP", "0000000000000000", 1, 1, 1, 2, ""},
      {"R0=300", "0010000000101100", 1, 1, 4, 5, "Number is out of range..."},
      {"R1=[R2+3]W", "1000100001010001", 2, 2, 5, 5, "Offset is not a multiple of 2..."},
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
      {"[R1+5]=7", "0111000101001000", 2, 2, 5, 5, "7 is wrong parameter..."},
      {"gosub @sub1", "0100011110000000", 3, 3, 5, 5, "@sub1 is wrong parameter..."},
      {"r1=[@dat]", "0111100000000001", 2, 2, 5, 5, "@dat is wrong parameter..."},
      {"R0=R0&5", "0100000000000000", 1, 1, 5, 5, "5 is wrong parameter..."},
      {"R0=R1<<R9X", "0100000010000000", 1, 1, 5, 5, "Is not correct register number...\n  R9X is wrong parameter..."},
      {"R0=#XYZ", "0010000000000000", 1, 1, 4, 5, "#XYZ is wrong parameter..."},
      {"R0=R1+99999999999999999999999", "0001110111001000", 1, 1, 4, 5, "Number is out of range..."},
      {"GOTO (ABC)", "1110000000000000", 3, 3, 5, 5, "ABC is wrong parameter..."},
      // The report names the operand as written, with the sign or complement before it.
      {"R3=-1", "0100001001000011", 1, 1, 5, 5, "-1 is wrong parameter..."},
      {"R3 = - 1", "0100001001000011", 1, 1, 5, 5, "-1 is wrong parameter..."},
      {"R3=~X", "0100001111000011", 1, 1, 5, 5, "~X is wrong parameter..."},
      {"R0=R1-X", "0001111000001000", 1, 1, 4, 5, "X is wrong parameter..."},
      // ... in its own letters.
      {"r3=-x", "0100001001000011", 1, 1, 5, 5, "-x is wrong parameter..."},
      {"r0=r1<<r9x", "0100000010000000", 1, 1, 5, 5, "Is not correct register number...\n  r9x is wrong parameter..."},
      {"r0=r0&0x5", "0100000000000000", 1, 1, 5, 5, "0x5 is wrong parameter..."},
      {"r0=#xyz", "0010000000000000", 1, 1, 4, 5, "#xyz is wrong parameter..."},
      {"goto (abc)", "1110000000000000", 3, 3, 5, 5, "abc is wrong parameter..."},
      {"push {r1,sp}", "1011010000000010", 2, 2, 5, 5, "sp is wrong parameter..."},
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

// Lines that once gave wrong code without a word: each now gives the word the Arm assembler
// gives for what the line says, or an error and no silent guess.
TEST(HandAssembleLine, OperandsThumbCannotTakeAreRefusedNotGuessed) {
  struct Case {
    const char* source;
    std::vector<std::string> words;  // none: the line has no code
    const char* err;
  };
  const std::vector<Case> cases = {
      // Thumb adds a base and an offset; no other operator stands between them.
      {"R0=[R1-4]", {}, "Syntax error..."},
      {"[R1-R2]=R0", {}, "Syntax error..."},
      {"R0=[R1-R2]W", {}, "Syntax error..."},
      {"R0=[R1*4]", {}, "Syntax error..."},
      {"[R1|4]L=R0", {}, "Syntax error..."},
      {"R0=[R1+R2+4]", {}, "Syntax error..."},
      {"[R1+4]=R0+1", {}, "Syntax error..."},
      {"R0=[R1+4]W2", {}, "Syntax error..."},
      {"R0=[R1+4]", {"7908"}, ""},
      {"[R1 + R2] = R0", {"5488"}, ""},
      // LSR and ASR shift by 1 to 32; by 0 the value is only moved, as the Arm assembler writes it.
      {"R0=R1>>0", {"0008"}, ""},
      {"R0=ASR(R1,0)", {"0008"}, ""},
      {"R5=R3>>#0", {"001D"}, ""},
      {"R0=R1>>32", {"0808"}, ""},
      {"R0=ASR(R1,32)", {"1008"}, ""},
      {"R0=R1>>31", {"0FC8"}, ""},
      {"R0=R1>>33", {"0848"}, "Number is out of range..."},
      {"R0=ASR(R1,33)", {"1048"}, "Number is out of range..."},
      {"R0=R1<<0", {"0008"}, ""},
      {"R0=R1<<31", {"07C8"}, ""},
      {"R0=R1<<32", {"0008"}, "Number is out of range..."},
      // Halfword and word offsets are multiples of their size.
      {"R0=[R1+3]W", {"8848"}, "Offset is not a multiple of 2..."},
      {"[R2+125]L=R0", {"67D0"}, "Offset is not a multiple of 4..."},
      {"[R3+63]W=R4", {"87DC"}, "Offset is not a multiple of 2..."},
      {"R0=[R1+#7E]L", {"6FC8"}, "Offset is not a multiple of 4..."},
      {"R0=[R1+62]W", {"8FC8"}, ""},
      {"[R2+124]L=R0", {"67D0"}, ""},
      {"R0=[R1+65]W", {"8808"}, "Offset is not a multiple of 2...\n  Number is out of range..."},
      // The byte mark stands where the others do, before "=" in a store.
      {"[R1+5]B=R0", {"7148"}, ""},
      {"[R1]B=R2", {"700A"}, ""},
      {"[R1+R2]B=R3", {"548B"}, ""},
      {"[r1+r2] b = r3", {"548B"}, ""},
      {"R0=[R1+5]B", {"7948"}, ""},
      {"R0=[R1]B", {"7808"}, ""},
      {"R3=[R1+R2]B", {"5C8B"}, ""},
      // The program counter is no jump or call target.
      {"GOSUB R15", {"47F8"}, "R15 is the program counter: no jump or call target..."},
      {"CALL R15", {"47F8"}, "R15 is the program counter: no jump or call target..."},
      {"GOTO R15", {"4778"}, "R15 is the program counter: no jump or call target..."},
      {"GOTO R16", {"4700"}, "Number is out of range..."},
      {"GOSUB R14", {"47F0"}, ""},
      {"GOTO R13", {"4768"}, ""},
  };
  for (const Case& c : cases) {
    HandAssembleClass ha(c.source);
    ASSERT_EQ(ha.hac.size(), 1u) << c.source;
    EXPECT_EQ(hexWords(ha), c.words) << c.source;
    EXPECT_EQ(ha.hac[0].ErrStr, c.err) << c.source;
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
            "Line8: Register number is out of range...\n  SP is wrong parameter...\n");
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

// The board's "#" notation, as the loaders and the memory warnings write numbers: a negative
// number is its magnitude's digits behind a "-", the most negative one included.
TEST(HandAssembleNumbers, HexUpperWritesTheBoardsNotation) {
  struct Case {
    const char* name;
    long long value;
    const char* text;
  } const cases[] = {
      {"zero", 0, "0"},
      {"no leading zeros", 0x700, "700"},
      {"upper case", 0xABCDEF, "ABCDEF"},
      {"largest", LLONG_MAX, "7FFFFFFFFFFFFFFF"},
      {"negative", -0x1F, "-1F"},
      {"most negative", LLONG_MIN, "-8000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(handasm::hexUpper(c.value), c.text);
  }
}

}  // namespace
