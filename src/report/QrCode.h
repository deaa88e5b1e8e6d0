#pragma once

#include "report/PreparedReport.h"
#include "report/ReportModel.h"

#include <QString>

#include <optional>

namespace quorix::report {

// The quiet zone a QR code view draws: its Margin when that lies in 0 to 100, otherwise the
// encoder's own 4 modules.
int QrQuietZone(int margin);

// Encodes text as a QR code symbol (ISO/IEC 18004) in the given data mode, with the quiet zone
// around it. nullopt when the text cannot be encoded (too long, or not fitting the mode).
std::optional<ModuleMatrix> EncodeQr(const QString &text, QrEncoding encoding, int quietZone);

} // namespace quorix::report
