#include "handasm/BoardMemory.h"

#include "handasm/HandAssemble.h"

namespace handasm {

namespace {

const MemoryArea* areaOf(long long address) {
  for (const MemoryArea& a : kBoardMemory)
    if (address >= a.first && address <= a.last) return &a;
  return nullptr;
}

std::string elementName(long long index) { return "[" + std::to_string(index) + "]"; }

// Why bytes put somewhere do not stay there.
enum class Lost { Not, PastEnd, ReadOnly, Screen, OwnLines, LineEditor, OwnVariable, OwnElement, PastArray };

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
  if (address >= kVariableA && address < kVariableA + 52) {
    const char letter = static_cast<char>('A' + (address - kVariableA) / 2);
    if (self.variables.find(letter) != std::string::npos) return Lost::OwnVariable;
  } else if (address >= kArray && address < kVariableA) {
    const long long element = (address - kArray) / 2;
    if (element >= self.firstElement && element <= self.lastElement) return Lost::OwnElement;
  }
  return Lost::Not;
}

// A run of places lost for one reason: addresses, or array elements for PastArray.
struct Run {
  Lost why;
  long long first, last;
};

void add(std::vector<Run>& runs, Lost why, long long place) {
  if (why == Lost::Not) return;
  if (!runs.empty() && runs.back().why == why && runs.back().last + 1 == place) {
    runs.back().last = place;
    return;
  }
  runs.push_back({why, place, place});
}

// The variables or elements a run of addresses covers: "variable A", "variables W, X and Y",
// "array elements [99]-[101]"; one says "it", more "them".
std::string namesIn(const Run& r, bool& several) {
  if (r.why == Lost::OwnElement) {
    const long long first = (r.first - kArray) / 2, last = (r.last - kArray) / 2;
    several = last > first;
    return several ? "array elements " + elementName(first) + "-" + elementName(last) : "array element " + elementName(first);
  }
  std::string letters;
  for (long long a = r.first - (r.first - kVariableA) % 2; a <= r.last; a += 2)
    letters += static_cast<char>('A' + (a - kVariableA) / 2);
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
    case Lost::OwnVariable:
    case Lost::OwnElement: {
      bool several = false;
      const std::string names = namesIn(r, several);
      const std::string them = several ? "them" : "it";
      if (r.why == Lost::OwnVariable) return "on its own " + names + ": it changes " + them + " while it runs";
      return "on its own " + names + (several ? ", which hold" : ", which holds") + " its letters: it reads " + them +
             " while it runs";
    }
    case Lost::PastArray:
      return "past the end of the array (" + elementName(kArrayElements - 1) +
             "): the board stops with \"Index out of range\"";
    case Lost::Not: break;
  }
  return {};
}

}  // namespace

std::string landingWarnings(const std::vector<Landing>& landings, const LoaderSelf& self, const std::string& what) {
  std::vector<Run> runs;
  for (const Landing& l : landings)
    for (long long k = 0; k < l.count; ++k) {
      if (!l.array) {
        add(runs, whyLost(l.first + k, self), l.first + k);
      } else if (const long long element = l.first + k; element < 0 || element >= kArrayElements) {
        add(runs, Lost::PastArray, element);
      } else {
        for (long long byte : {kArray + 2 * element, kArray + 2 * element + 1}) add(runs, whyLost(byte, self), byte);
      }
    }
  std::string out;
  for (const Run& r : runs) {
    const bool array = r.why == Lost::PastArray;
    const auto name = [&](long long place) { return array ? elementName(place) : "#" + hexUpper(place); };
    out += "Warning: " + what + " puts " + (array ? "words" : "bytes") + " at " + name(r.first) +
           (r.last > r.first ? "-" + name(r.last) : std::string()) + ", " + reason(r) + "...\n";
  }
  return out;
}

}  // namespace handasm
