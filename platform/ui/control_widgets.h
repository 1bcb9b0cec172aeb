#pragma once
// The widgets that show the controls a document embeds, filled from the
// control model: a push button, a check box, a line edit, a plain-text memo,
// a label, a raised panel. Texts show as typed, never as markup. An OLE
// container, whose object cannot run here, and a kind without a widget show
// as a frame with the object's (the control's) class name centred inside.
#include <memory>
#include <string_view>

class QWidget;

namespace quillet {

class TControl;

// A new widget for the control, not yet placed anywhere.
std::unique_ptr<QWidget> MakeControlWidget(const TControl& control);

// The name the frame of an OLE container or of a kind without a widget shows.
std::string_view ControlFrameName(const TControl& control);

}  // namespace quillet
