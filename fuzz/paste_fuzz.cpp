// Pastes bytes from the clipboard over a selection of an editor, as a
// "DocView Format" block (a 4-byte length, then DVF) or as UTF-16 text, with
// revision tracking on or off. The first byte chooses: bit 0 tracking, bit 1
// text rather than DocView, bits 2-3 the selection. Whatever the paste did,
// undoing everything gives back the document's DVF bytes from before.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/paste_editor.h"
#include "fuzz/widget_application.h"
#include "platform/ui/clipboard.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzz::StartWidgetApplication("paste_fuzz");
  if (bytes == nullptr || size == 0) return 0;
  const uint8_t mode = bytes[0];
  const std::string input(reinterpret_cast<const char*>(bytes) + 1, size - 1);

  fuzz::PasteEditor paste((mode & 1) != 0, (mode >> 2) & 3);
  const std::string before = paste.Bytes();

  Clipboard().Clear();
  if (mode & 2)
    Clipboard().SetAsHandle(CF_UNICODETEXT, input);
  else
    Clipboard().SetAsHandle(RegisterClipboardFormat("DocView Format"), input);
  paste.editor.Paste();
  paste.UndoAll();
  if (paste.Bytes() != before) std::abort();
  return 0;
}
