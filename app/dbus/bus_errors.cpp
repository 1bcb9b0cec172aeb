/*
 * Turns exceptions into bus failures: EBusError keeps its own name, the control's busy refusal
 * becomes the Busy failure, and host errors and any other exceptions get the generic failed name
 * with their text decoded. A failure's message and detail are joined into the single text of an
 * error reply.
 */
#include "app/dbus/bus_errors.h"

#include <QStringDecoder>

#include "app/dbus/bus_names.h"
#include "host/codec/host_error.h"
#include "host/control/control_errors.h"
#include "platform/core/code_page.h"

namespace quillet {

EBusError::EBusError(const char* name, const QString& message, const QString& detail)
    : std::runtime_error(message.toStdString()), name_(QString::fromLatin1(name)), message_(message), detail_(detail) {}

// Strict UTF-8 is tried first; one invalid byte sends the whole message through the system code
// page instead.
QString BusMessageText(std::string_view message) {
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(message.data(), static_cast<qsizetype>(message.size())));
  if (!utf8.hasError()) return text;
  const std::u16string wide = MultiByteToWideChar(CP_ACP, message);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

// EBusError must be caught before std::exception, since it derives from std::runtime_error.
TBusFailure BusFailureOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const EBusError& e) {
    return {e.Name(), e.Message(), e.Detail()};
  } catch (const EControlBusyError&) {
    return TBusGate::BusyFailure();
  } catch (const EHostError& e) {
    return {QString::fromLatin1(kBusErrorFailed), BusMessageText(e.what()), BusMessageText(e.Detail())};
  } catch (const std::exception& e) {
    return {QString::fromLatin1(kBusErrorFailed), BusMessageText(e.what()), {}};
  } catch (...) {
    return {QString::fromLatin1(kBusErrorFailed), QStringLiteral("未知错误"), QStringLiteral("Unknown error")};
  }
}

// E.g. message "A" and detail "B" give "A\nB"; with an empty detail only "A".
QString BusErrorText(const TBusFailure& failure) {
  return failure.Detail.isEmpty() ? failure.Message : failure.Message + u'\n' + failure.Detail;
}

QDBusMessage BusErrorReply(const QDBusMessage& call, const TBusFailure& failure) {
  return call.createErrorReply(failure.Name, BusErrorText(failure));
}

void SendBusError(const QDBusContext& context, const TBusFailure& failure) {
  context.sendErrorReply(failure.Name, BusErrorText(failure));
}

// The control's own refusal, under the bus's name for it.
TBusFailure TBusGate::BusyFailure() {
  // A fresh EControlBusyError supplies the same texts the control gives in process.
  const EControlBusyError busy;
  return {QString::fromLatin1(kBusErrorBusy), QString::fromUtf8(busy.what()), QString::fromStdString(busy.Detail())};
}

}  // namespace quillet
