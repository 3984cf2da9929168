// The pick-list kind (entries "display\n%u", cycled with Up and Down),
// type-ahead in the pick list, and completion from a companion list.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/display/Keys.h"
#include "ui/CGEdit.h"

namespace {
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
// An entry without a line break is all display text, since find then gives npos and substr keeps
// the whole string.
std::string DisplayOf(const std::string& entry) { return entry.substr(0, entry.find('\n')); }
}  // namespace

std::string CGEdit::Display(int index) const {
    if (index < 0 || index >= static_cast<int>(m_list.size())) return "";
    return DisplayOf(m_list[static_cast<size_t>(index)]);
}

void CGEdit::ShowEntry(int index) {
    m_nCurrentEntry = index;
    SetTextKeepNotify(Display(index));
}

// Joins text and number into one entry, so "Gold" with 42 is kept as "Gold\n42"; GetListData reads
// the number back from behind the line break. Duplicates are not checked, and the current entry
// stays where it was.
int CGEdit::AddListItem(const char* text, UINT number) {
    if (m_nKind != kPickList) return 0;
    char num[16];
    std::snprintf(num, sizeof num, "\n%u", number);
    std::string entry = std::string(text ? text : "") + num;
    if (m_hWnd && (GetStyle() & ES_UPPERCASE)) entry = Upper(entry);
    m_list.push_back(entry);
    return 1;
}

void CGEdit::ClearList() {
    m_list.clear();
    m_nCurrentEntry = -1;
    SetTextKeepNotify("");
}

// Returns 0 when no entry is current, so an entry numbered 0 gives the same answer.
UINT CGEdit::GetListData() const {
    if (m_nCurrentEntry < 0 || m_nCurrentEntry >= static_cast<int>(m_list.size())) return 0;
    const std::string& e = m_list[static_cast<size_t>(m_nCurrentEntry)];
    const size_t nl = e.find('\n');
    return nl == std::string::npos ? 0 : static_cast<UINT>(std::strtoul(e.c_str() + nl + 1, nullptr, 10));
}

// Matching looks at the display text only: a number part must not pick an
// entry whose shown text does not hold what was asked for.
int CGEdit::SelectListItem(const char* text, UINT number, BOOL addIfMissing) {
    // A null or empty text is found in every entry, so it picks the first one of a list that has
    // entries.
    const std::string want = text ? text : "";
    for (size_t i = 0; i < m_list.size(); ++i) {
        if (DisplayOf(m_list[i]).find(want) != std::string::npos) {
            ShowEntry(static_cast<int>(i));
            return 1;
        }
    }
    // AddListItem returns 0 for kinds other than the pick list, so nothing is shown for them.
    if (!addIfMissing || !AddListItem(want.c_str(), number)) return 0;
    ShowEntry(static_cast<int>(m_list.size()) - 1);
    return 1;
}

int CGEdit::RemoveListItem(const char* text) {
    const std::string want = text ? text : "";
    for (size_t i = 0; i < m_list.size(); ++i) {
        if (DisplayOf(m_list[i]).find(want) == std::string::npos) continue;
        const int at = static_cast<int>(i);
        const bool wasCurrent = at == m_nCurrentEntry;
        m_list.erase(m_list.begin() + at);
        if (wasCurrent) {
            if (m_list.empty()) {
                m_nCurrentEntry = -1;
                SetTextKeepNotify("");
            } else {
                // The entry after it, or the first when it was the last.
                ShowEntry(at < static_cast<int>(m_list.size()) ? at : 0);
            }
        } else if (at < m_nCurrentEntry) {
            // The entries behind the erased one moved down by one: with entry 2 current, removing
            // entry 0 leaves the same entry at 1.
            --m_nCurrentEntry;
        }
        return 1;
    }
    return 0;
}

// Moves the current entry but leaves the edit's text alone; the caller shows the display text it
// gets back. Case counts, and an empty prefix matches the first entry.
int CGEdit::FindListItemByPrefix(const char* prefix, std::string* display) {
    const std::string p = prefix ? prefix : "";
    for (size_t i = 0; i < m_list.size(); ++i) {
        if (m_list[i].compare(0, p.size(), p) == 0) {
            m_nCurrentEntry = static_cast<int>(i);
            if (display) *display = DisplayOf(m_list[i]);
            return 1;
        }
    }
    return 0;
}

int CGEdit::SetListWrap(BOOL on) {
    if (m_nKind != kPickList) return 0;
    m_bListWrap = on != FALSE;
    return 1;
}

int CGEdit::SetListTypeAhead(BOOL on) {
    if (m_nKind != kPickList) return 0;
    m_bListTypeAhead = on != FALSE;
    return 1;
}

void CGEdit::SetCompanionList(CComboBox* list) {
    m_pCompanion = list;
    m_nCompanionIndex = -1;
}

