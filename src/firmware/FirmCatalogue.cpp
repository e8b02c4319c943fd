// Reading and extending the ESP firmware catalogue.
#include "firmware/FirmCatalogue.h"

#include "firmware/CommandLine.h"

#include "platform/RegularFile.h"
#include "platform/SafeSave.h"
#include "platform/ShellForm.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace firmware {

namespace {

// A failure inside one file: the file is given up, what it added stays.
struct FileFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A failure the user is told of: the sentence says what and names the file.
struct ToldFailure : FileFailure {
  explicit ToldFailure(QString sentence) : FileFailure("told"), text(std::move(sentence)) {}
  QString text;
};

// The lines of a text, ended by LF, CR or CR LF; a read past the end gives an empty line.
class Lines {
public:
  explicit Lines(const QByteArray& bytes) {
    static const QRegularExpression ends(QStringLiteral("\r\n|\r|\n"));
    mLines = QString::fromUtf8(bytes).split(ends);
    if (!mLines.isEmpty() && mLines.last().isEmpty()) mLines.removeLast();
  }
  bool atEnd() const { return mPos >= mLines.size(); }
  QString next() { return atEnd() ? QString() : mLines[mPos++]; }
  // The number of the line next() gave last, from 1.
  qsizetype number() const { return mPos; }

private:
  QStringList mLines;
  qsizetype mPos = 0;
};

// A description or a flash script, whole. One past the largest size is read at most, so a file
// that is far too large (or a device that never ends) costs no more than that.
// A FIFO or a device in a file's place is never waited on: it is skipped, and named.
QByteArray readWhole(const QString& path) {
  QFile f;
  const kw::RegularOpenResult opened = kw::openRegularFile(path, f);
  if (opened.result == kw::RegularOpen::NotAFile)
    throw ToldFailure(QStringLiteral("%1 was skipped: %2.").arg(path, kw::regularOpenReason(opened)));
  if (!opened.ok()) throw FileFailure("cannot open");
  QByteArray bytes = f.read(FirmCatalogue::kLargestFile + 1);
  if (bytes.size() > FirmCatalogue::kLargestFile)
    throw ToldFailure(QStringLiteral("%1 was skipped: a catalogue file larger than %2 KB is not read.")
                          .arg(path, QString::number(FirmCatalogue::kLargestFile / 1024)));
  return bytes;
}

const QString kKeyMark = QStringLiteral("\": ");

struct KeyLine {
  QString key;
  QString value;  // what follows the key: read with jsonValue
};

KeyLine splitKey(const QString& line) {
  KeyLine k;
  const qsizetype mark = line.indexOf(kKeyMark);
  if (mark < 0) {
    k.key = line.mid(1);
    return k;
  }
  k.key = line.left(mark).mid(1);
  k.value = line.mid(mark + kKeyMark.size());
  return k;
}

bool is(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The text of a JSON string, its escapes undone by the JSON reader; content is what stands
// between its quotes. Content the reader refuses stays as written.
QString jsonDecoded(const QString& content) {
  if (!content.contains(u'\\')) return content;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson("[\"" + content.toUtf8() + "\"]", &error);
  if (error.error != QJsonParseError::NoError || !doc.isArray()) return content;
  return doc.array().at(0).toString();
}

// A command of a description, decoded as jsonDecoded does, around the folder placeholder
// (%PATH and two backslashes as written), which stays as it is.
QString decodedCommand(const QString& content) {
  static const QRegularExpression placeholder(QRegularExpression::escape(kFolderPlaceholder),
                                              QRegularExpression::CaseInsensitiveOption);
  QString out;
  qsizetype from = 0;
  for (QRegularExpressionMatchIterator it = placeholder.globalMatch(content); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += jsonDecoded(content.mid(from, m.capturedStart() - from)) + m.captured();
    from = m.capturedEnd();
  }
  return out + jsonDecoded(content.mid(from));
}

// text without the double quotes that no backslash escapes.
QString withoutBareQuotes(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool escaped = false;
  for (QChar c : text) {
    if (!escaped && c == u'"') continue;
    escaped = !escaped && c == u'\\';
    out += c;
  }
  return out;
}

// A member's value as JSON reads it: a string without its quotes and with its escapes undone,
// anything else (a number) up to the comma, bracket, brace or blank that ends it.
QString jsonValue(const QString& text) {
  const QString v = text.trimmed();
  if (v.startsWith(u'"')) {
    for (qsizetype i = 1; i < v.size(); ++i) {
      if (v[i] == u'\\') {
        ++i;
      } else if (v[i] == u'"') {
        return jsonDecoded(v.mid(1, i - 1));
      }
    }
    return jsonDecoded(v.mid(1));  // a string the line leaves open: the rest of the line
  }
  qsizetype end = 0;
  while (end < v.size() && v[end] != u',' && v[end] != u'}' && v[end] != u']' && !v[end].isSpace()) ++end;
  return v.left(end);
}

QString withoutQuotes(QString text) { return text.remove(u'"'); }

// The file items of a folder as the catalogue walks them: visible, sorted by name.
QFileInfoList listing(const QString& folder, QDir::Filters kinds) {
  return QDir(folder).entryInfoList(kinds | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

bool hidden(const QFileInfo& info) { return info.fileName().startsWith(u'.'); }

// The path with links resolved as far as it exists; the part that does not exist yet kept.
QString resolved(const QString& path) {
  QString existing = QDir::cleanPath(path);
  QStringList rest;
  while (!QFileInfo::exists(existing)) {
    const qsizetype slash = existing.lastIndexOf(u'/');
    if (slash <= 0) return QDir::cleanPath(path);
    rest.prepend(existing.mid(slash + 1));
    existing = existing.left(slash);
  }
  QString out = QFileInfo(existing).canonicalFilePath();
  for (const QString& part : rest) out += u'/' + part;
  return QDir::cleanPath(out);
}

// A line of a flash script's command as the shell running the script reads it: its own
// continuation backslash dropped, the script's port variable made the port placeholder (a
// shell would expand it), and the rest read into words.
WordsResult scriptWords(QString line) {
  qsizetype backslashes = 0;
  while (backslashes < line.size() && line[line.size() - 1 - backslashes] == u'\\') ++backslashes;
  if (backslashes % 2) line.chop(1);
  line.replace(QStringLiteral("/dev/${port}"), QStringLiteral("%port"), Qt::CaseInsensitive);
  return shellWords(line);
}

// An image line's words: addresses and file names in turn, each name behind the firmware folder's
// placeholder.
WordsResult imageWords(const QString& line) {
  WordsResult read = scriptWords(line);
  for (qsizetype i = 1; i < read.words.size(); i += 2) read.words[i].prepend(kFolderPlaceholder);
  return read;
}

// What the user is told of a refused command line of file.
QString notRead(const QString& file, const LineRefusal& refusal) {
  return QStringLiteral("%1, line %2, was not read: it holds %3. Its entry is listed without commands. The line: %4")
      .arg(file, QString::number(refusal.line), refusal.why, refusal.text);
}

// The speeds a script's command is written for stand for the one chosen.
void chosenSpeed(QStringList& words) {
  for (qsizetype i = 0; i + 1 < words.size(); ++i) {
    if (words[i].compare(QStringLiteral("--baud"), Qt::CaseInsensitive) != 0) continue;
    const QString& speed = words[i + 1];
    if (speed == QStringLiteral("921600") || speed == QStringLiteral("750000") || speed == QStringLiteral("1500000"))
      words[i + 1] = QStringLiteral("%baud");
  }
}

const char* const kScriptHeader[] = {
    "#!/bin/bash",
    "",
    "machine=\"\"",
    "port=\"\"",
    "",
    "unameOut=\"$(uname -s)\"",
    "case \"${unameOut}\" in",
    "    Linux*)     machine=Linux;;",
    "    Darwin*)    machine=MacOS;;",
    "    CYGWIN*)    machine=Win;;",
    "    MINGW*)     machine=Win;;",
    "    *)          machine=UNKNOWN",
    "esac",
    "",
    "# echo ${machine}",
    "",
    "if [ \"${machine}\" == \"Linux\" ]; then",
    "    echo \"linux\"",
    "    port=\"ttyUSB0\"",
    "fi",
    "",
    "if [ \"${machine}\" == \"MacOS\" ]; then",
    "    echo \"MacOS\"",
    "    port=\"tty.SLAB_USBtoUART\"",
    "fi",
    "",
    "esptool.py --chip esp32 --port /dev/${port} --baud 921600 --before default_reset --after no_reset write_flash -z \\",
    "--flash_mode dio --flash_freq 80m --flash_size detect ",
};

}  // namespace

QString folderOfPath(const QString& path) {
  static const QRegularExpression separators(QStringLiteral("\\\\+"));
  return QString(path).replace(separators, QStringLiteral("/"));
}

// ---- Folders and files -------------------------------------------------------------------------

bool FirmCatalogue::LoadFirmJson(const QString& toolApp) {
  mFirm.clear();
  const QString base = toolApp.isEmpty() ? appDir : QFileInfo(QFileInfo(toolApp).absolutePath()).absolutePath();
  if (base.isEmpty()) return false;
  const QString folder = base + QStringLiteral("/firmwares");
  if (!QFileInfo(folder).isDir()) return false;
  mFirmFolderX = folder;
  LoadFirmJsonFolder(folder, false);
  return true;
}

void FirmCatalogue::LoadFirmJsonFolder(const QString& folder, bool dropped) {
  const bool top = mWalked.isEmpty();
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  if (canonical.isEmpty() || mWalked.contains(canonical)) return;
  mWalked << canonical;
  for (const QFileInfo& item : listing(folder, QDir::AllEntries | QDir::System)) {
    if (hidden(item) || !item.exists()) continue;
    if (item.isDir()) {
      LoadFirmJsonFolder(item.absoluteFilePath(), false);
    } else {
      LoadFirmJsonFile(item.absoluteFilePath(), dropped);
    }
  }
  if (top) mWalked.clear();
}

void FirmCatalogue::LoadFirmJsonFile(const QString& file, bool dropped) {
  const QFileInfo info(file);
  if (file.isEmpty() || !info.exists() || info.isDir() || hidden(info)) return;
  const QString name = info.fileName();
  try {
    if (name.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive) ||
        name.endsWith(QStringLiteral(".m5bj"), Qt::CaseInsensitive)) {
      const QString text = QString::fromUtf8(readWhole(file));
      if (text.isEmpty()) return;
      switch (CheckJsonType(text)) {
        case 0: LoadFirmJsonType0(file); break;
        case 1: LoadFirmJsonType1(file); break;
        default: break;
      }
    } else if (dropped && name.endsWith(QStringLiteral(".bin"), Qt::CaseInsensitive)) {
      importImage(file);
    }
  } catch (const ToldFailure& failure) {
    mProblems << failure.text;
  } catch (const FileFailure&) {
    // The file is given up; the entries it added stay.
  }
}

int FirmCatalogue::CheckJsonType(const QString& text) {
  auto has = [&text](const char* key) {
    return text.contains(QStringLiteral("\"%1\": ").arg(QLatin1String(key)), Qt::CaseInsensitive);
  };
  if (has("commands")) return 0;
  if (has("description") && has("repository") && has("firmware_category")) return 1;
  return -1;
}

void FirmCatalogue::appendSeparatorIfNeeded() {
  if (mFirm.size() - 1 > 0) {
    auto separator = std::make_shared<FirmClass>();
    separator->mName = QStringLiteral("-");
    mFirm << separator;
  }
}

bool FirmCatalogue::insideFolder(const QString& folder, const QString& relPath) {
  const QString rel = folderOfPath(relPath);
  if (QDir::isAbsolutePath(rel)) return false;
  const QString base = resolved(folder);
  const QString target = resolved(folder + u'/' + rel);
  return target == base || target.startsWith(base + u'/');
}

// ---- First layout ------------------------------------------------------------------------------

void FirmCatalogue::LoadFirmJsonType0(const QString& file) {
  Lines lines(readWhole(file));
  const QString folder = QFileInfo(file).absolutePath();
  appendSeparatorIfNeeded();
  // Key and closing lines before the file's first "{" have no record to go to: they are ignored.
  FirmRef current;
  do {
    const QString line = lines.next().trimmed();
    if (line == QStringLiteral("[") || line == QStringLiteral("]")) continue;
    if (line == QStringLiteral("{")) {
      current = std::make_shared<FirmClass>();
      continue;
    }
    if (line == QStringLiteral("},") || line == QStringLiteral("}")) {
      if (!current) continue;
      current->mFirmFolder = folder;
      if (insideFolder(folder, current->mPath)) mFirm << current;
      continue;
    }
    const KeyLine k = splitKey(line);
    if (!current) continue;
    if (is(k.key, "name")) {
      current->mName = jsonValue(k.value);
    } else if (is(k.key, "version")) {
      current->mVersion = jsonValue(k.value);
    } else if (is(k.key, "path")) {
      current->mPath = jsonValue(k.value);
    } else if (is(k.key, "commands")) {
      QString gathered;
      // Where each line of the list begins in gathered, and the line, to name a refused one.
      struct ItemLine {
        qsizetype at;
        qsizetype number;
        QString text;
      };
      QList<ItemLine> items;
      bool closed = false;
      while (true) {
        const QString item = lines.next().trimmed();
        if (!gathered.endsWith(u',') && !gathered.endsWith(u' ')) gathered += u' ';
        if (item == QStringLiteral("]")) {
          closed = true;
          break;
        }
        if (lines.atEnd() && item.isEmpty()) break;
        items << ItemLine{gathered.size(), lines.number(), item};
        gathered += item;
      }
      // A list the file leaves open gives no commands: the file ends inside it.
      if (!closed) continue;
      const QString separator = QStringLiteral("\",\"");
      QList<QStringList> commands;
      qsizetype at = 0;
      for (QString piece : gathered.split(separator)) {
        const qsizetype pieceAt = std::exchange(at, at + piece.size() + separator.size());
        piece.replace(QStringLiteral("\\\"%PATH\\\""), QStringLiteral("%PATH"), Qt::CaseInsensitive);
        const WordsResult read = shellWords(decodedCommand(withoutBareQuotes(piece)), kFolderPlaceholder);
        if (read.ok()) {
          commands << read.words;
          continue;
        }
        // The list's line the command begins on (its first when it begins before them all).
        ItemLine where = items.value(0);
        for (const ItemLine& candidate : items)
          if (candidate.at <= pieceAt) where = candidate;
        mProblems << notRead(file, LineRefusal{where.number, where.text, read.error});
        commands.clear();
        break;
      }
      current->mCommand << commands;
    }
  } while (!lines.atEnd());
}

// ---- Second layout -----------------------------------------------------------------------------

void FirmCatalogue::LoadFirmJsonType1(const QString& file) {
  Lines lines(readWhole(file));
  const QString folder = QFileInfo(file).absolutePath();
  appendSeparatorIfNeeded();
  const qsizetype first = mFirm.size();
  QString name, description, keywords, author, repository, version, framework;
  FirmRef open;
  lines.next();  // the first line is never content
  do {
    const QString line = lines.next().trimmed();
    const KeyLine k = splitKey(line);
    if (line == QStringLiteral("[") || line == QStringLiteral("]")) continue;
    if (line == QStringLiteral("{") || line.compare(QStringLiteral("\"firmware_category\": {"), Qt::CaseInsensitive) == 0) {
      open = std::make_shared<FirmClass>();
      open->mType = 1;
      open->mName = name;
      open->mDescription = description;
      open->mKeywords = keywords;
      open->mAuthor = author;
      open->mRepository = repository;
      open->mVersion = version;
      open->mFramework = framework;
      if (line == QStringLiteral("{")) open->mName += u' ' + withoutQuotes(splitKey(lines.next().trimmed()).key);
      continue;
    }
    if (line == QStringLiteral("},") || line == QStringLiteral("}")) {
      if (open) {
        open->mFirmFolder = folder;
        if (!open->mOutside) mFirm << open;
        open.reset();
      }
      continue;
    }
    auto carry = [&](QString& carried, QString FirmClass::*field, const QString& value) {
      carried = value;
      if (open) (*open).*field = value;
    };
    if (is(k.key, "name")) {
      carry(name, &FirmClass::mName, jsonValue(k.value));
    } else if (is(k.key, "description")) {
      carry(description, &FirmClass::mDescription, jsonValue(k.value));
    } else if (is(k.key, "keywords")) {
      carry(keywords, &FirmClass::mKeywords, jsonValue(k.value));
    } else if (is(k.key, "author")) {
      carry(author, &FirmClass::mAuthor, jsonValue(k.value));
    } else if (is(k.key, "repository")) {
      carry(repository, &FirmClass::mRepository, jsonValue(k.value));
    } else if (is(k.key, "version")) {
      carry(version, &FirmClass::mVersion, jsonValue(k.value));
    } else if (is(k.key, "framework")) {
      carry(framework, &FirmClass::mFramework, jsonValue(k.value));
    } else if (is(k.key, "path")) {
      if (open) {
        open->mPath = jsonValue(k.value);
        try {
          LoadFlashCmd(*open, folder);
        } catch (const ToldFailure& failure) {
          mProblems << failure.text;  // the record stays, without the commands of that script
        }
      }
    } else if (is(k.key, "default_baud")) {
      if (open) open->mBaud = jsonValue(k.value);
    } else if (is(k.key, "device")) {
      const QString device = lines.next().trimmed();
      if (open) open->mDevice = jsonValue(device);
      lines.next();
    }
  } while (!lines.atEnd());
  for (qsizetype i = first; i < mFirm.size(); ++i) {
    if (mFirm[i]->mVersion.isEmpty()) mFirm[i]->mVersion = version;
    if (mFirm[i]->mFramework.isEmpty()) mFirm[i]->mFramework = framework;
  }
}

// ---- Flash scripts -----------------------------------------------------------------------------

void FirmCatalogue::LoadFlashCmd(FirmClass& record, const QString& folder) {
  if (!insideFolder(folder, record.mPath)) {
    record.mOutside = true;
    return;
  }
  const QString firmFolder = QDir::cleanPath(folder + u'/' + folderOfPath(record.mPath));
  if (!QFileInfo(firmFolder).isDir()) return;
  const QString script = firmFolder + QStringLiteral("/flash.sh");
  QByteArray text;
  if (QFileInfo::exists(script)) {
    text = readWhole(script);
  } else {
    const std::optional<QByteArray> made = MakeFlashShell(firmFolder);
    if (!made) return;
    text = *made;
  }
  const ScriptCommands read = flashCommands(text);
  if (read.refused) throw ToldFailure(notRead(script, *read.refused));
  record.mCommand << read.commands;
}

ScriptCommands FirmCatalogue::flashCommands(const QByteArray& script) {
  ScriptCommands result;
  Lines lines(script);
  const QString start = QStringLiteral("esptool.py --chip esp32 ");
  // The words of the line just read; none, and the script refused, when a shell would read it
  // otherwise.
  auto wordsOf = [&](const QString& line, const WordsResult& read) {
    if (!read.ok() && !result.refused) result.refused = LineRefusal{lines.number(), line, read.error};
    return read.words;
  };
  do {
    const QString line = lines.next().trimmed();
    if (!line.startsWith(start, Qt::CaseInsensitive)) continue;
    QStringList command = wordsOf(line, scriptWords(line)).mid(1);  // the program's name goes
    while (true) {
      const QString more = lines.next().trimmed();
      if (QString(more).remove(u'\\').isEmpty()) break;
      command << wordsOf(more, more.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? imageWords(more)
                                                                                        : scriptWords(more));
    }
    chosenSpeed(command);
    result.commands << command;
  } while (!lines.atEnd() && !result.refused);
  if (result.refused) result.commands.clear();
  return result;
}

std::optional<QByteArray> FirmCatalogue::MakeFlashShell(const QString& folder) {
  QString body;
  for (const QFileInfo& item : listing(folder, QDir::Files | QDir::System)) {
    if (hidden(item)) continue;
    const QString name = item.fileName();
    const qsizetype at = name.indexOf(QStringLiteral("_0x"));
    if (at < 0) continue;
    if (name.contains(u'\n') || name.contains(u'\r'))
      throw ToldFailure(QStringLiteral("No flash script can be made for %1: the name of the image %2 holds a line end. "
                                       "Its entry is listed without commands.")
                            .arg(folder, name));
    QString address = name.mid(at + 3);
    if (const qsizetype dot = address.indexOf(u'.'); dot >= 0) address.truncate(dot);
    // Each in the shell form the catalogue's other commands are written in, so that what the
    // script is read back as is the name: a blank, a quote or a leading # stays in it.
    body += QStringLiteral(" \\\n") + kw::shellForm(QStringLiteral("0x") + address) + u' ' + kw::shellForm(name);
  }
  if (body.isEmpty()) return std::nullopt;
  QStringList header;
  for (const char* line : kScriptHeader) header << QString::fromUtf8(line);
  QString text = header.join(u'\n') + body + QStringLiteral("\n\n");
  text.replace(u'\n', QStringLiteral("\r\n"));
  return text.toUtf8();
}

// ---- Import of a dropped image -----------------------------------------------------------------

namespace {

// What the user is told of an image that was not imported; copyMade: whether an earlier import
// may have left a copy of it.
QString notImported(const QString& image, const QString& reason, bool copyMade = true) {
  return QStringLiteral("%1 was not imported: %2.%3")
      .arg(image, reason, copyMade ? QStringLiteral(" Any earlier copy is kept.") : QString());
}

// Copies from over to, replacing to only once the copy is whole: a copy that fails (a full disk)
// leaves an earlier file as it was. image is the dropped file the copy is made for.
void copyReplacing(const QString& from, const QString& to, const QString& image) {
  if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath()) return;
  QFile in;
  if (const kw::RegularOpenResult opened = kw::openRegularFile(from, in); !opened.ok())
    throw ToldFailure(notImported(image, from + QStringLiteral(": ") + kw::regularOpenReason(opened)));
  QSaveFile out(to);
  if (!out.open(QIODevice::WriteOnly)) throw ToldFailure(notImported(image, to + QStringLiteral(": ") + out.errorString()));
  for (;;) {
    const QByteArray chunk = in.read(1 << 16);
    if (chunk.isEmpty()) break;
    if (out.write(chunk) != chunk.size()) break;
  }
  if (in.error() != QFileDevice::NoError)
    throw ToldFailure(notImported(image, from + QStringLiteral(": ") + in.errorString()));
  // Nothing replaces to unless every byte went in; a failed save leaves no file of its own.
  if (out.error() != QFileDevice::NoError || !out.commit())
    throw ToldFailure(notImported(image, to + QStringLiteral(": ") + out.errorString()));
}

}  // namespace

QByteArray FirmCatalogue::imageDescription(const QString& base, const QString& version, const QString& fileName) {
  QString text = QStringLiteral(
      "[\n"
      "    {\n"
      "        \"name\": \"<--ReplaceName-->\",\n"
      "        \"version\": \"<--ReplaceVersion-->\",\n"
      "        \"path\": \"<--ReplacePath-->\",\n"
      "        \"commands\": [\n"
      "\t\t\t\"--chip %chip --port %port --baud %baud --before default_reset --after hard_reset write_flash -z "
      "--flash_mode dio --flash_freq 80m --flash_size detect 0xe000 %PATH\\\\boot_app0.bin 0x1000 "
      "%PATH\\\\bootloader_qio_80m.bin 0x10000 %PATH\\\\<--ReplaceFileName--> 0x8000 %PATH\\\\partitions.bin\"\n"
      "        ]\n"
      "    }\n"
      "]\n");
  text.replace(QStringLiteral("<--ReplaceName-->"), base + u' ' + version);
  auto first = [&text](const QString& mark, const QString& by) {
    const qsizetype at = text.indexOf(mark);
    if (at >= 0) text.replace(at, mark.size(), by);
  };
  first(QStringLiteral("<--ReplaceVersion-->"), version);
  first(QStringLiteral("<--ReplacePath-->"), base);
  // The command is read back into words as a shell reads them, from a JSON string: the name is
  // one word however it is spelt.
  first(QStringLiteral("<--ReplaceFileName-->"), kw::shellForm(fileName).replace(u'\\', QStringLiteral("\\\\")));
  return text.toUtf8();
}

void FirmCatalogue::importImage(const QString& file) {
  if (mFirmFolderX.isEmpty() || !QFileInfo(mFirmFolderX).isDir()) throw FileFailure("no catalogue folder");
  const QFileInfo info(file);
  // Only a file is imported: nothing is made for a FIFO or a device dropped under an image's name.
  if (!info.isFile())
    throw ToldFailure(notImported(file, kw::regularOpenReason({kw::RegularOpen::NotAFile, {}}), false));
  const QString fileName = info.fileName();
  const QString base = fileName.left(fileName.size() - 4);
  // The names go into the description unescaped and name a folder: nothing that leaves the
  // catalogue folder or breaks the description's lines or quoting is taken.
  if (base.isEmpty() || base == QStringLiteral(".") || base == QStringLiteral(".."))
    throw ToldFailure(notImported(file, QStringLiteral("its name less \".bin\" cannot name a folder"), false));
  const bool unwritable = std::any_of(fileName.begin(), fileName.end(), [](QChar c) {
    return c == u'"' || c == u'\\' || c.category() == QChar::Other_Control;
  });
  if (unwritable)
    throw ToldFailure(notImported(
        file, QStringLiteral("its name holds a double quote, a backslash or a control character, which a catalogue "
                             "description cannot hold"),
        false));
  const QString target = mFirmFolderX + u'/' + base;
  if (!QDir().mkpath(target)) throw FileFailure("cannot make the folder");
  const QString tools = appDir + QStringLiteral("/tools/bin");
  if (!appDir.isEmpty() && QFileInfo(tools).isDir()) {
    for (const QFileInfo& item : listing(tools, QDir::Files)) {
      if (hidden(item) || !item.fileName().endsWith(QStringLiteral(".bin"), Qt::CaseInsensitive)) continue;
      copyReplacing(item.absoluteFilePath(), target + u'/' + item.fileName(), file);
    }
  }
  copyReplacing(file, target + u'/' + fileName, file);
  const QDateTime when = info.lastModified();
  const QString version = QStringLiteral("Ver") + when.toString(QStringLiteral("yyMMdd_HHmmss"));
  const QString description = mFirmFolderX + u'/' + base + QStringLiteral(".json");
  if (QString error; !kw::saveWholeFile(description, imageDescription(base, version, fileName), &error))
    throw ToldFailure(notImported(file, error));
  LoadFirmJsonFile(description, true);
}

}  // namespace firmware
