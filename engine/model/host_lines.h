#pragma once
// The host's lines carried in a document stream: reviewer lines ("QV...")
// and annotation lines ("QP..."). The engine keeps them apart from the
// document so that a host layer above it can rebuild its reviewers and
// annotations. A load, and an insertion at an item index
// (InsertDVFFromStream), append the stream's lines to the lists; an
// insertion at the editor's caret keeps the document's own lists as they
// were, the stream's lines belonging to the document it came from. The
// engine never empties them: a host that replaces its reviewers and
// annotations empties the lists itself.
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class TStream;

class TQvDvData {
 public:
  // Annotation lines and reviewer lines, whole, tag included, in the order added.
  std::vector<std::string> allPostil;
  std::vector<std::string> userInfo;

  // Every reviewer line, then every annotation line, each ending with CR LF.
  void QvSave(TStream& stream) const;
  // Keeps a line that begins with exactly "QV" (reviewers) or "QP"
  // (annotations) and answers true; any other line is not kept.
  bool QvRead(std::string_view line);
  // The other carrier's lines after these, list by list.
  void Append(TQvDvData&& lines);
  bool Empty() const { return allPostil.empty() && userInfo.empty(); }
};

}  // namespace quillet
