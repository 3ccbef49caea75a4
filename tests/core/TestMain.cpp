// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the core tests. Classification needs the classname lists,
// and every test starts from the program's initial process-wide state so
// that no test depends on what an earlier one left behind.

#include "catalogue/Catalogue.h"
#include "catalogue/MapType.h"
#include "model/HullFile.h"
#include "model/WriterOptions.h"

#include <gtest/gtest.h>

namespace
{
class CResetProcessState : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        SetMapType(MAPTYPE_QUAKE);
        WriterOptions().Reset();
        HullFile().Truncate();
    }
};
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    BuildClassnameLists();
    ::testing::UnitTest::GetInstance()->listeners().Append(new CResetProcessState);
    return RUN_ALL_TESTS();
}
