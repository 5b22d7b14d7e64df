/*
 * Samples every sequence of a description frame by frame into part poses, then joins the poses
 * into one string. Bake walks each frame's drawing order and asks PoseOf for the parts that are
 * not hidden; PoseOf starts from rest, applies the part's own track, then the tracks of the groups
 * that hold it. SampleTrack and Evaluate interpolate and rely on keys in rising frame order.
 * Positions and scales keep full precision until ClipText formats them.
 */
#include "tools/clipmaker/bake.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace clipmaker {

namespace {

constexpr int kPositionDecimals = 4;
constexpr int kAlphaDecimals = 3;

struct Pose {
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 1;
};

double& Field(Pose& p, Property property) {
  switch (property) {
    case kX:
      return p.x;
    case kY:
      return p.y;
    case kRotation:
      return p.rotation;
    case kScaleX:
      return p.scaleX;
    case kScaleY:
      return p.scaleY;
    case kAlpha:
    case kPropertyCount:
      break;
  }
  return p.alpha;
}

// A key of one property, its frame shifted by whole loops.
struct Sample {
  double frame;
  double value;
  Ease ease;
};

// The property at `frame`, or nullopt when no key sets it.
std::optional<double> Evaluate(const Track& track, Property property, int frame, int frames, bool loop) {
  std::vector<Sample> keys;
  for (const Key& k : track.keys)
    if (k.value[property]) keys.push_back({static_cast<double>(k.frame), *k.value[property], k.ease});
  if (keys.empty()) return std::nullopt;
  if (keys.size() == 1) return keys.front().value;
  const Sample* prev = nullptr;
  const Sample* next = nullptr;
  for (const Sample& s : keys) {
    if (s.frame <= frame) prev = &s;
    if (s.frame > frame && !next) next = &s;
  }
  Sample wrappedPrev{}, wrappedNext{};
  if (!prev) {
    if (!loop) return keys.front().value;
    // The last key of the previous pass: with 20 frames and keys at 5 and 15, frame 2 lies between
    // -5 and 5, so t is 0.7.
    wrappedPrev = keys.back();
    wrappedPrev.frame -= frames;
    prev = &wrappedPrev;
  }
  if (!next) {
    if (!loop) return keys.back().value;
    wrappedNext = keys.front();
    wrappedNext.frame += frames;
    next = &wrappedNext;
  }
  // The ease belongs to the key being approached. next lies after frame and prev at or before it,
  // so the divisor is above zero and t stays below 1.
  const double t = (frame - prev->frame) / (next->frame - prev->frame);
  return prev->value + (next->value - prev->value) * Apply(next->ease, t);
}

// Whether the part is in keep form at `frame`: the latest key at or before it (wrapping in a loop) is a keep key.
bool KeptAt(const Track& track, int frame, bool loop) {
  // A repeating track runs on its own clock and wraps even in a sequence that does not loop: with
  // repeat 8, frame 19 reads as frame 3.
  if (track.repeat > 0) {
    frame %= track.repeat;
    loop = true;
  }
  const Key* latest = nullptr;
  for (const Key& k : track.keys)
    if (k.frame <= frame) latest = &k;
  if (!latest && loop && !track.keys.empty()) latest = &track.keys.back();
  return latest && latest->keep;
}

// Properties that no key sets keep the value pose came in with, such as the zero opacity of a part
// hidden at rest.
void SampleTrack(const Track& track, Pose& pose, int frame, int frames, bool loop) {
  if (track.repeat > 0) {
    frame %= track.repeat;
    frames = track.repeat;
    loop = true;
  }
  for (int p = 0; p < kPropertyCount; ++p) {
    const auto property = static_cast<Property>(p);
    if (const auto v = Evaluate(track, property, frame, frames, loop)) Field(pose, property) = *v;
  }
}

// Takes the last change at or before the frame, which needs the changes in rising frame order;
// before the first change the description's order holds.
const std::vector<int>& OrderAt(const Sequence& s, const Description& d, int frame) {
  const std::vector<int>* order = &d.order;
  for (const OrderChange& c : s.order)
    if (c.frame <= frame) order = &c.order;
  return *order;
}

PartPose PoseOf(const Description& d, const Sequence& s, const RigPart& part, int frame) {
  PartPose out;
  out.number = part.number;
  const auto own = s.partTracks.find(part.number);
  // Keep is settled before anything is computed, so group tracks do not move a kept part either.
  if (own != s.partTracks.end() && KeptAt(own->second, frame, s.loop)) {
    out.keep = true;
    return out;
  }
  // Offsets and factors from rest; the rest pose itself is the art's.
  Pose pose;
  if (d.hiddenAtRest.contains(part.number) && !s.everyPartShown) pose.alpha = 0;
  if (own != s.partTracks.end()) SampleTrack(own->second, pose, frame, s.frames, s.loop);
  double x = part.restX + pose.x, y = part.restY + pose.y;
  // Groups apply in the description's order, and a part in two groups is carried by the second
  // from where the first left it.
  for (std::size_t g = 0; g < d.groups.size(); ++g) {
    const Group& group = d.groups[g];
    const auto track = s.groupTracks.find(g);
    if (track == s.groupTracks.end()) continue;
    if (std::find(group.parts.begin(), group.parts.end(), part.number) == group.parts.end()) continue;
    Pose gp;
    SampleTrack(track->second, gp, frame, s.frames, s.loop);
    // Scale, then turn clockwise, about the pivot; then move.
    const double vx = (x - group.pivotX) * gp.scaleX, vy = (y - group.pivotY) * gp.scaleY;
    // With a 90 degree turn, a part 2 to the right of the pivot (vx 2, vy 0) ends at pivotY - 2.
    const double a = gp.rotation * std::numbers::pi / 180;
    x = group.pivotX + vx * std::cos(a) + vy * std::sin(a) + gp.x;
    y = group.pivotY - vx * std::sin(a) + vy * std::cos(a) + gp.y;
    pose.rotation += gp.rotation;
    pose.scaleX *= gp.scaleX;
    pose.scaleY *= gp.scaleY;
    pose.alpha *= gp.alpha;
  }
  out.x = x;
  out.y = y;
  // The part's own turn and those of its groups add up, so the sum can pass the limit even when
  // each key is within it.
  if (std::fabs(pose.rotation) > INT16_MAX)
    throw Failure{d.file.string() + ": sequences." + s.name + ": part " + std::to_string(part.number) + " at frame " +
                  std::to_string(frame) + " turns " + std::to_string(pose.rotation) +
                  " degrees, more than the clip text's 16-bit whole degrees"};
  out.rotation = static_cast<int>(std::lround(pose.rotation));
  out.scaleX = pose.scaleX;
  out.scaleY = pose.scaleY;
  // A back ease overshoots: opacity past its ends means fully shown or gone.
  out.alpha = std::clamp(pose.alpha, 0.0, 1.0);
  return out;
}

}  // namespace

