// User link names and addresses.
#include "platform/UserLinks.h"

#include "platform/PlatformServices.h"

#include <QUrl>

namespace kw {

QString literalCaption(const QString& text) {
  QString caption = text;
  // Not idempotent: "A&B" gives "A&&B", and a second pass gives "A&&&&B", so pass only raw text.
  caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return caption;
}

bool openUserLink(const QString& address) {
  const QString typed = address.trimmed();
  if (typed.isEmpty()) return false;
  const QUrl url = QUrl::fromUserInput(typed);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                        scheme == QLatin1String("mailto"))) {
    platform().openUrl(url);
    return true;
  }
  platform().message(QStringLiteral("This link cannot be opened; only web and mail addresses can:\n") + typed,
                     MsgIcon::Caution);
  return false;
}

}  // namespace kw
