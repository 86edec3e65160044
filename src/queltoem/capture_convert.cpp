// Colour matrix conversion of captured 8-bit 4:2:2 data, in place and in one pass.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "queltoem/capture_buffer.h"

namespace {

// One output byte: ((c0 * b0 + c1 * luma + c2 * b2) >> 8) + add, limited to 0..255.
struct Row {
  int c0, cluma, c2, add;
};

// U' (or B'), Y' (used for both lumas), V' (or R').
struct Kernel {
  Row first, luma, third;
};

constexpr Kernel A{{131, -87, -44, 128}, {29, 150, 77, 0}, {-21, -110, 131, 128}};
constexpr Kernel B{{112, -74, -38, 128}, {25, 129, 66, 16}, {-18, -94, 112, 128}};
constexpr Kernel C{{131, -101, -30, 128}, {18, 183, 54, 0}, {-12, -119, 131, 128}};
constexpr Kernel D{{112, -87, -26, 128}, {16, 157, 47, 16}, {-10, -102, 112, 128}};
constexpr Kernel E{{152, -101, -51, 128}, {34, 175, 89, -19}, {-25, -128, 152, 128}};
constexpr Kernel F{{152, -118, -35, 128}, {22, 213, 63, -19}, {-14, -138, 152, 128}};
constexpr Kernel G{{220, 0, 0, 18}, {0, 220, 0, 16}, {0, 0, 220, 18}};
constexpr Kernel H{{261, 0, 29, -17}, {-30, 256, -53, 41}, {19, 0, 262, -13}};
constexpr Kernel I{{224, 0, 25, 3}, {-25, 220, -46, 51}, {17, 0, 225, 7}};
constexpr Kernel J{{298, 0, 0, -21}, {0, 298, 0, -19}, {0, 0, 298, -21}};
constexpr Kernel K{{304, 0, 34, -41}, {-34, 298, -62, 29}, {22, 0, 306, -36}};
constexpr Kernel L{{253, 0, -28, 15}, {25, 256, 49, -37}, {-19, 0, 252, 11}};
constexpr Kernel M{{218, 0, -24, 31}, {22, 220, 42, -16}, {-16, 0, 216, 28}};
constexpr Kernel N{{295, 0, -33, -3}, {30, 298, 57, -63}, {-22, 0, 293, -8}};

constexpr int kFirstType = 1;
constexpr int kLastType = 6;
constexpr int kFirstTarget = 3;  // nothing converts to RGB

// Rows: from 1..6; columns: to 3..6.
constexpr std::array<std::array<const Kernel*, 4>, 6> kKernels{{
    {&A, &B, &C, &D},
    {&E, &A, &F, &C},
    {nullptr, &G, &H, &I},
    {&J, nullptr, &K, &H},
    {&L, &M, nullptr, &G},
    {&N, &L, &G, nullptr},
}};

const Kernel* find_kernel(int fromtype, int totype) {
  if (fromtype < kFirstType || fromtype > kLastType || totype < kFirstTarget || totype > kLastType)
    return nullptr;
  return kKernels[fromtype - kFirstType][totype - kFirstTarget];
}

inline unsigned char apply(const Row& r, int b0, int luma, int b2) {
  const int v = ((r.c0 * b0 + r.cluma * luma + r.c2 * b2) >> 8) + r.add;
  return static_cast<unsigned char>(std::clamp(v, 0, 255));
}

// Bytes to convert: every group that starts inside the picture, cut to the buffer's whole
// groups.
std::int64_t picture_bytes(int buffersize, int xsize, int ysize) {
  const std::int64_t picture = 2 * static_cast<std::int64_t>(xsize) * ysize;
  const std::int64_t count = std::min<std::int64_t>(buffersize, picture);
  if (count <= 0) return 0;
  return std::min<std::int64_t>((count + 3) / 4 * 4, buffersize - buffersize % 4);
}

}  // namespace

int hl_capture_convertbuffer(hl_handle* /*hl*/, unsigned char* buffer, int buffersize, int xsize,
                             int ysize, int fromtype, int totype) {
  const Kernel* k = find_kernel(fromtype, totype);
  const std::int64_t count = picture_bytes(buffersize, xsize, ysize);
  if (k == nullptr || buffer == nullptr || count == 0) return fromtype;
  for (unsigned char* g = buffer; g < buffer + count; g += 4) {
    const int b0 = g[0], y0 = g[1], b2 = g[2], y1 = g[3];
    g[0] = apply(k->first, b0, y0, b2);
    g[1] = apply(k->luma, b0, y0, b2);
    g[2] = apply(k->third, b0, y0, b2);
    g[3] = apply(k->luma, b0, y1, b2);
  }
  return totype;
}
