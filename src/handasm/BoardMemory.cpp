#include "handasm/BoardMemory.h"

#include "handasm/HandAssemble.h"

#include <algorithm>
#include <utility>

namespace handasm {

namespace {

const MemoryArea* areaOf(long long address) {
  for (const MemoryArea& a : kBoardMemory)
    if (address >= a.first && address <= a.last) return &a;
  return nullptr;
}

std::string elementName(long long index) { return "[" + std::to_string(index) + "]"; }

// Why bytes put somewhere do not stay there.
enum class Lost { Not, PastEnd, ReadOnly, Screen, OwnLines, LineEditor, OwnPlace, Astray, Anywhere, PastArray };

Lost whyLost(long long address, const LoaderSelf& self) {
  const MemoryArea* area = address < 0 ? nullptr : areaOf(address);
  if (!area) return Lost::PastEnd;
  switch (area->use) {
    case AreaUse::ReadOnly: return Lost::ReadOnly;
    case AreaUse::Screen: return Lost::Screen;
    case AreaUse::LineEditor: return Lost::LineEditor;
    // The lines and the two zero bytes that end them.
    case AreaUse::Program: return address < kProgram + self.programBytes + 2 ? Lost::OwnLines : Lost::Not;
    case AreaUse::Kept: break;
  }
  return Lost::Not;
}

// The short name of an own place: its letter, or its element.
std::string placeShortName(long long address) {
  if (address >= kVariableA && address < kVariableA + 52) return std::string(1, char('A' + (address - kVariableA) / 2));
  return elementName((address - kArray) / 2);
}

std::string placeName(long long address) {
  return (address >= kVariableA ? "variable " : "array element ") + placeShortName(address);
}

// A run of places lost for one reason: addresses, or array elements for PastArray. cause is the
// own place (its address) that makes an Astray run wrong or sends the writing of an Anywhere run
// anywhere.
struct Run {
  Lost why;
  long long first, last;
  long long cause = -1;
};

void add(std::vector<Run>& runs, Lost why, long long place, long long cause = -1) {
  if (why == Lost::Not) return;
  if (!runs.empty() && runs.back().why == why && runs.back().cause == cause && runs.back().last + 1 == place) {
    runs.back().last = place;
    return;
  }
  runs.push_back({why, place, place, cause});
}

// The variables a run of addresses on them covers: "variable A", "variables W, X and Y"; one
// says "it", more "them".
std::string variablesIn(const Run& r, bool& several) {
  std::string letters;
  for (long long a = r.first - (r.first - kVariableA) % 2; a <= r.last; a += 2) letters += placeShortName(a);
  several = letters.size() > 1;
  std::string out = several ? "variables " : "variable ";
  for (std::size_t i = 0; i < letters.size(); ++i)
    out += (i == 0 ? "" : i + 1 == letters.size() ? " and " : ", ") + std::string(1, letters[i]);
  return out;
}

std::string reason(const Run& r) {
  switch (r.why) {
    case Lost::PastEnd: return "past the end of the board's memory (#" + hexUpper(kMemoryEnd - 1) + "): they are lost";
    case Lost::ReadOnly: return "in the built-in font, which cannot be written: they are lost";
    case Lost::Screen: return "on the screen: the board's output overwrites them";
    case Lost::OwnLines: return "on its own program lines: it overwrites itself while it runs";
    case Lost::LineEditor: return "in the line editor's buffer: the next typed line overwrites them";
    case Lost::OwnPlace: {
      bool several = false;
      const std::string names = variablesIn(r, several);
      return "on its own " + names + ": it changes " + (several ? "them" : "it") + " while it runs";
    }
    case Lost::Astray: {
      const bool on = r.first >= r.cause && r.first <= r.cause + 1;
      return std::string(on ? "from" : "after") + " its own " + placeName(r.cause) + (on ? " on" : "") + ": changing " +
             placeShortName(r.cause) + ", which tells it what to write next, makes them wrong";
    }
    case Lost::Anywhere:
      return "among them on its own " + placeName(r.cause) + ", which tells it where to write: changing " +
             placeShortName(r.cause) + " sends its writing anywhere, so none of them can be relied on";
    case Lost::PastArray:
      return "past the end of the array (" + elementName(kArrayElements - 1) +
             "): the board stops with \"Index out of range\"";
    case Lost::Not: break;
  }
  return {};
}

// A run as a warning or a refusal names it: "bytes at #1180-#1197, past the end ...".
std::string runText(const Run& r) {
  const bool array = r.why == Lost::PastArray;
  const auto name = [&](long long place) { return array ? elementName(place) : "#" + hexUpper(place); };
  return std::string(array ? "words" : "bytes") + " at " + name(r.first) +
         (r.last > r.first ? "-" + name(r.last) : std::string()) + ", " + reason(r);
}

// The loader's steps from the first byte on: which later steps a byte put on one of its own
// places makes wrong, and whether one sends its writing astray altogether.
class Steps {
public:
  explicit Steps(const LoaderSelf& self) : self(self) {}

