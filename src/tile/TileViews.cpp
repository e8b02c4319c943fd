#include "tile/TileViews.h"

#include "editor/EditWin.h"
#include "platform/PlatformServices.h"
#include "platform/SequenceRunner.h"
#include "platform/TermSendPort.h"
#include "platform/WindowPorts.h"
#include "charset/RbtModule.h"
#include "tile/TilePickers.h"
#include "tile/TovLanguage.h"
#include "tile/TovReqWin.h"
#include "tile/TovToOrv.h"
#include "tile/TovToTov.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QLabel>
#include <QTextBlock>
#include <QTimer>

#include <cmath>

namespace TileViews {

namespace {

const QString kEndRecord = QStringLiteral("FF00000000000000");
const QString kEmptyRecord = QStringLiteral("0000000000000000");
// The pause after each byte of an image sent to the board.
constexpr int kBytePauseMs = 10;

EditWin* editWin(QWidget* w) { return qobject_cast<EditWin*>(w); }

// The last compile of an editor, kept on the editor itself so it goes with it.
class CompileCache : public QObject {
public:
  explicit CompileCache(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("TileCompileCache")); }
  QString text;
  TileCompile::Image image;
  bool valid = false;
  QString shownNotes;  // the notes' summary last put in the status line
};

CompileCache& cacheOf(EditWin& editor) {
  if (auto* c = editor.findChild<CompileCache*>(QStringLiteral("TileCompileCache"), Qt::FindDirectChildrenOnly)) return *c;
  return *new CompileCache(&editor);
}

bool isEnd(const QString& record) { return record.startsWith(QLatin1String("FF"), Qt::CaseInsensitive); }

// The status line's colour for what the board will not do as written, as for a check's errors.
constexpr unsigned kNoteColour = 0xCC0000;

// The compile's notes in the status line whenever the program changes, so they show before Send
// as well as at it; once the program has none, the summary it put there goes again.
void showNotes(EditWin& ew, const TileCompile::Image& image) {
  CompileCache& cache = cacheOf(ew);
  const QString summary = TileCompile::notesSummary(image.notes);
  const QString shown = ew.CheckMsgST()->text();
  if (!summary.isEmpty()) {
    if (shown != summary) ew.setStatus(summary, kNoteColour);
  } else if (!cache.shownNotes.isEmpty() && shown == cache.shownNotes) {
    ew.setStatus(QString(), 0x000000);
  }
  cache.shownNotes = summary;
}

// Writes a program into the three views and lets the editor's timers follow: the BASIC text,
// and the image it compiles to, or, when the BASIC text is made from it, the image given.
void rebuild(EditWin& ew, const QString& basic, const std::optional<QString>& image = std::nullopt) {
  ew.setListingText(basic);
  const TileCompile::Image compiled = compileEditor(ew);
  const QString hex = image.value_or(compiled.hex);
  ew.QHexEF()->setPlainText(hex);
  ew.QPrgEF()->setPlainText(TovModule::ConvHextoTov(hex, ew.mShowTovProg(), ew.mShowTovStep()));
  showNotes(ew, compiled);
  if (ew.SyntaxBB()->isChecked()) {
    ew.SyntaxTimer()->stop();
    ew.ChangeSyntaxColor(true, -1, -1);
  }
  ew.SyntaxAnalizeTimer()->setSingleShot(true);
  ew.SyntaxAnalizeTimer()->start();
  ew.CheckDataTimer()->setSingleShot(true);
  ew.CheckDataTimer()->start();
  QTextCursor c = ew.QPrgEF()->textCursor();
  c.setPosition(0);
  ew.QPrgEF()->setTextCursor(c);
  ew.QPrgEF()->viewport()->update();
}

// Setting the cursor scrolls it into sight: a highlighted long line would carry the line numbers
// and the start of its phrase out of the view, so the horizontal position is kept.
void setCursorInPlace(QPlainTextEdit* view, const QTextCursor& c) {
  QScrollBar* bar = view->horizontalScrollBar();
  const int x = bar->value();
  view->setTextCursor(c);
  bar->setValue(x);
}

void highlightLine(QPlainTextEdit* view, qsizetype line) {
  const QTextBlock block = view->document()->findBlockByNumber(int(line));
  if (!block.isValid()) return;
  QTextCursor c(block);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  setCursorInPlace(view, c);
}

void clearSelection(QPlainTextEdit* view) {
  QTextCursor c = view->textCursor();
  c.clearSelection();
  setCursorInPlace(view, c);
}

QString percent(qint64 sent, qint64 total) {
  return QString::number(std::lround(100.0 * double(sent) / double(total))) + QStringLiteral("%");
}

}  // namespace

// ---- Records --------------------------------------------------------------------------------------

