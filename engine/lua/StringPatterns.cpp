/*
 * Implements find, match, gmatch and gsub for Lua strings on top of the pattern matcher. Each call
 * fills a MatchState through Prepare, which also lets the watchdog interrupt a long match, and
 * then tries MatchAt at successive positions inside Guard. Results are pushed after Guard has
 * returned, because pushing can raise and must not jump over C++ frames. PushCaptures reads the
 * captures that the last successful match left in the MatchState, so it has to run before the next
 * attempt.
 */
#include "engine/lua/StringPatterns.h"

#include "engine/lua/PatternMatcher.h"
#include "engine/lua/State.h"

namespace Engine::Lua::detail {
namespace {

// The functions below keep only trivially destructible objects alive across Lua calls that raise;
// the matcher itself runs inside Guard.

bool Interrupted(const void* watchdog) { return static_cast<const Watchdog*>(watchdog)->Fired(); }

// The MatchState keeps raw pointers into the subject and the pattern, so the caller must keep both
// strings reachable for Lua while it is used. For an anchored pattern, `p` already points past the
// '^'.
void Prepare(lua_State* L, MatchState& ms, const char* s, size_t ls, const char* p, size_t lp) {
    const Watchdog& watchdog = *DataOf(L).watchdog;
    ms.interrupted = &Interrupted;
    ms.context = &watchdog;
    ms.stopMessage = watchdog.StopMessage();
    BeginMatch(ms, s, ls, p, lp);
}

// A string position as the stock library reads it: negative counts from the end.
lua_Integer RelativePosition(lua_Integer position, size_t length) {
    if (position >= 0) return position;
    // The magnitude is computed unsigned, so the smallest lua_Integer does not overflow. With
    // length 5, -2 gives 4, -5 gives 1 and -6 gives 0, which FindOrMatch raises to 1.
    if (0u - static_cast<size_t>(position) > length) return 0;
    return static_cast<lua_Integer>(length) + position + 1;
}

void PushCapture(lua_State* L, const MatchState& ms, int i, const char* s, const char* e) {
    // Without captures, index 0 stands for the whole match, so %1 works in a replacement for a
    // pattern that has none. A higher index is an error.
    if (i >= ms.level) {
        if (i != 0) luaL_error(L, "invalid capture index %%%d", i + 1);
        lua_pushlstring(L, s, static_cast<size_t>(e - s));
        return;
    }
    const Capture& capture = ms.captures[i];
    if (capture.length == kCaptureOpen) luaL_error(L, "unfinished capture");
    // A position capture yields a 1-based number: at the very start of the subject it is 1.
    if (capture.length == kCapturePosition) lua_pushinteger(L, capture.init - ms.subject + 1);
    else lua_pushlstring(L, capture.init, static_cast<size_t>(capture.length));
}

// Pushes the captures, or the whole match [s, e) when the pattern has none and `s` is given.
int PushCaptures(lua_State* L, const MatchState& ms, const char* s, const char* e) {
    const int count = ms.level == 0 && s ? 1 : ms.level;
    luaL_checkstack(L, count, "too many captures");
    for (int i = 0; i < count; ++i) PushCapture(L, ms, i, s, e);
    return count;
}

// The first match at or after `from` (only at `from` when `anchored`); its start in `start`.
const char* Search(MatchState& ms, const char* from, const char* p, bool anchored, const char*& start) {
    do {
        if (const char* end = MatchAt(ms, from, p)) {
            start = from;
            return end;
        }
    } while (from++ < ms.subjectEnd && !anchored);
    return nullptr;
}

int FindOrMatch(lua_State* L, bool find) {
    size_t ls = 0;
    size_t lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    lua_Integer init = RelativePosition(luaL_optinteger(L, 3, 1), ls);
    if (init < 1) init = 1;
    // One past the end is still a valid start: in "abc", 4 can match the empty string, while 5
    // gives nil.
    if (init > static_cast<lua_Integer>(ls) + 1) {
        lua_pushnil(L);
        return 1;
    }
    const char* from = s + init - 1;
    if (find && (lua_toboolean(L, 4) || IsPlain(p, lp))) {
        // The length left from `init` on: 5 bytes with init 3 leave 5 - 3 + 1 = 3.
        if (const char* at = FindPlain(from, ls - static_cast<size_t>(init) + 1, p, lp)) {
            lua_pushinteger(L, at - s + 1);
            lua_pushinteger(L, at - s + static_cast<lua_Integer>(lp));
            return 2;
        }
        lua_pushnil(L);
        return 1;
    }
    const bool anchored = lp > 0 && *p == '^';
    if (anchored) {
        ++p;
        --lp;
    }
    MatchState ms;
    Prepare(L, ms, s, ls, p, lp);
    const char* start = nullptr;
    const char* end = nullptr;
    // The lambda pushes nothing and hands its result out through the captured locals. lua_error is
    // called after Guard has returned, when no exception is in flight.
    if (Guard(L, [&] {
            end = Search(ms, from, p, anchored, start);
            return 0;
        }) < 0)
        return lua_error(L);
    if (!end) {
        lua_pushnil(L);
        return 1;
    }
    if (!find) return PushCaptures(L, ms, start, end);
    lua_pushinteger(L, start - s + 1);
    // `end` is exclusive and zero-based, which equals the inclusive 1-based last position. The
    // null pointers below keep PushCaptures from adding the whole match, and the 2 counts the
    // positions.
    lua_pushinteger(L, end - s);
    return PushCaptures(L, ms, nullptr, nullptr) + 2;
}

int Find(lua_State* L) { return FindOrMatch(L, true); }
int MatchFunction(lua_State* L) { return FindOrMatch(L, false); }

// Lives in a Lua userdata that is freed without running a destructor, so its members must stay
// trivially destructible.
struct GMatchState {
    const char* next;
    const char* pattern;
    const char* lastEnd;  // a match may not end where the previous one ended
    MatchState ms;
};

// The iterator gmatch returns. Upvalues: the subject, the pattern and the GMatchState.
int GMatchNext(lua_State* L) {
    auto& gm = *static_cast<GMatchState*>(lua_touserdata(L, lua_upvalueindex(3)));
    const char* start = nullptr;
    const char* end = nullptr;
    if (Guard(L, [&] {
            for (const char* from = gm.next; from <= gm.ms.subjectEnd; ++from) {
                const char* e = MatchAt(gm.ms, from, gm.pattern);
                // For "ab" and "%a*" the first match ends at offset 2. The empty match then found
                // at 2 ends there too and is passed over, which ends the iteration.
                if (e && e != gm.lastEnd) {
                    start = from;
                    end = e;
                    return 0;
                }
            }
            return 0;
        }) < 0)
        return lua_error(L);
    // Returning no values gives the generic for loop a nil, which stops it.
    if (!end) return 0;
    gm.next = gm.lastEnd = end;
    return PushCaptures(L, gm.ms, start, end);
}

int GMatch(lua_State* L) {
    size_t ls = 0;
    size_t lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    // Extra arguments go, so the subject, the pattern and the userdata are exactly the three
    // values the closure takes, in the order GMatchNext expects.
    lua_settop(L, 2);  // the closure keeps both strings alive
    auto* gm = static_cast<GMatchState*>(lua_newuserdata(L, sizeof(GMatchState)));
    Prepare(L, gm->ms, s, ls, p, lp);
    gm->next = s;
    gm->pattern = p;
    gm->lastEnd = nullptr;
    lua_pushcclosure(L, &GMatchNext, 3);
    return 1;
}

// Adds the replacement string (argument 3) for the match [s, e), with its %0-%9 and %%.
void AddReplacementString(lua_State* L, const MatchState& ms, luaL_Buffer& buffer, const char* s, const char* e) {
    size_t length = 0;
    const char* replacement = lua_tolstring(L, 3, &length);
    for (size_t i = 0; i < length; ++i) {
        const char c = replacement[i];
        if (c != '%') {
            luaL_addchar(&buffer, c);
            continue;
        }
        // A '%' at the end of the replacement yields '\0' here and ends in the error below.
        const char escaped = ++i < length ? replacement[i] : '\0';
        if (escaped == '0') {
            luaL_addlstring(&buffer, s, static_cast<size_t>(e - s));
        } else if (escaped >= '1' && escaped <= '9') {
            PushCapture(L, ms, escaped - '1', s, e);
            // A position capture is an integer, so it is converted to a string; the original is
            // removed, leaving one value for luaL_addvalue to take.
            luaL_tolstring(L, -1, nullptr);
            lua_remove(L, -2);
            luaL_addvalue(&buffer);
        } else {
            if (escaped != '%') luaL_error(L, "invalid use of '%c' in replacement string", '%');
            luaL_addchar(&buffer, escaped);
        }
    }
}

void AddReplacement(lua_State* L, const MatchState& ms, luaL_Buffer& buffer, const char* s, const char* e, int type) {
    if (type == LUA_TFUNCTION) {
        lua_pushvalue(L, 3);
        // The function receives the captures, or the whole match if there are none. Like the table
        // lookup below, the call leaves one value on top and may raise.
        lua_call(L, PushCaptures(L, ms, s, e), 1);
    } else if (type == LUA_TTABLE) {
        PushCapture(L, ms, 0, s, e);
        lua_gettable(L, 3);
    } else {
        AddReplacementString(L, ms, buffer, s, e);
        return;
    }
    // nil or false keeps the matched text unchanged. A number passes the string test below and is
    // added as text, while true raises.
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, s, static_cast<size_t>(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(&buffer);
}

int GSub(lua_State* L) {
    size_t ls = 0;
    size_t lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    const int type = lua_type(L, 3);
    // The default is the highest possible number of matches, one at each position and one at the
    // end: "abc" with an empty pattern has 4.
    const lua_Integer most = luaL_optinteger(L, 4, static_cast<lua_Integer>(ls) + 1);
    luaL_argcheck(L, type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TFUNCTION || type == LUA_TTABLE, 3,
                  "string/function/table expected");
    const bool anchored = lp > 0 && *p == '^';
    if (anchored) {
        ++p;
        --lp;
    }
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    MatchState ms;
    Prepare(L, ms, s, ls, p, lp);
    const char* lastEnd = nullptr;
    lua_Integer count = 0;
    while (count < most) {
        const char* end = nullptr;
        if (Guard(L, [&] {
                end = MatchAt(ms, s, p);
                return 0;
            }) < 0)
            return lua_error(L);
        // `s` is both the next position to try and the start of what is not yet copied. For "ab",
        // "%a*" and "x", the first round replaces everything and sets both pointers to the end;
        // the second finds an empty match ending there, refuses it and breaks, giving "x" and 1.
        if (end && end != lastEnd) {
            ++count;
            AddReplacement(L, ms, buffer, s, end, type);
            s = lastEnd = end;
        } else if (s < ms.subjectEnd) {
            luaL_addchar(&buffer, *s++);
        } else {
            break;
        }
        if (anchored) break;
    }
    // Copies what remains after the replacement limit or an anchored attempt ended the loop early;
    // otherwise this adds nothing.
    luaL_addlstring(&buffer, s, static_cast<size_t>(ms.subjectEnd - s));
    luaL_pushresult(&buffer);
    lua_pushinteger(L, count);
    return 2;
}

}  // namespace

void OpenStringPatterns(lua_State* L) {
    static const luaL_Reg functions[] = {
        {"find", &Find}, {"match", &MatchFunction}, {"gmatch", &GMatch}, {"gsub", &GSub}, {nullptr, nullptr}};
    // Sets the functions in the table on top of the stack, replacing fields of the same names, so
    // the caller must have pushed that table.
    luaL_setfuncs(L, functions, 0);
}

}  // namespace Engine::Lua::detail
