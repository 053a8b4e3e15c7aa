// Where the save dialog proposes the workbook: beside the (first) PDF until the user has
// saved in another folder.

#include "ui/save_folder.h"

#include <gtest/gtest.h>

#include <optional>

namespace korvane {
namespace {

// An empty save_folder means the folder of the first PDF; a value replaces that folder but not the
// file name.
struct ProposalCase {
    QStringList pdfs;
    std::optional<QString> save_folder;
    const char* proposed;
};

class ProposedSavePath : public testing::TestWithParam<ProposalCase> { };

TEST_P(ProposedSavePath, IsTheListNameInTheFolderToPropose)
{
    const ProposalCase& c = GetParam();
    EXPECT_EQ(proposed_save_path(c.pdfs, c.save_folder), QString::fromUtf8(c.proposed));
}

// Only the last suffix goes, in either case: "panel.rev.pdf" gives "panel.rev_LIST.xlsx". Dot
// segments are resolved, and the root folder adds no second slash. With three PDFs the name says 2
// more, the count without the first. "b.rev.PDF" leads although "a.pdf" sorts earlier, so the
// given order counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProposedSavePath,
    testing::Values(ProposalCase{{"/data/図面/panel.pdf"}, std::nullopt, "/data/図面/panel_LIST.xlsx"},
                    ProposalCase{{"/data/panel.rev.pdf"}, std::nullopt, "/data/panel.rev_LIST.xlsx"},
                    ProposalCase{{"/data/sub/../panel.PDF"}, std::nullopt, "/data/panel_LIST.xlsx"},
                    ProposalCase{{"/data/panel.pdf"}, QStringLiteral("/lists"), "/lists/panel_LIST.xlsx"},
                    ProposalCase{{"/data/panel.pdf"}, QStringLiteral("/"), "/panel_LIST.xlsx"},
                    // Several: named after the first, with how many follow it, beside the first.
                    ProposalCase{{"/data/図面/盤A_01.pdf", "/data/図面/盤A_02.pdf", "/other/盤A_10.pdf"},
                                 std::nullopt,
                                 "/data/図面/盤A_01_他2件_LIST.xlsx"},
                    ProposalCase{
                        {"/data/b.rev.PDF", "/data/a.pdf"}, QStringLiteral("/lists"), "/lists/b.rev_他1件_LIST.xlsx"}));

// No folder means that the workbook was saved beside its PDF, so later proposals go on following
// the PDF.
struct FolderCase {
    const char* pdf;
    const char* saved;
    std::optional<QString> folder;
};

class SaveFolderAfter : public testing::TestWithParam<FolderCase> { };

TEST_P(SaveFolderAfter, IsTheSavedFolderUnlessItIsThePdfsOwn)
{
    const FolderCase& c = GetParam();
    // Compares optionals, so no folder and an empty folder name would count as different.
    EXPECT_EQ(save_folder_after(QString::fromUtf8(c.pdf), QString::fromUtf8(c.saved)), c.folder);
}

// Folders are compared after resolving dot segments: "/data/./sub/../x.xlsx" lies in "/data", the
// PDF's own folder, so nothing is remembered. The workbook's name plays no part, and both a
// subfolder and a parent of the PDF's folder count as another folder.
INSTANTIATE_TEST_SUITE_P(Cases, SaveFolderAfter,
                         testing::Values(FolderCase{"/data/panel.pdf", "/data/panel_LIST.xlsx", std::nullopt},
                                         FolderCase{"/data/panel.pdf", "/data/other name.xlsx", std::nullopt},
                                         FolderCase{"/data/panel.pdf", "/data/./sub/../x.xlsx", std::nullopt},
                                         FolderCase{"/data/panel.pdf", "/data/lists/x.xlsx",
                                                    QStringLiteral("/data/lists")},
                                         FolderCase{"/data/図面/panel.pdf", "/data/x.xlsx", QStringLiteral("/data")}));

} // namespace
} // namespace korvane
