// Shorthands for writing the layout rows of the preferences window (only the row files use them).
#pragma once

#include "prefs/Localize.h"
#include "prefswin/PrefWinLayout.h"

#include <span>

namespace PrefWinLayout::detail {

#define KW_ONE(n, k, p) .name = Name::n, .kind = Kind::k, .page = p
#define KW_MEMBER(n, i, k, p) .name = Name::n, .index = i, .kind = Kind::k, .page = p
#define KW_AT(l, t, w, h) .left = l, .top = t, .width = w, .height = h
#define KW_T(text) .caption = Text{.fixed = text}
#define KW_L(key) .caption = Text{.made = &Localize::key}

std::span<const ControlRow> earlyStep(int n);  // steps 0-3
std::span<const ControlRow> lateStep(int n);   // steps 4-5

}  // namespace PrefWinLayout::detail
