// The compiled form ("script.dcu"): a versioned binary image of a Program.
#pragma once

#include "Bytecode.h"

#include <QByteArray>

namespace quorix::pascal {

QByteArray serializeProgram(const Program& prog);
// Reads an image; any damage or a foreign file gives false and a message.
bool deserializeProgram(const QByteArray& data, Program& out, QString& error);

} // namespace quorix::pascal
