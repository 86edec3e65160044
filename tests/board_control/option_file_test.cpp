// The option file: rewriting it per card (also by concurrent writers), reading the system and the
// user file in order, and falling back to it when the driver keeps no options.
#include "queltoem/option_file.h"
#include "queltoem/option_file_text.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "common/captured_output.h"
#include "common/scratch_dir.h"
#include "control_fixture.h"
#include "emulator/answers/option_state.h"

namespace quelt::test {
namespace {

namespace fs = std::filesystem;

class OptionFileTest : public ControlTest {
 protected:
  void SetUp() override {
    fs::create_directory(home());
    if (const char* home = std::getenv("HOME")) saved_home_ = home;
    setenv("HOME", home().c_str(), 1);
    set_places(false);
    ControlTest::SetUp();
  }

  void TearDown() override {
    ControlTest::TearDown();
    for (hl_handle* other : others_) hl_close(other);
    quelt::set_option_file_places(std::nullopt);
    if (saved_home_) {
      setenv("HOME", saved_home_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
  }

  void set_places(bool superuser) {
    quelt::set_option_file_places(quelt::OptionFilePlaces{system_file().string(), superuser});
  }

  fs::path home() const { return dir_ / "home"; }
  fs::path system_file() const { return dir_ / "quelt.rc"; }
  fs::path user_file() const { return home() / ".quelt.rc"; }

  static void put(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string text_of(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static unsigned mode_of(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
  }

  // A handle on card `number`, with boards behind every card up to it.
  hl_handle* card(int number) {
    while (emulator().size() <= static_cast<std::size_t>(number)) emulator().add({"generic", {}});
    hl_handle* other = nullptr;
    const std::string setup = "PCI,card:" + std::to_string(number);
    EXPECT_EQ(hl_openex(&other, const_cast<char*>(setup.c_str()), 14, 0, 0, 0), HL_OK);
    others_.push_back(other);
    return other;
  }

  // Names in the home folder other than the option file and the lock file beside it.
  std::vector<std::string> strays() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home())) {
      const std::string name = entry.path().filename();
      if (name != ".quelt.rc" && name != ".quelt.rc.lock") names.push_back(name);
    }
    return names;
  }

  ScratchDir dir_;
  std::optional<std::string> saved_home_;
  std::vector<hl_handle*> others_;
};

constexpr const char* two_cards = "[card0]\n5=7\n# note\n[card1]\n5=9\n";

TEST_F(OptionFileTest, NewUserFileHoldsTheSectionAndTheOption) {
  EXPECT_EQ(hl_option_file_write(hl, 0, 5, 7), HL_OK);
  EXPECT_EQ(text_of(user_file()), "[card0]\n5=7\n");
  EXPECT_EQ(mode_of(user_file()), 0600u);
  EXPECT_FALSE(fs::exists(system_file()));
}

TEST_F(OptionFileTest, RewriteChangesOnlyTheHandlesSection) {
  put(user_file(), two_cards);
  EXPECT_EQ(hl_option_file_write(card(1), 0, 5, 3), HL_OK);
  EXPECT_EQ(text_of(user_file()), "[card0]\n5=7\n# note\n[card1]\n5=3\n");
  EXPECT_EQ(hl_option_file_write(hl, 0, 5, 1), HL_OK);
  EXPECT_EQ(text_of(user_file()), "[card0]\n5=1\n# note\n[card1]\n5=3\n");
}

TEST_F(OptionFileTest, RewriteNormalisesOptionLinesOfTheSection) {
  put(user_file(), "[card0]\n5 = 7\n6=1\n[card1]\n5 = 7\nfree text\n");
  EXPECT_EQ(hl_option_file_write(hl, 0, 6, 2), HL_OK);
  EXPECT_EQ(text_of(user_file()), "[card0]\n5=7\n6=2\n[card1]\n5 = 7\nfree text\n");
}

TEST_F(OptionFileTest, NewCodeGoesIntoTheHandlesOwnSection) {
  put(user_file(), "[card0]\n5=7\n\n[card1]\n6=1");
  EXPECT_EQ(hl_option_file_write(hl, 0, 8, 2), HL_OK);
  EXPECT_EQ(text_of(user_file()), "[card0]\n5=7\n8=2\n\n[card1]\n6=1\n");

  // A card without a section gets one at the end, not a line in another card's section.
  put(user_file(), "[card1]\n6=1\n");
  EXPECT_EQ(hl_option_file_write(hl, 0, 8, 2), HL_OK);
  EXPECT_EQ(text_of(user_file()), "[card1]\n6=1\n[card0]\n8=2\n");
}

TEST_F(OptionFileTest, LongLinesSurviveTheRewriteAndCarryNoOption) {
  const std::string long_line = "6=1 " + std::string(300, 'y');
  put(user_file(), "[card0]\n" + long_line + "\n5=7\n");
  EXPECT_EQ(hl_option_file_write(hl, 0, 5, 8), HL_OK);
  EXPECT_EQ(text_of(user_file()), "[card0]\n" + long_line + "\n5=8\n");
  int value = -1;
  EXPECT_EQ(hl_option_file_read(hl, 0, 0, 6, &value), HL_OK);
  EXPECT_EQ(value, -1);
}

TEST_F(OptionFileTest, FailedRewriteLeavesTheFileAsItWas) {
  const std::string old_text = "[card0]\n5=7\n# " + std::string(200, 'c') + "\n";
  put(user_file(), old_text);
  chmod(user_file().c_str(), 0640);
  // The new contents cannot be written: the file size limit is below them.
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto saved_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 16;
  setrlimit(RLIMIT_FSIZE, &small);
  const int result = hl_option_file_write(hl, 0, 5, 1);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, saved_handler);

