// Compiling an expression: the text is cut into tokens, the tokens are split
// into terms (sums and differences, then products and quotients, then
// powers, unary minus, function calls and brackets), and the terms become
// operations from the innermost outwards.
//
// Sums, differences, products and quotients associate to the left:
// 10-4-3 is (10-4)-3 and 8/4/2 is (8/4)/2. A power takes a variable, number,
// bracketed term or function call on either side, and a^b^c needs brackets.
// A unary minus stands before a bracketed term, a variable, a power or a
// function call; a minus directly before a number (not raised to a power)
// belongs to the number.
#include "model/parser/Parser.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <numbers>

namespace parser_detail {
namespace {

// Brackets, function arguments and operands nest the recursive descent; far
// more of them than any expression within the nesting limit can hold is
// refused before the recursion gets deep.
constexpr int kMaxRecursion = 64;

enum class TTokenKind {
    Number, Name, Pi, Plus, Minus, Star, Slash, Caret, Div, Mod, Comma, Open, Close, Unknown, End
};

struct TToken {
    TTokenKind Kind = TTokenKind::End;
    std::size_t Begin = 0;
    std::size_t End = 0;
    double Value = 0;
    std::string Name;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }

bool EndsOperand(TTokenKind kind) {
    return kind == TTokenKind::Number || kind == TTokenKind::Name || kind == TTokenKind::Pi ||
           kind == TTokenKind::Close;
}

class TTokenizer {
public:
    TTokenizer(const std::string& text, const TRegistries& registries) : FText(text), FRegistries(registries) {
        const std::lconv* locale = std::localeconv();
        FSeparator = registries.PascalNumbers || !locale || !locale->decimal_point || !*locale->decimal_point
                         ? '.'
                         : *locale->decimal_point;
        for (const auto& entry : *registries.Variables) FLongestName = std::max(FLongestName, entry.first.size());
        for (const auto& entry : *registries.Functions1) FLongestName = std::max(FLongestName, entry.first.size());
        for (const auto& entry : *registries.Functions2) FLongestName = std::max(FLongestName, entry.first.size());
    }

    std::vector<TToken> Run() {
        std::vector<TToken> tokens;
        std::size_t i = 0;
        while (i < FText.size()) {
            TToken token;
            token.Begin = i;
            const bool afterOperand = !tokens.empty() && EndsOperand(tokens.back().Kind);
            const char c = FText[i];
            // A decimal comma after an operand separates function arguments.
            if (IsDigit(c) || (c == FSeparator && !(c == ',' && afterOperand))) {
                i = ReadNumber(i, token);
            } else if (IsLetter(c)) {
                i = ReadWord(i, afterOperand, token);
            } else {
                token.Kind = Punctuation(c);
                ++i;
            }
            token.End = i;
            tokens.push_back(std::move(token));
        }
        TToken end;
        end.Kind = TTokenKind::End;
        end.Begin = end.End = FText.size();
        tokens.push_back(end);
        return tokens;
    }

private:
    static TTokenKind Punctuation(char c) {
        switch (c) {
        case '+': return TTokenKind::Plus;
        case '-': return TTokenKind::Minus;
        case '*': return TTokenKind::Star;
        case '/': return TTokenKind::Slash;
        case '^': return TTokenKind::Caret;
        case ',': return TTokenKind::Comma;
        case '(': return TTokenKind::Open;
        case ')': return TTokenKind::Close;
        default: return TTokenKind::Unknown;
        }
    }

    std::size_t Digits(std::size_t i) const {
        while (i < FText.size() && IsDigit(FText[i])) ++i;
        return i;
    }

