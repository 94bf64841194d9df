// Reading the content files: one table of fields per kind of object (its
// keys, what each holds, its range, whether it may be left out), checked in
// one pass before anything is read out of the object. Every refusal names the
// file, the entry and the rule, and quotes at most 80 characters of what was
// written, so a level designer can fix the file from the message alone and a
// runaway value never floods the terminal. Numbers are checked as the JSON
// numbers they are, before anything narrows them to float or int.
#pragma once

#include <initializer_list>
#include <limits>
#include <optional>
#include <string>

#include "content/TrackLibrary.h"
#include "content/track/Json.h"
#include "platform/core/Math.h"

namespace content::track {

// Units are metres: a segment is tens of them across, a level a few hundred.
constexpr double kMaxCoordinate = 500.0;
constexpr double kMaxSize = 500.0;
constexpr double kMaxDegrees = 360.0;
constexpr double kMaxSeconds = 60.0;
constexpr double kMaxSpeed = 50.0;  // units per second, of lanes and the raft
constexpr double kMaxScale = 100.0;
constexpr int kMaxRepeat = 1000;
constexpr size_t kMaxQuote = 80;       // characters of a bad value a message shows
constexpr size_t kMaxNameLength = 64;  // characters of a name shown to the player (a level, a bot, an item)

[[noreturn]] void Fail(const std::string& file, const std::string& what);

// `s` in double quotes, cut to kMaxQuote characters (at a character
// boundary, marked with "…") and with control characters shown as '?'.
std::string Quoted(const std::string& s);
// The same without the quotes.
std::string Cut(const std::string& s);
// The characters of UTF-8 text (its bytes less the continuation bytes).
size_t Characters(const std::string& s);
// A number as a designer writes it (20, 3.3, 1e+39).
std::string Num(double v);
// "lane 2" for index 1: entries are counted from 1, as a designer counts them.
std::string Entry(const char* kind, size_t index);
// `what "key"`, or `"key"` at the top level.
std::string In(const std::string& what, const char* key);

// The text of `file`, parsed; refuses text that is not JSON and numbers
// beyond double range with the file's name (and, where the build has
// exceptions, the library's own words for what is wrong).
Json ParseJson(const std::string& text, const std::string& file);

// The whole file, parsed; refuses a missing file, a folder, unreadable text
// and numbers beyond double range with the file's name.
Json ReadJson(const std::string& dir, const std::string& rel);

enum class Kind {
  Number,  // any number in the range
  Whole,   // a whole number in the range
  Flag,    // true or false
  Text,    // a string; the range bounds its length
  Point,   // [x, y, z], each axis in the range
  Scale,   // a number or [x, y, z], each in the range
  Colour,  // "#rrggbb" or "#rrggbbaa"
  List,    // an array; the range bounds its count
  Object,  // an object (its own table checks its inside)
};

struct Range {
  double lo = 0.0;
  double hi = 0.0;
  bool above = false;  // lo itself is refused
  bool given = false;
};
constexpr Range Between(double lo, double hi) { return {lo, hi, false, true}; }
constexpr Range Above(double lo, double hi) { return {lo, hi, true, true}; }
// No upper bound: above `lo`.
constexpr Range Above(double lo) { return {lo, std::numeric_limits<double>::infinity(), true, true}; }

constexpr Range Within(double limit) { return {-limit, limit, false, true}; }

// Whether `v` lies in the range (a range not given holds every number; NaN
// lies in none that is).
bool InRange(double v, const Range& r);

enum class Need { Optional, Required };

struct Field {
  const char* name;
  Kind kind;
  Range range = {};
  Need need = Need::Optional;
  const char* why = nullptr;  // the reason, shown after a refusal of this field
};

using Schema = std::initializer_list<Field>;

// `obj` must be an object holding only the table's keys, every required one,
// each of its kind and within its range.
void Check(const Json& obj, Schema fields, const std::string& file, const std::string& what);

// `obj` must be an object holding none but these keys (for readers whose
// keys depend on what the object is; they check each value as they read it).
void CheckKeys(const Json& obj, std::initializer_list<const char*> allowed, const std::string& file,
               const std::string& what);

// One value against a field's rule, for entries of lists (a lane's points).
void CheckValue(const Json& v, const Field& field, const std::string& file, const std::string& what);

// Reading out checked fields; a field left out gives the fallback.
float NumberOr(const Json& obj, const char* key, float fallback);
int WholeOr(const Json& obj, const char* key, int fallback);
bool FlagOr(const Json& obj, const char* key);
std::string TextOr(const Json& obj, const char* key, const std::string& fallback = std::string());
eng::Vec3 PointOr(const Json& obj, const char* key, const eng::Vec3& fallback = eng::Vec3(0.0f));
eng::Vec3 ScaleOr(const Json& obj, const char* key, float fallback);
// Linear colour of "#rrggbb" (sRGB, optional alpha); white when left out.
eng::Vec4 ColourOr(const Json& obj, const char* key);
// "#rrggbb" or "#rrggbbaa" as written (sRGB, each channel 0 … 1, alpha 1
// when left out); anything else is refused as `what`.
eng::Vec4 ColourOf(const Json& v, const std::string& file, const std::string& what);
// sRGB as a designer picks it to the renderer's linear values; alpha stays.
eng::Vec4 Linear(const eng::Vec4& srgb);
// The list, or an empty one when left out.
const Json& ListOr(const Json& obj, const char* key);
// A checked [x, y, z].
eng::Vec3 PointOf(const Json& v);

}  // namespace content::track