// Fills the pick list from line-separated text and returns the first line as the text to show:
// "A\nB\nC" adds A, B and C with the numbers 1, 2 and 3 and returns "A". Other kinds only have
// their text cut at the first line break.
std::string CGEdit::BuildInitialText(const char* initialText) {
    const std::string text = initialText ? initialText : "";
    const size_t nl = text.find('\n');
    if (nl == std::string::npos) {
        if (m_nKind == kPickList && !text.empty()) {
            AddListItem(text.c_str(), 1);
            m_nCurrentEntry = static_cast<int>(m_list.size()) - 1;
        }
        return text;
    }
    if (m_nKind == kPickList) {
        UINT n = 1;
        size_t from = 0;
        for (;;) {
            const size_t to = text.find('\n', from);
            AddListItem(text.substr(from, to == std::string::npos ? std::string::npos : to - from).c_str(), n++);
            if (to == std::string::npos) break;
            from = to + 1;
        }
        // No entry is current yet, although the returned text equals the first one.
        m_nCurrentEntry = -1;
    }
    return text.substr(0, nl);
}

void CGEdit::CycleList(UINT key) {
    const int count = static_cast<int>(m_list.size());
    if (Text().empty()) {
        if (count > 0) ShowEntry(0);
    } else if (m_nCurrentEntry >= 0 && m_nCurrentEntry < count) {
        int next = m_nCurrentEntry;
        if (key == VK_UP) {
            // With three entries, Up on entry 0 goes to 2 when wrapping is on and stays at 0 when
            // it is off.
            next = next > 0 ? next - 1 : (m_bListWrap ? count - 1 : next);
        } else {
            next = next < count - 1 ? next + 1 : (m_bListWrap ? 0 : next);
        }
        ShowEntry(next);
    } else {
        // Text that belongs to no current entry is cleared first; the next key then finds the edit
        // empty and shows entry 0.
        m_nCurrentEntry = -1;
        SetTextKeepNotify("");
    }
    if (m_bListTypeAhead) {
        int s = 0, e = 0;
        GetSel(s, e);
        SetSel(s, -1);
    } else {
        SetSel(0, -1);
    }
}

void CGEdit::TypeAhead(UINT ch) {
    if (ch == VK_RETURN || ch == VK_TAB) return;
    int s = 0, e = 0;
    GetSel(s, e);
    // The typed character is not in the text yet, so it is joined to what stands before the
    // selection: with "G" before the caret, a typed 'o' looks for "GO". The prefix is upper-cased
    // and so meets entries held in upper case.
    const std::string prefix = Upper(Text().substr(0, static_cast<size_t>(s)) + static_cast<char>(ch));
    std::string display;
    if (FindListItemByPrefix(prefix.c_str(), &display)) {
        SetTextKeepNotify(display);
        SetSel(s + 1, -1);  // the part not typed yet stays selected
    } else {
        SetSel(s, -1);
    }
}

void CGEdit::CompleteFromCompanion(UINT code, bool typed) {
    if (!m_pCompanion || !::IsWindow(m_pCompanion->m_hWnd)) return;
    CComboBox& list = *m_pCompanion;
    std::string t = Text();
    int c = 0, e = 0;
    GetSel(c, e);
    const int count = list.GetCount();
    // FindString searches behind the given index and wraps round, so -1 starts at the first item.
    if (m_nCompanionIndex < 0) m_nCompanionIndex = list.FindString(-1, t.c_str());
    if (m_nCompanionIndex < 0) m_nCompanionIndex = -1;
    // Key codes and typed characters stay apart: a typed '&' or '(' is a
    // character to complete, only the Up and Down keys step.
    if (!typed && code == VK_UP) {
        if (m_nCompanionIndex > 0 && !t.empty()) {
            --m_nCompanionIndex;
            list.GetLBText(m_nCompanionIndex, t);
            SetTextKeepNotify(t);
            SetSel(c, -1);
        }
    } else if (!typed && code == VK_DOWN) {
        const int found = list.FindString(m_nCompanionIndex, t.c_str());
        // Without a match the index just steps on and may reach count, which is why it is checked
        // before the item's text is read.
        if (found < 0) {
            ++m_nCompanionIndex;
        } else if (t != m_strLastCompleted) {
            // The text was edited since the last completion, so the match for it counts, not the
            // next item in line.
            m_nCompanionIndex = found;
        } else {
            m_nCompanionIndex = m_nCompanionIndex + 1 < count ? m_nCompanionIndex + 1 : found;
        }
        std::string entry;
        if (m_nCompanionIndex >= 0 && m_nCompanionIndex < count) list.GetLBText(m_nCompanionIndex, entry);
        if (!entry.empty()) t = entry;
        SetTextKeepNotify(t);
        SetSel(c, -1);
    } else if (typed && code != VK_RETURN && code != VK_TAB) {
        // The search begins one behind the index, so stepping back lets the present item match
        // again: from 4 it becomes 3 and item 4 is tried first.
        if (m_nCompanionIndex != -1) --m_nCompanionIndex;
        const int found = list.FindString(m_nCompanionIndex, t.c_str());
        if (found >= 0 && count > 0) {
            std::string entry;
            list.GetLBText(found, entry);
            SetTextKeepNotify(entry);
            SetSel(c, -1);
            m_nCompanionIndex = found;
        }
    }
    // Lets the next Down key tell a completed text from one edited since.
    m_strLastCompleted = Text();
}
