// Script values: storage, conversions, arrays and the operators.
//
// Coercion table (OLE Automation variant rules):
//   - integer op integer stays integer; a 32-bit overflow makes the result
//     a real. Booleans count as −1 (True) / 0 and combine like integers;
//     empty counts as 0.
//   - any real operand makes the result real; `/` always gives a real.
//   - `+` of two strings (or a string and empty) concatenates; otherwise a
//     string combined with a number converts to a real, "." being the
//     decimal point whatever the locale.
//   - `div`, `mod`, `shl`, `shr` and the bitwise forms of `and`, `or`,
//     `xor`, `not` work on 32-bit integers (reals rounded half to even);
//     two booleans combine logically.
//   - arrays take part in no operator.
// An empty value may carry an object id in its integer field; numeric
// conversions see that id (0 for a plain empty value), text sees "".

#include "script/ScriptValue.h"

#include "script/ScriptErrors.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

// The shared text of a String value: the Refs count comes from TSharedRep, and Add appends to Text
// in place only while this rep has a single holder.
struct TScriptValue::TStringRep : TSharedRep {
    std::string Text;
};

// The value is kept at 16 bytes: a kind tag and one field (integer, real, boolean or a pointer to
// a shared rep), so registers and argument arrays stay compact.
static_assert(sizeof(TScriptValue) == 16, "TScriptValue must stay 16 bytes");

namespace {

// Needed for the one division that overflows, MinInt div −1, and for negating MinInt, whose result
// only fits as a real.
constexpr std::int32_t MinInt = std::numeric_limits<std::int32_t>::min();
// Upper limit on the element count of one array (16,777,216 elements); NewArray rejects larger
// ranges before allocating.
constexpr std::int64_t MaxArraySize = 16 * 1024 * 1024;

// Names used in conversion error texts; a real is reported as "Double", so converting an array to
// an integer reads "Could not convert variant of type (Array Variant) into type (Integer)".
const char* KindName(TValueKind kind) {
    switch (kind) {
    case TValueKind::Empty:
        return "Empty";
    case TValueKind::Integer:
        return "Integer";
    case TValueKind::Real:
        return "Double";
    case TValueKind::Boolean:
        return "Boolean";
    case TValueKind::String:
        return "String";
    case TValueKind::Array:
        return "Array Variant";
    }
    return "Unknown";
}

// Every failed conversion throws EVariantError, so handlers that catch EScriptError also catch it.
[[noreturn]] void ConvertError(TValueKind from, const char* to) {
    throw EVariantError(std::string("Could not convert variant of type (") + KindName(from) +
                        ") into type (" + to + ")");
}

[[noreturn]] void InvalidOperation() {
    throw EVariantError("Invalid variant operation");
}

[[noreturn]] void DivisionByZero() {
    throw EScriptError("Division by zero");
}

[[noreturn]] void IntegerOverflow() {
    throw EScriptError("Integer overflow");
}

[[noreturn]] void NotAnArray() {
    throw EScriptError("Variant is not an array");
}

// Only space, tab, CR and LF are trimmed around numbers and boolean words; any other character
// left at either end makes the text fail to parse.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A number read from a string: decimal with optional sign, fraction and
// exponent, or a "$" hexadecimal integer (its 32-bit pattern).
struct TParsedNumber {
    bool Ok = false;
    bool IsInt = false;
    std::int32_t Int = 0;
    double Real = 0.0;
};

// Accepts an optional sign, then either "$" with one to eight hex digits or a decimal shape;
// anything else returns Ok false, which the callers turn into a conversion error.
TParsedNumber ParseNumber(std::string_view text) {
    TParsedNumber result;
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return result;

    // Hex is read as a 32-bit pattern: "$FFFFFFFF" gives −1, and "-$1" negates the pattern
    // unsigned, also giving −1; nine or more digits are refused instead of wrapping.
    if (text.front() == '$') {
        text.remove_prefix(1);
        if (text.empty() || text.size() > 8) return result;
        std::uint32_t bits = 0;
        for (char c : text) {
            const int d = HexDigit(c);
            if (d < 0) return result;
            bits = bits * 16 + static_cast<std::uint32_t>(d);
        }
        if (negative) bits = 0u - bits;
        result.Ok = true;
        result.IsInt = true;
        result.Int = static_cast<std::int32_t>(bits);
        result.Real = result.Int;
        return result;
    }

    // Check the shape ourselves: from_chars would also take "inf" and "nan".
    std::size_t pos = 0;
    // Counts mantissa digits on both sides of the point, so "5." and ".5" are accepted but "."
    // alone and "e5" are not.
    std::size_t digits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
        ++digits;
    }
    // Stays true only when there is neither a point nor an exponent; "12.0" is therefore a real,
    // not an integer.
    bool plainInteger = true;
    if (pos < text.size() && text[pos] == '.') {
        plainInteger = false;
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
            ++digits;
        }
    }
    if (digits == 0) return result;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        plainInteger = false;
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        std::size_t expDigits = 0;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
            ++expDigits;
        }
        // An exponent needs at least one digit: "1e" and "1e+" are rejected.
        if (expDigits == 0) return result;
    }
    // Trailing characters (after trimming) reject the whole text, so "12abc" fails rather than
    // reading 12.
    if (pos != text.size()) return result;

    std::string number;
    if (negative) number.push_back('-');
    number.append(text);
    const char* first = number.data();
    const char* last = number.data() + number.size();
    // A plain integer outside the 32-bit range fails from_chars here and falls through to the real
    // parse: "3000000000" becomes the real 3e9 with IsInt false.
    if (plainInteger) {
        std::int32_t value = 0;
        const auto res = std::from_chars(first, last, value);
        if (res.ec == std::errc() && res.ptr == last) {
            result.Ok = true;
            result.IsInt = true;
            result.Int = value;
            result.Real = value;
            return result;
        }
    }
    double value = 0.0;
    const auto res = std::from_chars(first, last, value);
    if (res.ec != std::errc() || res.ptr != last) return result;
    result.Ok = true;
    result.Real = value;
    return result;
}

