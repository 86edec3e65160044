#include "text_input.h"

#include <cstring>

namespace quelt::fuzz {

Input::Input(const std::uint8_t* data, std::size_t size, bool leading_offset) {
  constexpr std::size_t max_words = 8;
  if (leading_offset && size > 0) {
    offset_ = static_cast<std::int8_t>(data[0]);
    ++data;
    --size;
  }
  const std::uint8_t* end = data + size;
  do {
    const std::uint8_t* stop =
        data == end ? end : static_cast<const std::uint8_t*>(std::memchr(data, 0, end - data));
    if (!stop) stop = end;
    const std::size_t length = static_cast<std::size_t>(stop - data);
    auto word = std::make_unique<char[]>(length + 1);
    std::memcpy(word.get(), data, length);
    word[length] = '\0';
    argv_.push_back(word.get());
    words_.push_back(std::move(word));
    data = stop == end ? end : stop + 1;
  } while (data < end && words_.size() < max_words);
}

}  // namespace quelt::fuzz
