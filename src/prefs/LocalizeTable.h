// Every named UI text with its English form, sorted by key. One row per entry: the name of
// its operation in namespace Localize and the English text (blanks at either end belong to it).
// Rows are expanded by the X macro the includer passes in.
#pragma once

// Holds the single list from which the UI text code is generated. Localize.h expands it into
// declarations and the kEntries array, and Localize.cpp into definitions that look up "Localize."
// plus the row's name and fall back to the English text. Renaming a row therefore also changes its
// key in the translation files, and adding or removing one means changing the static_assert count
// of 176. Texts must be UTF-8, since they pass through QString::fromUtf8. The kOrvaneForDisplay
// text is data too: PreferClass::Constructor matches it against its font candidates, and an
// unmatched text selects no installed font.
#define KW_LOCALIZE_ENTRIES(X) \
  X(kAboutKiltwick, "About Kiltwick...") \
  X(kAlphabet, "Alphabet") \
  X(KAppend, "Append") \
  X(kApply, "Apply") \
  X(kAsInitialData, "As init. data") \
  X(kBack, "Back") \
  X(kBASICCMD, "BASIC command") \
  X(kBkgColor, "Bkg color") \
  X(kBlack, "Black") \
  X(kC2BCharInLine, "-c <Chars/Line>") \
  X(kC2BExpType, "-o {Type}") \
  X(kC2BLineNum, "-s <Line#>") \
  X(kC2BLineStep, "-d <Step>") \
  X(kC2BStart, "-a <Start>") \
  X(kCancel, "Cancel") \
  X(kCharacter, "Character") \
  X(kCharNum, "Char / Num") \
  X(kCharSend, "Char.") \
  X(kClear, "Clear") \
  X(kClose, "Close") \
  X(kCommandList, "Command List") \
  X(kConnect, "Connect") \
  X(kContinue, "Continue") \
  X(kConvert, "Convert...") \
  X(kCopy, "Copy") \
  X(kCopyAsMicroBit, "Copy as micro:bit JS...") \
  X(kCustomCom, "") \
  X(kCut, "Cut") \
  X(kData, "Data") \
  X(kDelete, "Delete") \
  X(kDelLabel, "Del Lavel") \
  X(kDenumHT, "Denum") \
  X(kDisconnect, "Disconnect") \
  X(kDontSave, "Don't Save") \
  X(kDontSaveWillLost, "If you don't save, your changes will be lost. ") \
  X(kDownload, "Download") \
  X(kDownloadP, "Download...") \
  X(kDownloadURL, "Download URL") \
  X(kDoYouImportNum1, "Do you want to import the list number ") \
  X(kDoYouImportNum2, " from Orvane ?") \
  X(kDoyouwantto1, "Do you want to read to ") \
  X(kDoyouwantto2, "...") \
  X(kEdit, "Edit") \
  X(kEditor, "Editor") \
  X(kEEPROM, "ROM List") \
  X(kExecute, "Execute") \
  X(kExport, "Export") \
  X(kExportSS, "Exp.  ") \
  X(kFile, "File") \
  X(kFileCntRW, "Cnt:") \
  X(kFileNameC, "File name: ") \
  X(kFind, "Find") \
  X(kFindAndReplace, "Find and Replace") \
  X(kFindC, "Find:") \
  X(kFindNext, "Find Next") \
  X(kFindReplace, "Find && Replace...") \
  X(kFindVariable, "Find Variable") \
  X(kFontC, "Font: ") \
  X(kForward, "Forward") \
  X(kFreeC, "Free: ") \
  X(kFromFile, "From File") \
  X(kFromOrvane, "From Orvane") \
  X(kFunction, "Function") \
  X(kHeadline, "Headline") \
  X(kHelp, "Help") \
  X(kHexSend, "Send Hex") \
  X(kHistoricalData, "Historical Data\u2026") \
  X(kIfyoudontinstallfont, "If you don't insrall that, you can't see the correct letters...") \
  X(kImport, "Import") \
  X(kImportSS, "Import  ") \
  X(kInputC, "Input:") \
  X(kInsertFwd, "Insert") \
  X(kKataKana, "KataKana") \
  X(kKataKanaFen, "Hiragana") \
  X(kKataKanaMN, "Mongolian") \
  X(kKiltwickOffical, "Kiltwick Official") \
  X(kLangC, "Lang: ") \
  X(kLink, "Link") \
  X(klpc21isp, "Firm Writer") \
  X(klpc21ispM, "Firm Writer (Orvane, RevIdoz...)") \
  X(kMachineCode, "USR Maker") \
  X(kMicroBitCopy, "Copied this data as micro;bit java script.") \
  X(kNeedOVFont, "Select fonts for Orvane/Fen...") \
  X(kNew, "New") \
  X(kNewFen, "New Fen") \
  X(kNewOrv, "New Orv") \
  X(kNewRAZar, "New RAZar") \
  X(kNewTov, "New Tov") \
  X(kNext, "Next") \
  X(kNoAnswerFromBoard, "No answer from the board...") \
  X(kNotConnectedP, "Not connected...") \
  X(kNote, "Note") \
  X(kNumOrLabelHT, "NumOrLabel") \
  X(kOkuru, "Send") \
  X(kOnline, "Online") \
  X(kOpen, "Open") \
  X(kOpenP, "Open...") \
  X(kOperatingSteps, "Operating Steps") \
  X(kOption, "Option") \
  X(kOrvaneForDisplay, "Orvane-for-Display 1.4") \
  X(kOrvaneOfficial, "Orvane Official") \
  X(kOrvaneRecipe, "Orvane Recipe") \
  X(kOtherLinks, "Other Links") \
  X(kPageSetupP, "Page Setup...") \
  X(kPasswordC, "Pass word: ") \
  X(kPaste, "Paste") \
  X(kPINAssign, "PIN Assign") \
  X(kPleaseInstallFont, "Please install the following fonts and restart. The fonts are in the included Font folder ...") \
  X(kPoint, "Point") \
  X(kPortTest, "Port Test") \
  X(kPreferences, "Preferences") \
  X(kPrint, "Print") \
  X(kPrintP, "Print...") \
  X(kQuit, "Quit") \
  X(kReadSharpTo, "Read # as") \
  X(kReference, "Reference") \
  X(kRenumHT, "Renum") \
  X(kRenumStepHT, "kRenumStep") \
  X(kReplace, "Replace") \
  X(kReplaceAll, "Replace All") \
  X(kReplaceAndFind, "Replace && Find") \
  X(kReplaceStartNumHP, "ReplaceStartNum") \
  X(kReplaceWithC, "Replace With:") \
  X(kReset, "Reset") \
  X(kResetQuit, "Reset && Quit") \
  X(kSave, "Save") \
  X(kSaveAsP, "Save As...") \
  X(kSaveChangesTo1, "Do you want to save changes to \"") \
  X(kSaveChangesTo2, "\" before closing?") \
  X(kSaveReadable, "Save as readable as possible...") \
  X(kSaveSS, "Save  ") \
  X(kScan, "Sccan") \
  X(kSelect, "Select") \
  X(kSelectAll, "Select All") \
  X(kSelectAndSave, "Please select save directory and file name...") \
  X(kSendAll, "Send All") \
  X(kSendAllS, "Send All ") \
  X(kSendClip, "Send Clip") \
  X(kSendSelS, "Send Sel. ") \
  X(kSerial, "Serial") \
  X(kShowC, "Show: ") \
  X(kShowSITE, "Browser") \
  X(kSiteC, "Site: ") \
  X(kSiteName, "Site Name") \
  X(kSizeC, "Size:") \
  X(kStackFile, "Stack") \
  X(kStart, "Start") \
  X(kSyntaxColorC, "Syntax Color:") \
  X(kTargetStartNumHP, "TargetStartNum") \
  X(kTerminal, "Terminal") \
  X(kTerminalCenter, "Terminal Center") \
  X(ktoBIN, "to BIN") \
  X(ktoDEC, "to DEC") \
  X(ktoHEX, "to HEX") \
  X(ktoMIXD, "to MIX (Dec)") \
  X(ktoMIXH, "to MIX (Hex)") \
  X(kTool, "Tool") \
  X(kToOrvane, "To Orvane") \
  X(kTovProgram, "Program") \
  X(kUketoru, "Recieve") \
  X(kUndo, "Undo") \
  X(kUntitled, "Untitled") \
  X(kUpload, "Upload") \
  X(kUploadtoFlashAir, "Upload to FlashAir") \
  X(kUseColor, "Use Color (default)") \
  X(kUserCommand, "User Commands") \
  X(kUserNameC, "User name: ") \
  X(kVariableAndArray, "Var / Array") \
  X(kViewer, "List Viewer") \
  X(kWaitTovRequest, "Waiting Tov Data...") \
  X(kWantQuit, "Do you want to quit this application?") \
  X(kWhite, "White") \
  X(kWindow, "Window") \
  X(kWrap, "Wrap") \
  X(kWrapAround, "Wrap Around") \
  X(kWrite, "Write")
