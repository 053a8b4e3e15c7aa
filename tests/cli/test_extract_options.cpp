/*
 * Checks the command-line parser alone: which spellings it takes, what it leaves unset, and which
 * command lines it refuses by throwing std::invalid_argument.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace korvane {
namespace {

TEST(ExtractOptions, ReadsOptionsInTheirUsualSpellings)
{
    const ExtractOptions a =
        parse_extract_options({"--settings", "s.json", "--profile", "盤 A", "-j", "3", "-o", "out.xlsx", "in.pdf"});
    EXPECT_EQ(a.settings_file, std::filesystem::path("s.json"));
    EXPECT_EQ(a.profile_name, "盤 A");
    EXPECT_EQ(a.jobs, 3);
    EXPECT_EQ(a.output, std::filesystem::path("out.xlsx"));
    EXPECT_EQ(a.inputs, std::vector<std::filesystem::path>{"in.pdf"});

    const ExtractOptions b =
        parse_extract_options({"-j2", "--settings=x.json", "--output=o.xlsx", "--check", "c.csv", "a.pdf"});
    EXPECT_EQ(b.check_csv, std::filesystem::path("c.csv"));
    EXPECT_EQ(b.jobs, 2);
    EXPECT_EQ(b.settings_file, std::filesystem::path("x.json"));
    EXPECT_EQ(b.output, std::filesystem::path("o.xlsx"));

    // After "--" all arguments are inputs. Without it, "-o.pdf" would be taken for the option -o.
    const ExtractOptions c = parse_extract_options({"--", "-o.pdf", "b.pdf"});
    EXPECT_EQ(c.inputs, (std::vector<std::filesystem::path>{"-o.pdf", "b.pdf"}));
    // 0 stands for "not given". It can't be confused with a request, because --jobs 0 is refused.
    EXPECT_EQ(c.jobs, 0);
    EXPECT_FALSE(c.output);
    EXPECT_FALSE(c.check_csv);

    // --help and --version are accepted without an input file, although an empty command line is
    // an error.
    EXPECT_TRUE(parse_extract_options({"--help"}).help);
    EXPECT_TRUE(parse_extract_options({"--version"}).version);
    EXPECT_FALSE(parse_extract_options({"a.pdf"}).version);
}

TEST(ExtractOptions, RejectsWhatMakesNoSense)
{
    // Covers missing inputs, options whose value is missing, one output for two inputs, job
    // numbers that are not whole and positive, and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--settings"},
        {"-o", "x.xlsx", "a.pdf", "b.pdf"},
        {"--check", "c.csv", "a.pdf", "b.pdf"},
        {"a.pdf", "--check"},
        {"--jobs", "0", "a.pdf"},
        {"-jx", "a.pdf"},
        {"--jobs=1.5", "a.pdf"},
        {"--verbose", "a.pdf"},
    };
    for (const auto& args : bad)
        EXPECT_THROW(parse_extract_options(args), std::invalid_argument) << testing::PrintToString(args);
}

} // namespace
} // namespace korvane
