// The converter window's document without the window: the source as last opened or saved, the
// encoding its file is written in, and the source the BASIC loader was made from. The window asks
// it whether a sample, a close or a quit must ask first, and whether the BASIC area may be saved
// as the loader of the source; the texts of those questions and refusals are here too.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "formats/SourceText.h"

namespace handasm {

class ConverterDoc {
public:
  // A new window's document: its text is the sample it opens with, nothing the user wrote.
  explicit ConverterDoc(const QString& initialText) : mFileText(initialText), mSaved(initialText) {}

  // The source as read from a file: fileText the file's whole text (sourcetext::decode), shown
  // the source area's text once it holds the file's text (sourcetext::shownText, and whatever
  // the area folds), against which edits are told.
  void sourceLoaded(const QString& fileText, sourcetext::Encoding encoding, const QString& shown);
  // What a save of current writes: the bytes the file was read with when current is the text as
  // read or last saved; else current in the file's encoding, line ends and mark. Nothing when the
  // encoding has no form for a character of current.
  std::optional<QByteArray> sourceBytes(const QString& current) const;
  // current was written as sourceBytes gave it.
  void sourceSaved(const QString& current);
  // A sample took the source's place: a new untitled source, written as UTF-8 when saved.
  void sampleTaken(const QString& text);

  // The user changed the source since it was opened, saved or set to a sample; current is the
  // area's text in the form shown was given in.
  bool sourceEdited(const QString& current) const { return current != mSaved; }
  // Whether a sample may take the place of current only after a question: the user's edits, or a
  // file's text, which a sample would part from its file.
  bool sampleAsks(const QString& current, bool hasFile) const { return hasFile || sourceEdited(current); }

  sourcetext::Encoding encoding() const { return mEncoding; }

  // A conversion of source ended: with a loader in the BASIC area (made) or without one (a
  // refused or failed conversion).
  void converted(const QString& source, bool made);
  // Why the BASIC area is not the loader of current, the source being saved with it; empty when
  // it is.
  QString basicRefusal(const QString& current) const;

private:
  QString fileTextOf(const QString& current) const;

  QString mFileText;  // the file's text as read or written
  QString mSaved;     // the same as the area shows it
  sourcetext::Encoding mEncoding = sourcetext::Encoding::Utf8;
  sourcetext::Form mForm;
  bool mConverted = false;
  bool mMade = false;
  QString mLoaderSource;
};

// The question before a sample takes the place of the source: caption names the sample, file the
// file the source came from (empty for an untitled source).
QString sampleQuestion(const QString& caption);
QString sampleExplanation(const QString& file, bool edited);
inline constexpr const char* kReplaceCaption = "Replace";

// The refusal of a source save in an encoding that cannot write every character of the source.
QString encodeRefusal(const QString& file, sourcetext::Encoding encoding);

}  // namespace handasm
