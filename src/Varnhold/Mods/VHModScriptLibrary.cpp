// The library functions a mod's state offers in place of Lua's own where those do more than a
// bounded amount of work in one step, show an address or follow an order that differs between
// machines: pattern matching by a matcher of this file that charges every step it takes, case
// changes, repetitions and scans charged by their size, a heap sort (the same comparisons in the
// same order on every machine, whatever the clock), insert and remove charged by the elements they
// move, tostring and string.format naming references by a number instead of their address,
// setmetatable refusing finalizers, xpcall running its handler after the failed call, and, in
// simulation states, pairs and next refusing tables keyed
// by references (their order follows addresses).
//
// Lua raises its errors by longjmp through these frames: nothing here holds a C++ object with a
// destructor.
#include "VHModScript.h"

#include <cstring>

#include "lua.hpp"

namespace {

// The work of one Lua step: bytes a function looks at one by one, and bytes it copies.
constexpr uint64_t kScanBytesPerStep = 4;
constexpr uint64_t kCopyBytesPerStep = 16;
// The steps of one table access of a library function (a call into the state's tables).
constexpr uint64_t kStepsPerAccess = 4;
// The matcher charges its steps in lots of this many.
constexpr uint64_t kMatchStepsPerCharge = 256;
// Bounds the capture array inside Matcher. StartCapture raises an error at the limit instead of
// writing past the array.
constexpr int kMaxCaptures = 32;
// Counts nested calls of Match, not pattern length. Every level takes a C++ stack frame, so this
// bounds the native stack a pattern can use.
constexpr int kMaxMatchDepth = 200;
// The two marks share mLength with real capture lengths. They are negative, so they cannot be
// mistaken for a length, which is zero or more.
constexpr ptrdiff_t kCaptureOpen = -1;
constexpr ptrdiff_t kCapturePosition = -2;
const char kSpecials[] = "^$*+?.([%-";

// Converting a double of 2^64 (about 1.845e19) or more to uint64_t is undefined in C++, so work
// from 1.8e19 up becomes the largest count instead. The argument must not be negative; the callers
// here test their counts and ranges first.
uint64_t Saturated(const double work)
{
    return work >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(work);
}

// Calls the function this closure wraps (its first upvalue) with the arguments, returning all it
// returns.
int CallWrapped(lua_State* const state)
{
    // With arguments a and b the stack becomes function, a, b. lua_call takes all three away, so
    // whatever the stack holds afterwards is results and its height is their number. The call is
    // unprotected: an error in the wrapped function passes straight on to the script.
    const int count = lua_gettop(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, count, LUA_MULTRET);
    return lua_gettop(state);
}

// The bytes of the string arguments.
uint64_t StringBytes(lua_State* const state)
{
    // Only real strings count. A number argument adds nothing, and since lua_rawlen converts
    // nothing, the arguments reach the wrapped function unchanged.
    uint64_t bytes = 0;
    const int count = lua_gettop(state);
    for (int i = 1; i <= count; ++i)
        if (lua_type(state, i) == LUA_TSTRING)
            bytes += lua_rawlen(state, i);
    return bytes;
}

// A wrapped function that scans its string arguments.
int ScanCharged(lua_State* const state)
{
    // The charge comes before the call because the wrapped function does all its work in one go,
    // with no point in between at which it could be charged.
    VHModScriptCharge(state, StringBytes(state) / kScanBytesPerStep);
    return CallWrapped(state);
}

// Charges string.rep by the size of its result before it is built. For "ab" repeated 1000 times
// with "," between, that is (2 + 1) * 1000 = 3000 bytes, or 187 steps at 16 bytes a step.
int RepCharged(lua_State* const state)
{
    size_t length = 0;
    size_t separator = 0;
    luaL_checklstring(state, 1, &length);
    const lua_Integer count = luaL_checkinteger(state, 2);
    luaL_optlstring(state, 3, "", &separator);
    // A count of zero or less gives an empty string without looping, so it costs nothing here. The
    // product is taken in double because it could overflow an integer.
    if (count > 0) {
        // A result beyond the memory cap fails at once; an empty one still loops `count` times.
        const double bytes = static_cast<double>(count) * static_cast<double>(length + separator);
        if (bytes <= static_cast<double>(kVHModScriptMemory))
            VHModScriptCharge(state, Saturated(bytes / kCopyBytesPerStep) +
                                         (length + separator == 0 ? Saturated(count) : 0));
    }
    return CallWrapped(state);
}

// Charges table.move by the width of its source range, one read and one write for a place. The
// bounds are subtracted as doubles, since a range from a very negative first to a large last would
// overflow lua_Integer. An empty range adds no charge.
int MoveCharged(lua_State* const state)
{
    const lua_Integer first = luaL_checkinteger(state, 2);
    const lua_Integer last = luaL_checkinteger(state, 3);
    if (last >= first)
        VHModScriptCharge(state,
                          Saturated(2.0 * kStepsPerAccess *
                                    (static_cast<double>(last) - static_cast<double>(first))));
    return CallWrapped(state);
}

// --- table.insert and table.remove, charged by the elements they move ----------------------------

int Insert(lua_State* const state)
{
    luaL_checktype(state, 1, LUA_TTABLE);
    // The addition is done unsigned, so that a length equal to the largest integer (a __len
    // metamethod can return one) wraps instead of overflowing a signed value, which is undefined.
    const lua_Integer end =
        static_cast<lua_Integer>(static_cast<lua_Unsigned>(luaL_len(state, 1)) + 1u);
    lua_Integer position = end;
    switch (lua_gettop(state)) {
    case 2: break;
    case 3: {
        position = luaL_checkinteger(state, 2);
        // One unsigned comparison tests both bounds. For a list of 10 elements end is 11 and
        // positions 1 to 11 pass; position 0 becomes the largest unsigned value and fails.
        luaL_argcheck(state,
                      static_cast<lua_Unsigned>(position) - 1u < static_cast<lua_Unsigned>(end), 2,
                      "position out of bounds");
        // Inserting at 3 in a list of 10 moves 11 - 3 = 8 elements, charged as 64 steps. Charging
        // ahead of the loop means an error raised by the charge would leave the list as it was,
        // not half shifted.
        VHModScriptCharge(state, 2 * kStepsPerAccess * static_cast<uint64_t>(end - position));
        // Runs from the end downwards, because each write lands on the place whose value was
        // copied just before. Upwards, the first element would be smeared over the rest.
        for (lua_Integer i = end; i > position; --i) {
            lua_geti(state, 1, i - 1);
            lua_seti(state, 1, i);
        }
        break;
    }
    default: return luaL_error(state, "wrong number of arguments to 'insert'");
    }
    // In both accepted forms the new value is the last argument and so on top of the stack, where
    // lua_seti takes it from.
    lua_seti(state, 1, position);
    return 0;
}

int Remove(lua_State* const state)
{
    luaL_checktype(state, 1, LUA_TTABLE);
    const lua_Integer size = luaL_len(state, 1);
    lua_Integer position = luaL_optinteger(state, 2, size);
    // The default position is not checked, so removing from an empty list works: position and size
    // are both 0. A given position may be 1 to size + 1.
    if (position != size)
        luaL_argcheck(state,
                      static_cast<lua_Unsigned>(position) - 1u <= static_cast<lua_Unsigned>(size),
                      2, "position out of bounds");
    // This value stays at the bottom of what follows and is the one returned; the loop and the
    // final nil leave the stack balanced above it.
    lua_geti(state, 1, position);
    if (position < size)
        VHModScriptCharge(state, 2 * kStepsPerAccess * static_cast<uint64_t>(size - position));
    for (; position < size; ++position) {
        lua_geti(state, 1, position + 1);
        lua_seti(state, 1, position);
    }
    // After the loop position is the last place, whose value now also stands one lower. For {a, b,
    // c} and position 1 the list becomes {b, c, c}, then the third place is cleared. With position
    // size + 1 the loop does not run and just that place is cleared.
    lua_pushnil(state);
    lua_seti(state, 1, position);
    return 1;
}

// --- table.sort: a heap sort --------------------------------------------------------------------

// Whether t[a] sorts before t[b], by the comparator at 2 or by <.
bool SortsBefore(lua_State* const state, const lua_Integer a, const lua_Integer b)
{
    // Two table reads. The comparator's own work is not part of this charge.
    VHModScriptCharge(state, 2 * kStepsPerAccess);
    bool before = false;
    // Relies on Sort having set the stack to two slots, so that a missing comparator reads as nil
    // here.
    if (lua_isnil(state, 2)) {
        lua_geti(state, 1, a);
        lua_geti(state, 1, b);
        before = lua_compare(state, -2, -1, LUA_OPLT) != 0;
        lua_pop(state, 2);
    } else {
        lua_pushvalue(state, 2);
        lua_geti(state, 1, a);
        lua_geti(state, 1, b);
        lua_call(state, 2, 1);
        before = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
    }
    return before;
}

// Both values are read before either is written. The top of the stack is then the old t[b], so the
// first lua_seti stores it at a and the second stores the old t[a] at b.
void Swap(lua_State* const state, const lua_Integer a, const lua_Integer b)
{
    VHModScriptCharge(state, 4 * kStepsPerAccess);
    lua_geti(state, 1, a);
    lua_geti(state, 1, b);
    lua_seti(state, 1, a);
    lua_seti(state, 1, b);
}

// Restores the heap below root, where the children of place n are 2n and 2n + 1 and a parent does
// not sort before its children. Both indexes stay within 1 to last and root at least doubles in
// each pass, so the loop ends even when a script's comparator contradicts itself.
void SiftDown(lua_State* const state, lua_Integer root, const lua_Integer last)
{
    while (2 * root <= last) {
        lua_Integer child = 2 * root;
        // Picks the child that sorts later, since the one moved up becomes the parent of the
        // other. The bound is tested first, because the last parent may have a single child.
        if (child + 1 <= last && SortsBefore(state, child, child + 1))
            ++child;
        if (!SortsBefore(state, root, child))
            return;
        Swap(state, root, child);
        root = child;
    }
}

int Sort(lua_State* const state)
{
    luaL_checktype(state, 1, LUA_TTABLE);
    const lua_Integer count = luaL_len(state, 1);
    if (!lua_isnoneornil(state, 2))
        luaL_checktype(state, 2, LUA_TFUNCTION);
    // Drops extra arguments and fills a missing comparator with nil, which fixes the stack layout
    // SortsBefore and Swap work on: the table at 1, the comparator at 2.
    lua_settop(state, 2);
    if (count < 2)
        return 0;
    luaL_argcheck(state, count < INT32_MAX, 1, "array too big");
    // Places above count / 2 have no children and are heaps already, so building starts at the
    // last parent.
    for (lua_Integer root = count / 2; root >= 1; --root)
        SiftDown(state, root, count);
    // The front of the heap sorts last, so it goes to the end of the shrinking range. {3, 1, 2} is
    // already a heap; swapping 1 and 3 gives {2, 1, 3}, and swapping 1 and 2 gives {1, 2, 3}.
    // Elements that compare equal may change places.
    for (lua_Integer last = count; last > 1; --last) {
        Swap(state, 1, last);
        SiftDown(state, 1, last - 1);
    }
    return 0;
}

// --- the pattern matcher ------------------------------------------------------------------------

struct Matcher
{
    // The state of one search. The text pointers point into Lua strings that it does not own, so
    // these strings must stay on the stack or in an upvalue while it is used. Entries of mCaptures
    // mean something below mLevel only; the rest is uninitialised.
    lua_State* mState;
    const char* mSubject;
    const char* mSubjectEnd;
    const char* mPatternEnd;
    int mDepth;
    int mLevel;
    uint64_t mSteps;
    struct
    {
        const char* mStart;
        ptrdiff_t mLength;
    } mCaptures[kMaxCaptures];
};

void Step(Matcher& m, const uint64_t steps = 1)
{
    // Collects small amounts so that the charge function is not called for every character. What
    // remains below 256 is left in mSteps, and the function running the search must charge it at
    // the end.
    m.mSteps += steps;
    if (m.mSteps >= kMatchStepsPerCharge) {
        const uint64_t due = m.mSteps;
        // Cleared before the charge, which may leave by an error, so that the same steps are not
        // counted twice.
        m.mSteps = 0;
        VHModScriptCharge(m.mState, due);
    }
}

// The class tests of the C locale, alike on every machine whatever its locale.
bool InClass(const int c, const int letter)
{
    const bool lower = c >= 'a' && c <= 'z';
    const bool upper = c >= 'A' && c <= 'Z';
    const bool digit = c >= '0' && c <= '9';
    const bool space = c == ' ' || (c >= '\t' && c <= '\r');
    const bool control = c < 32 || c == 127;
    const bool graph = c > 32 && c < 127;
    bool in = false;
    // Setting bit 0x20 folds an upper case letter to lower case, so one case serves both %a and
    // %A. Anything that is not a class letter reaches the default and stands for itself, as in %.
    // or %%.
    switch (letter | 0x20) {
    case 'a': in = lower || upper; break;
    case 'c': in = control; break;
    case 'd': in = digit; break;
    case 'g': in = graph; break;
    case 'l': in = lower; break;
    case 'p': in = graph && !lower && !upper && !digit; break;
    case 's': in = space; break;
    case 'u': in = upper; break;
    case 'w': in = lower || upper || digit; break;
    case 'x': in = digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); break;
    default: return letter == c;
    }
    // An upper case letter is the complement of its class. Bytes from 128 up are in none of the
    // classes above, so %A, %W or %S accept them.
    return (letter >= 'A' && letter <= 'Z') ? !in : in;
}

