// The editor window's AI assistant panel: opening and laying out the panel, the profile popup,
// sending a prompt over the window's own connection and showing the reply. The reckoning lives
// in AILogic.
#include "editor/EditWin.h"

#include "charset/OVFDModule.h"
#include "controls/imSplitter.h"
#include "editor/AILogic.h"
#include "platform/PlatformServices.h"
#include "platform/WinModule.h"
#include "prefs/PreferClass.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QString kSendCaption = QStringLiteral("Send (送信)");
// A reply over the size limit, whether it was stopped on its way or arrived whole.
const QString kTooLarge = QStringLiteral("reply larger than 8 MB, abandoned");

}  // namespace

QList<QWidget*> EditWin::aiPanelControls() const {
  return {mAiSelectPM, mAiClearBtn, mAiChatEF, mAiIncludeErrCB, mAiPromptEF, mAiSendBtn, mAiApplyBtn};
}

void EditWin::appendTranscript(const QString& text) {
  // Appended at the end as plain text, whatever the user selected in the transcript. Only a
  // bounded part is laid out, so that no answer the size limit lets in can freeze the program;
  // an entry shown otherwise than it is stays whole for the transcript's menu.
  const QString shown = AILogic::shownEntry(text);
  QTextCursor c(mAiChatEF->document());
  c.movePosition(QTextCursor::End);
  const int from = c.position();
  c.insertText(shown);
  if (shown != text) mWholeEntries.append({from, c.position(), text});
  mAiChatEF->verticalScrollBar()->setValue(mAiChatEF->verticalScrollBar()->maximum());
}

QString EditWin::wholeTranscriptEntryAt(int position) const {
  for (const WholeEntry& e : mWholeEntries)
    if (position >= e.from && position < e.to) return e.text;
  return {};
}

QMenu* EditWin::aiTranscriptMenu(const QPoint& at) {
  QMenu* menu = mAiChatEF->createStandardContextMenu(at);
  const QString whole = wholeTranscriptEntryAt(mAiChatEF->cursorForPosition(at).position());
  menu->addSeparator();
  QAction* copy = menu->addAction(AILogic::kCopyWholeEntry);
  copy->setEnabled(!whole.isEmpty());
  connect(copy, &QAction::triggered, this, [whole] { QGuiApplication::clipboard()->setText(whole); });
  return menu;
}

void EditWin::placeEditorColumn(int a) {
  for (QWidget* w : std::initializer_list<QWidget*>{mListEFw[0], mListEFw[1], mQPrgEF, mQHexEF, mImSplitter1, mErrLB})
    w->resize(a, w->height());
  mAICheckBB->move(a - kAICheckFromRight, mAICheckBB->y());
  mAIBB->move(a - kAIFromRight, mAIBB->y());
  mCheckMsgST->resize(statusWidth(a), mCheckMsgST->height());
}

void EditWin::ToggleAIPanel() {
  mAIPanelOpen = !mAIPanelOpen;
  for (QWidget* w : aiPanelControls()) w->setVisible(mAIPanelOpen);
  if (mAIPanelOpen) {
    RefreshAIProfiles();
    // As wide as the screen has room for beside the editor column's least width.
    mAIPanelWidth = AILogic::panelWidthFor(WinModule::RoomOnScreen(this).width() - (width() - mContent->width()));
    mLayingOutAI = true;
    setContentSize(mContent->width() + mAIPanelWidth, mContent->height());
    // The window no longer shrinks over the panel: the editor column keeps its least width.
    mContent->setMinimumWidth(kMinWidth + mAIPanelWidth);
    mLayingOutAI = false;
    LayoutAIPanel();
    // Grown to the right, perhaps past the screen's edge: as far left as the panel needs.
    if (isVisible()) WinModule::PlaceOnScreen(this, WinModule::FrameOf(this).topLeft());
  } else {
    const int w = AILogic::closedWidth(mContent->width(), mAIPanelWidth);
    mLayingOutAI = true;
    mContent->setMinimumWidth(kMinWidth);
    setContentSize(w, mContent->height());
    mLayingOutAI = false;
    placeEditorColumn(w);
  }
}

