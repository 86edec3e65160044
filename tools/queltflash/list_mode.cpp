#include "list_mode.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "boards/version_status.h"
#include "bootstrap/board_table.h"
#include "card_scan.h"
#include "exit_status.h"
#include "quelt_support.h"
#include "support/version_word.h"

namespace queltflash {
namespace {

using quelt::support::version_text;

// Far more modules than a board carries; only a driver gone wrong reports more.
constexpr std::size_t module_limit = 1024;

template <std::size_t N>
std::string bounded_text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// The images of the table entry that would update the card, each with whether the card
// already holds it.
void list_images(bs_handle* pbs, const std::vector<hl_version>& records, ListedCard& card) {
  bs_device_setup* setup = quelt::bootstrap::choose_entry(pbs, true);
  if (!setup) return;
  quelt::bootstrap::for_each_image(
      *setup, [&](unsigned int chipid, const quelt::bootstrap::TableImage& image) {
        if (!image.start || image.length == 0) return 0;
        ListedImage listed{chipid, image.version, image.description, image.length};
        for (const hl_version& record : records)
          listed.up_to_date =
              listed.up_to_date || (quelt::boards::names_image(record, image.description) &&
                                    quelt::boards::same_release(record, image.version));
        card.images.push_back(listed);
        return 0;
      });
}

// The open card: identity, every module of its version status, the images for it.
ListedCard read_card(bs_handle* pbs, unsigned int index) {
  ListedCard card;
  card.index = index;
  card.devtype = pbs->devtype;
  card.type_name = hl_support_devtype2string(pbs->devtype);
  card.serial = static_cast<unsigned int>(pbs->serial);
  card.hardware = static_cast<std::uint32_t>(pbs->version);
  std::vector<hl_version> records;
  const int res = quelt::boards::walk_version_status(
      pbs->hl, module_limit, [&](int device, int module, const hl_version& record) {
        records.push_back(record);
        card.modules.push_back({device, module, bounded_text(record.module),
                                quelt::support::release_word(record),
                                bounded_text(record.comment)});
        return 0;
      });
  if (res != HL_OK) {
    card.error = res;
    card.step = "reading the version status";
    std::fflush(stdout);
    std::fprintf(stderr, "Card %u: %s: %s\n", index, card.step, hl_geterrortext(res));
    return card;
  }
  list_images(pbs, records, card);
  return card;
}

void print_card(const ListedCard& card) {
  std::printf("\nCard %u: %s (device type %d), serial %u, hardware %s\n", card.index,
              card.type_name.c_str(), card.devtype, card.serial,
              version_text(card.hardware).c_str());
  for (const ListedModule& m : card.modules)
    std::printf("  device %d module %d: '%s' %s '%s'\n", m.device, m.module, m.name.c_str(),
                version_text(m.version).c_str(), m.comment.c_str());
  if (card.images.empty()) std::printf("  no images for this device type\n");
  for (const ListedImage& image : card.images)
    std::printf("  chip %u: %s '%s' %u bytes: %s\n", image.chipid,
                version_text(image.version).c_str(), image.description.c_str(), image.size,
                image.up_to_date ? "up to date" : "update available");
}

// While the JSON document is gathered, what the library prints for a card goes to standard
// error, so that standard output holds the document alone.
class OutputToErrors {
 public:
  explicit OutputToErrors(bool active) {
    if (!active) return;
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    if (saved_ >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
  }
  ~OutputToErrors() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  OutputToErrors(const OutputToErrors&) = delete;
  OutputToErrors& operator=(const OutputToErrors&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

int list_cards(bs_handle* pbs, const Options& o) {
  std::vector<ListedCard> cards;
  bool failed = false;
  {
    const OutputToErrors quiet(o.json);
    const bool complete = visit_cards(
        pbs, o,
        [&](unsigned int index) {
          cards.push_back(read_card(pbs, index));
          failed = failed || cards.back().error != 0;
          return true;
        },
        [&](unsigned int index, int error, const char* step) {
          failed = true;
          ListedCard card;
          card.index = index;
          card.error = error;
          card.step = step;
          cards.push_back(card);
        });
    failed = failed || !complete;
  }
  if (o.json) {
    std::printf("%s\n", list_json(cards).c_str());
  } else {
    for (const ListedCard& card : cards)
      if (card.error == 0) print_card(card);
    if (cards.empty()) std::printf("\nNo board found.\n\n");
  }
  return failed ? exit_failed : exit_ok;
}

}  // namespace queltflash