// The end of the single-character class at p.
const char* ClassEnd(Matcher& m, const char* p)
{
    // Reading *p at the end of the pattern is allowed, as Lua keeps a zero byte after every
    // string. That byte also equals none of the suffixes Match looks for behind the class.
    if (*p++ == '%') {
        if (p == m.mPatternEnd)
            luaL_error(m.mState, "malformed pattern (ends with '%%')");
        return p + 1;
    }
    if (p[-1] == '[') {
        if (*p == '^')
            ++p;
        // The body runs before the first test for ']', so a ']' directly after '[' or '[^' is a
        // member and not the end: []a] is the set of ']' and 'a'. An escaped character is skipped
        // in the same way, so %] does not close the set.
        do {
            if (p == m.mPatternEnd)
                luaL_error(m.mState, "malformed pattern (missing ']')");
            if (*(p++) == '%' && p < m.mPatternEnd)
                ++p;
        } while (*p != ']');
        return p + 1;
    }
    return p;
}

// Whether c is in the set [...] from p (at '[') to last (at ']').
bool InSet(const int c, const char* p, const char* const last)
{
    // The value to return when c is found; a leading ^ turns it round, which also turns round the
    // result for a c that is not found.
    bool in = true;
    if (*(p + 1) == '^') {
        in = false;
        ++p;
    }
    while (++p < last) {
        if (*p == '%') {
            ++p;
            if (InClass(c, static_cast<unsigned char>(*p)))
                return in;
        } else if (*(p + 1) == '-' && p + 2 < last) {
            p += 2;
            if (static_cast<unsigned char>(*(p - 2)) <= c && c <= static_cast<unsigned char>(*p))
                return in;
        } else if (static_cast<unsigned char>(*p) == c) {
            return in;
        }
    }
    return !in;
}

