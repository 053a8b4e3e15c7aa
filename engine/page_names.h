#pragma once

#include <string>
#include <vector>

namespace korvane {

/// "ページ {p}": how a run of one file names its page p (1-based) in the log.
std::string page_heading(int page);

/// How a run names its pages in the log and on the check sheet. A run reads its files
/// as one document, its pages numbered on from one file to the next (1-based); with one
/// file a page is named by its number ("ページ 3" in the log, "3" on the sheet), with
/// several by its file and its number there ("盤A_02.pdf p.3" in both).
class PageNames final {
public:
    /// Appends a file of `page_count` pages after the files before it; `name` is its
    /// file name as the messages show it.
    void add_file(std::string name, int page_count);

    int file_count() const { return static_cast<int>(files_.size()); }
    const std::string& file_name(int file) const { return files_[file].name; }
    /// The run's page number of the file's last page (that of the page before its
    /// first, for a file of no page).
    int last_page(int file) const { return files_[file].last_page; }
    /// The run's page count over all files.
    int page_count() const { return files_.empty() ? 0 : files_.back().last_page; }

    /// The file that holds the run's page `page`.
    int file_of(int page) const;

    /// "ページ 3" or "盤A_02.pdf p.3": the page as a log line begins with it.
    std::string heading(int page) const;
    /// "1, 2" or "盤A_01.pdf p.1, 盤A_02.pdf p.3": the pages as the check sheet's page
    /// column lists them.
    std::string list(const std::vector<int>& pages) const;
    /// "1, 2ページ" or "盤A_01.pdf p.1, 盤A_02.pdf p.3": the pages inside a sentence.
    std::string phrase(const std::vector<int>& pages) const;
    /// "ページ 1, 2" or "盤A_01.pdf p.1, 盤A_02.pdf p.3": a log line's beginning for a
    /// check sheet row's page column (`listed`, made by list()).
    std::string heading_of_list(const std::string& listed) const;

private:
    bool by_file() const { return files_.size() > 1; }

    struct File {
        std::string name;
        int last_page;
    };
    std::vector<File> files_;
};

} // namespace korvane
