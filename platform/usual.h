// USUAL: the one dynamically typed value of the program. Settings arrays,
// token lists and parameter lists hold it; arrays are shared by reference, so
// one array may stand in several places, or inside itself.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

class USUAL;
using USUALARRAY = std::vector<USUAL>;
// An array is held by reference; a null ARRAY is the runtime's NIL array.
using ARRAY = std::shared_ptr<USUALARRAY>;
// Any other object that a value may carry; shared, compared by identity.
using USUALOBJECT = std::shared_ptr<void>;

ARRAY makeArray(std::size_t n = 0);

class USUAL {
public:
    enum class Kind { NIL, LOGIC, NUMBER, STRING, ARRAY, OBJECT };

    USUAL() = default;
    USUAL(bool b) : v_(b) {}
    template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>
    USUAL(T n) : v_(static_cast<double>(n)) {}
    USUAL(const char* s) : v_(std::string(s ? s : "")) {}
    USUAL(std::string s) : v_(std::move(s)) {}
    USUAL(ARRAY a) : v_(std::move(a)) {}
    USUAL(USUALOBJECT o) : v_(std::move(o)) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNil() const { return kind() == Kind::NIL; }
    bool isLogic() const { return kind() == Kind::LOGIC; }
    bool isNumber() const { return kind() == Kind::NUMBER; }
    bool isString() const { return kind() == Kind::STRING; }
    bool isArray() const { return kind() == Kind::ARRAY; }
    bool isObject() const { return kind() == Kind::OBJECT; }

    // Accessors of the wrong kind give the kind's empty value.
    bool asLogic() const;
    double asNumber() const;
    const std::string& asString() const;
    const ARRAY& asArray() const;
    const USUALOBJECT& asObject() const;

    // Same kind and same value; arrays and objects by identity.
    bool operator==(const USUAL& o) const;
    bool operator!=(const USUAL& o) const { return !(*this == o); }

private:
    std::variant<std::monostate, bool, double, std::string, ARRAY, USUALOBJECT> v_;
};

// Builds an array from a list of values: makeArrayOf({1, "a", true}).
ARRAY makeArrayOf(std::initializer_list<USUAL> items);
