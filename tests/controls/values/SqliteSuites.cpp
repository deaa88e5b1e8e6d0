// The database suites on SQLite.
#include "ValueSuites.h"

// Each suite runs once, under the SQLite prefix, with the parameter false. DialectName builds the
// test-name suffix from that parameter.
INSTANTIATE_TEST_SUITE_P(SQLite, ComboBoxDb, ::testing::Values(false), quorix::test::DialectName);
INSTANTIATE_TEST_SUITE_P(SQLite, PictureFieldDb, ::testing::Values(false), quorix::test::DialectName);
INSTANTIATE_TEST_SUITE_P(SQLite, FileFieldDb, ::testing::Values(false), quorix::test::DialectName);
