// The colour conversion matrix of a jack, in 16.16 fixed point on the way to the driver.
#include <cmath>
#include <cstdint>
#include <limits>

#include "queltoem/control_request.h"

namespace {

enum MatrixForm : int {
  numbers = 1,
  types = 2,
};

constexpr double fixed_one = 65536.0;
constexpr std::size_t coefficients = 10;
constexpr std::size_t offsets = 4;

// Rounds half away from zero; values beyond the 32-bit range saturate instead of overflowing.
std::int32_t to_fixed(double value) {
  const double scaled = value > 0 ? value * fixed_one + 0.5 : value * fixed_one - 0.5;
  if (std::isnan(scaled)) return 0;
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  if (scaled <= lowest) return std::numeric_limits<std::int32_t>::min();
  if (scaled >= highest) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(scaled);
}

double from_fixed(std::int32_t value) { return std::ldexp(static_cast<double>(value), -16); }

// Matrix words: 10 coefficients, then 4 input offsets, then 4 output offsets.
constexpr std::size_t inoffset_at = coefficients;
constexpr std::size_t outoffset_at = coefficients + offsets;

void put_numbers(orvel_jack_matrix& record, const hl_jack_matrixinfo& info) {
  for (std::size_t i = 0; i < coefficients; ++i) record.matrix[i] = to_fixed(info.v1.matrix[i]);
  for (std::size_t i = 0; i < offsets; ++i) {
    record.matrix[inoffset_at + i] = to_fixed(info.v1.inoffset[i]);
    record.matrix[outoffset_at + i] = to_fixed(info.v1.outoffset[i]);
  }
  record.flags = static_cast<std::uint32_t>(info.v1.flags);
  record.matrixid = static_cast<std::uint32_t>(info.v1.matrixid);
}

// Leaves the caller's flags and matrix id alone.
void take_numbers(hl_jack_matrixinfo& info, const orvel_jack_matrix& record) {
  for (std::size_t i = 0; i < coefficients; ++i) info.v1.matrix[i] = from_fixed(record.matrix[i]);
  for (std::size_t i = 0; i < offsets; ++i) {
    info.v1.inoffset[i] = from_fixed(record.matrix[inoffset_at + i]);
    info.v1.outoffset[i] = from_fixed(record.matrix[outoffset_at + i]);
  }
}

// The load request of a form, or 3 for a form the driver does not know.
int fill_load(orvel_jack_matrix& record, int version, const hl_jack_matrixinfo& info) {
  switch (version) {
    case numbers:
      record.command = HL_JACKMATRIX_LOAD;
      put_numbers(record, info);
      return HL_OK;
    case types:
      record.command = HL_JACKMATRIX_SELECT;
      record.matrixtype_source = static_cast<std::uint32_t>(info.v2.matrixtype_source);
      record.matrixtype_dest = static_cast<std::uint32_t>(info.v2.matrixtype_dest);
      record.flags = static_cast<std::uint32_t>(info.v2.flags);
      record.matrixid = static_cast<std::uint32_t>(info.v2.matrixid);
      return HL_OK;
    default:
      return HL_ERROR_NOTIMPLEMENTED;
  }
}

int take_read(hl_jack_matrixinfo& info, int version, const orvel_jack_matrix& record) {
  switch (version) {
    case numbers:
      take_numbers(info, record);
      return HL_OK;
    case types:
      info.v2.matrixtype_source = static_cast<int>(record.matrixtype_source);
      info.v2.matrixtype_dest = static_cast<int>(record.matrixtype_dest);
      return HL_OK;
    default:
      return HL_ERROR_NOTIMPLEMENTED;
  }
}

}  // namespace

extern "C" int hl_jack_matrix(hl_handle* hl, int jack, int bquery, int version, int /*size*/,
                              hl_jack_matrixinfo* pvalue) {
  if (const int state = quelt::handle_error(hl)) return state;
  if (pvalue == nullptr) return HL_ERROR_BUFFER_NULL;
  auto record = quelt::request_record<orvel_jack_matrix>();
  record.jack = static_cast<std::uint32_t>(jack);
  if (bquery != 0) {
    record.command = HL_JACKMATRIX_READ;
  } else if (const int error = fill_load(record, version, *pvalue)) {
    return error;
  }
  const int result = quelt::exchange(hl, HL_CMD_JACK_MATRIX, record);
  if (bquery == 0 || result != HL_OK) return result;
  return take_read(*pvalue, version, record);
}
