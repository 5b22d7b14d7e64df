#include "game/clips/clip_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace game {

namespace {

constexpr char kSequenceSeparator = '@';
constexpr char kFrameSeparator = '*';
constexpr char kPartSeparator = '#';
constexpr char kFieldSeparator = '$';
constexpr size_t kExcerpt = 40;  // characters of an offending piece quoted in an error
// _order is 16-bit: a frame of more parts than that would wrap the drawing order.
constexpr int64_t kMaxPartsPerFrame = int64_t{std::numeric_limits<int16_t>::max()} + 1;

// The white space tolerated around a number: tab to carriage return, and space.
bool IsWhite(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsWhite(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back()))
    s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// [white][sign]digits[white], within [lo, hi].
bool ReadInteger(std::string_view s, int64_t lo, int64_t hi, int64_t& out) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  int64_t value = 0;
  for (char c : s) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
    if (value > hi + 1) return false;  // stops long digit strings before they overflow int64
  }
  if (negative) value = -value;
  if (value < lo || value > hi) return false;
  out = value;
  return true;
}

// A decimal number as the en-US culture reads one: [white][sign]digits-with-commas[.digits][e[sign]digits][white].
// The C library's strtof and iostreams follow the process locale and would stop at the "." under a comma-decimal
// one, so the text is checked here and handed to from_chars, which is locale-free and rounds correctly.
bool ReadFloat(std::string_view s, float& out) {
  s = Trim(s);
  char small[64];
  std::string large;  // only for numbers too long for `small`, which real clips never hold
  char* buf = small;
  if (s.size() >= sizeof(small)) {
    large.resize(s.size());
    buf = large.data();
  }
  size_t n = 0, i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') buf[n++] = '-';
    ++i;
  }
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (IsDigit(c)) {
      buf[n++] = c;
      digits = true;
    } else if (c == '.' && !point) {
      buf[n++] = c;
      point = true;
    } else if (c == ',' && digits && !point) {
      // a thousands separator: accepted anywhere after the first digit of the whole part, as en-US reading does
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    const bool sign = j < s.size() && (s[j] == '+' || s[j] == '-');
    if (sign) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      buf[n++] = 'e';
      if (sign) buf[n++] = s[i + 1];
      while (j < s.size() && IsDigit(s[j]))
        buf[n++] = s[j++];
      i = j;
    }
  }
  if (i != s.size()) return false;

  float value = 0;
  auto [end, ec] = std::from_chars(buf, buf + n, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Too small for a float rounds towards 0, as en-US reading does; too large is refused below.
    double wide = 0;
    auto [wideEnd, wideEc] = std::from_chars(buf, buf + n, wide, std::chars_format::general);
    if (wideEc != std::errc() || wideEnd != buf + n || std::fabs(wide) > std::numeric_limits<float>::max())
      return false;
    value = static_cast<float>(wide);
  } else if (ec != std::errc() || end != buf + n) {
    return false;
  }
  if (!std::isfinite(value)) return false;
  out = value;
  return true;
}

std::string Excerpt(std::string_view s) {
  if (s.size() <= kExcerpt) return std::string(s);
  return std::string(s.substr(0, kExcerpt)) + "...";
}

// Builds the error's location prefix as the parse descends.
class Failure {
 public:
  Failure(std::string_view text, std::string_view clipName, std::string* error)
      : text_(text), clip_(clipName), error_(error) {}

  void Sequence(std::string_view name) { sequence_ = name; }
  void Frame(int index) { frame_ = index; }
  void Part(int index) { part_ = index; }
  void Leave(int level) {  // 0: clip, 1: sequence, 2: frame
    if (level < 2) part_ = -1;
    if (level < 1) frame_ = -1;
  }

  // Always returns false, so that a parse step can `return fail(...)`.
  bool operator()(std::string_view piece, const std::string& what) const {
    if (!error_) return false;
    std::string e = "clip \"" + std::string(clip_) + "\"";
    if (sequence_) e += ", sequence \"" + Excerpt(*sequence_) + "\"";
    if (frame_ >= 0) e += ", frame " + std::to_string(frame_);
    if (part_ >= 0) e += ", part " + std::to_string(part_) + " \"" + Excerpt(piece) + "\"";
    e += " (byte " + std::to_string(piece.data() - text_.data()) + "): " + what;
    *error_ = std::move(e);
    return false;
  }

 private:
  std::string_view text_;
  std::string_view clip_;
  std::string* error_;
  std::optional<std::string_view> sequence_;
  int frame_ = -1;
  int part_ = -1;
};

std::string Quoted(std::string_view s) {
  return "\"" + Excerpt(s) + "\"";
}

