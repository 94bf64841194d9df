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
    const bool starts = (c & 0xC0) != 0x80;
    if (starts && ++chars > max) return out + "…";
    out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  }
  return out;
}

#if defined(__cpp_exceptions)
// The library's own words without its tag, and the text it quotes cut short.
std::string LibraryText(const std::string& what) {
  std::string text = what;
  if (!text.empty() && text[0] == '[') {
    const auto close = text.find("] ");
    if (close != std::string::npos) text = text.substr(close + 2);
  }
  const auto quote = text.find('\'');
  if (quote == std::string::npos) return Clip(text, 2 * kMaxQuote);
  const auto end = text.rfind('\'');
  const std::string quoted = end > quote ? text.substr(quote + 1, end - quote - 1) : text.substr(quote + 1);
  return Clip(text.substr(0, quote), 2 * kMaxQuote) + "'" + Clip(quoted, kMaxQuote) + "'" +
         (end > quote ? Clip(text.substr(end + 1), kMaxQuote) : std::string());
}
#endif

std::string Prefix(const std::string& what) { return what.empty() ? std::string() : what + " "; }

std::string Why(const Field& f) { return f.why ? std::string(" (") + f.why + ")" : std::string(); }

std::string RangeText(const Range& r, Kind kind) {
  const bool open = !std::isfinite(r.hi);
  if (kind == Kind::Whole)
    return open ? "a whole number of at least " + Num(r.lo) : "a whole number " + Num(r.lo) + " … " + Num(r.hi);
  if (open) return (r.above ? "above " : "at least ") + Num(r.lo);
  if (r.above) return "above " + Num(r.lo) + " and at most " + Num(r.hi);
  if (r.lo == -r.hi) return "within ±" + Num(r.hi);
  return "between " + Num(r.lo) + " and " + Num(r.hi);
}

bool IsColour(const json& c) {
  if (!c.is_string()) return false;
  const std::string& s = c.get_ref<const std::string&>();
  return (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
         std::all_of(s.begin() + 1, s.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); });
}

bool IsTriple(const json& v) {
  return v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number();
}

void CheckTriple(const json& v, const Field& f, const std::string& file, const std::string& what) {
  bool ok = true;
  for (const json& axis : v) ok = ok && InRange(axis.get<double>(), f.range);
  if (!ok)
    Fail(file, what + " [" + Num(v[0].get<double>()) + ", " + Num(v[1].get<double>()) + ", " + Num(v[2].get<double>()) +
                   "] must be " + RangeText(f.range, Kind::Number) + " on every axis" + Why(f));
}

}  // namespace

bool InRange(double v, const Range& r) {
  if (!r.given) return true;
  return (r.above ? v > r.lo : v >= r.lo) && v <= r.hi;
}

std::string Quoted(const std::string& s) { return "\"" + Clip(s, kMaxQuote) + "\""; }

std::string Cut(const std::string& s) { return Clip(s, kMaxQuote); }

std::string Num(double v) {
  // Whole numbers in full (4294967297, not 4.29497e+09): the sign and the
  // digits are what a designer looks for.
  if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v == 0.0 ? 0.0 : v);
    return buf;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);  // as a stream writes a double
  return buf;
}

size_t Characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string Entry(const char* kind, size_t index) { return std::string(kind) + " " + std::to_string(index + 1); }

std::string In(const std::string& what, const char* key) { return Prefix(what) + Quoted(key); }

json ReadJson(const std::string& dir, const std::string& rel) {
  const std::string path = eng::JoinPath(dir, rel);
  const eng::PathLook look = eng::LookAt(path);
  if (look.kind == eng::PathKind::Missing) Fail(rel, "cannot be opened (there is no such file)");
  if (look.kind == eng::PathKind::Unreadable) Fail(rel, "cannot be opened (" + look.error + ")");
  if (look.kind == eng::PathKind::Folder) Fail(rel, "cannot be opened (it is a folder, not a file)");
  if (look.kind != eng::PathKind::File) Fail(rel, "cannot be opened (it is not a regular file)");
  const std::optional<std::string> text = eng::ReadFileBytes(path);
  if (!text) Fail(rel, "cannot be opened");
  return ParseJson(*text, rel);
}

json ParseJson(const std::string& text, const std::string& file) {
#if defined(__cpp_exceptions)
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    // Parse errors, and numbers beyond the range of a double.
    Fail(file, "is not valid JSON (" + LibraryText(e.what()) + ")");
  }
#else
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) Fail(file, "is not valid JSON");
  return j;
#endif
}

