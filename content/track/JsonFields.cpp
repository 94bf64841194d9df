/*
 * Loads content files as JSON and holds them to their field tables before typed values are taken
 * out. ReadJson finds a file and hands its text to ParseJson; Check then tests an object against
 * its table, after which readers such as NumberOr and PointOr may be used, since they convert what
 * they find without testing its kind. Passes gives a silent verdict and CheckValue words the
 * refusal, so the two repeat the same rules and must change together. Refusals made here go
 * through Fail, which does not return, so code after such a call can rely on the rule it tested.
 */
#include "content/track/JsonFields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/core/FileBytes.h"
#include "platform/core/FolderLook.h"
#include "platform/core/Raise.h"

namespace content::track {

void Fail(const std::string& file, const std::string& what) { eng::Raise(ContentError(file + ": " + what)); }

namespace {

// At most `max` characters of `s` (UTF-8), control characters as '?'.
std::string Clip(const std::string& s, size_t max) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // UTF-8 continuation bytes have the form 10xxxxxx; every other byte begins a character.
    const bool starts = (c & 0xC0) != 0x80;
    // The count rises only at a starting byte, so the cut never splits a character. With max 80,
    // the first byte of the 81st character returns the 80 before it plus the mark; a text of
    // exactly 80 comes back without one.
    if (starts && ++chars > max) return out + "…";
    out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  }
  return out;
}

// Objects at the top level pass an empty `what`; the space is added only when there is a name, so
// their messages don't begin with a blank.
std::string Prefix(const std::string& what) { return what.empty() ? std::string() : what + " "; }

// A std::string must not be built from a null pointer, so a field without a reason is tested for
// first.
std::string Why(const Field& f) { return f.why ? std::string(" (") + f.why + ")" : std::string(); }

std::string RangeText(const Range& r, Kind kind) {
  // Above(lo) without a second argument sets hi to infinity, which would make no sense as a
  // printed limit.
  const bool open = !std::isfinite(r.hi);
  if (kind == Kind::Whole)
    return open ? "a whole number of at least " + Num(r.lo) : "a whole number " + Num(r.lo) + " … " + Num(r.hi);
  if (open) return (r.above ? "above " : "at least ") + Num(r.lo);
  if (r.above) return "above " + Num(r.lo) + " and at most " + Num(r.hi);
  // Matches any symmetric range, however it was made: Within(500) and Between(-500, 500) both read
  // "within ±500".
  if (r.lo == -r.hi) return "within ±" + Num(r.hi);
  return "between " + Num(r.lo) + " and " + Num(r.hi);
}

bool IsColour(const Json& c) {
  if (!c.isText()) return false;
  const std::string& s = c.text();
  // Seven characters are '#' and six hex digits, nine add two for alpha. ColourOf relies on this
  // test before it converts the digits.
  return (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
         std::all_of(s.begin() + 1, s.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); });
}

bool IsTriple(const Json& v) {
  // The size is tested before the indexing, so a shorter list is turned down without reading past
  // its end.
  return v.isList() && v.size() == 3 && v[0].isNumber() && v[1].isNumber() && v[2].isNumber();
}

// Needs a value that IsTriple has accepted, as it reads three numbers untested. It looks at all
// axes before refusing, so the message shows the whole triple and not just the first bad axis.
void CheckTriple(const Json& v, const Field& f, const std::string& file, const std::string& what) {
  bool ok = true;
  for (const Json& axis : v) ok = ok && InRange(axis.number(), f.range);
  if (!ok)
    Fail(file, what + " [" + Num(v[0].number()) + ", " + Num(v[1].number()) + ", " + Num(v[2].number()) + "] must be " +
                   RangeText(f.range, Kind::Number) + " on every axis" + Why(f));
}

}  // namespace

bool InRange(double v, const Range& r) {
  if (!r.given) return true;
  // Above(0, 180) refuses 0 but accepts 180: only the lower end can be exclusive.
  return (r.above ? v > r.lo : v >= r.lo) && v <= r.hi;
}

