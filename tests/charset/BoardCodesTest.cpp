// The board code set, its tables and the character-to-code lookup.
#include "charset/OVFDModule.h"

#include <gtest/gtest.h>

using namespace OVFDModule;

TEST(BoardCodes, placeholder) { EXPECT_EQ(boardCodeOf(U'A'), 65); }
