/*
 * Sorts stream lines into reviewer and annotation lists by their first two characters, writes them
 * back out reviewers first, and moves another carrier's lines onto the ends.
 */
#include "engine/model/host_lines.h"

#include <iterator>

#include "engine/base/dvf_tokens.h"

namespace quillet {

void TQvDvData::QvSave(TStream& stream) const {
  for (const std::string& line : userInfo) DVFWriteLine(stream, line);
  for (const std::string& line : allPostil) DVFWriteLine(stream, line);
}

bool TQvDvData::QvRead(std::string_view line) {
  // A line shorter than two characters yields a shorter prefix, so it matches neither tag and is
  // refused.
  if (line.substr(0, 2) == "QV") {
    userInfo.emplace_back(line);
    return true;
  }
  if (line.substr(0, 2) == "QP") {
    allPostil.emplace_back(line);
    return true;
  }
  return false;
}

// The strings are moved out; the source's vectors keep their sizes.
void TQvDvData::Append(TQvDvData&& lines) {
  userInfo.insert(userInfo.end(), std::make_move_iterator(lines.userInfo.begin()),
                  std::make_move_iterator(lines.userInfo.end()));
  allPostil.insert(allPostil.end(), std::make_move_iterator(lines.allPostil.begin()),
                   std::make_move_iterator(lines.allPostil.end()));
}

}  // namespace quillet
