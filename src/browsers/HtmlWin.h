// The HTML reference: one row per file of the reference folder and the chosen page beside it.
#pragma once

#include <QWidget>

class LocalPageView;
class QListWidget;

class HtmlWin : public QWidget {
public:
  static HtmlWin* instance();
  static HtmlWin* existing();
  ~HtmlWin() override;

  void LoadHTML();

  QListWidget* rlb() const { return mRlb; }
  LocalPageView* HtmlView() const { return mHtmlView; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  HtmlWin();
  void rlb_Change();

  QListWidget* mRlb;
  LocalPageView* mHtmlView;
};