    // Digits with an optional fraction and an optional exponent ("E", an
    // optional sign, digits).
    std::size_t ReadNumber(std::size_t i, TToken& token) const {
        const std::size_t begin = i;
        std::size_t p = Digits(i);
        std::size_t mantissaDigits = p - begin;
        if (p < FText.size() && FText[p] == FSeparator) {
            const std::size_t fraction = p + 1;
            p = Digits(fraction);
            mantissaDigits += p - fraction;
        }
        if (mantissaDigits == 0) {
            token.Kind = TTokenKind::Unknown;
            return begin + 1;
        }
        if (p < FText.size() && FText[p] == 'E') {
            std::size_t q = p + 1;
            if (q < FText.size() && (FText[q] == '+' || FText[q] == '-')) ++q;
            if (q < FText.size() && IsDigit(FText[q])) p = Digits(q);
        }
        std::string number = FText.substr(begin, p - begin);
        if (FSeparator != '.') std::replace(number.begin(), number.end(), FSeparator, '.');
        double value = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
            token.Kind = TTokenKind::Unknown;
        } else {
            token.Kind = TTokenKind::Number;
            token.Value = value;
        }
        return p;
    }

    bool IsName(std::string_view name) const {
        return name == "PI" || FRegistries.Variables->count(name) || FRegistries.Functions1->count(name) ||
               FRegistries.Functions2->count(name);
    }

    // After an operand, DIV and MOD are operators; otherwise the longest
    // registered name at this place; otherwise an unknown word.
    std::size_t ReadWord(std::size_t i, bool afterOperand, TToken& token) const {
        const std::string_view rest = std::string_view(FText).substr(i);
        if (afterOperand && (rest.starts_with("DIV") || rest.starts_with("MOD"))) {
            token.Kind = rest.starts_with("DIV") ? TTokenKind::Div : TTokenKind::Mod;
            return i + 3;
        }
        for (std::size_t length = std::min(std::max<std::size_t>(FLongestName, 2), rest.size()); length > 0;
             --length) {
            const std::string_view candidate = rest.substr(0, length);
            if (!IsName(candidate)) continue;
            token.Kind = candidate == "PI" ? TTokenKind::Pi : TTokenKind::Name;
            token.Name = std::string(candidate);
            return i + length;
        }
        std::size_t p = i;
        while (p < FText.size() && (IsLetter(FText[p]) || IsDigit(FText[p]))) ++p;
        token.Kind = TTokenKind::Unknown;
        return p;
    }

    const std::string& FText;
    const TRegistries& FRegistries;
    char FSeparator = '.';
    std::size_t FLongestName = 0;
};

// A term of the compiled expression: a leaf (a variable or a constant) or an
// operation on one or two terms.
struct TNode {
    int Kind = 0; // 0 a leaf, else the operation kind
    int Left = -1;
    int Right = -1;
    const double* Variable = nullptr;
    double Constant = 0;
    TParserOperation::TFunction1 Function1 = nullptr;
    TParserOperation::TFunction2 Function2 = nullptr;
    // Levels of operations below and including this one (0 for a leaf).
    int Height = 0;
};

class TCompiler {
public:
    TCompiler(const std::string& text, const TRegistries& registries)
        : FText(text), FRegistries(registries), FTokens(TTokenizer(text, registries).Run()) {
        MatchBrackets();
    }

    std::vector<TParserOperation> Run() {
        const int root = ParseTerm(0, FText.size());
        if (Kind() != TTokenKind::End) Fail(0, FText.size());
        CheckTermsPerLevel(root);
        return Emit(root);
    }

private:
    // --- tokens ---

    TTokenKind Kind(std::size_t ahead = 0) const {
        const std::size_t i = std::min(FPos + ahead, FTokens.size() - 1);
        return FTokens[i].Kind;
    }
    const TToken& Token() const { return FTokens[FPos]; }

    [[noreturn]] void Fail(std::size_t begin, std::size_t end) const {
        throw ESyntaxError(FText.substr(begin, end - begin));
    }

    void MatchBrackets() {
        FMatch.assign(FTokens.size(), 0);
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < FTokens.size(); ++i) {
            if (FTokens[i].Kind == TTokenKind::Open) {
                open.push_back(i);
            } else if (FTokens[i].Kind == TTokenKind::Close) {
                if (open.empty()) Fail(0, FText.size());
                FMatch[open.back()] = i;
                open.pop_back();
            }
        }
        if (!open.empty()) Fail(0, FText.size());
    }

