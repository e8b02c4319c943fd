// The document operations of one editor window: the paced send to the board, the import from
// it, the save forms with Save As, the memory stack slots and printing. One EditDocs lives as a
// child of each editor from its opening; the editor window only hands its controls over.
#pragma once

#include "editor/EditorHooks.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class EditWin;
namespace kw {
class TermSendPort;
}

class EditDocs : public QObject {
  Q_OBJECT
public:
  explicit EditDocs(EditWin& editor);
  ~EditDocs() override;

  // Installs the editor hooks (gOpenDocs, gCloseDocs, gDoSave, gFindWinFactory).
  static void install();
  // The document operations of an editor (made by its opening), or nullptr.
  static EditDocs* of(EditWin& editor);

  // ---- Sending
  void SendBB_Action(int button);
  // Sends the next chunk and gives its bytes; nullopt once all is sent or nothing took it.
  std::optional<QByteArray> SendProgTimer_Action();
  // A Tovrik editor's Send: connects when needed, then sends the code image.
  void SendTov();
  bool sending() const { return mSending; }
  // Ends a running send and its pauses at once (the editor closes).
  void stop();
  // The send buffer: board bytes not sent yet.
  const QByteArray& mData() const { return mBuffer; }

  // ---- Import
  void ImportBB_Action();

  // ---- Save forms
  void SaveTypePU_Open();
  void SaveTypePU_Change();
  EditorHooks::SaveOutcome DoSave();
  EditorHooks::SaveOutcome DoSaveAs();

  // ---- Memory stack
  qint64 MakeStackMemPopup(const QString& request);
  void StackPM_Open();
  void StackPM_Change();

  // ---- Printing; true (the command is handled), also when cancelled.
  bool _FilePrint_Action();

private:
  void after(int ms, std::function<void()> step);
  // The send buttons on (idle) or off (a send runs).
  void enableSends(bool on);
  // The send of text (button 0: the whole program) as one sequence of the send queue.
  void sendSequence(kw::TermSendPort* term, int button, const QString& text);
  void beginSend(const QString& text);
  // The text editable again and the progress bar hidden.
  void showSendEnded();
  // The send is over: the buttons on again.
  void endSend();
  // DoSave; a chosen path (Save As) is written as the document's file without another question.
  EditorHooks::SaveOutcome save(const QString& chosenFile);
  // The save dialog in the data folder with the suggested name and the file type's filter.
  std::optional<QString> askFile(const QString& suggested, const QString& typeName);
  void selectStackRow(qint64 row);
  void loadSlot(qint64 slot);
  void emptyEditor();
  bool rewriteStack(const QByteArray& bytes);

  EditWin& mEw;
  QByteArray mBuffer;
  qint64 mSent = 0, mTotal = 0;
  bool mSending = false;
  quint64 mRun = 0;  // a pause or tick of an older run finds this changed and does nothing
};
