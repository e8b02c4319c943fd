// The board's expressions in JavaScript: a text the export collected from a program's tokens is
// read with the board's own precedence and written so that JavaScript gives the board's values
// (truth as 1 and 0, whole-number division, its RND, its shifts and its 16-bit wrap-around).
// Widget-free.
#pragma once

#include <QString>

namespace MicroBitModule {

// How a value is used: as a number, or only for whether it is 0 (the condition of an IF).
enum class ValueUse { Number, Truth };

// JavaScript's binding strengths, as far as the export writes them (higher binds tighter).
namespace JsBinding {
inline constexpr int kLoosest = 0;
inline constexpr int kRelational = 9;  // < <= > >=
inline constexpr int kShift = 10;
inline constexpr int kAdditive = 11;
inline constexpr int kUnary = 14;
inline constexpr int kCall = 17;
}  // namespace JsBinding

// One expression written as JavaScript, or why it cannot be.
struct JsExpression {
  QString text;
  int binding = JsBinding::kCall;  // how tightly its outermost operator binds
  QString problem;                 // empty when text holds the expression
  double lo = -32768, hi = 32767;  // the values it can give, within 16 bits as the board's

  bool ok() const { return problem.isEmpty(); }
  // The text, in parentheses unless it binds at least as tightly as binding.
  QString at(int binding) const;
};

// Why a text cannot be written.
inline const QString kUnreadable = QStringLiteral("unreadable");

// The JavaScript of one collected expression. problem is kUnreadable when the board cannot read
// the text as an expression, else the operator whose value JavaScript cannot give.
JsExpression jsExpression(const QString& collected, ValueUse use);

// A collected list of values separated by commas, each as a number; empty items stay empty.
JsExpression jsValueList(const QString& collected);

// A collected assignment: a variable, "=" (or the "," of LET) and its value as a number.
struct JsAssignment {
  QString target;
  JsExpression value;  // its problem when the assignment cannot be written
};
JsAssignment jsAssignmentParts(const QString& collected);
// The same as one text: target=value.
JsExpression jsAssignment(const QString& collected);

}  // namespace MicroBitModule
