// The terminal's state and its work without the window: the serial connection and the port
// history, the write path with its senders, key sending, and the receive dispatch into the two
// views. The window (TermWin) lays out controls, forwards their events here and shows results.
#pragma once

#include "charset/OVFDModule.h"
#include "platform/BoardKeys.h"
#include "platform/SendSequence.h"
#include "platform/WireText.h"
#include "terminal/OldOutput.h"
#include "terminal/TermViews.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <limits>
#include <optional>

class QTimer;
class QUdpSocket;

namespace kw {
class RazIvozi;
class SerialLink;
class ToolRunner;
struct ToolResult;
}

// Seams of the write and receive paths and the menu: the core fills them with its own work
// (the local app, the add-on emulation, the import) and tests may put recorders in their place;
// unset, they are skipped and their controls stay off. (The monitor is reached through its port,
// platform/MonitorModePort.h.)
struct TermHooks {
  std::function<void(const QByteArray&)> SendOVApp;      // bytes for the local app
  std::function<void(const QByteArray&)> DoRazIvoziData;  // Wi-Fi add-on emulation
  std::function<void(bool)> connectedChanged;          // the shell's connected picture
  std::function<void()> LaunchOVApp;                   // local app mode: start the app
  std::function<void(const QString&, QObject*)> DoAcquireList;  // listing capture
};

class TermCore : public QObject {
  Q_OBJECT
public:
  // views: the receive and hex views (not owned, outlive the core).
  explicit TermCore(TermViews& views, QObject* parent = nullptr);
  ~TermCore() override;

  TermHooks hooks;

  // ---- Fields (the window's state) ----
  bool mConnected = false;
  QByteArray mReturnCode;       // what Return types; LF once the line-end choice opened
  QByteArray mDataX;            // paced sender's queue
  QString mHexSndData;          // last accepted text of the hex field
  bool mTermTreat = true;       // received text shown in the views
  // The monitor mirrors the terminal: the monitor's own flag, false while it has none.
  static bool mTermMonitor();
  QByteArray mRec;              // capture buffer
  bool mRecOnly = false;        // capture-only mode
  int mRecType = 0;             // 0 character-ROM dump, 3 slot listing
  QString mLOAD;
  int mLoadTargetOS = 0;
  QPointer<QObject> mTargetListEditor;  // a kw::ListingEditor; null: a new editor on delivery
  QString mLoadFenCmd;
  QString mLoadFenData;
  QPointer<QObject> mRAZarWin;  // the web emulator waiting for a listing
  bool mRAZarWinBool = false;
  // Set by the graphics-board monitor while it is open: it takes the raw received bytes and
  // cuts and runs its command lines itself.
  bool mPanMonitorOn = false;
  bool mMJSim = false;  // the RazIvozi add-on is played (its POST collection: MJ())
  bool mAppTerm = false;
  bool mAppWork = false;
  bool mAppLink = false;

  // ---- Connection ----
  // Rows of the port list and the selected row (-1: none).
  QStringList portRows() const { return mPortRows; }
  int portIndex() const { return mPortIndex; }
  void setPortIndex(int row);
  static const std::array<const char*, 14> kBaudRows;  // BaudPM
  int baudRow() const { return mBaudRow; }
  void setBaudRow(int row);
  QString baudText() const;
  // The hidden flow-control boxes (XonCB, CtsCB, DtrCB): unchecked.
  bool mXon = false, mCts = false, mDtrHandshake = false;

  void MakeSerialPortPopupMenu();
  void MemoPortInfo(const QString& name);
  void BaudPM_Open();
  bool RbPortOpen(const QString& name);
  void RbPortOpenPre() {}
  void RbPortClose();
  void DoConnect(const QString& name = {});
  void DoDisconnect();
  kw::SerialLink& MySerial() { return *mSerial; }

  // ---- Line end (EOLCodePM rows: 0 CR+LF, 1 CR, 2 LF) ----
  static const std::array<const char*, 3> kEolRows;
  int eolRow() const { return mEolRow; }
  void EOLCodePM_Open();
  void EOLCodePM_Change(int row);

