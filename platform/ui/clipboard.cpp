/*
 * Maps the platform's numbered clipboard formats onto Qt MIME data. Registered names sit in a
 * process-wide list, and a name's position plus 0xC000 is its format number; RegisteredMime and
 * DataMime turn a number into the MIME type its bytes are stored or found under. Writes go into a
 * pending QMimeData made by Adding, which the outermost Close hands to Qt's clipboard. Reads look
 * at that pending data first, so data set inside one Open..Close is seen before it is published.
 * Text is converted through the system code page, or kept as UTF-16 code units.
 */
#include "platform/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <vector>

#include "platform/core/code_page.h"
#include "platform/core/utf16_bytes.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/qt_bitmap.h"

namespace quillet {

namespace {

constexpr TClipboardFormat kFirstRegistered = 0xC000;
constexpr char kDocViewMime[] = "application/x-afxquillet-docview";
constexpr char kRtfMime[] = "text/rtf";

// The list only grows, so a number handed out stays valid for the life of the process.
std::vector<std::string>& RegisteredNames() {
  static std::vector<std::string> names;
  return names;
}

// The MIME type of a registered format or a metafile; empty for anything else.
QString RegisteredMime(TClipboardFormat format) {
  if (format == CF_ENHMETAFILE) return QStringLiteral("image/emf");
  if (format == CF_METAFILEPICT) return QStringLiteral("image/wmf");
  const auto& names = RegisteredNames();
  // The subtraction is unsigned, so numbers below 0xC000 are rejected first; with two names
  // registered, 0xC002 is past the end and gives an empty type.
  if (format < kFirstRegistered || format - kFirstRegistered >= names.size()) return {};
  const std::string& name = names[format - kFirstRegistered];
  if (name == "DocView Format") return kDocViewMime;
  if (name == "Rich Text Format") return kRtfMime;
  // Any other name is quoted into the named-format type Qt uses.
  return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QString::fromUtf8(name));
}

// The type the data of a format has on the clipboard: its own, or the older
// "image/x-" name other programs give a metafile.
QString DataMime(const QMimeData& m, TClipboardFormat format) {
  const QString mime = RegisteredMime(format);
  if (mime.isEmpty()) return {};
  if (m.hasFormat(mime)) return mime;
  if (format == CF_ENHMETAFILE || format == CF_METAFILEPICT) {
    // mid(6) drops "image/", so "image/emf" is also looked up as "image/x-emf".
    const QString older = QStringLiteral("image/x-") + mime.mid(6);
    if (m.hasFormat(older)) return older;
  }
  return {};
}

// Keeps what comes before the first zero byte, or the whole view when there is none.
std::string_view UpToZero(std::string_view s) { return s.substr(0, s.find('\0')); }

}  // namespace

TClipboardFormat RegisterClipboardFormat(std::string_view name) {
  if (name.empty()) return 0;
  auto& names = RegisteredNames();
  // A linear search, so a name registered again gets its first number; the first name gets 0xC000
  // and the second 0xC001.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return kFirstRegistered + static_cast<TClipboardFormat>(i);
  names.emplace_back(name);
  return kFirstRegistered + static_cast<TClipboardFormat>(names.size() - 1);
}

TClipboard::TClipboard() = default;
TClipboard::~TClipboard() = default;

void TClipboard::Open() { ++openCount_; }

void TClipboard::Close() {
  // An unmatched Close is ignored, so the count never goes below zero.
  if (openCount_ == 0) return;
  // Qt takes ownership, so release hands the object over; pending_ is then null and the next set
  // starts a fresh QMimeData.
  if (--openCount_ == 0 && pending_) QGuiApplication::clipboard()->setMimeData(pending_.release());
}

void TClipboard::Clear() {
  Open();
  // If the clipboard was not open, this empty data is published at once; if it was, it replaces
  // what was pending until the outermost Close.
  pending_ = std::make_unique<QMimeData>();
  Close();
}

