// revidozmodule: the RevIdoz board's fixed resources as the desktop models them (palette,
// built-in 8x8 sprite pictures with their masks, two user sprite slots) and the small picture
// operations on them. Pictures are QImage ARGB32; a mask is a white (transparent) / black
// (opaque) picture beside its sprite, applied as alpha. No widgets here.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace revidozmodule {

inline bool gPcInited = false;
inline std::array<QImage, 256> gSpritePic;
inline std::array<QImage, 256> gSpriteMsk;
inline std::array<QColor, 16> pcpal{};
inline std::array<std::int64_t, 256> pcsprtc{};

// Where the two sheets come from: by default the application's pictures (kw::_x_pcspriite,
// kw::_x_pcimage); tests put marked sheets in their place. Empty functions restore the default.
void setSheetSources(std::function<QImage()> spriteSheet, std::function<QImage()> imageSheet);
QImage spriteSheet();
QImage imageSheet();

// Back to the state before the first pcinit (empty slots, black palette, not inited).
void resetForTest();

// Fills the palette, the transparent-colour table, slots 0-175 with their masks and the user
// slots 253 and 254, then sets gPcInited. Throws std::runtime_error when the sprite sheet cannot
// be had (palette and table already set, gPcInited stays false).
void pcinit();

// A new 8x8 copy of sprite n (the slot, or the sheet when the slot is empty). Throws
// std::out_of_range outside 0-255.
QImage GetSprite(std::int64_t n);
// A new copy of the mask in slot n. Throws outside 0-255 or for a slot without a mask.
QImage GetSpriteMsk(std::int64_t n);
// The mask of picture built from the transparent colours of sprite n.
QImage GetSpriteMsk(std::int64_t n, const QImage& picture);
// Mirror left to right (any non-zero code), or an unchanged copy. Throws for no picture.
QImage FlipSpritePic(const QImage& picture, std::int64_t fs);
// Turn codes 0-3; any other gives a blank (all transparent) picture. Throws for no picture.
QImage RotateSpritePic(const QImage& picture, std::int64_t ra);
// A stamp from 64 colour digits (c transparent) or 16 row digits (c the colour), mask applied;
// a null image for any other length. Throws std::out_of_range for a one-colour stamp whose
// colour lies outside 0-15.
QImage MakeStamp(std::int64_t c, const QByteArray& text);
// Replaces slot sn's picture and mask from 64 colour digits; other lengths change nothing.
// Throws std::out_of_range outside 0-255.
void MakeUserSprite(std::int64_t sn, std::int64_t tc, const QByteArray& text);

// Hex of n, upper case, at least two digits (negative: 64-bit two's complement).
QByteArray toHexStr(std::int64_t n);
// Hex of the number the text begins with (decimal, or hex after "&h"), fraction cut off.
QByteArray toHexStr(const QString& text);

// Applies a white/black mask to picture as alpha (white transparent); both 8x8.
QImage applyMask(const QImage& picture, const QImage& mask);
// A blank 8x8 picture: white, the way a new picture starts.
QImage blank8();

}  // namespace revidozmodule
