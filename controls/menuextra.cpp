/*
 * Builds a window menu from a table of rows. The constructor completes each row to nine elements
 * and gives rows command ids. It then groups rows under popup headers, makes up to twenty
 * accelerators and an optional tool bar, and labels and attaches the menu. Afterwards rows are
 * found by element 1, and the tick and disabled flags (elements 4 and 5) change in the table first
 * and are then mirrored to the menu and the tool bar. Relabelling reads captions from a language
 * text array, cleans them and assigns mnemonics in two passes, then registers each entry and
 * attaches the menu again.
 */
#include "controls/menuextra.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/strings.h"
#include "foundation/text.h"
#include "platform/window.h"

namespace {

constexpr size_t kRowWidth = 9;
constexpr int kMaxShortcuts = 20;

// Access is 1-based; a null row or an index outside it answers one shared NIL, so callers never
// check sizes.
const USUAL& element(const ARRAY& row, size_t n) {
    static const USUAL nil;
    return row && n >= 1 && n <= row->size() ? (*row)[n - 1] : nil;
}

bool isSeparator(const ARRAY& row) {
    const USUAL& e = element(row, 1);
    return e.isNumber() && e.asNumber() == -1;
}

bool isHeader(const ARRAY& row) { return !isSeparator(row) && element(row, 3).isNumber(); }

// The name a value stands for: a symbol's name or a string.
std::string nameOf(const USUAL& value) {
    if (value.isString())
        return value.asString();
    return SYMBOLNAME(value);
}

int toInt(const USUAL& value) {
    // Non-finite numbers give 0; others are cut toward zero and clamped to the int range: 3.7
    // gives 3, -2.5 gives -2, and 1e12 gives 2147483647.
    const double d = value.asNumber();
    if (!std::isfinite(d))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(d), -2147483648.0, 2147483647.0));
}

// A possible mnemonic: a digit, a lower-case letter or an accented
// lower-case letter (after lower-casing).
bool isCandidate(unsigned char lowered) {
    const char c = static_cast<char>(lowered);
    // The character counts when FASTANSISELECT keeps it under the digit, lower-case or accented
    // lower-case selection.
    return !FASTANSISELECT(std::string_view(&c, 1), ANSISEL_DIGIT | ANSISEL_LOWER | ANSISEL_ACCLOWER).empty();
}

void removeAmpersands(std::string& s) { s.erase(std::remove(s.begin(), s.end(), '&'), s.end()); }

// The row of a language text array for table row i, completed to
// {caption, description} of strings.
ARRAY textRow(const ARRAY& texts, size_t i) {
    // Grows the language array itself and repairs its row in place, so both passes and any later
    // relabelling read the same completed row.
    if (texts->size() <= i)
        texts->resize(i + 1);
    USUAL& u = (*texts)[i];
    if (!u.isArray() || !u.asArray())
        u = USUAL(makeArray());
    ARRAY row = u.asArray();
    while (row->size() < 2)
        row->push_back(USUAL(""));
    for (size_t k = 0; k < 2; ++k)
        if (!(*row)[k].isString())
            (*row)[k] = USUAL("");
    return row;
}

}  // namespace

MENEXTBR::MENEXTBR() {
    setLocation(0);
    setBorderStyle(2);
    setButtonStyle(1);
    setGapSize(0);
    setSeparatorSize(10);
    ENABLEBANDS(true);
}

