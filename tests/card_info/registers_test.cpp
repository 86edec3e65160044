#include "card_fixture.h"
#include "emulator/answers/debug_text.h"
#include "queltoem/quelt_private_csr.h"

namespace identity_test {
namespace {

class Registers : public Card {};

TEST_F(Registers, WritesAndReadsReachTheBoardsRegisterSpace) {
  open();
  EXPECT_EQ(ov_debug_call(hl, HL_DEBUG_CSR_WRITE, 0x40, 0xCAFE, nullptr), 0u);
  EXPECT_EQ(board().registers[0x40], 0xCAFEu);
  board().registers[0x44] = 0x1234;
  EXPECT_EQ(hl_csrr(hl, 0x44, 0), 0x1234u);

  uint32_t word = 0;
  hl_csrq(hl, 0x40, &word);
  EXPECT_EQ(word, 0xCAFEu);  // at once, not at the close of a batch
  const auto csrq = sent_record<orvel_debug>(HL_CMD_DEBUG);
  EXPECT_EQ(csrq.debug, static_cast<uint32_t>(HL_DEBUG_CSR_READ));  // 114 travels as 55
  EXPECT_EQ(csrq.offset, 0x40u);
}

TEST_F(Registers, BridgeRegistersAreTheModels) {
  open();
  EXPECT_EQ(ov_debug_call(hl, HL_DEBUG_BRIDGE_WRITE, 0x260, 7, nullptr), 0u);
  EXPECT_EQ(board().bridge_registers[0x260], 7u);
  EXPECT_TRUE(board().registers.empty());
  uint32_t value = 0;
  EXPECT_EQ(ov_debug_call(hl, HL_DEBUG_BRIDGE_READ, 0x260, 0, &value), 0u);
  EXPECT_EQ(value, 7u);
}

TEST_F(Registers, BatchBracketsNeedNoBoard) {
  open();
  board().faults.fail.push_back({HL_CMD_DEBUG, 1, HL_ERROR_TIMEOUT});
  EXPECT_EQ(ov_debug_call(hl, HL_DEBUG_BATCH_OPEN, 0, 0, nullptr), 0u);
  EXPECT_EQ(ov_debug_call(hl, HL_DEBUG_BATCH_CLOSE, 0, 0, nullptr), 0u);
  EXPECT_TRUE(sent(HL_CMD_DEBUG).empty());
}

TEST_F(Registers, FailuresStoreTheRecordsResult) {
  open();
  board().registers[0x10] = 99;
  uint32_t result = 0xDEAD;
  fail_next(HL_CMD_DEBUG, HL_ERROR_TIMEOUT);
  EXPECT_EQ(ov_debug_call(hl, HL_DEBUG_CSR_READ, 0x10, 0, &result), uint32_t{HL_ERROR_TIMEOUT});
  EXPECT_EQ(result, 0u);

  fail_next(HL_CMD_DEBUG, HL_ERROR_TIMEOUT);
  uint32_t word = 0xDEAD;
  hl_csrq(hl, 0x10, &word);
  EXPECT_EQ(word, 0xDEADu);  // a failed read leaves the word alone

  EXPECT_EQ(hl_csrr(nullptr, 0x10, 0), 0u);
  EXPECT_EQ(ov_debug_call(&closed, HL_DEBUG_CSR_READ, 0x10, 0, &result),
            uint32_t{HL_ERROR_HLMAGIC});
  EXPECT_EQ(ov_debug_call(nullptr, HL_DEBUG_CSR_READ, 0x10, 0, &result), uint32_t{HL_ERROR_HLNULL});
}

TEST_F(Registers, OtherDebugOperationsGoToTheModel) {
  open();
  EXPECT_EQ(ov_debug_call(hl, HL_DEBUG_FLASH_REFRESH, 0, 0, nullptr), 0u);
  EXPECT_EQ(sent_record<orvel_debug>(HL_CMD_DEBUG).debug,
            static_cast<uint32_t>(HL_DEBUG_FLASH_REFRESH));
}

class DebugOptions : public Card {};

TEST_F(DebugOptions, LocalTextsAndLength) {
  open();
  struct Case {
    std::string option;
    int result;
    bool sent;
  };
  const Case cases[] = {
      {"trace=1", 0, true},
      {"help?", 0, false},
      {"http_proxy=x", 0, false},
      {std::string(1023, 'a'), 0, true},
      {std::string(1024, 'a'), HL_ERROR_PARAMETER, false},
  };
  for (const auto& c : cases) {
    board().log.clear();
    std::string option = c.option;
    EXPECT_EQ(hl_debugoption(hl, option.data()), c.result) << option.size();
    ASSERT_EQ(sent(HL_CMD_DEBUG).size(), c.sent ? 1u : 0u) << option.substr(0, 20);
    if (!c.sent) continue;
    const auto record = sent_record<orvel_debug>(HL_CMD_DEBUG);
    EXPECT_EQ(record.debug, static_cast<uint32_t>(HL_DEBUG_OPTION));
    EXPECT_EQ(record.datacount, option.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data)), option);
  }
}

