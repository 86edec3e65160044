// Splitting of slash-separated mode texts into fixed fields.
#pragma once

#include <string_view>

namespace quelt::support {

// Eight fields of at most 31 characters each, as the mode text parsers read them.
struct TextFields {
  static constexpr int max_fields = 8;
  static constexpr int field_size = 32;

  explicit TextFields(std::string_view first_field);

  // Splits `text` into the fields from index `first` on. A slash at the current position gives
  // an empty field; a field ends at a slash, at the end of the text or after 31 characters, and
  // the character that ended it (the slash, or a cut field's 32nd character) is dropped. Text
  // after the eighth field is ignored.
  void split(const char* text, int first);

  std::string_view operator[](int index) const { return {fields_[index]}; }
  int count() const { return filled_; }

 private:
  char fields_[max_fields][field_size] = {};
  int filled_ = 1;  // the preset first field
};

// The position in `text` where a parse with `offset` starts, or null when the offset lies
// outside the text (below 0 or past its terminator).
const char* text_at_offset(const char* text, int offset);

}  // namespace quelt::support