MENUEXTRA::MENUEXTRA(WINDOW* oOwner, ARRAY aItems, const USUAL& nLanguage, const USUAL& aLanguages,
                     const USUAL& nAutoUpdate, const USUAL& cToolBarBitmap, const USUAL& nShortcutMode)
    : MENU(false) {
    // 1. Owner and table.
    _OOWNER = oOwner;
    // A null table is replaced by an empty one; otherwise the caller's array is the one completed
    // in place.
    _AITEMS = aItems ? aItems : makeArray();

    // 2. Languages.
    if (aLanguages.isArray() && aLanguages.asArray()) {
        const ARRAY& all = aLanguages.asArray();
        // If the first element is not an array, aLanguages is itself one text array. Otherwise
        // each element is a text array, and the list stops at the first one that is not an array
        // or is empty.
        if (!all->empty() && !all->front().isArray()) {
            _ASPRACHEN.push_back(all);
        } else {
            for (const USUAL& l : *all) {
                if (!l.isArray() || !l.asArray() || l.asArray()->empty())
                    break;
                _ASPRACHEN.push_back(l.asArray());
            }
        }
    }

    // 3. The language to show.
    int language = 1;
    if (nLanguage.isNumber()) {
        language = toInt(nLanguage);
        // 0 is kept and means no captions yet; any value outside 0 to the number of languages
        // falls back to 1.
        if (language < 0 || language > static_cast<int>(_ASPRACHEN.size()))
            language = 1;
    }

    // 4. Mnemonic mode.
    _WSHORTCUTMODE = nShortcutMode.isNumber() ? static_cast<uint16_t>(toInt(nShortcutMode)) : 1;

    // 5. Rows completed in place.
    const bool ownBitmapAllowed = cToolBarBitmap.isString();
    bool toolBarWanted = false, ownBitmapWanted = false;
    for (USUAL& u : *_AITEMS) {
        if (!u.isArray() || !u.asArray() || u.asArray()->empty())
            u = USUAL(makeArrayOf({-1}));
        ARRAY row = u.asArray();
        const bool hadButton = row->size() >= kRowWidth;
        static const USUAL kDefaults[kRowWidth] = {USUAL(-1), USUAL(), USUAL(), USUAL(false), USUAL(false),
                                                   USUAL(),   USUAL(), USUAL(), USUAL()};
        // Padding puts SYMBOL("DUMMY") in element 2 and false in elements 4 and 5, with -1 for
        // element 1 and NIL for the rest; {#OPEN} becomes {#OPEN, #DUMMY, NIL, false, false, NIL,
        // NIL, NIL, NIL}.
        while (row->size() < kRowWidth) {
            const size_t k = row->size();
            row->push_back(k == 1 ? SYMBOL("DUMMY") : kDefaults[k]);
        }
        // Only rows given with all nine elements can carry a button. A non-number is dropped, and
        // so is a negative number unless a tool-bar picture name was passed.
        if (hadButton) {
            USUAL& b = (*row)[8];
            if (!b.isNumber())
                b = USUAL();
            else if (b.asNumber() < 0 && !ownBitmapAllowed)
                b = USUAL();
        }
        const USUAL& b = (*row)[8];
        if (!b.isNil())
            toolBarWanted = true;
        if (b.isNumber() && b.asNumber() < 0)
            ownBitmapWanted = true;
    }

    // 6. Command ids.
    const auto& rows = *_AITEMS;
    for (size_t i = 0; i < rows.size(); ++i)
        _AITEMIDS.push_back(isSeparator(rows[i].asArray()) ? -1 : kFirstId + static_cast<int32_t>(i) + 1);

    // 7. Popups.
    std::unique_ptr<MENU> current;
    size_t header = 0;
    // Appends the open popup to the bar and registers its header's id, name and bar place. It
    // reads the captured header index, so it must run before header moves on to the next one.
    auto closePopup = [&] {
        if (!current)
            return;
        APPENDMENU(std::move(current), "");
        const ARRAY& h = rows[header].asArray();
        REGISTERITEM(_AITEMIDS[header], HYPERLABEL{nameOf(element(h, 2)), "", "", ""}, this, toInt(element(h, 3)));
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const ARRAY& row = rows[i].asArray();
        if (isHeader(row)) {
            closePopup();
            current = std::make_unique<MENU>(true);
            header = i;
        } else if (!current) {
            continue;  // rows before the first popup belong to none
        } else if (isSeparator(row)) {
            current->APPENDSEPARATOR();
        } else {
            current->APPENDITEM(_AITEMIDS[i], HYPERLABEL{nameOf(element(row, 2)), "", "", ""});
        }
    }
    closePopup();

    // 8. Shortcuts: at most twenty.
    std::vector<platform::ACCEL> accels;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ARRAY& row = rows[i].asArray();
        if (element(row, 6).isNumber()) {
            platform::ACCEL a;
            a.key = static_cast<uint16_t>(toInt(element(row, 6)));
            a.fVirt = element(row, 7).isNumber() ? static_cast<uint8_t>(toInt(element(row, 7)) | platform::FVIRTKEY)
                                                 : platform::FVIRTKEY;
            // The command is the id of the first row whose element 1 equals this row's, so a
            // duplicate name points at the earlier row.
            a.cmd = static_cast<uint16_t>(SUCHEITEM(element(row, 1)));
            accels.push_back(a);
        }
        // Checked after each row, so the list stops at twenty entries and later shortcut rows are
        // ignored.
        if (static_cast<int>(accels.size()) == kMaxShortcuts)
            break;
    }
    if (!accels.empty()) {
        _NACCELTABLE = platform::CreateAcceleratorTable(accels.data(), static_cast<int>(accels.size()));
        setAccelerator(std::make_unique<MENUEXACC>(_NACCELTABLE));
    }

    // 9. Window-list popup.
    if (nAutoUpdate.isNumber())
        SETAUTOUPDATE(toInt(nAutoUpdate));

    // 10. Captions, or the bare menu at once.
    if (language > 0)
        SPRACHE(USUAL(language));
    else
        attachTo(_OOWNER);

    // 11. Tool bar.
    if (toolBarWanted) {
        toolBar_ = std::make_unique<MENEXTBR>();
        toolBar_->attachTo(_OOWNER, this);
        BITMAP bitmap;
        if (ownBitmapWanted)
            bitmap = BITMAP(cToolBarBitmap.asString());
        bool pendingSeparator = false;
        // Own-picture buttons get ids from 133 upward, one per button, because the counter is
        // raised before use.
        int counter = 132;
        for (size_t i = 0; i < rows.size(); ++i) {
            const ARRAY& row = rows[i].asArray();
            const USUAL& pos = element(row, 3);
            // A header at a bar place above 0 asks for a separator. It is added only before the
            // next button actually appended, so a group without buttons leaves no gap and a popup
            // at place 0 adds none.
            if (pos.isNumber() && pos.asNumber() > 0)
                pendingSeparator = true;
            const USUAL& b = element(row, 9);
            if (!b.isNumber())
                continue;
            if (b.asNumber() >= 0) {
                if (pendingSeparator) {
                    toolBar_->APPENDITEM(0, 0);
                    pendingSeparator = false;
                }
                toolBar_->APPENDITEM(toInt(b), _AITEMIDS[i]);
            } else if (bitmap.isValid()) {
                if (pendingSeparator) {
                    toolBar_->APPENDITEM(0, 0);
                    pendingSeparator = false;
                }
                ++counter;
                // The negated value picks the picture in the bitmap: -3 uses picture 3.
                toolBar_->APPENDITEM(counter, _AITEMIDS[i], bitmap, -toInt(b));
            }
        }
    }
}

