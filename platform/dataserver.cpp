/*
 * Implements the two data servers. DBSERVER passes cursor moves and field reads on to the dbf work
 * area named by its alias. ARRAYSERVER moves its own cursor over rows held in memory. Both keep a
 * list of fields, numbered from 1, that is built once when the server is made.
 */
#include "platform/dataserver.h"

#include "platform/dbf.h"
#include "platform/textops.h"

namespace {

}  // namespace

DATAFIELD ARRAYSERVER::field(const std::string& name, char valType, int length, int decimals) {
    DATAFIELD f;
    f.name = name;
    // The first three label texts get the field name and the fourth stays empty; fieldSpec gets a
    // copy, so both labels of the field read the same.
    f.hyperLabel = {name, name, name, ""};
    f.fieldSpec.hyperLabel = f.hyperLabel;
    f.fieldSpec.valType = valType;
    f.fieldSpec.length = length;
    f.fieldSpec.decimals = decimals;
    return f;
}

// ---------------------------------------------------------------- DBSERVER

DBSERVER::DBSERVER(const std::string& alias) : alias_(alias) {
    // The field list is taken once, here; a work area with no open table has an empty structure,
    // which leaves FCOUNT at 0.
    for (const platform::dbf::FieldSpec& s : platform::dbf::structure(alias))
        fields_.push_back(ARRAYSERVER::field(s.name, s.type, s.width, s.decimals));
}

const DATAFIELD* DBSERVER::dataField(int n) const {
    // Field numbers run from 1, so 0, negative numbers and numbers above FCOUNT give null.
    return n >= 1 && n <= FCOUNT() ? &fields_[static_cast<size_t>(n - 1)] : nullptr;
}

bool DBSERVER::GOTOP() {
    return platform::dbf::goTop(alias_);
}
bool DBSERVER::SKIP(long n) {
    return platform::dbf::skip(alias_, n);
}
bool DBSERVER::ISEOF() const {
    return platform::dbf::eof(alias_);
}

std::string DBSERVER::fieldText(int n) const {
    // Stored text is padded with blanks up to the field width; only the trailing blanks are cut,
    // and leading ones stay.
    return platform::trimRightChars(platform::dbf::fieldGet(alias_, n).text, " ");
}

// ---------------------------------------------------------------- ARRAYSERVER

ARRAYSERVER::ARRAYSERVER(std::vector<DATAFIELD> fields, std::vector<std::vector<std::string>> rows)
    : fields_(std::move(fields)), rows_(std::move(rows)) {}

const DATAFIELD* ARRAYSERVER::dataField(int n) const {
    return n >= 1 && n <= FCOUNT() ? &fields_[static_cast<size_t>(n - 1)] : nullptr;
}

bool ARRAYSERVER::GOTOP() {
    current_ = 0;
    return true;
}

// The cursor is clamped to 0..rows, where rows is EOF: with 3 rows and the cursor at 2, SKIP(5)
// stops at 3 (EOF) and SKIP(-10) stops at 0.
bool ARRAYSERVER::SKIP(long n) {
    current_ += n;
    if (current_ < 0)
        current_ = 0;
    if (current_ > static_cast<long>(rows_.size()))
        current_ = static_cast<long>(rows_.size());
    return true;
}

bool ARRAYSERVER::ISEOF() const {
    return current_ >= static_cast<long>(rows_.size());
}

std::string ARRAYSERVER::fieldText(int n) const {
    if (ISEOF() || n < 1)
        return "";
    const auto& row = rows_[static_cast<size_t>(current_)];
    // A row shorter than the field list reads its missing fields as empty text.
    return static_cast<size_t>(n) <= row.size() ? row[static_cast<size_t>(n - 1)] : std::string();
}
