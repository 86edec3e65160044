// Firmware checks (request 96): the board's firmware against the driver's recommendation.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "queltoem/handle_check.h"
#include "queltoem/queries.h"
#include "queltoem/request_record.h"
#include "queltoem/requests.h"
#include "queltoem/text_copy.h"
#include "support/version_word.h"

namespace {

// How one board word is printed after the dotted firmware version.
enum class Form { whole, bytes_1_0, bytes_2_1_0, bytes_2_1_0_3 };

// A board word pair: word 2·pair holds the current value, word 2·pair + 1 the recommended one.
struct Segment {
  int pair;
  Form form;
};

struct CardTexts {
  int cardtype;
  bool short_version;  // "major.minor.patch" without fix and without board words
  int segment_count;
  std::array<Segment, 2> segments;
};

constexpr std::array<CardTexts, 7> card_texts = {{
    {4, true, 0, {}},
    {5, false, 2, {{{1, Form::whole}, {0, Form::whole}}}},
    {6, false, 1, {{{0, Form::whole}}}},
    {7, false, 1, {{{0, Form::bytes_1_0}}}},
    {8, false, 1, {{{0, Form::bytes_2_1_0}}}},
    {9, false, 1, {{{0, Form::bytes_2_1_0}}}},
    {10, false, 2, {{{0, Form::bytes_2_1_0_3}, {1, Form::bytes_2_1_0_3}}}},
}};
// Card type 8 with a non-zero recommended word 5 shows pair 2 before pair 0.
constexpr CardTexts card8_extended = {
    8, false, 2, {{{2, Form::bytes_2_1_0}, {0, Form::bytes_2_1_0}}}};
// Card type 8 also compares pair 1, unless its recommended word is 0.
constexpr int card8_optional_pair = 1;

constexpr int text_size = 128;
constexpr char no_version[] = "---";

enum Side { current = 0, recommended = 1 };

using Text = std::array<char, text_size>;

int byte_of(uint32_t word, int index) { return static_cast<int>(word >> (8 * index) & 0xFF); }

// Appends printf output to `text`, cut at its end.
void append(Text& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append(Text& text, const char* format, ...) {
  const std::size_t used = std::strlen(text.data());
  va_list args;
  va_start(args, format);
  std::vsnprintf(text.data() + used, text.size() - used, format, args);
  va_end(args);
}

void append_word(Text& text, uint32_t word, Form form) {
  switch (form) {
    case Form::whole:
      append(text, "-%d", static_cast<int>(word));
      break;
    case Form::bytes_1_0:
      append(text, "-%d.%d", byte_of(word, 1), byte_of(word, 0));
      break;
    case Form::bytes_2_1_0:
      append(text, "-%d.%d.%d", byte_of(word, 2), byte_of(word, 1), byte_of(word, 0));
      break;
    case Form::bytes_2_1_0_3:
      append(text, "-%s", quelt::support::version_text(word).c_str());
      break;
  }
}

const CardTexts* find_card(const orvel_firmware_check& check) {
  if (check.cardtype == 8 && check.board.words[5] != 0) return &card8_extended;
  const auto row = std::find_if(card_texts.begin(), card_texts.end(), [&](const CardTexts& c) {
    return static_cast<uint32_t>(c.cardtype) == check.cardtype;
  });
  return row == card_texts.end() ? nullptr : &*row;
}

// Major, minor, patch and fix of one side.
std::array<int, 4> dotted(const orvel_firmware_check& c, Side side) {
  if (side == current) {
    return {static_cast<int>(c.version_major), static_cast<int>(c.version_minor),
            static_cast<int>(c.version_patch), static_cast<int>(c.version_fix)};
  }
  return {static_cast<int>(c.recommended_major), static_cast<int>(c.recommended_minor),
          static_cast<int>(c.recommended_patch), static_cast<int>(c.recommended_fix)};
}

Text version_text(const orvel_firmware_check& check, const CardTexts* card, Side side) {
  Text text{};
  if (card == nullptr) {
    append(text, "%s", no_version);
    return text;
  }
  const std::array<int, 4> v = dotted(check, side);
  if (card->short_version) {
    append(text, "%d.%d.%d", v[0], v[1], v[2]);
    return text;
  }
  append(text, "%d.%d.%d.%d", v[0], v[1], v[2], v[3]);
  for (int i = 0; i < card->segment_count; ++i) {
    const Segment& segment = card->segments[i];
    append_word(text, check.board.words[2 * segment.pair + side], segment.form);
  }
  return text;
}

bool pair_differs(const orvel_firmware_check& check, int pair) {
  return check.board.words[2 * pair] != check.board.words[2 * pair + 1];
}

bool version_differs(const orvel_firmware_check& c) {
  return c.version_major != c.recommended_major || c.version_minor != c.recommended_minor ||
         c.version_patch != c.recommended_patch || c.version_fix != c.recommended_fix;
}

bool board_differs(const orvel_firmware_check& check, const CardTexts* card) {
  if (card == nullptr) return false;
  for (int i = 0; i < card->segment_count; ++i) {
    if (pair_differs(check, card->segments[i].pair)) return true;
  }
  return card->cardtype == 8 && check.board.words[2 * card8_optional_pair + 1] != 0 &&
         pair_differs(check, card8_optional_pair);
}

// Sizes of 128 or more, and negative sizes, count as 128; a size of 0 takes nothing.
void copy_clamped(char* to, int size, const Text& text) {
  if (size < 0 || size > text_size) size = text_size;
  quelt::copy_cut(to, static_cast<std::size_t>(size), text.data());
}

int firmware_check(hl_handle* hl, orvel_firmware_check& check) {
  check = quelt::request_record<orvel_firmware_check>();
  return ov_driver_call(hl, HL_CMD_FIRMWARE_CHECK, &check);
}

// The explaining text of hl_version_verify.
struct Verdict {
  int result = HL_OK;
  std::array<char, 512> text{};

  int fail(int code, const char* format, ...) __attribute__((format(printf, 3, 4)));
};

int Verdict::fail(int code, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  result = code;
  return code;
}

int check_driver(hl_handle* hl, Verdict& verdict) {
  int driver = 0;
  if (int error = hl_query_generic(hl, &driver, HL_QUERY_DRIVERVERSION, 0)) {
    return verdict.result = error;
  }
  if (driver == quelt_library_version) return HL_OK;
  using quelt::support::version_text;
  return verdict.fail(HL_ERROR_DRIVER_MISMATCH, "Driver version = %s != DLL version %s",
                      version_text(static_cast<uint32_t>(driver)).c_str(),
                      version_text(quelt_library_version).c_str());
}

int check_version(const orvel_firmware_check& c, Verdict& verdict) {
  const auto [major, minor, patch, fix] = dotted(c, current);
  const auto r = dotted(c, recommended);
  // Majors of 2 and below are one family.
  if (c.version_major != c.recommended_major && (c.version_major > 2 || c.recommended_major > 2)) {
    return verdict.fail(HL_ERROR_FIRMWARE, "Unknown Firmware version %d.%d.%d.%d", major, minor,
                        patch, fix);
  }
  if (minor != r[1] || patch != r[2] || fix != r[3]) {
    return verdict.fail(HL_ERROR_FIRMWARE,
                        "Firmware version %d.%d.%d.%d != recommended version %d.%d.%d.%d", major,
                        minor, patch, fix, r[0], r[1], r[2], r[3]);
  }
  return HL_OK;
}

// The board words of the families that have a rule for them. The texts print the recommended
// major with the current minor, patch and fix, which agree with the recommended ones by now.
int check_board(const orvel_firmware_check& c, Verdict& verdict) {
  const auto [major, minor, patch, fix] = dotted(c, current);
  const int rmajor = static_cast<int>(c.recommended_major);
  const uint32_t* b = c.board.words;
  const auto w = [b](int i) { return static_cast<int>(b[i]); };
  switch (c.cardtype) {
    case 6:
      if (b[0] == b[1]) return HL_OK;
      return verdict.fail(HL_ERROR_FIRMWARE, "Firmware spartan version %d != %d", w(0), w(1));
    case 9:
      // A newer board word than recommended is accepted.
      if (b[0] >= b[1]) return HL_OK;
      return verdict.fail(HL_ERROR_FIRMWARE,
                          "Firmware %d.%d.%d.%d_%d.%d.%d recommended version %d.%d.%d.%d_%d.%d.%d",
                          major, minor, patch, fix, byte_of(b[0], 2), byte_of(b[0], 1),
                          byte_of(b[0], 0), rmajor, minor, patch, fix, byte_of(b[1], 2),
                          byte_of(b[1], 1), byte_of(b[1], 0));
    case 5:
      if (b[2] == b[3] && b[0] == b[1]) return HL_OK;
      return verdict.fail(1, "Firmware %d.%d.%d.%d-%d-%d != %d.%d.%d.%d-%d-%d", major, minor, patch,
                          fix, w(2), w(0), rmajor, minor, patch, fix, w(3), w(1));
    default:
      return HL_OK;
  }
}

// The checks in order; the first that fails sets the verdict.
void verify(hl_handle* hl, Verdict& verdict) {
  orvel_firmware_check c{};
  if (int error = firmware_check(hl, c)) {
    verdict.result = error;
    return;
  }
  if (check_driver(hl, verdict) || check_version(c, verdict)) return;
  check_board(c, verdict);
}

}  // namespace

extern "C" int hl_version_check_firmware(hl_handle* hl, char* current_text, int current_size,
                                         char* recommended_text, int recommended_size) {
  if (int error = quelt::handle_error(hl)) return error;
  orvel_firmware_check check{};
  int result = firmware_check(hl, check);
  Text texts[2]{};
  if (result != HL_OK) {
    append(texts[current], "%s", no_version);
    append(texts[recommended], "%s", no_version);
  } else {
    const CardTexts* card = find_card(check);
    if (version_differs(check) || board_differs(check, card)) result = HL_ERROR_FIRMWARE;
    texts[current] = version_text(check, card, current);
    texts[recommended] = version_text(check, card, recommended);
  }
  copy_clamped(current_text, current_size, texts[current]);
  copy_clamped(recommended_text, recommended_size, texts[recommended]);
  return result;
}

extern "C" int hl_version_verify(hl_handle* hl, unsigned int /*spare*/, char* errorstring,
                                 int errorstringsize) {
  if (int error = quelt::handle_error(hl)) return error;
  Verdict verdict;
  verify(hl, verdict);
  // A negative size has no room at all.
  if (errorstringsize > 0) {
    quelt::copy_cut(errorstring, static_cast<std::size_t>(errorstringsize), verdict.text.data());
  }
  return verdict.result;
}
