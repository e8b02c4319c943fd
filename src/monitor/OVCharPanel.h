// The character palette: all 256 board codes as a 16 x 16 table in the board font. Hovering
// marks a cell (in the shared selection sheet, so every palette shows it), enlarges its glyph
// and names its code; a press or a typed key sends one code to the window the palette is bound
// to: the terminal, the monitor or a web emulator.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <memory>

class ChrWin;
class MonWin;
namespace kw {
class RAZarWinPort;
}

class OVCharPanel : public QWidget {
  Q_OBJECT
public:
  explicit OVCharPanel(QWidget* parent = nullptr);

  QPointer<ChrWin> mCw;
  // Targets; guarded, so a closed window counts as unset.
  QPointer<QWidget> mTw;   // the terminal window
  QPointer<MonWin> mMw;    // the monitor window
  void setOVw(kw::RAZarWinPort* emulator);
  kw::RAZarWinPort* mOVw() const;
  qint64 mOver = -1;

  QWidget* CharCV() const { return mCharCV; }
  QLabel* CharIW() const { return mCharIW; }
  QLabel* AscLV() const { return mAscLV; }
  QLabel* HexLV() const { return mHexLV; }
  QPushButton* BwPB() const { return mBwPB; }
  QPushButton* Close() const { return mClose; }
  // The sheet the table shows (the shared one fetched last), or nullptr.
  const std::shared_ptr<QImage>& sheet() const { return mSheet; }

  void CharCV_MouseMove(int x, int y);
  void CharCV_MouseDown();
  void BwPB_Action();
  void Close_Action();
  // A typed key's bytes: letters swap case, Return goes as a line feed.
  void Event_KeyDown(const QByteArray& key);
  void DoSend(qint64 code);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void fetchSheet();
  void drawOutline(int code, QRgb colour);

  kw::RAZarWinPort* mOVwPort = nullptr;
  QPointer<QWidget> mOVwWindow;
  std::shared_ptr<QImage> mSheet;
  QWidget* mCharCV = nullptr;
  std::array<QLabel*, 2> mNumCV{};
  QLabel* mCharIW = nullptr;
  QLabel* mAscLV = nullptr;
  QLabel* mHexLV = nullptr;
  QPushButton* mBwPB = nullptr;
  QPushButton* mClose = nullptr;
};
