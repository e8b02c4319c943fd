// What the command assistant does with its controls' events: keep the coordinate rows in step,
// run the page's builder on every change, take pickers' and editors' answers into the page, run
// the command on the embedded simulator and copy it as a BASIC print statement. The builders
// themselves live in PanBuilders; here they read the controls and show the result.
#include "graphicsboard/PanBuilders.h"
#include "graphicsboard/PanDecode.h"
#include "graphicsboard/PanEditWin.h"
#include "graphicsboard/PanEditWinTables.h"
#include "graphicsboard/PanPictures.h"
#include "graphicsboard/RevIdozModule.h"
#include "graphicsboard/SprWin.h"
#include "graphicsboard/StampBWWin.h"
#include "graphicsboard/StampColWin.h"
#include "platform/MenuPort.h"
#include "platform/PlatformServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>
#include <climits>
#include <exception>

namespace {

using panbuilders::PanState;

// Command-list rows of the builders the handlers name.
enum Row {
  // Each value is the command's position in the command list, and it must also equal the page
  // number in CmdPP and the position in kPages: kClear is 0, kSpriteMove 10, kBps 21. Inserting or
  // moving a name here without the same change to the page table makes handlers build another
  // page's command.
  kClear, kLine, kCircle, kStamp, kStamp1, kStamps, kImage, kVideo, kSpriteStart, kSpriteCreate,
  kSpriteMove, kSpriteFlip, kSpriteRotate, kSpriteUser, kSound, kSound1, kMusicScore, kMusicPlay,
  kMusicLoad, kReset, kOut, kBps
};

// Clamping comes before the narrowing cast, so a huge number keeps its sign and lands at an end of
// the int range instead of wrapping; a slider then limits it further to its own range.
int toInt(qint64 v) { return int(std::clamp<qint64>(v, INT_MIN, INT_MAX)); }

void reportMissingArgument(const QString& line) {
  kw::platform().message(QStringLiteral("The command lacks an argument and was not carried out:\n%1").arg(line),
                         kw::MsgIcon::Caution);
}

// Says why a page's field keeps its command from being written: true when there is a reason.
bool refused(const QString& refusal) {
  if (refusal.isEmpty()) return false;
  kw::platform().message(refusal, kw::MsgIcon::Caution);
  return true;
}

// Replaces a text area's text, the insertion point keeping its offset (at most the new end).
void replaceText(PanTextArea* area, const QString& text) {
  // The offset is read before the text is replaced, because setPlainText moves the insertion point
  // to the start. The change handler has already run again inside setPlainText by the time the
  // cursor is put back.
  const int caret = area->textCursor().position();
  area->setPlainText(text);
  QTextCursor cursor = area->textCursor();
  cursor.setPosition(std::min(caret, int(text.size())));
  area->setTextCursor(cursor);
}

}  // namespace

// ---- Reading the page and writing the forms -------------------------------------------------------

PanState PanEditWin::pageState() const {
  // The snapshot takes popups in two ways: those read by currentIndex give a row number, with -1
  // for no choice, while those read by text() give the stored row text, empty for no choice. Flip,
  // rotation, video and play settings come from the window's own fields, not from their segmented
  // controls, so whoever changes such a control must store the value too. The loop bounds are the
  // member counts of the sets.
  PanState s;
  for (int i = 0; i < 15; ++i) s.xyEF[std::size_t(i)] = xyEF(i)->text();
  for (int i = 0; i < 6; ++i) s.ColorPM[std::size_t(i)] = ColorPM(i)->currentIndex();
  for (int i = 0; i < 2; ++i) s.DataCEF[std::size_t(i)] = DataCEF(i)->toPlainText();
  s.DataBEF = DataBEF()->toPlainText();
  for (int i = 0; i < 3; ++i) s.StampPM[std::size_t(i)] = StampPM(i)->text();
  s.ImageNumPM0 = ImageNumPM(0)->currentIndex();
  s.ImageNumPM1 = ImageNumPM(1)->text();
  s.mFlip = {mFlip[0], mFlip[1], mFlip[2], mFlip[3], mFlip[4], mFlip[5]};
  s.mRotete = {mRotete[0], mRotete[1], mRotete[2], mRotete[3], mRotete[4], mRotete[5]};
  s.mVideo = mVideo;
  s.mPlayNow = mPlayNow;
  s.mMusicPlay = mMusicPlay;
  for (int i = 0; i < 4; ++i) s.SpriteNumPM[std::size_t(i)] = SpriteNumPM(i)->currentIndex();
  for (int i = 0; i < 5; ++i) s.OctavePM[std::size_t(i)] = OctavePM(i)->currentIndex();
  for (int i = 0; i < 6; ++i) s.TonePM[std::size_t(i)] = TonePM(i)->text();
  for (int i = 0; i < 5; ++i) s.PitchPM[std::size_t(i)] = PitchPM(i)->text();
  for (int i = 0; i < 4; ++i) s.SoundNumPM[std::size_t(i)] = SoundNumPM(i)->currentIndex();
  s.TempoPM = TempoPM()->text();
  s.MMLEF = MMLEF()->toPlainText();
  s.MMLNumPM = MMLNumPM()->text();
  for (int i = 0; i < 8; ++i) s.OutPortCB[std::size_t(i)] = OutPortCB(i)->isChecked();
  s.BpsCB = BpsCB()->currentText();
  return s;
}

