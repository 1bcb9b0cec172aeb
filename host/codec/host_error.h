#pragma once
// A failure of the host's members as the user reads it (Chinese, UTF-8) and,
// when there is one, its cause in a developer's words.
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/library_export.h"

namespace quillet {

class QUILLET_EXPORT EHostError : public std::runtime_error {
 public:
  explicit EHostError(const std::string& message, std::string detail = {})
      : std::runtime_error(message), detail_(std::move(detail)) {}
  const std::string& Detail() const { return detail_; }

 private:
  std::string detail_;
};

// The kinds of failure a host tells apart by their class (the header a host
// includes carries them), never by the text of their messages.

// The document store: no connection, a statement the server refused, names
// that cannot be used. The detail is the driver's own text.
class QUILLET_EXPORT EDatabaseError : public EHostError {
 public:
  using EHostError::EHostError;
};

// A statement waited kRecordLockWaitMs for a record that another session
// holds locked, and gave up: nothing was written, nothing loaded. A store
// that locks itself whole (SQLite locks its file, not a row) names itself in
// LockedStore, so the message does not blame the record asked for.
class QUILLET_EXPORT ERecordLockedError : public EDatabaseError {
 public:
  ERecordLockedError(const std::string& message, std::string detail, std::string lockedStore = {})
      : EDatabaseError(message, std::move(detail)), lockedStore_(std::move(lockedStore)) {}
  const std::string& LockedStore() const { return lockedStore_; }

 private:
  std::string lockedStore_;
};

// No row of the table has the record's key.
class QUILLET_EXPORT ERecordMissingError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

// The record's row is there, its field null: nothing to load yet.
class QUILLET_EXPORT EFieldNullError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

// A save refused because the record no longer holds what this control last
// read from it or wrote into it: someone else saved it meanwhile.
class QUILLET_EXPORT ERecordChangedError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

// A document text (or record) that does not read, or a document that could
// not be written: the current document is kept.
class QUILLET_EXPORT EDocumentRecordError : public EHostError {
 public:
  using EHostError::EHostError;
};

// A cell address that names a table but no cell of it (a row or column
// outside the grid, or, for a change, a position a merged cell covers: a
// read there gives the empty text), or a text a cell cannot hold.
class QUILLET_EXPORT ETableCellError : public EHostError {
 public:
  using EHostError::EHostError;
};

// A text of the host's with a character the documents' code page lacks.
class QUILLET_EXPORT EControlTextError : public EHostError {
 public:
  using EHostError::EHostError;
};

// A seal picture the host handed over that cannot be taken.
class QUILLET_EXPORT EDocumentExchangeError : public EHostError {
 public:
  using EHostError::EHostError;
};

// An error as a program shows it: its message, then the host error's
// detail on a line of its own when it has one.
inline std::string MessageAndDetail(const std::exception& e) {
  const auto* host = dynamic_cast<const EHostError*>(&e);
  return host && !host->Detail().empty() ? std::string(e.what()) + "\n" + host->Detail() : std::string(e.what());
}

}  // namespace quillet
