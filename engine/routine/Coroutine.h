#pragma once

// The one place that includes the coroutine header: libstdc++ ships <coroutine>, libc++ 13
// (clang 14, the browser build) only <experimental/coroutine>.
#if __has_include(<coroutine>) && !defined(__clang__)
#include <coroutine>
namespace coro = std;
#elif __has_include(<coroutine>) && defined(__clang__) && __clang_major__ >= 15
#include <coroutine>
namespace coro = std;
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace coro = std::experimental;
#else
#include <coroutine>
namespace coro = std;
#endif
