// The hand assembler: the family's register notation (R1=R1+R0, IF !0 GOTO @LOOP, PUSH {LR,R4})
// turned into 16-bit Thumb words, with cycle and size counts per line and a report of totals
// and faulty lines. Plain C++: no Qt, nothing kept between two assemblies but the form tables,
// which every assembly rebuilds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace HandAssembleModule {

constexpr int kGroups = 8;
constexpr int kIndexes = 21;
template <typename T>
using Table = std::array<std::array<T, kIndexes>, kGroups>;

// Cell (g, i) belongs to form code 100*g + i.
inline Table<std::string> gHAType;  // fixed opcode bits, most significant first
inline Table<int> gHAPara1;         // token filling the first operand field; -1 none
inline Table<int> gHAPara2;
inline Table<int> gHAPara3;
inline Table<int> gHACycleA;  // branch not taken / no write to the program counter
inline Table<int> gHACycleB;  // branch taken / program counter written

// One row of the form table, as the tables are filled from it.
struct FormRow {
  int code;
  const char* opcode;
  int para1, para2, para3;
};
// The 75 forms, in code order.
const std::vector<FormRow>& formRows();

// Builds all six tables afresh; running it again gives the same tables.
void InitHA();

}  // namespace HandAssembleModule

// One instruction line.
class HACodeClass {
public:
  int cycleA = 0;
  int cycleB = 0;
  std::vector<std::string> datacode;  // DATA bytes, eight "0"/"1" each
  int DigiDec = 0;
  int DigiHex = 0;
  std::string ErrStr;
  // What the line does that its text may not mean (an empty DATA place taken as 0); the line
  // still gives its code.
  std::string WarnStr;
  std::string JumpToName;
  std::string label;
  int linenum = 0;
  std::string machineCode;  // sixteen "0"/"1", most significant first; empty: no code
  std::string orgdata;
  std::vector<std::string> param;
  int type = 0;
  int typeA = 0;
  int typeB = 0;

  HACodeClass(const std::string& code, const std::string& whole, int lineNumber,
              const std::string& lineLabel);

  void ArrangeJump(int token);
  std::string ChangeBin(int token, int divisor);
  std::string ChangeBin16(int token, int part);
  void CheckType();
  std::string FillZero(const std::string& digits, int count, long long min, long long max);
  std::string FillZero8(long long value);
  bool IsReg(int token) const;
  void MakeMachineCode();
  bool paramIs(int token, const std::string& text) const;
  void SetErr(const std::string& text);
  int TypeNumRange(const std::string& numberToken, int operation) const;

  bool isJump() const { return type == 510 || type == 511 || type == 512; }
  bool isData() const { return type >= 602 && type <= 604; }
  // The 16-bit words this line puts into the listing: none for a line without code, the data
  // bytes paired low byte first for a DATA line, else its machineCode.
  std::vector<std::string> words() const;

private:
  // The form of a store (true) or load line, 0 when its tokens are not one.
  int memoryForm(bool store);
  void encode(const std::string& code);
  void encodePushPop();
  void encodeData(const std::string& code);
  std::string field(int token, int width, bool registerField, int divisor);
  // The operand of a token as the line wrote it: in its own letters, with the sign or complement
  // that the tokeniser split off in front of it ("r3=-x" names "-x").
  std::string written(int token) const;

  std::string source;  // the code as written, blanks removed: what written() reads
};

// One assembly of a whole source text, done in the constructor.
class HandAssembleClass {
public:
  int cycleA = 0;
  int cycleB = 0;
  int DigiDec = 0;
  int DigiHex = 0;
  std::string err;
  std::vector<HACodeClass> hac;
  std::string res;

  explicit HandAssembleClass(const std::string& source);

  // The listing's words in order, each with the index in hac of the line that made it.
  struct Word {
    std::string bits;
    int element = 0;
  };
  std::vector<Word> words() const;
};

namespace handasm {
// Number readers shared by the assembler's fields: nullopt-like false for a malformed text.
// Values saturate at the 64-bit limits.
bool readDecimal(const std::string& text, long long& value);  // optional sign, digits
bool readBase(const std::string& digits, int base, long long& value);
// Upper-case hexadecimal digits without leading zeros, as the board writes a number after "#";
// a negative value gets a "-" in front.
std::string hexUpper(long long value);
}  // namespace handasm
