// The scrolling picture view: one picture in a canvas with a vertical and a horizontal scroll
// bar. A picture larger than the canvas scrolls with the bars or the wheel; one that fits is
// centred on that axis.
#pragma once

#include <QImage>
#include <QWidget>

class QScrollBar;

class ImageCC : public QWidget {
  Q_OBJECT
public:
  explicit ImageCC(QWidget* parent = nullptr);

  // Shows the picture from its top-left corner; a null image clears the view.
  void SetPicture(const QImage& picture);
  const QImage& picture() const { return mImg; }

  QWidget* ImgCV() const { return mCanvas; }
  QScrollBar* ImgVS() const { return mVertical; }
  QScrollBar* ImgHS() const { return mHorizontal; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void placeChildren();
  void setMaxima();
  void ImgCV_Paint();
  void ImgCV_MouseWheel(QWheelEvent* event);

  QImage mImg;
  QWidget* mCanvas;
  QScrollBar* mVertical;
  QScrollBar* mHorizontal;
};
