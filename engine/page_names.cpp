/*
 * Names a run's pages by number or by file, from a list that keeps just each file's last page
 * number in the run. Files must be added in reading order, since each total builds on the one
 * before and the lookup needs totals that never fall.
 */
#include "engine/page_names.h"

#include <algorithm>

namespace korvane {

std::string page_heading(int page)
{
    return "ページ " + std::to_string(page);
}

void PageNames::add_file(std::string name, int page_count)
{
    files_.push_back({std::move(name), this->page_count() + page_count});
}

int PageNames::file_of(int page) const
{
    // The first file whose last page is at or after it; a file of no page holds none.
    const auto file =
        std::lower_bound(files_.begin(), files_.end(), page, [](const File& f, int p) { return f.last_page < p; });
    // Files of 3, 0 and 2 pages end at 3, 3 and 5, so page 4 gives index 2. A page past the run's
    // end gives the file count.
    return static_cast<int>(file - files_.begin());
}

std::string PageNames::heading(int page) const
{
    if (!by_file())
        return page_heading(page);
    const int file = file_of(page);
    const int first = file == 0 ? 1 : files_[file - 1].last_page + 1;
    return files_[file].name + " p." + std::to_string(page - first + 1);
}

std::string PageNames::list(const std::vector<int>& pages) const
{
    std::string out;
    for (const int page : pages) {
        if (!out.empty())
            out += ", ";
        out += by_file() ? heading(page) : std::to_string(page);
    }
    return out;
}

std::string PageNames::phrase(const std::vector<int>& pages) const
{
    return by_file() ? list(pages) : list(pages) + "ページ";
}

std::string PageNames::heading_of_list(const std::string& listed) const
{
    return by_file() ? listed : "ページ " + listed;
}

} // namespace korvane