bool MatchesOne(const Matcher& m, const char* const s, const char* const p, const char* const ep)
{
    // Must come first: at the end of the subject no item matches, not even '.', and the zero byte
    // there is not compared as text.
    if (s >= m.mSubjectEnd)
        return false;
    const int c = static_cast<unsigned char>(*s);
    switch (*p) {
    case '.': return true;
    case '%': return InClass(c, static_cast<unsigned char>(*(p + 1)));
    case '[': return InSet(c, p, ep - 1);
    default: return static_cast<unsigned char>(*p) == c;
    }
}

const char* Match(Matcher& m, const char* s, const char* p);

// Here p is at the two delimiters after %b. For %b() on "(a(b)c)d" the depth goes 1, 2, 1, 0 and
// the result points at the d; null when the text ends first.
const char* MatchBalance(Matcher& m, const char* s, const char* const p)
{
    if (p >= m.mPatternEnd - 1)
        luaL_error(m.mState, "malformed pattern (missing arguments to '%%b')");
    if (s >= m.mSubjectEnd || *s != *p)
        return nullptr;
    const char open = *p;
    const char close = *(p + 1);
    int depth = 1;
    while (++s < m.mSubjectEnd) {
        Step(m);
        // The closing character is tested before the opening one, so that %b with the same
        // character twice ends at its next occurrence instead of nesting without end.
        if (*s == close) {
            if (--depth == 0)
                return s + 1;
        } else if (*s == open) {
            ++depth;
        }
    }
    return nullptr;
}