  // The reason the byte of the next step, put at address, does not stay, and the place that
  // caused it (-1 for none).
  std::pair<Lost, long long> next(long long address) {
    const long long k = step++;
    long long cause = -1;
    for (const Stretch& s : wrong)
      if (s.from <= k && k <= s.to) {
        cause = s.place;
        break;
      }
    Lost why = cause >= 0 ? Lost::Astray : whyLost(address, self);
    for (const OwnPlace& p : self.places) {
      if (address < p.address || address > p.address + 1) continue;
      bool steers = false;
      for (const Reading& r : p.readings) {
        if (r.setAtFrom ? (k < r.from || k > r.to) : k > r.to) continue;
        if (p.where) {
          if (astray < 0) astray = p.address;
          continue;
        }
        const long long from = std::max(r.from, k + 1);
        if (from > r.to) continue;
        wrong.push_back({from, r.to, p.address});
        steers = true;
      }
      const bool low = address == p.address;
      if (why == Lost::Not && (k <= p.setThrough || (low && k <= p.movedThrough))) {
        why = steers ? Lost::Astray : Lost::OwnPlace;
        if (steers) cause = p.address;
      }
    }
    return {why, cause};
  }

  // The own place whose change sends the writing anywhere, the first one met; -1 for none.
  long long astrayThrough() const { return astray; }

private:
  struct Stretch {
    long long from, to, place;
  };
  const LoaderSelf& self;
  long long step = 0;
  std::vector<Stretch> wrong;
  long long astray = -1;
};

}  // namespace

std::string landingWarnings(const std::vector<Landing>& landings, const LoaderSelf& self, const std::string& what) {
  std::vector<Run> runs;
  Steps steps(self);
  const auto put = [&](long long address) {
    const auto [why, cause] = steps.next(address);
    add(runs, why, address, cause);
  };
  for (const Landing& l : landings)
    for (long long k = 0; k < l.count; ++k) {
      if (!l.array) {
        put(l.first + k);
      } else if (const long long element = l.first + k; element < 0 || element >= kArrayElements) {
        add(runs, Lost::PastArray, element);
      } else {
        for (long long byte : {kArray + 2 * element, kArray + 2 * element + 1}) put(byte);
      }
    }
  // Writing sent anywhere leaves none of the bytes to rely on: one warning names them all.
  if (const long long place = steps.astrayThrough(); place >= 0) {
    runs.clear();
    for (const Landing& l : landings)
      if (!l.array && l.count > 0) runs.push_back({Lost::Anywhere, l.first, l.first + l.count - 1, place});
  }
  std::string out;
  for (const Run& r : runs) out += "Warning: " + what + " puts " + runText(r) + "...\n";
  return out;
}

std::vector<std::string> unheldPlaces(const std::vector<Landing>& landings) {
  std::vector<Run> runs;
  for (const Landing& l : landings)
    for (long long k = 0; k < l.count; ++k) {
      const long long place = l.first + k;
      if (l.array) {
        if (place < 0 || place >= kArrayElements) add(runs, Lost::PastArray, place);
      } else if (const Lost why = whyLost(place, {}); why == Lost::PastEnd || why == Lost::ReadOnly) {
        add(runs, why, place);
      }
    }
  std::vector<std::string> out;
  for (const Run& r : runs) out.push_back(runText(r));
  return out;
}

long long firstWritable() {
  for (const MemoryArea& a : kBoardMemory)
    if (a.use != AreaUse::ReadOnly) return a.first;
  return kMemoryEnd;
}

}  // namespace handasm
