/*
 * Scans Lua text once, left to right, and collects each string literal with the call it is an
 * argument of. Every step consumes at least one character: a comment, a string, a name, a space or
 * one punctuation mark. The last name seen and a stack of open brackets carry the context between
 * steps, and a literal takes its call and place from them at the moment it is read. Nothing is
 * parsed as Lua grammar, so unbalanced source still runs through to its end.
 */
#include "game/authoring/LuaLiterals.h"

#include <cctype>
#include <optional>

namespace Game::Authoring {
namespace {

// One open bracket: a call's argument list (with the called name) or a table or grouping.
struct Bracket {
    // Empty for a table, an index or a grouping, which marks literals directly inside as being
    // outside a call.
    std::string call;
    int argument = 1;
};

class Reader {
public:
    explicit Reader(std::string_view source) : _source(source) {}

    std::vector<LuaLiteral> Read() {
        while (_at < _source.size()) Step();
        return std::move(_literals);
    }

private:
    // Past the end this gives '\0', so the lookahead elsewhere needs no bounds checks of its own.
    char Peek(size_t ahead = 0) const { return _at + ahead < _source.size() ? _source[_at + ahead] : '\0'; }

    // Moves the cursor through here so that the line count stays right; it stops at the end of the
    // source however large the count.
    void Advance(size_t count = 1) {
        for (size_t i = 0; i < count && _at < _source.size(); ++i, ++_at)
            if (_source[_at] == '\n') ++_line;
    }

    // The level of a long bracket opening at the cursor ("[[" is 0, "[==[" is 2), if one does.
    std::optional<size_t> LongBracketLevel() const {
        if (Peek() != '[') return std::nullopt;
        size_t level = 0;
        while (Peek(1 + level) == '=') ++level;
        return Peek(1 + level) == '[' ? std::optional(level) : std::nullopt;
    }

    // For level 2 it skips the four characters of "[==[" and searches for "]==]". A newline
    // straight after the opening is not part of the value, as in Lua. Without a closing bracket
    // the rest of the source is the text.
    std::string ReadLong(size_t level) {
        Advance(level + 2);
        if (Peek() == '\n') Advance();
        const std::string close = "]" + std::string(level, '=') + "]";
        size_t end = _source.find(close, _at);
        if (end == std::string_view::npos) end = _source.size();
        std::string text(_source.substr(_at, end - _at));
        Advance(end - _at + close.size());
        return text;
    }

    std::string ReadQuoted() {
        const char quote = Peek();
        Advance();
        std::string text;
        // A bare newline ends an unclosed string, so one missing quote does not swallow the
        // following lines.
        while (_at < _source.size() && Peek() != quote && Peek() != '\n') {
            if (Peek() == '\\') {
                Advance();
                text += Escaped(Peek());
            } else {
                text += Peek();
            }
            Advance();
        }
        Advance();
        return text;
    }

    static char Escaped(char c) {
        switch (c) {
            case 'n':
                return '\n';
            case 't':
                return '\t';
            default:
                return c;
        }
    }

    // In AddChoice(1, "x") the bracket holds AddChoice and the comma has raised its argument to 2,
    // so "x" is recorded as argument 2. In f({"x"}) the innermost bracket is the table, so the
    // call is empty and the argument 0.
    void AddLiteral(std::string text, int line) {
        LuaLiteral literal{std::move(text), line, {}, 0};
        // A literal right after a name is a call's only argument: f"x".
        if (!_lastName.empty()) {
            literal.call = _lastName;
            literal.argument = 1;
        } else if (!_brackets.empty()) {
            literal.call = _brackets.back().call;
            literal.argument = literal.call.empty() ? 0 : _brackets.back().argument;
        }
        _literals.push_back(std::move(literal));
    }

    void Step() {
        const char c = Peek();
        if (c == '-' && Peek(1) == '-') {
            Advance(2);
            if (auto level = LongBracketLevel()) {
                ReadLong(*level);
            } else {
                while (_at < _source.size() && Peek() != '\n') Advance();
            }
            return;
        }
        // Taken before the literal is read, so a string spanning lines reports the line it opens
        // on.
        const int line = _line;
        if (c == '"' || c == '\'') {
            AddLiteral(ReadQuoted(), line);
            _lastName.clear();
            return;
        }
        if (auto level = LongBracketLevel()) {
            AddLiteral(ReadLong(*level), line);
            _lastName.clear();
            return;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::string name;
            while (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_') {
                name += Peek();
                Advance();
            }
            _lastName = name;
            return;
        }
        // White space leaves the last name alone, as comments do, so f "x" still counts as a call.
        if (std::isspace(static_cast<unsigned char>(c))) {
            Advance();
            return;
        }
        Punctuation(c);
        Advance();
    }

    void Punctuation(char c) {
        if (c == '(') {
            // After a name this opens its argument list; after anything else the name is empty and
            // the bracket is a grouping.
            _brackets.push_back({_lastName, 1});
        } else if (c == '{' || c == '[') {
            _brackets.push_back({});
        } else if ((c == ')' || c == '}' || c == ']') && !_brackets.empty()) {
            _brackets.pop_back();
        } else if (c == ',' && !_brackets.empty()) {
            ++_brackets.back().argument;
        }
        // "a.b" and "a:b" keep the name that follows; anything else ends a call's name.
        _lastName.clear();
    }

    std::string_view _source;
    size_t _at = 0;
    int _line = 1;
    std::string _lastName;
    std::vector<Bracket> _brackets;
    std::vector<LuaLiteral> _literals;
};

}  // namespace

std::vector<LuaLiteral> ReadLuaLiterals(std::string_view source) { return Reader(source).Read(); }

}  // namespace Game::Authoring