  EXPECT_EQ(result, HL_ERROR_FILEWRITE);
  EXPECT_EQ(text_of(user_file()), old_text);
  EXPECT_TRUE(strays().empty());  // no temporary file left behind

  // A rewrite that succeeds keeps the file's mode.
  EXPECT_EQ(hl_option_file_write(hl, 0, 5, 1), HL_OK);
  EXPECT_EQ(mode_of(user_file()), 0640u);
  EXPECT_TRUE(strays().empty());
}

// A user file kept elsewhere behind a link (with the other dotfiles) is rewritten where the
// link points; the link stays a link.
TEST_F(OptionFileTest, ALinkedFileIsRewrittenAtItsTarget) {
  const fs::path dotfiles = dir_ / "dotfiles";
  fs::create_directory(dotfiles);
  put(dotfiles / "quelt.rc", "[card0]\n5=7\n");
  chmod((dotfiles / "quelt.rc").c_str(), 0640);
  fs::create_symlink(dotfiles / "quelt.rc", user_file());
  EXPECT_EQ(hl_option_file_write(hl, 0, 5, 8), HL_OK);
  EXPECT_TRUE(fs::is_symlink(user_file()));
  EXPECT_EQ(text_of(dotfiles / "quelt.rc"), "[card0]\n5=8\n");
  EXPECT_EQ(mode_of(dotfiles / "quelt.rc"), 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dotfiles), fs::directory_iterator()), 1);
  EXPECT_TRUE(strays().empty());
}

TEST_F(OptionFileTest, WriteRefusals) {
  EXPECT_EQ(hl_option_file_write(hl, 0, -1, 7), HL_ERROR_PARAMETER);
  setenv("HOME", (dir_ / "missing").c_str(), 1);
  EXPECT_EQ(hl_option_file_write(hl, 0, 5, 7), HL_ERROR_FILEWRITE);
  unsetenv("HOME");
  EXPECT_EQ(hl_option_file_write(hl, 0, 5, 7), HL_ERROR_FILEWRITE);
  EXPECT_FALSE(fs::exists(system_file()));
}

TEST_F(OptionFileTest, SuperuserWritesTheSystemFile) {
  set_places(true);
  unsetenv("HOME");
  EXPECT_EQ(hl_option_file_write(hl, 0, 5, 7), HL_OK);
  EXPECT_EQ(text_of(system_file()), "[card0]\n5=7\n");
  EXPECT_EQ(mode_of(system_file()), 0644u);
}

TEST_F(OptionFileTest, UserFileIsReadAfterTheSystemFile) {
  put(system_file(), "[card0]\n5=7\n6=1\n");
  put(user_file(), "[card0]\n5=9\n");
  int value = 0;
  EXPECT_EQ(hl_option_file_read(hl, 0, 0, 5, &value), HL_OK);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(hl_option_file_read(hl, 0, 0, 6, &value), HL_OK);
  EXPECT_EQ(value, 1);

  value = 42;
  EXPECT_EQ(hl_option_file_read(hl, 0, 0, 77, &value), HL_OK);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(hl_option_file_read(hl, 0, 0, 5, nullptr), HL_ERROR_PARAMETER);
  EXPECT_EQ(requests(), 0u);
}

