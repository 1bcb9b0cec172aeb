#pragma once
// A container of an embedded (OLE) object, as documents store it. The object
// cannot be run here: the container only keeps what it was stored with, every
// property in its order and the object's data byte for byte, and knows the
// object's class from that data so that it can be shown and printed as a
// frame with the class name.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/control.h"
#include "platform/core/property_stream.h"

namespace quillet {

class TOleContainer final : public TControl {
 public:
  TOleContainer() { TabStop = true; }
  std::string_view ClassName() const override { return "TOleContainer"; }

  // The object's data as stored (the "Data" property); empty without one.
  const std::vector<uint8_t>& Data() const;
  // The object's class: the program id its compound file names, else its
  // class id in braces; empty when the data tells none.
  const std::string& OleClassName() const { return oleClassName_; }

 protected:
  void WriteOwnProperties(TPropWriter& writer) const override;
  bool OwnProperty(std::string_view name, const TPropValue& value, bool apply) override;
  void ClearOwnProperties() override;

 private:
  TPropList kept_;  // every property beyond the common ones, in stream order
  std::string oleClassName_;
};

// The class of the object in a container's data: the new form (a 12-byte
// header "BDOC", the drawing aspect and the size, then a compound file) or the
// old one (a 12-byte header, then the object's class id and its own stream).
std::string OleClassNameOfData(const std::vector<uint8_t>& data);

}  // namespace quillet
