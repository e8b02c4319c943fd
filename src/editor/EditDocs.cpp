#include "editor/EditDocs.h"

#include "analysis/SyntaxColorDocument.h"
#include "charset/OVFDModule.h"
#include "charset/RbtModule.h"
#include "editor/DocLogic.h"
#include "editor/EditWin.h"
#include "editor/FindWin.h"
#include "formats/FileTypes1.h"
#include "formats/ProgramLines.h"
#include "formats/ProgramLoad.h"
#include "formats/ProgramSave.h"
#include "panels/ComTovFunkCC.h"
#include "panels/NaviCC.h"
#include "platform/AppGlobals.h"
#include "platform/AppPlaces.h"
#include "platform/MenuPort.h"
#include "platform/OnlineUploadPort.h"
#include "platform/PageLayoutText.h"
#include "platform/PlatformServices.h"
#include "platform/SafeSave.h"
#include "platform/SaveAsDialog.h"
#include "platform/SendSequence.h"
#include "platform/SequenceRunner.h"
#include "platform/TermSendPort.h"
#include "platform/TileViewPort.h"
#include "platform/WinModule.h"
#include "prefs/Localize.h"
#include "prefs/Questions.h"
#include "prefs/PreferClass.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

using EditorHooks::SaveOutcome;

namespace {

kw::TermSendPort* portOf(const EditWin& e) { return e.mTw ? e.mTw : kw::termSendPort(); }

QString selectedPlainText(const QPlainTextEdit* area) {
  QString s = area->textCursor().selectedText();
  s.replace(QChar::ParagraphSeparator, u'\n');
  s.replace(QChar::LineSeparator, u'\n');
  return s;
}

QString preferredFamily(qint64 kind) {
  if (!AppModule::gPref || kind < 0 || kind > 3) return {};
  return AppModule::gPref->mOrvaneFont[std::size_t(kind)];
}

}  // namespace

EditDocs::EditDocs(EditWin& editor) : QObject(&editor), mEw(editor) {
  setObjectName(QStringLiteral("EditDocs"));
  if (!mEw.mTw) mEw.mTw = kw::termSendPort();
  kw::TermSendPort* port = portOf(mEw);
  const bool tovrik = mEw.mTargetOS == 3;

  // Sending and importing need the terminal; a Tovrik editor's tile send and receive need the
  // tile view port as well.
  const bool able = port && (!tovrik || kw::tileViewPort());
  enableSends(able);
  for (int i = 0; i < 2; ++i)
    connect(mEw.SendBB(i), &QToolButton::clicked, this, [this, i] { SendBB_Action(i); });
  mEw.SendProgST()->setText({});  // SendProgST_Open
  mEw.SendProgTimer()->stop();
  mEw.ImportBB()->setEnabled(able);
  connect(mEw.ImportBB(), &QToolButton::clicked, this, [this] { ImportBB_Action(); });
  if (mEw.mTargetOS == 1) {  // AcquirePU_Open
    const QSignalBlocker block(mEw.AcquirePU());
    for (int i = 100; i <= 227; ++i) mEw.AcquirePU()->addItem(QString::number(i));
    mEw.AcquirePU()->setCurrentIndex(0);
  }

  mEw.SaveBB()->setEnabled(true);
  connect(mEw.SaveBB(), &QToolButton::clicked, this, [this] { DoSave(); });
  mEw.OnlineCB()->setEnabled(kw::onlineUploadPort() != nullptr);
  SaveTypePU_Open();
  connect(mEw.SaveTypePU(), &QComboBox::currentIndexChanged, this, [this] { SaveTypePU_Change(); });
  StackPM_Open();
  connect(mEw.StackPM(), &QComboBox::currentIndexChanged, this, [this] { StackPM_Change(); });

  kw::menu::bindHandler(&mEw, QStringLiteral("FileSaveAs"), [this] {
    DoSaveAs();
    return true;
  });
  kw::menu::bindHandler(&mEw, QStringLiteral("FilePrint"), [this] { return _FilePrint_Action(); });
}

EditDocs::~EditDocs() { stop(); }

EditDocs* EditDocs::of(EditWin& editor) { return editor.findChild<EditDocs*>(QStringLiteral("EditDocs"), Qt::FindDirectChildrenOnly); }

