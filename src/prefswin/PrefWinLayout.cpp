// The layout rows of the preferences window put together: the six steps, their captions and rows.
#include "prefswin/PrefWinLayout.h"

#include "prefs/AIProviders.h"
#include "prefswin/PrefWinRows.h"

#include <vector>

namespace PrefWinLayout {

// A made text wins over a fixed one and is called with a null language, which aiHintText ignores;
// with neither pointer set the result is a null QString.
QString Text::text() const {
  if (made != nullptr) return made({});
  return fixed != nullptr ? QString::fromUtf8(fixed) : QString();
}

QStringList ControlRow::rowTexts() const {
  if (rows == nullptr) return {};
  return QString::fromUtf8(rows).split(QLatin1Char('\n'));
}

std::span<const ControlRow> step(int n) {
  // Numbers outside 0-5 need no check here, since both table functions answer them with an empty
  // span.
  return n >= 4 ? detail::lateStep(n) : detail::earlyStep(n);
}

namespace {

struct Joined {
  std::vector<ControlRow> rows;
  std::vector<int> stepEnds;  // one past the last row of each step
};

const Joined& joined() {
  // Filled once, on first use, and not changed afterwards, so spans and row addresses into these
  // copies stay valid.
  static const Joined all = [] {
    Joined j;
    for (int n = 0; n < kStepCount; ++n) {
      const auto rows = step(n);
      j.rows.insert(j.rows.end(), rows.begin(), rows.end());
      j.stepEnds.push_back(int(j.rows.size()));
    }
    return j;
  }();
  return all;
}

}  // namespace

std::span<const ControlRow> allRows() { return joined().rows; }

// Accepts a row of a step table or its copy from allRows(), which lives at another address.
int stepOf(const ControlRow& row) {
  for (int n = 0; n < kStepCount; ++n)
    for (const ControlRow& r : step(n))
      if (&r == &row) return n;
  const Joined& j = joined();
  const auto at = &row - j.rows.data();
  if (at < 0 || at >= qsizetype(j.rows.size())) return -1;
  // The ends are 34, 60, 82, 120, 150 and 178, so position 60 fails 60 < 60 and belongs to step 2.
  for (int n = 0; n < kStepCount; ++n)
    if (at < j.stepEnds[n]) return n;
  return -1;
}

QString aiHintText(const QString&) {
  return QStringLiteral("・Gemini / Claude: API Keyを入力\n・Ollama: ") + QLatin1String(AIProviders::kOllamaEndpoint) +
         QStringLiteral(" (Key不要)\n・OpenAI互換: OpenAI, Groq, OpenRouter, xAI, DeepSeek等");
}

}  // namespace PrefWinLayout
