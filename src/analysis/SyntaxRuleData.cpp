// Data file (long lines on purpose): the colouring rules of the classic, script and tile-board
// dialects. Duplicates and the order of alternatives are kept as they are: an alternation takes
// the first alternative that matches, so "WAITMS" ahead of "WAIT" makes the whole word one match,
// and a longer word that begins with a shorter one always stands before it (CHR$ before CH).
// A comment begins only outside quotes and labels: the comment rules skip whole strings and
// labels from the line's start and paint from the first comment sign after them, so "it's"
// stays a string and @REMAIN a label (its name ends at a blank, a colon or an apostrophe, as the
// board reads it; taken whole, so no REM within it is tried). The script
// dialect writes its names whole, so its word rules take whole words only (else is no "ls").
// The script rule of "function" and "return" ends at "return": a closing brace after it would
// colour "return" only where a brace follows.
#include "analysis/SyntaxRuleData.h"

#include <iterator>

namespace RegModule::RuleData {
namespace {

// clang-format off
constexpr const char* kOrvContext = R"re(IF|THEN|ELSE|ELIF|FOR|TO|STEP|NEXT|GOTO|GOSUB|GSB|RETURN|RTN|CONT|END|FILE|FILES|FREE|INKEY|INPUT|LANG|LET|LINE|LOCATE|LC|PRINT|\?|RESET|SCROLL|SLEEP|TICK|WAIT|BPS|I2CR|I2CW|UART|HELP|LIST|LOAD|LRUN|NEW|RENUM|RUN|SAVE|STOP|PEEK|POKE|USR|VER|VIDEO|VPEEK|SCR|BEEP|PLAY|SOUND|TEMPO|ABS|ASC|BIN\$|CHR\$|DEC\$|HEX\$|RND|SRND|SIN|COS|SWITCH|BTN|ANA|IN|LED|OUT|PWM|CLK|CLP|CLS|CLV|CLT|CLO|CLEAR|OK|UP|DOWN|LEFT|RIGHT|SPACE|AND|OR|NOT|MOD|POS|DRAW|POINT|pouse|showNumber|showString|clearScreen|showLeds|showIcon|showArrow|accel_X|accel_Y|accel_Z|accel_Strength|lightLevel|compassHeading|temperature|rot_pitch|rot_roll|mag_x|mag_y|mag_z|mag_Strength|runningTimeMicros|runningTime|calibrateCompass|buttonAIsPressed|buttonBIsPressed|buttonABIsPressed|IsBtnAB|IsBtnA|IsBtnB|Unplot|Toggle|PlotBrightness|Brightness|StopAnimation|PlotBarGraph|SetBrightness|Plot|ledUnplot|ledToggle|ledPoint|ledPlotBrightness|ledBrightness|ledStopAnimation|ledPlotBarGraph|ledSetBrightness|ledEnable|ledDisable|ledPlot|radioSendNumber|radioSendValue|radioSendString|radioSetGroup|radioSetTransmitPower|radioSetTransmitSerialNumberTrue|radioSetTransmitSerialNumberFalse|radioWriteReceivedPacketToSerial|receivedNumber|receivedString|rcvdNum|rcvdStr|serialRedirect|serialWriteLine|serialWriteNumber|serialWriteValue|serialWriteString|serialReadLine|serialReadUntilNewLine|serialReadUntilComma|serialReadUntilDollar|serialReadUntilColon|serialReadUntilHash|serialReadString|serialReadBuffer|serialWriteBuffer|RingTone|Rest|PlayTone|BeginMelody|SetTempo|ChangeTempoBy|musicRingTone|musicRest|musicPlayTone|musicBeginMelody|musicSetTempo|musicChangeTempoBy|Map|AnalogPitch|SetPullup|SetPullDown|SetPullNone|pinsMap|pinsAnalogPitch|pinsSetPullup|pinsSetPullDown|pinsSetPullNone|DigitalWrite|DigitalRead|AnalogWrite|AnalogRead|AnalogSetPeriod|ServoWrite|ServoSetPulse|pinsDigitalWritePin|pinsDigitalReadPin|pinsAnalogWritePin|pinsAnalogReadPin|pinsAnalogSetPeriod|pinsServoWritePin|pinsServoSetPulse|GameOver|AddScore|SetScore|StartCountdown|gameGameOver|gameAddScore|gameSetScore|gameStartCountdown|gamePause|gameResume|WS.LED|IoT.IN|IoT.OUT|COPY|LEN|STR\$|:|;|,|\s)re";
// Row 7 of kFenRules splices this list into a lookbehind, so the entries say what may stand before
// a negative number. PCRE must know how far each alternative reaches back: an entry with an
// open-ended repeat such as \s* would not compile, and markBytes throws on such a rule. An entry
// must not bring its own capturing group either, since that would become group 1, the part that
// gets painted. Because \s is an entry, "a -5" yields the single number -5, while "a-5" keeps the
// minus as an operator followed by 5.
constexpr const char* kFenContext = R"re(log|led|btn|gpin|out|cls|lc|sleep|inkey|rnd|chr|sin8|tick|ana|scr|pwm|pwmt|scroll|video|setTout|setTout|setKprs|setBprs|input|bps|uart|i2cw|i2cr|exit|lrun|env|mem|ver|main|lash|ms|ls|vi|echo|cat|:|;|,|\s)re";
// Rows 4, 5 and 11 of kTovRules use this list: behind a one-letter variable, after one, and behind
// a negative number. It therefore has to work both inside a lookbehind and as an ordinary group,
// which rules out open-ended repeats and capturing groups. In row 5 the list becomes group 2,
// which is matched but not painted, so in "A THEN" only A is marked as a variable by that row.
constexpr const char* kTovContext = R"re(IF|THEN|GOTO|END|LOCATE|LC|PRINT|\?|TICK|WAITMS|WAIT|LRUN|VPEEK|SCR|BEEP|RND|BTN|ANA|IN|LED|OUTP|OUT|PWM|CLS|CLT|UP|DOWN|LEFT|RIGHT|SPACE|MOD|AccelX|AccelY|AccelZ|Accel|MagnetX|MagnetY|MagnetZ|Magnet|TEMP|RadioT|RadioR|Channel|CH|DRAW|:|;|,|\s)re";

// Row order decides the result, because later marks replace earlier ones. In "10 LET A=-5" row 1
// marks 10 as DEC and row 2 turns it into LINE; row 4 marks the L after the blank as VAR until row
// 20 repaints LET; row 10 marks the minus as OPCODE until row 13 makes -5 one number. Brackets,
// strings and remarks come last so that they cover keywords and digits inside them. For row 2 the
// tokeniser uses the type but not the pattern: markLineNumbers finds the number itself. Labels
// carry type DEC, and closeToken renames them LABEL by their @.
constexpr RuleRow kOrvRules[] = {
    {R"re([0-9]\d*)re", Ctx::None, "", kTokDEC, Paint::Setting, 0, 0, 0},  // 1
    {R"re(^[1-9]\d*\s)re", Ctx::None, "", kTokLINE, Paint::Setting, 0, 0, 0},  // 2
    {R"re((?<=[^A-Z#])\s*([A-Z])\s*([^A-Z]))re", Ctx::None, "", kTokVAR, Paint::Setting, 0, 0, 1},  // 3
    {R"re((?<=)re", Ctx::Orv, R"re()\s*([A-Z]))re", kTokVAR, Paint::Setting, 0, 0, 1},  // 4
    {R"re((?<=[^A-Z#])\s*([A-Z])\s*()re", Ctx::Orv, R"re())re", kTokVAR, Paint::Setting, 0, 0, 1},  // 5
    {R"re(([A-Z][A-Z])\s*(?=\=))re", Ctx::None, "", kTokVAR, Paint::Setting, 0, 0, 0},  // 6
    {R"re(#[0-9A-F]*)re", Ctx::None, "", kTokHEX, Paint::Setting, 0, 0, 0},  // 7
    {R"re(`[01]*)re", Ctx::None, "", kTokBIN, Paint::Setting, 0, 0, 0},  // 8
    {R"re(AND|OR|NOT|MOD)re", Ctx::None, "", kTokOPCODE, Paint::Setting, 0, 0, 0},  // 9
    {R"re([\=\+\-\*\/\%\^\&\~\|\<\>\!\(\)])re", Ctx::None, "", kTokOPCODE, Paint::Setting, 0, 0, 0},  // 10
    {R"re((?<=)re", Ctx::Orv, R"re()\s*(\-[0-9]\d*))re", kTokDEC, Paint::Setting, 0, 0, 1},  // 11
    {R"re((?<=AND|OR|NOT|MOD)\s*(\-[0-9]\d*))re", Ctx::None, "", kTokDEC, Paint::Setting, 0, 0, 1},  // 12
    {R"re((?<=[\=\+\,\*\/\%\^\&\~\!])\s*(\-[0-9]\d*))re", Ctx::None, "", kTokDEC, Paint::Setting, 0, 0, 1},  // 13
    {R"re((?<=GOTO|GOSUB|GSB)\s*(@\w+))re", Ctx::None, "", kTokDEC, Paint::Setting, 0, 0, 1},  // 14
    {R"re(IF|THEN|ELSE|ELIF)re", Ctx::None, "", kTokCOMP, Paint::Setting, 0, 0, 0},  // 15
    {R"re(FOR|TO|STEP|NEXT)re", Ctx::None, "", kTokLOOP, Paint::Setting, 0, 0, 0},  // 16
    {R"re(GO\s*TO|GO\s*SUB|GSB|RETURN|RTN)re", Ctx::None, "", kTokJUMP, Paint::Setting, 0, 0, 0},  // 17
    {R"re(IN)re", Ctx::None, "", kTokCMD, Paint::Fixed, 0x000000, 0xFFFFFF, 0},  // 18
    {R"re(FILES)re", Ctx::None, "", kTokCMD, Paint::Fixed, 0x000000, 0xFFFFFF, 0},  // 19
    {R"re(UP|DOWN|LEFT|RIGHT|SPACE|BTN|ANA|LED|OUT|PWM|CONT|END|FILE|FREE|INKEY|INPUT|LANG|LET|LINE|LOCATE|LC|PRINT|\?|RESET|SCROLL|SLEEP|TICK|WAIT|BPS|I2CR|I2CW|UART|HELP|LIST|LOAD|LRUN|NEW|RENUM|RUN|SAVE|STOP|PEEK|POKE|USR|VER|VIDEO|VPEEK|SCR|BEEP|PLAY|SOUND|TEMPO|ABS|ASC|BIN\$|CHR\$|DEC\$|HEX\$|RND|SRND|COPY|LEN|STR\$|POS|DRAW|POINT|SIN|COS|OK|SWITCH|WS.LED|IoT.IN|IoT.OUT|CLK|CLP|CLS|CLV|CLT|CLO|CLEAR)re", Ctx::None, "", kTokCMD, Paint::Fixed, 0x0F0F0F, 0xF0F0F0, 0},  // 20
    {R"re(pouse|showNumber|showString|clearScreen|showLeds|showIcon|showArrow|accel_X|accel_Y|accel_Z|accel_Strength|lightLevel|compassHeading|temperature|rot_pitch|rot_roll|mag_x|mag_y|mag_z|mag_Strength|runningTimeMicros|runningTime|calibrateCompass|buttonAIsPressed|buttonBIsPressed|buttonABIsPressed|IsBtnAB|IsBtnA|IsBtnB|Unplot|Toggle|PlotBrightness|Brightness|StopAnimation|PlotBarGraph|SetBrightness|Plot|Point|ledUnplot|ledToggle|ledPoint|ledPlotBrightness|ledBrightness|ledStopAnimation|ledPlotBarGraph|ledSetBrightness|ledEnable|ledDisable|ledPlot|radioSendNumber|radioSendValue|radioSendString|radioSetGroup|radioSetTransmitPower|radioSetTransmitSerialNumberTrue|radioSetTransmitSerialNumberFalse|radioWriteReceivedPacketToSerial|receivedNumber|receivedString|rcvdNum|rcvdStr|serialRedirect|serialWriteLine|serialWriteNumber|serialWriteValue|serialWriteString|serialReadLine|serialReadUntilNewLine|serialReadUntilComma|serialReadUntilDollar|serialReadUntilColon|serialReadUntilHash|serialReadString|serialReadBuffer|serialWriteBuffer|RingTone|Rest|PlayTone|BeginMelody|SetTempo|ChangeTempoBy|musicRingTone|musicRest|musicPlayTone|musicBeginMelody|musicSetTempo|musicChangeTempoBy|GameOver|AddScore|SetScore|StartCountdown|gameGameOver|gameAddScore|gameSetScore|gameStartCountdown|gamePause|gameResume|DigitalWrite|DigitalRead|AnalogWrite|AnalogRead|AnalogSetPeriod|ServoWrite|ServoSetPulse|pinsDigitalWritePin|pinsDigitalReadPin|pinsAnalogWritePin|pinsAnalogReadPin|pinsAnalogSetPeriod|pinsServoWritePin|pinsServoSetPulse|Map|AnalogPitch|SetPullup|SetPullDown|SetPullNone|pinsMap|pinsAnalogPitch|pinsSetPullup|pinsSetPullDown|pinsSetPullNone)re", Ctx::None, "", kTokMBit, Paint::Fixed, 0xCD6906, 0xCD6906, 0},  // 21
    {R"re(:|;|,)re", Ctx::None, "", kTokDELIM, Paint::Fixed, 0x050505, 0xFAFAFA, 0},  // 22
    {R"re(\s)re", Ctx::None, "", kTokEOL, Paint::Fixed, 0x000000, 0xFFFFFF, 0},  // 23
    {R"re(\[.+?\])re", Ctx::None, "", kTokARRAY, Paint::Setting, 0, 0, 0},  // 24
    {R"re(@\w+)re", Ctx::None, "", kTokDEC, Paint::Setting, 0, 0, 0},  // 25
    {R"re(".*?("|$))re", Ctx::None, "", kTokSTRING, Paint::Setting, 0, 0, 0},  // 26
    {R"re(^(?:[^"\n@]|"[^"\n]*"|@[^ :'"\n]*+)*?(('|REM).*)$)re", Ctx::None, "", kTokREM, Paint::Setting, 0, 0, 1},  // 27
};

// As in the classic table, broad rows come before the ones that correct them. For "0x1F" row 1
// marks 0 and 1 as separate decimals, then row 3 covers all four characters as one HEX token. For
// ">=" row 4 gives two operators with alternating marks, and row 5 joins them under one mark so
// that cutTokens sees a single token. The remark row must stay last: it repaints the slashes that
// row 4 took for operators and any quoted text behind them. There is no LINE row, so the tokeniser
// does not look for line numbers in this dialect.
constexpr RuleRow kFenRules[] = {
    {R"re([0-9]\d*)re", Ctx::None, "", kTokDEC, Paint::Setting, 0, 0, 0},  // 1
    {R"re(\b(?:var|multiple|Array)\b)re", Ctx::None, "", kTokVAR, Paint::Setting, 0, 0, 0},  // 2
    {R"re(0x[0-9A-F]*)re", Ctx::None, "", kTokHEX, Paint::Setting, 0, 0, 0},  // 3
    {R"re([\=\+\-\*\/\%\^\&\~\|\<\>\!])re", Ctx::None, "", kTokOPCODE, Paint::Setting, 0, 0, 0},  // 4
    {R"re(\>\>|\<\<|\<\=|\>\=|\<\>|\!\=)re", Ctx::None, "", kTokOPCODE, Paint::Setting, 0, 0, 0},  // 5
    {R"re(\b(?:new|this)\b)re", Ctx::None, "", kTokOPCODE, Paint::Setting, 0, 0, 0},  // 6
    {R"re((?<=)re", Ctx::Fen, R"re()\s*(\-[0-9]\d*))re", kTokDEC, Paint::Setting, 0, 0, 1},  // 7
    {R"re((?<=[\=\+\,\*\/\%\^\&\~\!])\s*(\-[0-9]\d*))re", Ctx::None, "", kTokDEC, Paint::Setting, 0, 0, 1},  // 8
    {R"re(\b(?:if|else)\b)re", Ctx::None, "", kTokCOMP, Paint::Setting, 0, 0, 0},  // 9
    {R"re(\b(?:try|catch|throw)\b)re", Ctx::None, "", kTokLOOP, Paint::Setting, 0, 0, 0},  // 10
    {R"re(\b(?:function|return)\b)re", Ctx::None, "", kTokJUMP, Paint::Setting, 0, 0, 0},  // 11
    {R"re(\b(?:while|break)\b)re", Ctx::None, "", kTokLOOP, Paint::Setting, 0, 0, 0},  // 12
    {R"re(\bIN\b)re", Ctx::None, "", kTokCMD, Paint::Fixed, 0x000000, 0xFFFFFF, 0},  // 13
    {R"re(\b(?:log|led|btn|gpin|out|ana|pwm|pwmt|cls|lc|scr|scroll|video|input|inkey|rnd|chr|sin8|tick|sleep|setTout|setTout|setKprs|setBprs|bps|uart|i2cw|i2cr|exit|lrun|env|mem|ver|main|lash|ms|ls|vi|echo)\b)re", Ctx::None, "", kTokCMD, Paint::Fixed, 0x0F0F0F, 0xF0F0F0, 0},  // 14
    {R"re(:|;|,)re", Ctx::None, "", kTokDELIM, Paint::Fixed, 0x050505, 0xFAFAFA, 0},  // 15
    {R"re(\s)re", Ctx::None, "", kTokEOL, Paint::Fixed, 0x000000, 0xFFFFFF, 0},  // 16
    {R"re(".*?("|$))re", Ctx::None, "", kTokSTRING, Paint::Setting, 0, 0, 0},  // 17
    {R"re(^(?:[^"\n]|"[^"\n]*")*?(//.*)$)re", Ctx::None, "", kTokREM, Paint::Setting, 0, 0, 1},  // 18
};

// The rows follow kOrvRules up to row 19, apart from the spliced list; the M:Bit row is absent, so
// rows 21 to 26 here do the work of rows 22 to 27 there. In row 20 longer names must precede their
// own beginnings. Take "AccelX": row 4 finds Accel behind the X and marks X as VAR, and only the
// full match in row 20 repaints it. With Accel listed first, that match would stop before the X,
// which would stay VAR and end up in the symbol list as a variable.
constexpr RuleRow kTovRules[] = {
    {R"re([0-9]\d*)re", Ctx::None, "", kTokDEC, Paint::Setting, 0, 0, 0},  // 1
    {R"re(^[1-9]\d*\s)re", Ctx::None, "", kTokLINE, Paint::Setting, 0, 0, 0},  // 2
    {R"re((?<=[^A-Z#])\s*([A-Z])\s*([^A-Z]))re", Ctx::None, "", kTokVAR, Paint::Setting, 0, 0, 1},  // 3
    {R"re((?<=)re", Ctx::Tov, R"re()\s*([A-Z]))re", kTokVAR, Paint::Setting, 0, 0, 1},  // 4
    {R"re((?<=[^A-Z#])\s*([A-Z])\s*()re", Ctx::Tov, R"re())re", kTokVAR, Paint::Setting, 0, 0, 1},  // 5
    {R"re(([A-Z][A-Z])\s*(?=\=))re", Ctx::None, "", kTokVAR, Paint::Setting, 0, 0, 0},  // 6
    {R"re(#[0-9A-F]*)re", Ctx::None, "", kTokHEX, Paint::Setting, 0, 0, 0},  // 7
    {R"re(`[01]*)re", Ctx::None, "", kTokBIN, Paint::Setting, 0, 0, 0},  // 8
    {R"re(AND|OR|NOT|MOD)re", Ctx::None, "", kTokOPCODE, Paint::Setting, 0, 0, 0},  // 9
    {R"re([\=\+\-\*\/\%\^\&\~\|\<\>\!\(\)])re", Ctx::None, "", kTokOPCODE, Paint::Setting, 0, 0, 0},  // 10
    {R"re((?<=)re", Ctx::Tov, R"re()\s*(\-[0-9]\d*))re", kTokDEC, Paint::Setting, 0, 0, 1},  // 11
    {R"re((?<=AND|OR|NOT|MOD)\s*(\-[0-9]\d*))re", Ctx::None, "", kTokDEC, Paint::Setting, 0, 0, 1},  // 12
    {R"re((?<=[\=\+\,\*\/\%\^\&\~\!])\s*(\-[0-9]\d*))re", Ctx::None, "", kTokDEC, Paint::Setting, 0, 0, 1},  // 13
    {R"re((?<=GOTO|GOSUB|GSB)\s*(@\w+))re", Ctx::None, "", kTokDEC, Paint::Setting, 0, 0, 1},  // 14
    {R"re(IF|THEN|ELSE|ELIF)re", Ctx::None, "", kTokCOMP, Paint::Setting, 0, 0, 0},  // 15
    {R"re(FOR|TO|STEP|NEXT)re", Ctx::None, "", kTokLOOP, Paint::Setting, 0, 0, 0},  // 16
    {R"re(GO\s*TO|GO\s*SUB|GSB|RETURN|RTN)re", Ctx::None, "", kTokJUMP, Paint::Setting, 0, 0, 0},  // 17
    {R"re(IN)re", Ctx::None, "", kTokCMD, Paint::Fixed, 0x000000, 0xFFFFFF, 0},  // 18
    {R"re(FILES)re", Ctx::None, "", kTokCMD, Paint::Fixed, 0x000000, 0xFFFFFF, 0},  // 19
    {R"re(UP|DOWN|LEFT|RIGHT|SPACE|BTN|ANA|LED|OUTP|OUT|PWM|CONT|END|FILE|FREE|INKEY|INPUT|LANG|LET|LINE|LOCATE|LC|PRINT|\?|RESET|SCROLL|SLEEP|TICK|WAITMS|WAIT|BPS|I2CR|I2CW|UART|HELP|LIST|LOAD|LRUN|NEW|RENUM|RUN|SAVE|STOP|PEEK|POKE|USR|VER|VIDEO|VPEEK|SCR|BEEP|PLAY|SOUND|TEMPO|AccelX|AccelY|AccelZ|Accel|MagnetX|MagnetY|MagnetZ|Magnet|TEMP|RadioT|RadioR|Channel|CHR\$|CH|DRAW|ABS|ASC|BIN\$|DEC\$|HEX\$|RND|SRND|COPY|LEN|STR\$|WS.LED|IoT.IN|IoT.OUT|CLK|CLP|CLS|CLV|CLT|CLO|CLEAR)re", Ctx::None, "", kTokCMD, Paint::Fixed, 0x0F0F0F, 0xF0F0F0, 0},  // 20
    {R"re(:|;|,)re", Ctx::None, "", kTokDELIM, Paint::Fixed, 0x050505, 0xFAFAFA, 0},  // 21
    {R"re(\s)re", Ctx::None, "", kTokEOL, Paint::Fixed, 0x000000, 0xFFFFFF, 0},  // 22
    {R"re(\[.+?\])re", Ctx::None, "", kTokARRAY, Paint::Setting, 0, 0, 0},  // 23
    {R"re(@\w+)re", Ctx::None, "", kTokDEC, Paint::Setting, 0, 0, 0},  // 24
    {R"re(".*?("|$))re", Ctx::None, "", kTokSTRING, Paint::Setting, 0, 0, 0},  // 25
    {R"re(^(?:[^"\n@]|"[^"\n]*"|@[^ :'"\n]*+)*?(('|REM).*)$)re", Ctx::None, "", kTokREM, Paint::Setting, 0, 0, 1},  // 26
};

// clang-format on

static_assert(std::size(kOrvRules) == 27);
// Each rule fills two columns of a gSyc row, one light and one dark, so these 18 rules end at
// column 35. A row has 61 columns, which leaves room for 30 rules; the dark record of a 31st would
// need column 61 and throw while the tables are built. Adding or removing a rule means changing
// the count here and the row numbers behind the entries.
static_assert(std::size(kFenRules) == 18);
// 26 rules end at column 51. The count also catches a row lost while editing the very long lines
// above.
static_assert(std::size(kTovRules) == 26);

}  // namespace

