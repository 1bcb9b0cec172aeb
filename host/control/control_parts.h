#pragma once
// The control's main form, for the project's own code and tests: the
// program's bus front sets up its record through it, tests drive the form
// behind the host's members. Not installed: a host has the members alone.
namespace quillet {

class TafxForm;
class TMainForm;

class TControlParts {
 public:
  static TMainForm& MainForm(TafxForm& control);
};

inline TMainForm& MainFormOf(TafxForm& control) { return TControlParts::MainForm(control); }

}  // namespace quillet
