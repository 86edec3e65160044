// queltflash: finds the boards and updates their firmware.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "quelt_bootstrap.h"

namespace {

constexpr int exit_ok = 0;
constexpr int exit_failed = 1;  // an update, a dump or a load failed
constexpr unsigned int card_indices = 8;

constexpr const char* usage_lines[] = {
    " Options:",
    " -a               : Update all cards without interaction.",
    " -f               : Force update of all chips (ignore version check).",
    " -w <filename>    : Dump upgrade configuration to file.",
    " -r <filename>    : Use upgrade configuration file.",
    " -s <#>           : Program card with serial <#>.",
    " -c <#>           : Program card with id <#>.",
};

constexpr const char* driver_resources_message =
    "\nTo flash firmware on Mac OS X > 10.9, you have to unload the "
    "\"com.apple.driver.AppleUSBFTDI\" first.\n Please execute: \"sudo kextunload -b "
    "com.apple.driver.AppleUSBFTDI\"\n";

struct Settings {
  bs_handle* handle = nullptr;
  int load_result = 0;
  unsigned int serial = 0;
  int card_id = -1;
  bool update_all = false;
  bool force = false;
  bool usage = false;
};

// Neither an interrupt from the keyboard nor a termination request may cut an update short.
void bs_signal_handler(int) {}

void ignore_interrupts() {
  struct sigaction action {};
  action.sa_handler = bs_signal_handler;
  action.sa_flags = SA_RESTART;  // a read of the user's answer goes on waiting
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void print_usage() {
  for (const char* line : usage_lines) std::printf("%s\n", line);
  std::printf("\n");
}

// -w: the built-in images, whatever an earlier -r loaded.
int dump_configuration(const char* filename) {
  bs_handle* builtin = nullptr;
  int res = bs_init_data(&builtin, nullptr, 0);
  if (res == HL_OK) res = bs_write_file(builtin, filename);
  bs_free(builtin);
  if (res != HL_OK) std::printf("Dump failed: '%s'\n\n", hl_geterrortext(res));
  return res == HL_OK ? exit_ok : exit_failed;
}

void load_configuration(Settings& s, const char* filename) {
  bs_free(s.handle);
  s.handle = nullptr;
  s.load_result = bs_init(&s.handle, filename);
}

unsigned int serial_value(const char* text) {
  return static_cast<unsigned int>(std::strtoul(text, nullptr, 10));
}

int card_value(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

// Parses the arguments; a -w ends the program at once, with its status in *dump_status.
bool parse(int argc, char** argv, Settings& s, int* dump_status) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "-a") {
      s.update_all = true;
    } else if (arg == "-f") {
      s.force = true;
    } else if (arg == "-w" && has_value) {
      *dump_status = dump_configuration(argv[i + 1]);
      return false;
    } else if (arg == "-r" && has_value) {
      load_configuration(s, argv[++i]);
    } else if (arg == "-s" && has_value) {
      s.serial = serial_value(argv[++i]);
    } else if (arg == "-c" && has_value) {
      s.card_id = card_value(argv[++i]);
    } else {
      s.usage = true;
    }
  }
  return true;
}

struct ScanResult {
  bool handled = false;
  bool failed = false;
};

bool wanted(const Settings& s, const bs_handle* pbs) {
  if (s.card_id >= 0) return true;
  if (s.serial != 0) return static_cast<unsigned int>(pbs->serial) == s.serial;
  return true;
}

ScanResult scan_cards(const Settings& s) {
  ScanResult result;
  bs_handle* pbs = s.handle;
  for (unsigned int index = 0; index < card_indices; ++index) {
    if (s.card_id >= 0 && static_cast<unsigned int>(s.card_id) != index) continue;
    const int res = bs_open(pbs, index, 0);
    if (res == HL_ERROR_DRIVER_RESOURCES) {
      std::printf("%s\n", driver_resources_message);
      break;
    }
    if (res == HL_ERROR_DEVICENOTFOUND) break;
    if (res != HL_OK) continue;
    if (wanted(s, pbs)) {
      if (const int update = bs_update(pbs)) {
        std::printf("\nUpdate failed: '%s'\n\n", hl_geterrortext(update));
        result.failed = true;
      }
      result.handled = true;
    }
    bs_close(pbs);
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  ignore_interrupts();
  std::printf("queltflash - firmware updater for quelt video boards\n\n");

  Settings s;
  int dump_status = exit_ok;
  if (!parse(argc, argv, s, &dump_status)) {
    bs_free(s.handle);
    return dump_status;
  }
  if (s.usage) {
    print_usage();
    bs_free(s.handle);
    return exit_ok;
  }
  if (s.load_result != HL_OK) {
    bs_free(s.handle);
    std::printf("\n");
    return exit_failed;
  }
  if (!s.handle && bs_init_data(&s.handle, nullptr, 0) != HL_OK) {
    bs_free(s.handle);
    std::printf("\n");
    return exit_failed;
  }
  s.handle->bforce = s.force;
  s.handle->bnoprompt = s.update_all || s.serial != 0 || s.card_id >= 0;

  const ScanResult scan = scan_cards(s);
  if (!scan.handled) std::printf("\nNo board found.\n\n");
  bs_free(s.handle);
  std::printf("\n");
  return scan.failed ? exit_failed : exit_ok;
}