  // ---- Sending ----
  // The write path: route by kind (0 default, 1 serial only, 2 local app only), monitor echo,
  // UDP copy. True when the serial port, the local app or the UDP link took the bytes. Called
  // from outside the send runner while it is busy, the write (and its echo, for the senders
  // below) waits there for its turn and counts as taken (kind 2 goes at once).
  bool SendData(const QByteArray& bytes, int kind = 0);
  // Echo (when on) and SendData(bytes, 0); its result.
  bool DoSendHexAsc(const QByteArray& bytes, const QString& shown, bool asHex);
  bool DoSendHex(const QByteArray& bytes, bool asHex);
  // Echo as DoSendHexAsc, then the bytes as they are, line ends not replaced; its result.
  bool DoSendRaw(const QByteArray& bytes, const QString& shown);
  // The hex view's whole text.
  QString HexEFText() const { return mViews.hexText(); }
  // Control bytes and commands without echo, a byte at a time (each line end as the return
  // sequence once); typed text with echo, a character at a time: Unicode text is converted to
  // board bytes, board bytes go as they are. Queued behind what is being sent; return at once.
  // A send that reaches nothing beeps once and ends.
  void DoSendHide(const QByteArray& bytes);
  void DoSendPlain(const QString& text);
  void DoSendPlain(const QByteArray& bytes);
  // The board's break (SendSequence::Break, no echo), then board bytes typed as DoSendPlain
  // types them, as one send: no other send queued meanwhile comes between the break and what
  // follows it.
  void DoSendAfterBreak(const QByteArray& bytes);
  // Send Hex, UART, Send Clip.
  void HexSndBB_Action();
  void UARTBB_Action(int index);
  void ClipSndBB_Action(const QString& clipboardText);

  // Paced program text on the send runner: folded, empty lines dropped, 9 bytes or one line per
  // 200 ms tick. A new call while one is queued or sent replaces what is still queued of it,
  // after the line being sent has been finished.
  void DoSend(const QString& text);
  // One tick: the next chunk of mDataX sent with its echo and taken from the queue; its bytes, or
  // none when the queue was empty or nothing took them (a beep, the queue emptied).
  std::optional<QByteArray> SendProgTimer_Action();
  bool pacedBusy() const;
  // Empties the paced queue (nothing to send to).
  void cancelPaced();
  // Empties the paced queue and the shared send queue (the port closed).
  void cancelSends();

  // A typed key (Enter 3, Return 13; one byte is a board code, longer text typed text turned into
  // board codes). With alt held the key's position on the keyboard (0-9, 'A') chooses a code
  // E0-EA. The key goes as the send runner's key road lets it (SequenceRunner::typeKey), its
  // echo at the end of the receive view; true when it means something to the board (the
  // window's view inserts nothing itself).
  bool TermKeyDown(const QByteArray& key, bool alt = false, bool shift = false, char position = 0);
  bool TermKeyDown(const kw::BoardKey& key);

  // The hex field: the text left after removing disallowed characters (a beep when any went);
  // *enable tells whether Send Hex is enabled.
  QString HexSndEF_TextChange(const QString& text, bool* enable = nullptr);
  // The bytes Send Hex sends for the accepted text.
  static QByteArray hexBytes(const QString& accepted);

  // ---- Wi-Fi add-on UDP link ----
  bool udpConnected() const;
  // Binds localPort and aims the datagram at address:remotePort; false (socket closed) when the
  // port cannot be bound or the address is no IP address.
  bool udpConnect(quint16 localPort, const QString& address, quint16 remotePort);
  void udpClose();
  QUdpSocket& MjUdp() { return *mUdp; }

  // ---- Receiving ----
  void MySerial_DataAvailable();
  // Bytes read from the serial port so far.
  qint64 receivedTotal() const { return mReceivedTotal; }
  void SetReceiveData(const QByteArray& chunk, int source = 0);
  // ---- Graphics-board capture ----
  // Queues the lines of a received text (line ends as LF) for the monitor's canvas and runs the
  // first at once, the others one per 2 ms tick. A line split over two reads is put together;
  // lines of up to 2 bytes are not queued.
  // The " PC" button: shows the graphics-board monitor.
  void PanMonBB_Action();