void EditWin::LayoutAIPanel() {
  const AILogic::PanelLayout l = AILogic::panelLayout(mContent->width(), mAIPanelWidth);
  placeEditorColumn(l.editorWidth);
  const int x = l.left, c = l.contentWidth, b = l.buttonWidth;
  auto place = [](QWidget* w, int left, int width) { w->setGeometry(left, w->y(), width, w->height()); };
  place(mAiSelectPM, x, c - l.clearWidth - 6);
  place(mAiClearBtn, x + c - l.clearWidth, l.clearWidth);
  place(mAiChatEF, x, c);
  place(mAiIncludeErrCB, x, c);
  place(mAiPromptEF, x, c);
  place(mAiSendBtn, x, b);
  place(mAiApplyBtn, x + b + 10, c - b - 10);
}

void EditWin::RefreshAIProfiles() {
  PreferClass* pref = AppModule::gPref;
  {
    // Adding the first row would select it by itself and store 0 before the clamped choice.
    const QSignalBlocker quiet(mAiSelectPM);
    mAiSelectPM->clear();
    if (!pref) return;
    if (pref->mAICount < 1) pref->InitDefaultAIProfiles();
    const qint64 rows = std::min<qint64>(pref->mAICount - 1, 9);
    for (qint64 i = 0; i <= rows; ++i) mAiSelectPM->addItem(pref->mAIName[size_t(i)]);
    if (mAiSelectPM->count() == 0) return;
    mAiSelectPM->setCurrentIndex(int(std::clamp<qint64>(pref->mAISelectedIndex, 0, mAiSelectPM->count() - 1)));
  }
  aiSelectPM_Change();
}

void EditWin::aiSelectPM_Change() {
  const int i = mAiSelectPM->currentIndex();
  if (i >= 0 && AppModule::gPref) AppModule::gPref->mAISelectedIndex = i;
}

void EditWin::RunAICheck() {
  if (!mAIPanelOpen) ToggleAIPanel();
  mAiIncludeErrCB->setChecked(true);
  mAiPromptEF->setPlainText(mErrLB->topLevelItemCount() > 0 ? AILogic::kExplainPrompt : AILogic::kReviewPrompt);
  SendAIPrompt();
}

void EditWin::AIBB_Action() { ToggleAIPanel(); }
void EditWin::AICheckBB_Action() { RunAICheck(); }
void EditWin::aiSendBtn_Action() { SendAIPrompt(); }

void EditWin::abortAIRequest() {
  if (!mAIReply) return;
  QNetworkReply* old = mAIReply;
  mAIReply = nullptr;
  old->disconnect(this);
  old->abort();
  old->deleteLater();
  mAIDeadline->stop();
}

void EditWin::SendAIPrompt() {
  const QString prompt = mAiPromptEF->toPlainText().trimmed();
  if (prompt.isEmpty()) return;
  PreferClass* pref = AppModule::gPref;
  const int i = mAiSelectPM->currentIndex();
  if (!pref || i < 0 || i >= pref->mAICount || i > 9) {
    appendTranscript(AILogic::kNoProfile + u'\n');
    return;
  }
  pref->mAISelectedIndex = i;
  const qint64 kind = pref->mAIKind[size_t(i)];
  const QString endpoint = pref->mAIEndpoint[size_t(i)].trimmed();
  const QString model = pref->mAIModel[size_t(i)].trimmed();
  const QString key = pref->mAIApiKey[size_t(i)].trimmed();
  if ((kind == 0 || kind == 3) && key.isEmpty()) {
    appendTranscript(AILogic::kNoKey + QStringLiteral("\n\n"));
    return;
  }
  QList<QPair<QString, QString>> rows;
  for (int r = 0; r < mErrLB->topLevelItemCount(); ++r)
    rows.append({mErrLB->topLevelItem(r)->text(1), mErrLB->topLevelItem(r)->text(2)});
  const QString user = AILogic::userText(prompt, mAiIncludeErrCB->isChecked(), areaText(ListEF), rows);
  const AILogic::Request request = AILogic::buildRequest(kind, endpoint, model, key, user);
  if (AILogic::carriesKey(kind, key) && !AILogic::keyMayGoTo(request.address)) {
    // The key never travels in clear to another machine.
    appendTranscript(AILogic::kKeyRefused + QStringLiteral("\n\n"));
    return;
  }
  appendTranscript(QStringLiteral("You (") + pref->mAIName[size_t(i)] + QStringLiteral("): ") + prompt + u'\n');
  mAiPromptEF->clear();
  mAiSendBtn->setEnabled(false);
  mAiSendBtn->setText(QStringLiteral("送信中..."));
  mAiApplyBtn->setEnabled(false);
  mAIRequestKind = kind;

  // A request still in flight is abandoned: only the newest one is answered.
  abortAIRequest();
  QNetworkRequest req{QUrl(request.address)};
  for (const auto& h : request.headers) req.setRawHeader(h.first, h.second);
  req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply* reply = mAiConn->post(req, request.body);
  mAIReply = reply;
  connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
    if (reply != mAIReply || (received <= kAIMaxBody && total <= kAIMaxBody)) return;
    reply->setProperty("tooLarge", true);  // the abort reads as a cancel; this says what it was
    reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply] { aiReplyFinished(reply); });
  mAIDeadline->start(mAIDeadlineMs);
}

