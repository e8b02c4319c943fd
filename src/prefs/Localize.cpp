// The named UI texts and the lookup of their translations in the application's resources.
#include "prefs/Localize.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace Localize {

namespace {

// Translation tables, loaded once per resource name; an absent resource is remembered as empty.
const QJsonObject& table(const QString& resourceLanguage) {
  static QHash<QString, QJsonObject> loaded;
  auto it = loaded.find(resourceLanguage);
  if (it == loaded.end()) {
    QJsonObject object;
    QFile file(QStringLiteral(":/localize/") + resourceLanguage + QStringLiteral(".json"));
    if (file.open(QIODevice::ReadOnly)) object = QJsonDocument::fromJson(file.readAll()).object();
    it = loaded.insert(resourceLanguage, object);
  }
  return *it;
}

// "pt_BR" or "pt-BR" is looked for as itself, then as "pt".
QStringList candidates(const QString& language) {
  QString name = language.isEmpty() ? QLocale::system().name() : language;
  name.replace(QLatin1Char('-'), QLatin1Char('_'));
  QStringList names{name};
  const qsizetype cut = name.indexOf(QLatin1Char('_'));
  if (cut > 0) names << name.left(cut);
  return names;
}

}  // namespace

QString lookup(const QString& key, const QString& defaultText, const QString& language) {
  for (const QString& name : candidates(language)) {
    const QJsonValue value = table(name).value(key);
    if (value.isString()) return value.toString();
  }
  return defaultText;
}

#define KW_LOCALIZE_DEFINE(name, english)                                                   \
  QString name(const QString& language) {                                                   \
    return lookup(QStringLiteral("Localize." #name), QString::fromUtf8(english), language); \
  }
KW_LOCALIZE_ENTRIES(KW_LOCALIZE_DEFINE)
#undef KW_LOCALIZE_DEFINE

}  // namespace Localize
