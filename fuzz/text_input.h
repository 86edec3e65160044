// The input of a text parser's fuzz target: the fuzzer's bytes (after a leading offset byte, for
// the parsers that take an offset), cut at NUL bytes into up to eight words. Each word lives in its
// own allocation of exactly its length plus the terminator, so that a parser reading past a word's
// end is caught by the address sanitizer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quelt::fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size, bool leading_offset = false);

  char* text() { return word(0); }
  char* second() { return words_.size() > 1 ? words_[1].get() : nullptr; }  // null when absent
  int argc() const { return static_cast<int>(argv_.size()); }
  char** argv() { return argv_.data(); }
  // From the leading byte: -128 to 127, so offsets before, inside and past the text.
  int offset() const { return offset_; }

 private:
  char* word(std::size_t i) { return words_[i].get(); }

  std::vector<std::unique_ptr<char[]>> words_;
  std::vector<char*> argv_;
  int offset_ = 0;
};

}  // namespace quelt::fuzz