  // ---- Captures: character-ROM dump (kind 0) and program-slot listing (kind 3) ----
  // Type the job to the board and capture its answer; both end at the board's end marker, at a
  // time-out, or by CancelCapture. The dump is saved only when the board's answer up to its end
  // marker is exactly its values, and then as the values alone, one per line; any other answer
  // is a failed dump, said in a message.
  // False (nothing typed) when nothing could take the bytes: the port closed, no app routing.
  // While a dump runs, a second one is not started: true, the running one goes on.
  bool ExportCharData();
  void GetRomList();
  void RecOnlyTimer_Action();
  // Ends a running capture without a result: its timer stops, capture-only mode goes off and the
  // waiting window hears of it; a job still being typed stops before its capture. A key that
  // stops the board and a closing port cancel; silently.
  void CancelCapture();
  // Whether bytes written to the board stop it: ESC breaks the board's program (and the local
  // app's) wherever it stands in what is written. The one rule: the key road asks it of a typed
  // key, and every write to the board asks it of its bytes (see writeOut).
  static bool stopsBoard(const QByteArray& bytes);
  // A key that stops the board was typed (Escape, or any key with ESC, such as the monitor's
  // Reset): every job ends, also one still waiting to be typed (the dump, the slot listing, the
  // import), and the Wi-Fi add-on stops as for any ESC on the wire (see writeOut). A job that
  // turned the board's screen off has its recovery line queued here, so it goes before any key
  // typed afterwards.
  void StopJobs();
  static constexpr qint64 kCaptureTimeoutMs = 60000;
  // The screen given back after a stop or a time-out: VIDEO1 goes once the board has said
  // nothing for kSettleMs since the break in front of it (a break drops the keys typed ahead of
  // its report), at the latest kSettleLimitMs after it. Twice kSettleLimitMs is how long a board
  // may print calls after a stop, without a word that it took it, before the user is told.
  static constexpr qint64 kSettleMs = 300;
  static constexpr qint64 kSettleLimitMs = 3000;
  // Whether the board (or the local app) has said nothing for kSettleMs since `since`, on the
  // send runner's clock: it has had its say after a stop.
  bool boardQuietSince(qint64 since) const;
  static constexpr qsizetype kCaptureLimit = 1 << 20;

  // ---- Listing import ----
  // Makes the board load and list program number (Fennick: print it) and reads the printout
  // back from the receive view into editor (a kw::ListingEditor; none: a new editor), or into
  // the web emulator when mRAZarWinBool is set (taken and cleared here, also while nothing is
  // connected). Returns at once; does nothing while neither the port nor app routing is on.
  void DoAcquireList(const QString& number, QObject* editor = nullptr);
  void LoadAcqTimer_Action();
  void ListAcqTimer_Action();
  void FenListAcqTimer_Action();
  // True from DoAcquireList until the listing is delivered or the import ended.
  bool importRunning() const { return mImportStage != ImportStage::Idle; }
  // Ends a running import without a result: its timers stop; silently (Escape, port closed).
  void CancelImport();
  static constexpr qint64 kImportTimeoutMs = 30000;
  // The machine of the terminal's side panel (1 Orvane BASIC, 2 Fennick, 3 Tovrik); set by the
  // window. Unset: AppModule::gTargetOS.
  std::function<int()> naviTargetOS;

  // ---- RazIvozi add-on emulation ----
  // The MJ button: while on, received lines beginning "MJ " are carried out as the add-on's
  // commands.
  // Switched off, the running call ends and the waiting lines go; switched on, it takes lines at
  // once, also while it still took the board's output for what it printed before a stop.
  void RazIvoziBB_Action(bool pressed);
  // A received text (line ends LF) for the emulation.
  void DoRazIvoziData(const QByteArray& text);
  kw::RazIvozi& MJ() { return *mMJ; }

