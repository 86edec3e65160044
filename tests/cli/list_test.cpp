#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_expect.h"
#include "common/blob_builder.h"
#include "persisted_boards.h"

namespace {

using namespace quelt::test;

const std::string modules_before =
    "  device 0 module 0: 'clib-oem' 6.0.0.0 ''\n"
    "  device 0 module 1: 'flash' 7.6.2.0 'virtex  20150611 7.6.2.0'\n"
    "  device 0 module 2: 'flash' 7.1.4.0 'spartan 20150311 7.1.4'\n"
    "  device 0 module 3: 'flash' 0.0.0.0 'firmware'\n";
const std::string modules_after =
    "  device 0 module 0: 'clib-oem' 6.0.0.0 ''\n"
    "  device 0 module 1: 'flash' 7.6.3.1 'virtex  20151022 7.6.3.1'\n"
    "  device 0 module 2: 'flash' 7.1.5.0 'spartan 20150922 7.1.5'\n"
    "  device 0 module 3: 'flash' 0.0.0.0 'firmware'\n";

std::string images(const char* main_fpga, const char* clock_fpga) {
  return std::string("  chip 0: 7.6.3.1 'virtex  20151022 7.6.3.1' 4923810 bytes: ") + main_fpga +
         "\n  chip 1: 7.1.5.0 'spartan 20150922 7.1.5' 403026 bytes: " + clock_fpga +
         "\n  chip 2: 0.0.0.0 'firmware' 196608 bytes: up to date\n";
}

std::string card(unsigned index, unsigned serial) {
  return "\nCard " + std::to_string(index) + ": Velora HDMI (device type 26), serial " +
         std::to_string(serial) + ", hardware 3.1.0.0\n";
}

// Reads the JSON document with Python's parser and prints `expression` of it (the document is
// `d`), or says that Python could not.
std::string python_view(const std::string& document, const std::string& expression) {
  ScratchDir dir;
  const auto json = dir / "list.json";
  const auto script = dir / "view.py";
  const auto out = dir / "view.txt";
  write_bytes(json, Bytes(document.begin(), document.end()));
  const std::string code =
      "import json, sys\nd = json.load(open(sys.argv[1]))\nprint(" + expression + ")\n";
  write_bytes(script, Bytes(code.begin(), code.end()));
  const std::string command =
      "python3 " + script.string() + " " + json.string() + " > " + out.string() + " 2>&1";
  const int status = std::system(command.c_str());
  const Bytes text = read_bytes(out);
  return (status == 0 ? "" : "python3 failed: ") + std::string(text.begin(), text.end());
}

bool have_python() { return std::system("python3 -c pass > /dev/null 2>&1") == 0; }

const std::string images_view =
    "[(c['serial'], c['hardware'], [(i['chip'], i['version'], i['size'], i['up_to_date']) "
    "for i in c['images']]) for c in d['cards']]";

TEST(QueltflashList, BeforeAndAfterAnUpdate) {
  ScratchDir boards;
  const std::string two_boards = "velorahdmi:serial=4711;velorahdmi:serial=4712";
  const std::vector<std::pair<std::string, std::string>> keep = {
      {"QUELT_EMULATE_DIR", boards.path()}};

  // No -a and no answers: the list asks nothing and programs nothing.
  const Outcome before = flash(two_boards, {"-l"}, "", keep);
  EXPECT_EQ(before.out, banner + card(0, 4711) + modules_before +
                            images("update available", "update available") + card(1, 4712) +
                            modules_before + images("update available", "update available") + "\n");
  EXPECT_EQ(before.status, 0);
  EXPECT_EQ(flash_rows(two_boards, boards.path()), factory_flash);

  ASSERT_EQ(flash(two_boards, {"-c", "1"}, "", keep).status, 0);
  const Outcome after = flash(two_boards, {"-l", "-s", "4712"}, "", keep);
  EXPECT_EQ(after.out,
            banner + card(1, 4712) + modules_after + images("up to date", "up to date") + "\n");

  if (!have_python()) GTEST_SKIP() << "python3 is not installed";
  const Outcome json = flash(two_boards, {"-l", "-j"}, "", keep);
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.out.back(), '\n');
  EXPECT_EQ(python_view(json.out, images_view),
            "[(4711, '3.1.0.0', [(0, '7.6.3.1', 4923810, False), (1, '7.1.5.0', 403026, False), "
            "(2, '0.0.0.0', 196608, True)]), (4712, '3.1.0.0', [(0, '7.6.3.1', 4923810, True), "
            "(1, '7.1.5.0', 403026, True), (2, '0.0.0.0', 196608, True)])]\n");
  EXPECT_EQ(python_view(json.out,
                        "[(m['device'], m['module'], m['name'], m['version']) for m in "
                        "d['cards'][1]['modules']]"),
            "[(0, 0, 'clib-oem', '6.0.0.0'), (0, 1, 'flash', '7.6.3.1'), (0, 2, 'flash', "
            "'7.1.5.0'), (0, 3, 'flash', '0.0.0.0')]\n");
}