TEST_F(DebugOptions, ClearAndInvalidHandles) {
  open();
  EXPECT_EQ(hl_debugoption_clear(hl), HL_OK);
  const auto record = sent_record<orvel_debug>(HL_CMD_DEBUG);
  EXPECT_EQ(record.debug, static_cast<uint32_t>(HL_DEBUG_OPTION_CLEAR));
  EXPECT_EQ(record.datacount, 0u);
  char option[] = "trace=1";
  EXPECT_EQ(hl_debugoption(hl, nullptr), HL_ERROR_PARAMETER);
  EXPECT_EQ(hl_debugoption(&closed, option), HL_ERROR_HLMAGIC);
  EXPECT_EQ(hl_debugoption_clear(nullptr), HL_ERROR_HLNULL);
}

class DebugTexts : public Card {
 protected:
  // The sizes asked for by the debug text requests since the open.
  std::vector<uint32_t> asked() const {
    std::vector<uint32_t> sizes;
    for (const auto& entry : sent(HL_CMD_DEBUGDUMP)) sizes.push_back(entry.first_field);
    return sizes;
  }
};

TEST_F(DebugTexts, ChunksNeverPassTheBuffer) {
  open();
  struct Case {
    std::size_t text;  // bytes the driver holds
    int buffersize;
    std::vector<uint32_t> asked;
    int count;
  };
  const Case cases[] = {
      {1200, 1000, {512, 488}, 1000},      {300, 1000, {512}, 300},  // a short chunk ends the loop
      {1024, 1024, {512, 512}, 1024},      {2000, 1024, {512, 512}, 1024},
      {1024, 1500, {512, 512, 476}, 1024}, {10, 0, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buffersize);
    std::string text(c.text, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    quelt::emu::debug_text(board(), 0) = text;
    board().log.clear();
    std::vector<char> buffer(c.buffersize + 64, '#');
    int count = -1;
    EXPECT_EQ(hl_debugprint(hl, buffer.data(), c.buffersize, &count), HL_OK);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(asked(), c.asked);
    EXPECT_EQ(std::string(buffer.data(), c.count), text.substr(0, c.count));
    for (std::size_t i = c.count; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << i;
  }
}

TEST_F(DebugTexts, DumpCarriesItsIdAndAFailureCountsZero) {
  open();
  quelt::emu::debug_text(board(), 5) = std::string(700, 'd');
  std::vector<char> buffer(600, '#');
  int count = -1;
  EXPECT_EQ(hl_debugdump(hl, 5, buffer.data(), 550, &count, 0, 0), HL_OK);
  EXPECT_EQ(count, 550);
  EXPECT_EQ(buffer[549], 'd');
  EXPECT_EQ(buffer[550], '#');
  for (const auto& entry : sent(HL_CMD_DEBUGDUMP)) EXPECT_EQ(entry.second_field, 5u);

  fail_next(HL_CMD_DEBUGDUMP, HL_ERROR_NOTDEBUGDRIVER, 1);  // the second chunk
  quelt::emu::debug_text(board(), 5) = std::string(700, 'e');
  count = -1;
  EXPECT_EQ(hl_debugdump(hl, 5, buffer.data(), 600, &count, 0, 0), HL_ERROR_NOTDEBUGDRIVER);
  EXPECT_EQ(count, 0);

  count = -1;
  EXPECT_EQ(hl_debugprint(&closed, buffer.data(), 600, &count), HL_ERROR_HLMAGIC);
  EXPECT_EQ(count, -1);
}

TEST_F(DebugTexts, TraceLinesReachTheDriversLog) {
  open();
  char format[] = "card %d";
  hl_trace(hl, format, 3);
  const auto record = sent_record<orvel_debugdump>(HL_CMD_TRACE);
  EXPECT_STREQ(record.buffer, "card 3");
  EXPECT_EQ(record.size, 0u);
  EXPECT_EQ(record.debugid, 0u);

  board().log.clear();
  std::string long_text(600, 't');
  hl_trace(hl, long_text.data());
  EXPECT_EQ(std::string(sent_record<orvel_debugdump>(HL_CMD_TRACE).buffer),
            long_text.substr(0, 511));

  char text[1200];
  int count = 0;
  EXPECT_EQ(hl_debugprint(hl, text, sizeof text, &count), HL_OK);
  EXPECT_EQ(std::string(text, count), "card 3\n" + long_text.substr(0, 511) + "\n");

  hl_trace(nullptr, format, 1);  // nothing to log to, and no harm
  hl_trace(&closed, format, 1);
}

}  // namespace
}  // namespace identity_test
