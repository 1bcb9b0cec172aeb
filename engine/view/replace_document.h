#pragma once
// Replacing a viewer's document whole or not at all.
#include <functional>

namespace quillet {

class TCustomDocView;
class TCustomDVData;

// `read` builds the new document in a scratch document that has the
// viewer's settings and a copy of its style sheet, which the reader may add
// to. Only a read that answers true replaces the viewer's document and its
// text and paragraph styles; otherwise both stay as they were and false is
// answered. An exception of `read` propagates, with nothing changed. A
// viewer without a style sheet reads nothing and answers false.
bool ReplaceDocument(TCustomDocView& view, const std::function<bool(TCustomDVData& scratch)>& read);

}  // namespace quillet
