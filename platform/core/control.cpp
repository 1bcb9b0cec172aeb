/*
 * Writes controls as component streams, reads them back, and keeps the model's bounds and focus
 * rules. SaveComponent writes the shared properties and lets each kind add its own through
 * WriteOwnProperties. LoadComponent parses a stream and passes each property to Property, which
 * handles the shared ones and hands the rest to the kind's OwnProperty. Loading makes two passes
 * over the same properties, one that only checks and one that takes them, so a failure leaves the
 * control unchanged. CreateControl is the only place a stored class name becomes an object.
 */
#include "platform/core/control.h"

#include <algorithm>

#include "platform/core/ole_container.h"
#include "platform/core/property_stream.h"
#include "platform/core/stream.h"

namespace quillet {

namespace {

// Every refusal in a stream raises EReadError, naming the problem and the property or class.
[[noreturn]] void Bad(std::string_view what, std::string_view name) {
  throw EReadError("Invalid control stream: " + std::string(what) + " " + std::string(name));
}

// The value must be an integer in min..max, inclusive, or this raises. Every caller's limits fit
// in 32 bits, so the cast cannot narrow once the check has passed.
int32_t IntValue(std::string_view name, const TPropValue& value, int64_t min, int64_t max) {
  if (value.kind != TPropKind::Integer) Bad("not an integer:", name);
  if (value.integer < min || value.integer > max) Bad("value out of range:", name);
  return static_cast<int32_t>(value.integer);
}

bool BoolValue(std::string_view name, const TPropValue& value) {
  if (value.kind != TPropKind::Boolean) Bad("not a boolean:", name);
  return value.integer != 0;
}

// The reference points into value, so it is valid only as long as that property value is.
const std::string& StringValue(std::string_view name, const TPropValue& value) {
  if (value.kind != TPropKind::String) Bad("not a string:", name);
  return value.text;
}

}  // namespace

TControl::~TControl() {
  // The window hears of the control's end while the control still exists.
  if (window_) window_->ControlGone();
}

void TControl::SetFocus() {
  // A graphic control such as a label never takes the focus, even when a window is set.
  if (window_ && Windowed()) window_->SetFocus();
}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  Left = left;
  Top = top;
  // Only sizes are clamped; positions are stored as given. A width of -5 becomes 0, and 40000
  // becomes 32767.
  width_ = std::clamp(width, 0, kMaxSide);
  height_ = std::clamp(height, 0, kMaxSide);
}

bool TControl::CanFocus() const {
  if (!Windowed()) return false;
  // Parents are few; a cycle would be a programming error, so the walk is
  // bounded anyway.
  int depth = 0;
  // The control itself and each parent, up to 256 levels, must be both visible and enabled.
  for (const TControl* c = this; c && depth < 256; c = c->parent_, ++depth)
    if (!c->Visible || !c->Enabled) return false;
  return true;
}

std::vector<uint8_t> TControl::SaveComponent() const {
  TMemoryStream stream;
  TPropWriter writer(stream);
  writer.WriteSignature();
  writer.WriteComponentHeader(ClassName(), Name);
  // Zero positions and sizes and a true Visible or Enabled match the defaults, so they are left
  // out.
  if (Left != 0) writer.WriteIntegerProp("Left", Left);
  if (Top != 0) writer.WriteIntegerProp("Top", Top);
  if (width_ != 0) writer.WriteIntegerProp("Width", width_);
  if (height_ != 0) writer.WriteIntegerProp("Height", height_);
  if (!Visible) writer.WriteBooleanProp("Visible", false);
  if (!Enabled) writer.WriteBooleanProp("Enabled", false);
  // TabStop is always written, because its default differs by kind: true for buttons, check boxes,
  // edits and memos, false for the others.
  writer.WriteBooleanProp("TabStop", TabStop);
  WriteOwnProperties(writer);
  writer.WriteListEnd();  // properties
  // The stream always carries a child list, even an empty one.
  writer.WriteListEnd();  // children: none
  return stream.Bytes();
}

