// Bytes as RTF pasted over a selection of an editor from the clipboard's
// "Rich Text Format", or inserted at its caret, with revision tracking on or
// off. The first byte chooses: bit 0 tracking, bit 1 insertion rather than
// paste, bits 2-3 the selection. Beyond not crashing: undoing everything
// gives back the document's DVF bytes from before, and an insertion that is
// refused changes nothing and leaves no undo step.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/paste_editor.h"
#include "fuzz/widget_application.h"
#include "interchange/rtf/rtf_document_reader.h"
#include "platform/ui/clipboard.h"

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzz::StartWidgetApplication("rtf_paste_fuzz");
  static const bool installed = (InstallRTFReader(), true);
  (void)installed;
  if (bytes == nullptr || size == 0 || size > 65536) return 0;
  const uint8_t mode = bytes[0];
  const std::string input(reinterpret_cast<const char*>(bytes) + 1, size - 1);

  fuzz::PasteEditor paste((mode & 1) != 0, (mode >> 2) & 3);
  const std::string before = paste.Bytes();

  if (mode & 2) {
    TMemoryStream stream;
    stream.WriteString(input);
    stream.SetPosition(0);
    if (!paste.editor.InsertRTFFromStreamEd(stream) &&
        (paste.Bytes() != before || paste.editor.EditData().UndoList->Count() != 0))
      std::abort();
  } else {
    Clipboard().Clear();
    Clipboard().SetAsHandle(RegisterClipboardFormat("Rich Text Format"), input);
    paste.editor.Paste();
  }
  paste.UndoAll();
  if (paste.Bytes() != before) std::abort();
  return 0;
}
