// Splitting of slash-separated mode texts into fixed fields.
#include "support/text_fields.h"

#include <cstring>

namespace quelt::support {

TextFields::TextFields(std::string_view first_field) {
  first_field.copy(fields_[0], field_size - 1);
}

void TextFields::split(const char* text, int first) {
  int index = first;
  while (*text != '\0' && index < max_fields) {
    char* out = fields_[index];
    int length = 0;
    while (*text != '\0' && *text != '/' && length < field_size - 1) out[length++] = *text++;
    out[length] = '\0';
    ++index;
    if (*text != '\0') ++text;
  }
  if (index > filled_) filled_ = index;
}

const char* text_at_offset(const char* text, int offset) {
  if (offset < 0 || static_cast<std::size_t>(offset) > std::strlen(text)) return nullptr;
  return text + offset;
}

}  // namespace quelt::support