// Round half to even and check the 32-bit range.
std::int32_t RoundToInt(double value) {
    // Half-to-even: 2.5 rounds to 3 then is corrected to 2*round(1.25) = 2; 3.5 gives
    // 2*round(1.75) = 4; −2.5 gives −2.
    double r = std::round(value); // halves away from zero ...
    if (std::fabs(value - std::trunc(value)) == 0.5)
        r = 2.0 * std::round(value / 2.0); // ... but they go to the even neighbour
    // Written as a negated range test so that NaN also fails and raises Integer overflow instead
    // of reaching an undefined cast.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) IntegerOverflow();
    return static_cast<std::int32_t>(r);
}

// ASCII case folding through tolower; used only for the "true"/"false" words of AsBool.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// An arithmetic operand: a 32-bit integer or a real.
struct TNumber {
    bool IsReal = false;
    std::int32_t Int = 0;
    double Real = 0.0;

    double AsDouble() const { return IsReal ? Real : static_cast<double>(Int); }
};

// Maps an operand onto the integer or real track: empty and integer keep the integer field (an
// empty value carrying an object id contributes that id), booleans become −1/0, strings always
// parse to a real, and arrays raise Invalid variant operation.
TNumber ToNumber(const TScriptValue& value) {
    TNumber n;
    switch (value.Kind()) {
    case TValueKind::Empty:
    case TValueKind::Integer:
        n.Int = value.IntField();
        break;
    case TValueKind::Boolean:
        n.Int = value.AsBool() ? -1 : 0;
        break;
    case TValueKind::Real:
    case TValueKind::String:
        n.IsReal = true;
        n.Real = value.AsReal();
        break;
    case TValueKind::Array:
        InvalidOperation();
    }
    return n;
}

void RequireScalars(const TScriptValue& a, const TScriptValue& b) {
    if (a.IsArray() || b.IsArray()) InvalidOperation();
}

enum class TArith { Add, Sub, Mul };

TScriptValue Arithmetic(const TScriptValue& left, const TScriptValue& right, TArith op) {
    RequireScalars(left, right);
    const TNumber a = ToNumber(left);
    const TNumber b = ToNumber(right);
    // Only two integer-track operands stay integer; with no overflow the result is an Integer, for
    // example True + True = −2.
    if (!a.IsReal && !b.IsReal) {
        std::int32_t r = 0;
        bool overflow = false;
        switch (op) {
        case TArith::Add:
            overflow = __builtin_add_overflow(a.Int, b.Int, &r);
            break;
        case TArith::Sub:
            overflow = __builtin_sub_overflow(a.Int, b.Int, &r);
            break;
        case TArith::Mul:
            overflow = __builtin_mul_overflow(a.Int, b.Int, &r);
            break;
        }
        // On overflow the code falls through to real arithmetic: 2147483647 + 1 gives the real
        // 2147483648.0 rather than an error.
        if (!overflow) return TScriptValue::FromInt(r);
    }
    // Any string operand lands here: "3" * 2 yields the real 6.0, never the integer 6.
    const double x = a.AsDouble();
    const double y = b.AsDouble();
    switch (op) {
    case TArith::Add:
        return TScriptValue::FromReal(x + y);
    case TArith::Sub:
        return TScriptValue::FromReal(x - y);
    case TArith::Mul:
        return TScriptValue::FromReal(x * y);
    }
    return {};
}

