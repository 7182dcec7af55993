#include "metafile/Metafile.h"
#include <gtest/gtest.h>
TEST(MetafileSmoke, Empty) { EXPECT_TRUE(TMetafile().IsEmpty()); }
