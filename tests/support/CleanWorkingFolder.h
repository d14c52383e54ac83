#pragma once

#include <gtest/gtest.h>

#include "documents/Catalogue.h"
#include "tests/support/ShellProbe.h"
#include "tests/support/TestFiles.h"

// Each test starts and ends without the working folder, with ".doc"
// associated to the probe, no probe of an earlier test still running, and no
// probe reports yet.
class CleanWorkingFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(probe_.WaitUntilNoneIsRunning()) << "a probe of an earlier test is still running";
        ASSERT_TRUE(RemoveFolder(kWorkingFolder)) << "an earlier test left the working folder held";
        probe_.ClearRecords();
    }
    void TearDown() override {
        EXPECT_TRUE(RemoveFolder(kWorkingFolder)) << "the working folder is still held";
    }

    ShellProbe probe_;
};
