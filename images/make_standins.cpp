// Writes deterministic stand-ins for the three built-in Velora HDMI images: two Xilinx .bit
// files with real headers and the lengths of the shipped images, and a controller firmware
// image. Usage: make_standins <output folder>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Bitstream {
  const char* file;
  std::string_view design;                   // field a
  std::string_view part;                     // field b
  std::string_view date;                     // field c
  std::string_view time;                     // field d
  std::size_t length;                        // of the whole file
  std::vector<std::uint32_t> leading_words;  // dummy words, bus width pattern, sync word
  std::uint32_t seed;
};

constexpr std::uint32_t dummy = 0xFFFFFFFF;
constexpr std::uint32_t sync_word = 0xAA995566;
constexpr std::uint32_t noop = 0x20000000;

const Bitstream bitstreams[] = {
    {"fx100t_top_7_6_3_1.bit",
     "FX100T_top.ncd;UserID=0xFFFFFFFF",
     "5vfx100tff1136",
     "2015/10/22",
     "14:21:07",
     4923810,
     {dummy, dummy, dummy, dummy, dummy, dummy, dummy, dummy, 0x000000BB, 0x11220044, dummy, dummy,
      sync_word, noop, noop},
     0x5EED0001},
    {"clock_7_1_5.bit",
     "clock.ncd;UserID=0xFFFFFFFF",
     "3s1000fg320",
     "2015/09/22",
     "09:58:33",
     403026,
     {dummy, sync_word, noop, noop},
     0x5EED0002},
};

constexpr const char* firmware_file = "firmware_velora_20150513.sea";
constexpr std::size_t firmware_length = 196608;
constexpr std::uint32_t firmware_seed = 0x5EED0003;

// xorshift32: the same bytes on every build.
class Filler {
 public:
  explicit Filler(std::uint32_t seed) : state_(seed) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

 private:
  std::uint32_t state_;
};

void put_be(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void put_field(std::vector<unsigned char>& out, char key, std::string_view text) {
  out.push_back(static_cast<unsigned char>(key));
  put_be(out, static_cast<std::uint32_t>(text.size() + 1), 2);
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

std::vector<unsigned char> bitfile(const Bitstream& b) {
  std::vector<unsigned char> out = {0x00, 0x09, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F,
                                    0xF0, 0x0F, 0xF0, 0x00, 0x00, 0x01};
  put_field(out, 'a', b.design);
  put_field(out, 'b', b.part);
  put_field(out, 'c', b.date);
  put_field(out, 'd', b.time);
  out.push_back('e');
  const std::size_t data_length = b.length - out.size() - 4;
  put_be(out, static_cast<std::uint32_t>(data_length), 4);
  for (std::uint32_t word : b.leading_words) put_be(out, word, 4);
  Filler filler(b.seed);
  while (out.size() < b.length) out.push_back(static_cast<unsigned char>(filler.next()));
  return out;
}

std::vector<unsigned char> firmware() {
  std::vector<unsigned char> out;
  Filler filler(firmware_seed);
  while (out.size() < firmware_length) out.push_back(static_cast<unsigned char>(filler.next()));
  return out;
}

bool write(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_standins <output folder>\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  bool ok = true;
  for (const Bitstream& b : bitstreams) ok = write(folder + b.file, bitfile(b)) && ok;
  ok = write(folder + firmware_file, firmware()) && ok;
  if (!ok) std::fprintf(stderr, "make_standins: cannot write into %s\n", argv[1]);
  return ok ? 0 : 1;
}