void EditDocs::install() {
  EditorHooks::gOpenDocs = [](EditWin& e) {
    if (!of(e)) new EditDocs(e);
  };
  EditorHooks::gCloseDocs = [](EditWin& e) {
    if (EditDocs* d = of(e)) d->stop();
  };
  EditorHooks::gDoSave = [](EditWin& e) {
    EditDocs* d = of(e);
    return d ? d->DoSave() : SaveOutcome::Failed;
  };
  EditorHooks::gFindWinFactory = [](EditWin& e) -> QWidget* {
    auto* w = new FindWin;
    w->SetEditWin(e.mTargetOS, &e);
    return w;
  };
}

// ---- Sending ------------------------------------------------------------------------------------

void EditDocs::after(int ms, std::function<void()> step) {
  const quint64 run = mRun;
  QPointer<EditDocs> self(this);
  kw::sequenceRunner().clock().callAfter(ms, [self, run, step = std::move(step)] {
    if (self && self->mRun == run) step();
  });
}

void EditDocs::stop() {
  ++mRun;
  mSending = false;
  mBuffer.clear();
}

void EditDocs::enableSends(bool on) {
  // A Tovrik editor's second button sends the whole code image; elsewhere it sends the selection
  // and the areas keep it on exactly while text is selected.
  const bool selectionSend = mEw.mTargetOS != 3;
  for (int i = 0; i < 2; ++i)
    if (EditWin::ListEFwClass* area = mEw.ListEFw(i)) area->mSendSel = on && selectionSend ? mEw.SendBB(1) : nullptr;
  mEw.SendBB(0)->setEnabled(on);
  mEw.SendBB(1)->setEnabled(on && (!selectionSend || (mEw.ListEF && mEw.ListEF->textCursor().hasSelection())));
}

void EditDocs::SendBB_Action(int button) {
  mEw.takeInPendingEdit();
  kw::TermSendPort* port = portOf(mEw);
  if (mEw.mTargetOS == 3) return SendTov();
  if (mSending || !port) return;
  if (button == 1 && (!mEw.ListEF || !mEw.ListEF->textCursor().hasSelection())) return;
  const QString text = button == 1 ? selectedPlainText(mEw.ListEF) : mEw.ListEF->toPlainText();
  if (mEw.mTargetOS == 1) {
    // Split where the editor shows line ends, before the codes become bytes: a code 10 or 13
    // within a line is then a byte of that line, which the rule refuses, never a line end.
    if (const OVFDModule::TypedProgram typed = OVFDModule::TypedLinesOfText(text); !typed.ok()) {
      kw::platform().message(typed.refusal, kw::MsgIcon::Caution);
      return;
    }
  }
  // Both buttons stay off until the send has ended: a second send must not interleave with it.
  mSending = true;
  ++mRun;
  enableSends(false);
  auto start = [this, button, text] {
    kw::TermSendPort* term = portOf(mEw);
    if (!term || (!term->mConnected() && !term->mAppTerm())) {
      // Nothing reaches a board that is not there: say so instead of running to 100 %.
      kw::platform().beep();
      kw::platform().message(Localize::kNotConnectedP(), kw::MsgIcon::Caution);
      mSending = false;
      enableSends(true);
      return;
    }
    sendSequence(term, button, text);
  };
  if (!port->mConnected() && !port->mAppTerm()) {
    port->DoConnect({});
    after(1000, start);
  } else {
    start();
  }
}

void EditDocs::sendSequence(kw::TermSendPort* term, int button, const QString& text) {
  // The whole send is one sequence of the terminal's send queue: whatever else goes to the board
  // (a pad, another window's send) waits for it instead of cutting into a line the board is
  // storing. The send is over when the sequence is gone, run to its end or dropped with the queue
  // (the port closed).
  QPointer<EditDocs> self(this);
  const quint64 run = mRun;
  const auto current = [self, run] { return self && self->mRun == run; };
  const int interval = DocLogic::tickInterval(mEw.SSpeedPU()->currentText());
  const QByteArray lf("\n");
  kw::SendSequence s(term);
  if (mEw.mTargetOS == 2) {
    s.Send(QByteArray("cat uart > .") + lf).Pause(500);
  } else {
    s.Break();
    if (button == 0) s.Send(QByteArray("NEW") + lf).Pause(20);
  }
  s.CallWhile([self, current, text] {
    if (!current()) return false;
    self->beginSend(text);
    return true;
  });
  s.Feed(
      interval,
      [self, current]() -> std::optional<QByteArray> {
        if (!current()) return std::nullopt;
        return self->SendProgTimer_Action();
      },
      [self, current] { return current() && !self->mBuffer.isEmpty(); });
  if (mEw.mTargetOS == 2) {
    // The text is in; byte 4 ends the input the board began to store after "cat uart > .".
    s.CallWhile([self, current] {
      if (!current()) return false;
      self->showSendEnded();
      return true;
    });
    s.Pause(500).Key(QByteArray(1, '\x04'));
  }
  s.OnEnd([self, current] {
    if (current()) self->endSend();
  });
  kw::sequenceRunner().enqueue(std::move(s));
}