// The images of -r are what an update would write, with the descriptions a loaded file gives.
TEST(QueltflashList, ImagesOfAConfigurationFile) {
  ScratchDir dir;
  const auto path = dir / "two.cfg";
  write_bytes(path, blob({{26, 0, 0x00070602, bit_image(100, 1)}, {26, 2, 0, pattern(10, 2)}}));
  const Outcome run = flash("velorahdmi:serial=5", {"-l", "-r", path});
  EXPECT_EQ(run.out, banner + card(0, 5) + modules_before +
                         "  chip 0: 7.6.2.0 'virtex' 100 bytes: up to date\n"
                         "  chip 2: 0.0.0.0 'firmware' 10 bytes: up to date\n\n");
  EXPECT_EQ(run.status, 0);

  const Outcome unserved = flash("velorahdmi:serial=5,devtype=23", {"-l"});
  EXPECT_EQ(unserved.out, banner +
                              "\nCard 0: BreviX (device type 23), serial 5, hardware 3.1.0.0\n" +
                              modules_before + "  no images for this device type\n\n");
}

TEST(QueltflashList, CardsThatCannotBeRead) {
  const std::string boards = "velorahdmi:serial=1,failcode=63,failwith=2;velorahdmi:serial=2";
  const Outcome text = flash(boards, {"-l"});
  EXPECT_EQ(text.out, banner + card(1, 2) + modules_before +
                          images("update available", "update available") + "\n");
  EXPECT_EQ(text.err,
            "Card 0: reading the version status: HL_ERROR_MALLOC. Memory allocation "
            "failed.\n");
  EXPECT_EQ(text.status, 1);

  // The library's own messages keep out of the document.
  const Outcome json = flash("velorahdmi:serial=1,failcode=74,failwith=88", {"-l", "-j"});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.out,
            "{\"cards\":[{\"index\":0,\"error\":\"HL_ERROR_TIMEOUT. Operation timed "
            "out.\",\"failed\":\"reading the device type\"}]}\n");
  EXPECT_EQ(json.err,
            "hl_query(HL_QUERY_DEVTYPE) failed: HL_ERROR_TIMEOUT. Operation timed out.\n"
            "Card 0: reading the device type: HL_ERROR_TIMEOUT. Operation timed out.\n");

  const Outcome none = flash("", {"-l", "-j"});
  EXPECT_EQ(none.out, "{\"cards\":[]}\n");
  EXPECT_EQ(none.status, 0);
}

// Whatever bytes a board reports, the document stays valid and says what the board said.
TEST(QueltflashList, JsonTextsAreEscaped) {
  if (!have_python()) GTEST_SKIP() << "python3 is not installed";
  ScratchDir boards;
  const std::string board = "velorahdmi:serial=3";
  {
    quelt::emu::Emulator emulator(board, boards.path());
    emulator.board(0).nv_values()["flash3.description"] =
        "q\"b\\s/\x01\n\x1f\x7f \xc3\xa9 \xe2\x82\xac \xff\xc0\xaf\xed\xa0\x80 end";
  }
  const Outcome run = flash(board, {"-l", "-j"}, "", {{"QUELT_EMULATE_DIR", boards.path()}});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(python_view(run.out, "json.dumps(d['cards'][0]['modules'][1]['comment'])"),
            "\"q\\\"b\\\\s/\\u0001\\n\\u001f\\u007f \\u00e9 \\u20ac \\u00ff\\u00c0\\u00af\\u00ed"
            "\\u00a0\\u0080 end\"\n");
}

// queltflash -l -j > state.json on a full disk: the script must not take the missing list for
// a good one.
TEST(QueltflashList, AListThatCannotBeWrittenFails) {
  ScratchDir dir;
  for (const char* args : {"-l", "-l -j"}) {
    const std::string command =
        "QUELT_EMULATE=velorahdmi:serial=1 QUELT_EMULATE_DIR=" + dir.path().string() + " " +
        QUELTFLASH_BINARY + " " + args + " > /dev/full 2> " + (dir / "err").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << args;
    EXPECT_EQ(WEXITSTATUS(status), 1) << args;
    const Bytes err = read_bytes(dir / "err");
    EXPECT_EQ(std::string(err.begin(), err.end()),
              "Cannot write the list: No space left on device\n")
        << args;
  }
}

TEST(QueltflashList, JsonNeedsTheList) {
  const Outcome run = flash("velorahdmi", {"-j"});
  EXPECT_EQ(run.err, "Option -j needs -l\n");
  EXPECT_EQ(run.status, 2);
}

}  // namespace