// Takes as many characters as the item matches, then gives them back one at a time until the rest
// of the pattern fits. For a*ab on "aaab" it takes three, fails at the b, and succeeds after
// giving one back. The count of 0 is tried too.
const char* MaxExpand(Matcher& m, const char* const s, const char* const p, const char* const ep)
{
    ptrdiff_t count = 0;
    while (MatchesOne(m, s + count, p, ep)) {
        Step(m);
        ++count;
    }
    for (; count >= 0; --count) {
        Step(m);
        if (const char* const end = Match(m, s + count, ep + 1))
            return end;
    }
    return nullptr;
}

// The opposite order to MaxExpand: the rest of the pattern is tried first, and one more character
// is taken only when it fails. It ends at the latest at the end of the subject, where MatchesOne
// is false.
const char* MinExpand(Matcher& m, const char* s, const char* const p, const char* const ep)
{
    for (;;) {
        Step(m);
        if (const char* const end = Match(m, s, ep + 1))
            return end;
        if (!MatchesOne(m, s, p, ep))
            return nullptr;
        ++s;
    }
}

const char* StartCapture(Matcher& m, const char* const s, const char* const p, const ptrdiff_t what)
{
    if (m.mLevel >= kMaxCaptures)
        luaL_error(m.mState, "too many captures");
    m.mCaptures[m.mLevel].mStart = s;
    m.mCaptures[m.mLevel].mLength = what;
    ++m.mLevel;
    const char* const end = Match(m, s, p);
    // The rest of the pattern was matched inside this call, so a failure must take the capture
    // back before the caller tries another way.
    if (end == nullptr)
        --m.mLevel;
    return end;
}

const char* EndCapture(Matcher& m, const char* const s, const char* const p)
{
    // Searches from the newest capture down, so a ')' closes the innermost one still open. In
    // ((a)b) the first ')' closes capture 2 and the second closes capture 1.
    int open = m.mLevel - 1;
    while (open >= 0 && m.mCaptures[open].mLength != kCaptureOpen)
        --open;
    if (open < 0)
        luaL_error(m.mState, "invalid pattern capture");
    m.mCaptures[open].mLength = s - m.mCaptures[open].mStart;
    const char* const end = Match(m, s, p);
    // Opened again on failure, since an earlier choice may lead to this ')' once more with a
    // different end.
    if (end == nullptr)
        m.mCaptures[open].mLength = kCaptureOpen;
    return end;
}

int CheckedCapture(Matcher& m, const int letter)
{
    // %1 is entry 0. %0 gives -1 and is refused, as is a capture not yet closed, such as %1 in
    // (a%1).
    const int index = letter - '1';
    if (index < 0 || index >= m.mLevel || m.mCaptures[index].mLength == kCaptureOpen)
        luaL_error(m.mState, "invalid capture index %%%d", index + 1);
    return index;
}

// Matches the pattern from p at exactly s and returns the end of the match or null. Plain items
// advance s and p in the loop without recursion; captures and repetitions call back into Match for
// the whole rest of the pattern, which is how backtracking works. Paths leave by break, because
// mDepth is lowered after the loop; an early return would let it grow until the limit.
const char* Match(Matcher& m, const char* s, const char* p)
{
    if (++m.mDepth > kMaxMatchDepth)
        luaL_error(m.mState, "pattern too complex");
    const char* result = nullptr;
    for (;;) {
        Step(m);
        if (p == m.mPatternEnd) {
            result = s;
            break;
        }
        if (*p == '(') {
            result = *(p + 1) == ')' ? StartCapture(m, s, p + 2, kCapturePosition)
                                     : StartCapture(m, s, p + 1, kCaptureOpen);
            break;
        }
        if (*p == ')') {
            result = EndCapture(m, s, p + 1);
            break;
        }
        // Only a '$' at the very end of the pattern is an anchor; elsewhere it falls through to
        // MatchesOne and matches itself.
        if (*p == '$' && p + 1 == m.mPatternEnd) {
            result = s == m.mSubjectEnd ? s : nullptr;
            break;
        }
        if (*p == '%' && *(p + 1) == 'b') {
            s = MatchBalance(m, s, p + 2);
            if (s == nullptr)
                break;
            p += 4;
            continue;
        }
        if (*p == '%' && *(p + 1) == 'f') {
            p += 2;
            if (*p != '[')
                luaL_error(m.mState, "missing '[' after '%%f' in pattern");
            const char* const ep = ClassEnd(m, p);
            // The places before the first and after the last byte count as a zero byte. In " cat"
            // %f[%w] holds at the c, with a space before it and a letter here. It takes no text:
            // only p moves on.
            const int before = s == m.mSubject ? '\0' : static_cast<unsigned char>(*(s - 1));
            const int here = s < m.mSubjectEnd ? static_cast<unsigned char>(*s) : '\0';
            if (InSet(before, p, ep - 1) || !InSet(here, p, ep - 1))
                break;
            p = ep;
            continue;
        }
        if (*p == '%' && *(p + 1) >= '0' && *(p + 1) <= '9') {
            const int index = CheckedCapture(m, *(p + 1));
            // A position capture has no text to compare with, so a reference to it does not match.
            if (m.mCaptures[index].mLength < 0)
                break;
            const size_t length = static_cast<size_t>(m.mCaptures[index].mLength);
            Step(m, length / kScanBytesPerStep);
            // The remaining length is tested before memcmp, which would otherwise read past the
            // subject.
            if (static_cast<size_t>(m.mSubjectEnd - s) < length ||
                std::memcmp(m.mCaptures[index].mStart, s, length) != 0)
                break;
            s += length;
            p += 2;
            continue;
        }
        const char* const ep = ClassEnd(m, p);
        if (!MatchesOne(m, s, p, ep)) {
            // These three suffixes allow zero occurrences, so the item is skipped with s
            // unchanged. '+' is not among them and fails here.
            if (*ep == '*' || *ep == '?' || *ep == '-') {
                p = ep + 1;
                continue;
            }
            break;
        }
        if (*ep == '?') {
            // Tries with the character first. If the rest fails, the loop goes on without it from
            // the same s, as StartCapture and EndCapture have undone their changes.
            if (const char* const end = Match(m, s + 1, ep + 1)) {
                result = end;
                break;
            }
            p = ep + 1;
            continue;
        }
        // One occurrence has already been matched above, so the expansion starts behind it and may
        // add none.
        if (*ep == '+') {
            result = MaxExpand(m, s + 1, p, ep);
            break;
        }
        if (*ep == '*') {
            result = MaxExpand(m, s, p, ep);
            break;
        }
        if (*ep == '-') {
            result = MinExpand(m, s, p, ep);
            break;
        }
        ++s;
        p = ep;
    }
    --m.mDepth;
    return result;
}

