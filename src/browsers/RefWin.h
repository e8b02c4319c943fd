// The BASIC command reference: a popup of the configured folders, one row per command file and
// the chosen command's text, with a link to the reference's web page.
#pragma once

#include <QLabel>
#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QTreeWidget;

// A caption that acts as a link: blue with a pointing hand while hovered, never underlined.
class LinkLabel : public QLabel {
public:
  LinkLabel(const QString& text, QString url, QWidget* parent = nullptr);

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  void setColour(const QColor& colour);
  QString mUrl;
};

class RefWin : public QWidget {
public:
  // The one window, made and shown on first use, gone when closed.
  static RefWin* instance();
  static RefWin* existing();

  void LoadRefer();

  QComboBox* CmdPM() const { return mCmdPM; }
  LinkLabel* Label1() const { return mLabel1; }
  QTreeWidget* rlb() const { return mRlb; }
  QPlainTextEdit* RefEF() const { return mRefEF; }

  ~RefWin() override;

protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  RefWin();
  void CmdPM_Open();
  void rlb_Change();

  QComboBox* mCmdPM;
  LinkLabel* mLabel1;
  QTreeWidget* mRlb;
  QPlainTextEdit* mRefEF;
};
