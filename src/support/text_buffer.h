// Bounded writing into a caller's text buffer.
#pragma once

#include <cstddef>
#include <string_view>

namespace quelt::support {

// Appends texts into a buffer of `size` bytes. Never writes past it and keeps the text
// terminated; what does not fit is cut off. A null buffer or a size below 1 receives nothing.
class TextBuffer {
 public:
  TextBuffer(char* buffer, int size);

  TextBuffer& operator<<(std::string_view text);
  TextBuffer& decimal(unsigned value);
  TextBuffer& hex8(unsigned value);  // eight lower-case hexadecimal digits
  void clear();

 private:
  char* buffer_;
  std::size_t capacity_;  // characters that fit before the terminator
  std::size_t length_ = 0;
};

}  // namespace quelt::support
