// One libFuzzer harness for every parser; the target's call comes in as QUELT_FUZZ_CALL.
#include "harness.h"

#include <cstring>

#include "quelt_clib.h"
#include "quelt_support.h"

namespace quelt::fuzz {

Input::Input(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t max_words = 8;
  if (size > 0) {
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quelt::fuzz::Input in(data, size);
  volatile int result = QUELT_FUZZ_CALL;
  (void)result;
  return 0;
}