void StartMatcher(Matcher& m, lua_State* const state, const char* const subject,
                  const size_t subjectLength, const char* const pattern, const size_t patternLength)
{
    m.mState = state;
    m.mSubject = subject;
    m.mSubjectEnd = subject + subjectLength;
    m.mPatternEnd = pattern + patternLength;
    m.mDepth = 0;
    m.mLevel = 0;
    m.mSteps = 0;
}

// Makes ready for the next start position. mSteps is kept on purpose: many short attempts would
// otherwise each stay below a lot and go uncharged.
void Restart(Matcher& m)
{
    m.mDepth = 0;
    m.mLevel = 0;
}

// Pushes capture i of the match from s to e (the whole match when there are no captures).
void PushCapture(Matcher& m, const int i, const char* const s, const char* const e)
{
    // Without captures index 0 stands for the whole match, so %1 in a replacement works for a
    // pattern that has no parentheses.
    if (i >= m.mLevel) {
        if (i != 0)
            luaL_error(m.mState, "invalid capture index %%%d", i + 1);
        lua_pushlstring(m.mState, s, static_cast<size_t>(e - s));
        return;
    }
    const ptrdiff_t length = m.mCaptures[i].mLength;
    if (length == kCaptureOpen)
        luaL_error(m.mState, "unfinished capture");
    if (length == kCapturePosition)
        lua_pushinteger(m.mState, m.mCaptures[i].mStart - m.mSubject + 1);
    else
        lua_pushlstring(m.mState, m.mCaptures[i].mStart, static_cast<size_t>(length));
}

int PushCaptures(Matcher& m, const char* const s, const char* const e)
{
    // With s null and no captures nothing is pushed. Find uses this for string.find, which has
    // already pushed the two positions.
    const int count = (m.mLevel == 0 && s != nullptr) ? 1 : m.mLevel;
    luaL_checkstack(m.mState, count, "too many captures");
    for (int i = 0; i < count; ++i)
        PushCapture(m, i, s, e);
    return count;
}

// The start (1 based) a position argument gives in a string of `length` bytes.
size_t StartOf(const lua_Integer position, const size_t length)
{
    if (position > 0)
        return static_cast<size_t>(position);
    if (position == 0)
        return 1;
    if (position < -static_cast<lua_Integer>(length))
        return 1;
    // The conversion of the negative position wraps, and the sum wraps back: -3 in a string of 5
    // bytes gives 3. The result of this function may lie beyond the string, so callers compare it
    // with the length.
    return length + static_cast<size_t>(position) + 1;
}

bool HasSpecials(const char* const pattern, const size_t length)
{
    // The zero byte is excluded because strchr also finds the terminator of kSpecials and would
    // report it as special.
    for (size_t i = 0; i < length; ++i)
        if (pattern[i] != '\0' && std::strchr(kSpecials, pattern[i]) != nullptr)
            return true;
    return false;
}

// A plain search, charged by the bytes it compares.
const char* FindPlain(lua_State* const state, const char* const subject, const size_t length,
                      const char* const text, const size_t textLength)
{
    if (textLength == 0)
        return subject;
    if (textLength > length)
        return nullptr;
    uint64_t steps = 0;
    // The last start at which the text still fits, so memcmp stays inside the subject. The
    // subtraction cannot wrap after the length test above.
    const size_t last = length - textLength;
    for (size_t i = 0; i <= last; ++i) {
        ++steps;
        if (subject[i] == text[0]) {
            steps += textLength / kScanBytesPerStep;
            if (std::memcmp(subject + i, text, textLength) == 0) {
                VHModScriptCharge(state, steps / kScanBytesPerStep);
                return subject + i;
            }
        }
        if (steps >= kMatchStepsPerCharge * kScanBytesPerStep) {
            VHModScriptCharge(state, steps / kScanBytesPerStep);
            steps = 0;
        }
    }
    VHModScriptCharge(state, steps / kScanBytesPerStep);
    return nullptr;
}

