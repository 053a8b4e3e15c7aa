// Where the save dialog proposes the workbook: beside the PDF until the user has saved
// in another folder.

#include "ui/save_folder.h"

#include <gtest/gtest.h>

#include <optional>

namespace korvane {
namespace {

struct ProposalCase {
    const char* pdf;
    std::optional<QString> save_folder;
    const char* proposed;
};

class ProposedSavePath : public testing::TestWithParam<ProposalCase> { };

TEST_P(ProposedSavePath, IsTheListNameInTheFolderToPropose)
{
    const ProposalCase& c = GetParam();
    EXPECT_EQ(proposed_save_path(QString::fromUtf8(c.pdf), c.save_folder), QString::fromUtf8(c.proposed));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProposedSavePath,
    testing::Values(ProposalCase{"/data/図面/panel.pdf", std::nullopt, "/data/図面/panel_LIST.xlsx"},
                    ProposalCase{"/data/panel.rev.pdf", std::nullopt, "/data/panel.rev_LIST.xlsx"},
                    ProposalCase{"/data/sub/../panel.PDF", std::nullopt, "/data/panel_LIST.xlsx"},
                    ProposalCase{"/data/panel.pdf", QStringLiteral("/lists"), "/lists/panel_LIST.xlsx"},
                    ProposalCase{"/data/panel.pdf", QStringLiteral("/"), "/panel_LIST.xlsx"}));

struct FolderCase {
    const char* pdf;
    const char* saved;
    std::optional<QString> folder;
};

class SaveFolderAfter : public testing::TestWithParam<FolderCase> { };

TEST_P(SaveFolderAfter, IsTheSavedFolderUnlessItIsThePdfsOwn)
{
    const FolderCase& c = GetParam();
    EXPECT_EQ(save_folder_after(QString::fromUtf8(c.pdf), QString::fromUtf8(c.saved)), c.folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFolderAfter,
                         testing::Values(FolderCase{"/data/panel.pdf", "/data/panel_LIST.xlsx", std::nullopt},
                                         FolderCase{"/data/panel.pdf", "/data/other name.xlsx", std::nullopt},
                                         FolderCase{"/data/panel.pdf", "/data/./sub/../x.xlsx", std::nullopt},
                                         FolderCase{"/data/panel.pdf", "/data/lists/x.xlsx",
                                                    QStringLiteral("/data/lists")},
                                         FolderCase{"/data/図面/panel.pdf", "/data/x.xlsx", QStringLiteral("/data")}));

} // namespace
} // namespace korvane
