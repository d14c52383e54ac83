#pragma once

#include <gtest/gtest.h>

#include "documents/Catalogue.h"
#include "tests/support/ShellProbe.h"
#include "tests/support/TestFiles.h"

// Each test starts and ends without the working folder, with ".doc"
// associated to the probe and no probe reports yet.
class CleanWorkingFolder : public ::testing::Test {
protected:
    void SetUp() override {
        RemoveFolder(kWorkingFolder);
        probe_.ClearRecords();
    }
    void TearDown() override { RemoveFolder(kWorkingFolder); }

    ShellProbe probe_;
};
