// The command assistant's decoder.
#include "graphicsboard/PanDecode.h"

#include "graphicsboard/RevIdozForms.h"

#include <QList>

#include <optional>

namespace pandecode {

namespace {

enum class Command { Clear, Line, Circle };

// The values of the form, a(i) or h(i), by position; nullopt past the end.
class Values {
public:
  explicit Values(std::vector<std::int64_t> v) : mV(std::move(v)) {}
  std::optional<std::int64_t> at(std::size_t i) const {
    return i < mV.size() ? std::optional<std::int64_t>(mV[i]) : std::nullopt;
  }

private:
  std::vector<std::int64_t> mV;
};

// Sets the controls of cmd from values starting at first, one value at a time, and stops at the
// first value that is missing.
Decoded dispatch(Command cmd, const Values& a, std::size_t first) {
  Decoded out;
  auto colour = [&](int popup, std::int64_t v) {
    if (v >= 0 && v <= 15) out.writes.push_back({PanWrite::ColorRow, popup, v});
  };
  const int sliders = cmd == Command::Clear ? 0 : (cmd == Command::Line ? 4 : 3);
  const int firstSlider = cmd == Command::Circle ? 4 : 0;
  for (int k = 0; k < sliders; ++k) {
    const auto v = a.at(first + std::size_t(k));
    if (!v) {
      out.missingArgument = true;
      return out;
    }
    out.writes.push_back({PanWrite::Slider, firstSlider + k, *v});
  }
  const auto c = a.at(first + std::size_t(sliders));
  if (!c) {
    out.missingArgument = true;
    return out;
  }
  colour(cmd == Command::Clear ? 0 : (cmd == Command::Line ? 1 : 2), *c);
  if (cmd == Command::Clear) out.writes.push_back({PanWrite::CommandRow, 0, 0});
  return out;
}

std::optional<Command> byCode(std::int64_t code) {
  if (code == 0x00) return Command::Clear;
  if (code == 0x01) return Command::Line;
  if (code == 0x0E) return Command::Circle;
  return std::nullopt;
}

Decoded missing() {
  Decoded d;
  d.missingArgument = true;
  return d;
}

Decoded fromValues(const std::vector<std::int64_t>& a, bool codeWhole) {
  if (a.size() < 3) return missing();
  if (!codeWhole) return {};
  const auto cmd = byCode(a[2]);
  if (!cmd) return {};
  return dispatch(*cmd, Values(a), 3);
}

}  // namespace

Decoded DecodePanCmd(const QByteArray& line) {
  using revidozforms::readBinary;
  using revidozforms::readDecimal;
  using revidozforms::readHex;
  if (line.isEmpty()) return {};
  // 1. A raw packet: nothing else is tried.
  if (quint8(line[0]) == 0x80) {
    if (line.size() < 2) return missing();
    if (quint8(line[1]) != line.size()) return {};
    std::vector<std::int64_t> a;
    for (char c : line) a.push_back(quint8(c));
    return fromValues(a, true);
  }
  // 2. The text form, words split at every blank (two blanks make an empty word).
  const QList<QByteArray> words = line.split(' ');
  const QByteArray w0 = words[0].toUpper();
  if (w0 == "PC" || w0 == "REVIDOZ") {
    if (words.size() < 2) return missing();
    const QByteArray w1 = words[1].toUpper();
    if (w1 == "SPRITE" && words.size() < 3) return missing();
    std::optional<Command> cmd;
    if (w1 == "CLEAR") cmd = Command::Clear;
    else if (w1 == "LINE") cmd = Command::Line;
    else if (w1 == "CIRCLE") cmd = Command::Circle;
    if (!cmd) return {};
    std::vector<std::int64_t> h;
    for (const QByteArray& w : words) h.push_back(readHex(w));
    return dispatch(*cmd, Values(h), 2);
  }
  // 3. The CHR$ form: the packet mark after "CHR$(" is not looked at.
  const QList<QByteArray> elements = line.split(',');
  if (!elements[0].toUpper().startsWith("CHR$(")) return {};
  std::vector<std::int64_t> a{0};
  bool codeWhole = true;
  for (qsizetype i = 1; i < elements.size(); ++i) {
    const QByteArray& e = elements[i];
    bool whole = true;
    std::int64_t v = 0;
    if (e.startsWith('#')) v = readHex(e.mid(1));
    else if (e.startsWith('`')) v = readBinary(e.mid(1));
    else v = readDecimal(e, &whole);
    if (i == 2) codeWhole = whole;
    a.push_back(v);
  }
  return fromValues(a, codeWhole);
}

}  // namespace pandecode
