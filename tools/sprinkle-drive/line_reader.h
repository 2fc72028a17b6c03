#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace drive {

// Reads command lines with a ceiling on their length, so that a runaway producer cannot make the
// driver hold (and echo back) megabytes of one line.
class LineReader {
 public:
  // Far longer than any command (a `find` names one file), short enough to hold without a thought.
  static constexpr size_t kMaxLineBytes = size_t(1) << 20;

  enum class Result { Line, TooLong, End };

  explicit LineReader(std::istream& in) : in_(in) {}
  // The next line without its newline; a longer one is skipped to its end and reported as TooLong.
  Result next(std::string& line);

 private:
  std::istream& in_;
};

}  // namespace drive
