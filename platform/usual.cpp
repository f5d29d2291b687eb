/*
 * Each accessor reads the variant with std::get_if and falls back to a static empty value of the
 * requested kind, so a reference returned for the wrong kind stays valid.
 */
#include "platform/usual.h"

ARRAY makeArray(std::size_t n) { return std::make_shared<USUALARRAY>(n); }

ARRAY makeArrayOf(std::initializer_list<USUAL> items) { return std::make_shared<USUALARRAY>(items); }

bool USUAL::asLogic() const {
    const bool* b = std::get_if<bool>(&v_);
    return b ? *b : false;
}

double USUAL::asNumber() const {
    const double* d = std::get_if<double>(&v_);
    return d ? *d : 0.0;
}

const std::string& USUAL::asString() const {
    static const std::string empty;
    const std::string* s = std::get_if<std::string>(&v_);
    return s ? *s : empty;
}

const ARRAY& USUAL::asArray() const {
    static const ARRAY none;
    const ARRAY* a = std::get_if<ARRAY>(&v_);
    return a ? *a : none;
}

const USUALOBJECT& USUAL::asObject() const {
    static const USUALOBJECT none;
    const USUALOBJECT* o = std::get_if<USUALOBJECT>(&v_);
    return o ? *o : none;
}

// Variant equality compares the held kind first; ARRAY and USUALOBJECT then compare as
// shared_ptrs, that is, by pointee.
bool USUAL::operator==(const USUAL& o) const { return v_ == o.v_; }
