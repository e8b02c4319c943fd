// The listing import: the board is made to load and list a program (a Fennick board to print
// it), and the printout is read back from the receive view into an editor or the web emulator.
#include "terminal/TermCore.h"

#include "charset/OVFDModule.h"
#include "panels/PadCommands.h"
#include "platform/AppGlobals.h"
#include "platform/CaptureSinks.h"
#include "platform/ListingEditor.h"
#include "platform/PlatformServices.h"
#include "platform/SendSequence.h"
#include "platform/SequenceRunner.h"
#include "platform/TermSendPort.h"
#include "prefs/PreferClass.h"
#include "terminal/TermListing.h"
#include "terminal/TermPort.h"

#include <QTimer>

#include <utility>

namespace {

kw::ListingEditor* listingEditor(QObject* object) {
  return dynamic_cast<kw::ListingEditor*>(object);
}

}  // namespace

void TermCore::DoAcquireList(const QString& number, QObject* editor) {
  // The web emulator's request counts for this call only: a flag left set by a request that
  // could not run must not steer a later import elsewhere.
  const bool toWeb = std::exchange(mRAZarWinBool, false);
  if (!mConnected && !mAppTerm) return;
  CancelImport();
  const quint64 run = ++mImportRun;
  mImportToWeb = toWeb;
  if (toWeb) {
    mTargetListEditor = nullptr;
    mLoadTargetOS = 1;
  } else {
    mTargetListEditor = editor;
    if (kw::ListingEditor* target = listingEditor(editor))
      mLoadTargetOS = target->machineKind();
    else
      mLoadTargetOS = naviTargetOS ? naviTargetOS() : int(AppModule::gTargetOS);
  }

  kw::SendSequence s(kw::termSendPort());
  // Typed into nothing (the port went meanwhile): nothing will answer, the import ends.
  s.OnUnsent([this, run] {
    kw::platform().beep();
    if (run == mImportRun) endImport(ImportEnd::Cancelled);
  });
  // Every line goes only while the import stands: an Escape typed meanwhile keeps the rest of
  // it, the load command among it, off the board.
  const auto current = [this, run] { return run == mImportRun; };
  if (mLoadTargetOS == 1 || mLoadTargetOS == 3) {
    mLOAD = QStringLiteral("LOAD") + number;
    s.CallWhile(current).Break().Pause(10);
    s.CallWhile(current).Hide("CLS\n").Pause(10);
    s.CallWhile(current).Type(PadCommands::typedText(mLOAD + QLatin1Char('\n'))).Pause(10);
    s.Call([this, run] { startPoll(run, ImportStage::Load, mLoadAcqTimer); });
    mImportStage = ImportStage::Load;
  } else if (mLoadTargetOS == 2) {
    mLoadFenCmd = (number == QLatin1String(".") ? QStringLiteral("cat ") : QStringLiteral("cat @")) + number +
                  QLatin1Char('\n');
    // What the view shows now is an older printout: only a change after the command counts.
    mFenBefore = mViews.resText();
    mLoadFenData = mFenBefore;
    s.CallWhile(current).Type(PadCommands::typedText(mLoadFenCmd));
    s.Call([this, run] { startPoll(run, ImportStage::Fennick, mFenListAcqTimer); });
    mImportStage = ImportStage::Fennick;
  } else {
    return;
  }
  kw::sequenceRunner().enqueue(std::move(s));
}

void TermCore::startPoll(quint64 run, ImportStage stage, QTimer* poll) {
  if (run != mImportRun || mImportStage != stage) return;
  // The board's time to answer counts from its command: an import asked during a long send
  // waits for its turn without a clock running.
  mImportStart = kw::sequenceRunner().clock().nowMs();
  poll->start();
}

bool TermCore::importTimedOut() {
  if (kw::sequenceRunner().clock().nowMs() - mImportStart < kImportTimeoutMs) return false;
  endImport(ImportEnd::TimedOut);
  return true;
}

