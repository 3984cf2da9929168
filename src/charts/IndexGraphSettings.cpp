/*
 * Reads and writes one settings text whose parts are split by ',' within the rectangle, '|'
 * between fields and '#' after the opacity. The formatter must keep the order the parser reads by
 * position.
 */
#include "charts/IndexGraphSettings.h"

#include <cstdlib>
#include <string_view>

#include "runtime/SplitFields.h"

namespace charts {

// Parts the text lacks leave out as the caller passed it.
bool ParseIndexGraphSettings(const std::string& text, INDEXGRAPH_SETTINGS& out) {
    if (text.empty()) return false;
    size_t at = text.find('|');
    const std::string rect = text.substr(0, at);
    {
        LONG* parts[] = {&out.rect.left, &out.rect.top, &out.rect.right, &out.rect.bottom};
        size_t from = 0;
        int n = 0;
        for (LONG* p : parts) {
            // size() + 1 marks that no comma was left. "10,20" sets left and top, then stops with
            // n at 2, so hasRect is false.
            if (from > rect.size()) break;
            *p = std::atoi(rect.c_str() + from);
            ++n;
            const size_t comma = rect.find(',', from);
            from = comma == std::string::npos ? rect.size() + 1 : comma + 1;
        }
        out.hasRect = n == 4 && at != std::string::npos;
    }
    if (at == std::string::npos) return true;
    // The '|'-terminated fields; what follows the last '|' is the opacity up to '#'.
    std::vector<std::string> fields = runtime::SplitFields(std::string_view(text).substr(at + 1), '|');
    const std::string rest = fields.back();
    fields.pop_back();
    const size_t hash = rest.find('#');
    if (hash != std::string::npos) {
        const int alpha = std::atoi(rest.substr(0, hash).c_str());
        // Only the low byte counts: 456 gives 200, while 256 gives 0 and leaves the opacity as it
        // was.
        if ((alpha & 0xFF) != 0) {
            out.opacity = alpha & 0xFF;
            out.hasOpacity = true;
        }
    }
    // The null entry marks the one field kept as text, the picture; the order here is the order in
    // the text.
    int* numbers[] = {&out.caption, &out.controls, nullptr, &out.start[0], &out.start[1],
                      &out.start[2], &out.end[0],  &out.end[1], &out.end[2]};
    constexpr int kFixedFields = 9;
    out.fields = 0;
    for (size_t i = 0; i < fields.size() && i < kFixedFields; ++i, ++out.fields) {
        if (numbers[i])
            *numbers[i] = std::atoi(fields[i].c_str());
        else
            out.picture = fields[i];
    }
    // From the tenth field on, the fields are list positions; those past kMaxSavedPositions are
    // dropped.
    out.positions.clear();
    for (size_t i = kFixedFields; i < fields.size() && out.positions.size() < kMaxSavedPositions; ++i)
        out.positions.push_back(std::atoi(fields[i].c_str()));
    return true;
}

std::string FormatIndexGraphSettings(const INDEXGRAPH_SETTINGS& s) {
    auto n = [](long v) { return std::to_string(v); };
    std::string t = n(s.rect.left) + "," + n(s.rect.top) + "," + n(s.rect.right) + "," + n(s.rect.bottom) + "|";
    t += n(s.caption) + "|" + n(s.controls) + "|" + s.picture + "|";
    for (int v : s.start) t += n(v) + "|";
    for (int v : s.end) t += n(v) + "|";
    for (int p : s.positions) t += n(p) + "|";
    return t + n(s.opacity) + "#";
}

}  // namespace charts
