/*
 * Holds one process-wide observer and hands it each notice the ad objects pass to Note. They call
 * Note just before they invoke their handlers, so the observer hears of an event before the game
 * reacts to it.
 */
#include "engine/ads/AdTrace.h"

#include <utility>

#include "engine/ads/Ad.h"

namespace {
AdTrace::Observer& CurrentObserver() {
  // A local static is constructed on first use, so Observe works even during the start-up of other
  // static objects.
  static AdTrace::Observer observer;
  return observer;
}
}  // namespace

const char* AdNoticeName(AdNotice notice) {
  switch (notice) {
    case AdNotice::Loaded:
      return "loaded";
    case AdNotice::FailedToLoad:
      return "failed to load";
    case AdNotice::Clicked:
      return "clicked";
    case AdNotice::Impression:
      return "impression";
    case AdNotice::LeftApplication:
      return "left the application";
    case AdNotice::ReturnedToApplication:
      return "returned to the application";
    case AdNotice::Shown:
      return "shown";
    case AdNotice::Dismissed:
      return "dismissed";
    case AdNotice::FailedToShow:
      return "failed to show";
    case AdNotice::Rewarded:
      return "rewarded";
    case AdNotice::Count:
      break;
  }
  return "unknown";
}

void AdTrace::Observe(Observer observer) { CurrentObserver() = std::move(observer); }

void AdTrace::Note(AdFormat format, AdNotice notice) {
  // An empty std::function tests false here; calling it would throw.
  if (const Observer& observer = CurrentObserver()) observer(format, notice);
}
