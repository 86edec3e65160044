// Texts of the sync mode and sync output words, both ways.
#include <cstddef>
#include <cstring>

#include "quelt_setup.h"
#include "quelt_support.h"
#include "support/tables.h"
#include "support/text_buffer.h"

namespace quelt::support {
namespace {

constexpr Named sync_modes[] = {
    {HL_SYNC_INTERNAL, "internal"},
    {HL_SYNC_EXTERNAL, "external"},
    {HL_SYNC_ANALOG, "genlock analog"},
    {HL_SYNC_DIGITAL, "genlock digital"},
    {HL_SYNC_SLAVE, "slave"},
    {HL_SYNC_AUTO, "auto"},
    {HL_SYNC_BILEVEL, "bilevel"},
    {HL_SYNC_TRILEVEL, "trilevel"},
    {HL_SYNC_LTC, "ltc"},
};

constexpr Named hvttl_edges[] = {
    {HL_SYNC_HVTTL_HFVF, "hvttl hfvf"},
    {HL_SYNC_HVTTL_HRVF, "hvttl hrvf"},
    {HL_SYNC_HVTTL_HFVR, "hvttl hfvr"},
    {HL_SYNC_HVTTL_HRVR, "hvttl hrvr"},
};

// Second words of "hvttl", by edge field.
constexpr Named hvttl_edge_words[] = {
    {HL_SYNC_HVTTL_HFVF, "hfvf"},
    {HL_SYNC_HVTTL_HRVF, "hrvf"},
    {HL_SYNC_HVTTL_HFVR, "hfvr"},
    {HL_SYNC_HVTTL_HRVR, "hrvr"},
};

constexpr std::string_view sdtv_prefixes[] = {"sdtv-", "ntsc-", "pal-"};

// How a sync mode word takes the SD-TV prefix and a second word.
enum class SyncKind {
  plain,    // no prefix, no second word
  flagged,  // takes the prefix, ignores a second word
  edges,    // takes the prefix and an optional edge word
};

struct SyncWord {
  std::string_view word;
  unsigned mode;
  SyncKind kind;
};

constexpr SyncWord sync_words[] = {
    {"internal", HL_SYNC_INTERNAL, SyncKind::plain},
    {"int", HL_SYNC_INTERNAL, SyncKind::plain},
    {"external", HL_SYNC_EXTERNAL, SyncKind::flagged},
    {"ext", HL_SYNC_EXTERNAL, SyncKind::flagged},
    {"device", HL_SYNC_EXTERNAL, SyncKind::flagged},
    {"analog", HL_SYNC_ANALOG, SyncKind::plain},
    {"digital", HL_SYNC_DIGITAL, SyncKind::plain},
    {"slave", HL_SYNC_SLAVE, SyncKind::plain},
    {"auto", HL_SYNC_AUTO, SyncKind::plain},
    {"bilevel", HL_SYNC_BILEVEL, SyncKind::flagged},
    {"trilevel", HL_SYNC_TRILEVEL, SyncKind::flagged},
    {"hvttl", HL_SYNC_HVTTL, SyncKind::edges},
    {"ltc", HL_SYNC_LTC, SyncKind::flagged},
};
static_assert(unique_keys(sync_words, [](const SyncWord& w) { return w.word; }));

constexpr Named sync_outputs[] = {
    {HL_SYNCOUT_OFF, "off"},
    {HL_SYNCOUT_BILEVEL, "bilevel"},
    {HL_SYNCOUT_TRILEVEL, "trilevel"},
    {HL_SYNCOUT_HVTTL_HFVF, "hvttl hfvf"},
    {HL_SYNCOUT_USERDEF, "userdef"},
    {HL_SYNCOUT_DEFAULT, "default"},
    {HL_SYNCOUT_HVTTL_HRVF, "hvttl hrvf"},
    {HL_SYNCOUT_HVTTL_HFVR, "hvttl hfvr"},
    {HL_SYNCOUT_HVTTL_HRVR, "hvttl hrvr"},
    {HL_SYNCOUT_AUTOMATIC, "automatic"},
};

constexpr Named sync_output_places[] = {
    {HL_SYNCOUT_MAIN, " main"}, {HL_SYNCOUT_MODULE, " module"}, {HL_SYNCOUT_GREEN, " green"}};

// Words that replace the whole running sync output word with a signal.
constexpr Named sync_output_signal_words[] = {
    {HL_SYNCOUT_DEFAULT, "default"},     {HL_SYNCOUT_OFF, "off"},
    {HL_SYNCOUT_BILEVEL, "bilevel"},     {HL_SYNCOUT_TRILEVEL, "trilevel"},
    {HL_SYNCOUT_USERDEF, "user"},        {HL_SYNCOUT_AUTOMATIC, "auto"},
    {HL_SYNCOUT_AUTOMATIC, "automatic"},
};

constexpr Named hvttl_output_edge_words[] = {
    {HL_SYNCOUT_HVTTL_HFVF, "hfvf"},
    {HL_SYNCOUT_HVTTL_HFVR, "hfvr"},
    {HL_SYNCOUT_HVTTL_HRVF, "hrvf"},
    {HL_SYNCOUT_HVTTL_HRVR, "hrvr"},
};

// Words that add where the signal goes.
constexpr Named sync_output_place_words[] = {
    {HL_SYNCOUT_GREEN, "green"},
    {HL_SYNCOUT_GREEN, "ongreen"},
    {HL_SYNCOUT_MODULE, "module"},
    {HL_SYNCOUT_MAIN, "main"},
};

// The parser accepts levels up to 409.4 V and stores them 12 bits wide, clearing all 12 bits so
// that a later level replaces an earlier one; the text shows the low 8 bits.
constexpr unsigned max_level_tenths = 4094;
constexpr unsigned parsed_level_mask = 0x0FFF0000;

// The decimal number at the start of `word` (digits, an optional fraction, an optional exponent;
// the rest is ignored) in tenths, truncated towards zero. Computed on the digits, so that "4.1"
// is exactly 41; any value above `limit` yields limit + 1.
unsigned tenths_of(const char* word, unsigned limit) {
  constexpr int kept_digits = 6;  // enough for any value up to 99999 tenths
  int kept[kept_digits] = {};
  long long significant = 0;  // significant digits seen
  long long scale = 0;        // value = digits * 10^scale
  bool fraction = false;
  for (const char* c = word;; ++c) {
    if (*c == '.' && !fraction) {
      fraction = true;
      continue;
    }
    if (*c < '0' || *c > '9') {
      word = c;
      break;
    }
    if (significant == 0 && *c == '0') {
      if (fraction) --scale;
      continue;
    }
    if (significant < kept_digits) kept[significant] = *c - '0';
    ++significant;
    if (fraction) --scale;
  }
  if (*word == 'e' || *word == 'E') {
    const char* c = word + 1;
    const bool negative = *c == '-';
    if (*c == '-' || *c == '+') ++c;
    long long exponent = 0;
    for (; *c >= '0' && *c <= '9'; ++c)
      if (exponent < 1000000) exponent = exponent * 10 + (*c - '0');
    if (c[-1] >= '0' && c[-1] <= '9') scale += negative ? -exponent : exponent;
  }
  if (significant == 0) return 0;
  const long long integer_digits = significant + scale + 1;  // digits before the point of tenths
  if (integer_digits <= 0) return 0;
  if (integer_digits > 5) return limit + 1;
  unsigned tenths = 0;
  for (long long i = 0; i < integer_digits; ++i)
    tenths = tenths * 10 + (i < significant ? kept[i] : 0);
  return tenths > limit ? limit + 1 : tenths;
}

// The form of a value without a name: "mode=<low part>(<whole word in hex>)".
void write_numeric(TextBuffer& out, unsigned low, unsigned word) {
  out << "mode=";
  out.decimal(low) << "(";
  out.hex8(word) << ")";
}

}  // namespace
}  // namespace quelt::support

