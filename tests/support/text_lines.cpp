#include "tests/support/text_lines.h"

namespace stage::testing {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  // Blank lines inside count but a final newline adds none: "a\n\nb\n" gives "a", "" and "b".
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    // An unterminated last line ends with the text.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

}  // namespace stage::testing