int Find(lua_State* const state, const bool find)
{
    size_t length = 0;
    size_t patternLength = 0;
    const char* const subject = luaL_checklstring(state, 1, &length);
    const char* pattern = luaL_checklstring(state, 2, &patternLength);
    const size_t start = StartOf(luaL_optinteger(state, 3, 1), length) - 1;
    // Equal to length is allowed: an empty pattern can still match just behind the last byte.
    if (start > length) {
        luaL_pushfail(state);
        return 1;
    }
    if (find && (lua_toboolean(state, 4) || !HasSpecials(pattern, patternLength))) {
        const char* const found =
            FindPlain(state, subject + start, length - start, pattern, patternLength);
        if (found == nullptr) {
            luaL_pushfail(state);
            return 1;
        }
        // Lua's positions start at 1 and include the end. "lo" in "hello" is found at offset 3,
        // giving 4 and 3 + 2 = 5.
        lua_pushinteger(state, found - subject + 1);
        lua_pushinteger(state, static_cast<lua_Integer>(found - subject + patternLength));
        return 2;
    }
    Matcher m;
    const bool anchored = patternLength > 0 && *pattern == '^';
    // The ^ is removed here, as Match gives it no meaning and would compare it as a character.
    if (anchored) {
        ++pattern;
        --patternLength;
    }
    StartMatcher(m, state, subject, length, pattern, patternLength);
    const char* from = subject + start;
    do {
        Restart(m);
        if (const char* const end = Match(m, from, pattern)) {
            VHModScriptCharge(state, m.mSteps);
            if (find) {
                lua_pushinteger(state, from - subject + 1);
                lua_pushinteger(state, end - subject);
                return PushCaptures(m, nullptr, nullptr) + 2;
            }
            return PushCaptures(m, from, end);
        }
    } while (from++ < m.mSubjectEnd && !anchored);
    // The comparison uses from before it is advanced, so the end of the subject is tried as well,
    // where an empty match is possible.
    VHModScriptCharge(state, m.mSteps);
    luaL_pushfail(state);
    return 1;
}

int FindString(lua_State* const state)
{
    return Find(state, true);
}

int MatchString(lua_State* const state)
{
    return Find(state, false);
}

// gmatch's iterator: upvalues the subject, the pattern, the next start and the end of the last
// match (-1 before the first).
int GMatchNext(lua_State* const state)
{
    size_t length = 0;
    size_t patternLength = 0;
    const char* const subject = lua_tolstring(state, lua_upvalueindex(1), &length);
    const char* const pattern = lua_tolstring(state, lua_upvalueindex(2), &patternLength);
    lua_Integer from = lua_tointeger(state, lua_upvalueindex(3));
    const lua_Integer last = lua_tointeger(state, lua_upvalueindex(4));
    Matcher m;
    StartMatcher(m, state, subject, length, pattern, patternLength);
    for (; from <= static_cast<lua_Integer>(length); ++from) {
        Restart(m);
        const char* const end = Match(m, subject + from, pattern);
        // An end equal to that of the previous match is an empty match right behind it and is
        // passed over. Without this a pattern like %w* would return it after every word.
        if (end != nullptr && end - subject != last) {
            VHModScriptCharge(state, m.mSteps);
            // The end serves as both the next start and the last end. lua_copy leaves the value on
            // the stack, and lua_replace then takes it away.
            lua_pushinteger(state, end - subject);
            lua_copy(state, -1, lua_upvalueindex(3));
            lua_replace(state, lua_upvalueindex(4));
            return PushCaptures(m, subject + from, end);
        }
    }
    VHModScriptCharge(state, m.mSteps);
    // Stores a start beyond the subject, so that calling the finished iterator again ends at once.
    lua_pushinteger(state, from);
    lua_replace(state, lua_upvalueindex(3));
    return 0;
}

int GMatch(lua_State* const state)
{
    size_t length = 0;
    // Checking also turns a number argument into a string in its stack slot, so GMatchNext finds
    // strings in its upvalues. A leading ^ is not removed for gmatch and matches itself.
    luaL_checklstring(state, 1, &length);
    luaL_checkstring(state, 2);
    size_t start = StartOf(luaL_optinteger(state, 3, 1), length) - 1;
    if (start > length)
        start = length + 1;
    lua_settop(state, 2);
    lua_pushinteger(state, static_cast<lua_Integer>(start));
    lua_pushinteger(state, -1);
    lua_pushcclosure(state, &GMatchNext, 4);
    return 1;
}

// Adds the replacement string's text for the match from s to e.
void AddReplacement(Matcher& m, luaL_Buffer& buffer, const char* const s, const char* const e)
{
    size_t length = 0;
    const char* text = lua_tolstring(m.mState, 3, &length);
    const char* const end = text + length;
    while (text < end) {
        // The text up to the next % is added in one piece, and the character behind the % then
        // decides what comes in its place.
        const char* const mark = static_cast<const char*>(std::memchr(text, '%', end - text));
        if (mark == nullptr) {
            luaL_addlstring(&buffer, text, static_cast<size_t>(end - text));
            return;
        }
        luaL_addlstring(&buffer, text, static_cast<size_t>(mark - text));
        text = mark + 1;
        if (text == end || *text == '%') {
            if (text == end)
                luaL_error(m.mState, "invalid use of '%%' in replacement string");
            luaL_addchar(&buffer, '%');
        } else if (*text >= '0' && *text <= '9') {
            if (*text == '0')
                luaL_addlstring(&buffer, s, static_cast<size_t>(e - s));
            else {
                PushCapture(m, *text - '1', s, e);
                // A position capture is an integer and must become text. The original below it is
                // removed, as luaL_addvalue expects only the text on top of the buffer's own stack
                // entries.
                luaL_tolstring(m.mState, -1, nullptr);
                lua_remove(m.mState, -2);
                luaL_addvalue(&buffer);
            }
        } else {
            luaL_error(m.mState, "invalid use of '%%' in replacement string");
        }
        ++text;
    }
}

