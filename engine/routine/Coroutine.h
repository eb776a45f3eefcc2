#pragma once

// The one place that includes the coroutine header: libstdc++ and libc++ 14 ship
// <coroutine>; libc++ 13 (the browser build) only <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif

// Symmetric transfer (an await_suspend returning the handle to run next) needs a guaranteed
// tail call. WebAssembly has one only with the tail-call feature, which older phone browsers
// lack; there the awaiters hand over through the routine scheduler and return void instead.
#if defined(__wasm__) && !defined(__wasm_tail_call__)
#define HOLDVANE_SYMMETRIC_TRANSFER 0
#else
#define HOLDVANE_SYMMETRIC_TRANSFER 1
#endif

namespace coro_transfer {
#if HOLDVANE_SYMMETRIC_TRANSFER
using Result = coro::coroutine_handle<>;
#else
using Result = void;
#endif
}  // namespace coro_transfer
