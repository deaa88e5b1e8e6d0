// The database suites on MariaDB.
#include "ValueSuites.h"

// Each suite runs once with the parameter true, the MariaDB dialect, and DialectName names that
// instance "MySQL".
INSTANTIATE_TEST_SUITE_P(MySQL, ComboBoxDb, ::testing::Values(true), quorix::test::DialectName);
INSTANTIATE_TEST_SUITE_P(MySQL, PictureFieldDb, ::testing::Values(true), quorix::test::DialectName);
INSTANTIATE_TEST_SUITE_P(MySQL, FileFieldDb, ::testing::Values(true), quorix::test::DialectName);
