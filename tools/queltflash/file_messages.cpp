#include "file_messages.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace queltflash {
namespace {

void append(std::string& text, const std::string& part) {
  text += (text.empty() ? "" : ": ") + part;
}

// " (...)" with what the report holds: the entry at fault, what is wrong, the OS reason.
std::string details(const bs_file_report& report) {
  std::string text;
  if (report.entry != 0)
    text = "entry " + std::to_string(report.entry) + " at offset " + std::to_string(report.offset);
  if (report.reason) append(text, report.reason);
  if (report.os_error != 0) append(text, std::strerror(report.os_error));
  return text.empty() ? text : " (" + text + ")";
}

void report_failure(const char* action, const char* filename, int result,
                    const bs_file_report& report) {
  std::fprintf(stderr, "Cannot %s upgrade configuration file '%s': %s%s\n", action, filename,
               hl_geterrortext(result), details(report).c_str());
}

}  // namespace

void report_load_failure(const char* filename, int result, const bs_file_report& report) {
  report_failure("use", filename, result, report);
}

void report_dump_failure(const char* filename, int result, const bs_file_report& report) {
  report_failure("write", filename, result, report);
}

}  // namespace queltflash
