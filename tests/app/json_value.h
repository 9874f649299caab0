// A strict reader of the runner's JSON lines for scenario tests: a dump is
// parsed whole (so a test fails on a line that is not valid JSON) and read
// by key and index instead of by searching the text.
#pragma once
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace pel::test {

// Parse runs a recursive-descent Reader over the text and fills a tree of JsonValue nodes. Each
// node holds its type and a field for every kind of value, and those its type does not use keep
// their defaults. Lookups hand back references into the tree, or one shared null node when nothing
// matches, so the root must outlive what is read from it. Write walks the same tree back into text
// for str().
class JsonValue {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  // The value of the whole text, or nothing (*error says where) when the text
  // is not one valid JSON value in UTF-8.
  static std::unique_ptr<JsonValue> Parse(const std::string& text, std::string* error = nullptr);

  // A default-built node is already a JSON null, which is what None() hands out.
  Type type = Type::Null;
  bool b = false;
  double n = 0;
  std::string s;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;  // in text order

  bool isNull() const { return type == Type::Null; }
  // Tells a key that is absent from one whose value is null; isNull() on the looked-up value is
  // true for both.
  bool has(const std::string& key) const {
    for (const auto& m : members)
      if (m.first == key) return true;
    return false;
  }
  // A missing key or index reads as null, so chains never throw.
  const JsonValue& operator[](const std::string& key) const {
    // The first match wins: the reader keeps repeated keys, so {"a":1,"a":2} reads 1 for "a".
    for (const auto& m : members)
      if (m.first == key) return m.second;
    return None();
  }
  const JsonValue& operator[](size_t i) const { return i < items.size() ? items[i] : None(); }
  // Counts elements or keys; a string, number, bool or null has no members and gives 0.
  size_t size() const { return type == Type::Array ? items.size() : members.size(); }
  int i() const { return static_cast<int>(n); }
  // The names of an array of strings, or of objects by their "name".
  std::vector<std::string> strings() const {
    std::vector<std::string> r;
    // One entry per item, so indexes match the array. An object without "name" gives an empty
    // string through None(), and so does a number.
    for (const auto& v : items) r.push_back(v.type == Type::Object ? v["name"].s : v.s);
    return r;
  }
  // The value written back as compact JSON (keys in text order).
  std::string str() const;

  static const JsonValue& None() {
    // It has no items or members, so a further lookup on it lands here again. Being static, the
    // returned reference stays valid after the lookup.
    static const JsonValue none;
    return none;
  }
};

namespace json_detail {

// A cursor over text it only refers to, so the string must outlive it. The parsing methods return
// false on failure, and each caller passes that straight up.
struct Reader {
  const std::string& t;
  size_t p = 0;
  std::string error;

  bool Fail(const std::string& what) {
    // Only the first failure is kept, with the byte offset where the cursor stood then.
    if (error.empty()) error = what + " at byte " + std::to_string(p);
    return false;
  }
  void Space() {
    while (p < t.size() && (t[p] == ' ' || t[p] == '\t' || t[p] == '\n' || t[p] == '\r')) ++p;
  }
  // A text cut short, such as "tru", compares unequal and fails. What follows the word is not
  // looked at: in "truex" the x is left for the caller to reject.
  bool Literal(const char* word) {
    size_t n = std::char_traits<char>::length(word);
    if (t.compare(p, n, word) != 0) return Fail("bad literal");
    p += n;
    return true;
  }
  // Encodes one code point in one to four bytes. U+3042 takes the three-byte branch: 0xE0|3,
  // 0x80|1, 0x80|2 give E3 81 82.
  static void Utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // One well-formed UTF-8 character copied from the text.
  bool Character(std::string& out) {
    unsigned char c = static_cast<unsigned char>(t[p]);
    // The length comes from the lead byte. 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1
    // could only start overlong forms, and 0xF5 upward lies past U+10FFFF, so these give 0.
    size_t n = c < 0x80 ? 1 : c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    if (n == 0 || p + n > t.size()) return Fail("not UTF-8");
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(t[p + k]) & 0xC0) != 0x80) return Fail("not UTF-8");
    unsigned char c1 = n > 1 ? static_cast<unsigned char>(t[p + 1]) : 0;
    // Some lead bytes narrow the range of the second: after E0 and F0 a low one would be overlong,
    // after ED a high one would be a surrogate, and after F4 a high one would pass U+10FFFF.
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
        (c == 0xF4 && c1 >= 0x90))
      return Fail("not UTF-8");
    out.append(t, p, n);
    p += n;
    return true;
  }
  bool Hex4(unsigned& v) {
    if (p + 4 > t.size()) return Fail("short \\u escape");
    v = 0;
    for (int k = 0; k < 4; ++k) {
      char c = t[p++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= c - '0';
      else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
      else return Fail("bad \\u escape");
    }
    return true;
  }
  // Appends the decoded text to out, with the cursor on the opening quote at entry and past the
  // closing one on success.
  bool String(std::string& out) {
    if (p >= t.size() || t[p] != '"') return Fail("string expected");
    ++p;
    while (p < t.size()) {
      unsigned char c = static_cast<unsigned char>(t[p]);
      if (c == '"') {
        ++p;
        return true;
      }
      if (c < 0x20) return Fail("raw control character in a string");
      if (c != '\\') {
        if (!Character(out)) return false;
        continue;
      }
      if (++p >= t.size()) return Fail("cut escape");
      char e = t[p++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned v = 0;
          if (!Hex4(v)) return false;
          if (v >= 0xD800 && v < 0xDC00) {
            unsigned lo = 0;
            if (t.compare(p, 2, "\\u") != 0) return Fail("lone surrogate");
            p += 2;
            if (!Hex4(lo) || lo < 0xDC00 || lo >= 0xE000) return Fail("lone surrogate");
            v = 0x10000 + ((v - 0xD800) << 10) + (lo - 0xDC00);
          } else if (v >= 0xDC00 && v < 0xE000) {
            return Fail("lone surrogate");
          }
          Utf8(out, v);
          break;
        }
        default: return Fail("bad escape");
      }
    }
    return Fail("unterminated string");
  }
  // Fills a fresh node and leaves the cursor just after the value, calling itself for nested ones.
  // On failure v may be half filled; Parse then discards the whole tree.
  bool Value(JsonValue& v) {
    Space();
    if (p >= t.size()) return Fail("value expected");
    char c = t[p];
    if (c == '{') {
      v.type = JsonValue::Type::Object;
      ++p;
      Space();
      // The empty object is accepted only here, before the loop. After a comma the loop insists on
      // another key, so {"a":1,} fails.
      if (p < t.size() && t[p] == '}') return ++p, true;
      for (;;) {
        Space();
        std::string key;
        if (!String(key)) return false;
        Space();
        if (p >= t.size() || t[p] != ':') return Fail("':' expected");
        ++p;
        JsonValue member;
        if (!Value(member)) return false;
        v.members.emplace_back(std::move(key), std::move(member));
        Space();
        if (p < t.size() && t[p] == ',') {
          ++p;
          continue;
        }
        if (p < t.size() && t[p] == '}') return ++p, true;
        return Fail("',' or '}' expected");
      }
    }
    if (c == '[') {
      v.type = JsonValue::Type::Array;
      ++p;
      Space();
      if (p < t.size() && t[p] == ']') return ++p, true;
      for (;;) {
        JsonValue item;
        if (!Value(item)) return false;
        v.items.push_back(std::move(item));
        Space();
        if (p < t.size() && t[p] == ',') {
          ++p;
          continue;
        }
        if (p < t.size() && t[p] == ']') return ++p, true;
        return Fail("',' or ']' expected");
      }
    }
    if (c == '"') {
      v.type = JsonValue::Type::String;
      return String(v.s);
    }
    // The comma operator sets the type and value first; the result returned is Literal's.
    if (c == 't') return v.type = JsonValue::Type::Bool, v.b = true, Literal("true");
    if (c == 'f') return v.type = JsonValue::Type::Bool, v.b = false, Literal("false");
    if (c == 'n') return v.type = JsonValue::Type::Null, Literal("null");
    // A number in JSON's own grammar (no leading '+', no bare '.', no hex).
    size_t start = p;
    if (t[p] == '-') ++p;
    if (p >= t.size() || !isdigit(static_cast<unsigned char>(t[p]))) return Fail("value expected");
    // A leading zero ends the integer part, so "01" reads as 0 and the 1 left over makes the
    // caller fail.
    if (t[p] == '0') ++p;
    else
      while (p < t.size() && isdigit(static_cast<unsigned char>(t[p]))) ++p;
    if (p < t.size() && t[p] == '.') {
      ++p;
      if (p >= t.size() || !isdigit(static_cast<unsigned char>(t[p]))) return Fail("digit expected");
      while (p < t.size() && isdigit(static_cast<unsigned char>(t[p]))) ++p;
    }
    if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
      ++p;
      if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
      if (p >= t.size() || !isdigit(static_cast<unsigned char>(t[p]))) return Fail("digit expected");
      while (p < t.size() && isdigit(static_cast<unsigned char>(t[p]))) ++p;
    }
    v.type = JsonValue::Type::Number;
    v.n = std::strtod(t.substr(start, p - start).c_str(), nullptr);
    return true;
  }
};

