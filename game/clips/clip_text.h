#pragma once
// The clip text format: one string, four levels of separators, outermost first.
//
//   Clip     := Sequence { "@" Sequence }        empty pieces ("@@", a leading or trailing "@") are skipped
//   Sequence := Name "*" FrameCount { "*" Frame } exactly FrameCount frames; the name is taken verbatim
//   Frame    := PartCount { "#" Part }           exactly PartCount parts; "0" is an empty frame
//   Part     := Num "$" X "$" Y "$" Rotation "$" Alpha "$" ScaleX "$" ScaleY [ "$" ignored ... ]   (full form)
//             | Num [ "$" ignored ]                                                              (keep form)
//
// Counts are 32-bit decimal integers, Num and Rotation 16-bit ones (sign and surrounding white space allowed).
// X, Y, Alpha, ScaleX and ScaleY are decimal numbers written the en-US way whatever the process locale: "." is the
// decimal point, an exponent is allowed, and "," is a thousands separator that is skipped (so "0,5" reads as 5, not
// one half: a trap for an exporter running under a comma-decimal locale). Infinities and NaN are refused. Spaces and
// line breaks are not separators: a line break before a sequence name becomes part of the name.
//
// This unit only parses; it never logs and never touches the store. It must never allocate from a count it has not
// checked: every count is compared with the pieces actually present before anything is sized from it, so a corrupt
// count fails the clip instead of asking for gigabytes.
#include <optional>
#include <string>
#include <string_view>

#include "game/clips/clip_data.h"

namespace game {

// The clip held by `text`, or nullopt with *error set. The error names the clip, the sequence, the frame and the
// part (frames and parts counted from 0, as PartData::_order counts), the byte offset of the offending piece, and
// what is wrong with it: `clip "bossVamp", sequence "idle", frame 3, part 1 "4$0.5$x$0$1$1$1" (byte 812): Y "x" is
// not a number`.
std::optional<MovieClipData> ParseClipText(std::string_view text, std::string_view clipName, std::string* error);

}  // namespace game
