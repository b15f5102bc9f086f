#pragma once
// The standard coroutine names. A library that ships only the older experimental header (libc++ 13,
// the browser toolchain's) gets those names brought into std, where the compiler looks for them.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