// Adds the replacement for the match from s to e; false when it keeps the match.
void AddValue(Matcher& m, luaL_Buffer& buffer, const char* const s, const char* const e,
              const int kind)
{
    lua_State* const state = m.mState;
    if (kind == LUA_TFUNCTION) {
        lua_pushvalue(state, 3);
        const int count = PushCaptures(m, s, e);
        lua_call(state, count, 1);
    } else if (kind == LUA_TTABLE) {
        PushCapture(m, 0, s, e);
        lua_gettable(state, 3);
    } else {
        AddReplacement(m, buffer, s, e);
        return;
    }
    // nil and false from the function or the table mean that the match stays as it is; it still
    // counts as a replacement made.
    if (!lua_toboolean(state, -1)) {
        lua_pop(state, 1);
        luaL_addlstring(&buffer, s, static_cast<size_t>(e - s));
        return;
    }
    if (!lua_isstring(state, -1))
        luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
    luaL_addvalue(&buffer);
}

int GSub(lua_State* const state)
{
    size_t length = 0;
    size_t patternLength = 0;
    const char* const subject = luaL_checklstring(state, 1, &length);
    const char* pattern = luaL_checklstring(state, 2, &patternLength);
    const int kind = lua_type(state, 3);
    // The default is the most matches there can be, one at each byte and an empty one at the end:
    // 4 for an empty pattern on "abc".
    const lua_Integer most = luaL_optinteger(state, 4, static_cast<lua_Integer>(length) + 1);
    luaL_argexpected(state,
                     kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION ||
                         kind == LUA_TTABLE,
                     3, "string/function/table");
    const bool anchored = patternLength > 0 && *pattern == '^';
    if (anchored) {
        ++pattern;
        --patternLength;
    }
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    Matcher m;
    StartMatcher(m, state, subject, length, pattern, patternLength);
    const char* from = subject;
    const char* last = nullptr;
    lua_Integer count = 0;
    while (count < most) {
        Restart(m);
        const char* const end = Match(m, from, pattern);
        // For %w* on "abc" the first match ends at 3. The next attempt there is empty and ends at
        // 3 again, so it is refused and the loop ends with one replacement instead of two.
        if (end != nullptr && end != last) {
            ++count;
            AddValue(m, buffer, from, end, kind);
            from = last = end;
        } else if (from < m.mSubjectEnd) {
            luaL_addchar(&buffer, *from++);
        } else {
            break;
        }
        if (anchored)
            break;
    }
    VHModScriptCharge(state, m.mSteps);
    // Adds the text behind the last place tried, which matters when the count was reached or the
    // pattern was anchored.
    luaL_addlstring(&buffer, from, static_cast<size_t>(m.mSubjectEnd - from));
    luaL_pushresult(&buffer);
    lua_pushinteger(state, count);
    return 2;
}

// --- names of references -------------------------------------------------------------------------

bool IsReference(const int type)
{
    return type == LUA_TTABLE || type == LUA_TFUNCTION || type == LUA_TUSERDATA ||
           type == LUA_TTHREAD || type == LUA_TLIGHTUSERDATA;
}

int ToString(lua_State* const state)
{
    luaL_checkany(state, 1);
    VHModScriptPushText(state, 1);
    return 1;
}

// string.format: %p refused, %s of a reference given its name.
int Format(lua_State* const state)
{
    size_t length = 0;
    const char* const format = luaL_checklstring(state, 1, &length);
    VHModScriptCharge(state, StringBytes(state) / kScanBytesPerStep);
    // Starts at the format itself and goes up by one for every conversion: in "%d %s" the %d is
    // argument 2 and the %s argument 3. A %% takes no argument and is passed over before the
    // count.
    int argument = 1;
    for (size_t i = 0; i < length; ++i) {
        if (format[i] != '%')
            continue;
        if (++i < length && format[i] == '%')
            continue;
        while (i < length && format[i] != '\0' &&
               std::strchr("-+ #0123456789.", format[i]) != nullptr)
            ++i;
        ++argument;
        // A format that ends inside a conversion is left to the wrapped function to refuse.
        if (i >= length)
            break;
        if (format[i] == 'p')
            return luaL_error(state, "string.format: '%%p' gives an address, which is not the "
                                     "same on every machine");
        if (format[i] == 's' && argument <= lua_gettop(state) &&
            IsReference(lua_type(state, argument))) {
            VHModScriptPushText(state, argument);
            // Puts the name in the argument's own slot, so the wrapped function sees a string and
            // the other arguments keep their places.
            lua_replace(state, argument);
        }
    }
    return CallWrapped(state);
}

int SetMetatable(lua_State* const state)
{
    if (lua_type(state, 2) == LUA_TTABLE) {
        // Checking at this call is enough for __gc: Lua marks an object for finalization only if
        // the field is there when the metatable is set. The field is popped again below, so that
        // CallWrapped passes on the script's arguments alone.
        if (lua_getfield(state, 2, "__gc") != LUA_TNIL)
            return luaL_error(state, "setmetatable: a script's tables take no __gc (a finalizer "
                                     "runs outside the step limit)");
        lua_pop(state, 1);
        if (VHModScriptIsSimulationState(state)) {
            if (lua_getfield(state, 2, "__mode") != LUA_TNIL)
                return luaL_error(state,
                                  "setmetatable: a simulation mod's tables take no __mode (what "
                                  "a weak table holds depends on when memory is collected)");
            lua_pop(state, 1);
        }
    }
    return CallWrapped(state);
}

int KeyedByReference(lua_State* const state, const int key)
{
    return luaL_error(state,
                      "pairs or next over a table keyed by a %s: that order follows "
                      "addresses, which differ between machines; a simulation mod keys "
                      "its tables by numbers or strings",
                      luaL_typename(state, key));
}

