// Bounded writing into a caller's text buffer.
#include "support/text_buffer.h"

namespace quelt::support {

TextBuffer::TextBuffer(char* buffer, int size)
    : buffer_(buffer && size > 0 ? buffer : nullptr),
      capacity_(buffer_ ? static_cast<std::size_t>(size) - 1 : 0) {
  clear();
}

void TextBuffer::clear() {
  length_ = 0;
  if (buffer_) buffer_[0] = '\0';
}

TextBuffer& TextBuffer::operator<<(std::string_view text) {
  if (!buffer_) return *this;
  for (char c : text) {
    if (length_ == capacity_) break;
    buffer_[length_++] = c;
  }
  buffer_[length_] = '\0';
  return *this;
}

TextBuffer& TextBuffer::decimal(unsigned value) {
  char digits[10];
  std::size_t n = 0;
  do {
    digits[sizeof digits - ++n] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return *this << std::string_view(digits + sizeof digits - n, n);
}

TextBuffer& TextBuffer::hex8(unsigned value) {
  char digits[8];
  for (int i = 7; i >= 0; --i, value >>= 4) digits[i] = "0123456789abcdef"[value & 0xF];
  return *this << std::string_view(digits, sizeof digits);
}

}  // namespace quelt::support