// The pieces of `s` between separators `sep`; `s` empty still holds one (empty) piece.
template <class F>
bool ForEachPiece(std::string_view s, char sep, F&& f) {
  size_t start = 0;
  for (;;) {
    const size_t end = s.find(sep, start);
    if (!f(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start))) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

bool ParsePart(std::string_view text, PartData& part, Failure& fail) {
  std::string_view fields[7];
  size_t count = 0;
  ForEachPiece(text, kFieldSeparator, [&](std::string_view f) {
    if (count < 7) fields[count] = f;
    ++count;
    return true;
  });
  int64_t v = 0;
  if (!ReadInteger(fields[0], std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), v))
    return fail(text, "part number " + Quoted(fields[0]) + " is not a whole number from -32768 to 32767");
  part._name = static_cast<int16_t>(v);
  if (count <= 2) {
    part._s = true;  // keep form: the second field, when there is one, carries nothing
    return true;
  }
  if (count < 7)
    return fail(text, std::to_string(count) +
                          " fields; a part has 1 or 2 (keep its pose) or 7 (number, x, y, rotation, alpha, scale x, "
                          "scale y)");
  // In the order of the text, so that the first mistake of a line is the one reported.
  if (!ReadFloat(fields[1], part._x)) return fail(text, "x " + Quoted(fields[1]) + " is not a finite decimal number");
  if (!ReadFloat(fields[2], part._y)) return fail(text, "y " + Quoted(fields[2]) + " is not a finite decimal number");
  if (!ReadInteger(fields[3], std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(), v))
    return fail(text, "rotation " + Quoted(fields[3]) + " is not a whole number of degrees from -32768 to 32767");
  struct FloatField {
    const char* label;
    std::string_view text;
    float* into;
  };
  const FloatField rest[] = {{"alpha", fields[4], &part._alpha},
                             {"scale x", fields[5], &part._scaleX},
                             {"scale y", fields[6], &part._scaleY}};
  for (const FloatField& f : rest) {
    if (!ReadFloat(f.text, *f.into))
      return fail(text, std::string(f.label) + " " + Quoted(f.text) + " is not a finite decimal number");
  }
  part._rotation = static_cast<int16_t>(v);
  part._s = false;
  return true;
}

bool ParseFrame(std::string_view text, FrameData& frame, Failure& fail) {
  const size_t firstSep = text.find(kPartSeparator);
  const std::string_view countText = text.substr(0, firstSep);
  int64_t declared = 0;
  if (!ReadInteger(countText, 0, std::numeric_limits<int32_t>::max(), declared))
    return fail(countText, "part count " + Quoted(countText) + " is not a whole number of 0 or more");
  const std::string_view partsText =
      firstSep == std::string_view::npos ? std::string_view{} : text.substr(firstSep + 1);
  const int64_t present =
      firstSep == std::string_view::npos ? 0 : std::count(partsText.begin(), partsText.end(), kPartSeparator) + 1;
  if (declared != present)
    return fail(countText, "declares " + std::to_string(declared) + " parts but holds " + std::to_string(present));
  if (declared > kMaxPartsPerFrame)
    return fail(countText, std::to_string(declared) + " parts; a frame holds at most " +
                               std::to_string(kMaxPartsPerFrame) + " (the drawing order is 16-bit)");
  frame._parts.resize(static_cast<size_t>(declared));
  if (declared == 0) return true;
  int index = 0;
  return ForEachPiece(partsText, kPartSeparator, [&](std::string_view partText) {
    fail.Part(index);
    PartData& part = frame._parts[static_cast<size_t>(index)];
    if (!ParsePart(partText, part, fail)) return false;
    part._order = static_cast<int16_t>(index);
    ++index;
    return true;
  });
}

bool ParseSequence(std::string_view text, MovieClipData& clip, Failure& fail) {
  const size_t nameEnd = text.find(kFrameSeparator);
  const std::string_view name = text.substr(0, nameEnd);
  fail.Sequence(name);
  if (nameEnd == std::string_view::npos) return fail(text, "no frame count after the name");
  const std::string_view rest = text.substr(nameEnd + 1);
  const size_t countEnd = rest.find(kFrameSeparator);
  const std::string_view countText = rest.substr(0, countEnd);
  int64_t declared = 0;
  if (!ReadInteger(countText, 0, std::numeric_limits<int32_t>::max(), declared))
    return fail(countText, "frame count " + Quoted(countText) + " is not a whole number of 0 or more");
  const std::string_view framesText =
      countEnd == std::string_view::npos ? std::string_view{} : rest.substr(countEnd + 1);
  const int64_t present =
      countEnd == std::string_view::npos ? 0 : std::count(framesText.begin(), framesText.end(), kFrameSeparator) + 1;
  if (declared != present)
    return fail(countText, "declares " + std::to_string(declared) + " frames but holds " + std::to_string(present));
  if (clip._sequences.contains(name)) return fail(text, "a second sequence of this name in the clip");

  SequenceData sequence;
  sequence._frames.resize(static_cast<size_t>(declared));
  if (declared > 0) {
    int index = 0;
    const bool ok = ForEachPiece(framesText, kFrameSeparator, [&](std::string_view frameText) {
      fail.Frame(index);
      if (!ParseFrame(frameText, sequence._frames[static_cast<size_t>(index)], fail)) return false;
      fail.Leave(1);
      ++index;
      return true;
    });
    if (!ok) return false;
  }
  clip._sequences.emplace(std::string(name), std::move(sequence));
  return true;
}

}  // namespace

std::optional<MovieClipData> ParseClipText(std::string_view text, std::string_view clipName, std::string* error) {
  MovieClipData clip;
  Failure fail(text, clipName, error);
  const bool ok = ForEachPiece(text, kSequenceSeparator, [&](std::string_view piece) {
    if (piece.empty()) return true;
    fail.Leave(0);
    return ParseSequence(piece, clip, fail);
  });
  if (!ok) return std::nullopt;
  return clip;
}

}  // namespace game
