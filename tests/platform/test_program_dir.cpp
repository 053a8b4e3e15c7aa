/*
 * Checks the reported program folder against argv[0] and across a change of working directory.
 */
#include "platform/program_dir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(ProgramDirectory, IsTheFolderOfTheRunningExecutable)
{
    const fs::path argv0 = testing::internal::GetArgvs().at(0);
    const fs::path directory = korvane::program_directory();
    EXPECT_TRUE(directory.is_absolute()) << directory;
    // Compares the folders themselves, not their spelling; a relative argv0 must be resolved
    // before the directory changes below.
    EXPECT_TRUE(fs::equivalent(directory, fs::absolute(argv0).parent_path())) << directory;
    // Independent of where the program was started from.
    const fs::path previous = fs::current_path();
    fs::current_path(fs::temp_directory_path());
    EXPECT_EQ(korvane::program_directory(), directory);
    fs::current_path(previous);
}