inline void Write(const JsonValue& v, std::string& out) {
  switch (v.type) {
    case JsonValue::Type::Null: out += "null"; break;
    case JsonValue::Type::Bool: out += v.b ? "true" : "false"; break;
    case JsonValue::Type::Number: {
      char buf[32];
      // Seventeen significant digits let a double be read back exactly: 4 prints as 4, but 0.1
      // prints as 0.10000000000000001.
      std::snprintf(buf, sizeof buf, "%.17g", v.n);
      out += buf;
      break;
    }
    case JsonValue::Type::String: {
      out += '"';
      for (char c : v.s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
          out += "\\n";
          continue;
        }
        out += c;
      }
      out += '"';
      break;
    }
    case JsonValue::Type::Array:
      out += '[';
      for (size_t i = 0; i < v.items.size(); ++i) {
        if (i) out += ',';
        Write(v.items[i], out);
      }
      out += ']';
      break;
    case JsonValue::Type::Object:
      out += '{';
      for (size_t i = 0; i < v.members.size(); ++i) {
        if (i) out += ',';
        // The key is wrapped in a string node so that it gets the same quoting and escaping as a
        // value.
        JsonValue key;
        key.type = JsonValue::Type::String;
        key.s = v.members[i].first;
        Write(key, out);
        out += ':';
        Write(v.members[i].second, out);
      }
      out += '}';
      break;
  }
}

}  // namespace json_detail

inline std::unique_ptr<JsonValue> JsonValue::Parse(const std::string& text, std::string* error) {
  json_detail::Reader r{text, 0, {}};
  auto v = std::make_unique<JsonValue>();
  bool ok = r.Value(*v);
  if (ok) {
    // Trailing whitespace is allowed, anything else is not: "1 2" parses the 1 and then fails at
    // byte 2.
    r.Space();
    if (r.p != text.size()) ok = r.Fail("text after the value");
  }
  if (!ok) {
    // The error string is written only on failure; after a success it keeps what it held before.
    if (error) *error = r.error;
    return nullptr;
  }
  return v;
}

inline std::string JsonValue::str() const {
  std::string out;
  json_detail::Write(*this, out);
  return out;
}

}  // namespace pel::test
