// The program editor window: one window per program, bound for its whole life to one target
// machine (1 Orvane BASIC, 2 Fennick, 3 Tovrik). It lays out its controls by coordinates with
// edge anchors, folds full-width input to the board's characters, colours the text by dialect,
// keeps the modified flag, shows the free program memory and asks before a changed program is
// closed. Only the file dispatcher makes editors; an editor is deleted when it closes.
#pragma once

#include "controls/OvListEF.h"
#include "controls/TxBBB.h"
#include "editor/AILogic.h"
#include "editor/CheckModule.h"
#include "editor/DebugLogic.h"
#include "editor/EditLogic.h"
#include "editor/EditTools.h"
#include "editor/StatusLabel.h"
#include "formats/ProgramLoad.h"
#include "platform/AIProfilePopupHolder.h"
#include "platform/DocumentWindow.h"
#include "platform/ListingEditor.h"
#include "platform/TileLanguagePort.h"
#include "platform/ToolRunner.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class Anchors;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QNetworkReply;
class QNetworkAccessManager;
class QPlainTextEdit;
class QTemporaryFile;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class imSplitter;
class NaviCC;

namespace kw {
class TermSendPort;
}

class EditWin : public QMainWindow,
                public kw::ListingEditor,
                public kw::TileViewHost,
                public kw::AIProfilePopupHolder,
                public kw::DocumentWindow {
  Q_OBJECT
public:
  // The editing areas: member 0 wraps, member 1 does not.
  class ListEFwClass : public OvListEF {
  public:
    ListEFwClass(int index, QWidget* parent);
    int mIndex = 0;
  };
  // The send buttons: member 0 sends all, member 1 the selection.
  class SendBBClass : public TxBBB {
  public:
    SendBBClass(int index, QWidget* parent);
    int mIndex = 0;
  };

  // Layout size of the content area and its limits. Narrower than its layout width the toolbar's
  // send buttons and the list column would be cut by the window's edge: the width is the least.
  static constexpr int kWidth = 580, kHeight = 588, kMinWidth = AILogic::kEditorMinWidth, kMinHeight = 418;

  // EditWin.Constructor: builds the window for targetOS (1-3) and opens it (not yet shown).
  explicit EditWin(qint64 targetOS, QWidget* parent = nullptr);
  ~EditWin() override;

  // ---- Fields
  OvListEF* ListEF = nullptr;  // the shown editing area
  qint64 mTargetOS = 1;
  kw::TermSendPort* mTw = nullptr;
  qint64 mWinCount = 0;
  QString mFile;  // absolute path; empty for a new program
  // The Unicode text mFile held when it was read or last written, so that a save over it writes
  // it back as the same kind of text (OVFDModule::SaveOVFD); empty for board bytes or no file.
  OVFDModule::TextOrigin mOrigin;
  bool mDirty = false;
  QString mSavedData, mNowData, mPrevData;
  QStringList mPastData;
  QString mPrevCheckEOL, mLastSyntaxAnalize;
  qint64 mMaxMem = 1024;
  qint64 mQEditType = 1;
  QPointer<QWidget> mFW;
  QPointer<QWidget> mRAZarWin;
  bool mRAZarWinBool = false;
  qint64 mRAZarNumSaveTypePU = 0, mSaveAsNumSaveTypePU = 0, mProgNum = 0;
  QString mData;
  bool mMoji = false;
  QString mDwnURL, mFtpURL, mFtpUsr, mUpName;
  QString mFtpPwd;  // a secret: held in memory only, never written or shown
  QList<qint64> mBreakpoints, mDbgLineLens, mDbgLineNums, mDbgLineStarts;
  DebugLogic::Reception mDebugBuf;  // received bytes not yet ended by a line end
  bool mDebugRunning = false;
  bool mAIPanelOpen = false;
  int mAIPanelWidth = AILogic::kPanelWidth;  // the open panel's, narrower on a small screen
  qint64 mAIRequestKind = 0;
  QString mLastAIReply;

  // ---- Control accessors (also the controls' objectNames)
  QWidget* content() const { return mContent; }
  ListEFwClass* ListEFw(int index) const { return index == 0 || index == 1 ? mListEFw[index] : nullptr; }
  SendBBClass* SendBB(int index) const { return index == 0 || index == 1 ? mSendBB[index] : nullptr; }
  QTimer* SendProgTimer() const { return mSendProgTimer; }
  QProgressBar* SendProgBar() const { return mSendProgBar; }
  QLabel* SendProgST() const { return mSendProgST; }
  QComboBox* SSpeedPU() const { return mSSpeedPU; }
  QTimer* CheckDataTimer() const { return mCheckDataTimer; }
  TxBBB* SaveBB() const { return mSaveBB; }
  QComboBox* AcquirePU() const { return mAcquirePU; }
  TxBBB* ImportBB() const { return mImportBB; }
  QComboBox* SaveTypePU() const { return mSaveTypePU; }
  QLabel* FreeLV() const { return mFreeLV; }
  QPlainTextEdit* PrintEF() const { return mPrintEF; }
  TxBBB* BwBB() const { return mBwBB; }
  TxBBB* WrapBB() const { return mWrapBB; }
  NaviCC* Navi() const { return mNavi; }
  TxBBB* SyntaxBB() const { return mSyntaxBB; }
  QTimer* SyntaxTimer() const { return mSyntaxTimer; }
  TxBBB* DelnumBB() const { return mDelnumBB; }
  TxBBB* RenumBB() const { return mRenumBB; }
  QCheckBox* RenumDelLabelCB() const { return mRenumDelLabelCB; }
  QLineEdit* RenumStepEF() const { return mRenumStepEF; }
  QLineEdit* RenumStartEF() const { return mRenumStartEF; }
  QLineEdit* RenumAfterEF() const { return mRenumAfterEF; }
  QLabel* Label1() const { return mLabel1; }
  QLabel* Label2() const { return mLabel2; }
  QLabel* Label3() const { return mLabel3; }
  QComboBox* UseLabelPM() const { return mUseLabelPM; }
  QTreeWidget* vlb() const { return mVlb; }
  QPushButton* FindVarPB() const { return mFindVarPB; }
  QTreeWidget* clb() const { return mClb; }
  imSplitter* imSplitter1() const { return mImSplitter1; }
  QTimer* SyntaxAnalizeTimer() const { return mSyntaxAnalizeTimer; }
  QLabel* VarArrayLV() const { return mVarArrayLV; }
  QComboBox* ReplaceCharPM() const { return mReplaceCharPM; }
  QComboBox* ReplaceTypePM() const { return mReplaceTypePM; }
  QPushButton* ReplaceCharPB() const { return mReplaceCharPB; }
  QCheckBox* OnlineCB() const { return mOnlineCB; }
  QPlainTextEdit* QPrgEF() const { return mQPrgEF; }
  QPlainTextEdit* QHexEF() const { return mQHexEF; }
  QComboBox* StackPM() const { return mStackPM; }
  TxBBB* StackBB() const { return mStackBB; }
  TxBBB* OVwBB() const { return mOVwBB; }
  QTreeWidget* ErrLB() const { return mErrLB; }
  TxBBB* CheckBB() const { return mCheckBB; }
  TxBBB* DebugBB() const { return mDebugBB; }
  TxBBB* StepBB() const { return mStepBB; }
  TxBBB* ContBB() const { return mContBB; }
  QPushButton* BpBB() const { return mBpBB; }
  kw::ToolRunner* DebugSH() const { return mDebugSH; }
  StatusLabel* CheckMsgST() const { return mCheckMsgST; }
  TxBBB* AICheckBB() const { return mAICheckBB; }
  TxBBB* AIBB() const { return mAIBB; }
  QComboBox* aiSelectPM() const { return mAiSelectPM; }
  QPushButton* aiClearBtn() const { return mAiClearBtn; }
  QPlainTextEdit* aiChatEF() const { return mAiChatEF; }
  QCheckBox* aiIncludeErrCB() const { return mAiIncludeErrCB; }
  QPlainTextEdit* aiPromptEF() const { return mAiPromptEF; }
  QPushButton* aiSendBtn() const { return mAiSendBtn; }
  QPushButton* aiApplyBtn() const { return mAiApplyBtn; }
  QNetworkAccessManager* aiConn() const { return mAiConn; }
  // The anchors of the controls (edges per control).
  const Anchors* anchors() const { return mAnchors; }

  // ---- Menu-entry accessors: the live entry of that name in the shared bar
#define KW_EDITWIN_MENU(name) QMenu* name() const;
#define KW_EDITWIN_ITEM(name) QAction* name() const;
#define KW_EDITWIN_INDEXED(name) QAction* name(int index) const;
#include "editor/EditWinMenuNames.h"
#undef KW_EDITWIN_MENU
#undef KW_EDITWIN_ITEM
#undef KW_EDITWIN_INDEXED

  // ---- kw::ListingEditor
  QString listingText() const override;
  // The text is read as every reader of a program reads one: what the board has no code for
  // (line and paragraph separators among it) is left out and named in the status line.
  void setListingText(const QString& text) override;
  // setListingText for a file just opened, the status line saying first how it was read
  // (OVFDModule::readingName; nothing when empty), then what was left out.
  void setOpenedText(const QString& text, const QString& readingNote);
  void ChangeSyntaxColor(bool all, qint64 from, qint64 to) override;
  void showEditor() override;
  int machineKind() const override { return int(mTargetOS); }
  void PasteProgram(const QString& text) override;
  void setWebLinkLive(bool live) override { mRAZarWinBool = live; }

  // ---- The web emulator button: its menu of the two emulator bases, and a choice from it
  void OVwBB_Open();
  void OVwBB_MenuSelected(const QString& base);

  // ---- kw::TileViewHost: the tile pad's hold on the editor's tile views
  QObject* tileViewObject() override { return this; }
  void ChangeTovDataType(int view) override { ChangeTovDataType(qint64(view)); }
  // Whether the code view shows the program column and the operating-steps column.
  bool mShowTovProg() const override { return mShowTovProgOn; }
  void setShowTovProg(bool show) override { mShowTovProgOn = show; }
  bool mShowTovStep() const override { return mShowTovStepOn; }
  void setShowTovStep(bool show) override { mShowTovStepOn = show; }
  QString QHexEFText() const override;
  void setQPrgEFText(const QString& text) override;

  // ---- Window events and operations
  void Event_Open();
  void Event_Resized();
  bool Event_CancelClose(bool appQuitting) override;
  void Event_Close();
  // Closes without the save question: the quit that asked it already has its answer.
  void closeUnasked() override;
  void Event_EnableMenuItems();
  void AddMenuHandlers();
  // The content area resized to w x h (the window around it follows).
  void setContentSize(int w, int h);

  // ---- Menu handlers
  bool _EditFind_Action(int index);
  bool _FileClose_Action();
  bool _FileSave_Action();
  bool _EditUndo_Action();
  bool _EditHistology_Action();
  bool _EdittoBIN_Action() { return convertSelection(0); }
  bool _EdittoDEC_Action() { return convertSelection(1); }
  bool _EdittoHEX_Action() { return convertSelection(2); }
  bool _EdittoMIXD_Action() { return convertSelection(3); }
  bool _EdittoMIXH_Action() { return convertSelection(4); }

  // ---- Text operations
  void SetEditorBackColor(bool dark);
  QString CheckAutoConvert(const QString& text) const;
  void CheckEndOfLine();
  QString CheckTextData(const QString& text) const;
  QString PickUpLineAria() const;
  void CheckDirty();
  void CheckDirty(const QString& text);
  // Shows the BASIC text (0), the tile code view (1) or the hex view (2); any other type is
  // kept but changes nothing shown.
  void ChangeTovDataType(qint64 type);
  // ---- Tile views (the tile folder does the work; without it these do nothing)
  // The BASIC text as the code image: 1024 hex digits, or (asHexText false) the bytes.
  QString ConvBASICtoHEX(bool asHexText);
  // A press at pos in the code view; true when it is used up.
  bool QPrgEF_MouseDown(QPoint pos, bool contextual);
  // Sends the code image to the board.
  void SendToTov();

  // ---- Control events
  void ListEFw_Open(ListEFwClass* area);
  void ListEFw_SelPos(ListEFwClass* area, qint64 column, qint64 line);
  void ListEFw_TextChange(ListEFwClass* area);
  void ListEFw_RefreshSyntaxColor(ListEFwClass* area);
  bool ListEFw_KeyDown(ListEFwClass* area, const QString& key);
  void ListEFw_Paste(ListEFwClass* area, const QString& text);
  void CheckDataTimer_Action();
  bool FreeLV_MouseDown(int x, int y);
  void FreeLV_MouseEnter();
  void FreeLV_MouseExit();
  void BwBB_Action();
  void WrapBB_Action();
  void SyntaxBB_Action();
  void SyntaxTimer_Action();
  void imSplitter1_Open();
  void imSplitter1_SplitterMoved(qint64 left, qint64 top);
  void ListEFw_CopyAsMicroBitJS(ListEFwClass* area);
  void DelnumBB_Action();
  void RenumBB_Action();
  void UseLabelPM_Open();
  void UseLabelPM_Change();
  void SyntaxAnalizeTimer_Action();
  void clb_Change();
  void vlb_Change();
  void FindVarPB_Action();
  void FindVar(qint64 start, const QString& name);
  void ReplaceCharPM_Open();
  void ReplaceCharPM_Change() {}
  void ReplaceTypePM_Open() {}
  void ReplaceTypePM_Change();
  void ReplaceCharPB_Action();

  // ---- Program check and step debugger
  void CheckBB_Action();
  // Runs the static check at once and the simulator's check run in the background; the summary
  // comes when the run ends (checkFinished). A newer check or a close cancels a running one.
  // leftOut: characters the text just put in lost (the board has no code for them); the status
  // line names them before the summary, so the check does not hide them.
  void RunProgramCheck(const QStringList& leftOut = {});
  void ErrLB_Change();
  void SetErrPanelVisible(bool show);
  void DebugBB_Action();
  void StepBB_Action();
  void ContBB_Action();
  void BpBB_Action();
  void StartDebug();
  void StopDebug(bool clear);
  void DebugSH_DataAvailable(const QByteArray& chunk);
  void DebugSH_Completed(const kw::ToolResult& result);
  // One protocol line; false when it ended the run (the rest of its read is dropped).
  bool ProcessDebugLine(QByteArrayView line);
  void ToggleBreakpointAtCursor();
  void SendDebugBreakpoints();
  bool checkRunning() const;
  // The simulator's check run is ended past this limit (tests shorten it).
  int mCheckTimeLimitMs = 10000;
  // A stopped debug child still alive after this is killed.
  static constexpr int kStopGraceMs = 500;

  // ---- AI assistant
  void ToggleAIPanel();
  void LayoutAIPanel();
  void RefreshAIProfiles() override;
  void RunAICheck();
  void AIBB_Action();
  void AICheckBB_Action();
  void aiSelectPM_Change();
  void aiSendBtn_Action();
  void SendAIPrompt();
  void aiConn_ContentReceived(int status, const QByteArray& body);
  void aiConn_Error(const QString& message);
  void aiClearBtn_Action();
  void ApplyAICodeToEditor();
  void aiApplyBtn_Action();
  // The whole of the transcript entry at a position of its document, when the transcript shows
  // it otherwise than it is (long lines broken, the rest left out); empty anywhere else.
  QString wholeTranscriptEntryAt(int position) const;
  // The transcript's context menu for a point of its view: the text area's own items, then
  // "Copy Whole Entry" for the entry there. The caller owns the menu.
  QMenu* aiTranscriptMenu(const QPoint& at);
  // The whole exchange is abandoned past this (tests shorten it); a longer body is refused.
  int mAIDeadlineMs = 180000;
  static constexpr qint64 kAIMaxBody = 8 * 1024 * 1024;

  // The BASIC text area the user sees, or none while another view lies in its place (a tile
  // program's code or hex view). Every command that edits the text asks this one rule: a command
  // working on what the user sees of the text (its selection, its words, its numbers) is off
  // without it; one that puts a whole program in (Undo, the history, a paste of a program, AI
  // Apply) brings the view shown up to it, so the view, Save and Send stay one program.
  OvListEF* shownTextArea() const;
  // After the program text changed while another view hides it: that view follows the text.
  void followProgram();
  // The program as it stands now, for whatever reads it next (a view picked, Save, Print,
  // Send): an edit the after-edit step has not taken yet is taken at once (the history, the
  // saved state, the free count), and a tile program's code and hex views are made from the text.
  void takeInPendingEdit();

  // Scrolls the shown area so the row holding position shows fourth from the top, where the
  // text allows (a found match, a chosen variable or token).
  void scrollToLineOf(qint64 position);
  // Writes a version of the program into the shown area and recolours it whole (the history
  // window's Back and Forward).
  void showVersion(const QString& text);
  // The token rows of the last analysis, at offsets of the text.
  const std::vector<EditTools::Token>& tokens() const { return mTokens; }
  // How many analyses ran (tests and benchmarks watch the cost of the lists).
  qint64 analyses() const { return mAnalyses; }

  // How many full colouring passes ran (for tests and benchmarks watching the cost of edits).
  qint64 fullPasses() const { return mFullPasses; }
  // The status line's text and colour (0xRRGGBB): the check's and debugger's summaries, and the
  // tile compile's notes of a Tovrik program.
  void setStatus(const QString& text, unsigned rgb);
  // Says in the status line which characters typed, pasted or put into the text were left out,
  // the board having no code for them.
  void showLeftOut(const QStringList& characters);
  // A check's summary in the status line, after the characters its run was told were left out.
  void setCheckStatus(const QString& text, unsigned rgb);

signals:
  // A check has shown its summary.
  void checkFinished();
  // The status label got a text and colour (0xRRGGBB).
  void statusShown(const QString& text, unsigned rgb);

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void _Layout();
  void CreateControls();
  void _CreateControls0();
  void _CreateControls1();
  void _CreateControls2();
  ListEFwClass* makeListEFw(int index, const QRect& r);
  void wireListEFw(ListEFwClass* area);
  template <typename T>
  T* place(T* control, const char* name, const QRect& r, int edges);
  void armTimer(QTimer* timer);
  QString areaText(const OvListEF* area) const;
  bool convertSelection(qint64 kind);
  // Analyses the shown text into the two lists; quiet: the variable list's choice events do not
  // search (an analysis made on the way to a search).
  void analyse(bool quiet);
  // Analyses first when the text changed since the last analysis.
  void refreshAnalysis();
  // Whether the analysis covers the whole text; if not, says so once. Tools that act on the
  // whole program from the analysis (Replace All, the micro:bit export) ask this first.
  bool wholeProgramAnalysed();
  // The chosen row of the variable list, empty for none.
  QString chosenName() const;
  void replaceWhole(const QString& text);
  // The side panel's command pads write into area.
  void pointPadsAt(QPlainTextEdit* area);
  QColor textColour() const;
  void addResultRow(const CheckModule::CheckFinding& finding);
  void finishCheck(const kw::ToolResult& result);
  void showCheckSummary();
  void cancelCheck();
  void writeDebug(const QByteArray& line);
  QList<QWidget*> aiPanelControls() const;
  void appendTranscript(const QString& text);
  void placeEditorColumn(int width);
  // The check row's right end, from the editor column's right edge: the two assistant buttons,
  // each as wide as its caption needs, and the status label from its left edge up to them.
  static constexpr int kAICheckFromRight = 90, kAICheckWidth = 50, kAIFromRight = 36, kAIWidth = 30;
  static constexpr int kStatusLeft = 305, kStatusGap = 4;
  static constexpr int statusWidth(int column) {
    return std::max(column - kAICheckFromRight - kStatusGap - kStatusLeft, 40);
  }
  void abortAIRequest();
  void aiReplyFinished(QNetworkReply* reply);

  QWidget* mContent = nullptr;
  Anchors* mAnchors = nullptr;
  ListEFwClass* mListEFw[2] = {};
  SendBBClass* mSendBB[2] = {};
  QTimer* mSendProgTimer = nullptr;
  QProgressBar* mSendProgBar = nullptr;
  QLabel* mSendProgST = nullptr;
  QComboBox* mSSpeedPU = nullptr;
  QTimer* mCheckDataTimer = nullptr;
  TxBBB* mSaveBB = nullptr;
  QComboBox* mAcquirePU = nullptr;
  TxBBB* mImportBB = nullptr;
  QComboBox* mSaveTypePU = nullptr;
  QLabel* mFreeLV = nullptr;
  QPlainTextEdit* mPrintEF = nullptr;
  TxBBB* mBwBB = nullptr;
  TxBBB* mWrapBB = nullptr;
  NaviCC* mNavi = nullptr;
  TxBBB* mSyntaxBB = nullptr;
  QTimer* mSyntaxTimer = nullptr;
  TxBBB* mDelnumBB = nullptr;
  TxBBB* mRenumBB = nullptr;
  QCheckBox* mRenumDelLabelCB = nullptr;
  QLineEdit* mRenumStepEF = nullptr;
  QLineEdit* mRenumStartEF = nullptr;
  QLineEdit* mRenumAfterEF = nullptr;
  QLabel* mLabel1 = nullptr;
  QLabel* mLabel2 = nullptr;
  QLabel* mLabel3 = nullptr;
  QComboBox* mUseLabelPM = nullptr;
  QTreeWidget* mVlb = nullptr;
  QPushButton* mFindVarPB = nullptr;
  QTreeWidget* mClb = nullptr;
  imSplitter* mImSplitter1 = nullptr;
  QTimer* mSyntaxAnalizeTimer = nullptr;
  QLabel* mVarArrayLV = nullptr;
  QComboBox* mReplaceCharPM = nullptr;
  QComboBox* mReplaceTypePM = nullptr;
  QPushButton* mReplaceCharPB = nullptr;
  QCheckBox* mOnlineCB = nullptr;
  QPlainTextEdit* mQPrgEF = nullptr;
  QPlainTextEdit* mQHexEF = nullptr;
  QComboBox* mStackPM = nullptr;
  TxBBB* mStackBB = nullptr;
  TxBBB* mOVwBB = nullptr;
  QTreeWidget* mErrLB = nullptr;
  TxBBB* mCheckBB = nullptr;
  TxBBB* mDebugBB = nullptr;
  TxBBB* mStepBB = nullptr;
  TxBBB* mContBB = nullptr;
  QPushButton* mBpBB = nullptr;
  kw::ToolRunner* mDebugSH = nullptr;
  kw::ToolRunner* mCheckRunner = nullptr;
  QTemporaryFile* mCheckFile = nullptr;
  StatusLabel* mCheckMsgST = nullptr;
  TxBBB* mAICheckBB = nullptr;
  TxBBB* mAIBB = nullptr;
  QComboBox* mAiSelectPM = nullptr;
  QPushButton* mAiClearBtn = nullptr;
  QPlainTextEdit* mAiChatEF = nullptr;
  QCheckBox* mAiIncludeErrCB = nullptr;
  QPlainTextEdit* mAiPromptEF = nullptr;
  QPushButton* mAiSendBtn = nullptr;
  QPushButton* mAiApplyBtn = nullptr;
  QNetworkAccessManager* mAiConn = nullptr;

  bool mShowTovProgOn = true, mShowTovStepOn = true;
  std::vector<EditTools::Token> mTokens;
  QString mLastRFName;     // the name of the last "R&F": "R&F" and "R.All" use it when no row is chosen
  bool mQuietLists = false;  // an analysis on the way to a search runs: its list events search nothing
  qint64 mAnalyses = 0;
  bool mColouring = false;  // a colouring pass runs: its format changes are no text changes
  // The text of the shown area changed here since the last colouring pass; the recolour timer's
  // pass paints these lines (none: the caret's line).
  std::optional<EditLogic::Range> mChangedSpan;
  // Per area: whether its text folded to itself at the last whole-text fold, and what changed
  // since its last text-change handling. Typing into such a text needs only the new characters
  // folded, not the whole text (up to 16 MB).
  struct FoldWatch {
    bool selfFolding = false;
    std::optional<EditLogic::Range> change;
  };
  FoldWatch mFoldWatch[2];
  bool mClosed = false;     // Event_Close has run
  qint64 mFullPasses = 0;
  // The check that runs: its static result and counts.
  CheckModule::StaticCheckResult mCheckStatic;
  qint64 mCheckErrors = 0, mCheckWarnings = 0;
  QStringList mCheckLeftOut;  // named with the running check's summary
  bool mDebugReady = false;            // DBG_READY came: the program and RUN are written
  QList<QByteArray> mHeldCommands;     // Step and Cont pressed before that, written after RUN
  QNetworkReply* mAIReply = nullptr;   // the request in flight
  struct WholeEntry {
    int from = 0, to = 0;  // where the entry stands in the transcript's document
    QString text;
  };
  QList<WholeEntry> mWholeEntries;     // the entries the transcript shows otherwise than they are
  QTimer* mAIDeadline = nullptr;
  bool mLayingOutAI = false;           // the panel itself resizes the window
};
