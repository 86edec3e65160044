// JEDEC fuse map: the states of the first fuse block, packed eight to a byte.
#include <string_view>

#include "quelt_bootstrap.h"

namespace {

constexpr std::size_t line_limit = 127;  // characters of a line that take part in the comparison

enum class State { header, fuses, done };

// The only lines that open the fuse block: the fuse address 0 in six or seven digits.
constexpr bool opens_fuse_block(std::string_view line) {
  return line == "L000000" || line == "L0000000";
}

constexpr bool is_line_end(unsigned char c) { return c == '\n' || c == '\r'; }
constexpr bool is_blank(unsigned char c) { return c == ' ' || c == '\t' || is_line_end(c); }

class FusePacker {
 public:
  FusePacker(unsigned char* output, std::size_t allocated)
      : output_(output), allocated_(allocated) {}

  bool full() const { return produced_ >= allocated_; }
  std::size_t produced() const { return produced_; }

  void shift(bool fuse) {
    byte_ = static_cast<unsigned char>(byte_ * 2 + fuse);
    ++count_;
  }

  // One byte less than the room: the last byte of the output is never written.
  void store_if_complete() {
    if (count_ < 8 || produced_ + 1 >= allocated_) return;
    output_[produced_++] = byte_;
    byte_ = 0;
    count_ = 0;
  }

 private:
  unsigned char* output_;
  std::size_t allocated_;
  std::size_t produced_ = 0;
  unsigned char byte_ = 0;
  unsigned count_ = 0;
};

}  // namespace

extern "C" void bs_jed_to_bit(const unsigned char* input, std::size_t input_size,
                              unsigned char* output, std::size_t output_allocated,
                              unsigned int* output_filled) {
  if (!output_filled) return;
  *output_filled = 0;
  if (!input || !output) return;

  FusePacker packer(output, output_allocated);
  State state = State::header;
  char line[line_limit];
  std::size_t line_length = 0;

  for (std::size_t i = 0; i < input_size && !packer.full() && state != State::done; ++i) {
    const unsigned char c = input[i];
    if (state == State::header) {
      if (is_line_end(c)) {
        if (opens_fuse_block({line, line_length})) state = State::fuses;
        line_length = 0;
      } else if (line_length < line_limit) {
        line[line_length++] = static_cast<char>(c);
      }
      continue;
    }
    if (c == '0' || c == '1') {
      packer.shift(c == '1');
    } else if (!is_blank(c)) {
      state = State::done;
    }
    packer.store_if_complete();
  }
  if (state == State::done) *output_filled = static_cast<unsigned int>(packer.produced());
}
