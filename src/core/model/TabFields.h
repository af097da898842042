#pragma once
// Tab-separated fields of one line, as the shipped data files (bank codes, holidays) hold them.
#include <string_view>
#include <vector>

namespace orvik {

// The fields between tabs, views into the line; a line without a tab is one field.
inline std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace orvik
