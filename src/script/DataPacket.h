// The client-dataset XML data packet: a DATAPACKET with METADATA (one FIELD per column with
// its name, field type and, for text, its width) and ROWDATA (one ROW per record, a NULL value
// leaving its attribute out), in UTF-8.
#pragma once

#include "core/Result.h"
#include "db/Connection.h"

#include <QString>

namespace quorix::script {

// Writes the rows from the current one to the end (the result set is used up) into fileName,
// whole or not at all. Field types follow the declared column types (INTEGER, REAL, CURRENCY,
// BOOLEAN, DATE, TIME, DATETIME, blobs) and, for expressions, the values read; a text field's
// width is its declared length or else its longest value. Column names that are no XML names
// are encoded as _xHHHH_ per character.
Status WriteDataPacket(db::ResultSet &rows, bool onRow, const QString &fileName);

// The XML attribute name of a column name.
QString DataPacketName(const QString &column);

} // namespace quorix::script