void EditWin::aiReplyFinished(QNetworkReply* reply) {
  reply->deleteLater();
  if (reply != mAIReply) return;
  mAIReply = nullptr;
  mAIDeadline->stop();
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const QNetworkReply::NetworkError error = reply->error();
  // A reply that arrived whole, error status or not, is content; a cut, aborted or missing one
  // is a failure.
  const bool whole = status.isValid() && (error == QNetworkReply::NoError || int(error) >= 201);
  // A fast peer can deliver the whole of an oversized body before any progress is reported.
  const QByteArray body = whole ? reply->read(kAIMaxBody + 1) : QByteArray();
  if (reply->property("tooLarge").toBool() || body.size() > kAIMaxBody)
    aiConn_Error(kTooLarge);
  else if (!whole)
    aiConn_Error(reply->property("timedOut").toBool() ? AILogic::timedOutMessage(mAIDeadlineMs) : reply->errorString());
  else
    aiConn_ContentReceived(status.toInt(), body);
}

void EditWin::aiConn_ContentReceived(int status, const QByteArray& body) {
  mAiSendBtn->setEnabled(true);
  mAiSendBtn->setText(kSendCaption);
  const AILogic::ReplyReading r = AILogic::readReply(mAIRequestKind, status, body);
  appendTranscript(r.entry);
  if (r.text.isEmpty()) return;
  mLastAIReply = r.text;
  if (!AILogic::ExtractAICode(r.text).isEmpty()) mAiApplyBtn->setEnabled(true);
}

void EditWin::aiConn_Error(const QString& message) {
  mAiSendBtn->setEnabled(true);
  mAiSendBtn->setText(kSendCaption);
  appendTranscript(AILogic::networkErrorEntry(message));
}

void EditWin::aiClearBtn_Action() {
  mAiChatEF->clear();
  mWholeEntries.clear();
  mLastAIReply.clear();
  mAiApplyBtn->setEnabled(false);
}

void EditWin::ApplyAICodeToEditor() {
  const QString code = AILogic::ExtractAICode(mLastAIReply);
  if (code.isEmpty()) {
    kw::platform().message(AILogic::kNoCodeBlock, kw::MsgIcon::Caution);
    return;
  }
  // Code no program can be would freeze the window for minutes: refused before anything changes.
  if (const QString refusal = AILogic::tooLargeToApply(code); !refusal.isEmpty()) {
    kw::platform().message(refusal, kw::MsgIcon::Caution);
    return;
  }
  // The old program goes into the history first, so Undo brings it back.
  CheckDirty();
  // Through the editor's own way in, which folds before the area sees the text: the area would
  // take a line or paragraph separator in the reply for a line end.
  setListingText(code);
  CheckDirty();
  followProgram();
  if (mTargetOS == 1) {
    ChangeSyntaxColor(true, -1, -1);
    // The area has named what its fold left out of the code; the check's summary keeps it named.
    QStringList leftOut;
    OVFDModule::ZenToHanOV(code, &leftOut);
    RunProgramCheck(leftOut);
  }
}

void EditWin::aiApplyBtn_Action() { ApplyAICodeToEditor(); }
