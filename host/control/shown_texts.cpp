// Messages of the layers below the forms that the control shows a user:
// the engine's errors (English by design), the platform's, the editor's
// names of undo kinds, and the system's words for a failed file operation
// that they carry. They are marked here for the translation and shown
// translated by the message boxes; those with parts put in are registered
// as patterns. Messages the command and host layers write are marked where
// they are written.
#include <QtGlobal>

#include "host/control/control_texts.h"
#include "platform/ui/ui_texts.h"

namespace quillet {

namespace {

// With parts put in: "%1" to "%9".
const char* const kPatterns[] = {
    QT_TRANSLATE_NOOP("afxQuillet", "\"%1\" could not be written"),
    QT_TRANSLATE_NOOP("afxQuillet", "%1 at offset %2"),
    QT_TRANSLATE_NOOP("afxQuillet", "%1 has fewer than four fields"),
    QT_TRANSLATE_NOOP("afxQuillet", "%1 is not valid: %2"),
    QT_TRANSLATE_NOOP("afxQuillet", "%1 records in table %2 have %3=%4: none was changed"),
    QT_TRANSLATE_NOOP("afxQuillet", "%1: '%2' is not a valid integer value"),
    QT_TRANSLATE_NOOP("afxQuillet", "'%1' is not a valid integer value"),
    QT_TRANSLATE_NOOP("afxQuillet",
                      "All %1 reviewer places of the document are taken; tracking cannot start for another reviewer. "
                      "You can give your remarks as handwritten annotations (Review > Start annotation), or ask one "
                      "of the document's reviewers to make the change"),
    QT_TRANSLATE_NOOP("afxQuillet", "Bitmap image is not valid: %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot connect to the document store %1: %2"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot connect to the document store %1: the Qt SQL driver is missing"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot convert \"%1\" with %2: it did not finish within %3 seconds"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot convert \"%1\" with %2: it exited with code %3%4"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot convert \"%1\" with %2: it made no file%3"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot convert \"%1\" with %2: it was killed by signal %3"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot create a temporary folder: %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot run \"%1\": %2"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot wait for a program: %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot write file \"%1\". %2"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot %1 file \"%2\". %3"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot create a temporary file for the print job"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot create file \"%1\""),
    QT_TRANSLATE_NOOP("afxQuillet", "Class %1 not found"),
    QT_TRANSLATE_NOOP("afxQuillet", "Icon image is not valid: %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "Image is not valid: %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid compressed document: %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid control stream: %1 %2"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid server address \"%1\""),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid server address \"%1\": expected host or host:port"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid %1 \"%2\": %3"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid value of table property %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "JPEG image is not valid: %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "List index out of bounds (%1)"),
    QT_TRANSLATE_NOOP("afxQuillet", "Metafile is not valid: %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "No picture class %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "No record in table %1 has %2=%3: the document was not saved"),
    QT_TRANSLATE_NOOP("afxQuillet", "Paragraph style %1 does not exist"),
    QT_TRANSLATE_NOOP("afxQuillet", "Picture file is not valid: %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "unknown kind %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "Property stream: %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "Reviewer line %1 (\"%2\")"),
    QT_TRANSLATE_NOOP("afxQuillet", "Stream read error. %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "Stream size error. %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "Stream write error. %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "Text converter index out of bounds (%1)"),
    QT_TRANSLATE_NOOP("afxQuillet", "Text style %1 does not exist"),
    QT_TRANSLATE_NOOP("afxQuillet",
                      "The document was opened, but tracking is off, and what you type now is not marked as your "
                      "change: %1"),
    QT_TRANSLATE_NOOP("afxQuillet",
                      "The record was written, but tracking is off, and what you type now is not marked as your "
                      "change: %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "Tracking is off, and what you type now is not marked as your change: %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "Unknown code page %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "Unknown table property %1"),
    QT_TRANSLATE_NOOP("afxQuillet", "expected %1, found value tag %2 at offset %3"),
};

// Whole texts; also the parts that the patterns' messages put in.
[[maybe_unused]] const char* const kTexts[] = {
    QT_TRANSLATE_NOOP("afxQuillet", "A data line is too large"),
    QT_TRANSLATE_NOOP("afxQuillet", "A nested RTF document needs the tables of its file"),
    QT_TRANSLATE_NOOP("afxQuillet", "A table cell could not be written"),
    QT_TRANSLATE_NOOP("afxQuillet", "A table without a layout needs a canvas to be written"),
    QT_TRANSLATE_NOOP("afxQuillet", "A text conversion is already running"),
    QT_TRANSLATE_NOOP("afxQuillet", "Bitmap dimensions out of range"),
    QT_TRANSLATE_NOOP("afxQuillet", "Can't assign DocView to DocView - tags types mismatch"),
    QT_TRANSLATE_NOOP("afxQuillet", "Can't copy the selection"),
    QT_TRANSLATE_NOOP("afxQuillet", "Can't get or set this kind of information for this item"),
    QT_TRANSLATE_NOOP("afxQuillet", "Can't modify empty undo list"),
    QT_TRANSLATE_NOOP("afxQuillet", "Can't perform Unicode operation"),
    QT_TRANSLATE_NOOP("afxQuillet", "Can't register DocView item type - this StyleNo is already registered"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot destroy cell inplace editor at this time"),
    QT_TRANSLATE_NOOP("afxQuillet", "Cannot start a new page on the printer"),
    QT_TRANSLATE_NOOP("afxQuillet", "Checkpoint already exists"),
    QT_TRANSLATE_NOOP("afxQuillet", "Checkpoint error"),
    QT_TRANSLATE_NOOP("afxQuillet", "Compression error"),
    QT_TRANSLATE_NOOP("afxQuillet", "Decompression error"),
    QT_TRANSLATE_NOOP("afxQuillet", "Document too large to compress"),
    QT_TRANSLATE_NOOP("afxQuillet", "Drawing items are already marked for deletion"),
    QT_TRANSLATE_NOOP("afxQuillet", "Empty picture"),
    QT_TRANSLATE_NOOP("afxQuillet", "Image is not valid: no size or too large"),
    QT_TRANSLATE_NOOP("afxQuillet", "Image list size out of range"),
    QT_TRANSLATE_NOOP("afxQuillet", "Incorrect adding into undo list"),
    QT_TRANSLATE_NOOP("afxQuillet", "Internal printing error"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid DVF format"),
    QT_TRANSLATE_NOOP("afxQuillet",
                      "Invalid caret position. Please contact the developer, if you can reproduce this problem"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid cell size divisor"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid component text"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid control stream: not binary data: Data"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid page number is specified for printing"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid row or column index"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid stream position"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid table cell position"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid table row"),
    QT_TRANSLATE_NOOP("afxQuillet", "Invalid table structure"),
    QT_TRANSLATE_NOOP("afxQuillet", "Item index is out of bounds"),
    QT_TRANSLATE_NOOP("afxQuillet", "JPEG image could not be compressed"),
    QT_TRANSLATE_NOOP("afxQuillet", "No free file name for a picture"),
    QT_TRANSLATE_NOOP("afxQuillet", "No root element"),
    QT_TRANSLATE_NOOP("afxQuillet", "No text converter is installed"),
    QT_TRANSLATE_NOOP("afxQuillet", "Not supported in editor"),
    QT_TRANSLATE_NOOP("afxQuillet", "Page margins leave no room for the text"),
    QT_TRANSLATE_NOOP("afxQuillet", "Parameters for cell merging are not correct"),
    QT_TRANSLATE_NOOP("afxQuillet", "Printer \"%1\" is not available"),
    QT_TRANSLATE_NOOP("afxQuillet", "Printer is not currently printing"),
    QT_TRANSLATE_NOOP("afxQuillet", "Printer selected is not valid"),
    QT_TRANSLATE_NOOP("afxQuillet", "Printing in progress"),
    QT_TRANSLATE_NOOP("afxQuillet", "Property stream: enumeration value out of range"),
    QT_TRANSLATE_NOOP("afxQuillet", "Run-length text expands beyond its limit"),
    QT_TRANSLATE_NOOP("afxQuillet", "Stream read error"),
    QT_TRANSLATE_NOOP("afxQuillet", "Stream write error"),
    QT_TRANSLATE_NOOP("afxQuillet", "Style factory returned no style"),
    QT_TRANSLATE_NOOP("afxQuillet", "Style of printable TDocView component is not assigned"),
    QT_TRANSLATE_NOOP("afxQuillet", "Table undo record does not point at a table"),
    QT_TRANSLATE_NOOP("afxQuillet", "Tables are nested too deeply"),
    QT_TRANSLATE_NOOP("afxQuillet", "Text too large"),
    QT_TRANSLATE_NOOP("afxQuillet", "The content of a table cell could not be written"),
    QT_TRANSLATE_NOOP("afxQuillet", "The content of a table cell is damaged"),
    QT_TRANSLATE_NOOP("afxQuillet", "The content of a table cell is too large"),
    QT_TRANSLATE_NOOP("afxQuillet", "The document could not be written"),
    QT_TRANSLATE_NOOP("afxQuillet", "The document has no style sheet"),
    QT_TRANSLATE_NOOP("afxQuillet", "The document is still being loaded or saved; try again when that has finished"),
    QT_TRANSLATE_NOOP("afxQuillet", "The print system did not take the job"),
    QT_TRANSLATE_NOOP("afxQuillet", "The style sheet has no text or no paragraph styles"),
    QT_TRANSLATE_NOOP("afxQuillet", "The table has too many rows or columns"),
    QT_TRANSLATE_NOOP("afxQuillet", "The viewer has no style sheet"),
    QT_TRANSLATE_NOOP("afxQuillet", "This document store cannot create records"),
    QT_TRANSLATE_NOOP("afxQuillet", "This method is not supported for TDVItemFormattedData"),
    QT_TRANSLATE_NOOP("afxQuillet", "Tracking needs a user name"),
    QT_TRANSLATE_NOOP("afxQuillet", "Undo buffer is empty"),
    QT_TRANSLATE_NOOP("afxQuillet", "Undo error"),
    QT_TRANSLATE_NOOP("afxQuillet", "Unknown kind of style"),
    QT_TRANSLATE_NOOP("afxQuillet", "Unknown kind of style collection"),
    QT_TRANSLATE_NOOP("afxQuillet", "Value must not be negative"),
    QT_TRANSLATE_NOOP("afxQuillet", "Wrong end of cells list"),
    QT_TRANSLATE_NOOP("afxQuillet", "length past the end of the data"),
    QT_TRANSLATE_NOOP("afxQuillet", "metafile too large"),
    QT_TRANSLATE_NOOP("afxQuillet", "file too large"),
    QT_TRANSLATE_NOOP("afxQuillet", "not a regular file"),
    QT_TRANSLATE_NOOP("afxQuillet", "open"),
    QT_TRANSLATE_NOOP("afxQuillet", "create"),
    QT_TRANSLATE_NOOP("afxQuillet", "table name"),
    QT_TRANSLATE_NOOP("afxQuillet", "field name"),
    QT_TRANSLATE_NOOP("afxQuillet", "key name"),
    QT_TRANSLATE_NOOP("afxQuillet",
                      "only letters, digits and underscores, not starting with a "
                      "digit, with at most one schema qualifier, are allowed"),
    QT_TRANSLATE_NOOP("afxQuillet", "only letters, digits and underscores, not starting with a digit, are allowed"),
    QT_TRANSLATE_NOOP("afxQuillet", "No such file or directory"),
    QT_TRANSLATE_NOOP("afxQuillet", "Permission denied"),
    QT_TRANSLATE_NOOP("afxQuillet", "Is a directory"),
    QT_TRANSLATE_NOOP("afxQuillet", "Not a directory"),
    QT_TRANSLATE_NOOP("afxQuillet", "No space left on device"),
    QT_TRANSLATE_NOOP("afxQuillet", "Read-only file system"),
    QT_TRANSLATE_NOOP("afxQuillet", "File exists"),
    QT_TRANSLATE_NOOP("afxQuillet", "File too large"),
    QT_TRANSLATE_NOOP("afxQuillet", "Too many open files"),
    QT_TRANSLATE_NOOP("afxQuillet", "Input/output error"),
    QT_TRANSLATE_NOOP("afxQuillet", "Disk quota exceeded"),
    QT_TRANSLATE_NOOP("afxQuillet", "tag modification"),
    QT_TRANSLATE_NOOP("afxQuillet", "插入CheckPoint"),
    QT_TRANSLATE_NOOP("afxQuillet", "删除CheckPoint"),
    QT_TRANSLATE_NOOP("afxQuillet", "编辑CheckPoint"),
};

}  // namespace

// Registers only kPatterns; kTexts are marked for translation but not passed on here.
// TControlTexts' constructor calls this for each application object that StartControlLibrary
// starts. The static below keeps the registration to the first call in the process.
void RegisterShownTexts() {
  // A function-local static is initialised once, even when two threads make the first call
  // together; every later call finds it set and skips the lambda.
  static const bool registered = [] {
    // Each pattern keeps %1 to %9 where its parts go, so a message with those parts filled in can
    // still be matched and translated with the parts kept.
    AddMessagePatterns(kPatterns);
    // The value itself is never read; it exists only so the static has something to hold.
    return true;
  }();
  (void)registered;
}

}  // namespace quillet