  // ---- Local app mode ----
  // The App button, after the click changed its state to pressed: the first press launches the
  // app (asking for its file when none is found); later presses switch the routing only.
  void AppModeBB_Action(bool pressed);
  // The link button: the app's output also goes to the board, the board's to the app.
  void AppLinkBB_Action(bool on);
  // The menu item: launches the app with routing on, without a file dialog.
  bool _OptOrvaneAppItem_Action();
  // Starts the app (found as findOrvaneApp says) with the keyboard and character options of the
  // preferences; a launch that starts nothing returns to Idle with a message.
  void LaunchOVApp();
  // Writes bytes unchanged to the running app's input; dropped while it does not run.
  void SendOVApp(const QByteArray& bytes);
  // The receive view's colour: pink while routed to the app, else white.
  void ChangeAppTermMode(bool routed);
  void ovap_DataAvailable(const QByteArray& chunk);
  void ovap_Completed(const kw::ToolResult& result);
  // The app's arguments for the stored keyboard map (1: US) and character map (1, 2).
  static QStringList ovAppArguments(qint64 keyMap, qint64 charMap);
  // Where the app is; unset: kw::places::GetOrvaneAppFile with the preferred file.
  std::function<std::optional<QString>()> findOrvaneApp;
  kw::ToolRunner& ovap() { return *mOvap; }
  // At quit: the app's input is closed; it is killed when still alive after a short wait.
  void releaseApp();

  // Clear: both views empty.
  void ClearBB_Action();

  // Views' size limits: over the limit the view keeps its last keep characters.
  static constexpr qsizetype kResLimit = 20000, kResKeep = 10000;
  static constexpr qsizetype kHexLimit = 40000, kHexKeep = 20000;