// Three-way order from < alone; for reals, a NaN on either side orders as equal (0).
template <typename F> int Order(F a, F b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// ---------------------------------------------------------------------------
// Storage

void TScriptValue::DestroyShared() noexcept {
    // Any kind other than String is taken to be an array rep, so this is meaningful only for
    // String and Array values.
    if (FKind == TValueKind::String)
        delete FString;
    else
        delete FArray;
}

namespace {
// Process-wide limit on text length, 2^28 bytes by default; relaxed ordering suffices because only
// the number itself is shared, not other data.
std::atomic<std::size_t> StringLimit{std::size_t{1} << 28};
}

std::size_t TScriptValue::MaxStringLength() noexcept {
    return StringLimit.load(std::memory_order_relaxed);
}

void TScriptValue::SetMaxStringLength(std::size_t bytes) noexcept {
    StringLimit.store(bytes, std::memory_order_relaxed);
}

// Raised as "Out of memory" before any allocation, both for new strings and for concatenations.
void TScriptValue::CheckStringLength(std::size_t bytes) {
    if (bytes > MaxStringLength()) throw EScriptError("Out of memory");
}

TScriptValue TScriptValue::FromString(std::string_view bytes) {
    CheckStringLength(bytes.size());
    auto* rep = new TStringRep;
    rep->Text.assign(bytes);
    TScriptValue v;
    v.FKind = TValueKind::String;
    v.FString = rep;
    return v;
}

TScriptValue TScriptValue::NewArray(std::int32_t low, std::int32_t high) {
    // Computed in 64 bits so high − low + 1 cannot wrap: NewArray(1, 0) makes an empty array,
    // NewArray(0, −2) is rejected.
    const std::int64_t size = static_cast<std::int64_t>(high) - low + 1;
    if (size < 0 || size > MaxArraySize) throw EScriptError("Error creating variant or safe array");
    auto* rep = new TArrayRep;
    rep->Low = low;
    rep->Items.resize(static_cast<std::size_t>(size));
    TScriptValue v;
    v.FKind = TValueKind::Array;
    v.FArray = rep;
    return v;
}

// ---------------------------------------------------------------------------
// Conversions

std::int32_t TScriptValue::ConvertToInt() const {
    // An empty value yields its integer field, so an empty value carrying an object id converts to
    // that id and a plain one to 0.
    switch (FKind) {
    case TValueKind::Empty:
    case TValueKind::Integer:
        return FInt;
    case TValueKind::Real:
        return RoundToInt(FReal);
    case TValueKind::Boolean:
        return FBool ? -1 : 0;
    case TValueKind::String: {
        const TParsedNumber n = ParseNumber(FString->Text);
        if (!n.Ok) ConvertError(FKind, "Integer");
        // Decimal text is rounded like a real: "2.5" gives 2, and "3000000000" raises Integer
        // overflow.
        return n.IsInt ? n.Int : RoundToInt(n.Real);
    }
    case TValueKind::Array:
        break;
    }
    ConvertError(FKind, "Integer");
}

double TScriptValue::AsReal() const {
    switch (FKind) {
    case TValueKind::Empty:
    case TValueKind::Integer:
        return FInt;
    case TValueKind::Real:
        return FReal;
    case TValueKind::Boolean:
        return FBool ? -1.0 : 0.0;
    case TValueKind::String: {
        const TParsedNumber n = ParseNumber(FString->Text);
        if (!n.Ok) ConvertError(FKind, "Double");
        return n.Real;
    }
    case TValueKind::Array:
        break;
    }
    ConvertError(FKind, "Double");
}

bool TScriptValue::AsBool() const {
    switch (FKind) {
    case TValueKind::Empty:
    case TValueKind::Integer:
        // As with the integer conversion, an empty value holding a nonzero object id counts as
        // True.
        return FInt != 0;
    case TValueKind::Real:
        return FReal != 0.0;
    case TValueKind::Boolean:
        return FBool;
    case TValueKind::String: {
        // "true" and "false" are matched in any case after trimming; other text must be a number,
        // nonzero meaning True, so " 0.0 " is False and "yes" raises a conversion error.
        const std::string_view text = Trim(FString->Text);
        if (EqualsNoCase(text, "true")) return true;
        if (EqualsNoCase(text, "false")) return false;
        const TParsedNumber n = ParseNumber(text);
        if (!n.Ok) ConvertError(FKind, "Boolean");
        return n.Real != 0.0;
    }
    case TValueKind::Array:
        break;
    }
    ConvertError(FKind, "Boolean");
}

std::string TScriptValue::AsString() const {
    switch (FKind) {
    case TValueKind::Empty:
        // Text of an empty value is always "", even when it carries an object id.
        return {};
    case TValueKind::Integer:
        return std::to_string(FInt);
    case TValueKind::Real:
        return FloatToStr(FReal);
    case TValueKind::Boolean:
        return FBool ? "True" : "False";
    case TValueKind::String:
        return FString->Text;
    case TValueKind::Array:
        break;
    }
    ConvertError(FKind, "String");
}

const std::string& TScriptValue::StringRef() const noexcept {
    static const std::string empty;
    // Returns a static empty string for every non-string kind, which lets Add and Compare treat an
    // empty operand as "" without converting it.
    return FKind == TValueKind::String ? FString->Text : empty;
}

// ---------------------------------------------------------------------------
// Arrays

std::int32_t TScriptValue::LowBound() const {
    if (FKind != TValueKind::Array) NotAnArray();
    return FArray->Low;
}

std::int32_t TScriptValue::HighBound() const {
    if (FKind != TValueKind::Array) NotAnArray();
    // Widened before subtracting one, so an empty array reports a high bound of Low − 1.
    return static_cast<std::int32_t>(FArray->Low + static_cast<std::int64_t>(FArray->Items.size()) - 1);
}

namespace {

std::size_t CheckedPosition(std::int32_t low, std::size_t size, std::int32_t index) {
    // The position is taken in 64 bits: for low 1 and three elements, index 4 gives position 3 and
    // index 0 gives −1, and both raise the bounds error.
    const std::int64_t pos = static_cast<std::int64_t>(index) - low;
    if (pos < 0 || pos >= static_cast<std::int64_t>(size))
        throw EScriptError("Variant array index out of bounds");
    return static_cast<std::size_t>(pos);
}

} // namespace

const TScriptValue& TScriptValue::Item(std::int32_t index) const {
    if (FKind != TValueKind::Array) NotAnArray();
    return FArray->Items[CheckedPosition(FArray->Low, FArray->Items.size(), index)];
}

void TScriptValue::SetItem(std::int32_t index, TScriptValue value) {
    if (FKind != TValueKind::Array) NotAnArray();
    const std::size_t pos = CheckedPosition(FArray->Low, FArray->Items.size(), index);
    // Copy-on-write: the shared rep loses this holder and this value moves to a private copy, so
    // other holders of the array never see the write.
    if (FArray->Refs > 1) {
        // Shared with another value: this one gets its own copy.
        auto* copy = new TArrayRep;
        copy->Low = FArray->Low;
        copy->Items = FArray->Items;
        --FArray->Refs;
        FArray = copy;
    }
    FArray->Items[pos] = std::move(value);
}

const TScriptValue& ScriptArrayGet(const TScriptValue& array, const TScriptValue& index) {
    // Unlike Item, a non-array here raises EVariantError, the conversion error class.
    if (!array.IsArray()) throw EVariantError("Variant is not an array");
    return array.Item(index.AsInt());
}

void ScriptArrayPut(TScriptValue& array, const TScriptValue& value, const TScriptValue& index) {
    if (!array.IsArray()) throw EVariantError("Variant is not an array");
    const std::int32_t at = index.AsInt();
    array.SetItem(at, value);
}

// ---------------------------------------------------------------------------
// Operators

void TScriptValue::Add(const TScriptValue& other) {
    RequireScalars(*this, other);
    // An empty operand counts as text only for concatenation, and only when the other side is a
    // real string.
    const bool leftText = FKind == TValueKind::String || FKind == TValueKind::Empty;
    const bool rightText = other.FKind == TValueKind::String || other.FKind == TValueKind::Empty;
    // "a" + Empty gives "a", Empty + Empty gives the integer 0 through Arithmetic, and "1" + 2
    // gives the real 3.0 because a single string with a number takes the arithmetic path.
    if (leftText && rightText && (FKind == TValueKind::String || other.FKind == TValueKind::String)) {
        const std::string& right = other.StringRef();
        CheckStringLength(StringRef().size() + right.size());
        // With one holder the text can grow in place; a shared text is left untouched for its
        // other holders and a new rep is built instead.
        if (FKind == TValueKind::String && FString->Refs == 1) {
            FString->Text += right; // only this value holds the text: append in place
            return;
        }
        const std::string& left = StringRef();
        auto* rep = new TStringRep;
        rep->Text.reserve(left.size() + right.size());
        rep->Text.append(left).append(right);
        TScriptValue joined;
        joined.FKind = TValueKind::String;
        joined.FString = rep;
        *this = std::move(joined);
        return;
    }
    *this = Arithmetic(*this, other, TArith::Add);
}

void TScriptValue::Sub(const TScriptValue& other) {
    *this = Arithmetic(*this, other, TArith::Sub);
}

void TScriptValue::Mul(const TScriptValue& other) {
    *this = Arithmetic(*this, other, TArith::Mul);
}

void TScriptValue::RealDiv(const TScriptValue& other) {
    RequireScalars(*this, other);
    const double x = AsReal();
    const double y = other.AsReal();
    // Any zero divisor raises Division by zero, including 0 / 0, so `/` never yields an infinity
    // or NaN.
    if (y == 0.0) DivisionByZero();
    *this = FromReal(x / y);
}

void TScriptValue::IntDiv(const TScriptValue& other) {
    RequireScalars(*this, other);
    const std::int32_t x = AsInt();
    const std::int32_t y = other.AsInt();
    if (y == 0) DivisionByZero();
    // The only quotient that leaves the 32-bit range; others truncate toward zero, so −7 div 2
    // gives −3.
    if (x == MinInt && y == -1) IntegerOverflow();
    *this = FromInt(x / y);
}

void TScriptValue::Mod(const TScriptValue& other) {
    RequireScalars(*this, other);
    const std::int32_t x = AsInt();
    const std::int32_t y = other.AsInt();
    // A divisor of −1 always leaves remainder 0 and is answered directly, keeping MinInt mod −1
    // from overflowing; other signs follow the dividend, so −7 mod 2 gives −1.
    if (y == 0) DivisionByZero();
    *this = FromInt(y == -1 ? 0 : x % y);
}

void TScriptValue::Shl(const TScriptValue& other) {
    RequireScalars(*this, other);
    const auto bits = static_cast<std::uint32_t>(AsInt());
    // The count keeps its low five bits, so shifting by 33 shifts by 1.
    const auto count = static_cast<std::uint32_t>(other.AsInt()) & 31u;
    *this = FromInt(static_cast<std::int32_t>(bits << count));
}

void TScriptValue::Shr(const TScriptValue& other) {
    RequireScalars(*this, other);
    // The shift is unsigned (logical): −1 shr 28 gives 15, not −1.
    const auto bits = static_cast<std::uint32_t>(AsInt());
    const auto count = static_cast<std::uint32_t>(other.AsInt()) & 31u;
    *this = FromInt(static_cast<std::int32_t>(bits >> count));
}

void TScriptValue::Or(const TScriptValue& other) {
    RequireScalars(*this, other);
    // Only two booleans combine logically; a boolean with a number works on bits, so True or 2
    // gives the integer −1.
    if (FKind == TValueKind::Boolean && other.FKind == TValueKind::Boolean)
        *this = FromBool(FBool || other.FBool);
    else
        *this = FromInt(AsInt() | other.AsInt());
}

void TScriptValue::Xor(const TScriptValue& other) {
    RequireScalars(*this, other);
    if (FKind == TValueKind::Boolean && other.FKind == TValueKind::Boolean)
        *this = FromBool(FBool != other.FBool);
    else
        *this = FromInt(AsInt() ^ other.AsInt());
}

void TScriptValue::And(const TScriptValue& other) {
    RequireScalars(*this, other);
    if (FKind == TValueKind::Boolean && other.FKind == TValueKind::Boolean)
        *this = FromBool(FBool && other.FBool);
    else
        *this = FromInt(AsInt() & other.AsInt());
}

void TScriptValue::Not() {
    if (FKind == TValueKind::Array) InvalidOperation();
    // A boolean flips; everything else is bit-complemented, so not 5 gives −6 and not Empty gives
    // −1.
    if (FKind == TValueKind::Boolean)
        *this = FromBool(!FBool);
    else
        *this = FromInt(~AsInt());
}

void TScriptValue::Neg() {
    switch (FKind) {
    case TValueKind::Empty:
        *this = FromInt(0);
        return;
    // Negating MinInt would not fit in 32 bits, so it becomes the real 2147483648.0; booleans
    // negate through −1/0, so −True gives 1.
    case TValueKind::Integer:
        *this = FInt == MinInt ? FromReal(2147483648.0) : FromInt(-FInt);
        return;
    case TValueKind::Real:
        *this = FromReal(-FReal);
        return;
    case TValueKind::Boolean:
        *this = FromInt(FBool ? 1 : 0);
        return;
    case TValueKind::String:
        *this = FromReal(-AsReal());
        return;
    case TValueKind::Array:
        break;
    }
    InvalidOperation();
}

void TScriptValue::Inc() {
    // Goes through Add, so Inc keeps Add's overflow rule (2147483647 becomes a real) and turns the
    // text "5" into the real 6.0.
    Add(FromInt(1));
}

void TScriptValue::Dec() {
    Sub(FromInt(1));
}

// ---------------------------------------------------------------------------
// Comparisons

bool TScriptValue::SameText(const TScriptValue& a, const TScriptValue& b) noexcept {
    // Both values must be strings. Two values holding the same rep are equal without reading the
    // text.
    if (a.FString == b.FString) return true;
    const std::string& x = a.FString->Text;
    const std::string& y = b.FString->Text;
    if (x.size() != y.size()) return false;
    // Texts of up to 16 bytes are compared with a plain loop; longer ones use memcmp. Both are
    // exact, case-sensitive byte comparisons.
    if (x.size() <= 16) { // short texts (list entries, flags): no library call
        for (std::size_t k = 0; k < x.size(); ++k)
            if (x[k] != y[k]) return false;
        return true;
    }
    return std::memcmp(x.data(), y.data(), x.size()) == 0;
}

bool TScriptValue::SameTypeEqual(const TScriptValue& a, const TScriptValue& b) {
    // Values of different kinds are never equal here, so the integer 1 and the real 1.0 differ;
    // arrays raise Invalid variant operation.
    if (a.FKind != b.FKind) return false;
    switch (a.FKind) {
    case TValueKind::Empty:
    case TValueKind::Integer:
        return a.FInt == b.FInt;
    case TValueKind::Real:
        return a.FReal == b.FReal;
    case TValueKind::Boolean:
        return a.FBool == b.FBool;
    case TValueKind::String:
        return a.FString->Text == b.FString->Text;
    case TValueKind::Array:
        break;
    }
    InvalidOperation();
}

int TScriptValue::Compare(const TScriptValue& a, const TScriptValue& b) {
    RequireScalars(a, b);
    const bool aText = a.FKind == TValueKind::String;
    const bool bText = b.FKind == TValueKind::String;
    // A string against a string or an empty value compares bytes as unsigned, so "10" sorts before
    // "9" and "" equals Empty.
    if ((aText && (bText || b.FKind == TValueKind::Empty)) || (bText && a.FKind == TValueKind::Empty)) {
        const int c = a.StringRef().compare(b.StringRef()); // byte-wise, unsigned
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // A string against a boolean converts the string with AsBool and orders by −1/0, so True sorts
    // below False: "true" compared with False gives −1.
    if (aText && b.FKind == TValueKind::Boolean) return Order(a.AsBool() ? -1 : 0, b.FBool ? -1 : 0);
    if (bText && a.FKind == TValueKind::Boolean) return Order(a.FBool ? -1 : 0, b.AsBool() ? -1 : 0);
    // Remaining mixes are numeric: "10" against 9 becomes 10.0 against 9.0 and gives 1; integer
    // pairs compare as integers.
    const TNumber x = ToNumber(a);
    const TNumber y = ToNumber(b);
    if (!x.IsReal && !y.IsReal) return Order(x.Int, y.Int);
    return Order(x.AsDouble(), y.AsDouble());
}

bool TScriptValue::IsFalse() const {
    // Uses AsBool, so a string that is neither a boolean word nor a number raises a conversion
    // error instead of counting as false.
    return !AsBool();
}
