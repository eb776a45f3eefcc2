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
