/*
 * Turns the signature of a C++ callable into code that checks, reads and returns Lua values.
 * MakeMethod and MakeFree deduce the result, object and parameter types and hide them in a
 * BoundOverload behind the Overload interface. Matches tests the argument kinds through
 * MatchesParam; Invoke reads the arguments with ReadParam, calls the function and hands its result
 * to ReturnResult. These templates branch over the same families of types, so a new kind of value
 * has to be added to each of them and to kIsHostClass.
 */
#pragma once
// Binds a C++ callable to Lua: reads its parameters from a CallContext and returns its result.
// Parameters: bool, integers and enums, floating point, std::string(_view), Table, Function,
// Value, std::optional<T> (nil or absent gives none, so trailing ones may be omitted), host
// objects as T& / T* (nil gives null) / std::shared_ptr<T> / Weak<T> / T by value (a copy).
// Results: the same kinds; a host object comes back weakly held when it is Trackable, shared for
// std::shared_ptr and enable_shared_from_this, as a shared copy when returned by value.
#include "engine/lua/CallContext.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Engine::Lua {

// The type-erased face of a bound callable. For a method the arities leave out the object, so
// `seq:Add(a)` counts one argument.
class Overload {
public:
    Overload(int minArity, int maxArity, bool returnsObject)
        : _minArity(minArity), _maxArity(maxArity), _returnsObject(returnsObject) {}
    virtual ~Overload() = default;

    int MinArity() const { return _minArity; }
    int MaxArity() const { return _maxArity; }
    // True when the result is a host object (its userdata is made before the call).
    bool ReturnsObject() const { return _returnsObject; }
    // True when the arguments have the parameters' Lua types (chooses among same-arity overloads).
    virtual bool Matches(const CallContext& context) const = 0;
    virtual void Invoke(CallContext& context) const = 0;

private:
    int _minArity;
    int _maxArity;
    bool _returnsObject;
};