MENUEXTRA::~MENUEXTRA() { MENUEXTRA::DESTROY(); }

void MENUEXTRA::DESTROY() {
    // The tool bar goes first, then the menu, then the accelerator table. With the table gone,
    // lookups answer -1 and flag changes do nothing.
    toolBar_.reset();
    MENU::DESTROY();
    platform::DestroyAcceleratorTable(_NACCELTABLE);
    _NACCELTABLE = nullptr;
    _AITEMS = nullptr;
    _AITEMIDS.clear();
    _ASPRACHEN.clear();
    _OOWNER = nullptr;
}

// ---------------------------------------------------------------- lookups and state

int32_t MENUEXTRA::SUCHEITEM(const USUAL& uName) const {
    if (!_AITEMS)
        return -1;
    const auto& rows = *_AITEMS;
    // Bounded by both the table and the id list; a match uses USUAL equality on element 1.
    for (size_t i = 0; i < rows.size() && i < _AITEMIDS.size(); ++i)
        if (element(rows[i].asArray(), 1) == uName)
            return _AITEMIDS[i];
    return -1;
}

int MENUEXTRA::rowOfId(int32_t id) const {
    for (size_t i = 0; i < _AITEMIDS.size(); ++i)
        if (_AITEMIDS[i] == id)
            return static_cast<int>(i);
    return -1;
}

bool MENUEXTRA::ISCHECKED(const USUAL& uName) const {
    const int32_t id = SUCHEITEM(uName);
    // A match with id -1, which is a separator row, counts as not found.
    const int row = id == -1 ? -1 : rowOfId(id);
    return row >= 0 && element((*_AITEMS)[static_cast<size_t>(row)].asArray(), 4).asLogic();
}

bool MENUEXTRA::ISDISABLED(const USUAL& uName) const {
    const int32_t id = SUCHEITEM(uName);
    const int row = id == -1 ? -1 : rowOfId(id);
    return row >= 0 && element((*_AITEMS)[static_cast<size_t>(row)].asArray(), 5).asLogic();
}

