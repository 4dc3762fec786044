/*
 * Holds the engine's Lua environment to the behaviour of the stock string library. Describe wraps
 * an expression in a chunk that returns one string; the same chunk then runs in an Environment
 * and, through RunStock, in a plain Lua state, and the two strings must be equal. No expected
 * result is written down, so the stock library linked into the test decides what is right. The
 * second test runs patterns that backtrack heavily and expects the environment's call budget to
 * end them with an Error.
 */
#include "engine/lua/Environment.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;
using Engine::Lua::Environment;
using Engine::Lua::EnvironmentSettings;
using Engine::Lua::Error;

// Runs `expression` and describes its results (or its error) as one string, so that a script's
// results can be compared with the stock library's.
std::string Describe(const std::string& expression) {
    // The inner pcall turns an error into the results false and message, so show formats both
    // outcomes alike. Counting with select('#', ...) keeps nil results, which the length of a
    // table could miss. For string.gsub('hello', 'l', 'L', 1) the chunk returns
    // "true,string:heLlo,number:1".
    return R"(
local function collect(iterator)
  local all = {}
  for a, b, c in iterator do all[#all + 1] = tostring(a) .. '|' .. tostring(b) .. '|' .. tostring(c) end
  return table.concat(all, ' ')
end
local function show(ok, ...)
  local out = {tostring(ok)}
  for i = 1, select('#', ...) do local v = select(i, ...) out[#out + 1] = type(v) .. ':' .. tostring(v) end
  return table.concat(out, ',')
end
return show(pcall(function() return )" + expression + R"( end)))";
}

std::string RunStock(const std::string& code) {
    // The deleter closes the state on either return. Both returns build a std::string from Lua's
    // memory first, so the result does not point into the closed state.
    std::unique_ptr<lua_State, decltype(&lua_close)> L(luaL_newstate(), &lua_close);
    luaL_openlibs(L.get());
    // The "=" makes Lua use the rest as the chunk name unchanged, so positions in messages read
    // "Stage:" as they do in the environment. Errors raised by the expression are caught inside
    // the chunk; this branch is for a chunk that does not compile or fails outside that pcall, and
    // either failure leaves its message on top of the stack.
    if (luaL_loadbuffer(L.get(), code.data(), code.size(), "=Stage") != LUA_OK || lua_pcall(L.get(), 0, 1, 0) != LUA_OK)
        return std::string("error: ") + lua_tostring(L.get(), -1);
    return lua_tostring(L.get(), -1);
}

// Each expression's results (or error) must be the stock library's.
TEST(LuaStringPatterns, ResultsAreTheStockLibrarys) {
    // Backslashes are doubled so that the escape is Lua's: '\\0' reaches the chunk as \0 and the C
    // string does not end there. An expression must not return a function or table, since tostring
    // would print an address that differs between the two runs; collect therefore turns a gmatch
    // iterator into text. A negative start counts from the end: in 'hello' -2 is position 4, so
    // finding 'l' from there gives 4 and 4.
    const char* cases[] = {
        // find: plain, special characters, positions, anchors, captures
        "string.find('hello world', 'o w')", "string.find('hello', 'l', -2)", "string.find('hello', 'l', 10)",
        "string.find('hello', '', 6)", "string.find('hello', '', 7)", "string.find('a.b', '.', 1, true)",
        "string.find('a+b', '+', 1, true)", "string.find('x\\0y', '\\0')", "string.find('hello', 'l+')",
        "string.find('hello', '^h(.)(l+)')", "string.find('hello', '^e')", "string.find('hello', '()ll()')",
        "string.find('', '')", "string.find('abc', 'b', -100)", "('key = value'):find('(%w+)%s*=%s*(%w+)')",
        // match: classes, sets, ranges, negation, frontier, balance, back-references, lazy and optional
        "string.match('  trim me  ', '^%s*(.-)%s*$')", "string.match('2024-05-06', '(%d+)-(%d+)-(%d+)')",
        "string.match('Hello World', '%u%l+$')", "string.match('a1_b2', '[%a_]+')", "string.match('xyz', '[^x]+')",
        "string.match('abc]d', '[]a-c]+')", "string.match('a-b', '[a%-]+')", "string.match('THE (quick) fox', '%f[%a]%a+')",
        "string.match('f(a(b)c)d', '%b()')", "string.match('say \"hi\" \"there\"', '([\"\\'])(.-)%1')",
        "string.match('color colour', 'colou?r', 2)", "string.match('aaa', 'a-$')", "string.match('aaab', 'a-b')",
        "string.match('hello', '.-(l*)(o)')", "string.match('abc', '()')", "string.match('abc', '$')",
        "string.match('a$b', 'a$b')", "string.match('\\200\\255', '[\\128-\\255]+')", "string.match('%', '%%')",
        "string.match('x', '%x')", "string.match('\\n\\t', '%c+')", "string.match('a.b', '%p')", "string.match('a', '%A')",
        // gmatch: empty matches, anchors are literal, captures
        "collect(string.gmatch('one two  three', '%a+'))", "collect(string.gmatch('abc', ''))",
        "collect(string.gmatch('k=v, a=b', '(%w+)=(%w+)'))", "collect(string.gmatch('^a^a', '^a'))",
        "collect(string.gmatch('abc', '()(.)'))", "collect(string.gmatch('a,b,,c', '([^,]*)'))",
        // gsub: string, table and function replacements, counts, %0 and %%, anchors, empty matches
        "string.gsub('hello world', 'o', '0')", "string.gsub('hello world', '(%w+)', '<%1>')",
        "string.gsub('abc', '', '-')", "string.gsub('hello', 'l', 'L', 1)", "string.gsub('hello', '^h', 'H')",
        "string.gsub('abc', '%w', '%0%0')", "string.gsub('50', '%d+', '%% of %0')",
        "string.gsub('$name is $age', '%$(%w+)', {name = 'Ann', age = 7})", "string.gsub('a b', '%w', {a = false})",
        "string.gsub('a b c', '%w', function(c) if c ~= 'b' then return c:upper() end end)",
        "string.gsub('abc', '()', '%1')", "string.gsub('hello', 'l*', 'x')", "string.gsub('abc', '.', {a = 1})",
        "string.gsub('abc', 'b', 5)", "string.gsub('abc', '.', 'x', -1)", "string.gsub('a,b', ',', '%%')",
        // errors the stock library raises
        "string.find('a', '%')", "string.find('a', '[a')", "string.find('a', '(a')", "string.match('a', '(a')",
        "string.find('a', 'a)')", "string.find('a', '%b')", "string.find('a', '%fa')", "string.find('aa', '(a)%2')",
        "string.find('a', '%1')", "string.find('a', string.rep('()', 33))", "string.gsub('a', 'a', '%2')",
        "string.gsub('a', 'a', '%x')", "string.gsub('a', 'a', function() return {} end)", "string.gsub('a', 'a', true)",
        "string.match('a', string.rep('(', 300))", "string.find(string.rep('a', 300), string.rep('a?', 300))",
        "string.find({}, 'a')", "string.gmatch('a')",
        // long patterns and subjects still work
        "string.find(string.rep('ab', 100000) .. 'c', 'c')", "#string.match(string.rep('a', 100000), string.rep('a', 5000))",
        "string.find(string.rep('x', 50000) .. 'y', '.-y')",
    };
    // One environment runs the whole list, errors included, while RunStock opens a new state for
    // each case, so a case should not leave globals behind.
    Environment env;
    for (const char* expression : cases) {
        // Both sides get the identical text, so line numbers inside error messages agree too.
        const std::string code = Describe(expression);
        EXPECT_EQ(env.Run(code, "Stage")[0].As<std::string>(), RunStock(code)) << expression;
    }
}

// The stock matcher backtracks in C, where the time limit could not stop it.
TEST(LuaStringPatterns, BacktrackingIsStoppedAtTheTimeLimit) {
    // The subject is thirty a's and p is thirty 'a*' followed by a 'b' that never comes, so a
    // backtracking matcher tries every way to share the a's among the items, about 10^17 from the
    // first position alone. The last call starts such a match inside a gsub replacement function,
    // so the limit must also hold for a nested match.
    const char* calls[] = {
        "string.find(s, p)", "string.match(s, p)", "for _ in string.gmatch(s, p) do end", "string.gsub(s, p, '')",
        "string.find(s, string.rep('.-', 25) .. 'b')",
        "string.gsub(s, 'a', function() return string.find(s, p) end)",
    };
    for (const char* call : calls) {
        // Each call gets an environment of its own, so nothing a stopped run leaves behind reaches
        // the next one.
        Environment env{EnvironmentSettings{.callBudget = 50ms}};
        const std::string code = std::string("local s = string.rep('a', 30)\nlocal p = string.rep('a*', 30) .. 'b'\n") + call;
        try {
            env.Run(code, "Stage");
            ADD_FAILURE() << call << " returned";
        } catch (const Error& error) {
            EXPECT_NE(error.Message().find("Stage:3: stopped: ran longer than 50 ms without returning"), std::string::npos)
                << call << ": " << error.Message();
        }
    }
}

}  // namespace
