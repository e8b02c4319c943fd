// The key table of kwk.txt (a data table: one row per key, in the order of the file).
#include "prefs/PrefsKeyTable.h"

namespace prefs_detail {

namespace {

// Field accessors: a member, a fixed element of a member, the element given by the row's
// index, and entry 0 (the light background) of a colour pair.
#define FIELD(member) [](PreferClass& p, int) -> FieldRef { return &p.member; }
// The element is fixed where the row is written, and the row's index is ignored. This lets
// neighbouring elements have unrelated keys: LastListS1 and LastListE1 are elements 0 and 1 of
// mLastListR. The lambda captures nothing, which it must not do if it is to convert to the plain
// function pointer in KeyRow, so the element has to be a constant.
#define ELEMENT(member, i) [](PreferClass& p, int) -> FieldRef { return &p.member[i]; }
// The index is not checked here. The writer and the reader both count from 0 to the row's count
// less one, so that count must not exceed the size of the member: PortName with 6 reaches elements
// 0 to 5. As with the other accessors, the pointer's type selects the FieldRef alternative, so a
// member of a type FieldRef does not list will not compile.
#define INDEXED(member) [](PreferClass& p, int i) -> FieldRef { return &p.member[std::size_t(i)]; }
// The object passed in is ignored, because these colours are globals of RegModule: loading or
// saving any PreferClass works on the same ones. Only entry 0 has a key in the file, and ReadData
// calls SetBlackSyntaxColor once the lines are read, so that the dark colours follow from the
// loaded light ones.
#define LIGHT(pair) [](PreferClass&, int) -> FieldRef { return &RegModule::pair[0]; }

// For rows without older names. The reader skips null entries when it builds its lookup, so a row
// with a single older name fills the second place with nullptr.
constexpr std::array<const char*, 2> kNone{nullptr, nullptr};

// Out-of-range values that would index a popup, a slot or a vocabulary take their default.
constexpr Range rangeDefault(qint64 lo, qint64 hi, qint64 fallback) {
  // Both bounds are themselves valid values, and the fallback need not be the lowest: SerialBits
  // has 0 to 3 with fallback 3, so a stored 7 is to become 3, not 0. AICount uses Clamp instead,
  // where 12 becomes the nearest bound, 10.
  return Range{lo, hi, OutOfRange::Default, fallback};
}

// A key is the link to files already saved, so a renamed one needs its former name among the older
// names or the saved value is passed over. Keys and older names must differ by more than case,
// since the reader folds case and a later row would replace an earlier one in its lookup. An
// indexed row stands for several keys: UserCmd with 5 gives UserCmd0 to UserCmd4. The AI profile
// rows stay together, because the writer puts out all of them on meeting the first, as AIName0,
// AIKind0 and so on, before AIName1.
const KeyRow kRows[] = {
    {"Version", Enc::Integer, 0, FIELD(mVersion), kNone},
    {"UpChk001", Enc::Flag, 0, FIELD(mUpChk001), kNone},
    {"MDIWinX", Enc::Integer, 0, FIELD(MDIWinX), kNone},
    {"MDIWinY", Enc::Integer, 0, FIELD(MDIWinY), kNone},
    {"MDIWinW", Enc::Integer, 0, FIELD(MDIWinW), kNone},
    {"MDIWinH", Enc::Integer, 0, FIELD(MDIWinH), kNone},
    {"toolwinX", Enc::Integer, 0, FIELD(toolwinX), kNone},
    {"toolwinY", Enc::Integer, 0, FIELD(toolwinY), kNone},
    {"termwinX", Enc::Integer, 0, FIELD(termwinX), kNone},
    {"termwinY", Enc::Integer, 0, FIELD(termwinY), kNone},
    {"PortName", Enc::Text, 6, INDEXED(mPortName), kNone},
    {"LastBaudRate", Enc::Text, 0, FIELD(mLastBaudRate), kNone},
    {"EchoBack", Enc::Flag, 0, FIELD(mEchoBack), kNone},
    {"LastLoad", Enc::Text, 0, FIELD(mLastLoad), kNone},
    {"LastSave", Enc::Text, 0, FIELD(mLastSave), kNone},
    {"LastList1", Enc::Text, 0, FIELD(mLastList1), kNone},
    {"LastListS1", Enc::Text, 0, ELEMENT(mLastListR, 0), kNone},
    {"LastListE1", Enc::Text, 0, ELEMENT(mLastListR, 1), kNone},
    {"LastList2", Enc::Text, 0, FIELD(mLastList2), kNone},
    {"LastListS2", Enc::Text, 0, ELEMENT(mLastListR, 2), kNone},
    {"LastListE2", Enc::Text, 0, ELEMENT(mLastListR, 3), kNone},
    {"LastFiles", Enc::Text, 0, FIELD(mLastList3), kNone},
    {"LastFilesS", Enc::Text, 0, ELEMENT(mLastListR, 4), kNone},
    {"LastFilesE", Enc::Text, 0, ELEMENT(mLastListR, 5), kNone},
    {"LastOut", Enc::Text, 0, FIELD(mLastOut), kNone},
    {"CommandFolderShellPath", Enc::Path, 6, INDEXED(mCmdFolder), {"ReferenceFolderShellPath", "BASICFolderShellPath"}},
    {"PINFolderShellPath", Enc::Path, 0, FIELD(mPINFolder), {"PinAssignFolderShellPath", nullptr}},
    {"HTMLFolderShellPath", Enc::Path, 0, FIELD(mHTMLFolder), kNone},
    {"DATAFolderShellPath", Enc::Path, 0, FIELD(mDATAFolder), kNone},
    {"ROMFolderShellPath", Enc::Path, 0, FIELD(mROMFolder), kNone},
    {"lpc21ispFileShellPath", Enc::Path, 0, FIELD(mlpc21ispFile), kNone},
    {"Stm32FlashFileShellPath", Enc::Path, 0, FIELD(mStm32FlashFile), kNone},
    {"FirmFolderShellPath", Enc::Path, 0, FIELD(mFirmFolder), kNone},
    {"BinFileFolderShellPath", Enc::Path, 0, FIELD(mBinFileFolder), kNone},
    {"ArmNoneFolderShellPath", Enc::Path, 0, FIELD(mArmNoneFolder), kNone},
    {"Bin2PokeFolderShellPath", Enc::Path, 0, FIELD(mBin2PokeFolder), kNone},
    {"PythonFolderShellPath", Enc::Path, 0, FIELD(mPythonFolder), kNone},
    {"BoardROM", Enc::Integer, 0, FIELD(mBoardRom), kNone},
    {"EepromROM", Enc::Integer, 0, FIELD(mEepromRom), kNone},
    {"UserCmd", Enc::Text, 5, INDEXED(mUserCmd), kNone},
    {"FontSize0", Enc::Text, 0, ELEMENT(mFontSize, 0), kNone},
    {"FontSize1", Enc::Text, 0, ELEMENT(mFontSize, 1), kNone},
    {"FontSize2", Enc::Text, 0, ELEMENT(mFontSize, 2), kNone},
    {"LinkSite", Enc::List, 0, FIELD(mLinkSite), kNone},
    {"LinkURL", Enc::List, 0, FIELD(mLinkURL), kNone},
    {"DwnURL", Enc::List, 0, FIELD(mDwnURL), kNone},
    {"FtpURL", Enc::List, 0, FIELD(mFtpURL), kNone},
    {"FtpUsr", Enc::List, 0, FIELD(mFtpUsr), kNone},
    {"FtpPwd", Enc::List, 0, FIELD(mFtpPwd), kNone, Place::Secret},
    {"LastDwnURL", Enc::Text, 0, FIELD(mLastDwnURL), {"LastDwnSite", nullptr}},
    {"LastFtpURL", Enc::Text, 0, FIELD(mLastFtpURL), kNone},
    {"LastFtpUsr", Enc::Text, 0, FIELD(mLastFtpUsr), kNone},
    {"LastFtpPwd", Enc::Text, 0, FIELD(mLastFtpPwd), kNone, Place::Secret},
    {"FlashAirURL", Enc::Text, 0, FIELD(mFlashAirURL), kNone},
    {"MainOS", Enc::Integer, 0, FIELD(mMainOS), kNone, Place::File, false, rangeDefault(0, 2, 0)},
    {"OrvaneMainFont", Enc::Text, 0, ELEMENT(mOrvaneFont, 0), kNone},
    {"OrvaneForDisplay", Enc::Text, 0, ELEMENT(mOrvaneFont, 1), kNone},
    {"FennickForDisplay", Enc::Text, 0, ELEMENT(mOrvaneFont, 2), kNone},
    {"TovrikForDisplay", Enc::Text, 0, ELEMENT(mOrvaneFont, 3), kNone},
    {"numcolor", Enc::Colour, 0, LIGHT(gNumcolor), kNone},
    {"varcolor", Enc::Colour, 0, LIGHT(gVarcolor), kNone},
    {"linecolor", Enc::Colour, 0, LIGHT(gLinecolor), kNone},
    {"arraycolor", Enc::Colour, 0, LIGHT(gArraycolor), kNone},
    {"stringcolor", Enc::Colour, 0, LIGHT(gStringcolor), kNone},
    {"remcolor", Enc::Colour, 0, LIGHT(gRemcolor), kNone},
    {"hexcolor", Enc::Colour, 0, LIGHT(gHexcolor), kNone},
    {"bincolor", Enc::Colour, 0, LIGHT(gBincolor), kNone},
    {"ifcolor", Enc::Colour, 0, LIGHT(gCompcolor), kNone},
    {"forcolor", Enc::Colour, 0, LIGHT(gLoopcolor), kNone},
    {"jumpcolor", Enc::Colour, 0, LIGHT(gJumpcolor), kNone},
    {"opcolor", Enc::Colour, 0, LIGHT(gOpcolor), kNone},
    {"EditorSyntaxColor", Enc::Integer, 0, FIELD(mEditorSyntaxColor), kNone},
    {"EditorBlackBack", Enc::Integer, 0, FIELD(mEditorBlackBack), kNone},
    {"KeyBuffer", Enc::Integer, 0, FIELD(mKeyBuffer), kNone},
    {"SmartQuotation", Enc::Flag, 0, FIELD(mSmartQuotation), kNone},
    {"sudopwd", Enc::Text, 0, FIELD(mRootPwd), kNone, Place::Secret},
    {"UseNumOrLabel", Enc::Integer, 0, FIELD(mUseNumOrLabel), kNone, Place::File, false, rangeDefault(0, 1, 0)},
    {"BASisText", Enc::Flag, 0, FIELD(mBASisText), kNone},
    {"EspToolCkShellPath", Enc::Path, 0, FIELD(mEspToolCk), kNone},
    {"EspToolFirmShellPath", Enc::Path, 0, FIELD(mEspToolFirm), kNone},
    {"EspToolPy", Enc::Text, 0, FIELD(mEspToolPy), kNone},
    {"EspToolUse", Enc::Integer, 0, FIELD(mEspToolUse), kNone},
    {"OVApFile", Enc::Path, 0, FIELD(mOVApFile), kNone},
    {"OVApKeyMap", Enc::Integer, 0, FIELD(mOVApKeyMap), kNone, Place::File, false, rangeDefault(0, 1, 0)},
    {"OVApCharMap", Enc::Integer, 0, FIELD(mOVApCharMap), kNone, Place::File, false, rangeDefault(0, 2, 0)},
    {"ProxyAddress", Enc::Text, 0, FIELD(mProxyAddress), kNone},
    {"ProxyPort", Enc::Text, 0, FIELD(mProxyPort), kNone},
    {"SerialBits", Enc::Integer, 0, FIELD(mSerialBits), kNone, Place::File, false, rangeDefault(0, 3, 3)},
    {"SerialParity", Enc::Integer, 0, FIELD(mSerialParity), kNone, Place::File, false, rangeDefault(0, 2, 0)},
    {"SerialStop", Enc::Integer, 0, FIELD(mSerialStop), kNone, Place::File, false, rangeDefault(0, 2, 0)},
    {"SerialDTR", Enc::Flag, 0, FIELD(mSerialDTR), kNone},
    {"SerialRTS", Enc::Flag, 0, FIELD(mSerialRTS), kNone},
    {"TovLang", Enc::Integer, 0, FIELD(mTovLang), kNone, Place::File, false, rangeDefault(0, 5, 0)},
    {"TovMicro", Enc::Integer, 0, FIELD(mTovMicro), kNone},
    {"MjUdpLocalPort", Enc::Integer, 0, FIELD(mMjUdpLocalPort), kNone},
    {"MjUdpRemoteIP", Enc::Text, 0, FIELD(mMjUdpRemoteIP), kNone},
    {"MjUdpRemotePort", Enc::Integer, 0, FIELD(mMjUdpRemotePort), kNone},
    {"AICount", Enc::Integer, 0, FIELD(mAICount), kNone, Place::File, false, Range{0, 10, OutOfRange::Clamp, 0}},
    {"AISelectedIndex", Enc::Integer, 0, FIELD(mAISelectedIndex), kNone, Place::File, false,
     Range{0, std::numeric_limits<qint64>::max(), OutOfRange::Clamp, 0}},
    {"AIName", Enc::Text, 10, INDEXED(mAIName), kNone, Place::File, true},
    {"AIKind", Enc::Integer, 10, INDEXED(mAIKind), kNone, Place::File, true, Range{0, 3, OutOfRange::AIKindDefault, 0}},
    {"AIEndpoint", Enc::Text, 10, INDEXED(mAIEndpoint), kNone, Place::File, true},
    {"AIModel", Enc::Text, 10, INDEXED(mAIModel), kNone, Place::File, true},
    {"AIApiKey", Enc::Text, 10, INDEXED(mAIApiKey), kNone, Place::Secret, true},
};

#undef FIELD
#undef ELEMENT
#undef INDEXED
#undef LIGHT

}  // namespace

// The rows have static storage, so the pointers to them that the reader keeps in its own static
// lookup stay valid for the whole run. The span takes its length from the array, so a new row
// needs no count changed.
std::span<const KeyRow> keyTable() { return kRows; }

}  // namespace prefs_detail
