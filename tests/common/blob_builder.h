// Builds blobs of image entries (the bytes of an upgrade configuration file) for tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bootstrap/crc32.h"
#include "common/scratch_dir.h"
#include "quelt_bootstrap.h"

namespace quelt::test {

using Bytes = std::vector<unsigned char>;

inline Bytes pattern(std::size_t length, unsigned char seed) {
  Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 7);
  return bytes;
}

// A Xilinx .bit file of `length` bytes (at least 62): preamble, fields a to d, field e with a
// dummy word, the sync word and pattern bytes. The images of .bit chips must look like this.
inline Bytes bit_image(std::size_t length, unsigned char seed) {
  Bytes out = {0x00, 0x09, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x00, 0x00, 0x01};
  auto field = [&out](char key, const std::string& text) {
    const auto size = static_cast<unsigned char>(text.size() + 1);
    out.insert(out.end(), {static_cast<unsigned char>(key), 0, size});
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
  };
  field('a', "a");
  field('b', "b");
  field('c', "2015/10/22");
  field('d', "10:00:00");
  const std::size_t data = length - out.size() - 5;
  out.push_back('e');
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(data >> shift));
  out.insert(out.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x99, 0x55, 0x66});
  const Bytes rest = pattern(length - out.size(), seed);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

inline void put_le32(Bytes& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

inline std::uint32_t le32_at(const Bytes& bytes, std::size_t pos) {
  return std::uint32_t{bytes[pos]} | std::uint32_t{bytes[pos + 1]} << 8 |
         std::uint32_t{bytes[pos + 2]} << 16 | std::uint32_t{bytes[pos + 3]} << 24;
}

struct EntrySpec {
  std::uint32_t devtype = 26;
  std::uint32_t chipid = 0;
  std::uint32_t version = 0;
  Bytes image;
  std::uint32_t checksum_delta = 0;  // added to the correct CRC-32
  std::uint32_t magic_base = 0xDEA78000;
};

inline Bytes entry(const EntrySpec& e) {
  Bytes out;
  put_le32(out, e.magic_base | e.devtype);
  put_le32(out, e.chipid);
  put_le32(out, e.version);
  put_le32(out, 0);
  put_le32(out, quelt::bootstrap::crc32_bitwise(e.image) + e.checksum_delta);
  put_le32(out, static_cast<std::uint32_t>(e.image.size()));
  out.insert(out.end(), e.image.begin(), e.image.end());
  return out;
}

inline Bytes blob(const std::vector<EntrySpec>& entries) {
  Bytes out;
  for (const EntrySpec& e : entries) {
    const Bytes one = entry(e);
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}

inline Bytes read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Frees a bs_handle at the end of a scope.
struct HandleGuard {
  bs_handle* pbs = nullptr;
  ~HandleGuard() { bs_free(pbs); }
};

}  // namespace quelt::test
