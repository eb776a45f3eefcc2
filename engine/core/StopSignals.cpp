/*
 * Turns a stop signal into an orderly quit in two halves. The handler only stores the signal's
 * number, and Poll, called from the loop, does the logging and quitting, which a signal handler
 * must not do.
 */
#include "engine/core/StopSignals.h"

#include <csignal>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Time.h"

namespace {

volatile std::sig_atomic_t received = 0;
// Makes Poll answer a request once, though received stays set for Received.
bool reported = false;

#if !defined(__EMSCRIPTEN__)
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int signal) {
  if (received != 0) {
    // Asked again while the first request is answered: end now, as the signal would.
    std::signal(signal, SIG_DFL);
    // The signal is blocked while its own handler runs, so the default action strikes once this
    // returns.
    std::raise(signal);
    return;
  }
  received = signal;
}

const char* Name(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}
#endif

}  // namespace

void StopSignals::Install() {
#if !defined(__EMSCRIPTEN__)
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  // System calls that can be restarted carry on after the handler.
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
#endif
}

bool StopSignals::Poll() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  const int signal = received;
  if (signal == 0 || reported) return false;
  reported = true;
  Console::Info(std::string("Received ") + Name(signal) + ": the program ends after this frame, saving first");
  Application::Quit();
  return true;
#endif
}

int StopSignals::Received() { return received; }

void StopSignals::Clear() {
  received = 0;
  reported = false;
}
