// What the code under test prints on standard output (or standard error).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quelt::test {

// Captures from construction until text(), or until the end of the scope.
class CapturedOutput {
 public:
  enum Stream { standard_output, standard_error };

  explicit CapturedOutput(Stream stream = standard_output) : stream_(stream) {
    if (stream_ == standard_output)
      ::testing::internal::CaptureStdout();
    else
      ::testing::internal::CaptureStderr();
  }
  ~CapturedOutput() {
    if (capturing_) text();
  }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  // Ends the capture; what was printed since it began.
  std::string text() {
    if (!capturing_) return {};
    capturing_ = false;
    std::fflush(nullptr);
    return stream_ == standard_output ? ::testing::internal::GetCapturedStdout()
                                      : ::testing::internal::GetCapturedStderr();
  }

 private:
  Stream stream_;
  bool capturing_ = true;
};

// What `run()` prints on the stream.
template <class Run>
std::string printed(Run&& run, CapturedOutput::Stream stream = CapturedOutput::standard_output) {
  CapturedOutput output(stream);
  run();
  return output.text();
}

}  // namespace quelt::test
