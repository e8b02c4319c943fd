#include "terminal/TermListing.h"

#include "platform/WireText.h"

#include <algorithm>

namespace TermListing {

namespace {

const QString kOkLine = QStringLiteral("\nOK\n");
const QString kListLine = QStringLiteral("\nLIST\n");
const QString kFileError = QStringLiteral("File error\n");

// The part of text after the last occurrence of marker, from the marker's closing line feed on
// (so an answer line right after it still starts a line); all of it when there is none.
// *found tells which.
QStringView after(const QString& text, const QString& marker, bool* found = nullptr) {
  const qsizetype at = text.lastIndexOf(marker);
  if (found) *found = at >= 0;
  return at < 0 ? QStringView(text) : QStringView(text).mid(at + marker.size() - 1);
}

}  // namespace

LoadAnswer loadAnswer(const QString& view, const QString& loadCommand) {
  const QString text = kw::withoutControlPairs(view);
  const QStringView part = after(text, loadCommand + QLatin1Char('\n'));
  if (part.contains(kOkLine)) return LoadAnswer::Loaded;
  if (part.contains(kFileError)) return LoadAnswer::FileError;
  return LoadAnswer::Waiting;
}

bool listing(const QString& view, QString* out) {
  const QString text = kw::withoutControlPairs(view);
  bool found = false;
  const QStringView part = after(text, kListLine, &found);
  const qsizetype end = part.indexOf(kOkLine);
  if (end < 0) return false;
  // Behind the marker the part starts with its line feed, which is no part of the listing.
  QString result = found ? part.mid(1, std::max<qsizetype>(0, end - 1)).toString() : part.left(end).toString();
  result = kw::withLineEnds(result, QStringLiteral("\n"));
  result.replace(QString(QLatin1Char('\n')) + QChar(0xFEFF), QStringLiteral("\n"));
  if (out) *out = result;
  return true;
}

QByteArray fennickPrintout(const QByteArray& viewBytes, const QByteArray& command) {
  const qsizetype at = command.isEmpty() ? -1 : viewBytes.lastIndexOf(command);
  QByteArray part = at < 0 ? viewBytes : viewBytes.mid(at + command.size());
  const qsizetype prompt = part.indexOf("lash>");
  if (prompt >= 0) part.remove(prompt, 5);
  return part;
}

}  // namespace TermListing