void EditDocs::beginSend(const QString& text) {
  mEw.ListEF->setReadOnly(true);
  mBuffer = mEw.mTargetOS == 1 ? OVFDModule::TypedLinesOfText(text).bytes() : DocLogic::sendBuffer(text);
  mSent = 0;
  mTotal = mBuffer.size();
  mEw.SendProgBar()->setRange(0, int(mTotal));
  mEw.SendProgBar()->setValue(0);
  mEw.SendProgBar()->show();
  mEw.SendProgST()->setText(QStringLiteral("0%"));
  mEw.SendProgST()->show();
}

void EditDocs::SendTov() {
  kw::TermSendPort* port = portOf(mEw);
  if (!port || !kw::tileViewPort() || !mEw.SendBB(1)->isEnabled()) return;
  auto send = [this] {
    kw::TermSendPort* term = portOf(mEw);
    if (!term || (!term->mConnected() && !term->mAppTerm())) {
      // Nothing reaches a board that is not there: say so instead of running to 100 %.
      kw::platform().beep();
      kw::platform().message(Localize::kNotConnectedP(), kw::MsgIcon::Caution);
      return;
    }
    mEw.SendToTov();
  };
  if (!port->mConnected() && !port->mAppTerm()) {
    port->DoConnect({});
    after(1000, send);
  } else {
    send();
  }
}

std::optional<QByteArray> EditDocs::SendProgTimer_Action() {
  if (mBuffer.isEmpty()) return std::nullopt;
  kw::TermSendPort* port = portOf(mEw);
  const QByteArray chunk = DocLogic::nextChunk(mBuffer, RbtModule::gSSize);
  mBuffer.remove(0, chunk.size());
  mSent += chunk.size();
  mEw.SendProgBar()->setValue(int(mSent));
  mEw.SendProgST()->setText(DocLogic::percentText(mSent, mTotal));
  if (!port || !port->DoSendHexAsc(chunk, DocLogic::echoText(chunk, AppModule::gRTR), true)) return std::nullopt;
  return chunk;
}

void EditDocs::showSendEnded() {
  mEw.ListEF->setReadOnly(false);
  mEw.SendProgBar()->hide();
}

void EditDocs::endSend() {
  showSendEnded();
  mBuffer.clear();
  mSending = false;
  enableSends(true);
}

// ---- Import -------------------------------------------------------------------------------------

void EditDocs::ImportBB_Action() {
  kw::TermSendPort* port = portOf(mEw);
  if (port && mEw.mTargetOS == 3) {
    kw::TileViewPort* tiles = kw::tileViewPort();
    if (!tiles) return;
    auto receive = [this] {
      if (kw::TileViewPort* t = kw::tileViewPort()) t->StartWaitingData(&mEw);
    };
    if (!port->mConnected() && !port->mAppTerm()) {
      port->DoConnect({});
      after(1000, receive);
    } else {
      receive();
    }
    return;
  }
  if (!port || (mEw.mTargetOS != 1 && mEw.mTargetOS != 2)) return;
  const QString name = DocLogic::importName(mEw.AcquirePU()->currentText());
  auto confirm = [this, name] {
    if (!Questions::confirmImport(name)) return;
    if (kw::TermSendPort* p = portOf(mEw)) p->DoAcquireList(name, &mEw);
  };
  if (!port->mConnected() && !port->mAppTerm()) {
    port->DoConnect({});
    after(1000, confirm);
  } else {
    confirm();
  }
}

// ---- Save forms ---------------------------------------------------------------------------------

