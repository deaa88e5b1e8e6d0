// Script values and Qt variants, both ways: the record actions and Q_PROPERTYs speak QVariant.
#pragma once

#include "pascal/Value.h"

#include <QVariant>

namespace quorix::script {

// Text, Booleans, integers and floating-point numbers keep their kind; other variants become text.
pascal::Value ToValue(const QVariant &v);
// Empty and Null become an invalid variant; characters become one-character text.
QVariant ToVariant(const pascal::Value &v);

} // namespace quorix::script
