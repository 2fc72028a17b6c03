/*
 * Takes bytes straight from the stream buffer, keeps at most kMaxLineBytes of a line, and discards
 * the rest up to the newline.
 */
#include "tools/sprinkle-drive/line_reader.h"

namespace drive {

LineReader::Result LineReader::next(std::string& line) {
  line.clear();
  bool tooLong = false;
  for (std::streambuf* buffer = in_.rdbuf();;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // sbumpc bypasses the stream's own state, so end of input is recorded by hand.
      in_.setstate(std::ios::eofbit);
      if (tooLong) return Result::TooLong;
      // A last line without a newline still counts.
      return line.empty() ? Result::End : Result::Line;
    }
    if (c == '\n') return tooLong ? Result::TooLong : Result::Line;
    if (tooLong) continue;
    // Exactly 1048576 bytes still fit; one more byte makes the line too long.
    if (line.size() == kMaxLineBytes) {
      tooLong = true;
      line.clear();
      line.shrink_to_fit();
      continue;
    }
    line.push_back(char(c));
  }
}

}  // namespace drive
