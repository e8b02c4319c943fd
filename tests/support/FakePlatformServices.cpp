// Recording platform services for tests.
#include "support/FakePlatformServices.h"

namespace kwtest {

FakePlatformServices::FakePlatformServices() : mPrevious(kw::setPlatform(this)) {}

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
  return openUrlResult;
}

std::optional<QString> FakePlatformServices::saveFile(const kw::SaveDialogSpec& spec) {
  Call c{Call::SaveFile, spec.title, {}, spec, {}, spec.startFolder};
  calls.append(c);
  if (saveAnswers.empty()) return std::nullopt;
  auto answer = saveAnswers.front();
  saveAnswers.pop_front();
  return answer;
}

QStringList FakePlatformServices::openFiles(const kw::OpenDialogSpec& spec) {
  Call c{Call::OpenFiles, spec.title, {}, {}, spec, spec.startFolder};
  calls.append(c);
  if (openAnswers.empty()) return {};
  QStringList answer = openAnswers.front();
  openAnswers.pop_front();
  return answer;
}

std::optional<QString> FakePlatformServices::selectFolder(const QString& startFolder, const QString& title) {
  Call c{Call::SelectFolder, title, {}, {}, {}, startFolder};
  calls.append(c);
  if (folderAnswers.empty()) return std::nullopt;
  auto answer = folderAnswers.front();
  folderAnswers.pop_front();
  return answer;
}

void FakePlatformServices::message(const QString& text, kw::MsgIcon icon) {
  Call c{Call::Message, text, {}, {}, {}, {}};
  c.icon = icon;
  calls.append(c);
}

kw::MsgResult FakePlatformServices::ask(const kw::MessageSpec& spec) {
  Call c{Call::Ask, spec.text, spec, {}, {}, {}};
  c.icon = spec.icon;
  calls.append(c);
  if (askAnswers.empty()) return kw::MsgResult::Cancel;
  kw::MsgResult answer = askAnswers.front();
  askAnswers.pop_front();
  return answer;
}

void FakePlatformServices::beep() {
  calls.append(Call{Call::Beep, {}, {}, {}, {}, {}});
}

QList<QRect> FakePlatformServices::screens() {
  return screenList;
}

}  // namespace kwtest
