// The loader lines a refused conversion would have made: what a board would be given if the
// refusal were not there, to show on the real interpreter why it is.
#pragma once

#include <string>
#include <vector>

#include "handasm/HandAssemble.h"
#include "handasm/Loaders.h"

namespace handasmtest {

inline std::string linesMadeAnyway(const std::string& source, const handasm::LoaderOptions& options) {
  HandAssembleClass assembled(source);
  std::vector<handasm::LoaderWord> words;
  for (const auto& w : assembled.words()) words.push_back({w.bits, assembled.hac[w.element].orgdata});
  return handasm::loaderLines(words, options);
}

}  // namespace handasmtest