using namespace quelt::support;

extern "C" void hl_support_syncmode2string(int syncmode, char* buffer, int buffersize) {
  const unsigned word = static_cast<unsigned>(syncmode);
  const unsigned mode = word & HL_SYNC_MASK;
  TextBuffer out(buffer, buffersize);
  if (word & HL_SYNC_SDTV) out << "sdtv-";
  if (mode == HL_SYNC_HVTTL) {
    out << name_or(hvttl_edges, word & HL_SYNC_HVTTL_EDGEMASK, "hvttl");
  } else if (const Named* name = find_code(sync_modes, mode)) {
    out << name->name;
  } else {
    out.clear();  // the numeric form replaces the prefix too
    write_numeric(out, mode, word);
  }
}

extern "C" int hl_support_string2syncmode(const char* svname, const char* postfix) {
  if (!svname) return -1;
  std::string_view name = svname;
  unsigned sdtv = 0;
  for (std::string_view prefix : sdtv_prefixes) {
    if (name.starts_with(prefix)) {
      name.remove_prefix(prefix.size());
      sdtv = HL_SYNC_SDTV;
      break;
    }
  }
  const SyncWord* match = nullptr;
  for (const SyncWord& w : sync_words)
    if (w.word == name) match = &w;
  if (!match) return -1;

  switch (match->kind) {
    case SyncKind::flagged:
      return static_cast<int>(match->mode | sdtv);
    case SyncKind::edges: {
      // Without an edge word the prefix bit stays, as with "hfvf", the same edges.
      if (!postfix) return static_cast<int>(match->mode | sdtv);
      const Named* edge = find_name(hvttl_edge_words, postfix);
      return edge ? static_cast<int>(match->mode | edge->code | sdtv) : -1;
    }
    case SyncKind::plain:
      if (sdtv || (postfix && *postfix)) return -1;
      return static_cast<int>(match->mode);
  }
  return -1;
}

