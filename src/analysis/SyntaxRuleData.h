// The colouring rules of the three dialects as data: one row per rule, in the order the rules
// are applied (a later rule's colour replaces an earlier one's).
#pragma once

#include "analysis/SyntaxTypes.h"

#include <QString>

#include <span>

namespace RegModule::RuleData {

// The keyword alternations that composite patterns splice between their head and tail.
enum class Ctx { None, Orv, Fen, Tov };

// Where a rule's two colours come from: the colour pair of its own type, read when the rule
// tables are rebuilt, or two constants.
enum class Paint { Setting, Fixed };

struct RuleRow {
  const char* head;  // the pattern, or its part before the context list
  Ctx list;
  const char* tail;  // the part after the context list ("" without one)
  int type;          // token type id
  Paint paint;
  SyntaxColor light;  // Fixed only
  SyntaxColor dark;   // Fixed only
  int group;          // 0 whole match, 1 first parenthesised group
};

// The rows of dialect 1 (classic), 2 (script) or 3 (tile board); empty for any other value.
std::span<const RuleRow> rules(int dialect);

// The context list's text ("" for Ctx::None).
const char* contextList(Ctx list);

// head + context list + tail.
QString pattern(const RuleRow& row);

}  // namespace RegModule::RuleData