void MENUEXTRA::setRowFlag(size_t row, size_t elementNo, bool wanted) {
    const ARRAY& r = (*_AITEMS)[row].asArray();
    // An unchanged flag returns here, before any platform call.
    if (!r || r->size() < elementNo)
        return;
    USUAL& flag = (*r)[elementNo - 1];
    if (flag.asLogic() == wanted)
        return;
    flag = USUAL(wanted);
    const int32_t id = _AITEMIDS[row];
    // The tool bar is touched only for rows that kept a button number.
    const bool onToolBar = !element(r, 9).isNil() && toolBar_;
    if (elementNo == 4) {
        if (wanted) {
            MENU::CHECKITEM(id);
            if (onToolBar)
                toolBar_->CLICKITEM(id);
        } else {
            MENU::UNCHECKITEM(id);
            if (onToolBar)
                toolBar_->UNCLICKITEM(id);
        }
    } else {
        if (wanted) {
            MENU::DISABLEITEM(id);
            if (onToolBar)
                toolBar_->DISABLEITEM(id);
        } else {
            MENU::ENABLEITEM(id);
            if (onToolBar)
                toolBar_->ENABLEITEM(id);
        }
    }
}

void MENUEXTRA::setFlag(const USUAL& uName, size_t elementNo, bool wanted) {
    const int32_t id = SUCHEITEM(uName);
    if (id == -1)
        return;
    const int row = rowOfId(id);
    if (row >= 0)
        setRowFlag(static_cast<size_t>(row), elementNo, wanted);
}

void MENUEXTRA::CHECKITEM(const USUAL& uName) { setFlag(uName, 4, true); }
void MENUEXTRA::UNCHECKITEM(const USUAL& uName) { setFlag(uName, 4, false); }
void MENUEXTRA::DISABLEITEM(const USUAL& uName) { setFlag(uName, 5, true); }
void MENUEXTRA::ENABLEITEM(const USUAL& uName) { setFlag(uName, 5, false); }

void MENUEXTRA::DISABLEALLITEMS() {
    // Walks every row by index, headers and separators included, and each goes through the same
    // no-change check.
    for (size_t i = 0; _AITEMS && i < _AITEMS->size() && i < _AITEMIDS.size(); ++i)
        setRowFlag(i, 5, true);
}

void MENUEXTRA::ENABLEALLITEMS() {
    for (size_t i = 0; _AITEMS && i < _AITEMS->size() && i < _AITEMIDS.size(); ++i)
        setRowFlag(i, 5, false);
}

std::vector<std::string> MENUEXTRA::commandNames() const {
    std::vector<std::string> names;
    if (!_AITEMS)
        return names;
    for (const USUAL& u : *_AITEMS) {
        const ARRAY& row = u.asArray();
        // Empty strings keep the names aligned with the row indexes.
        names.push_back(isSeparator(row) ? std::string() : nameOf(element(row, 2)));
    }
    return names;
}

ARRAY MENUEXTRA::languageTexts(const std::vector<std::vector<std::string>>& rows) {
    ARRAY texts = makeArray();
    for (const auto& r : rows) {
        ARRAY row = makeArray();
        for (const std::string& s : r)
            row->push_back(USUAL(s));
        texts->push_back(USUAL(row));
    }
    return texts;
}

// ---------------------------------------------------------------- languages

void MENUEXTRA::SPRACHEARRAY(const USUAL& aTexts) {
    if (!aTexts.isArray() || !aTexts.asArray())
        return;
    // Earlier languages are dropped, so from now on SPRACHE accepts only 1.
    _ASPRACHEN.clear();
    _ASPRACHEN.push_back(aTexts.asArray());
    SPRACHE(USUAL(1));
}

void MENUEXTRA::SPRACHEARRAY(const std::vector<std::vector<std::string>>& aTexts) {
    SPRACHEARRAY(USUAL(languageTexts(aTexts)));
}

// Only stored; captions change at the next SPRACHE or SPRACHEARRAY.
void MENUEXTRA::SHORTCUT(const USUAL& nMode) { _WSHORTCUTMODE = static_cast<uint16_t>(toInt(nMode)); }

void MENUEXTRA::SPRACHE(const USUAL& nLanguage) {
    if (!nLanguage.isNumber() || !_AITEMS)
        return;
    const int n = toInt(nLanguage);
    // Out of range means no relabelling and no attaching.
    if (n < 1 || n > static_cast<int>(_ASPRACHEN.size()))
        return;
    relabel(static_cast<size_t>(n - 1));
}