TEST_F(OptionFileTest, SetAppliesEveryOptionOfTheSectionInFileOrder) {
  put(system_file(), "[card0]\n5=7\n[card1]\n9=9\n[card0]\n6=1\n");
  put(user_file(), "# mine\n64=2\n5=9\n[card1]\n8=8\n");
  state<emu::OptionState>().refused[6] = HL_ERROR_WRONGMODE;
  EXPECT_EQ(printed([&] { EXPECT_EQ(hl_option_file_read(hl, 0, 1, -1, nullptr), HL_OK); }),
            "this_code=6 this_value=1 err=151\n");

  std::vector<std::pair<std::uint32_t, std::uint32_t>> applied;
  for (const auto& record : sent<orvel_option>(HL_CMD_OPTION)) {
    EXPECT_EQ(record.command, 1u);
    applied.emplace_back(record.option, record.value);
  }
  // The section of the system file's end carries on into the user file.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
      {5, 7}, {6, 1}, {64, 2}, {5, 9}};
  EXPECT_EQ(applied, expected);
}

TEST_F(OptionFileTest, SetWithACodeAppliesOnlyThatCode) {
  put(user_file(), "[card0]\n5=7\n6=1\n");
  int value = 0;
  EXPECT_EQ(hl_option_file_read(hl, 0, 1, 6, &value), HL_OK);
  EXPECT_EQ(value, 1);
  const auto records = sent<orvel_option>(HL_CMD_OPTION);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].option, 6u);
}

TEST_F(OptionFileTest, ReadWithoutFiles) {
  int value = 0;
  EXPECT_EQ(hl_option_file_read(hl, 0, 0, 5, &value), HL_ERROR_FILEREAD);
  // Without HOME only the system file is read, and the result says the user file was not.
  put(system_file(), "[card0]\n5=7\n");
  unsetenv("HOME");
  EXPECT_EQ(hl_option_file_read(hl, 0, 0, 5, &value), HL_ERROR_FILEREAD);
  EXPECT_EQ(value, 7);
}

TEST(OptionFileText, SectionHeaders) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"[card0]", 0},
      {"[card1]", 1},
      {"[card10]", 10},
      {"[card123] x", 123},
      {"[card1", std::nullopt},
      {"[card]", std::nullopt},
      {"[card-1]", std::nullopt},
      {"[card 1]", std::nullopt},
      {"[card1x]", std::nullopt},
      {"[card99999999999]", std::nullopt},
      {" [card1]", std::nullopt},
  };
  for (const auto& [line, card] : cases) EXPECT_EQ(quelt::section_of(line), card) << line;
}

TEST_F(OptionFileTest, CardTenAndCardOneAreKeptApart) {
  hl_handle* one = card(1);
  hl_handle* ten = card(10);
  EXPECT_EQ(hl_option_file_write(one, 0, 5, 1), HL_OK);
  EXPECT_EQ(hl_option_file_write(ten, 0, 5, 10), HL_OK);
  EXPECT_EQ(hl_option_file_write(one, 0, 6, 2), HL_OK);
  EXPECT_EQ(hl_option_file_write(ten, 0, 5, 11), HL_OK);
  EXPECT_EQ(text_of(user_file()), "[card1]\n5=1\n6=2\n[card10]\n5=11\n");

  put(user_file(), "[card10]\n5=10\n6=9\n[card1]\n5=1\n");
  int value = -1;
  EXPECT_EQ(hl_option_file_read(one, 0, 0, 5, &value), HL_OK);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(hl_option_file_read(one, 0, 0, 6, &value), HL_OK);
  EXPECT_EQ(value, 1);  // 6=9 is card 10's
  EXPECT_EQ(hl_option_file_read(ten, 0, 0, 5, &value), HL_OK);
  EXPECT_EQ(value, 10);
}