    // --- terms ---

    int Leaf(const double* variable, double constant) {
        TNode node;
        node.Variable = variable;
        node.Constant = constant;
        FNodes.push_back(node);
        return static_cast<int>(FNodes.size()) - 1;
    }

    int Operation(int kind, int left, int right = -1) {
        TNode node;
        node.Kind = kind;
        node.Left = left;
        node.Right = right;
        node.Height = 1 + std::max(FNodes[static_cast<std::size_t>(left)].Height,
                                   right < 0 ? 0 : FNodes[static_cast<std::size_t>(right)].Height);
        if (node.Height > TCustomParser::kMaxNestings) throw ETooManyNestings();
        FNodes.push_back(node);
        return static_cast<int>(FNodes.size()) - 1;
    }

    bool StartsOperand() const {
        switch (Kind()) {
        case TTokenKind::Number:
        case TTokenKind::Name:
        case TTokenKind::Pi:
        case TTokenKind::Open:
        case TTokenKind::Minus:
            return true;
        default:
            return false;
        }
    }

    // The right side of the operator just read; a missing one reports the two
    // halves of the term around the operator.
    void ExpectOperand(const TToken& op, std::size_t begin, std::size_t end) const {
        if (StartsOperand()) return;
        throw ESyntaxError(FText.substr(begin, op.Begin - begin), FText.substr(op.End, end - std::min(end, op.End)));
    }

    // Sums and differences; [begin, end) is the text of the term, for messages.
    int ParseTerm(std::size_t begin, std::size_t end) {
        if (++FDepth > kMaxRecursion) throw ETooManyNestings();
        int left = ParseProduct(begin, end);
        while (Kind() == TTokenKind::Plus || Kind() == TTokenKind::Minus) {
            const TToken& op = Token();
            const int kind = op.Kind == TTokenKind::Plus ? 3 : 4;
            ++FPos;
            ExpectOperand(op, begin, end);
            left = Operation(kind, left, ParseProduct(begin, end));
        }
        --FDepth;
        return left;
    }

    int ParseProduct(std::size_t begin, std::size_t end) {
        int left = ParseSigned(begin, end);
        for (;;) {
            int kind = 0;
            switch (Kind()) {
            case TTokenKind::Star: kind = 5; break;
            case TTokenKind::Slash: kind = 6; break;
            case TTokenKind::Mod: kind = 7; break;
            case TTokenKind::Div: kind = 8; break;
            default: return left;
            }
            const TToken& op = Token();
            ++FPos;
            ExpectOperand(op, begin, end);
            left = Operation(kind, left, ParseSigned(begin, end));
        }
    }

    // A signed number or PI (not raised to a power) as a constant; true when one was read.
    bool ReadSignedConstant(double& value) {
        if (Kind() != TTokenKind::Minus) return false;
        if (Kind(1) != TTokenKind::Number && Kind(1) != TTokenKind::Pi) return false;
        if (Kind(2) == TTokenKind::Caret) return false;
        value = Kind(1) == TTokenKind::Pi ? -std::numbers::pi : -FTokens[FPos + 1].Value;
        FPos += 2;
        return true;
    }

    int ParseSigned(std::size_t begin, std::size_t end) {
        double constant = 0;
        if (ReadSignedConstant(constant)) return Leaf(nullptr, constant);
        if (Kind() != TTokenKind::Minus) return ParsePower(begin, end);
        ++FPos;
        return Operation(2, ParsePower(begin, end));
    }

