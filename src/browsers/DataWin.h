// The program list: walks the data folder and the folders around it, previews texts, pages and
// pictures, opens the selected files and stacks selected programs into one memory image.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class ImageCC;
class LocalPageView;
class QComboBox;
class QListWidget;
class QPushButton;
class QTextEdit;
class imSplitter;

class DataWin : public QWidget {
public:
  static DataWin* instance();
  static DataWin* existing();
  ~DataWin() override;

  // folder empty: the preferences' data folder.
  void LoadDATA(const QString& folder = {});
  void DoOpenData(const QString& file);

  void OpenBB_Action();
  void StackBB_Action();
  void DirectoryBB_Action();
  void LaunchAirPB_Action();
  bool EditCopyAsASCII_Action();

  // The rows' files: selected rows of rlb from the top, then those of slb.
  QStringList selectionList() const;

  QString mTrgFldr;

  QListWidget* rlb() const { return mRlb; }
  QListWidget* slb() const { return mSlb; }
  QTextEdit* ListEF() const { return mListEF; }
  LocalPageView* ListHV() const { return mListHV; }
  ImageCC* ListCC() const { return mListCC; }
  QPushButton* OpenBB() const { return mOpenBB; }
  QPushButton* StackBB() const { return mStackBB; }
  QPushButton* DirectoryBB() const { return mDirectoryBB; }
  QPushButton* LaunchAirPB() const { return mLaunchAirPB; }
  QComboBox* SaveConvPM() const { return mSaveConvPM; }
  QPushButton* SaveAsBtn() const { return mSaveAsBtn; }
  imSplitter* imSplitter1() const { return mSplitter1; }
  imSplitter* imSplitter2() const { return mSplitter2; }

  // The card's own web page that Launch FlashAir opens.
  static QString flashAirAddress();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  DataWin();
  void rlb_Change();
  void slb_Change();
  void rlb_DoubleClick();
  void setButtons(bool open, bool stack);
  void showPane(QWidget* pane);
  void setText(const QString& text, const QString& family);
  void clearPreviews();

  QListWidget* mRlb;
  QTextEdit* mListEF;
  QListWidget* mSlb;
  QPushButton* mOpenBB;
  LocalPageView* mListHV;
  ImageCC* mListCC;
  QPushButton* mDirectoryBB;
  QComboBox* mSaveConvPM;
  QPushButton* mSaveAsBtn;
  imSplitter* mSplitter1;
  imSplitter* mSplitter2;
  QPushButton* mLaunchAirPB;
  QPushButton* mStackBB;
};
