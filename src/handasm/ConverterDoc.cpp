/*
 * Tells edits by comparing the area's text with the text it showed at the last open, save or
 * sample, and gives back the file's own text when the two match. sourceLoaded, sourceSaved and
 * sampleTaken move that baseline. converted keeps the source of the last conversion, which
 * basicRefusal holds against the text now in the area. The free functions word the window's
 * questions and refusals.
 */
#include "handasm/ConverterDoc.h"

namespace handasm {

void ConverterDoc::sourceLoaded(const QString& fileText, sourcetext::Encoding encoding, const QString& shown) {
  mFileText = fileText;
  mSaved = shown;
  mEncoding = encoding;
  mForm = sourcetext::formOf(fileText);
}

QString ConverterDoc::fileTextOf(const QString& current) const {
  // The area folds line ends (and may fold more): an unedited text is the file's own.
  return current == mSaved ? mFileText : sourcetext::fileText(current, mForm);
}

std::optional<QByteArray> ConverterDoc::sourceBytes(const QString& current) const {
  return sourcetext::encode(fileTextOf(current), mEncoding);
}

void ConverterDoc::sourceSaved(const QString& current) {
  // Must come before mSaved changes: fileTextOf compares current with the old baseline, and would
  // otherwise take an edited text for the unedited one and keep the old file text.
  mFileText = fileTextOf(current);
  mSaved = current;
}

void ConverterDoc::sampleTaken(const QString& text) {
  mFileText = mSaved = text;
  mEncoding = sourcetext::Encoding::Utf8;
  // Without this the line ends and mark of an earlier file would shape the sample when it is
  // saved.
  mForm = {};
}

void ConverterDoc::converted(const QString& source, bool made) {
  mConverted = true;
  mMade = made;
  mLoaderSource = source;
}

QString ConverterDoc::basicRefusal(const QString& current) const {
  const QString head = QStringLiteral("The BASIC loader is not saved: ");
  if (!mConverted) return head + QStringLiteral("no loader has been made yet. Press Convert first.");
  if (!mMade)
    return head + QStringLiteral("the last Convert made no loader (the report says why). Mend the source or the "
                                 "options and press Convert again.");
  // The texts themselves are compared, so an edit that is undone makes the loader valid again.
  if (current != mLoaderSource)
    return head + QStringLiteral("the source has changed since the last Convert, so the BASIC area is not its "
                                 "loader. Press Convert again.");
  return {};
}

QString sampleQuestion(const QString& caption) {
  return QStringLiteral("Replace the source with the sample \"%1\"?").arg(caption);
}

QString sampleExplanation(const QString& file, bool edited) {
  QString out = QStringLiteral("The sample becomes a new untitled source");
  if (!file.isEmpty()) out += QStringLiteral("; \"%1\" stays as it is on disk").arg(file);
  out += QStringLiteral(".");
  if (edited) out += QStringLiteral(" Undo brings back the text you replace.");
  return out;
}

QString encodeRefusal(const QString& file, sourcetext::Encoding encoding) {
  return QStringLiteral("\"%1\" is not saved: it is %2 text, and the source holds characters %2 cannot write. "
                        "Remove them and save again.")
      .arg(file, sourcetext::encodingName(encoding));
}

}  // namespace handasm
