// The module layouts: their keywords, signatures, channels and sample slots.
#include "song.h"

namespace modc {

namespace {

const LayoutInfo layouts[] = {
    {Layout::mk, "M.K.", "M.K.", 4, 31},   {Layout::flt4, "FLT4", "FLT4", 4, 31},
    {Layout::chn6, "6CHN", "6CHN", 6, 31}, {Layout::chn8, "8CHN", "8CHN", 8, 31},
    {Layout::octa, "OCTA", "OCTA", 8, 31}, {Layout::samples15, "15", "", 4, 15},
};

}  // namespace

const LayoutInfo& layout_info(Layout layout) {
    for (const LayoutInfo& l : layouts)
        if (l.layout == layout) return l;
    return layouts[0];
}

const LayoutInfo* find_layout(const std::string& keyword) {
    for (const LayoutInfo& l : layouts)
        if (keyword == l.keyword) return &l;
    // Null tells the parser that no layout has this keyword.
    return nullptr;
}

}  // namespace modc