// next in simulation states.
int Next(lua_State* const state)
{
    luaL_checktype(state, 1, LUA_TTABLE);
    lua_settop(state, 2);
    if (IsReference(lua_type(state, 2)))
        return KeyedByReference(state, 2);
    // A nil key starts a traversal, so the whole table is looked through first. The error then
    // comes before the script has seen a single pair, and not at a point that depends on the
    // order. 1000 keys are charged as 250 steps.
    if (lua_isnil(state, 2)) {
        uint64_t keys = 0;
        lua_pushnil(state);
        while (lua_next(state, 1) != 0) {
            ++keys;
            if (IsReference(lua_type(state, -2)))
                return KeyedByReference(state, -2);
            lua_pop(state, 1);
        }
        VHModScriptCharge(state, keys / kScanBytesPerStep);
    }
    if (lua_next(state, 1) == 0) {
        lua_pushnil(state);
        return 1;
    }
    // Checked again at each step, since the script may have changed the table after the first
    // scan.
    if (IsReference(lua_type(state, -2)))
        return KeyedByReference(state, -2);
    return 2;
}

int Pairs(lua_State* const state)
{
    luaL_checkany(state, 1);
    // luaL_getmetafield pushes nothing when the field is missing. When it is there, the metamethod
    // is already on the stack, ready for the call below.
    if (luaL_getmetafield(state, 1, "__pairs") == LUA_TNIL) {
        lua_pushvalue(state, lua_upvalueindex(1));
        lua_pushvalue(state, 1);
        lua_pushnil(state);
    } else {
        lua_pushvalue(state, 1);
        lua_call(state, 1, 3);
    }
    return 3;
}

// xpcall: the message handler runs once the failed call has returned, never inside the raising
// of the error (where Lua runs it without the step hook, so that a looping handler would never be
// stopped). Without the debug library a handler sees nothing of the failed call's stack anyway.
int XPCall(lua_State* const state)
{
    const int count = lua_gettop(state);
    luaL_checktype(state, 2, LUA_TFUNCTION);
    // Pushed under the function before the call, so that on success true and the results lie
    // together above the original arguments and can be returned as they are.
    lua_pushboolean(state, 1);
    lua_pushvalue(state, 1);
    for (int i = 3; i <= count; ++i)
        lua_pushvalue(state, i);
    if (lua_pcall(state, count - 2, LUA_MULTRET, 0) == LUA_OK)
        return lua_gettop(state) - count;
    // The failed call has left its error value on top. The handler goes beneath it and receives it
    // as its argument.
    lua_pushvalue(state, 2);
    lua_insert(state, -2);
    // The status is not needed: either the handler's result or the error it raised is left as one
    // value, and that becomes the second result after false.
    lua_pcall(state, 1, 1, 0);
    lua_pushboolean(state, 0);
    lua_insert(state, -2);
    return 2;
}

// Replaces table[name] by `function` with the old value as its upvalue.
void Wrap(lua_State* const state, const char* const name, const lua_CFunction function)
{
    // Expects the library table on top of the stack and leaves it there. The old function moves
    // into the closure, where CallWrapped finds it as upvalue 1, so a function given to Wrap must
    // end in CallWrapped.
    lua_getfield(state, -1, name);
    lua_pushcclosure(state, function, 1);
    lua_setfield(state, -2, name);
}

void Replace(lua_State* const state, const char* const name, const lua_CFunction function)
{
    lua_pushcfunction(state, function);
    lua_setfield(state, -2, name);
}

} // namespace

void VHModScriptPushName(lua_State* const state, const int index, const uint64_t number)
{
    const char* kind = luaL_typename(state, index);
    const bool named = luaL_getmetafield(state, index, "__name") == LUA_TSTRING;
    if (named)
        kind = lua_tostring(state, -1);
    // kind may point into the __name string, which therefore stays on the stack until the text is
    // made. The result reads like "table: 7".
    lua_pushfstring(state, "%s: %I", kind, static_cast<lua_Integer>(number));
    if (named)
        lua_remove(state, -2);
}

// The base, string, table and utf8 libraries must be open already, since their tables are changed
// in place and their old functions wrapped. Run it once for a state: a second run would wrap the
// wrappers and charge the same work twice.
void VHModScriptOpenLibraries(lua_State* const state, const bool simulation)
{
    lua_pushglobaltable(state);
    Replace(state, "tostring", &ToString);
    Replace(state, "xpcall", &XPCall);
    Wrap(state, "setmetatable", &SetMetatable);
    Wrap(state, "tonumber", &ScanCharged);
    if (simulation) {
        Replace(state, "next", &Next);
        // Pairs gets the Next installed just above as its upvalue, so this order matters. It keeps
        // that function even if a script later assigns another one to the global next.
        lua_getfield(state, -1, "next");
        lua_pushcclosure(state, &Pairs, 1);
        lua_setfield(state, -2, "pairs");
    }
    // Lua's string methods look in this same table, so s:find(...) reaches the replacements as
    // well as string.find(...).
    lua_getfield(state, -1, LUA_STRLIBNAME);
    Replace(state, "find", &FindString);
    Replace(state, "match", &MatchString);
    Replace(state, "gmatch", &GMatch);
    Replace(state, "gsub", &GSub);
    Wrap(state, "rep", &RepCharged);
    Wrap(state, "format", &Format);
    for (const char* const name : {"upper", "lower", "reverse"})
        Wrap(state, name, &ScanCharged);
    lua_pop(state, 1);
    lua_getfield(state, -1, LUA_TABLIBNAME);
    Replace(state, "sort", &Sort);
    Replace(state, "insert", &Insert);
    Replace(state, "remove", &Remove);
    Wrap(state, "move", &MoveCharged);
    lua_pop(state, 1);
    lua_getfield(state, -1, LUA_UTF8LIBNAME);
    Wrap(state, "len", &ScanCharged);
    lua_pop(state, 2);
}
