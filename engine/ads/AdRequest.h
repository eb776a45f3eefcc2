#pragma once

#include <string>
#include <vector>

// What a load asks for. The default request carries no targeting data.
struct AdRequest {
  std::vector<std::string> keywords;
};

// Why a load or a show failed, as the advertising service reports it.
struct AdError {
  int code = 0;
  std::string message;
  const std::string& GetMessage() const { return message; }
};

// What watching a rewarded advertisement to the end earns.
struct AdReward {
  double amount = 1.0;
  std::string type = "Reward";
};

// One paid view of an advertisement; rawData is the service's own description (JSON).
struct AdImpression {
  std::string rawData;
};