void EditDocs::SaveTypePU_Open() {
  QComboBox* pu = mEw.SaveTypePU();
  const QSignalBlocker block(pu);
  const int current = pu->currentIndex();
  pu->clear();
  for (const DocLogic::SaveForm& f : DocLogic::saveForms(mEw.mTargetOS)) pu->addItem(f.caption);
  pu->setCurrentIndex(current >= 0 && current < pu->count() ? current : 3);
  mEw.mSaveAsNumSaveTypePU = pu->findText(QStringLiteral("HTML"));
  mEw.SaveBB()->setText(pu->currentIndex() < mEw.mSaveAsNumSaveTypePU ? Localize::kSaveSS() : Localize::kExportSS());
}

void EditDocs::SaveTypePU_Change() {
  QComboBox* pu = mEw.SaveTypePU();
  mEw.SaveBB()->setText(pu->currentIndex() < mEw.mSaveAsNumSaveTypePU ? Localize::kSaveSS() : Localize::kExportSS());
  if (pu->currentIndex() == DocLogic::kMemoryRow) {
    MakeStackMemPopup({});
    mEw.StackPM()->show();
    // The form starts at slot 0: a program of another slot is saved into its slot first. Asked
    // of the current slot, not of the row shown, so that no save ever writes a slot the popup
    // does not show.
    if (mEw.mProgNum != 0) {
      selectStackRow(0);
      StackPM_Change();
    }
  } else {
    mEw.StackPM()->hide();
  }
}

SaveOutcome EditDocs::DoSave() { return save(QString()); }

std::optional<QString> EditDocs::askFile(const QString& suggested, const QString& typeName) {
  const QString folder = AppModule::gPref ? AppModule::gPref->mDATAFolder : QString();
  return AppModule::MySaveAsDialog(folder, Localize::kSelectAndSave(), suggested, Localize::kSave(),
                                   FileTypes1::dialogFilter(typeName));
}