void PanEditWin::buildRow(int row) {
  // The builder may answer nothing; then both command fields and the previews stay as they were
  // and the run is not counted.
  const auto written = panbuilders::buildRow(row, pageState());
  if (!written) return;
  ++mBuildRuns;
  CmdEF(0)->setText(QString::fromUtf8(written->TextForm));
  CmdEF(1)->setText(QString::fromUtf8(written->ChrForm));
  // Both fields first, then the page's previews.
  switch (row) {
    // Preview numbers are control indexes, not rows. The sprite canvases 0 to 3 stand on the pages
    // CREATE, MOVE, FLIP and ROTATE, and the stamp previews 0 to 2 on STAMPS, SPRITE CREATE and
    // SPRITE USER, so only the previews of the page being built are redrawn.
    case kStamps: DrawStampPreview(0); break;
    case kSpriteCreate:
      DrawSpritePreview(0);
      DrawStampPreview(1);
      break;
    case kSpriteMove: DrawSpritePreview(1); break;
    case kSpriteFlip: DrawSpritePreview(2); break;
    case kSpriteRotate: DrawSpritePreview(3); break;
    case kSpriteUser: DrawStampPreview(2); break;
    default: break;
  }
}

// These named builders, from here to PCBps, match the builder names listed in kPages. Each builds
// its own row whatever page is showing, so a handler may call one only for a change on that
// command's page, or the command fields would show a command the user is not looking at.
void PanEditWin::PCClear() { buildRow(kClear); }
void PanEditWin::PCLine() { buildRow(kLine); }
void PanEditWin::PCCircle() { buildRow(kCircle); }
void PanEditWin::PCStamp() { buildRow(kStamp); }
void PanEditWin::PCStamp1() { buildRow(kStamp1); }
void PanEditWin::PCStamps() { buildRow(kStamps); }
void PanEditWin::PCImage() { buildRow(kImage); }
void PanEditWin::PCVideo() { buildRow(kVideo); }
void PanEditWin::PCSpriteStart() { buildRow(kSpriteStart); }
void PanEditWin::PCSpriteCreate() { buildRow(kSpriteCreate); }
void PanEditWin::PCSpriteMove() { buildRow(kSpriteMove); }
void PanEditWin::PCSpriteFlip() { buildRow(kSpriteFlip); }
void PanEditWin::PCSpriteRotate() { buildRow(kSpriteRotate); }
void PanEditWin::PCSpriteUser() { buildRow(kSpriteUser); }
void PanEditWin::PCSound() { buildRow(kSound); }
void PanEditWin::PCSound1() { buildRow(kSound1); }
void PanEditWin::PCMusicScore() { buildRow(kMusicScore); }
void PanEditWin::PCMusicPlay() { buildRow(kMusicPlay); }
void PanEditWin::PCMusicLoad() { buildRow(kMusicLoad); }
void PanEditWin::PCReset() { buildRow(kReset); }
void PanEditWin::PCOut() { buildRow(kOut); }
void PanEditWin::PCBps() { buildRow(kBps); }

QByteArray PanEditWin::Hex(const QByteArray& text) { return revidozforms::Hex(text); }

void PanEditWin::DrawSpritePreview(qint64 i) {
  // The picture is drawn from the simulator's sprites as they stand now, not from the command in
  // the fields, so a command shows here only after it has been run and the page rebuilt.
  sprcan(i)->setBackdrop(panpictures::DrawSpritePreview(PanCan()->screen().mSprite));
}

