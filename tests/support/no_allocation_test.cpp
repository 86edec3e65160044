// The conversions must not allocate. This program replaces the C allocator with one that counts
// while a test asks it to; sanitizer builds keep their own allocator and skip the check.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "support/written_text.h"

// gcc names its sanitizers in macros, clang answers __has_feature.
#if defined(__has_feature)
#define QUELT_CLANG_SANITIZER                                             \
  (__has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
   __has_feature(memory_sanitizer) || __has_feature(hwaddress_sanitizer))
#else
#define QUELT_CLANG_SANITIZER 0
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || QUELT_CLANG_SANITIZER
#define QUELT_COUNT_ALLOCATIONS 0
#else
#define QUELT_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

#if QUELT_COUNT_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
  if (counting) ++allocations;
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
  if (counting) ++allocations;
  return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
  if (counting) ++allocations;
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}
#endif

namespace quelt::support::test {
namespace {

// Every conversion once, on inputs that take its longest paths; buffers are prepared beforehand.
void run_every_conversion(char* buffer, int size, char* text, char* postfix, char** words,
                          int count) {
  hl_support_devtype2string(26);
  hl_support_devmode2string(3);
  hl_support_preset2string(0xFFF, buffer, size);
  hl_support_string2preset(text);
  hl_support_channel2string(0);
  hl_support_memorymode2string(1);
  hl_support_syncmode2guistring(2);
  hl_support_vtrinfo2string(buffer, size, -1);
  hl_support_analog2string(0x5421, buffer, size);
  hl_support_videomode2string(0x28);
  hl_support_iomode2string(0x1558A0A, buffer, size);
  hl_support_iomode2string_mode(3);
  hl_support_string2iomode(text, 0);
  hl_support_colormode2string_mode(0xA0000);
  hl_support_bit2string_mode(0x1000000);
  hl_support_syncmode2string(-1, buffer, size);
  hl_support_string2syncmode(postfix, postfix);
  hl_support_syncout2string(0xFF20FF, buffer, size);
  hl_support_string2syncout(count, words);
  hl_support_audioinput2string(1);
  hl_support_audiochannels2string(0);
  hl_support_audiofreq2string(48000);
  hl_support_iospeed2string(2);
  hl_support_string2audioinput(text);
  hl_support_string2audiochannels(text);
  hl_support_string2audiofreq(text);
  hl_support_string2iospeed(text);
  hl_support_string2videomode(text, 0);
  hl_support_string2videomode(text, 8);
  hl_option_value2string(nullptr, 226, 0x201);
  hl_query_value2string(nullptr, 13, 26);
}

TEST(NoAllocation, EveryConversion) {
  if (!QUELT_COUNT_ALLOCATIONS) GTEST_SKIP() << "the sanitizer owns the allocator";
  char buffer[256];
  std::string text = "SMPTE274/25I/YUV422A/10B/FRAME/8CH/16/" + std::string(100, '1');
  std::string postfix = "sdtv-hvttl";
  std::string w0 = "hvttl", w1 = "hrvf", w2 = "module", w3 = "12345678901234567890.5e-18";
  char* words[] = {w0.data(), w1.data(), w2.data(), w3.data()};

  allocations = 0;
  counting = true;
  run_every_conversion(buffer, sizeof buffer, text.data(), postfix.data(), words, 4);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);

  // The counter itself works.
  counting = true;
  void* p = std::malloc(16);
  counting = false;
  std::free(p);
  EXPECT_EQ(allocations.load(), 1);
}

}  // namespace
}  // namespace quelt::support::test