std::string FormatNumber(double value, int decimals) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, decimals);
  std::string s(buf, ec == std::errc() ? end : buf);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0')
      s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::vector<BakedSequence> Bake(const Description& description, const Rig& rig) {
  std::vector<BakedSequence> baked;
  for (const Sequence& s : description.sequences) {
    BakedSequence out;
    out.name = s.name;
    out.frames.resize(static_cast<std::size_t>(s.frames));
    for (int f = 0; f < s.frames; ++f) {
      for (int number : OrderAt(s, description, f)) {
        if (s.hidden.contains(number)) continue;
        // The result of Find is used directly, so the orders must name only parts of this rig.
        // Opacity is then judged as it would be written: 0.0004 is left out, while 0.0006 stays as
        // 0.001.
        const PartPose pose = PoseOf(description, s, *rig.Find(number), f);
        // Left out rather than written clear: a clip whose opacity control is off (the tutorial hand's fades)
        // would otherwise show it.
        if (!pose.keep && FormatNumber(pose.alpha, kAlphaDecimals) == "0") continue;
        out.frames[static_cast<std::size_t>(f)].push_back(pose);
      }
    }
    baked.push_back(std::move(out));
  }
  return baked;
}

// A sequence "first" of one frame with part 3 at x 0.5 and the other fields at their defaults
// reads first*1*1#3$0.5$0$0$1$1$1; in keep form the part is just #3.
std::string ClipText(const std::vector<BakedSequence>& sequences) {
  std::string text;
  for (const BakedSequence& s : sequences) {
    if (!text.empty()) text += '@';
    text += s.name + '*' + std::to_string(s.frames.size());
    for (const auto& frame : s.frames) {
      text += '*' + std::to_string(frame.size());
      for (const PartPose& p : frame) {
        text += '#' + std::to_string(p.number);
        if (p.keep) continue;
        text += '$' + FormatNumber(p.x, kPositionDecimals) + '$' + FormatNumber(p.y, kPositionDecimals) + '$' +
                std::to_string(p.rotation) + '$' + FormatNumber(p.alpha, kAlphaDecimals) + '$' +
                FormatNumber(p.scaleX, kPositionDecimals) + '$' + FormatNumber(p.scaleY, kPositionDecimals);
      }
    }
  }
  return text;
}

}  // namespace clipmaker