namespace detail {

template <class T>
using Plain = std::remove_cvref_t<T>;

// A class type that is not excluded here is treated as a host object and looked up by its type id,
// so a value type with its own conversion must be listed.
template <class T>
inline constexpr bool kIsHostClass =
    std::is_class_v<Plain<T>> && !std::is_same_v<Plain<T>, std::string> &&
    !std::is_same_v<Plain<T>, std::string_view> && !std::is_same_v<Plain<T>, Table> &&
    !std::is_same_v<Plain<T>, Function> && !std::is_same_v<Plain<T>, Value> && !kIsOptional<Plain<T>> &&
    !kIsShared<Plain<T>> && !kIsWeak<Plain<T>>;

// Host objects taken by reference are passed on as references; everything else is held by value.
template <class T>
using Stored = std::conditional_t<kIsHostClass<T> && std::is_reference_v<T>, T, Plain<T>>;

template <class T>
Stored<T> ReadParam(const CallContext& context, int position) {
    using P = Plain<T>;
    // bool is an integral type too, so it has to be tested before the integers.
    if constexpr (std::is_same_v<P, bool>) {
        return context.BooleanAt(position);
    } else if constexpr (std::is_enum_v<P>) {
        using U = std::underlying_type_t<P>;
        // The bounds are those of the underlying type, not of the enumerators, so the callee may
        // get a value that has no enumerator.
        return static_cast<P>(context.IntegerAt(position, IntegerMin<U>(), IntegerMax<U>()));
    } else if constexpr (std::is_integral_v<P>) {
        return static_cast<P>(context.IntegerAt(position, IntegerMin<P>(), IntegerMax<P>()));
    } else if constexpr (std::is_floating_point_v<P>) {
        return static_cast<P>(context.NumberAt(position));
    } else if constexpr (std::is_same_v<P, std::string>) {
        return std::string(context.StringAt(position));
    } else if constexpr (std::is_same_v<P, std::string_view>) {
        // The view is handed on without a copy; a callee that keeps the text should take
        // std::string instead.
        return context.StringAt(position);
    } else if constexpr (std::is_same_v<P, Table>) {
        return context.TableAt(position);
    } else if constexpr (std::is_same_v<P, Function>) {
        return context.FunctionAt(position);
    } else if constexpr (std::is_same_v<P, Value>) {
        return context.ValueAt(position);
    } else if constexpr (kIsOptional<P>) {
        if (context.IsNil(position)) return std::nullopt;
        // Only nil gives none. Another value is read as the inner type, so an argument of the
        // wrong type is not silently dropped.
        return ReadParam<typename P::value_type>(context, position);
    } else if constexpr (std::is_pointer_v<P>) {
        using U = std::remove_pointer_t<P>;
        static_assert(std::is_class_v<U>, "a pointer parameter must point to a host class");
        if (context.IsNil(position)) return nullptr;
        // The type id passed must name the class the pointer is cast to, since a cast from void*
        // adjusts nothing and checks nothing.
        return static_cast<P>(context.HostAt(position, typeid(std::remove_cv_t<U>)));
    } else if constexpr (kIsShared<P>) {
        using U = typename P::element_type;
        return std::static_pointer_cast<U>(context.SharedAt(position, typeid(std::remove_cv_t<U>)));
    } else if constexpr (kIsWeak<P>) {
        using U = typename WeakTarget<P>::type;
        return P(static_cast<U*>(context.HostAt(position, typeid(std::remove_cv_t<U>))));
    } else {
        // For a T& parameter Stored<T> is a reference and the object itself is passed on; for T by
        // value the copy is made here.
        return *static_cast<P*>(context.HostAt(position, typeid(P)));
    }
}

// Looks only at the kind of the argument and, for host objects, its class. It is looser than
// ReadParam: 1.5 matches an int parameter, and the range of an integer is not looked at until it
// is read.
template <class T>
bool MatchesParam(const CallContext& context, int position) {
    using P = Plain<T>;
    using Kind = Value::Kind;
    const Kind kind = context.KindAt(position);
    if constexpr (std::is_same_v<P, bool>) {
        return kind == Kind::Boolean;
    } else if constexpr (std::is_arithmetic_v<P> || std::is_enum_v<P>) {
        // Both number kinds fit any numeric parameter, so overloads taking int and double are not
        // told apart by this test.
        return kind == Kind::Integer || kind == Kind::Number;
    } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
        return kind == Kind::String;
    } else if constexpr (std::is_same_v<P, Table>) {
        return kind == Kind::Table;
    } else if constexpr (std::is_same_v<P, Function>) {
        return kind == Kind::Function;
    } else if constexpr (std::is_same_v<P, Value>) {
        return true;
    } else if constexpr (kIsOptional<P>) {
        return kind == Kind::Nil || MatchesParam<typename P::value_type>(context, position);
    } else if constexpr (std::is_pointer_v<P>) {
        // Nil matches a pointer parameter but not a reference, which has no way to express null.
        return kind == Kind::Nil || context.IsHost(position, typeid(std::remove_cv_t<std::remove_pointer_t<P>>));
    } else if constexpr (kIsShared<P>) {
        return context.IsHost(position, typeid(std::remove_cv_t<typename P::element_type>));
    } else if constexpr (kIsWeak<P>) {
        return context.IsHost(position, typeid(std::remove_cv_t<typename WeakTarget<P>::type>));
    } else {
        return context.IsHost(position, typeid(P));
    }
}

// Has to agree with the branches of ReturnResult that call ReturnHost, because the answer is
// needed before there is a result. True does not promise an object: an empty optional, a null
// pointer or an expired Weak still returns nil.
template <class R>
constexpr bool ReturnsHostObject() {
    using P = Plain<R>;
    if constexpr (std::is_void_v<R>) return false;
    else if constexpr (kIsOptional<P>) return ReturnsHostObject<typename P::value_type>();
    else if constexpr (std::is_pointer_v<P>) return std::is_class_v<std::remove_pointer_t<P>>;
    else return kIsShared<P> || kIsWeak<P> || kIsHostClass<P>;
}

