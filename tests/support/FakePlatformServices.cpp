// Recording platform services for tests.
#include "support/FakePlatformServices.h"

#include "platform/QtPlatformServices.h"
#include "support/ScreenshotRun.h"

namespace kwtest {

namespace {

// The next queued answer, or the cancel answer when none is queued. GCC 12 wrongly thinks a moved
// std::optional<QString> may be uninitialised here; the build is otherwise free of warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
template <typename T>
T takeFront(std::deque<T>& queue, T cancelled) {
  if (queue.empty()) return cancelled;
  // The answer is moved out first because pop_front() destroys the element it refers to.
  T answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}
#pragma GCC diagnostic pop

}  // namespace

// Fakes may nest, but must go in reverse order of creation, since each one puts back the services
// it found.
FakePlatformServices::FakePlatformServices() : mPrevious(kw::setPlatform(this)) {
  // On a virtual display the pictures are of the display's own screens: windows are placed and
  // sized for those.
  if (!screenshotChildFolder().isEmpty()) screenList = kw::QtPlatformServices().screens();
}

FakePlatformServices::~FakePlatformServices() {
  kw::setPlatform(mPrevious);
}

int FakePlatformServices::count(Call::Kind kind) const {
  int n = 0;
  for (const Call& c : calls)
    if (c.kind == kind) ++n;
  return n;
}

QStringList FakePlatformServices::messages() const {
  QStringList result;
  for (const Call& c : calls)
    if (c.kind == Call::Message || c.kind == Call::Ask) result.append(c.text);
  return result;
}

QList<QUrl> FakePlatformServices::openedUrls() const {
  QList<QUrl> result;
  for (const Call& c : calls)
    if (c.kind == Call::OpenUrl) result.append(QUrl(c.text));
  return result;
}

bool FakePlatformServices::openUrl(const QUrl& url) {
  Call c{Call::OpenUrl, url.toString(), {}, {}, {}, {}};
  calls.append(c);
  // The call is logged whatever the result, so a test of a failing open still finds the URL in
  // openedUrls().
  return openUrlResult;
}

std::optional<QString> FakePlatformServices::saveFile(const kw::SaveDialogSpec& spec) {
  // Going through saveFileChoice() means both kinds of save dialog use the same answer queues and
  // leave one SaveFile entry in the log.
  const auto choice = saveFileChoice(spec);
  if (!choice) return std::nullopt;
  return choice->path;
}

std::optional<kw::SaveChoice> FakePlatformServices::saveFileChoice(const kw::SaveDialogSpec& spec) {
  Call c{Call::SaveFile, spec.title, {}, spec, {}, spec.startFolder};
  calls.append(c);
  const std::optional<QString> path = takeFront(saveAnswers, std::optional<QString>());
  // A cancelled dialog returns before saveFilterAnswers is touched, so a queued filter waits for
  // the next confirmed save.
  if (!path) return std::nullopt;
  // With no selected filter, "Text (*.txt);;All (*)" falls back to "Text (*.txt)", the part before
  // the first separator.
  const QString fallback =
      spec.selectedFilter.isEmpty() ? spec.filter.section(QStringLiteral(";;"), 0, 0) : spec.selectedFilter;
  // The answer is the name as typed: the dialog adds the chosen filter's extension as the real
  // one does.
  const QString filter = takeFront(saveFilterAnswers, fallback);
  return kw::SaveChoice{kw::withFilterSuffix(*path, filter), filter};
}

QStringList FakePlatformServices::openFiles(const kw::OpenDialogSpec& spec) {
  Call c{Call::OpenFiles, spec.title, {}, {}, spec, spec.startFolder};
  calls.append(c);
  return takeFront(openAnswers, QStringList());
}

std::optional<QString> FakePlatformServices::selectFolder(const QString& startFolder, const QString& title) {
  // Both folder calls end in chooseFolder(), so they share folderAnswers and are logged alike as
  // SelectFolder.
  kw::FolderDialogSpec spec;
  spec.startFolder = startFolder;
  spec.title = title;
  return chooseFolder(spec);
}

std::optional<QString> FakePlatformServices::chooseFolder(const kw::FolderDialogSpec& spec) {
  Call c{Call::SelectFolder, spec.title, {}, {}, {}, spec.startFolder};
  // Set apart from the braces because folderSpec comes after icon in Call, and the braces fill
  // only the first six fields.
  c.folderSpec = spec;
  calls.append(c);
  return takeFront(folderAnswers, std::optional<QString>());
}

std::optional<QColor> FakePlatformServices::pickColor(const QColor& initial, const QString& title) {
  Call c{Call::PickColor, title, {}, {}, {}, {}};
  c.initialColor = initial;
  calls.append(c);
  return takeFront(colorAnswers, std::optional<QColor>());
}

bool FakePlatformServices::printDialog(QPrinter& printer, const QString& title) {
  calls.append(Call{Call::Print, title, {}, {}, {}, {}});
  const bool confirmed = takeFront(printAnswers, false);
  // The setup runs before the caller gets its answer, so the printer is ready when painting
  // starts; a cancelled dialog leaves the printer as it was.
  if (confirmed && printSetup) printSetup(printer);
  return confirmed;
}

std::optional<QString> FakePlatformServices::pageSetup(const QString& layout) {
  // Page setups are kept in this list and not in calls, so count() doesn't see them and clear()
  // doesn't empty it.
  pageSetupStarts << layout;
  return takeFront(pageSetupAnswers, std::optional<QString>());
}

void FakePlatformServices::message(const QString& text, kw::MsgIcon icon) {
  Call c{Call::Message, text, {}, {}, {}, {}};
  c.icon = icon;
  calls.append(c);
  // The entry is already in the log here, so the callback can look it up, and messages it causes
  // in turn are logged after it. ask() doesn't run this callback.
  if (whileMessageShows) whileMessageShows();
}

kw::MsgResult FakePlatformServices::ask(const kw::MessageSpec& spec) {
  Call c{Call::Ask, spec.text, spec, {}, {}, {}};
  c.icon = spec.icon;
  calls.append(c);
  // With no queued answer the result is Cancel even if the described box offers no such button, so
  // a test that needs another outcome must queue it first.
  return takeFront(askAnswers, kw::MsgResult::Cancel);
}

void FakePlatformServices::beep() {
  calls.append(Call{Call::Beep, {}, {}, {}, {}, {}});
}

QList<QRect> FakePlatformServices::screens() {
  return screenList;
}

}  // namespace kwtest