namespace Records {

QStringList cut(const QString& hex, bool throughEnd) {
  QStringList records;
  for (qsizetype p = 0; p < hex.size(); p += 16) {
    records.append(hex.mid(p, 16));
    if (throughEnd && isEnd(records.last())) break;
  }
  return records;
}

QStringList append(QStringList records, const QString& g) {
  for (qsizetype i = 0; i < records.size(); ++i) {
    if (isEnd(records[i])) {
      records.insert(i, g);
      records.erase(records.begin() + i + 2, records.end());
      return records;
    }
  }
  return records;
}

QStringList apply(QStringList records, int op, qsizetype line, const QString& g) {
  switch (op) {
    case 0:
      if (line >= 0 && line < records.size()) records[line] = g;
      else records.append(g);
      break;
    case 1: records.insert(std::clamp<qsizetype>(line, 0, records.size()), g); break;
    case 2:
      if (line >= 0 && line < records.size()) records.removeAt(line);
      break;
    case 3: records.removeAll(kEmptyRecord); break;
    case 4: records.clear(); break;
    default: break;
  }
  return records;
}

QString join(const QStringList& records) {
  QString hex = records.join(QString());
  while (hex.size() < TovModule::kImageDigits) hex += kEndRecord;
  return hex;
}

}  // namespace Records

QString copyText(const QString& codeView) {
  QString text = codeView;
  for (QChar& c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x180 && u <= 0x189) c = QChar(char16_t(u'0' + (u - 0x180)));
    else if (u >= 0x80 && u <= 0x89) c = QChar(char16_t(u'0' + (u - 0x80)));
  }
  return text;
}

TileCompile::Image compileEditor(EditWin& editor) {
  CompileCache& cache = cacheOf(editor);
  const QString text = editor.listingText();
  if (!cache.valid || cache.text != text) {
    cache.image = TileCompile::compileText(text);
    cache.text = text;
    cache.valid = true;
  }
  return cache.image;
}

// ---- Ports ----------------------------------------------------------------------------------------

void Ports::SetBoxLang() { TovModule::SetBoxLang(); }

QString Ports::ConvHextoTov(const QString& hex, bool showProgram, bool showSteps) {
  return TovModule::ConvHextoTov(hex, showProgram, showSteps);
}

QString Ports::ConvHextoOrv(const QString& hex) { return TovModule::ConvHextoOrv(hex); }

QString Ports::ConvBASICtoHEX(QWidget* editor, bool asHexText) {
  EditWin* ew = editWin(editor);
  if (!ew) return {};
  const QString hex = compileEditor(*ew).hex;
  return asHexText ? hex : QString::fromLatin1(TileCompile::hexToBytes(hex));
}

void Ports::refreshViews(QWidget* editor) {
  EditWin* ew = editWin(editor);
  if (!ew) return;
  const TileCompile::Image image = compileEditor(*ew);
  showNotes(*ew, image);
  const QString hex = image.hex;
  if (ew->QHexEF()->toPlainText() != hex) ew->QHexEF()->setPlainText(hex);
  const QString view = TovModule::ConvHextoTov(hex, ew->mShowTovProg(), ew->mShowTovStep());
  if (ew->QPrgEF()->toPlainText() != view) ew->QPrgEF()->setPlainText(view);
}

bool Ports::QPrgEF_MouseDown(QWidget* editor, QPoint pos, bool contextual) {
  EditWin* ew = editWin(editor);
  if (!ew) return false;
  if (contextual) return true;
  QPlainTextEdit* view = ew->QPrgEF();
  QString hex = ew->QHexEF()->toPlainText();
  if (hex.isEmpty()) hex = kEndRecord;
  // The BASIC text is the program the edit changes, line by line, when it holds the image the
  // view shows. A view left behind by a change of the text is brought up to it first, and the
  // click edits nothing: what the user saw is not what the text holds. Without a BASIC text the
  // image is the program, and the text is written from it.
  const QString basic = ew->listingText();
  const bool inStep = Records::cut(compileEditor(*ew).hex, true) == Records::cut(hex, true);
  if (!inStep && !basic.isEmpty()) {
    refreshViews(ew);
    return false;
  }
  const qsizetype line = view->cursorForPosition(pos).blockNumber();
  QStringList lines = view->toPlainText().split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  const qsizetype last = lines.size() - 1;
  const int commands = TileCompile::commandCount(hex);
  kw::TilePickers* pickers = kw::tilePickers();
  const QPoint at = view->viewport()->mapToGlobal(pos);
  QPointer<EditWin> guard(ew);

  QStringList records;
  std::optional<QString> edited;  // the BASIC text, edited line by line
  if (line < 0 || line >= last) {
    if (!pickers) return false;
    // The image holds 63 commands: a 64th could never reach the board.
    if (commands >= TovModule::kMaxCommands) {
      kw::platform().beep();
      return false;
    }
    const QString g = pickers->SpelItemDoCmd(ew, at - QPoint(20, 20), view->toPlainText());
    if (!guard || g.size() != 16) return false;
    if (inStep) edited = BasicText::append(basic, g);
    else records = Records::append(Records::cut(hex, false), g);
  } else {
    if (!pickers) return false;
    highlightLine(view, line);
    const int op = pickers->ModifyDoCmd(ew, at - QPoint(20, 20));
    if (!guard) return false;
    if (op < 0) {
      clearSelection(view);
      return false;
    }
    if (op == 5) {
      QApplication::clipboard()->setText(copyText(view->toPlainText()));
      return true;
    }
    if (op == 1 && commands >= TovModule::kMaxCommands) {
      kw::platform().beep();
      return false;
    }
    QString g;
    if (op == 0 || op == 1) {
      g = pickers->SpelItemDoCmd(ew, at + QPoint(10, -20), view->toPlainText());
      if (!guard || g.size() != 16) return false;
    }
    if (inStep) edited = BasicText::apply(basic, op, line, g);
    else records = Records::apply(Records::cut(hex, true), op, line, g);
  }
  if (!inStep) {
    const QString image = Records::join(records);
    rebuild(*ew, TovModule::ConvHextoOrv(image), image);
  } else if (edited) {
    rebuild(*ew, *edited);
  } else {
    kw::platform().beep();  // no line number left for a new line
  }
  return false;
}

