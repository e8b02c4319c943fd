// Shell form of paths and the reading of command fields into argument lists.
#include "firmware/CommandLine.h"

namespace firmware {

namespace {

bool blank(QChar c) { return c == u' ' || c == u'\t'; }

QString refusal(QChar c) {
  if (c == u'`') return QStringLiteral("a backtick, which a shell would run as a command");
  if (c == u'$') return QStringLiteral("$, which a shell would expand");
  if (c == u'~') return QStringLiteral("a word starting with ~, which a shell would expand");
  return QStringLiteral("%1 outside quotes, which a shell would read as an operator").arg(c);
}

}  // namespace

QString toolWord(const QString& tool) { return tool.isEmpty() ? QString() : kw::shellForm(tool); }

QString joinShellForm(const QStringList& words) {
  QStringList out;
  out.reserve(words.size());
  for (const QString& w : words) out << kw::shellForm(w);
  return out.join(u' ');
}

// Reads the field once from left to right: endWord closes a word, endRun closes a command. For
// example, a "" b;c gives a with the arguments "" and b, then c with none, and separated is set. A
// refusal returns at once and leaves the runs read before it in the result, so check ok() before
// using them.
SplitResult splitCommandLine(const QString& field, const QString& kept) {
  SplitResult result;
  QStringList words;
  QString word;
  bool inWord = false;  // a word has begun (also an empty quoted one)
  auto endWord = [&] {
    if (inWord) words << word;
    word.clear();
    inWord = false;
  };
  auto endRun = [&] {
    endWord();
    if (!words.isEmpty()) {
      CommandRun run;
      run.program = words.takeFirst();
      run.arguments = words;
      result.runs << run;
    }
    words.clear();
  };
  const qsizetype n = field.size();
  // The length of kept when it stands at i, else 0.
  auto keptAt = [&](qsizetype i) {
    return !kept.isEmpty() && QStringView(field).mid(i).startsWith(kept, Qt::CaseInsensitive) ? kept.size() : 0;
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = field[i];
    // Tested before the rules for single characters, so a backslash within kept is not taken as an
    // escape. The text is copied in the field's own letter case, and i stops one short because the
    // loop adds one.
    if (const qsizetype k = keptAt(i)) {
      word += field.mid(i, k);
      inWord = true;
      i += k - 1;
    } else if (blank(c)) {
      endWord();
    } else if (c == u'\n' || c == u';') {
      result.separated = true;
      endRun();
    } else if (c == u'\\') {
      if (i + 1 >= n) {
        // A backslash at the very end stands for itself, as in a shell.
        word += c;
        inWord = true;
      } else if (field[i + 1] == u'\n') {
        // Neither word nor inWord changes here, so a word broken by the continuation goes on as
        // one in the next line.
        ++i;  // a line continuation joins the lines
      } else {
        word += field[++i];
        inWord = true;
      }
    } else if (c == u'\'') {
      const qsizetype close = field.indexOf(u'\'', i + 1);
      if (close < 0) {
        result.error = QStringLiteral("a single quote that is not closed");
        return result;
      }
      // Copied in one piece: between single quotes neither a backslash nor kept has a meaning.
      word += field.mid(i + 1, close - i - 1);
      inWord = true;
      i = close;
    } else if (c == u'"') {
      // Set before the contents are read, so that "" still counts as an argument.
      inWord = true;
      qsizetype j = i + 1;
      for (;; ++j) {
        if (j >= n) {
          result.error = QStringLiteral("a double quote that is not closed");
          return result;
        }
        if (const qsizetype length = keptAt(j)) {
          word += field.mid(j, length);
          j += length - 1;
          continue;
        }
        const QChar d = field[j];
        if (d == u'"') break;
        if (d == u'$' || d == u'`') {
          result.error = refusal(d);
          return result;
        }
        if (d == u'\\' && j + 1 < n) {
          const QChar e = field[j + 1];
          // Between double quotes a backslash escapes only these four characters and a line end.
          // Before any other it stays: "a\b" is read as a\b, whereas a\b without quotes becomes
          // ab.
          if (e == u'$' || e == u'`' || e == u'"' || e == u'\\') {
            word += e;
            ++j;
            continue;
          }
          if (e == u'\n') {
            ++j;
            continue;
          }
        }
        word += d;
      }
      i = j;
    } else if (c == u'#' && !inWord) {
      while (i + 1 < n && field[i + 1] != u'\n') ++i;
    } else if (c == u'~' && !inWord) {
      result.error = refusal(c);
      return result;
    } else if (c == u'|' || c == u'&' || c == u'<' || c == u'>' || c == u'(' || c == u')' || c == u'$' ||
               c == u'`') {
      result.error = refusal(c);
      return result;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last command has no separator behind it, so it is closed here.
  endRun();
  return result;
}

WordsResult shellWords(const QString& text, const QString& kept) {
  const SplitResult split = splitCommandLine(text, kept);
  WordsResult result;
  if (!split.ok()) {
    result.error = split.error;
  } else if (split.separated) {
    result.error = QStringLiteral("; or a line end, which a shell would read as the end of a command");
  } else {
    // Without a separator only the closing endRun adds a run, so there is at most one here; empty
    // text gives no words.
    for (const CommandRun& run : split.runs) result.words << run.program << run.arguments;
  }
  return result;
}

}  // namespace firmware