  // Whether the echo preference is on.
  static bool echoOn();
  static QByteArray returnSequence();  // AppModule.gRTR as bytes

signals:
  void connectedChanged(bool connected);
  void portListChanged();
  // Queued sends stop (connection closed or a send reached nothing).
  void sendsCancelled();
  // The App button's state set from code (no press handler runs).
  void appButtonChanged(bool pressed);
  // ChangeAppTermMode: the receive view's colour.
  void appTermModeChanged(bool routed);

private:
  void onLost();
  void resAppend(const QString& text);
  // What a write carries: text for the board; a code image, whose bytes are data (they end no
  // line and stop nothing); a key the user typed; the Wi-Fi add-on's answer to a program's call.
  enum class Write { Text, Code, Key, Answer };
  // The one write to the port, the local app and the UDP link, the bytes as given. Bytes for the
  // board (kind 0) that stop it (stopsBoard) stop what waits on it: boardStopped.
  bool writeOut(const QByteArray& bytes, int kind, Write what = Write::Text);
  // ESC went to the board: its program is broken, so nothing may wait on it any more. The Wi-Fi
  // add-on's running call ends unanswered, its waiting lines go and what the board printed
  // before the stop and the terminal reads after it starts no call (mOldOutput); a capture or an
  // import reading the board's answer ends (said in a message unless the user typed the stop).
  // Jobs still to be typed go on: the ESC is behind them or their own.
  void boardStopped(bool typed);
  void stopAddOn();
  // The one wait after a break, whoever sent it: the send runner holds what follows (its steps,
  // queued sends, typed keys, the add-on's answers) until the board's word that it stopped (its
  // break report, its prompt, a program's error report). A board that takes the break late drops
  // the keys that reached it before, or keeps the end of a line cut by it; so nothing is typed
  // before that word, however late it comes, up to kSettleLimitMs after the break:
  // - A board silent for kSettleMs since the break whose output ended with its prompt was idle
  //   there (it prints nothing for a break at its prompt), and so is one in the quiet mode, which
  //   gives no word at all: its old lines end (OldOutput::noWord) and what follows goes.
  // - Any other silent board (a command or program printing nothing, or one that took the break
  //   and was idle) is asked for its word (askForWord): its prompt comes at once from an idle
  //   board, its report whenever a running one takes the break.
  // - A board that printed up to the break (a running program, which reports the break however
  //   late the terminal reads it) is waited for.
  // A board without its word at kSettleLimitMs has what is typed next watched (mAfterSilentStop),
  // and the add-on stays deaf to its lines until its word (droppedWhileDeaf).
  void awaitStop();
  // talking: the board printed up to the break, after its last word.
  bool stopSettled(qint64 since, bool talking);
  // Types a line to the board whose every cut stores and runs nothing, and whose answer is the
  // board's prompt once it reads keys at its prompt.
  void askForWord();
  bool mAskedForWord = false;  // since the last break
  // What follows a stop the board did not confirm in time: the first line typed after it, and
  // what the board answered. Until kSettleLimitMs after that line's end, a break report the
  // line's echo does not follow (the board took the stop late and dropped what was typed) or
  // "Syntax error" alone (it kept a cut line) is told the user. (No answer at all tells nothing:
  // one that took the break late reports it.)
  struct AfterSilentStop {
    bool on = false;
    bool lineSent = false;  // its line end went out
    quint64 id = 0;
    qint64 untilMs = 0;  // watched until then, on the send runner's clock
    bool lateReport = false;  // the board reported a break after the stop
    bool echoed = false;      // and echoed the typed line after that report
    QByteArray typed;  // the first line typed, its words
    QByteArray line;   // the board's line being read
  };
  AfterSilentStop mAfterSilentStop;
  quint64 mSilentStops = 0;
  void watchFor(qint64 ms);
  void watchTyped(const QByteArray& bytes, bool answer);
  void watchAnswer(const QByteArray& text);
  void endWatch(const QString& why);
  // A message shown once the event loop is back (not inside a write of a send).
  void tellLater(const QString& text);
  // The import has typed its command and reads the board's answer.
  bool importAwaits() const;
  // The write to the serial port: after a line cut by a closed port, the board's screen line is
  // cleared first.
  bool serialWrite(const QByteArray& bytes);
  // The port closes: a line it cuts is remembered for the next connection.
  void noteLineCut();
  // SendData's write, now: line ends as the return sequence, then writeOut.
  bool sendNow(const QByteArray& bytes, int kind, Write what = Write::Text);
  // Runs write now or queues it on the send runner (see SendData); its result, or true.
  bool inTurn(std::function<bool()> write);
  void hexAppend(const QString& text);
  void setConnected(bool connected);
  // The shell's connected picture.
  void showConnected(bool connected);