void Ports::SendToTov(QWidget* editor) {
  EditWin* ew = editWin(editor);
  kw::TermSendPort* port = kw::termSendPort();
  if (!ew || !port) return;
  const TileCompile::Image image = compileEditor(*ew);
  if (!image.notes.isEmpty()) {
    QStringList lines;
    for (const TileCompile::Note& note : image.notes) lines.append(TileCompile::noteText(note));
    if (image.tooLong()) {
      kw::platform().message(QApplication::translate("TileViews", "The program was not sent.") + QStringLiteral("\n\n") +
                                 lines.join(QLatin1Char('\n')),
                             kw::MsgIcon::Caution);
      return;
    }
    kw::MessageSpec spec;
    spec.icon = kw::MsgIcon::Caution;
    spec.text = lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + QApplication::translate("TileViews", "Send anyway?");
    spec.actionCaption = QStringLiteral("OK");
    spec.cancelCaption = QApplication::translate("TileViews", "Cancel");
    if (kw::platform().ask(spec) != kw::MsgResult::Action) return;
  }
  const QByteArray bytes = TileCompile::hexToBytes(image.hex);
  ew->SendBB(1)->setEnabled(false);
  ew->ListEF->setReadOnly(true);
  ew->SendProgBar()->setRange(0, 0);
  ew->SendProgBar()->setValue(0);
  ew->SendProgBar()->show();
  ew->SendProgST()->setText(QStringLiteral("0%"));
  ew->SendProgST()->show();
  ew->SendProgBar()->setRange(0, TovModule::kImageBytes);

  QPointer<EditWin> guard(ew);
  QPointer<QWidget> terminal(port->TermWin());
  const bool hadTerminal = terminal != nullptr;
  const auto alive = [guard, terminal, hadTerminal, port] {
    return guard && (!hadTerminal || terminal) && kw::termSendPort() == port;
  };
  const qint64 total = bytes.size();
  kw::SendSequence sequence(port);
  for (qint64 i = 0; i < total; ++i) {
    const QByteArray b = bytes.mid(i, 1);
    sequence.CallWhile([alive, guard, port, b, i, total] {
      if (!alive()) return false;
      port->DoSendRaw(b, RbtModule::HexToZenKana(qint64(uint8_t(b[0]))));
      guard->SendProgBar()->setValue(int(std::min<qint64>(i + 1, TovModule::kImageBytes)));
      guard->SendProgST()->setText(percent(i + 1, total));
      guard->SendProgBar()->repaint();
      return true;
    });
    sequence.Pause(kBytePauseMs);
  }
  // However the send ends (sent whole, cut by a closed port or a gone terminal), the editor is
  // given back.
  sequence.OnEnd([guard] {
    if (!guard) return;
    guard->SendBB(1)->setEnabled(true);
    guard->ListEF->setReadOnly(false);
    guard->SendProgBar()->hide();
    guard->SendProgST()->setText(QStringLiteral("0%"));
    guard->SendProgST()->hide();
  });
  kw::sequenceRunner().enqueue(std::move(sequence));
}

void Ports::StartWaitingData(QWidget* editor) {
  EditWin* ew = editWin(editor);
  kw::TermSendPort* port = kw::termSendPort();
  if (!ew || !port) return;
  port->clearViews();
  TovReqWin::StartWaitingData(port, port->TermWin(), ew);
}

Ports& ports() {
  static Ports instance;
  return instance;
}

void install() {
  kw::setTileLanguagePort(&ports());
  kw::setTileViewPort(&ports());
  kw::gSetTovLangHook = [] { TovLanguage::SetTovLang(); };
}

}  // namespace TileViews