SaveOutcome EditDocs::save(const QString& chosenFile) {
  // What is written is the program shown, and what counts as saved is that same program.
  mEw.takeInPendingEdit();
  const int row = mEw.SaveTypePU()->currentIndex();
  const QList<DocLogic::SaveForm> forms = DocLogic::saveForms(mEw.mTargetOS);
  if (row < 0 || row >= forms.size()) return SaveOutcome::Failed;
  const DocLogic::SaveForm& form = forms[row];
  const bool online = mEw.OnlineCB()->isChecked() && kw::onlineUploadPort();
  const QString fileName = QFileInfo(mEw.mFile).fileName();
  QString path;
  bool becomesDocument = false, retitle = false;
  // The upload's own copy of a program that has no file: a fresh folder of the user's scratch
  // folder, so no other upload shares it, removed when the upload dialog has closed.
  std::optional<QTemporaryDir> uploadCopy;

  auto ask = [&](const QString& suggested, const QString& typeName) -> bool {
    const std::optional<QString> chosen = askFile(suggested, typeName);
    if (!chosen) return false;
    path = *chosen;
    return true;
  };

  if (!form.isExport && !chosenFile.isEmpty()) {
    path = chosenFile;
    becomesDocument = retitle = true;
  } else if (!form.isExport) {
    path = mEw.mFile;
    if (path.isEmpty() && online) {
      QString why;
      uploadCopy = kw::places::PrivateScratchFolder(QStringLiteral("upload-"), &why);
      if (!uploadCopy) {
        kw::platform().message(OVFDModule::writeFailedMessage(why), kw::MsgIcon::Stop);
        return SaveOutcome::Failed;
      }
      path = QDir(uploadCopy->path()).filePath(DocLogic::scratchName(row, mEw.mTargetOS));
    } else {
      if (!DocLogic::savesInPlace(row, path)) {
        if (!ask(DocLogic::suggestedName(row, mEw.mTargetOS, mEw.windowTitle(), fileName, mEw.mWinCount), form.typeName))
          return SaveOutcome::Cancelled;
        retitle = true;
      }
      becomesDocument = true;
    }
  } else {
    if (!ask(DocLogic::suggestedName(row, mEw.mTargetOS, mEw.windowTitle(), fileName, mEw.mWinCount), form.typeName))
      return SaveOutcome::Cancelled;
  }

  const QString editorText = mEw.ListEF ? mEw.ListEF->toPlainText() : QString();
  QString text = editorText;
  bool readable = false;
  if (mEw.mTargetOS == 3) {
    // A program whose tile views were never filled (no tile port) is written as BASIC.
    const qint64 view = mEw.QPrgEF()->toPlainText().isEmpty() && mEw.QHexEF()->toPlainText().isEmpty() ? 0 : mEw.mQEditType;
    if (view == 1 && mEw.Navi() && mEw.Navi()->CmdQtFnCC())
      readable = mEw.Navi()->CmdQtFnCC()->QSaveReadableCB()->isChecked();
    text = DocLogic::tovrikSaveText(view, editorText, mEw.QPrgEF()->toPlainText(), mEw.QHexEF()->toPlainText(),
                                    form.isExport);
  }
  // A save over the file the program was read from writes it back as the kind of text it was;
  // what the board lacks of it goes only where the user changed its line or chose another form,
  // and never without a question that offers another file instead.
  const bool overOrigin = !uploadCopy && becomesDocument && mEw.mOrigin.unicode && !mEw.mOrigin.path.isEmpty() &&
                          QFileInfo(path) == QFileInfo(mEw.mOrigin.path);
  if (overOrigin && !readable) {
    switch (OVFDModule::askOverOrigin(mEw.mOrigin, text, row, path)) {
      case OVFDModule::OverOrigin::SaveElsewhere: {
        const std::optional<QString> chosen =
            askFile(DocLogic::saveAsName(fileName, mEw.mWinCount, false), form.typeName);
        return chosen ? save(*chosen) : SaveOutcome::Cancelled;
      }
      case OVFDModule::OverOrigin::Write: break;
      case OVFDModule::OverOrigin::Cancel: return SaveOutcome::Cancelled;
    }
  }
  // The slot written is decided here, once, from the file the save goes to: it is the current
  // slot afterwards, and the popup shows it.
  const qint64 slot = uploadCopy || !becomesDocument ? mEw.mProgNum : DocLogic::slotWritten(row, path, mEw.mProgNum);
  const auto written = OVFDModule::SaveOVFD(path, text, form.typeName, row, true, mEw.mTargetOS, readable, slot,
                                            overOrigin ? &mEw.mOrigin : nullptr);
  // A failed write has been reported by the writer: the editor keeps its file, title and
  // unsaved state, so nothing suggests the text is safe.
  if (!written) return SaveOutcome::Failed;
  if (uploadCopy) {
    // Only the upload's copy was written: the program still has no file and stays unsaved.
    kw::onlineUploadPort()->SaveToOnline(&mEw, *written);
    return SaveOutcome::Exported;
  }
  if (!becomesDocument) return SaveOutcome::Exported;  // an export leaves the document unsaved
  mEw.mFile = QFileInfo(*written).absoluteFilePath();
  // What the file holds now is what the next save over it keeps.
  mEw.mOrigin = OVFDModule::LoadProgram(mEw.mFile, 0).origin;
  mEw.mOrigin.path = mEw.mFile;
  mEw.mProgNum = slot;
  MakeStackMemPopup({});  // the slots of the file the document has now
  if (retitle) mEw.setWindowTitle(DocLogic::windowTitle(QFileInfo(*written).fileName(), mEw.mWinCount));
  mEw.mSavedData = editorText;
  mEw.mDirty = false;
  kw::menu::refreshEnabled();  // Save follows the flag at once
  WinModule::ChangeOVEditorTitle(&mEw);
  if (online) kw::onlineUploadPort()->SaveToOnline(&mEw, *written);
  return SaveOutcome::Saved;
}

SaveOutcome EditDocs::DoSaveAs() {
  const int row = mEw.SaveTypePU()->currentIndex();
  if (row >= 0 && row <= DocLogic::kMemoryRow && !mEw.mFile.isEmpty()) {
    const bool memory = row == DocLogic::kMemoryRow;
    const std::optional<QString> chosen =
        askFile(DocLogic::saveAsName(QFileInfo(mEw.mFile).fileName(), mEw.mWinCount, memory),
                memory ? QStringLiteral("MEMTYPE") : QStringLiteral("TXTBASIC"));
    if (!chosen) return SaveOutcome::Cancelled;
    // The file the user chose is written as chosen; it counts as the document's file only once
    // it is written, so a failed save keeps the old file and title.
    return save(*chosen);
  }
  return DoSave();
}

