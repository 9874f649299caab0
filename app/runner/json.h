// A small JSON writer for the runner's dumps: one object on one line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pel::app {

class Json {
 public:
  Json& BeginObject();
  Json& EndObject();
  Json& BeginArray();
  Json& EndArray();
  Json& Key(std::string_view k);
  Json& String(std::string_view s);
  Json& Number(double v);
  Json& Int(long long v);
  Json& Bool(bool b);
  Json& Null();
  const std::string& str() const { return out_; }

 private:
  void Separate();
  std::string out_;
  std::vector<bool> first_;  // per open container: no element written yet
  bool afterKey_ = false;
};

// The text with JSON escapes (quotes not included).
std::string JsonEscape(std::string_view s);

}  // namespace pel::app
