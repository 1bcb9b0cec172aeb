#pragma once
// The host program's window: the main form on one document, from the
// embedded default store's record or from a DVF file. Saving (the form's
// save item, Ctrl+S) writes the document with its reviewers and annotations
// back where it came from, and so do closing with unsaved changes and
// replacing it through new, open or import. A write-back that fails (the
// store is read-only, someone else saved the record meanwhile) keeps the
// document and the window, says so, and offers to save it elsewhere (and,
// for a saving refused over someone else's save, to reload the record; for
// closing, to close without it). A document that new, open or save as
// gave a file of its own is the save command's from then on: saving and
// closing are the form's own (save as for a new document, the close
// question).
#include <memory>
#include <string>

class QWidget;

namespace quillet {

struct TMessageQuestion;
class TKeyboardFilter;
class TMainForm;

class TProgramWindow {
 public:
  TProgramWindow();
  ~TProgramWindow();
  TProgramWindow(const TProgramWindow&) = delete;
  TProgramWindow& operator=(const TProgramWindow&) = delete;

  TMainForm& Form() const { return *form_; }
  QWidget* Widget() const;

  // Shows the default record, made with the demo document on a first run.
  // False, with the error box to show in `failure`, when it cannot be read.
  bool OpenDefaultStore(TMessageQuestion& failure);
  // Shows a DVF file. False, with the error box to show in `failure`, when
  // it is not one.
  bool OpenFile(const std::string& fileName, TMessageQuestion& failure);

 private:
  void Shown(const std::string& title);
  // Writes the document back where it came from; raises when that failed.
  void SaveDocument();
  // What the user was doing when the document was written back.
  enum class TWriteBack { Save, Replace, Close };
  // Writes the document back; when that fails, asks what to do instead.
  // True when the caller may go on: the document was written (back or
  // elsewhere), reloaded, or, when closing, given up by the user.
  bool WriteBack(TWriteBack why);
  bool CloseQuery();

  std::unique_ptr<TMainForm> form_;
  // Hands the form's keyboard hook every key pressed while its window is active.
  std::unique_ptr<TKeyboardFilter> keys_;
  std::string fileName_;  // empty: the default record
  bool opened_ = false;
  // The document is the record's or the file's shown, not the save command's.
  bool writesBack_ = false;
};

}  // namespace quillet