void MENUEXTRA::relabel(size_t language) {
    ARRAY texts = _ASPRACHEN[language];
    if (!texts)
        return;
    const uint16_t mode = _WSHORTCUTMODE;
    const auto& rows = *_AITEMS;

    // The letter sets: one pair for the menu bar, one pair per popup (slot 0
    // for rows before the first popup).
    std::set<unsigned char> usedPopup, firstPopup;
    size_t popups = 0;
    for (const USUAL& u : rows)
        if (isHeader(u.asArray()))
            ++popups;
    // Slot 0 holds items before the first header, and slot k holds the items of the k-th popup.
    std::vector<std::set<unsigned char>> usedEntry(popups + 1), firstEntry(popups + 1);

    // Every row but the separators, with whether it opens a popup and the
    // slot of the letter sets its entries use.
    const auto eachRow = [&rows](const auto& visit) {
        size_t slot = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const ARRAY& row = rows[i].asArray();
            if (isSeparator(row))
                continue;
            const bool header = isHeader(row);
            if (header)
                ++slot;
            visit(i, row, header, slot);
        }
    };

    // Pass 1: cleaning and collecting.
    eachRow([&](size_t i, const ARRAY&, bool header, size_t slot) {
        ARRAY t = textRow(texts, i);
        std::string caption = (*t)[0].asString();
        std::set<unsigned char>& used = header ? usedPopup : usedEntry[slot];
        std::set<unsigned char>& first = header ? firstPopup : firstEntry[slot];
        // Mode 1 keeps a caption's first '&' only when a candidate letter follows that is still
        // free in this set; otherwise every '&' goes. Modes 0 and 2 strip all marks.
        if (mode == 1) {
            if (!text::isBlank(caption)) {
                const size_t amp = caption.find('&');
                if (amp != std::string::npos) {
                    const bool hasNext = amp + 1 < caption.size();
                    const unsigned char c =
                        hasNext ? static_cast<unsigned char>(text::lowerAnsi(caption[amp + 1])) : 0;
                    // Example: "&Open" and then "&Options" in one popup: o is taken, so the second
                    // caption loses its mark, and pass 2 makes it "O&ptions".
                    if (!hasNext || used.count(c) || !isCandidate(c))
                        removeAmpersands(caption);
                    else
                        used.insert(c);
                }
            }
        } else {
            removeAmpersands(caption);
        }
        // First letters of unmarked captions are remembered, so pass 2 avoids them at later
        // positions of other captions in the same set.
        if (mode != 0 && caption.find('&') == std::string::npos && !caption.empty())
            first.insert(static_cast<unsigned char>(text::lowerAnsi(caption[0])));
        (*t)[0] = USUAL(caption);
    });

    // Pass 2: automatic marks and the new captions.
    eachRow([&](size_t i, const ARRAY& row, bool header, size_t slot) {
        ARRAY t = textRow(texts, i);
        std::string caption = (*t)[0].asString();
        std::set<unsigned char>& used = header ? usedPopup : usedEntry[slot];
        const std::set<unsigned char>& first = header ? firstPopup : firstEntry[slot];
        if (mode != 0 && !text::isBlank(caption) && caption.find('&') == std::string::npos) {
            // Takes the first free candidate, and position 0 is always allowed. With "Save" and
            // "Search" unmarked, the first-letter set holds s: "Save" becomes "&Save", and
            // "Search" skips the used s and becomes "S&earch".
            for (size_t k = 0; k < caption.size(); ++k) {
                const unsigned char c = static_cast<unsigned char>(text::lowerAnsi(caption[k]));
                if (!isCandidate(c) || (k > 0 && first.count(c)) || used.count(c))
                    continue;
                used.insert(c);
                caption.insert(k, "&");
                break;
            }
            (*t)[0] = USUAL(caption);
        }
        HYPERLABEL label;
        label.NAME = nameOf(element(row, 2));
        label.CAPTION = caption;
        // Element 8 follows a tab, shown beside the caption as the shortcut text.
        if (element(row, 8).isString())
            label.CAPTION += "\t" + element(row, 8).asString();
        label.DESCRIPTION = (*t)[1].asString();
        const int32_t id = _AITEMIDS[i];
        if (header) {
            // Headers are registered with their bar place. Items get their tick and disabled state
            // back from the table, which stays the record of both.
            REGISTERITEM(id, label, this, toInt(element(row, 3)));
        } else {
            REGISTERITEM(id, label);
            if (element(row, 4).asLogic())
                MENU::CHECKITEM(id);
            if (element(row, 5).asLogic())
                MENU::DISABLEITEM(id);
        }
    });
    // The owner gets the menu again after every relabelling.
    attachTo(_OOWNER);
}