extern "C" void hl_support_syncout2string(int syncout, char* buffer, int buffersize) {
  const unsigned word = static_cast<unsigned>(syncout);
  const unsigned signal = word & HL_SYNCOUT_SIGNALMASK;
  TextBuffer out(buffer, buffersize);
  if (const Named* name = find_code(sync_outputs, signal)) {
    out << name->name;
  } else {
    write_numeric(out, signal, word);
  }
  out << name_or(sync_output_places, word & HL_SYNCOUT_WHEREMASK, "");
  const unsigned level = (word & HL_SYNCOUT_LEVELMASK) >> HL_SYNCOUT_LEVELSHIFT;
  if (level != 0) {
    out << " ";
    out.decimal(level / 10) << ".";
    out.decimal(level % 10) << "v";
  }
}

extern "C" int hl_support_string2syncout(int argc, char** argv) {
  if (argc < 1 || !argv) return -1;
  unsigned word = 0xFFFFFFFFu;  // no signal chosen yet
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    if (!arg) return -1;
    if (const Named* signal = find_name(sync_output_signal_words, arg)) {
      word = signal->code;
    } else if (std::strcmp(arg, "hvttl") == 0) {
      word = HL_SYNCOUT_HVTTL_HFVF;
      const Named* edge =
          i + 1 < argc && argv[i + 1] ? find_name(hvttl_output_edge_words, argv[i + 1]) : nullptr;
      if (edge) {
        word = edge->code;
        ++i;
      }
    } else if (const Named* place = find_name(sync_output_place_words, arg)) {
      word |= place->code;
    } else if (*arg >= '0' && *arg <= '9') {
      const unsigned tenths = tenths_of(arg, max_level_tenths);
      word = tenths > max_level_tenths
                 ? 0xFFFFFFFFu
                 : (word & ~parsed_level_mask) | (tenths << HL_SYNCOUT_LEVELSHIFT);
    } else {
      return -1;
    }
  }
  return static_cast<int>(word);
}