// The spans point at constant arrays with static storage, so callers may keep them without
// copying. Iterate from front to back, since buildRow turns this order straight into column order
// and with it into the order in which marks overwrite each other.
std::span<const RuleRow> rules(int dialect) {
  switch (dialect) {
    case 1: return kOrvRules;
    case 2: return kFenRules;
    case 3: return kTovRules;
    // An empty span lets buildRow's loop run zero times instead of failing on an unknown dialect.
    default: return {};
  }
}

// The switch has no default, so a compiler that checks enum switches can point out a new Ctx value
// that has no list yet.
const char* contextList(Ctx list) {
  switch (list) {
    case Ctx::Orv: return kOrvContext;
    case Ctx::Fen: return kFenContext;
    case Ctx::Tov: return kTovContext;
    case Ctx::None: break;
  }
  // Returning an empty text rather than a null pointer lets pattern() join the three parts without
  // a special case for rows that splice nothing.
  return "";
}

// For row 7 of kFenRules the head opens the lookbehind, the list fills it, and the tail closes it
// and adds the number to be painted. Neither head nor tail of such a row is a valid pattern alone.
// fromLatin1 turns each byte into one character, so the rule texts should stay plain ASCII.
QString pattern(const RuleRow& row) {
  // Nothing is escaped while joining. List entries are pattern text already, which is why they
  // carry their own backslashes, as in \? and STR\$.
  return QString::fromLatin1(row.head) + QString::fromLatin1(contextList(row.list)) +
         QString::fromLatin1(row.tail);
}

}  // namespace RegModule::RuleData
