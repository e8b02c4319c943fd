// The tile language's words in its six vocabularies (0 "en", 1 "ABC", 2 "あいう", 3 "福井",
// 4 "関西", 5 "北海道"): one array of six words per word, entry n the word in vocabulary n and
// entry 0 its key. SetTovLang builds them once at start-up; until then every array is empty.
// The eight box names follow the current vocabulary (SetBoxLang).
#pragma once

#include "prefs/TovLanguageIndex.h"

#include <QString>
#include <QStringList>

#include <array>

namespace TovLanguage {

// The words, in the order SetTovLang builds them: first those whose Japanese entries are one
// word, then the command words.
enum WordId : int {
  kSpell, kItem, kModify, kInsert, kDelete, kDelEmpLine, kDeleteAll, kCopy, kOn, kOff,
  kBoxM, kNum, kSec, kJourney, kLet, kAdd, kSub, kMul, kDiv, kMod,
  kEqual, kOver, kUnder, kUnequal, kButton, kUp, kDown, kLeft, kRight, kEnter,
  kLED, kOut, kPwm, kWait, kGoto, kIn, kAna, kBtn, kRnd, kGoif,
  kEnd, kCls, kPrint, kLc, kScr, kLrun, kBeep, kClt, kTick, kOutp,
  kAccel, kMagnet, kTemp, kRadioT, kRadioR, kCh, kDraw,
  kWordCount
};

// Every word array, indexed by WordId; each empty until SetTovLang, then exactly six words.
inline std::array<QStringList, kWordCount> gQWords;
// True once SetTovLang has begun.
inline bool gTovLangInited = false;

// The arrays under their own names.
inline QStringList& gQSpell = gQWords[kSpell];
inline QStringList& gQItem = gQWords[kItem];
inline QStringList& gQModify = gQWords[kModify];
inline QStringList& gQInsert = gQWords[kInsert];
inline QStringList& gQDelete = gQWords[kDelete];
inline QStringList& gQDelEmpLine = gQWords[kDelEmpLine];
inline QStringList& gQDeleteAll = gQWords[kDeleteAll];
inline QStringList& gQCopy = gQWords[kCopy];
inline QStringList& gQOn = gQWords[kOn];
inline QStringList& gQOff = gQWords[kOff];
inline QStringList& gQBoxM = gQWords[kBoxM];
inline QStringList& gQNum = gQWords[kNum];
inline QStringList& gQSec = gQWords[kSec];
inline QStringList& gQJourney = gQWords[kJourney];
inline QStringList& gQLet = gQWords[kLet];
inline QStringList& gQAdd = gQWords[kAdd];
inline QStringList& gQSub = gQWords[kSub];
inline QStringList& gQMul = gQWords[kMul];
inline QStringList& gQDiv = gQWords[kDiv];
inline QStringList& gQMod = gQWords[kMod];
inline QStringList& gQEqual = gQWords[kEqual];
inline QStringList& gQOver = gQWords[kOver];
inline QStringList& gQUnder = gQWords[kUnder];
inline QStringList& gQUnequal = gQWords[kUnequal];
inline QStringList& gQButton = gQWords[kButton];
inline QStringList& gQUp = gQWords[kUp];
inline QStringList& gQDown = gQWords[kDown];
inline QStringList& gQLeft = gQWords[kLeft];
inline QStringList& gQRight = gQWords[kRight];
inline QStringList& gQEnter = gQWords[kEnter];
inline QStringList& gQLED = gQWords[kLED];
inline QStringList& gQOut = gQWords[kOut];
inline QStringList& gQPwm = gQWords[kPwm];
inline QStringList& gQWait = gQWords[kWait];
inline QStringList& gQGoto = gQWords[kGoto];
inline QStringList& gQIn = gQWords[kIn];
inline QStringList& gQAna = gQWords[kAna];
inline QStringList& gQBtn = gQWords[kBtn];
inline QStringList& gQRnd = gQWords[kRnd];
inline QStringList& gQGoif = gQWords[kGoif];
inline QStringList& gQEnd = gQWords[kEnd];
inline QStringList& gQCls = gQWords[kCls];
inline QStringList& gQPrint = gQWords[kPrint];
inline QStringList& gQLc = gQWords[kLc];
inline QStringList& gQScr = gQWords[kScr];
inline QStringList& gQLrun = gQWords[kLrun];
inline QStringList& gQBeep = gQWords[kBeep];
inline QStringList& gQClt = gQWords[kClt];
inline QStringList& gQTick = gQWords[kTick];
inline QStringList& gQOutp = gQWords[kOutp];
inline QStringList& gQAccel = gQWords[kAccel];
inline QStringList& gQMagnet = gQWords[kMagnet];
inline QStringList& gQTemp = gQWords[kTemp];
inline QStringList& gQRadioT = gQWords[kRadioT];
inline QStringList& gQRadioR = gQWords[kRadioR];
inline QStringList& gQCh = gQWords[kCh];
inline QStringList& gQDraw = gQWords[kDraw];

// The six words of every array, as the language defines them (entry 0 the key).
const std::array<const char*, 6>& wordRow(WordId id);

// Builds every array and the box names, once; later calls return at once.
void SetTovLang();
// The word of an array in the current vocabulary (gQLn); empty before SetTovLang or for a
// vocabulary number outside 0-5.
inline QString W(const QStringList& words) { return words.value(gQLn); }

// Back to the state before start-up: empty arrays, not built (tests).
void resetTovLangForTest();

}  // namespace TovLanguage

namespace TovModule {

// The eight box names in the current vocabulary: the box word and "#" for box 0, "A" to "G"
// for boxes 1 to 7.
inline std::array<QString, 8> gQBoxA;

// Rebuilds gQBoxA for the current vocabulary (TovLanguage::gQLn).
void SetBoxLang();

}  // namespace TovModule
