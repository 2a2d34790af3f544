/*
 * Checks that telvor::versionText() links and returns some text.
 */
#include "Version.h"

#include <gtest/gtest.h>

TEST(Version, HasText) { EXPECT_FALSE(telvor::versionText().isEmpty()); }
