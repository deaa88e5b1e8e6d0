#pragma once

// EXPECT_OK / ASSERT_OK: an Expected or Status that must have succeeded; a failure prints the
// error text it carries.
#include <gtest/gtest.h>

#define EXPECT_OK(result)                                                                       \
    do {                                                                                        \
        const auto &quorixResult_ = (result);                                                   \
        EXPECT_TRUE(quorixResult_.ok()) << #result << ": " << quorixResult_.error().toStdString(); \
    } while (false)

#define ASSERT_OK(result)                                                                       \
    do {                                                                                        \
        const auto &quorixResult_ = (result);                                                   \
        ASSERT_TRUE(quorixResult_.ok()) << #result << ": " << quorixResult_.error().toStdString(); \
    } while (false)