// R keeps the reference of the callable's result type, which is how the last branches tell an
// object that lives elsewhere from a temporary.
template <class R>
void ReturnResult(CallContext& context, R&& result) {
    using P = Plain<R>;
    if constexpr (std::is_same_v<P, bool>) {
        context.ReturnBoolean(result);
    } else if constexpr (std::is_enum_v<P>) {
        context.ReturnInteger(static_cast<int64_t>(result));
    } else if constexpr (std::is_integral_v<P>) {
        context.ReturnInteger(static_cast<int64_t>(result));
    } else if constexpr (std::is_floating_point_v<P>) {
        context.ReturnNumber(static_cast<double>(result));
    } else if constexpr (std::is_convertible_v<const P&, std::string_view>) {
        // Comes before the pointer branch so that a `const char*` result becomes a string.
        context.ReturnString(std::string_view(result));
    } else if constexpr (std::is_same_v<P, Table> || std::is_same_v<P, Function> || std::is_same_v<P, Value>) {
        context.ReturnValue(Value(result));
    } else if constexpr (kIsOptional<P>) {
        if (result) ReturnResult(context, *std::forward<R>(result));
        else context.ReturnNil();
    } else if constexpr (kIsShared<P>) {
        context.ReturnHost(HostHandle::Shared(std::forward<R>(result)));
    } else if constexpr (kIsWeak<P>) {
        if (auto* object = result.Get()) context.ReturnHost(HostHandle::Of(*object));
        else context.ReturnNil();
    } else if constexpr (std::is_pointer_v<P>) {
        if (result) context.ReturnHost(HostHandle::Of(*result));
        else context.ReturnNil();
    } else if constexpr (std::is_lvalue_reference_v<R> &&
                         (std::is_base_of_v<Trackable, P> || SharedFromThis<P> || !std::is_const_v<std::remove_reference_t<R>>)) {
        // A reference to an object that lives on: Lua holds it (or refuses to compile if it can't).
        context.ReturnHost(HostHandle::Of(result));
    } else {
        // Reached by results returned by value and by const references to classes that are neither
        // Trackable nor shareable. In the second case the script gets a snapshot: later changes to
        // the original do not show in it.
        context.ReturnHost(HostHandle::Shared(std::make_shared<P>(std::forward<R>(result))));
    }
}

// Counts the parameters up to the last one that is not optional. For (int, optional, int,
// optional) the count drops from 4 to 3 and stops at the second int, so the optional in the middle
// must be passed as nil.
template <class... A>
constexpr int RequiredCount() {
    // The extra false keeps the array from having zero length when there are no parameters; the
    // loop never reads it.
    constexpr bool optional[] = {kIsOptional<Plain<A>>..., false};
    int count = int(sizeof...(A));
    while (count > 0 && optional[count - 1]) --count;
    return count;
}

// Self is the class a method is called on (void for a free function).
template <class Self, class F, class R, class... A>
class BoundOverload final : public Overload {
public:
    explicit BoundOverload(F function)
        : Overload(RequiredCount<A...>(), int(sizeof...(A)), ReturnsHostObject<R>()), _function(std::move(function)) {}

    bool Matches(const CallContext& context) const override {
        return MatchAll(context, std::index_sequence_for<A...>{});
    }
    void Invoke(CallContext& context) const override { InvokeWith(context, std::index_sequence_for<A...>{}); }

private:
    template <size_t... I>
    bool MatchAll(const CallContext& context, std::index_sequence<I...>) const {
        // Positions start at 1 and do not count the object. The test stops at the first mismatch,
        // and an empty parameter list matches.
        return (MatchesParam<A>(context, int(I) + 1) && ...);
    }