// ---- Memory stack -------------------------------------------------------------------------------

void EditDocs::StackPM_Open() {
  QComboBox* pm = mEw.StackPM();
  const QSignalBlocker block(pm);
  pm->insertSeparator(pm->count());
  pm->addItem(Localize::KAppend());
  pm->addItem(Localize::kInsertFwd());
}

qint64 EditDocs::MakeStackMemPopup(const QString& request) {
  qint64 n = 0;
  // The current slot is listed also before it is written (appended), so the popup shows it.
  const QStringList rows =
      DocLogic::stackRows(std::max(DocLogic::listedSlots(mEw.mFile), mEw.mProgNum), request, &n);
  QComboBox* pm = mEw.StackPM();
  const QSignalBlocker block(pm);
  pm->clear();
  for (const QString& r : rows) {
    if (r == QLatin1String("-")) pm->insertSeparator(pm->count());
    else if (r == QLatin1String("Append")) pm->addItem(Localize::KAppend());
    else if (r == QLatin1String("Insert")) pm->addItem(Localize::kInsertFwd());
    else if (r == QLatin1String("Delete")) pm->addItem(Localize::kDelete());
    else pm->addItem(r);
  }
  pm->setCurrentIndex(int(mEw.mProgNum));
  return n;
}

void EditDocs::selectStackRow(qint64 row) {
  const QSignalBlocker block(mEw.StackPM());
  mEw.StackPM()->setCurrentIndex(int(row));
}

void EditDocs::emptyEditor() {
  mEw.setListingText({});
  mEw.mSavedData = mEw.ListEF ? mEw.ListEF->toPlainText() : QString();
  mEw.mDirty = false;
  kw::menu::refreshEnabled();
  mEw.ChangeSyntaxColor(true, -1, -1);
}

void EditDocs::loadSlot(qint64 slot) {
  mEw.mProgNum = slot;
  selectStackRow(slot);
  mEw.setListingText(OVFDModule::U16toU8(OVFDModule::LoadOVFD(mEw.mFile, slot), true));
  mEw.mSavedData = mEw.ListEF ? mEw.ListEF->toPlainText() : QString();
  mEw.mDirty = false;
  kw::menu::refreshEnabled();
  mEw.ChangeSyntaxColor(true, -1, -1);
}

bool EditDocs::rewriteStack(const QByteArray& bytes) {
  QString error;
  if (kw::saveWholeFile(mEw.mFile, bytes, &error)) return true;
  kw::platform().message(OVFDModule::writeFailedMessage(error), kw::MsgIcon::Stop);
  return false;
}

void EditDocs::StackPM_Change() {
  QComboBox* pm = mEw.StackPM();
  const qint64 g = pm->currentIndex();
  if (g < 0 || g == mEw.mProgNum) return;
  const QString caption = pm->itemText(int(g));
  // The program being left is saved first; unless that save completed, nothing moves.
  if (DoSave() != SaveOutcome::Saved) {
    selectStackRow(mEw.mProgNum);
    return;
  }
  // The slot the save wrote: the one the steps below work on (a save to a new file wrote 0).
  const qint64 k = mEw.mProgNum;
  if (caption == Localize::KAppend()) {
    const qint64 n = MakeStackMemPopup(QStringLiteral("Append"));
    selectStackRow(n);
    mEw.mProgNum = n;
    emptyEditor();
  } else if (caption == Localize::kInsertFwd()) {
    QFile f(mEw.mFile);
    if (f.exists()) {
      if (!f.open(QIODevice::ReadOnly)) {
        kw::platform().message(OVFDModule::writeFailedMessage(f.errorString()), kw::MsgIcon::Stop);
        return selectStackRow(k);
      }
      const QByteArray bytes = f.readAll();
      f.close();
      if (!rewriteStack(DocLogic::insertSlot(bytes, k))) return selectStackRow(k);
    }
    MakeStackMemPopup(QStringLiteral("Insert"));
    selectStackRow(k);
    emptyEditor();
  } else if (caption == Localize::kDelete()) {
    QFile f(mEw.mFile);
    if (f.exists()) {
      if (!f.open(QIODevice::ReadOnly)) {
        kw::platform().message(OVFDModule::writeFailedMessage(f.errorString()), kw::MsgIcon::Stop);
        return selectStackRow(k);
      }
      const QByteArray bytes = f.readAll();
      f.close();
      if (!rewriteStack(DocLogic::deleteSlot(bytes, k))) return selectStackRow(k);
    }
    // The slots above moved down by one: the current slot stays, unless it was the last.
    mEw.mProgNum = std::min(k, DocLogic::listedSlots(mEw.mFile));
    MakeStackMemPopup(QStringLiteral("Delete"));
    loadSlot(mEw.mProgNum);
  } else {
    bool ok = false;
    const qint64 s = caption.toLongLong(&ok);
    if (ok) loadSlot(s);
  }
}

