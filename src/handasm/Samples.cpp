/*
 * Holds the converter's built-in sample sources as constant UTF-16 texts and hands them out by
 * menu row. Captions and texts live in two separate lists joined only by position: the row picked
 * from the captions is the index into the text table. Nothing checks that the two agree, so a
 * sample added, removed or moved in one list needs the same change at the same place in the other.
 * Apart from the caption list, which is built once, no state is kept between calls.
 */
#include "handasm/Samples.h"

namespace handasm {

namespace {

// The article addresses are placeholders of the family's site. Offsets count bytes: the PEEK,
// POKE sample's value sits in the array's [2] and [3], four bytes past the address in [0] and [1].
const char16_t* const kTexts[] = {
    u"#include <stdint.h>\n\nint16_t usr_sample(int16_t val, void *mem)\n{\n  return -2 * val;\n}\n",
    u"'Ultra high-speed rendering by direct memory access in machine language!\n"
    u"\u2018https://orvane.example.org/articles/direct-memory\n"
    u"R3=9\nR3=R3<<8\n[R1+R3]=R3\nR3=R3+1\nR2=R3>>8\nR2-10\nIF !0 GOTO -4\nRET",
    u"'Let the LED shine\n\u2018https://orvane.example.org/articles/led\n"
    u"R3=#50\nR3=R3<<8\nR3=R3+1\nR3=R3<<8\nR3=R3<<8\nR3=R3+`00111100\n[R3]=R0\nRET",
    u"'Quick calculation with hand assembly!\n\u2018https://orvane.example.org/articles/quick-calc\n"
    u"R1=0\nR1=R1+R0\nR0=R0-1\nIF !0 GOTO -2 'If the calculation result is not 0, jump two before\nR0=R1\nRET",
    u"'Enjoying multibyte memory access and stacking\n\u2018https://orvane.example.org/articles/multibyte\n"
    u"R0=8\nR0=R0<<8\nR0=R0+204\n"
    u"R0=R1+R0 'Calculate the real address position of variable A in virtual memory # 800 + 204\n"
    u"R2=[R0+0]2 'set the 16 bit number of variable A into R2\n"
    u"R3=[R0+2]2 'set the number of 16 bits of variable B into R3\n"
    u"R2=R2+R3\n[R0+4]2=R2 'set R2 into variable C\nRET",
    u"\u2018https://orvane.example.org/articles/big-screen\n'BIG SCREEN PROGRAM\n"
    u"'R0:param, address of 12 characters\n'R1:virtual memory offset(RAM)\n'R2:virtual memory offset(ROM)\n"
    u"\tPUSH {LR,R4,R5,R6,R7}\n\tR12=R2 'font offset\n\tR7=R1+R0 'the 12 characters\n"
    u"\tR3=9\n\tR3=R3<<8\n\tR1=R1+R3 'the screen at #900\n\tR6=0\n"
    u"@LOOP0\n\tR2=R12\n\tR3=[R7+R6]\n\tR3=R3<<3\n\tR2=R2+R3 'the glyph of the character\n\tR4=0\n"
    u"@LOOP1\n\tR3=[R2+R4]\n\tR5=#80\n"
    u"@LOOP2\n\tR0=R3\n\tR0&=R5\n\tIF 0 GOTO @ELSE1\n\tR0=1\n"
    u"@ELSE1\n\t[R1]=R0\n\tR1=R1+1\n\tR5=R5>>1\n\tIF !0 GOTO @LOOP2\n"
    u"\tR1=R1+24 'the same column of the next screen row\n\tR4=R4+1\n\tR4-8\n\tIF !0 GOTO @LOOP1\n"
    u"\tR1=R1-24\n\tR0=R6\n\tR3=3\n\tR0&=R3\n\tR0-3\n\tIF 0 GOTO @ELSE2\n\tR1=R1-224\n"
    u"@ELSE2\n\tR6=R6+1\n\tR6-12\n\tIF !0 GOTO @LOOP0\n\tR2=R12\n"
    u"@END\n\tPOP {PC,R4,R5,R6,R7}\n'?USR(#700,\"ORVANEKILTWK\"):WAIT120\n",
    u"\u2019Loop\n'https://orvane.example.org/articles/loop\nR1=0\n@LOOP\nR1=R1+R0\nR0-=1\nIF !0 GOTO @LOOP\n"
    u"'If the calculation result is not 0, jump two before\nR0=R1\nRET",
    u"\u2019PEEK, POKE\n'LET [0],AdrLow,AdrHigh:USR(#700,0):L=[2]:H=[3]\n@peek\nr0=8\nr0=r0<<#8\nr1=r1+r0\n"
    u"r0=[r1+#0] L\nr0=[r0+#0] L\n[r1+4]L=r0\nret\n\n'[2]=L:[3]=H:LET [0],AdrLow,AdrHigh:USR(#70E,0)\n@poke\n"
    u"r0=8\nr0=r0<<#8\nr1=r1+r0\nr0=[r1+4] L\nr1=[r1+0] L\n[r1+0]L=r0\nret",
    u"\u2019BYTE, WORD, LONG\nR2=#80\nR2=R2<<4\nR1=R1+R2\nR0=[R1+R0] W\n'R0=[R1+R0] B\n'R0=[R1+R0] L\nRET\n"
    u"'[1]=100\n'?usr(#700,1*2)",
    u"\u2019LED\n'R0 not 0 sets bit 5 of the LED's port, R0=0 clears it\n@led\n"
    u"'The port's address #50013FFC, built a byte at a time\nr1=#50\nr1=r1<<8\nr1+=1\nr1=r1<<8\nr1+=#3F\n"
    u"r1=r1<<8\nr1+=#FC\nr3=[r1+0]\nr2=1\nr2=r2<<5\nr3|=r2\nr0-0\nif !0 goto @skip\nr3^=r2\n@skip\n"
    u"[r1+0]=r3\nr0=r3\nret",
    u"\u2019GOSUB\n'Save the link register (return address) to the stack\npush {LR}\n"
    u"'Gosub calls the address in a register. R15 reads as the address of the line after next\n"
    u"'(gosub r3); @sub1 stands 4 bytes past it, and a call to Thumb code adds 1\nr3=r15\nr3+=5\ngosub r3\n"
    u"'With gosub I will return instead of ret\npop {PC}\n\n"
    u"@sub1\nr0+=1\nret",
    u"'RET\n\n' ret = goto r14\n@ret1\nret\n\n@ret2\ngoto r14\n\n@ret3\npush {LR}\npop {PC}\n",
};

}  // namespace

// Callers share one read-only list by reference, and it stays valid until the program's static
// objects are destroyed. Captions are not unique: rows 2 and 9 both read "LED" but have different
// texts, so a sample must be looked up by its row, never by its caption.
const QStringList& sampleCaptions() {
  // A function-local static is built on the first call rather than at program start, and later
  // calls return the same list.
  static const QStringList captions = {"C language sample", "Memory access", "LED", "GOTO Jump",
                                       "Memory and Stack", "BIG SCREEN PROGRAM", "Loop", "PEEK, POKE",
                                       "BYTE, WORD, LONG", "LED", "GOSUB", "RETRUN"};
  return captions;
}

// Any int may be passed, including the -1 that Qt widgets commonly give for no selection.
QString sampleText(int row) {
  // The bound comes from the text table, not from the captions: with twelve texts, row 11 is the
  // last one served and row 12 gives an empty string. The cast keeps the comparison between signed
  // ints.
  if (row < 0 || row >= static_cast<int>(std::size(kTexts))) return {};
  // No length is passed, so fromUtf16 reads up to the literal's terminating zero; a zero character
  // inside a sample would cut it short there. The result is the caller's own copy.
  return QString::fromUtf16(kTexts[row]);
}

}  // namespace handasm
