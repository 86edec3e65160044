// Sync output words: the parser on up to eight words; every word it yields prints as a text
// whose words parse to a word that prints the same. ("userdef" and the numeric form have no
// parser words.)
#include <string>
#include <vector>

#include "check.h"
#include "quelt_support.h"
#include "text_input.h"

namespace {

std::string printed(int word) {
  char text[HL_SUPPORT_SYNC_SIZE];
  hl_support_syncout2string(word, text, sizeof text);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quelt::fuzz::Input in(data, size);
  const int word = hl_support_string2syncout(in.argc(), in.argv());
  if (word == -1) return 0;
  const std::string text = printed(word);
  if (text.starts_with("mode=") || text.starts_with("userdef")) return 0;
  std::string split = text;
  std::vector<char*> words{split.data()};
  for (char& c : split) {
    if (c != ' ') continue;
    c = '\0';
    words.push_back(&c + 1);
  }
  FUZZ_CHECK(printed(hl_support_string2syncout(static_cast<int>(words.size()), words.data())) ==
             text);
  return 0;
}