  TermViews& mViews;
  kw::SerialLink* mSerial = nullptr;
  QUdpSocket* mUdp = nullptr;
  QHostAddress mUdpAddress;  // the datagram's address and port (mMjUdpDG)
  quint16 mUdpPort = 0;
  bool mUdpMade = false;
  bool mWireLineOpen = false;  // the last bytes written to the port ended inside a line
  bool mLineCut = false;       // a closed port cut a line: the board still holds its start
  bool mPacedBusy = false;  // the paced text's feed is on the send runner, running or waiting
  bool mPacedMidLine = false;     // the last paced chunk ended inside a line
  QTimer* mRecOnlyTimer = nullptr;
  qint64 mCaptureStart = 0;  // on the send runner's clock
  quint64 mCaptureRun = 0;   // counts capture jobs; a cancel moves it on, so a job still typed stops
  bool mDumpRunning = false; // from ExportCharData until the dump's end, time-out or cancel
  bool mListWaiting = false; // from GetRomList until its capture starts, or it is cancelled
  bool mScreenOwed = false;  // a job has typed VIDEO0 and no VIDEO1 has followed yet
  // What the board is doing, read from all that went to it and all it printed, and what it
  // printed before the last stop, which starts no call of the add-on (also when read after the
  // next command went out: the board reads that only after its word); the stop's time on the
  // runner's clock.
  kw::OldOutput mOldOutput;
  // The add-on's answers, typed only to the program that asked: one written after a stop is
  // dropped (mMJRound counts the stops), one that may land at the board's prompt waits until the
  // board prints on (the program still runs) and goes when the next command or break does.
  struct HeldAnswer {
    QByteArray bytes;
    quint64 wentOn;  // mOldOutput.wentOn() when it was held
  };
  quint64 mMJRound = 0;
  QList<HeldAnswer> mHeldAnswers;
  void answerBoard(const QByteArray& bytes);
  bool typeAnswer(const QByteArray& bytes, quint64 round);
  void releaseAnswers();
  void dropHeldAnswers(const QString& why);
  qint64 mMJStoppedMs = 0;
  bool mMJDeafTold = false;  // the user was told why the add-on takes no calls since the stop
  // Old lines the add-on drops after a stop: once the board has printed calls past twice
  // kSettleLimitMs without a word that it took the stop, the user is told why, once a stop.
  void droppedWhileDeaf(const QByteArray& text);
  // Adds line to a job's sequence behind a check: once current() is false (the job was
  // cancelled) the rest of the job is dropped. screenOff: the line is VIDEO0.
  void jobLine(kw::SendSequence& s, const std::function<bool()>& current, const QByteArray& line,
               bool screenOff = false);
  // VIDEO1 typed when a job left the board's screen off and something can take it, once the
  // board has settled (kSettleMs): the job was stopped or went silent. With breakFirst the break
  // goes in front, since the board may still run the job's program; a job broken by another
  // sender's ESC needs none, and what that sender typed after it goes on unbroken.
  void giveScreenBack(bool breakFirst = true);
  void startCapture(int kind);
  // How a capture ended without its result: cancelled (nothing to tell), timed out, (a dump)
  // answered with something other than its values, or broken by another sender's ESC. The
  // waiting window hears of a failure or a cancel.
  enum class CaptureEnd { Cancelled, TimedOut, Garbled, Broken };
  void endCapture(CaptureEnd how);
  // The dump is over: the next may start, the waiting window stops waiting.
  void dumpEnded();
  enum class ImportStage { Idle, Load, List, Fennick };
  ImportStage mImportStage = ImportStage::Idle;
  quint64 mImportRun = 0;      // counts imports: a step of an ended one does nothing
  qint64 mImportStart = 0;     // on the send runner's clock, when the stage's command was typed
  bool mImportToWeb = false;   // the running import delivers to mRAZarWin
  QString mFenBefore;          // the view when the Fennick command was typed
  QTimer* mLoadAcqTimer = nullptr;
  QTimer* mListAcqTimer = nullptr;
  QTimer* mFenListAcqTimer = nullptr;
  // How an import ended without its listing: cancelled or unsent (nothing more to tell), timed
  // out, or broken by another sender's ESC.
  enum class ImportEnd { Cancelled, TimedOut, Broken };
  void endImport(ImportEnd how);
  // The command of stage has been typed: its poll starts, and the clock of its answer.
  void startPoll(quint64 run, ImportStage stage, QTimer* poll);
  bool importTimedOut();
  void deliverListing(const QString& listing);
  kw::RazIvozi* mMJ = nullptr;
  kw::ToolRunner* mOvap = nullptr;
  std::optional<QString> orvaneAppFile() const;
  // Back to Idle: flags off, button up, view white; message shown when not empty.
  void appIdle(const QString& message);
  QStringList mPortRows;
  int mPortIndex = -1;
  int mBaudRow = 10;
  int mEolRow = 2;
  qint64 mReceivedTotal = 0;
  // When the board (or the local app) last sent anything, on the runner's clock; far back while
  // it has said nothing (the clock may start at the first send).
  qint64 mHeardMs = std::numeric_limits<qint64>::min() / 2;
  bool mPendingCR = false;  // the last chunk ended in CR: a leading LF of the next belongs to it
  kw::ControlPairReader mPairReader;    // a control pair cut between two reads of the view
  OVFDModule::ReadState mReceiveState;  // an open string or comment of the received text
  OVFDModule::ReadState mEchoState;     // the same for the paced sender's echo
};