    int ParsePower(std::size_t begin, std::size_t end) {
        const int base = ParsePrimary(begin, end);
        if (Kind() != TTokenKind::Caret) return base;
        ++FPos;
        double constant = 0;
        bool isNumber = true;
        if (ReadSignedConstant(constant)) {
        } else if (Kind() == TTokenKind::Number) {
            constant = Token().Value;
            ++FPos;
        } else if (Kind() == TTokenKind::Pi) {
            constant = std::numbers::pi;
            ++FPos;
        } else {
            isNumber = false;
        }
        // A power of a power needs brackets.
        if (Kind() == TTokenKind::Caret) Fail(begin, end);
        if (!isNumber) return Operation(10, base, ParsePrimary(begin, end));
        const int exponent = Leaf(nullptr, constant);
        if (constant != std::trunc(constant)) return Operation(10, base, exponent);
        if (constant == 2) return Operation(11, base);
        if (constant == 3) return Operation(12, base);
        if (constant == 4) return Operation(13, base);
        return Operation(9, base, exponent);
    }

    int ParsePrimary(std::size_t begin, std::size_t end) {
        switch (Kind()) {
        case TTokenKind::Number: {
            const double value = Token().Value;
            ++FPos;
            return Leaf(nullptr, value);
        }
        case TTokenKind::Pi:
            ++FPos;
            return Leaf(nullptr, std::numbers::pi);
        case TTokenKind::Open: {
            const std::size_t close = FMatch[FPos];
            const std::size_t innerBegin = Token().End;
            const std::size_t innerEnd = FTokens[close].Begin;
            ++FPos;
            const int inner = ParseTerm(innerBegin, innerEnd);
            if (FPos != close) Fail(innerBegin, innerEnd);
            ++FPos;
            return inner;
        }
        case TTokenKind::Name:
            return ParseName(begin, end);
        default:
            Fail(begin, end);
        }
    }

    int ParseName(std::size_t begin, std::size_t end) {
        const std::string& name = Token().Name;
        const auto f1 = FRegistries.Functions1->find(name);
        const auto f2 = FRegistries.Functions2->find(name);
        const bool isFunction = f1 != FRegistries.Functions1->end() || f2 != FRegistries.Functions2->end();
        if (Kind(1) == TTokenKind::Open && isFunction) return ParseCall();
        const auto variable = FRegistries.Variables->find(name);
        if (variable == FRegistries.Variables->end()) Fail(begin, end);
        ++FPos;
        return Leaf(variable->second, 0);
    }

    // NAME(a) or NAME(a,b).
    int ParseCall() {
        const std::string& name = Token().Name;
        const std::size_t callBegin = Token().Begin;
        ++FPos;
        const std::size_t close = FMatch[FPos];
        const std::size_t innerBegin = Token().End;
        const std::size_t innerEnd = FTokens[close].Begin;
        const std::size_t callEnd = FTokens[close].End;
        ++FPos;
        const int first = ParseTerm(innerBegin, innerEnd);
        if (Kind() == TTokenKind::Comma) {
            const TToken& comma = Token();
            const auto f2 = FRegistries.Functions2->find(name);
            if (f2 == FRegistries.Functions2->end()) Fail(callBegin, callEnd);
            ++FPos;
            ExpectOperand(comma, innerBegin, innerEnd);
            const int second = ParseTerm(innerBegin, innerEnd);
            if (FPos != close) Fail(innerBegin, innerEnd);
            ++FPos;
            const int node = Operation(15, first, second);
            FNodes[static_cast<std::size_t>(node)].Function2 = f2->second;
            return node;
        }
        if (FPos != close) Fail(innerBegin, innerEnd);
        const auto f1 = FRegistries.Functions1->find(name);
        if (f1 == FRegistries.Functions1->end()) Fail(callBegin, callEnd);
        ++FPos;
        const int node = Operation(14, first);
        FNodes[static_cast<std::size_t>(node)].Function1 = f1->second;
        return node;
    }

    // --- limits and operations ---

    void CheckTermsPerLevel(int root) const {
        // The tree is at most kMaxNestings operations deep.
        std::vector<int> level = {root};
        while (!level.empty()) {
            if (static_cast<int>(level.size()) > TCustomParser::kMaxTermsPerLevel) throw EExpressionTooComplex();
            std::vector<int> next;
            for (const int i : level) {
                const TNode& node = FNodes[static_cast<std::size_t>(i)];
                if (node.Left >= 0) next.push_back(node.Left);
                if (node.Right >= 0) next.push_back(node.Right);
            }
            level = std::move(next);
        }
    }

