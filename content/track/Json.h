// The game's JSON: one value type read from content files (keys kept in the
// order they are written) and built for the state lines scripts read. Reading
// never throws and never calls the C library's number parser: a number is
// turned into the double nearest to what is written, to the bit, by our own
// code; a refusal says where in the text and why.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content::track {

class Json;

struct JsonMember;

class Json {
 public:
  enum class Type : uint8_t { Null, Flag, Whole, Real, Text, List, Object };

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool b) : type_(Type::Flag), whole_(b) {}
  Json(int v) : type_(Type::Whole), whole_(v), real_(static_cast<double>(v)) {}
  Json(long v) : type_(Type::Whole), whole_(v), real_(static_cast<double>(v)) {}
  Json(long long v) : type_(Type::Whole), whole_(v), real_(static_cast<double>(v)) {}
  Json(unsigned v) : type_(Type::Whole), whole_(v), real_(static_cast<double>(v)) {}
  Json(unsigned long v);
  Json(unsigned long long v);
  Json(float v) : type_(Type::Real), real_(static_cast<double>(v)) {}
  Json(double v) : type_(Type::Real), real_(v) {}
  Json(const char* s) : type_(Type::Text), text_(s) {}
  Json(std::string s) : type_(Type::Text), text_(std::move(s)) {}
  Json(std::string_view s) : type_(Type::Text), text_(s) {}
  Json(const std::vector<std::string>& texts);

  static Json List(std::initializer_list<Json> entries = {});
  static Json Object(std::initializer_list<std::pair<const char*, Json>> members = {});

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isFlag() const { return type_ == Type::Flag; }
  bool isNumber() const { return type_ == Type::Whole || type_ == Type::Real; }
  bool isText() const { return type_ == Type::Text; }
  bool isList() const { return type_ == Type::List; }
  bool isObject() const { return type_ == Type::Object; }

  // The value, or false / 0 / "" where it is of another type.
  bool flag() const { return type_ == Type::Flag && whole_ != 0; }
  double number() const { return isNumber() ? real_ : 0.0; }
  float real() const { return static_cast<float>(number()); }
  const std::string& text() const { return text_; }

  // Entries of a list, or members of an object; 0 for anything else.
  size_t size() const;
  bool empty() const { return size() == 0; }
  // An entry of a list; a null value past its end.
  const Json& operator[](size_t index) const;
  const Json& operator[](int index) const { return (*this)[static_cast<size_t>(index)]; }
  const std::vector<Json>& entries() const { return list_; }
  std::vector<Json>::const_iterator begin() const { return list_.begin(); }
  std::vector<Json>::const_iterator end() const { return list_.end(); }

  // A member of an object, or nullptr (a null value from operator[]).
  const Json* find(std::string_view key) const;
  bool has(std::string_view key) const { return find(key) != nullptr; }
  const Json& operator[](std::string_view key) const;
  const Json& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  const Json& operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
  // In the order they are written (a built object: the order they were set).
  const std::vector<JsonMember>& members() const { return members_; }

  // Building: an entry at the end of a list, a member of an object (one of
  // the same key is replaced).
  Json& push(Json v);
  Json& last() { return list_.back(); }
  Json& set(std::string_view key, Json v);

  // Compact text, each object's keys in byte order; reals in the fewest
  // digits that read back to the same double (".0" on whole ones, null for
  // NaN and infinities); text that is not UTF-8 gets U+FFFD in place of each
  // bad sequence rather than stopping the writer.
  std::string write() const;
  void writeTo(std::string& out) const;

 private:
  friend class JsonReader;
  Type type_ = Type::Null;
  int64_t whole_ = 0;          // flags and whole numbers
  bool beyondSigned_ = false;  // whole_ holds the bits of an unsigned one past INT64_MAX
  double real_ = 0.0;          // every number, whole ones too
  std::string text_;
  std::vector<Json> list_;
  std::vector<JsonMember> members_;
};

struct JsonMember {
  std::string first;  // the key
  Json second;
};

// What reading refuses: where, and why.
struct JsonRefusal {
  size_t line = 0;    // from 1
  size_t column = 0;  // bytes from 1
  std::string why;
};

// `text` parsed into `out`; false (with `refusal` filled in) if it is not one
// JSON value with nothing but white space around it, nests deeper than
// kMaxJsonDepth, writes a key twice in an object or holds a number beyond the
// range of a double.
constexpr int kMaxJsonDepth = 256;
bool ReadJsonText(std::string_view text, Json& out, JsonRefusal& refusal);

// A JSON number's text to the nearest double (ties to even), as a correctly
// rounding C library would; false if it is not a JSON number or lies beyond
// the range of a double.
bool ReadJsonNumber(std::string_view text, double& out);

// A real as write() prints it.
std::string WriteJsonReal(double v);

}  // namespace content::track