void CheckValue(const json& v, const Field& f, const std::string& file, const std::string& what) {
  switch (f.kind) {
    case Kind::Number:
    case Kind::Whole: {
      const bool whole = f.kind == Kind::Whole;
      if (!v.is_number()) Fail(file, what + (whole ? " must be a whole number" : " must be a number") + Why(f));
      // Every JSON number converts to a double without harm; the range is
      // checked there, before anything narrows it.
      const double d = v.get<double>();
      if ((whole && d != std::floor(d)) || !InRange(d, f.range))
        Fail(file, what + " " + Num(d) + " must be " +
                       (f.range.given ? RangeText(f.range, f.kind) : std::string("a whole number")) + Why(f));
      return;
    }
    case Kind::Flag:
      if (!v.is_boolean()) Fail(file, what + " must be true or false");
      return;
    case Kind::Text: {
      if (!v.is_string()) Fail(file, what + " must be a string" + Why(f));
      const double length = static_cast<double>(v.get_ref<const std::string&>().size());
      if (!InRange(length, f.range))
        Fail(file, what + " " + Quoted(v.get<std::string>()) + " must be " + Num(f.range.lo) + " … " + Num(f.range.hi) +
                       " characters long" + Why(f));
      return;
    }
    case Kind::Point:
      if (!IsTriple(v)) Fail(file, what + " must be three numbers [x, y, z]");
      CheckTriple(v, f, file, what);
      return;
    case Kind::Scale:
      if (v.is_number()) {
        if (!InRange(v.get<double>(), f.range))
          Fail(file, what + " " + Num(v.get<double>()) + " must be " + RangeText(f.range, Kind::Number) + Why(f));
        return;
      }
      if (!IsTriple(v)) Fail(file, what + " must be a number or three numbers [x, y, z]");
      CheckTriple(v, f, file, what);
      return;
    case Kind::Colour: ColourOf(v, file, what); return;
    case Kind::List:
      if (!v.is_array()) Fail(file, what + " must be a list" + Why(f));
      if (!InRange(static_cast<double>(v.size()), f.range))
        Fail(file, what + " holds " + std::to_string(v.size()) + " entries but must hold " + Num(f.range.lo) + " … " +
                       Num(f.range.hi) + Why(f));
      return;
    case Kind::Object:
      if (!v.is_object()) Fail(file, what + " must be an object");
      return;
  }
}

namespace {
template <class Known>
void OnlyKeys(const json& obj, const std::string& file, const std::string& what, Known known) {
  if (!obj.is_object()) Fail(file, Prefix(what) + "must be an object");
  for (const auto& item : obj.items())
    // A typo in a key would silently drop what it names.
    if (!known(item.key())) Fail(file, (what.empty() ? "" : what + ": ") + "unknown key " + Quoted(item.key()));
}
}  // namespace

void CheckKeys(const json& obj, std::initializer_list<const char*> allowed, const std::string& file,
               const std::string& what) {
  OnlyKeys(obj, file, what, [&](const std::string& key) {
    return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
  });
}

void Check(const json& obj, Schema fields, const std::string& file, const std::string& what) {
  OnlyKeys(obj, file, what, [&](const std::string& key) {
    return std::any_of(fields.begin(), fields.end(), [&](const Field& f) { return key == f.name; });
  });
  for (const Field& f : fields) {
    const auto it = obj.find(f.name);
    if (it == obj.end()) {
      if (f.need == Need::Required) Fail(file, Prefix(what) + "has no " + Quoted(f.name) + Why(f));
      continue;
    }
    CheckValue(*it, f, file, In(what, f.name));
  }
}

float NumberOr(const json& obj, const char* key, float fallback) {
  const auto it = obj.find(key);
  return it == obj.end() ? fallback : static_cast<float>(it->get<double>());
}

int WholeOr(const json& obj, const char* key, int fallback) {
  const auto it = obj.find(key);
  return it == obj.end() ? fallback : static_cast<int>(it->get<double>());
}

bool FlagOr(const json& obj, const char* key) {
  const auto it = obj.find(key);
  return it != obj.end() && it->get<bool>();
}

std::string TextOr(const json& obj, const char* key, const std::string& fallback) {
  const auto it = obj.find(key);
  return it == obj.end() ? fallback : it->get<std::string>();
}

eng::Vec3 PointOf(const json& v) {
  return {static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>()),
          static_cast<float>(v[2].get<double>())};
}

eng::Vec3 PointOr(const json& obj, const char* key, const eng::Vec3& fallback) {
  const auto it = obj.find(key);
  return it == obj.end() ? fallback : PointOf(*it);
}

eng::Vec3 ScaleOr(const json& obj, const char* key, float fallback) {
  const auto it = obj.find(key);
  if (it == obj.end()) return eng::Vec3(fallback);
  return it->is_number() ? eng::Vec3(static_cast<float>(it->get<double>())) : PointOf(*it);
}

eng::Vec4 ColourOf(const json& v, const std::string& file, const std::string& what) {
  if (!IsColour(v)) Fail(file, what + " must be \"#rrggbb\" or \"#rrggbbaa\"");
  const std::string& s = v.get_ref<const std::string&>();
  auto channel = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
  return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
}

eng::Vec4 Linear(const eng::Vec4& srgb) {
  return {std::pow(srgb.r, 2.2f), std::pow(srgb.g, 2.2f), std::pow(srgb.b, 2.2f), srgb.a};
}

eng::Vec4 ColourOr(const json& obj, const char* key) {
  const auto it = obj.find(key);
  if (it == obj.end()) return eng::Vec4(1.0f);
  // Designers pick sRGB; the renderer wants linear values.
  return Linear(ColourOf(*it, "", key));
}

const json& ListOr(const json& obj, const char* key) {
  static const json empty = json::array();
  const auto it = obj.find(key);
  return it == obj.end() ? empty : *it;
}

}  // namespace content::track
