// The simulated RevIdoz screen without its widget: the 80x45 screen picture, the backdrop code,
// video and sprite-mode switches and the sixteen sprites, with every board operation and the
// executor. The canvas widget (RevIdozCan) paints composed(); tests read it directly.
#pragma once

#include "graphicsboard/MySprite.h"
#include "graphicsboard/RevIdozForms.h"

#include <QImage>
#include <QObject>

#include <array>
#include <cstdint>

class QPainter;

class RevIdozScreen : public QObject {
  Q_OBJECT
public:
  explicit RevIdozScreen(QObject* parent = nullptr);

  std::int64_t mBackType = 0;
  bool mHide = false;
  bool mNowSpritting = false;
  QImage mPic;  // 80x45, made by the first DoClear or DrawImage
  std::array<MySprite, 16> mSprite;

  // The canvas's Open: sixteen new sprites, then Reset.
  void Open();

  void DoClear(std::int64_t colour);
  void DrawBack();
  void DrawCircle(std::int64_t x, std::int64_t y, std::int64_t radius, std::int64_t colour);
  void DrawImage(std::int64_t number);
  void DrawLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::int64_t colour);
  void DrawStamp(std::int64_t x, std::int64_t y, std::int64_t colour, const QByteArray& data);
  void DrawStamp1(std::int64_t x, std::int64_t y, std::int64_t colour, const QByteArray& data);
  void DrawStamps(std::int64_t x, std::int64_t y, std::int64_t picture, std::int64_t flip, std::int64_t rotation);
  // Carries out one line in any form; never throws. A line lacking an argument changes nothing.
  revidozforms::Status Execute(const QByteArray& line);
  void Reset();
  void SetBps(std::int64_t rate);
  void SetOut(std::uint8_t byte);
  void SetVideo(std::int64_t value);
  void SpriteCreate(std::int64_t sprite, std::int64_t picture);
  void SpriteFlip(std::int64_t sprite, std::int64_t flip);
  void SpriteMove(std::int64_t sprite, std::int64_t x, std::int64_t y);
  void SpriteRotate(std::int64_t sprite, std::int64_t rotation);
  void SpriteStart(std::int64_t code);
  void SpriteUser(std::int64_t number, std::int64_t colour, const QByteArray& data);

  // What the board shows, 80x45: black while the video is off, the screen picture with the
  // visible sprites over it in sprite mode; a null image before the screen picture exists.
  QImage composed() const;
  // Paints composed() scaled to w x h without smoothing.
  void paint(QPainter& painter, int w, int h) const;

signals:
  void Out(std::array<bool, 8> bits);
  void Bps(qint64 rate);
  // The screen changed: the widget repaints.
  void repaint();

private:
  bool makePicture();
  void run(const revidozforms::Command& cmd);
};