    template <size_t... I>
    void InvokeWith(CallContext& context, std::index_sequence<I...>) const {
        if constexpr (std::is_void_v<Self>) {
            // Braces fix the order of evaluation, so arguments are read from left to right and all
            // of them before the call. Getting an element from the moved tuple moves a held value
            // but leaves a T& element an lvalue.
            std::tuple<Stored<A>...> args{ReadParam<A>(context, int(I) + 1)...};
            // Each element is moved once. NOLINTNEXTLINE(bugprone-use-after-move)
            Finish(context, [&]() -> decltype(auto) { return std::invoke(_function, std::get<I>(std::move(args))...); });
        } else {
            // The object is resolved before any argument is read. For a const method Self is
            // const, while the lookup uses the plain class.
            Self& self = *static_cast<Self*>(context.Self(typeid(std::remove_cv_t<Self>)));
            std::tuple<Stored<A>...> args{ReadParam<A>(context, int(I) + 1)...};
            // NOLINTNEXTLINE(bugprone-use-after-move): as above
            Finish(context, [&]() -> decltype(auto) { return std::invoke(_function, self, std::get<I>(std::move(args))...); });
        }
    }

    // Converts the result while the caller's argument tuple is still alive, so a result that
    // refers to one of the held arguments is read in time.
    template <class Call>
    static void Finish(CallContext& context, Call&& call) {
        if constexpr (std::is_void_v<R>) call();
        else ReturnResult<R>(context, call());
    }

    // Invoke is const, so the callable is called as const; a mutable lambda does not compile.
    F _function;
};

// Lets the deduction guides of std::function find the signature without ever creating one; the
// callable is stored as its own type. A generic lambda or an overloaded call operator has no
// single signature and does not compile.
template <class F>
struct CallableSignature : CallableSignature<decltype(std::function{std::declval<F>()})> {};
template <class R, class... A>
struct CallableSignature<std::function<R(A...)>> {
    template <class F>
    static std::unique_ptr<Overload> Free(F function) {
        return std::make_unique<BoundOverload<void, F, R, A...>>(std::move(function));
    }
    // The first parameter is the object the method is called on (`Self&`).
    template <class F>
    static std::unique_ptr<Overload> Method(F function) {
        // Passing A... explicitly splits off the first parameter: (Sequence&, double) gives S =
        // Sequence& and Rest = double.
        return MethodOf<F, A...>(std::move(function));
    }
    template <class F, class S, class... Rest>
    static std::unique_ptr<Overload> MethodOf(F function) {
        static_assert(std::is_lvalue_reference_v<S>, "a method's first parameter is its object, as Self&");
        // Only the reference is removed, so `const T&` binds with Self = const T.
        return std::make_unique<BoundOverload<std::remove_reference_t<S>, F, R, Rest...>>(std::move(function));
    }
};

template <class M>
struct MemberSignature;
// C is the class that declares the member. Naming an inherited function through a derived class
// still gives the base here, and the object is then looked up as that base.
template <class R, class C, class... A>
struct MemberSignature<R (C::*)(A...)> {
    using Self = C;
    template <class M>
    static std::unique_ptr<Overload> Method(M member) {
        return std::make_unique<BoundOverload<Self, M, R, A...>>(member);
    }
};
// Its own Method hides the inherited one, so that the call goes through a const object; a const
// member function could not be bound by the base's pointer type.
template <class R, class C, class... A>
struct MemberSignature<R (C::*)(A...) const> : MemberSignature<R (C::*)(A...)> {
    using Self = const C;
    template <class M>
    static std::unique_ptr<Overload> Method(M member) {
        return std::make_unique<BoundOverload<Self, M, R, A...>>(member);
    }
};
// noexcept is part of a function's type, so these pointers need specializations of their own; they
// reuse the ones above.
template <class R, class C, class... A>
struct MemberSignature<R (C::*)(A...) noexcept> : MemberSignature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberSignature<R (C::*)(A...) const noexcept> : MemberSignature<R (C::*)(A...) const> {};

// A method from a member function pointer or from a callable taking the object first.
template <class F>
std::unique_ptr<Overload> MakeMethod(F function) {
    // std::function cannot deduce a signature from a member function pointer, hence the separate
    // route.
    if constexpr (std::is_member_function_pointer_v<F>) return MemberSignature<F>::Method(function);
    else return CallableSignature<F>::Method(std::move(function));
}

template <class F>
std::unique_ptr<Overload> MakeFree(F function) {
    return CallableSignature<F>::Free(std::move(function));
}

}  // namespace detail
}  // namespace Engine::Lua