std::string Quoted(const std::string& s) { return "\"" + Clip(s, kMaxQuote) + "\""; }

std::string Cut(const std::string& s) { return Clip(s, kMaxQuote); }

std::string Num(double v) {
  // Whole numbers in full (4294967297, not 4.29497e+09): the sign and the
  // digits are what a designer looks for.
  if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15) {
    char buf[32];
    // Negative zero equals 0.0, so it is replaced by plain zero here and prints as "0" instead of
    // "-0".
    std::snprintf(buf, sizeof buf, "%.0f", v == 0.0 ? 0.0 : v);
    return buf;
  }
  char buf[32];
  // Six significant digits are kept, so 3.3 stays "3.3" while 1234567.5 becomes "1.23457e+06".
  std::snprintf(buf, sizeof buf, "%g", v);  // as a stream writes a double
  return buf;
}

size_t Characters(const std::string& s) {
  size_t n = 0;
  // The comparison adds 1 for each byte that starts a character: "é" is two bytes in UTF-8 and
  // counts once.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string Entry(const char* kind, size_t index) { return std::string(kind) + " " + std::to_string(index + 1); }

std::string In(const std::string& what, const char* key) { return Prefix(what) + Quoted(key); }

Json ReadJson(const std::string& dir, const std::string& rel) {
  const std::string path = eng::JoinPath(dir, rel);
  // The path is looked at before it is read so that each way of failing gets its own words.
  // Messages name `rel`, the path as the caller gave it, not the joined one.
  const eng::PathLook look = eng::LookAt(path);
  if (look.kind == eng::PathKind::Missing) Fail(rel, "cannot be opened (there is no such file)");
  if (look.kind == eng::PathKind::Unreadable) Fail(rel, "cannot be opened (" + look.error + ")");
  if (look.kind == eng::PathKind::Folder) Fail(rel, "cannot be opened (it is a folder, not a file)");
  if (look.kind != eng::PathKind::File) Fail(rel, "cannot be opened (it is not a regular file)");
  const std::optional<std::string> text = eng::ReadFileBytes(path);
  // A file that passed the look can still fail to read, for instance when it is removed in
  // between.
  if (!text) Fail(rel, "cannot be opened");
  return ParseJson(*text, rel);
}

Json ParseJson(const std::string& text, const std::string& file) {
  Json j;
  JsonRefusal refusal;
  // `refusal` is read only when parsing fails. The parser's explanation may run to 160 characters,
  // twice the limit for a quoted value.
  if (!ReadJsonText(text, j, refusal))
    Fail(file, "is not valid JSON (line " + std::to_string(refusal.line) + ", column " +
                   std::to_string(refusal.column) + ": " + Clip(refusal.why, 2 * kMaxQuote) + ")");
  return j;
}

void CheckValue(const Json& v, const Field& f, const std::string& file, const std::string& what) {
  switch (f.kind) {
    case Kind::Number:
    case Kind::Whole: {
      const bool whole = f.kind == Kind::Whole;
      // The kind is settled before number() is called on the value.
      if (!v.isNumber()) Fail(file, what + (whole ? " must be a whole number" : " must be a number") + Why(f));
      // Every JSON number converts to a double without harm; the range is
      // checked there, before anything narrows it.
      const double d = v.number();
      // For a whole field ranging over 0 … 4, the value 2.5 differs from its floor 2 and is
      // refused as "must be a whole number 0 … 4". Without a range only the whole-number test can
      // fail, hence the plain wording below.
      if ((whole && d != std::floor(d)) || !InRange(d, f.range))
        Fail(file, what + " " + Num(d) + " must be " +
                       (f.range.given ? RangeText(f.range, f.kind) : std::string("a whole number")) + Why(f));
      return;
    }
    case Kind::Flag:
      if (!v.isFlag()) Fail(file, what + " must be true or false");
      return;
    case Kind::Text: {
      if (!v.isText()) Fail(file, what + " must be a string" + Why(f));
      const double length = static_cast<double>(v.text().size());
      if (!InRange(length, f.range))
        Fail(file, what + " " + Quoted(v.text()) + " must be " + Num(f.range.lo) + " … " + Num(f.range.hi) +
                       " characters long" + Why(f));
      return;
    }
    case Kind::Point:
      // CheckTriple indexes three numbers, so the shape has to be refused first.
      if (!IsTriple(v)) Fail(file, what + " must be three numbers [x, y, z]");
      CheckTriple(v, f, file, what);
      return;
    case Kind::Scale:
      if (v.isNumber()) {
        if (!InRange(v.number(), f.range))
          Fail(file, what + " " + Num(v.number()) + " must be " + RangeText(f.range, Kind::Number) + Why(f));
        return;
      }
      if (!IsTriple(v)) Fail(file, what + " must be a number or three numbers [x, y, z]");
      CheckTriple(v, f, file, what);
      return;
    // Called only for its refusal; the colour it returns is dropped.
    case Kind::Colour: ColourOf(v, file, what); return;
    case Kind::List:
      if (!v.isList()) Fail(file, what + " must be a list" + Why(f));
      // A list of 2 under Between(3, 3) is reported as "holds 2 entries but must hold 3 … 3".
      if (!InRange(static_cast<double>(v.size()), f.range))
        Fail(file, what + " holds " + std::to_string(v.size()) + " entries but must hold " + Num(f.range.lo) + " … " +
                       Num(f.range.hi) + Why(f));
      return;
    case Kind::Object:
      if (!v.isObject()) Fail(file, what + " must be an object");
      return;
  }
}

namespace {
template <class Known>
void OnlyKeys(const Json& obj, const std::string& file, const std::string& what, Known known) {
  // members() is walked only once the value is known to be an object.
  if (!obj.isObject()) Fail(file, Prefix(what) + "must be an object");
  for (const JsonMember& item : obj.members())
    // A typo in a key would silently drop what it names.
    if (!known(item.first)) Fail(file, (what.empty() ? "" : what + ": ") + "unknown key " + Quoted(item.first));
}
}  // namespace

void CheckKeys(const Json& obj, std::initializer_list<const char*> allowed, const std::string& file,
               const std::string& what) {
  OnlyKeys(obj, file, what, [&](const std::string& key) {
    // Compares the whole std::string with the C string, so a key with a NUL inside does not match
    // an allowed name that ends there.
    return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
  });
}

namespace {
// The rules of CheckValue without the words: a content file is read field by
// field, and most fields pass, so the message is only made for one that fails.
bool Passes(const Json& v, const Field& f) {
  switch (f.kind) {
    case Kind::Number: return v.isNumber() && InRange(v.number(), f.range);
    case Kind::Whole: return v.isNumber() && v.number() == std::floor(v.number()) && InRange(v.number(), f.range);
    case Kind::Flag: return v.isFlag();
    case Kind::Text: return v.isText() && InRange(static_cast<double>(v.text().size()), f.range);
    case Kind::Point:
      return IsTriple(v) && InRange(v[0].number(), f.range) && InRange(v[1].number(), f.range) &&
             InRange(v[2].number(), f.range);
    case Kind::Scale:
      return v.isNumber() ? InRange(v.number(), f.range)
                          : IsTriple(v) && InRange(v[0].number(), f.range) && InRange(v[1].number(), f.range) &&
                                InRange(v[2].number(), f.range);
    case Kind::Colour: return IsColour(v);
    case Kind::List: return v.isList() && InRange(static_cast<double>(v.size()), f.range);
    case Kind::Object: return v.isObject();
  }
  // Reached only if `kind` holds none of the enumerators.
  return false;
}
}  // namespace

void Check(const Json& obj, Schema fields, const std::string& file, const std::string& what) {
  // Unknown keys are refused before missing ones are looked for, so a misspelt required key is
  // reported by its misspelling and not as absent.
  OnlyKeys(obj, file, what, [&](const std::string& key) {
    return std::any_of(fields.begin(), fields.end(), [&](const Field& f) { return key == f.name; });
  });
  for (const Field& f : fields) {
    const Json* it = obj.find(f.name);
    if (!it) {
      if (f.need == Need::Required) Fail(file, Prefix(what) + "has no " + Quoted(f.name) + Why(f));
      continue;
    }
    // The refusal comes from CheckValue alone: a value that Passes turns down but CheckValue
    // accepts would go through unnoticed.
    if (!Passes(*it, f)) CheckValue(*it, f, file, In(what, f.name));
  }
}

float NumberOr(const Json& obj, const char* key, float fallback) {
  const Json* it = obj.find(key);
  return !it ? fallback : static_cast<float>(it->number());
}

int WholeOr(const Json& obj, const char* key, int fallback) {
  const Json* it = obj.find(key);
  // Converting a double beyond int range is undefined behaviour, so the field's table must bound
  // the value to what an int holds.
  return !it ? fallback : static_cast<int>(it->number());
}

bool FlagOr(const Json& obj, const char* key) {
  const Json* it = obj.find(key);
  return it && it->flag();
}

std::string TextOr(const Json& obj, const char* key, const std::string& fallback) {
  const Json* it = obj.find(key);
  return !it ? fallback : it->text();
}

eng::Vec3 PointOf(const Json& v) {
  // Reads three entries without a test; the value must have passed as a Point or as the list form
  // of a Scale.
  return {static_cast<float>(v[0].number()), static_cast<float>(v[1].number()), static_cast<float>(v[2].number())};
}

eng::Vec3 PointOr(const Json& obj, const char* key, const eng::Vec3& fallback) {
  const Json* it = obj.find(key);
  return !it ? fallback : PointOf(*it);
}

eng::Vec3 ScaleOr(const Json& obj, const char* key, float fallback) {
  const Json* it = obj.find(key);
  if (!it) return eng::Vec3(fallback);
  // A single number fills all three axes: 2 gives (2, 2, 2).
  return it->isNumber() ? eng::Vec3(static_cast<float>(it->number())) : PointOf(*it);
}

eng::Vec4 ColourOf(const Json& v, const std::string& file, const std::string& what) {
  if (!IsColour(v)) Fail(file, what + " must be \"#rrggbb\" or \"#rrggbbaa\"");
  const std::string& s = v.text();
  // Takes two hex digits at `at`. "#ff8000" gives 255/255 = 1 at 1, 128/255 ≈ 0.502 at 3 and 0 at
  // 5. std::stoi throws on text without digits, which the IsColour test above rules out.
  auto channel = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
  return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
}

eng::Vec4 Linear(const eng::Vec4& srgb) {
  // A plain power of 2.2 approximates the sRGB curve: 0.5 becomes about 0.218, while 0 and 1 stay
  // put.
  return {std::pow(srgb.r, 2.2f), std::pow(srgb.g, 2.2f), std::pow(srgb.b, 2.2f), srgb.a};
}

// Meant for a field Check has already passed: the file name handed on is empty, so a refusal from
// here could not say which file is at fault.
eng::Vec4 ColourOr(const Json& obj, const char* key) {
  const Json* it = obj.find(key);
  if (!it) return eng::Vec4(1.0f);
  // Designers pick sRGB; the renderer wants linear values.
  return Linear(ColourOf(*it, "", key));
}

const Json& ListOr(const Json& obj, const char* key) {
  // Static because a reference to it is returned; a local list would be gone by the time the
  // caller read it. A list that is found belongs to `obj` and lives no longer than it.
  static const Json empty = Json::List();
  const Json* it = obj.find(key);
  return !it ? empty : *it;
}

}  // namespace content::track
