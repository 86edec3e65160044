// A small JSON writer: objects, arrays, texts, numbers, booleans. Texts are escaped so that the
// document is valid whatever bytes they hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace queltflash {

class JsonWriter {
 public:
  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }
  // The name of the next value inside an object.
  JsonWriter& key(std::string_view name);
  void text(std::string_view text);
  void number(std::int64_t number);
  void boolean(bool flag);

  const std::string& document() const { return out_; }

 private:
  void open(char bracket);
  void close(char bracket);
  void separate();
  void string(std::string_view text);

  std::string out_;
  std::vector<bool> first_;  // per open object or array: no member written yet
  bool after_key_ = false;
};

// RFC 8259 string contents: quote, backslash and control characters escaped (\u00XX), valid
// UTF-8 kept, and every byte that is not part of valid UTF-8 written as \u00XX of its value.
std::string json_escape(std::string_view text);

}  // namespace queltflash