TEST_F(OptionFileTest, HomeTooLongIsNeverCut) {
  // A folder whose path is exactly as long as HOME may be, and a HOME just below it.
  const fs::path cut = dir_ / std::string(255 - dir_.path().string().size() - 1, 'h');
  ASSERT_EQ(cut.string().size(), 255u);
  fs::create_directory(cut);
  setenv("HOME", (cut / "deeper").c_str(), 1);

  EXPECT_EQ(hl_option_file_write(hl, 0, 5, 7), HL_ERROR_FILEWRITE);
  EXPECT_TRUE(fs::is_empty(cut));

  // Reading skips the user file and says so.
  put(system_file(), "[card0]\n5=7\n");
  put(cut / ".quelt.rc", "[card0]\n5=9\n");
  int value = 0;
  EXPECT_EQ(hl_option_file_read(hl, 0, 0, 5, &value), HL_ERROR_FILEREAD);
  EXPECT_EQ(value, 7);

  // 255 characters still fit.
  setenv("HOME", cut.c_str(), 1);
  EXPECT_EQ(hl_option_file_read(hl, 0, 0, 5, &value), HL_OK);
  EXPECT_EQ(value, 9);
}

// The options of one card's section as the file holds them; a code seen twice is a fault.
std::map<int, int> options_in(const std::string& text, int card) {
  std::map<int, int> options;
  std::optional<int> section;
  quelt::for_each_option(text, card, section, [&options](const quelt::OptionLine& option) {
    EXPECT_TRUE(options.emplace(option.code, option.value).second) << option.code;
  });
  return options;
}

constexpr int writers = 4;
constexpr int options_per_writer = 100;
int value_for(int code) { return code * 7 + 3; }

TEST_F(OptionFileTest, ConcurrentProcessesLoseNoOption) {
  std::vector<pid_t> children;
  for (int writer = 0; writer < writers; ++writer) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failed = 0;
      for (int i = 0; i < options_per_writer; ++i) {
        const int code = writer * options_per_writer + i;
        failed += hl_option_file_write(hl, 0, code, value_for(code)) != HL_OK;
      }
      _exit(failed == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
  }
  const auto options = options_in(text_of(user_file()), 0);
  ASSERT_EQ(options.size(), static_cast<std::size_t>(writers * options_per_writer));
  for (const auto& [code, value] : options) EXPECT_EQ(value, value_for(code)) << code;
  EXPECT_TRUE(strays().empty());
}

TEST_F(OptionFileTest, ConcurrentThreadsOnFourCardsLoseNoOption) {
  const int numbers[writers] = {0, 1, 10, 11};
  hl_handle* cards[writers] = {};
  for (int writer = 0; writer < writers; ++writer) cards[writer] = card(numbers[writer]);
  std::vector<std::thread> threads;
  std::atomic<int> failed{0};
  for (int writer = 0; writer < writers; ++writer) {
    threads.emplace_back([&, writer] {
      for (int code = 0; code < options_per_writer; ++code)
        failed += hl_option_file_write(cards[writer], 0, code, value_for(code) + writer) != HL_OK;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failed.load(), 0);

  const std::string text = text_of(user_file());
  for (int writer = 0; writer < writers; ++writer) {
    const auto options = options_in(text, numbers[writer]);
    ASSERT_EQ(options.size(), static_cast<std::size_t>(options_per_writer)) << numbers[writer];
    for (const auto& [code, value] : options) EXPECT_EQ(value, value_for(code) + writer);
    int value = -1;
    EXPECT_EQ(hl_option_file_read(cards[writer], 0, 0, 42, &value), HL_OK);
    EXPECT_EQ(value, value_for(42) + writer);
  }
}

TEST_F(OptionFileTest, DriverWithoutStoreFallsBackToTheFile) {
  open("generic:optionstore=0");
  EXPECT_EQ(hl_option_save(hl, 5, 7), HL_OK);
  EXPECT_EQ(text_of(user_file()), "[card0]\n5=7\n");
  int value = 0;
  EXPECT_EQ(hl_option_load(hl, 5, &value), HL_OK);
  EXPECT_EQ(value, 7);
}

TEST_F(OptionFileTest, DriverWithStoreNeverTouchesTheFile) {
  put(user_file(), "[card0]\n5=9\n");
  state<emu::OptionState>().stored[5] = 7;
  int value = 0;
  EXPECT_EQ(hl_option_load(hl, 5, &value), HL_OK);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(hl_option_save(hl, 5, 3), HL_OK);
  EXPECT_EQ(text_of(user_file()), "[card0]\n5=9\n");
}

}  // namespace
}  // namespace quelt::test
