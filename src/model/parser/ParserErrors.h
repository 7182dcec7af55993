#pragma once
// The errors the expression parser reports while it compiles an expression.
// Their messages are the texts the user sees.

#include <stdexcept>
#include <string>

class EMathParserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EExpressionHasBlanks : public EMathParserError {
public:
    EExpressionHasBlanks() : EMathParserError("Expression has blanks") {}
};

class EMissMatchingBracket : public EMathParserError {
public:
    EMissMatchingBracket() : EMathParserError("Missing brackets in expression") {}
};

class ESyntaxError : public EMathParserError {
public:
    // The term that does not parse.
    explicit ESyntaxError(const std::string& term) : EMathParserError("Error parsing expression:\r" + term) {}
    // A term whose two halves do not go together.
    ESyntaxError(const std::string& first, const std::string& second)
        : EMathParserError("Error parsing expression:\r" + first + "\r" + second) {}
};

class ETooManyNestings : public EMathParserError {
public:
    ETooManyNestings() : EMathParserError("Expression contains too many nestings") {}
};

class EExpressionTooComplex : public EMathParserError {
public:
    EExpressionTooComplex() : EMathParserError("Expression is too complex") {}
};

class EParserInternalError : public EMathParserError {
public:
    EParserInternalError() : EMathParserError("TParser internal error") {}
};
