// Picture accessors: one cache slot each, loaded on demand from the compiled-in resources.
#include "platform/Pictures.h"

#include <QPixmap>

// Outside any namespace, as the resource initialiser requires; referencing it also keeps the
// compiled resources in every program that links this library.
static void initPictureResources() {
  Q_INIT_RESOURCE(pictures);
}

namespace kw {

namespace {

QImage cached(QImage& slot, const char* resourceName) {
  if (slot.isNull()) slot = pictures::load(QString::fromUtf8(resourceName));
  return slot;
}

}  // namespace

namespace pictures {

QImage load(const QString& resourceName) {
  static const bool ready = (initPictureResources(), true);
  (void)ready;
  return QImage(QStringLiteral(":/pictures/") + resourceName);
}

QIcon icon(const QImage& image) {
  if (image.isNull()) return QIcon();
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace pictures

#define KW_PICTURE_DEFINE(accessor, resource) \
  QImage accessor() {                         \
    static QImage slot;                       \
    return cached(slot, resource);            \
  }
KW_PICTURES(KW_PICTURE_DEFINE)
#undef KW_PICTURE_DEFINE

}  // namespace kw
