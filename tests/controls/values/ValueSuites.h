// The database suites of the control-value tests; each runs on SQLite in test_control_values
// and on MariaDB in test_control_values_mysql.
#pragma once

#include "DatabaseFixture.h"

namespace quorix::test {

class ComboBoxDb : public DatabaseTest {};
class PictureFieldDb : public DatabaseTest {};
class FileFieldDb : public DatabaseTest {};

} // namespace quorix::test

using quorix::test::ComboBoxDb;
using quorix::test::FileFieldDb;
using quorix::test::PictureFieldDb;
