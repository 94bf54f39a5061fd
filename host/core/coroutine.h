// The C++20 coroutine library under one name, host::co: <coroutine> where the standard library
// has it, <experimental/coroutine> where it is older (the browser build's libc++ 13). Routines
// and their awaiters use host::co alone.
#pragma once

#if __has_include(<coroutine>) && !(defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000)
#include <coroutine>
namespace host::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace host::co
#else
#include <experimental/coroutine>
namespace host::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace host::co
#endif