// ---- Printing -----------------------------------------------------------------------------------

bool EditDocs::_FilePrint_Action() {
  mEw.takeInPendingEdit();
  QPrinter printer(QPrinter::HighResolution);
  const QString setup = AppModule::gPref ? AppModule::gPref->mPageSetup : QString();
  const auto layout = setup.isEmpty() ? std::nullopt : kw::pageLayoutFromString(setup);
  if (layout) printer.setPageLayout(*layout);
  if (!kw::platform().printDialog(printer)) return true;

  QPainter painter;
  if (!painter.begin(&printer)) return true;
  // The painter works in points, whatever the printer's resolution.
  const double scale = printer.resolution() / 72.0;
  painter.scale(scale, scale);
  const QRectF page = printer.pageLayout().paintRect(QPageLayout::Point);
  const double W = layout ? page.width() : 540, H = layout ? page.height() : 720;

  QTextDocument doc;
  QFont font = mEw.PrintEF()->font();
  if (const QString family = preferredFamily(mEw.mTargetOS); !family.isEmpty()) font.setFamily(family);
  if (AppModule::gPref) {
    bool ok = false;
    const double size = AppModule::gPref->mFontSize[2].toDouble(&ok);
    if (ok && size > 0) font.setPointSizeF(size);
  }
  doc.setDefaultFont(font);
  doc.setDocumentMargin(0);
  doc.setTextWidth(W);
  const QColor fg = mEw.ListEF->palette().color(QPalette::Text);
  const QColor bg = mEw.ListEF->palette().color(QPalette::Base);
  QString text;
  bool colour = false;
  if (mEw.mTargetOS == 3 && mEw.mQEditType == 1) text = mEw.QPrgEF()->toPlainText();
  else if (mEw.mTargetOS == 3 && mEw.mQEditType == 2) text = mEw.QHexEF()->toPlainText();
  else {
    text = mEw.ListEF->toPlainText();
    colour = mEw.SyntaxBB()->isChecked();
  }
  doc.setPlainText(text);
  {
    QTextCursor c(&doc);
    c.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setForeground(fg);
    c.mergeCharFormat(f);
    QTextBlockFormat b;
    b.setLineHeight(130, QTextBlockFormat::ProportionalHeight);
    c.mergeBlockFormat(b);
  }
  if (colour) RegModule::SyntaxColorDocument(mEw.mTargetOS, &doc, fg.rgb() & 0xFFFFFF, 0, -1);

  QList<double> bottoms;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QRectF r = doc.documentLayout()->blockBoundingRect(b);
    const QTextLayout* tl = b.layout();
    for (int i = 0; i < tl->lineCount(); ++i) bottoms << r.top() + tl->lineAt(i).rect().bottom();
  }
  const auto blocks = DocLogic::pageBlocks(bottoms, H - 20);
  const QSizeF full = printer.pageLayout().fullRectPoints().size();
  for (qsizetype i = 0; i < blocks.size(); ++i) {
    if (i > 0) printer.newPage();
    // Every page gets the editor's background, so white-on-black stays readable past page 1.
    painter.fillRect(QRectF(QPointF(-page.left(), -page.top()), full), bg);
    const auto [top, bottom] = blocks[i];
    painter.save();
    painter.translate(10, 10 - top);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // Blocks touching the block's edges only are left out: each line lands on one page alone.
    ctx.clip = QRectF(0, top + 0.5, W, std::max(0.0, bottom - top - 1.0));
    ctx.palette.setColor(QPalette::Text, fg);
    painter.setClipRect(QRectF(0, top, W, bottom - top));
    doc.documentLayout()->draw(&painter, ctx);
    painter.restore();
  }
  painter.end();
  return true;
}
