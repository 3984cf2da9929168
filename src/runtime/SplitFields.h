// The one splitter of delimited settings texts ("560,18,797,38|0| |1|...",
// "0:90,1:60", "1,-3,7"): the readers of every window's settings share it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// The pieces between separators, in order: "a|b" gives two pieces, "a|b|"
// three (the last empty), "" one empty piece. At most `most` pieces: the last
// then holds the rest of the text, separators and all.
std::vector<std::string> SplitFields(std::string_view text, char separator, size_t most = static_cast<size_t>(-1));

}  // namespace runtime
