// The board emulator behind the platform seam, built from a QUELT_EMULATE text, and one of its
// cards opened through the library, with the requests the boards received at hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "emulator/emulator.h"
#include "quelt_clib.h"

namespace quelt::test {

// A logged record as its type; the part the board did not keep stays zero.
template <class Record>
Record record_of(const emu::RequestLogEntry& entry) {
  Record record{};
  std::memcpy(&record, entry.record.data(), std::min(sizeof record, entry.record.size()));
  return record;
}

// The requests of `code` that reached `board`, in order.
inline std::vector<emu::RequestLogEntry> sent(const emu::Board& board, std::uint32_t code) {
  std::vector<emu::RequestLogEntry> found;
  std::copy_if(board.log.begin(), board.log.end(), std::back_inserter(found),
               [code](const auto& entry) { return entry.code == code; });
  return found;
}

class EmulatedCard : public ::testing::Test {
 protected:
  void TearDown() override { stop(); }

  // Makes the emulator of these boards (QUELT_EMULATE's form, "" for none) the platform; their
  // memories are kept in `nv_dir` when one is given.
  void start(std::string_view emulate, std::filesystem::path nv_dir = {}) {
    stop();
    emulator_ = std::make_unique<emu::Emulator>(emulate, std::move(nv_dir));
    ASSERT_EQ(emulator_->error(), "") << emulate;
    emulator_->install();
  }

  // Starts the emulator and opens card `card` with `program`; the request logs then hold only
  // what follows, each record whole.
  void open(std::string_view emulate = "generic", unsigned card = 0) {
    start(emulate);
    open_card(card);
  }

  // Opens card `card` of the emulator that runs.
  void open_card(unsigned card = 0) {
    close();
    card_ = card;
    std::string setup = "PCI,card:" + std::to_string(card);
    ASSERT_EQ(hl_openex(&hl, setup.data(), program, 0, 0, 0), HL_OK) << setup;
    for (std::size_t i = 0; i < emulator_->size(); ++i) {
      emulator_->board(i).log.clear();
      emulator_->board(i).log.whole_records = true;  // the tests read the records' fields
    }
  }

  void close() {
    if (hl != nullptr) hl_close(hl);
    hl = nullptr;
  }

  // Closes the card and ends the emulator, which saves its boards.
  void stop() {
    close();
    emulator_.reset();
  }

  emu::Emulator& emulator() { return *emulator_; }
  const emu::Emulator& emulator() const { return *emulator_; }
  emu::Board& board() { return emulator_->board(card_); }
  const emu::Board& board() const { return emulator_->board(card_); }
  emu::Board& board(std::size_t index) { return emulator_->board(index); }

  // The requests of `code` that the open card received, in order: log entries, or records of
  // a request type.
  template <class Record = emu::RequestLogEntry>
  std::vector<Record> sent(std::uint32_t code) const {
    std::vector<emu::RequestLogEntry> entries = test::sent(board(), code);
    if constexpr (std::is_same_v<Record, emu::RequestLogEntry>) {
      return entries;
    } else {
      std::vector<Record> records;
      for (const auto& entry : entries) records.push_back(record_of<Record>(entry));
      return records;
    }
  }

  // The record of the latest request of `code`.
  template <class Record>
  Record sent_record(std::uint32_t code) const {
    const auto requests = sent(code);
    EXPECT_FALSE(requests.empty()) << "no request of code " << code;
    return requests.empty() ? Record{} : record_of<Record>(requests.back());
  }

  // The codes of the requests the open card received, in order.
  std::vector<std::uint32_t> codes() const {
    std::vector<std::uint32_t> all;
    for (const auto& entry : board().log) all.push_back(entry.code);
    return all;
  }
  std::size_t requests() const { return board().log.size(); }

  // The next request of `code` (the `later`th after it) is answered with `error`.
  void fail_next(std::uint32_t code, int error, unsigned later = 0) {
    board().faults.fail.push_back({code, board().exchanges(code) + 1 + later, error});
  }

  // What a request handler of the open card keeps between requests.
  template <class State>
  State& state() {
    return board().states.get<State>();
  }

  hl_handle* hl = nullptr;
  int program = HL_OPENPROGRAM_UPDATER;  // of open() and open_card(): no version check

 private:
  std::unique_ptr<emu::Emulator> emulator_;
  unsigned card_ = 0;
};

}  // namespace quelt::test