void TermCore::LoadAcqTimer_Action() {
  if (mImportStage != ImportStage::Load) return;
  switch (TermListing::loadAnswer(mViews.resText(), mLOAD)) {
    case TermListing::LoadAnswer::Loaded: {
      mImportStage = ImportStage::List;
      const quint64 run = mImportRun;
      kw::SendSequence s(kw::termSendPort());
      s.OnUnsent([this, run] {
        kw::platform().beep();
        if (run == mImportRun) endImport(ImportEnd::Cancelled);
      });
      // The listing starts arriving during the pause.
      s.CallWhile([this, run] { return run == mImportRun; });
      s.Type(PadCommands::typedText(QStringLiteral("LIST\n"))).Pause(800);
      s.Call([this, run] { startPoll(run, ImportStage::List, mListAcqTimer); });
      kw::sequenceRunner().enqueue(std::move(s));
      return;
    }
    case TermListing::LoadAnswer::FileError:
      endImport(ImportEnd::Cancelled);
      kw::platform().message(QStringLiteral("File Error..."), kw::MsgIcon::Caution);
      return;
    case TermListing::LoadAnswer::Waiting:
      if (!importTimedOut()) mLoadAcqTimer->start();
      return;
  }
}

void TermCore::ListAcqTimer_Action() {
  if (mImportStage != ImportStage::List) return;
  QString text;
  if (!TermListing::listing(mViews.resText(), &text)) {
    if (!importTimedOut()) mListAcqTimer->start();
    return;
  }
  mImportStage = ImportStage::Idle;
  deliverListing(text);
}

void TermCore::FenListAcqTimer_Action() {
  if (mImportStage != ImportStage::Fennick) return;
  const QString view = mViews.resText();
  if (view != mLoadFenData) {
    mLoadFenData = view;
    if (!importTimedOut()) mFenListAcqTimer->start();
    return;
  }
  // Unchanged for a tick. Done once the board printed something after the command: the view
  // is no longer the one from before the command, and text follows the command's last echo.
  const QByteArray printout =
      TermListing::fennickPrintout(OVFDModule::U8toASCII(mLoadFenData), OVFDModule::U8toASCII(mLoadFenCmd));
  if (view == mFenBefore || printout.isEmpty()) {
    if (!importTimedOut()) mFenListAcqTimer->start();
    return;
  }
  mImportStage = ImportStage::Idle;
  // In the form the receive view holds board text, as the listing of a load-and-list import.
  deliverListing(OVFDModule::U16toU8(OVFDModule::ASCIItoOVFD(printout, true), true));
}

void TermCore::deliverListing(const QString& listing) {
  if (mImportToWeb) {
    mImportToWeb = false;
    // A web emulator closed meanwhile gets nothing: the listing is dropped.
    if (kw::BoardListingSink* web = dynamic_cast<kw::BoardListingSink*>(mRAZarWin.data()))
      web->SetBoardData(listing);
    return;
  }
  if (!mTargetListEditor) {
    // No editor asked, or the one that asked was closed: a new one of the import's machine.
    mTargetListEditor = terminal::newEditor(mLoadTargetOS);
  }
  kw::ListingEditor* editor = listingEditor(mTargetListEditor.data());
  if (!editor) return;
  editor->setListingText(listing);
  if (AppModule::gPref && AppModule::gPref->mEditorSyntaxColor == 1) editor->ChangeSyntaxColor(true, -1, -1);
  editor->showEditor();
}

void TermCore::endImport(ImportEnd how) {
  if (mImportStage == ImportStage::Idle) return;
  mImportStage = ImportStage::Idle;
  ++mImportRun;
  for (QTimer* poll : {mLoadAcqTimer, mListAcqTimer, mFenListAcqTimer}) poll->stop();
  if (how == ImportEnd::TimedOut)
    kw::platform().message(QStringLiteral("The board did not send the program in time."), kw::MsgIcon::Caution);
  if (how == ImportEnd::Broken)
    tellLater(QStringLiteral("The program was not imported: another command stopped the board while it sent the "
                             "program. Import it again."));
}

void TermCore::CancelImport() {
  endImport(ImportEnd::Cancelled);
}

bool TermCore::importAwaits() const {
  // Each stage's poll runs from its typed command until the stage is over.
  return mImportStage != ImportStage::Idle &&
         (mLoadAcqTimer->isActive() || mListAcqTimer->isActive() || mFenListAcqTimer->isActive());
}
