// Expressions, compiled by recursive descent straight into instructions.
// Every operand ends up in a temporary; an operation writes into its left
// operand's register.

#include "script/CompilerImpl.h"

#include <charconv>
#include <limits>

namespace {

// -1 marks a non-hex character, which HexToInt turns into 0.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Hexadecimal digits as a signed 32-bit value; invalid digits, no digits or
// more than 32 bits give 0.
std::int32_t HexToInt(const std::string& digits) {
    std::uint32_t value = 0;
    if (digits.empty()) return 0;
    for (const char c : digits) {
        const int digit = HexValue(c);
        // A set top nibble means one more digit would overflow: FFFFFFFF passes (0x0FFFFFFF after
        // seven digits) and gives -1, while nine digits such as 100000000 give 0.
        if (digit < 0 || (value >> 28) != 0) return 0;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

// At most one relational operator is read, so a = b = c compiles a = b and leaves = c to the
// caller. Relations bind loosest: a < b + 1 compares a with b + 1.
std::int32_t THalCompiler::TImpl::Expression() {
    TDepthGuard depth(*this, ExpressionDepth, "Expression too complex");
    const std::int32_t left = SimpleExpression();
    const int kind = Peek().Kind;
    std::int32_t op = -1;
    if (kind == '=') {
        Next();
        op = opEQ;
    } else if (kind == '<') {
        Next();
        op = opLT;
        if (PeekIs('>')) {
            Next();
            op = opNE;
        } else if (PeekIs('=')) {
            Next();
            op = opLE;
        }
    } else if (kind == '>') {
        Next();
        op = opGT;
        if (PeekIs('=')) {
            Next();
            op = opGE;
        }
    }
    if (op >= 0) {
        TTempMark temps(*this);
        const std::int32_t right = SimpleExpression();
        Emit(op, left, right);
    }
    return left;
}

// Left-associative: a - b - c subtracts b from a's temporary, then c.
std::int32_t THalCompiler::TImpl::SimpleExpression() {
    const std::int32_t left = Term();
    for (;;) {
        std::int32_t op = -1;
        switch (Peek().Kind) {
        case '+':
            op = opADD;
            break;
        case '-':
            op = opSUB;
            break;
        case kwOr:
            op = opOR;
            break;
        case kwXor:
            op = opXOR;
            break;
        default:
            return left;
        }
        Next();
        TTempMark temps(*this);
        const std::int32_t right = Term();
        Emit(op, left, right);
    }
}

// and binds like *, so x = 1 and y = 2 compares x with 1 and y; parentheses are needed.
std::int32_t THalCompiler::TImpl::Term() {
    const std::int32_t left = Factor();
    for (;;) {
        std::int32_t op = -1;
        switch (Peek().Kind) {
        case '*':
            op = opMUL;
            break;
        case '/':
            op = opDIVR;
            break;
        case kwDiv:
            op = opIDIV;
            break;
        case kwMod:
            op = opMOD;
            break;
        case kwAnd:
            op = opAND;
            break;
        case kwShl:
            op = opSHL;
            break;
        case kwShr:
            op = opSHR;
            break;
        default:
            return left;
        }
        Next();
        TTempMark temps(*this);
        const std::int32_t right = Factor();
        Emit(op, left, right);
    }
}

std::int32_t THalCompiler::TImpl::Factor() {
    const TToken token = Next();
    switch (token.Kind) {
    case '(': {
        const std::int32_t r = Expression();
        const int close = Next().Kind;
        // A parenthesis may close with ] as well as ).
        if (close != ')' && close != ']') Fail(") expected");
        return r;
    }
    case '+': {
        // Unary signs recurse through Factor and bypass Expression's guard, so a long run such as
        // - - - x is bounded here too.
        TDepthGuard depth(*this, ExpressionDepth, "Expression too complex");
        return Factor();
    }
    case '-':
    case kwNot: {
        TDepthGuard depth(*this, ExpressionDepth, "Expression too complex");
        const std::int32_t r = Factor();
        // The sign or not is applied in place to the operand's temporary.
        Emit(token.Kind == '-' ? opNEG : opNOT, r);
        return r;
    }
    case '[':
        return ArrayConstructor(true);
    case tkString:
    case '#':
        return StringFactor(token);
    case '$': {
        // The digits after $ arrive as a number token and are taken as hex: $10 gives 16.
        const TToken digits = Next();
        if (digits.Kind != tkNumber) Fail("Hex constant declaration error");
        return LoadConstant(TScriptValue::FromInt(HexToInt(digits.Text)));
    }
    case tkHexConst:
        return LoadConstant(TScriptValue::FromInt(HexToInt(token.Text)));
    case tkNumber:
        return NumberFactor(token);
    case kwTrue:
    case kwFalse:
        return LoadConstant(TScriptValue::FromBool(token.Kind == kwTrue));
    case kwNil:
        return LoadConstant(TScriptValue::FromInt(0));
    case tkNamedConst:
        return LoadConstant(Runtime.Const(static_cast<std::size_t>(token.ConstIndex)));
    case tkIdentifier:
        return IdentifierFactor(token);
    default:
        Fail("Unknown identifier: " + token.ValueText());
    }
}

// Adjacent strings and #codes join into one constant: 'ab'#13#10 is four characters. A code keeps
// only its low byte, so #321 gives 65.
std::int32_t THalCompiler::TImpl::StringFactor(const TToken& first) {
    std::string text;
    TToken token = first;
    for (;;) {
        if (token.Kind == tkString) {
            text += token.Text;
        } else {
            const TToken code = Next();
            if (code.Kind != tkNumber) Fail("String constant declaration error");
            unsigned value = 0;
            // Masking with 0xFFFF after each digit keeps a long code from overflowing.
            for (const char c : code.Text)
                value = (value * 10 + static_cast<unsigned>(c - '0')) & 0xFFFFu;
            text.push_back(static_cast<char>(value & 0xFFu));
        }
        const int next = Peek().Kind;
        if (next != tkString && next != '#') break;
        token = Next();
    }
    // The limit applies to the joined text, not to each piece.
    if (text.size() > static_cast<std::size_t>(kMaxStringConstant)) Fail("String constant too long");
    return LoadConstant(TScriptValue::FromString(text));
}

// A number followed by . and digits is a real, parsed from the joined text: 3 . 14 gives 3.14.
std::int32_t THalCompiler::TImpl::NumberFactor(const TToken& first) {
    if (PeekIs('.')) {
        Next();
        const TToken fraction = Next();
        if (fraction.Kind != tkNumber) Fail("Real constant declaration error");
        const std::string text = first.Text + "." + fraction.Text;
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return LoadConstant(TScriptValue::FromReal(value));
    }
    // int64 holds the value one digit past the 32-bit limit without overflow: 2147483648 exceeds
    // the limit and becomes the real 2147483648.0, so -2147483648 is a negated real.
    std::int64_t value = 0;
    for (const char c : first.Text) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) {
            // Too large for an integer: a real constant.
            double real = 0;
            std::from_chars(first.Text.data(), first.Text.data() + first.Text.size(), real);
            return LoadConstant(TScriptValue::FromReal(real));
        }
    }
    return LoadConstant(TScriptValue::FromInt(static_cast<std::int32_t>(value)));
}

// Lookup order: with call syntax, a script routine and then a native; otherwise a host object,
// whose id becomes a constant, then a dynamic variable of the host, then declared data, and last a
// native called without arguments.
std::int32_t THalCompiler::TImpl::IdentifierFactor(const TToken& first) {
    const TMemberName name = ReadName(first);
    if (PeekIs('(') || PeekIs('[')) {
        if (const TIdentEntry* routine = ResolveRoutine(name.Name)) return ScriptCall(*routine, true);
        const auto index = FindNativeInClasses(name.Name);
        if (!index) Fail("Unknown identifier: " + name.Name);
        return NativeCall(*index, name, false);
    }
    if (const THostObject* object = HostObject(name.Name))
        return LoadConstant(TScriptValue::FromInt(object->Object));
    // A dynamic variable is read through opDYNGET and opCARRIER into a fresh temporary.
    if (const auto dyna = Runtime.FindDynaVar(name.Name, Host)) {
        const std::int32_t t = NewTemp();
        Emit(opDYNGET, dyna->second, static_cast<std::int32_t>(dyna->first));
        Emit(opCARRIER, t);
        return t;
    }
    if (const TIdentEntry* entry = Resolve(name.Name)) {
        if (entry->second.Routine != 0) Fail("Invalid procedure usage");
        // Copied into a temporary because operations write into their left operand: x + 1 must not
        // change x.
        const std::int32_t t = NewTemp();
        Emit(opMOV, t, entry->second.Number);
        return t;
    }
    const auto index = FindNativeInClasses(name.Name);
    if (!index) Fail("Unknown identifier: " + name.Name);
    return NativeCall(*index, name, false);
}

// Elements are compiled first and the array is built after them: slot 0 holds the count and slots
// 1 to count hold the elements, so [7, 8] fills 2, 7, 8.
std::int32_t THalCompiler::TImpl::ArrayConstructor(bool bracketed) {
    // `[` is consumed by the caller when bracketed.
    const std::int32_t array = NewTemp();
    std::vector<std::int32_t> elements;
    const int first = Peek().Kind;
    if (first != ']' && first != ')') {
        for (;;) {
            elements.push_back(Expression());
            if (!PeekIs(',')) break;
            Next();
        }
    }
    // Without brackets, as for a native's only array argument, the closing parenthesis is left for
    // NativeCall.
    if (bracketed) {
        const TToken close = Next();
        if (close.Kind != ']' && close.Kind != ')') Fail("] expected but " + close.ValueText() + " found");
    }
    const auto count = static_cast<std::int32_t>(elements.size());
    Emit(opARRNEW, array, count);
    {
        TTempMark temps(*this);
        const std::int32_t t = LoadConstant(TScriptValue::FromInt(count));
        Emit(opARRPUT, 0, t);
        Emit(opADD, array);
    }
    for (std::int32_t i = 0; i < count; ++i) {
        Emit(opARRPUT, i + 1, elements[static_cast<std::size_t>(i)]);
        Emit(opADD, array);
    }
    KeepUpTo(array);
    return array;
}

// A bound member call gets a SELFC or SELFR instruction carrying Bound before its CALLN; an
// unbound name gets none.
void THalCompiler::TImpl::EmitBinding(const TMemberName& name) {
    if (name.Binding == TMemberName::bnConst)
        Emit(opSELFC, name.Bound);
    else if (name.Binding == TMemberName::bnRegister)
        Emit(opSELFR, name.Bound);
}

// Arguments are packed three to an instruction after CALLN, the first in the opcode field, with
// missing places 0: four arguments give (a0, a1, a2) and (a3, 0, 0).
void THalCompiler::TImpl::EmitNativeCall(std::int32_t result, std::size_t index,
                                         const std::vector<std::int32_t>& args) {
    Emit(opCALLN, result, static_cast<std::int32_t>(index));
    for (std::size_t i = 0; i < args.size(); i += 3) {
        const std::int32_t op = args[i];
        const std::int32_t a = i + 1 < args.size() ? args[i + 1] : 0;
        const std::int32_t b = i + 2 < args.size() ? args[i + 2] : 0;
        Emit(op, a, b);
    }
}

// A var argument must be a declared data name; its own register is returned, not a copy, so writes
// reach the variable.
std::int32_t THalCompiler::TImpl::VariableArgument() {
    const TToken name = Next();
    if (name.Kind != tkIdentifier) Fail("Variable name expected");
    const TIdentEntry* variable = ResolveData(name.Text);
    if (!variable) Fail("Variable <" + name.Text + "> not defined");
    return variable->second.Number;
}

// As a statement the native must be of procedure kind (at most ekProcedure); as a value it must be
// a function. Parameter kinds drive the parse; pkAssigned reads ) := value, as in X(1) := 2, and
// closes the list itself, so the final ) check is skipped.
std::int32_t THalCompiler::TImpl::NativeCall(std::size_t index, const TMemberName& name, bool statement) {
    const TFunListItem& entry = Runtime.Native(index);
    if (statement ? entry.Kind > ekProcedure : entry.Kind != ekFunction)
        Fail(statement ? "Invalid function usage" : "Invalid procedure usage");
    const std::vector<std::uint8_t> kinds = entry.ParamKinds;
    const std::size_t n = kinds.size();
    const std::int32_t saved = TempNext;
    std::vector<std::int32_t> args;
    if (n > 0) {
        const int open = Next().Kind;
        if (open != '(' && open != '[') Fail("( expected");
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t kind = kinds[i];
        // No comma comes before pkAssigned, since its value follows the closing ) and :=.
        if (i > 0 && kind != pkAssigned && Next().Kind != ',') Fail("Comma expected");
        switch (kind) {
        case pkValue:
            args.push_back(Expression());
            break;
        case pkByRef:
            args.push_back(VariableArgument());
            break;
        case pkArray:
            // A native whose only parameter is an array accepts its elements without brackets:
            // F(1, 2) as well as F([1, 2]).
            if (n == 1 && !PeekIs('[')) {
                args.push_back(ArrayConstructor(false));
            } else {
                const TToken open = Next();
                if (open.Kind != '[') Fail("[ expected but " + open.ValueText() + " found");
                args.push_back(ArrayConstructor(true));
            }
            break;
        case pkAssigned: {
            const int close = Next().Kind;
            if (close != ')' && close != ']') Fail(") expected");
            if (Next().Kind != ':') Fail("Colon expected");
            if (Next().Kind != '=') Fail("= expected");
            args.push_back(Expression());
            break;
        }
        default:
            Fail("Unsupported parameter type");
        }
    }
    if (n > 0 && kinds.back() != pkAssigned) {
        const int close = Next().Kind;
        if (close != ')' && close != ']') Fail(") expected");
    }
    // Argument temporaries are released before the result is taken, so the result may reuse the
    // first argument's register.
    TempNext = saved;
    const std::int32_t result = NewTemp();
    EmitBinding(name);
    EmitNativeCall(result, index, args);
    return result;
}

// Parameters are registers set by MOV before CALL; var parameters are copied in before the call
// and copied back out after it.
std::int32_t THalCompiler::TImpl::ScriptCall(const TIdentEntry& routine, bool wantValue) {
    const std::string& key = routine.first;
    const TIdentListItem& item = routine.second;
    const auto n = static_cast<std::size_t>(item.ParamCount);
    std::vector<std::pair<std::int32_t, std::int32_t>> copyBack; // variable, parameter
    // Every argument is evaluated before the first parameter is set: an
    // argument may call the same routine (F(1, F(2, 3))), which sets the
    // parameters for its own call.
    std::vector<std::pair<std::int32_t, std::int32_t>> moves; // parameter, value
    const std::int32_t saved = TempNext;
    if (n > 0) {
        const int open = Next().Kind;
        if (open != '(' && open != '[') Fail("( expected");
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && Next().Kind != ',') Fail("Comma expected");
        const auto param =
            i < item.ParamNames.size() ? Identifiers.find(key + "." + item.ParamNames[i]) : Identifiers.end();
        if (param == Identifiers.end()) Fail("Procedure " + key + " not found");
        const std::int32_t target = param->second.Number;
        if (item.ByRef[i]) {
            const std::int32_t variable = VariableArgument();
            moves.emplace_back(target, variable);
            copyBack.emplace_back(variable, target);
        } else {
            moves.emplace_back(target, Expression());
        }
    }
    if (n > 0) {
        const int close = Next().Kind;
        if (close != ')' && close != ']') Fail(") expected");
    }
    for (const auto& [parameter, value] : moves)
        Emit(opMOV, parameter, value);
    // Argument temporaries are dead once moved, so they are released before the live count is
    // taken.
    TempNext = saved;
    Labels[static_cast<std::size_t>(item.Number)].Used = true;
    // The call site records its code index, frame, callee label and the count of the caller's
    // temporaries still in use; AllocateTemporaries uses that count to save them around recursive
    // calls.
    CallSites.push_back(TCallSite{Code.size(), Frame, item.Number, TempNext});
    Emit(opCALL, item.Number);
    std::int32_t value = -1;
    // The result is copied into a fresh temporary before the var copy-back; a statement call
    // returns -1.
    if (wantValue) {
        const auto result = Identifiers.find(key + ".RESULT");
        if (result == Identifiers.end()) Fail("Variable Result not found for " + key);
        value = NewTemp();
        Emit(opMOV, value, result->second.Number);
    }
    for (const auto& [variable, parameter] : copyBack)
        Emit(opMOV, variable, parameter);
    return value;
}