// The preview and the stamp popup share an index, so preview 1 shows the choice of StampPM(1).
void PanEditWin::DrawStampPreview(qint64 i) { sprprev(i)->setBackdrop(panpictures::DrawStampPreview(StampPM(i)->text())); }

// ---- Window -----------------------------------------------------------------------------------------

void PanEditWin::Event_Open() {
  if (!revidozmodule::gPcInited) {
    try {
      revidozmodule::pcinit();
    } catch (const std::exception& e) {
      // One message; the next opening tries again.
      kw::platform().message(QString::fromUtf8(e.what()), kw::MsgIcon::Caution);
    }
  }
  // The binding is made whether or not the initialisation succeeded, so the window can still be
  // closed from the menu after a failure.
  kw::menu::bindHandler(this, QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
}

bool PanEditWin::_FileClose_Action() {
  close();
  return true;
}

// The command popup starts with no row chosen, so choosing row 0 is a real change that raises
// CommandPM_Change and builds the first command.
void PanEditWin::OpenDelayTimer_Action() { CommandPM()->setCurrentIndex(0); }

void PanEditWin::CommandPM_Change() {
  // Clearing the popup's choice gives -1, which keeps the current page and its command.
  const int row = CommandPM()->currentIndex();
  if (row < 0) return;
  // The page panel reports no change for the page it already shows: build that page here.
  const bool sameRow = CmdPP()->currentIndex() == row;
  // For a different page this call raises CmdPP_Change, which builds it. Calling the handler in
  // that case as well would only build twice, hence the test on sameRow.
  CmdPP()->setCurrentIndex(row);
  if (sameRow) CmdPP_Change();
  ExeBtn()->setEnabled(panbuilders::applyEnabled(row));
}

// The page number is the command's row, so no translation is needed.
void PanEditWin::CmdPP_Change() { buildRow(CmdPP()->currentIndex()); }

void PanEditWin::CopyBtn_Action(qint64 index) {
  // The refusal is checked before the clipboard is touched, so a refused command leaves the
  // earlier clipboard contents in place.
  if (refused(panbuilders::fieldRefusal(CmdPP()->currentIndex(), pageState()))) return;
  const QString line = panbuilders::copyLine(int(index), CmdEF(index)->text());
  QGuiApplication::clipboard()->setText(line);
  // The warning comes after the copy and does not undo it.
  if (const QString warning = panbuilders::copyWarning(line); !warning.isEmpty())
    kw::platform().message(warning, kw::MsgIcon::Caution);
}

void PanEditWin::ExeBtn_Action() {
  if (refused(panbuilders::fieldRefusal(CmdPP()->currentIndex(), pageState()))) return;
  // Field 0 holds the text form, and whatever it contains at this moment is executed; the binary
  // form in field 1 is used for copying only. Of the results of Execute, just a missing argument
  // is reported.
  const QString line = CmdEF(0)->text();
  if (PanCan()->Execute(line.toUtf8()) == revidozforms::Status::MissingArgument) reportMissingArgument(line);
}

// This is the Apply button of the SPRITE USER page. After a successful run the command is built
// again, which also redraws the page's stamp preview; a missing argument ends the handler before
// that.
void PanEditWin::ExeBtn1_Action() {
  const QString line = CmdEF(0)->text();
  if (PanCan()->Execute(line.toUtf8()) == revidozforms::Status::MissingArgument) {
    reportMissingArgument(line);
    return;
  }
  PCSpriteUser();
}

// This is the Apply button of the SPRITE CREATE page. The rebuild must follow Execute, because it
// redraws the sprite canvas from the simulator's sprites and so brings in the one just created.
void PanEditWin::ExeBtn2_Action() {
  const QString line = CmdEF(0)->text();
  if (PanCan()->Execute(line.toUtf8()) == revidozforms::Status::MissingArgument) {
    reportMissingArgument(line);
    return;
  }
  PCSpriteCreate();
}

// ---- Quick buttons ------------------------------------------------------------------------------

void PanEditWin::ResetBB_Action() { PanCan()->Reset(); }

void PanEditWin::ClearBB_Action() {
  // The quick buttons act on the simulator's screen directly, without Execute and without changing
  // the command fields. The argument is taken from the button's caption, for example "Clear 0", so
  // the caption is the only place where the chosen code is kept.
  PanCan()->screen().mNowSpritting = false;
  PanCan()->screen().DoClear(panbuilders::quickCode(ClearBB()->text()));
}

void PanEditWin::ImageBB_Action() {
  PanCan()->screen().mNowSpritting = false;
  PanCan()->screen().DrawImage(panbuilders::quickCode(ImageBB()->text()));
}

void PanEditWin::SpriteStartBB_Action() {
  PanCan()->screen().mNowSpritting = false;
  PanCan()->screen().SpriteStart(panbuilders::quickCode(SpriteStartBB()->text()));
}

namespace {

// A quick popup acts as a menu: its row relabels the button, then it shows no row again (which
// raises its change once more, with nothing to do).
void quickPopup(PanPopupMenu* popup, TxBBB* button, panbuilders::QuickPopup kind) {
  // Resetting the popup below raises the change again with index -1, and this test ends that
  // second run. The row's text has to be read before the reset, which empties it. Because no row
  // stays chosen, picking the same row twice in succession works both times.
  if (popup->currentIndex() < 0) return;
  button->setText(panbuilders::quickCaption(kind, popup->text()));
  popup->setCurrentIndex(-1);
}

}  // namespace

void PanEditWin::PopupMenu1_Change() { quickPopup(PopupMenu1(), ClearBB(), panbuilders::QuickPopup::Clear); }
void PanEditWin::PopupMenu2_Change() { quickPopup(PopupMenu2(), ImageBB(), panbuilders::QuickPopup::Image); }
void PanEditWin::PopupMenu3_Change() {
  quickPopup(PopupMenu3(), SpriteStartBB(), panbuilders::QuickPopup::SpriteStart);
}

// ---- Coordinate rows ----------------------------------------------------------------------------

void PanEditWin::xyEF_Open(qint64 index) { xyEF(index)->setText(QString::number(xySld(index)->value())); }

void PanEditWin::xyEF_TextChange(qint64 index) {
  // The slider keeps its range and reports only a real change, which may rewrite this field.
  xySld(index)->setValue(toInt(revidozforms::leadingNumber(xyEF(index)->text().toUtf8())));
  // A number the slider did not take is put back as the slider holds it, also when the slider
  // stood at its bound already and reported nothing; the rewrite builds the command.
  if (keepFieldInStep(index)) return;
  // A coordinate row stands on its command's page, whose number is the command's row.
  const auto rows = paneditwin::coordinateRows();
  if (index >= 0 && index < qint64(rows.size())) buildRow(rows[std::size_t(index)].page);
}

// A slider move needs no builder call of its own: rewriting the field raises xyEF_TextChange,
// which builds the command.
void PanEditWin::xySld_ValueChanged(qint64 index) { keepFieldInStep(index); }

// Answers true when it rewrote the field. The rewrite has then already run the text handler and
// built the command, so a caller must not build again. For example, typing 100 in a row that ends
// at 80, with the slider already at 80, moves nothing; the field is set back to 80 here and the
// nested run builds.
bool PanEditWin::keepFieldInStep(qint64 index) {
  const int value = xySld(index)->value();
  if (panbuilders::fieldShows(xyEF(index)->text(), value)) return false;
  xyEF(index)->setText(QString::number(value));
  return true;
}

// The arrows change the slider alone, by one and not past its bounds; the field and the command
// follow from the slider's change.
void PanEditWin::xyUD_Up(qint64 index) {
  QSlider* s = xySld(index);
  if (s->value() < s->maximum()) s->setValue(s->value() + 1);
}

void PanEditWin::xyUD_Down(qint64 index) {
  QSlider* s = xySld(index);
  if (s->value() > s->minimum()) s->setValue(s->value() - 1);
}

// ---- Popups, segments, check boxes ------------------------------------------------------------------

void PanEditWin::ColorPM_Change(qint64 index) {
  // The position in this array is the popup's index and the value is the page it stands on, so
  // popup 5 builds SPRITE USER.
  static constexpr int rows[6] = {kClear, kLine, kCircle, kStamp, kStamp1, kSpriteUser};
  if (index >= 0 && index < 6) buildRow(rows[index]);
}

void PanEditWin::palcan_palclicked(qint64 index, qint64 colour) {
  // Only the sixteen palette colours are taken; anything else leaves the popups alone. Picker 6
  // serves the start list, which has eight image rows before its colours, so colour 2 stands there
  // at row 10, while in the other popups the colour number is the row.
  if (colour < 0 || colour > 15) return;
  if (index == 6)
    ImageNumPM(1)->setCurrentIndex(int(colour) + panbuilders::kStartListColourRow);
  else
    ColorPM(index)->setCurrentIndex(int(colour));
}

void PanEditWin::imgcan_imgclicked(qint64 index, qint64 image) {
  // Both image lists begin with the eight images, so the image number is the row in either popup.
  if (image >= 0 && image <= 7) ImageNumPM(index)->setCurrentIndex(int(image));
}

void PanEditWin::ImageNumPM_Change(qint64 index) { buildRow(index == 0 ? kImage : kSpriteStart); }

// Popup 2 keeps the fixed rows it got from the layout tables; the other two are filled afresh when
// they open.
void PanEditWin::StampPM_Open(qint64 index) {
  if (index == 2) return;
  PanPopupMenu* popup = StampPM(index);
  {
    // Refilling is not a choice: only the selection at the end raises the change.
    QSignalBlocker quiet(popup);
    popup->clear();
    popup->addRows(panbuilders::stampRows());
    // Filling an empty combo box selects its first row. Going back to no choice makes the
    // selection after this block a real change even when it is row 0, so the command is built.
    popup->setCurrentIndex(-1);
  }
  popup->setCurrentIndex(index == 0 ? 1 : 0);
}

void PanEditWin::StampPM_Change(qint64 index) {
  static constexpr int rows[3] = {kStamps, kSpriteCreate, kSpriteUser};
  if (index >= 0 && index < 3) buildRow(rows[index]);
}

// Picture n stands at row n + 1, because the first row of the list is not a picture; picture 0 is
// row 1. A negative answer means none was chosen and changes nothing.
void PanEditWin::StampPB_Action(qint64 index) {
  const int n = SprWin::SelSprite(this);
  if (n >= 0) StampPM(index)->setCurrentIndex(n + 1);
}

void PanEditWin::SpriteNumPM_Change(qint64 index) {
  static constexpr int rows[4] = {kSpriteCreate, kSpriteMove, kSpriteFlip, kSpriteRotate};
  if (index >= 0 && index < 4) buildRow(rows[index]);
}

// A press takes over the values of the sprite under it, so the command starts from the sprite's
// present state. The answer is false in every case: the canvas does not keep the press.
bool PanEditWin::sprcan_MouseDown(qint64 index, int x, int y) {
  const int n = panpictures::slotAt(x, y);
  if (n < 0 || n > 15) return false;
  // The sprite number first, so the last rebuild sees it with the sprite's own values.
  SpriteNumPM(index)->setCurrentIndex(n);
  const MySprite& sprite = PanCan()->screen().mSprite[std::size_t(n)];
  switch (index) {
    case 0: StampPM(1)->setCurrentIndex(panbuilders::stampRowOfPicture(sprite.mN)); break;
    case 1:
      // Each slider that really moves rewrites its field and rebuilds the command, so no builder
      // call is needed here. Positions outside the slider's range end at its bound.
      xySld(13)->setValue(toInt(sprite.mX));
      xySld(14)->setValue(toInt(sprite.mY));
      break;
    case 2:
      // A segment chosen by code raises nothing: store and rebuild as its press would.
      if (sprite.mF >= 0 && sprite.mF < FlipSC(1)->count()) {
        FlipSC(1)->setSelected(int(sprite.mF));
        mFlip[1] = sprite.mF;
      }
      // The build is called even when the stored state matched no segment, since pressing the
      // sprite already chosen raises no change from the number popup.
      PCSpriteFlip();
      break;
    case 3:
      if (sprite.mR >= 0 && sprite.mR < RotateSC(1)->count()) {
        RotateSC(1)->setSelected(int(sprite.mR));
        mRotete[1] = sprite.mR;
      }
      PCSpriteRotate();
      break;
    default: break;
  }
  return false;
}

void PanEditWin::FlipSC_Action(qint64 index, qint64 segment) {
  if (index < 0 || index > 5) return;
  // The value is stored first because the builder reads mFlip and not the control. Index 0 belongs
  // to STAMPS and index 1 to SPRITE FLIP.
  mFlip[std::size_t(index)] = segment;
  if (index == 0) PCStamps();
  if (index == 1) PCSpriteFlip();
}

void PanEditWin::RotateSC_Action(qint64 index, qint64 segment) {
  if (index < 0 || index > 5) return;
  mRotete[std::size_t(index)] = segment;
  if (index == 0) PCStamps();
  if (index == 1) PCSpriteRotate();
}

void PanEditWin::SegmentedControl3_Action(qint64 segment) {
  mVideo = segment;
  PCVideo();
}

// Indexes 0 to 3 are the four channels of the SOUND page and 4 is the SOUND1 page; the tone popups
// have one more, index 5, on MUSIC SCORE.
void PanEditWin::OctavePM_Change(qint64 index) { buildRow(index < 4 ? kSound : kSound1); }

void PanEditWin::PitchPM_Change(qint64 index) { buildRow(index < 4 ? kSound : kSound1); }

void PanEditWin::TonePM_Change(qint64 index) { buildRow(index < 4 ? kSound : (index == 4 ? kSound1 : kMusicScore)); }

void PanEditWin::MuteBtn_Action(qint64 index) {
  // Row 4 of the tone list and row 13 of the pitch list are their "F: Mute" entries. These are row
  // numbers, so they must follow any change to those lists.
  TonePM(index)->setCurrentIndex(4);
  PitchPM(index)->setCurrentIndex(13);
}

void PanEditWin::SoundNumPM_Change(qint64 index) {
  static constexpr int rows[4] = {kSound1, kMusicScore, kMusicPlay, kMusicLoad};
  if (index >= 0 && index < 4) buildRow(rows[index]);
}

void PanEditWin::TempoPM_Change() { PCMusicScore(); }

void PanEditWin::MMLEF_TextChange() { PCMusicScore(); }

void PanEditWin::PlaySC_Action(qint64 segment) {
  mPlayNow = segment;
  PCMusicScore();
}

void PanEditWin::PlayPlaySC_Action(qint64 segment) {
  mMusicPlay = segment;
  PCMusicPlay();
}

void PanEditWin::MMLNumPM_Change() { PCMusicLoad(); }

void PanEditWin::OutPortCB_Action(qint64) { PCOut(); }

void PanEditWin::BpsCB_Change() { PCBps(); }

// ---- Pixel data and editors -----------------------------------------------------------------------

void PanEditWin::DataCEF_TextChange(qint64 index) {
  PanTextArea* area = DataCEF(index);
  const QString current = area->toPlainText();
  // Normalised text must count as needing no rewrite when it comes back through here, otherwise
  // the handler would keep calling itself.
  const QString normal = panbuilders::normaliseData(current, ColorPM(3)->currentIndex(), area->limit());
  // A rewrite raises this handler again, which then finds nothing to change and builds.
  if (panbuilders::needsRewrite(current, normal)) {
    replaceText(area, normal);
    return;
  }
  if (index == 0) PCStamp();
  if (index == 1) PCSpriteUser();
}

void PanEditWin::DataBEF_TextChange() {
  PanTextArea* area = DataBEF();
  const QString current = area->toPlainText();
  const QString normal = panbuilders::normaliseData(current, ColorPM(3)->currentIndex(), area->limit());
  if (panbuilders::needsRewrite(current, normal)) {
    replaceText(area, normal);
    return;
  }
  PCStamp1();
}

void PanEditWin::EditColSprPB_Action(qint64 index) {
  // The colour popup handed to the editor is that of the page the button stands on: 3 for STAMP, 5
  // for SPRITE USER.
  const int off = ColorPM(index == 0 ? 3 : 5)->currentIndex();
  const QString result = StampColWin::EditStamp(DataCEF(index)->toPlainText(), off, this);
  // An empty result leaves the data alone. Otherwise setting the text raises the change handler,
  // which normalises it and builds the command.
  if (!result.isEmpty()) DataCEF(index)->setPlainText(result);
}

void PanEditWin::EditBWSprPB_Action() {
  const QString result = StampBWWin::EditStamp(DataBEF()->toPlainText(), this);
  if (!result.isEmpty()) DataBEF()->setPlainText(result);
}

// ---- Decoder --------------------------------------------------------------------------------------

void PanEditWin::DecodePanCmd(const QByteArray& line) {
  // The decoded values are written through the controls in the order the decoder lists them, so
  // their change handlers keep fields, page and command in step as if the user had set them.
  const pandecode::Decoded decoded = pandecode::DecodePanCmd(line);
  for (const pandecode::PanWrite& w : decoded.writes) {
    switch (w.target) {
      case pandecode::PanWrite::Slider: xySld(w.index)->setValue(toInt(w.value)); break;
      case pandecode::PanWrite::ColorRow: ColorPM(w.index)->setCurrentIndex(int(w.value)); break;
      case pandecode::PanWrite::CommandRow: CommandPM()->setCurrentIndex(int(w.value)); break;
    }
  }
  // The report comes last, so the values that could be decoded are already in the controls.
  if (decoded.missingArgument) reportMissingArgument(QString::fromUtf8(line));
}
