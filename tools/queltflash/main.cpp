// queltflash: finds the boards and updates their firmware.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "card_scan.h"
#include "exit_status.h"
#include "file_messages.h"
#include "list_mode.h"
#include "options.h"
#include "quelt_bootstrap.h"
#include "run_lock.h"
#include "signals.h"
#include "standard_streams.h"
#include "summary.h"
#include "version_info.h"

namespace queltflash {
namespace {

// -w: the built-in images, whatever an -r names.
int dump_configuration(const char* filename) {
  bs_handle* builtin = nullptr;
  bs_file_report report{};
  int res = bs_init_data(&builtin, nullptr, 0);
  if (res == HL_OK) res = bs_write_file_report(builtin, filename, &report);
  bs_free(builtin);
  if (res == HL_OK) return exit_ok;
  std::printf("Dump failed: '%s'\n\n", hl_geterrortext(res));
  report_dump_failure(filename, res, report);
  return exit_failed;
}

// The handle of the run: the file of -r, else the built-in table; null when it cannot be had.
bs_handle* create_handle(const Options& o) {
  bs_handle* pbs = nullptr;
  bs_file_report report{};
  const int res =
      o.config_file ? bs_init_report(&pbs, o.config_file, &report) : bs_init_data(&pbs, nullptr, 0);
  if (res == HL_OK) return pbs;
  if (o.config_file) report_load_failure(o.config_file, res, report);
  bs_free(pbs);
  return nullptr;
}

int update_cards(bs_handle* pbs, const Options& o) {
  pbs->bforce = o.force;
  pbs->bnoprompt = o.update_all || o.serial != 0 || o.card_id >= 0;
  const ScanResult scan = scan_cards(pbs, o);
  if (scan.stop_signal) {
    std::fflush(stdout);
    std::fprintf(stderr, "Interrupted.\n");
    return exit_signal_base + scan.stop_signal;
  }
  if (!scan.handled) std::printf("\nNo board found.\n\n");
  print_summary(scan);
  return scan.failed ? exit_failed : exit_ok;
}

// -l programs nothing and needs no lock; with -j standard output holds the JSON alone.
int list(const Options& o) {
  bs_handle* pbs = create_handle(o);
  if (!pbs) {
    if (!o.json) std::printf("\n");
    return exit_failed;
  }
  const int status = list_cards(pbs, o);
  bs_free(pbs);
  if (!o.json) std::printf("\n");
  // The list is what the run is for: one that never reached standard output is no success.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Cannot write the list: %s\n", std::strerror(errno));
    return exit_failed;
  }
  return status;
}

int run(int argc, char** argv) {
  const Options o = parse_options(argc, argv);
  const bool json = o.json && o.list && o.error.empty() && !o.help && !o.version && !o.dump_file;
  if (!json) std::printf("queltflash - firmware updater for quelt video boards\n\n");
  if (o.dump_file) return dump_configuration(o.dump_file);
  if (o.help) {
    print_usage();
    return exit_ok;
  }
  if (!o.error.empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", o.error.c_str());
    print_usage();
    return exit_usage;
  }
  if (o.version) {
    print_versions();
    return exit_ok;
  }
  if (o.list) return list(o);
  bs_handle* pbs = create_handle(o);
  if (!pbs) {
    std::printf("\n");
    return exit_failed;
  }
  RunLock lock;
  int status = exit_failed;
  if (lock.acquire()) status = update_cards(pbs, o);
  bs_free(pbs);
  std::printf("\n");
  return status;
}

}  // namespace
}  // namespace queltflash

int main(int argc, char** argv) {
  queltflash::open_missing_standard_streams();
  queltflash::install_signal_handlers();
  return queltflash::run(argc, argv);
}
