#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "common/captured_output.h"
#include "quelt_clib.h"

namespace {

struct LookupCase {
  int code;
  const char* text;
};

constexpr LookupCase lookup_cases[] = {
    {-1, "HL_ACTIVE"},
    {0, "HL_OK"},
    {52, "HL_ERROR_PATTITION_NOENTRY. No free entry in partition table."},
    {102, "HL_ERROR_VTR_NOTCHANGE. Timecode did not change during edit."},
    {121, "HL_ERROR_CHECKWORD. Checkword is wrong."},
    {162, "HL_ERROR_DEVICENOTFOUND. The device could not be found."},
    {219, "HL_ERROR_SLEEPING. Driver is still in sleep mode. Please reopen video board."},
    {50, "Sorry, no error text available."},  // a gap in the list
    {252, "Sorry, no error text available."},
    {253, "Sorry, no error text available."},
    {300, "Sorry, no error text available."},
    {-2, "Sorry, no error text available."},
};

TEST(ErrorTexts, LookupByCode) {
  for (const auto& c : lookup_cases) {
    EXPECT_STREQ(hl_geterrortext(c.code), c.text) << "code " << c.code;
    EXPECT_STREQ(hl_errorstring(nullptr, c.code), c.text) << "code " << c.code;
    EXPECT_STREQ(hl_vtrerror(nullptr, c.code), c.text) << "code " << c.code;
  }
}

TEST(ErrorTexts, TableIsAscendingAndClosed) {
  const struct error* e = global_quelt_errors;
  ASSERT_EQ(e[0].code, HL_ACTIVE);
  int count = 1;
  for (; e->code != MAXERRCODE; ++e, ++count) EXPECT_LT(e->code, e[1].code);
  EXPECT_EQ(count, 221);
  EXPECT_STREQ(e->text, "Sorry, no error text available.");
}

// Every failure text is "NAME. Sentence." with the sentence ending in a period.
TEST(ErrorTexts, FailureTextForm) {
  for (const struct error* e = global_quelt_errors; e->code != MAXERRCODE; ++e) {
    if (e->code <= 0) continue;
    std::string text = e->text;
    auto dot = text.find(". ");
    ASSERT_NE(dot, std::string::npos) << text;
    EXPECT_EQ(text.rfind("HL_ERROR_", 0), 0u) << text;
    EXPECT_EQ(text.back(), '.') << text;
    EXPECT_GT(text.size(), dot + 3) << text;
  }
}

TEST(ErrorTexts, ErrorPrintWritesToStandardErrorOnly) {
  quelt::test::CapturedOutput output;
  quelt::test::CapturedOutput errors(quelt::test::CapturedOutput::standard_error);
  hl_errorprint(nullptr, 160);
  std::string err = errors.text();
  std::string out = output.text();
  EXPECT_EQ(err, "HL_ERROR_HLOPENSTRING. There is a syntax error in the hl_open() string.\n");
  EXPECT_EQ(out, "");
}

}  // namespace