    // Where an operand comes from until the operations have their final place.
    struct TOperandSource {
        const double* Variable = nullptr;
        int Operation = -1; // index of the operation whose result it is
        bool Constant = false;
        double Value = 0;
    };

    TOperandSource SourceOf(int nodeIndex) const {
        const TNode& node = FNodes[static_cast<std::size_t>(nodeIndex)];
        TOperandSource source;
        if (node.Kind != 0) {
            source.Operation = FNodeOperation[static_cast<std::size_t>(nodeIndex)];
        } else if (node.Variable) {
            source.Variable = node.Variable;
        } else {
            source.Constant = true;
            source.Value = node.Constant;
        }
        return source;
    }

    // Appends the operations of the term after those of its operands.
    void EmitNode(int nodeIndex, std::vector<TParserOperation>& ops,
                  std::vector<std::pair<TOperandSource, TOperandSource>>& sources) {
        const TNode& node = FNodes[static_cast<std::size_t>(nodeIndex)];
        if (node.Kind == 0) return;
        EmitNode(node.Left, ops, sources);
        if (node.Right >= 0) EmitNode(node.Right, ops, sources);
        TParserOperation op;
        op.Kind = node.Kind;
        op.Routine = RoutineOfKind(node.Kind);
        op.Function1 = node.Function1;
        op.Function2 = node.Function2;
        if (!op.Routine) throw EParserInternalError();
        sources.emplace_back(SourceOf(node.Left), node.Right >= 0 ? SourceOf(node.Right) : TOperandSource{});
        FNodeOperation[static_cast<std::size_t>(nodeIndex)] = static_cast<int>(ops.size());
        ops.push_back(op);
    }

    std::vector<TParserOperation> Emit(int root) {
        FNodeOperation.assign(FNodes.size(), -1);
        std::vector<TParserOperation> ops;
        std::vector<std::pair<TOperandSource, TOperandSource>> sources;
        if (FNodes[static_cast<std::size_t>(root)].Kind == 0) {
            TParserOperation op;
            op.Kind = 1;
            op.Routine = RoutineOfKind(1);
            ops.push_back(op);
            sources.emplace_back(SourceOf(root), TOperandSource{});
        } else {
            EmitNode(root, ops, sources);
        }
        // The operations have their final place: operands now point at
        // variables, the node's own constant cells or earlier results.
        for (std::size_t i = 0; i < ops.size(); ++i) {
            TParserOperation& op = ops[i];
            op.Result = &op.Cell;
            const auto bind = [&ops, i](const TOperandSource& source, double& cell) -> const double* {
                if (source.Variable) return source.Variable;
                if (source.Constant) {
                    cell = source.Value;
                    return &cell;
                }
                if (source.Operation < 0 || static_cast<std::size_t>(source.Operation) >= i)
                    return nullptr;
                return &ops[static_cast<std::size_t>(source.Operation)].Cell;
            };
            op.Arg1 = bind(sources[i].first, op.Constant1);
            const bool binary = op.Kind != 1 && op.Kind != 2 && op.Kind != 11 && op.Kind != 12 && op.Kind != 13 &&
                                op.Kind != 14;
            op.Arg2 = binary ? bind(sources[i].second, op.Constant2) : nullptr;
            if (!op.Arg1 || (binary && !op.Arg2)) throw EParserInternalError();
        }
        return ops;
    }

    const std::string& FText;
    const TRegistries& FRegistries;
    std::vector<TToken> FTokens;
    std::vector<std::size_t> FMatch;
    std::vector<TNode> FNodes;
    std::vector<int> FNodeOperation;
    std::size_t FPos = 0;
    int FDepth = 0;
};

} // namespace

std::vector<TParserOperation> CompileOperations(const std::string& text, const TRegistries& registries) {
    return TCompiler(text, registries).Run();
}

} // namespace parser_detail