const QMimeData* TClipboard::Current() const {
  return pending_ ? pending_.get() : QGuiApplication::clipboard()->mimeData();
}

QMimeData& TClipboard::Adding() {
  if (!pending_) pending_ = std::make_unique<QMimeData>();
  return *pending_;
}

bool TClipboard::HasFormat(TClipboardFormat format) const {
  const QMimeData* m = Current();
  if (!m) return false;
  switch (format) {
    case CF_TEXT:
    // Both text formats read Qt's single plain text, so either one is reported whenever any text
    // is there.
    case CF_UNICODETEXT: return m->hasText();
    case CF_BITMAP: return m->hasImage();
    default: return !DataMime(*m, format).isEmpty();
  }
}

void TClipboard::SetAsHandle(TClipboardFormat format, std::string_view data) {
  QString text;
  QString mime;
  if (format == CF_TEXT) {
    const std::u16string wide = MultiByteToWideChar(GetACP(), UpToZero(data));
    text = QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
  } else if (format == CF_UNICODETEXT) {
    // The bytes are taken as UTF-16 code units and cut at the first zero unit.
    std::u16string wide = Utf16Units(data);
    if (const size_t end = wide.find(u'\0'); end != std::u16string::npos) wide.resize(end);
    text = QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
  } else {
    mime = RegisteredMime(format);
    // An unregistered number sets nothing and leaves the open count untouched.
    if (mime.isEmpty()) return;
  }
  // With no caller holding the clipboard open, this pair publishes at once; otherwise the data
  // only joins what is pending.
  Open();
  if (mime.isEmpty())
    Adding().setText(text);
  else
    Adding().setData(mime, QByteArray(data.data(), static_cast<qsizetype>(data.size())));
  Close();
}

std::optional<std::string> TClipboard::GetAsHandle(TClipboardFormat format) const {
  const QMimeData* m = Current();
  if (!m || !HasFormat(format) || format == CF_BITMAP) return std::nullopt;
  if (format == CF_TEXT || format == CF_UNICODETEXT) {
    const QString text = m->text();
    // Each unit becomes two bytes, so text longer than half the limit is refused before it is
    // converted.
    if (static_cast<size_t>(text.size()) > kMaxData / 2) return std::nullopt;
    const std::u16string_view wide(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    if (format == CF_TEXT) return WideCharToMultiByte(GetACP(), wide);
    // Low byte first: u'A' (0x0041) becomes the bytes 0x41, 0x00.
    std::string bytes(wide.size() * 2, '\0');
    for (size_t i = 0; i < wide.size(); ++i) {
      bytes[2 * i] = static_cast<char>(wide[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<char>(wide[i] >> 8);
    }
    return bytes;
  }
  // DataMime picks the type that is actually present, which may be the older "image/x-" name.
  const QByteArray bytes = m->data(DataMime(*m, format));
  if (static_cast<size_t>(bytes.size()) > kMaxData) return std::nullopt;
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void TClipboard::SetBitmap(const TBitmap& bitmap) {
  Open();
  Adding().setImageData(BitmapImage(bitmap));
  Close();
}

bool TClipboard::GetBitmap(TBitmap& bitmap) const {
  const QMimeData* m = Current();
  if (!m || !m->hasImage()) return false;
  const QImage image = qvariant_cast<QImage>(m->imageData());
  // The product is taken in 64 bits, so a large width times a large height cannot overflow int.
  if (image.isNull() || image.width() > TBitmap::kMaxSide || image.height() > TBitmap::kMaxSide ||
      int64_t{image.width()} * image.height() > TBitmap::kMaxPixels)
    return false;
  SetBitmapImage(bitmap, image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                                 : image.convertToFormat(QImage::Format_RGB32));
  return true;
}

TClipboard& Clipboard() {
  // A single instance, so every caller shares its pending data and its open count.
  static TClipboard clipboard;
  return clipboard;
}

}  // namespace quillet