void TControl::Property(std::string_view name, const TPropValue& value, bool apply) {
  if (name == "Left" || name == "Top") {
    // Out-of-range stored values are refused here, unlike SetBounds, which clamps them.
    const int32_t v = IntValue(name, value, kMinPos, kMaxPos);
    if (apply) (name == "Left" ? Left : Top) = v;
  } else if (name == "Width" || name == "Height") {
    const int32_t v = IntValue(name, value, 0, kMaxSide);
    if (apply) (name == "Width" ? width_ : height_) = v;
  } else if (name == "Visible" || name == "Enabled" || name == "TabStop") {
    const bool v = BoolValue(name, value);
    if (apply) (name == "Visible" ? Visible : name == "Enabled" ? Enabled : TabStop) = v;
  } else {
    // A kind returns false for names it does not know, and that result is ignored, so such
    // properties pass both passes untouched.
    OwnProperty(name, value, apply);  // unknown properties are skipped
  }
}

void TControl::LoadComponent(const std::vector<uint8_t>& bytes) {
  const TPropObject object = ReadComponentStream(bytes);
  // A stream of another kind is refused before any property is looked at.
  if (object.className != ClassName()) Bad("a component of another class:", object.className);
  // Everything is checked before anything is taken, so a bad stream leaves
  // the control as it was.
  for (const TProp& prop : object.properties) Property(prop.name, prop.value, false);
  // Properties missing from the stream keep their current values. The taking pass meets the same
  // values and checks as the checking pass, so it cannot raise part-way through.
  Name = object.name;
  ClearOwnProperties();
  for (const TProp& prop : object.properties) Property(prop.name, prop.value, true);
}

void TCaptionControl::WriteOwnProperties(TPropWriter& writer) const {
  // An empty caption is the default and is not written.
  if (!Caption.empty()) writer.WriteStringProp("Caption", Caption);
}

bool TCaptionControl::OwnProperty(std::string_view name, const TPropValue& value, bool apply) {
  if (name != "Caption") return false;
  const std::string& caption = StringValue(name, value);
  if (apply) Caption = caption;
  return true;
}

void TCheckBox::WriteOwnProperties(TPropWriter& writer) const {
  // A check box stores its caption too, then Checked only when it is true.
  TCaptionControl::WriteOwnProperties(writer);
  if (Checked) writer.WriteBooleanProp("Checked", true);
}

bool TCheckBox::OwnProperty(std::string_view name, const TPropValue& value, bool apply) {
  // Names other than Checked pass to the caption handling, so a check box reads Caption as well.
  if (name != "Checked") return TCaptionControl::OwnProperty(name, value, apply);
  const bool checked = BoolValue(name, value);
  if (apply) Checked = checked;
  return true;
}

void TEdit::WriteOwnProperties(TPropWriter& writer) const {
  if (!Text.empty()) writer.WriteStringProp("Text", Text);
}

bool TEdit::OwnProperty(std::string_view name, const TPropValue& value, bool apply) {
  if (name != "Text") return false;
  const std::string& text = StringValue(name, value);
  if (apply) Text = text;
  return true;
}

void TMemo::WriteOwnProperties(TPropWriter& writer) const {
  if (Lines.empty()) return;
  std::vector<TPropValue> lines;
  // Each line becomes one string item of a single list value under the dotted name.
  for (const std::string& line : Lines) lines.push_back(TPropValue::String(line));
  writer.WritePropName("Lines.Strings");
  WriteValue(writer, TPropValue::List(std::move(lines)));
}

bool TMemo::OwnProperty(std::string_view name, const TPropValue& value, bool apply) {
  if (name != "Lines.Strings") return false;
  if (value.kind != TPropKind::List) Bad("not a list:", name);
  std::vector<std::string> lines;
  // Every item must be a string. One bad item refuses the whole list, and the old lines stay as
  // they are until the taking pass.
  for (const TPropValue& line : value.list) lines.push_back(StringValue(name, line));
  if (apply) Lines = std::move(lines);
  return true;
}

std::unique_ptr<TControl> CreateControl(std::string_view className) {
  // Gives null for any other name, so the caller must check the result before loading a stream
  // into it.
  if (className == "TButton") return std::make_unique<TButton>();
  if (className == "TCheckBox") return std::make_unique<TCheckBox>();
  if (className == "TEdit") return std::make_unique<TEdit>();
  if (className == "TLabel") return std::make_unique<TLabel>();
  if (className == "TMemo") return std::make_unique<TMemo>();
  if (className == "TOleContainer") return std::make_unique<TOleContainer>();
  if (className == "TPanel") return std::make_unique<TPanel>();
  return nullptr;
}

}  // namespace quillet
